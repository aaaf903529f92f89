// Text utilities shared by every screen and file reader: character classes
// with the searches, tests and trims built on them, in-place edits of
// fixed-width buffers (optionally guided by a template of fixed positions),
// and a few string and counter helpers.
//
// Texts are code page 437 byte strings. Positions are 1-based ints; texts are
// assumed shorter than 2^31 bytes. None of these keeps state or reports an
// error: each defines what it does with empty or out-of-range arguments.
//
// In-place edits take a std::string& and never change its length.
// Operations returning std::string_view hand back a part of their argument's
// bytes; the view is valid only as long as the argument's storage is (do not
// pass a temporary std::string and keep the result).
#pragma once
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace qs {

// ---------------------------------------------------------------------------
// Character flags of codes 0-127; codes 128-255 have none.

namespace CharFlag {
constexpr uint8_t Blank = 0x01;       // 9-13, 32
constexpr uint8_t Control = 0x02;     // 0-31, 127
constexpr uint8_t Punct = 0x04;       // 33-47, 58-64, 91-96, 123-126
constexpr uint8_t NumberMark = 0x08;  // + , - .
constexpr uint8_t Digit = 0x10;       // 0-9
constexpr uint8_t HexLetter = 0x20;   // A-F, a-f
constexpr uint8_t Lower = 0x40;       // a-z
constexpr uint8_t Upper = 0x80;       // A-Z
}  // namespace CharFlag

namespace detail {
constexpr std::array<uint8_t, 128> MakeCharFlags() {
    std::array<uint8_t, 128> t{};
    for (int c = 0; c < 128; ++c) {
        uint8_t f = 0;
        if ((c >= 9 && c <= 13) || c == 32) f |= CharFlag::Blank;
        if (c <= 31 || c == 127) f |= CharFlag::Control;
        if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126))
            f |= CharFlag::Punct;
        if (c >= 43 && c <= 46) f |= CharFlag::NumberMark;
        if (c >= '0' && c <= '9') f |= CharFlag::Digit;
        if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f')) f |= CharFlag::HexLetter;
        if (c >= 'a' && c <= 'z') f |= CharFlag::Lower;
        if (c >= 'A' && c <= 'Z') f |= CharFlag::Upper;
        t[static_cast<std::size_t>(c)] = f;
    }
    return t;
}
}  // namespace detail

constexpr std::array<uint8_t, 128> CharFlags = detail::MakeCharFlags();

// ---------------------------------------------------------------------------
// Character classes

enum class ClassForm : uint8_t { Flags, Range, Set };

// One set of character codes. A named class is stored as the flag class it
// stands for. A set class keeps its members as a 256-bit map rather than the
// text it was made from, so it owns no memory and outlives that text.
struct CharClass {
    ClassForm form = ClassForm::Flags;
    uint8_t flags = 0;                  // Flags: the flags tested
    bool negate = false;                // Flags: members have none of the flags
    bool high = false;                  // Flags: codes 128-255 are members
    uint8_t low = 0;                    // Range: lowest member
    uint8_t highCode = 0;               // Range: highest member
    std::array<uint64_t, 4> members{};  // Set: bit c set when code c is a member
};

// Numbers of the named classes.
namespace ClassNo {
constexpr int LettersDigits = 0;
constexpr int Letters = 1;
constexpr int Any = 2;             // every code 0-127
constexpr int BlankOrControl = 3;  // 0-32, 127
constexpr int Control = 4;
constexpr int Digits = 5;
constexpr int Visible = 6;  // 33-126
constexpr int Lower = 7;
constexpr int NumberChars = 8;  // digits and + , - .
constexpr int Printable = 9;    // 32-126
constexpr int Punctuation = 10;
constexpr int Blank = 11;
constexpr int Upper = 12;
constexpr int HexDigits = 13;
}  // namespace ClassNo

constexpr CharClass FlagClass(uint8_t flags, bool negate = false, bool high = false) {
    CharClass c;
    c.form = ClassForm::Flags;
    c.flags = flags;
    c.negate = negate;
    c.high = high;
    return c;
}

