// Input of one form field: the line editor for text and number fields, the
// loop for choice fields, and the file-name check the editors apply to a
// field's text. Moving between fields and storing values is the editors' job;
// these procedures only hand back the key that ended the input.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/keycodes.h"
#include "ui/keys.h"

namespace qs {

// Bits of a field's input mode. Bits not named here mean nothing to
// EditField (every stored mode carries bits 4 and 5 anyway).
namespace InputMode {
constexpr uint32_t StartInsert = 1u << 0;     // with InsToggles: begin in insert mode
constexpr uint32_t InsToggles = 1u << 2;      // Ins flips insert/overwrite; else Ins adds a blank
constexpr uint32_t Upper = 1u << 8;           // a-z become A-Z, in the text and as typed
constexpr uint32_t Restricted = 1u << 10;     // digits only, plus the Allow* characters
constexpr uint32_t BeepOnRefuse = 1u << 11;   // refused keys and blocked moves beep
constexpr uint32_t AutoEnd = 1u << 12;        // typing into the last cell ends as Enter
constexpr uint32_t TypeOver = 1u << 13;       // a character as first key clears the text
constexpr uint32_t AllowMinus = 1u << 15;
constexpr uint32_t AllowPlus = 1u << 16;
constexpr uint32_t AllowComma = 1u << 17;
constexpr uint32_t AllowSpace = 1u << 18;
constexpr uint32_t AllowX = 1u << 19;
constexpr uint32_t AllowAt = 1u << 20;
constexpr uint32_t AllowHex = 1u << 21;       // A-F, typed in either case
constexpr uint32_t RangeCheck = 1u << 29;     // RangeLow..RangeHigh when the input ends
constexpr uint32_t FirstCharCheck = 1u << 30; // position 1 takes only FirstCharSet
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
};

// The number a range check reads from a field's text: the 16-bit value, of
// which only the low seven bits count above 127 (the engine's long codes
// carry a flag in bit 7).
int RangeValueOf(std::string_view text);
bool InFieldRange(std::string_view text, const FieldRules& rules);

// The state of a text field while it is edited: its work text (which always
// fills the field), the cursor and the modes keys change.
struct FieldState {
    std::string work;
    size_t pos = 0;          // 0-based
    bool insert = false;
    bool firstKey = false;   // a character typed now clears the text first
    bool atEnd = false;      // the last cell was just typed into
};
struct FieldKeyResult {
    bool ended = false;      // the input ends with `key`
    KeyCode key = 0;
    bool beep = false;       // the key was refused or a move was blocked
    bool outOfRange = false; // an ending key was refused: the value is outside its range
};
// A field as it starts with the value and mode.
FieldState StartField(std::string_view value, int width, uint32_t mode);
// Applies one key to the field with its mode and rules: the whole of the
// field editor's behaviour, without the screen. `original` is the value the
// field was started with (Ctrl-D goes back to it).
FieldKeyResult ApplyFieldKey(FieldState& field, KeyCode key, KeySet exitKeys, uint32_t mode,
                             const FieldRules& rules, std::string_view original);

// Edits value in a field of width cells at (row, col), drawing in the
// attribute the field's first cell has when the call starts. Returns in key
// the member of exitKeys that ended the input, or Enter after an automatic
// end. value receives the edited text (trailing blanks and control
// characters removed) only when key is in acceptKeys. `live`, when given,
// holds that text as it stands before every key is read.
void EditField(std::string& value, int width, KeyCode& key, int row, int col, KeySet exitKeys,
               KeySet acceptKeys, uint32_t mode, const FieldRules& rules, std::string* live = nullptr);

// Steps a choice field's state live with each key until a member of exitKeys
// arrives; that key is returned in key and not applied. choice is the
// selector StepChoice understands. The caller stores value only for an
// accepting key.
void ChoiceInput(int choice, int16_t& value, KeyCode& key, int row, int col, KeySet exitKeys);

// True when text can serve as a DOS file name or path.
bool IsValidPath(std::string_view text);

}  // namespace qs
