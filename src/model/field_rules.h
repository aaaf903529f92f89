// What a value of a form takes: the bits of the stored input modes, the
// range and first-character rules a field carries, and the file-name check.
// The field input applies them key by key; --check applies them to what a
// file holds.
#pragma once
#include <cstdint>
#include <string_view>

namespace qs {

// Bits of a field's input mode. Bits not named here mean nothing to
// EditField (every stored mode carries bits 4 and 5 anyway).
namespace InputMode {
constexpr uint32_t StartInsert = 1u << 0;    // with InsToggles: begin in insert mode
constexpr uint32_t InsToggles = 1u << 2;     // Ins flips insert/overwrite; else Ins adds a blank
constexpr uint32_t Upper = 1u << 8;          // typed a-z become A-Z (the stored text shows as it is)
constexpr uint32_t Restricted = 1u << 10;    // digits only, plus the Allow* characters
constexpr uint32_t BeepOnRefuse = 1u << 11;  // refused keys and blocked moves beep
constexpr uint32_t AutoEnd = 1u << 12;       // typing into the last cell ends as Enter
constexpr uint32_t TypeOver = 1u << 13;      // a character as first key clears the text
constexpr uint32_t AllowMinus = 1u << 15;
constexpr uint32_t AllowPlus = 1u << 16;
constexpr uint32_t AllowComma = 1u << 17;
constexpr uint32_t AllowSpace = 1u << 18;
constexpr uint32_t AllowX = 1u << 19;
constexpr uint32_t AllowAt = 1u << 20;
constexpr uint32_t AllowHex = 1u << 21;        // A-F, typed in either case
constexpr uint32_t RangeCheck = 1u << 29;      // RangeLow..RangeHigh when a changed input ends
constexpr uint32_t FirstCharCheck = 1u << 30;  // position 1 takes only FirstCharSet
}  // namespace InputMode

// The rules a field carries besides its input mode: the characters its first
// position takes (mode bit 30) and the range of its numeric value (bit 29).
// They travel with the field, so a nested editor can never leave its own
// rules behind for the next field of another form.
struct FieldRules {
    std::string_view firstCharSet;
    int rangeLow = 0;
    int rangeHigh = 0;
    // The value is stored between ";" separators: a ";" typed into it would
    // split it in two in the file, so it is refused.
    bool refuseSeparator = false;
    // A paste ends the input instead of going into the field (the type
    // field of an empty line, where pasted lines become lines of their own).
    bool pasteEnds = false;
};

// The rules of the configuration's text fields: its ranged ones (the user
// record fields 21 and 24) take the codes 0 to 20.
constexpr FieldRules ConfigFieldRules{"", 0, 20};

// The number a range check reads from a field's text: the 16-bit value, of
// which only the low seven bits count above 127 (the engine's long codes
// carry a flag in bit 7).
int RangeValueOf(std::string_view text);
bool InFieldRange(std::string_view text, const FieldRules& rules);

// True when the field's input takes every character of the text, and for a
// range-checked field its value: a text that the user could have typed.
bool FieldInputTakes(std::string_view text, uint32_t mode, const FieldRules& rules);
// The mode bit that lets a restricted field take an upper-case character
// other than a digit; 0 for one that no mode lets in.
uint32_t RestrictedAllowBit(uint8_t upper);

// True when text can serve as a DOS file name or path.
bool IsValidPath(std::string_view text);

}  // namespace qs