// A number outside 0-13 gives the empty class.
constexpr CharClass NamedClass(int number) {
    using namespace CharFlag;
    switch (number) {
        case ClassNo::LettersDigits: return FlagClass(Upper | Lower | Digit);
        case ClassNo::Letters: return FlagClass(Upper | Lower);
        // The negated empty flag set: every code 0-127, whatever the table says.
        case ClassNo::Any: return FlagClass(0, true);
        case ClassNo::BlankOrControl: return FlagClass(Blank | Control);
        case ClassNo::Control: return FlagClass(Control);
        case ClassNo::Digits: return FlagClass(Digit);
        case ClassNo::Visible: return FlagClass(Blank | Control, true);
        case ClassNo::Lower: return FlagClass(Lower);
        case ClassNo::NumberChars: return FlagClass(Digit | NumberMark);
        case ClassNo::Printable: return FlagClass(Control, true);
        case ClassNo::Punctuation: return FlagClass(Punct);
        case ClassNo::Blank: return FlagClass(Blank);
        case ClassNo::Upper: return FlagClass(Upper);
        case ClassNo::HexDigits: return FlagClass(Digit | HexLetter);
        default: return FlagClass(0);
    }
}

constexpr bool InClass(const CharClass& cls, uint8_t code) {
    switch (cls.form) {
        case ClassForm::Range: return cls.low <= code && code <= cls.highCode;
        case ClassForm::Set: return ((cls.members[code >> 6] >> (code & 63u)) & 1u) != 0;
        case ClassForm::Flags: break;
    }
    if (code >= 128) return cls.high;
    const bool any = (CharFlags[code] & cls.flags) != 0;
    return cls.negate ? !any : any;
}

// ---------------------------------------------------------------------------
// Class operations

// Mode 1 drops leading members, 2 trailing members, 3 both; other modes keep
// text whole.
std::string_view TrimClass(int mode, const CharClass& cls, std::string_view text);

// ---------------------------------------------------------------------------
// Buffer edits.

std::string& Overwrite(std::string& target, std::string_view source);
std::string& UpperInPlace(std::string& text);

// ---------------------------------------------------------------------------
// Other text operations. A character code argument uses its low 8 bits.

// The part of text after the n-th occurrence of code; empty when n is below 1
// or there are fewer occurrences.
std::string_view AfterNth(std::string_view text, int code, int n);
// Empty, or only blanks and NUL bytes.
bool IsBlank(std::string_view text);
std::string IntToStr(int16_t value);

// Leading blanks and tabs, an optional sign, then decimal digits up to the
// first other character; "&H" (or "&h") after the sign reads hexadecimal
// digits instead. No digits gives 0; values beyond 32 bits are clamped.
int32_t NumericValue(std::string_view text);
// Without trailing blanks (32) and NUL bytes.
std::string TrimRightBlanksNuls(std::string_view text);
// a-z to A-Z; every other byte, CP437 letters included, stays.
std::string UpperAscii(std::string_view text);
// Whether the two are the same once UpperAscii has made both upper case.
bool SameUpperAscii(std::string_view a, std::string_view b);

// ---------------------------------------------------------------------------
// The text lines of a file, as every reader of this program splits them.

// How a text line ended: CR LF (what this program writes), CR alone, or
// nothing (the last line of a file without a final CR).
enum class LineEnding : uint8_t { CrLf, Cr, None };
std::string_view LineEndingBytes(LineEnding ending);
// Byte 1Ah ends a text file; what follows it is no line.
constexpr char EndOfFileMark = '\x1A';
// The text line from pos on: up to the next CR, which ends it together
// with an LF right after it; an LF anywhere else is a byte of the line.
// pos moves past the line's end.
std::string_view NextTextLine(std::string_view text, size_t& pos, LineEnding* ending = nullptr);
// The lines of a text, at most `limit` of them; the same up to the end
// mark of a text file.
std::vector<std::string> SplitLines(std::string_view text, size_t limit = SIZE_MAX);
std::vector<std::string> SplitTextLines(std::string_view bytes, size_t limit = SIZE_MAX);

}  // namespace qs
