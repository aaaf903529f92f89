/*
 * Implements the byte-wise text operations: searches and trims by character class, edits of
 * fixed-width buffers, and number conversions. Callers count positions from 1, while the code
 * works with 0-based indexes, so StartIndex converts on the way in and the searches add 1 on the
 * way out, which leaves 0 free to mean "not found". The masked edits first list the free places of
 * the template and then shift characters along that list, so fixed positions are stepped over. Bad
 * arguments make an edit do nothing rather than fail.
 */
#include "ui/text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace qs {

namespace {

// Where char is signed, codes from 128 up would be negative; this makes them usable as table
// indexes and in comparisons.
uint8_t Byte(char c) { return static_cast<uint8_t>(c); }
char CodeChar(int code) { return static_cast<char>(static_cast<uint8_t>(code & 0xFF)); }

// 0-based start index for a 1-based position where anything below 1 means 1.
std::size_t StartIndex(int pos) { return pos < 1 ? 0 : static_cast<std::size_t>(pos - 1); }

// 0-based indexes of the free places of tmpl from index `from` on.
std::vector<std::size_t> FreePlaces(std::string_view tmpl, std::size_t from) {
    std::vector<std::size_t> places;
    for (std::size_t i = from; i < tmpl.size(); ++i)
        if (tmpl[i] != FixedMark) places.push_back(i);
    return places;
}

// The shared refusals of MaskedInsert and MaskedDelete.
bool MaskedEditApplies(const std::string& buffer, std::string_view tmpl, int pos,
                       std::string_view text) {
    // The template must match the buffer in length, as one index serves both. Empty or overlong
    // text and a position past the end are refused too.
    return tmpl.size() == buffer.size() && !text.empty() && text.size() <= buffer.size() &&
           StartIndex(pos) < buffer.size();
}

}  // namespace

// ---------------------------------------------------------------------------
// Class operations

int FindClass(const CharClass& cls, int start, std::string_view text) {
    for (std::size_t i = StartIndex(start); i < text.size(); ++i)
        if (InClass(cls, Byte(text[i]))) return static_cast<int>(i + 1);
    return 0;
}

int FindClassBack(const CharClass& cls, int start, std::string_view text) {
    if (start < 1 || static_cast<std::size_t>(start) > text.size()) return 0;
    // Here i is the 1-based position, so the loop can end at 0 without the unsigned index wrapping
    // round.
    for (std::size_t i = static_cast<std::size_t>(start); i > 0; --i)
        if (InClass(cls, Byte(text[i - 1]))) return static_cast<int>(i);
    return 0;
}

bool IsClass(const CharClass& cls, std::string_view text) {
    return !text.empty() && InClass(cls, Byte(text[0]));
}

std::string& ReplaceClass(const CharClass& cls, std::string_view replacement, std::string& text) {
    const char with = replacement.empty() ? ' ' : replacement[0];
    for (char& c : text)
        if (InClass(cls, Byte(c))) c = with;
    return text;
}

// The write index never passes the read index, so one buffer is enough. With blanks as the class,
// "a b c" becomes "abc c" and the view covers "abc".
std::string_view RemoveClass(const CharClass& cls, std::string& text) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!InClass(cls, Byte(text[i]))) text[kept++] = text[i];
    return std::string_view(text.data(), kept);
}

// The two low bits of mode are tested separately, so 3 runs both trims. Only the view shrinks; the
// bytes are untouched.
std::string_view TrimClass(int mode, const CharClass& cls, std::string_view text) {
    if (mode & 1) {
        std::size_t i = 0;
        while (i < text.size() && InClass(cls, Byte(text[i]))) ++i;
        text.remove_prefix(i);
    }
    if (mode & 2) {
        while (!text.empty() && InClass(cls, Byte(text.back()))) text.remove_suffix(1);
    }
    return text;
}

// ---------------------------------------------------------------------------
// Buffer edits

void DeleteAt(std::string& buffer, int pos, std::string_view fill) {
    if (buffer.empty() || fill.empty() || fill.size() > buffer.size()) return;
    const std::size_t at = StartIndex(pos);
    if (at >= buffer.size()) return;
    // Near the end fewer characters are left than fill has, and only that many of its bytes are
    // used.
    const std::size_t count = std::min(fill.size(), buffer.size() - at);
    const std::size_t kept = buffer.size() - at - count;
    // The two ranges may overlap, hence memmove. Deleting two at position 2 of "ABCDE" with a
    // blank fill gives "ADE" and two blanks. The fill must not point into the buffer, which has
    // changed by the time it is read.
    std::memmove(buffer.data() + at, buffer.data() + at + count, kept);
    std::memcpy(buffer.data() + at + kept, fill.data(), count);
}

