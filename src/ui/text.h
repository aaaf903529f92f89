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
        if ((c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
            (c >= 123 && c <= 126))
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
    uint8_t flags = 0;      // Flags: the flags tested
    bool negate = false;    // Flags: members have none of the flags
    bool high = false;      // Flags: codes 128-255 are members
    uint8_t low = 0;        // Range: lowest member
    uint8_t highCode = 0;   // Range: highest member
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
constexpr int Visible = 6;         // 33-126
constexpr int Lower = 7;
constexpr int NumberChars = 8;     // digits and + , - .
constexpr int Printable = 9;       // 32-126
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

constexpr CharClass RangeClass(uint8_t low, uint8_t high) {
    CharClass c;
    c.form = ClassForm::Range;
    c.low = low;
    c.highCode = high;
    return c;
}

constexpr CharClass SetClass(std::string_view text) {
    CharClass c;
    c.form = ClassForm::Set;
    for (char ch : text) {
        const auto u = static_cast<unsigned char>(ch);
        c.members[u >> 6] |= uint64_t{1} << (u & 63u);
    }
    return c;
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

// The field editor's classes of characters that end a word or are refused.
// Each counts codes 128-255 as members.
constexpr CharClass NotLetterOrDigitClass =
    FlagClass(CharFlag::Upper | CharFlag::Lower | CharFlag::Digit, true, true);
constexpr CharClass NotBlankOrControlClass =
    FlagClass(CharFlag::Blank | CharFlag::Control, true, true);
constexpr CharClass NotControlClass = FlagClass(CharFlag::Control, true, true);

// ---------------------------------------------------------------------------
// Class operations

// First position at or after start (below 1 counts as 1) whose character is
// in the class; 0 if none.
int FindClass(const CharClass& cls, int start, std::string_view text);
// Last position at or before start whose character is in the class; 0 if
// none, if start is below 1 or if start lies beyond the end of text.
int FindClassBack(const CharClass& cls, int start, std::string_view text);
// Whether the first character is in the class; false for an empty text.
bool IsClass(const CharClass& cls, std::string_view text);
// Every member becomes the first character of replacement (a blank when
// replacement is empty). Returns text.
std::string& ReplaceClass(const CharClass& cls, std::string_view replacement, std::string& text);
// Moves the non-members together to the front of text and returns a view of
// them; the bytes after them keep their old values.
std::string_view RemoveClass(const CharClass& cls, std::string& text);
// Mode 1 drops leading members, 2 trailing members, 3 both; other modes keep
// text whole.
std::string_view TrimClass(int mode, const CharClass& cls, std::string_view text);

// ---------------------------------------------------------------------------
// Buffer edits. Positions below 1 count as 1. A template has the buffer's
// length; code 19 in it marks a fixed position that the masked edits neither
// move nor overwrite.

constexpr char FixedMark = 19;

// Removes fill's length of characters at pos (or as many as there are), moves
// the rest left and writes fill into the freed places at the end.
void DeleteAt(std::string& buffer, int pos, std::string_view fill);
void MaskedInsert(std::string& buffer, std::string_view tmpl, int pos, std::string_view insert);
void MaskedDelete(std::string& buffer, std::string_view tmpl, int pos, std::string_view fill);
// code: only its low 8 bits count, so 255 and '\xFF' are the same byte.
void MaskedFill(std::string& buffer, std::string_view tmpl, int code);
std::string& Overwrite(std::string& target, std::string_view source);
std::string& UpperInPlace(std::string& text);

// ---------------------------------------------------------------------------
// Other text operations. A character code argument uses its low 8 bits.

// Code of the character at pos (below 1 counts as 1); 0 beyond the end.
int CharAt(std::string_view text, int pos);
// The part of text after the n-th occurrence of code; empty when n is below 1
// or there are fewer occurrences.
std::string_view AfterNth(std::string_view text, int code, int n);
int LastPos(std::string_view text, int code);
// False for an empty tail.
bool EndsWith(std::string_view text, std::string_view tail);
// Empty, or only blanks and NUL bytes.
bool IsBlank(std::string_view text);
std::string IntToStr(int16_t value);
std::string LongToStr(int32_t value);
// A length of 0 compares nothing and is true.
bool SameBytes(const void* first, const void* second, std::size_t length);
// Overlapping blocks are allowed; a size × count that does not fit in
// size_t copies nothing.
void CopyBlock(const void* source, void* target, std::size_t size, std::size_t count);

// Leading blanks and tabs, an optional sign, then decimal digits up to the
// first other character; "&H" (or "&h") after the sign reads hexadecimal
// digits instead. No digits gives 0; values beyond 32 bits are clamped.
int32_t NumericValue(std::string_view text);
// Without trailing blanks (32) and NUL bytes.
std::string TrimRightBlanksNuls(std::string_view text);
// a-z to A-Z; every other byte, CP437 letters included, stays.
std::string UpperAscii(std::string_view text);

// ---------------------------------------------------------------------------
// Counters. The variable is changed in place and its new value returned.
// Arithmetic wraps around like the machine word, so a counter at its limit
// never becomes undefined behaviour.

namespace detail {
template <std::integral T, std::integral A>
constexpr T WrapAdd(T value, A amount) {
    return static_cast<T>(static_cast<unsigned long long>(value) +
                          static_cast<unsigned long long>(amount));
}
template <std::integral T, std::integral A>
constexpr T WrapSub(T value, A amount) {
    return static_cast<T>(static_cast<unsigned long long>(value) -
                          static_cast<unsigned long long>(amount));
}
}  // namespace detail

template <std::integral T>
constexpr T Inc(T& variable) { return variable = detail::WrapAdd(variable, 1); }
template <std::integral T>
constexpr T Dec(T& variable) { return variable = detail::WrapSub(variable, 1); }
template <std::integral T, std::integral A>
constexpr T AddTo(T& variable, A amount) { return variable = detail::WrapAdd(variable, amount); }
template <std::integral T, std::integral A>
constexpr T SubFrom(T& variable, A amount) { return variable = detail::WrapSub(variable, amount); }

// Adds 1; above maximum the variable becomes wrapValue.
template <std::integral T>
constexpr T IncWrap(T& variable, std::type_identity_t<T> wrapValue,
                    std::type_identity_t<T> maximum) {
    return variable = variable >= maximum ? wrapValue : static_cast<T>(variable + 1);
}
// Subtracts 1; below minimum the variable becomes wrapValue.
template <std::integral T>
constexpr T DecWrap(T& variable, std::type_identity_t<T> minimum,
                    std::type_identity_t<T> wrapValue) {
    return variable = variable <= minimum ? wrapValue : static_cast<T>(variable - 1);
}

// The low bound is tested first, so low wins when low > high.
template <std::integral T>
constexpr T Clamp(T value, std::type_identity_t<T> low, std::type_identity_t<T> high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

}  // namespace qs