// Characters pushed past the last free place are lost. With "12-34" and the dash fixed, inserting
// "9" at position 1 gives "91-23".
void MaskedInsert(std::string& buffer, std::string_view tmpl, int pos, std::string_view insert) {
    if (!MaskedEditApplies(buffer, tmpl, pos, insert)) return;
    const std::vector<std::size_t> free = FreePlaces(tmpl, StartIndex(pos));
    const std::size_t k = insert.size();
    // From the end backwards, so every source is read before it is overwritten.
    for (std::size_t j = free.size(); j > k; --j) buffer[free[j - 1]] = buffer[free[j - 1 - k]];
    // An insert longer than the free places is cut off there.
    for (std::size_t j = 0; j < k && j < free.size(); ++j) buffer[free[j]] = insert[j];
}

void MaskedDelete(std::string& buffer, std::string_view tmpl, int pos, std::string_view fill) {
    if (!MaskedEditApplies(buffer, tmpl, pos, fill)) return;
    const std::vector<std::size_t> free = FreePlaces(tmpl, StartIndex(pos));
    const std::size_t k = std::min(fill.size(), free.size());
    const std::size_t kept = free.size() - k;
    // Runs forwards because each source lies to the right of its target. With "12-34" and the dash
    // fixed, deleting one at position 1 with a blank fill gives "23-4" and a blank.
    for (std::size_t j = 0; j < kept; ++j) buffer[free[j]] = buffer[free[j + k]];
    for (std::size_t j = 0; j < k; ++j) buffer[free[kept + j]] = fill[j];
}

void MaskedFill(std::string& buffer, std::string_view tmpl, int code) {
    if (tmpl.size() != buffer.size()) return;
    const char c = CodeChar(code);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        if (tmpl[i] != FixedMark) buffer[i] = c;
}

std::string& Overwrite(std::string& target, std::string_view source) {
    const std::size_t n = std::min(target.size(), source.size());
    // Copies only what fits, and a shorter source leaves the tail of target as it was. With
    // memmove the source may be a part of target.
    if (n > 0) std::memmove(target.data(), source.data(), n);
    return target;
}

std::string& UpperInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return text;
}

// ---------------------------------------------------------------------------
// Other text operations

int CharAt(std::string_view text, int pos) {
    const std::size_t i = StartIndex(pos);
    return i < text.size() ? Byte(text[i]) : 0;
}

std::string_view AfterNth(std::string_view text, int code, int n) {
    if (n < 1) return {};
    const char c = CodeChar(code);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == c && --n == 0) return text.substr(i + 1);
    return {};
}

int LastPos(std::string_view text, int code) {
    const std::size_t i = text.rfind(CodeChar(code));
    return i == std::string_view::npos ? 0 : static_cast<int>(i + 1);
}

bool EndsWith(std::string_view text, std::string_view tail) {
    // ends_with alone would be true for an empty tail.
    return !tail.empty() && text.ends_with(tail);
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\0') return false;
    return true;
}

std::string IntToStr(int16_t value) { return LongToStr(value); }

std::string LongToStr(int32_t value) {
    // The longest result, "-2147483648", has 11 characters, so the conversion cannot run out of
    // room.
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    return std::string(digits, result.ptr);
}

bool SameBytes(const void* first, const void* second, std::size_t length) {
    // Length 0 is settled before memcmp, so the pointers are not used then.
    return length == 0 || std::memcmp(first, second, length) == 0;
}

void CopyBlock(const void* source, void* target, std::size_t size, std::size_t count) {
    // Dividing avoids the overflow that multiplying first would hide; the test of count before it
    // prevents a division by zero.
    if (size == 0 || count == 0 || size > std::numeric_limits<std::size_t>::max() / count) return;
    std::memmove(target, source, size * count);
}

int32_t NumericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    // Takes one sign at most: "+-5" stops at the minus and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i + 1 < text.size() && text[i] == '&' && (text[i + 1] == 'H' || text[i + 1] == 'h')) {
        base = 16;
        i += 2;
    }
    // One past the largest magnitude (that of INT32_MIN); accumulation stops
    // growing there, so any run of digits stays in range.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        const uint8_t c = Byte(text[i]);
        int digit;
        // The test for codes below 128 keeps the lookup inside the 128-entry flag table.
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c < 128 && (CharFlags[c] & CharFlag::HexLetter))
            digit = (c | 0x20) - 'a' + 10;
        else break;
        // Clamping at each step keeps the product far inside 64 bits, even for base 16.
        magnitude = std::min(magnitude * base + digit, limit);
    }
    // The negative side reaches one further than the positive, so the full limit is allowed here.
    // Hexadecimal is clamped too: "&HFFFFFFFF" gives 2147483647, not -1.
    if (negative) return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min(magnitude, limit - 1));
}

std::string TrimRightBlanksNuls(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    // Returns a copy, so unlike the view from TrimClass it may outlive the argument.
    return std::string(text.substr(0, n));
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    UpperInPlace(out);
    return out;
}

}  // namespace qs
