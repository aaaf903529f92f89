/*
 * Trims, edits, compares and parses byte strings held in code page 437, and cuts file contents
 * into lines. Views returned here point into the caller's bytes, while the functions returning
 * std::string copy. Line reading is layered: SplitTextLines cuts the bytes at the end mark,
 * SplitLines loops over the rest, and NextTextLine finds each line and advances the shared
 * position.
 */
#include "model/text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

namespace qs {

namespace {

// Goes through unsigned because char may be signed: byte A8h would otherwise become a negative
// code in class tests and table lookups.
uint8_t Byte(char c) { return static_cast<uint8_t>(c); }
char CodeChar(int code) { return static_cast<char>(static_cast<uint8_t>(code & 0xFF)); }

}  // namespace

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

// Copies from the front only as far as both strings reach, so a shorter source leaves the rest of
// target as it was. memmove allows source to be a view into target itself.
std::string& Overwrite(std::string& target, std::string_view source) {
    const std::size_t n = std::min(target.size(), source.size());
    if (n > 0) std::memmove(target.data(), source.data(), n);
    return target;
}

std::string& UpperInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
    return text;
}

// n counts down at each match: for "a,b,c" with a comma and n = 2 the result is "c". A match on
// the last byte also gives an empty view, just like too few matches.
std::string_view AfterNth(std::string_view text, int code, int n) {
    if (n < 1) return {};
    const char c = CodeChar(code);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == c && --n == 0) return text.substr(i + 1);
    return {};
}

bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\0') return false;
    return true;
}

std::string IntToStr(int16_t value) { return std::to_string(value); }

int32_t NumericValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    // Needs both characters, so a lone "&" falls through to the digit loop and gives 0. "-&H10"
    // gives -16.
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
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c < 128 && (CharFlags[c] & CharFlag::HexLetter))
            digit = (c | 0x20) - 'a' + 10;
        else
            break;
        // The cap keeps the next step at no more than 2^31 * 16 + 15, far inside 64 bits.
        magnitude = std::min(magnitude * base + digit, limit);
    }
    if (negative) return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min(magnitude, limit - 1));
}

std::string TrimRightBlanksNuls(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return std::string(text.substr(0, n));
}

std::string UpperAscii(std::string_view text) {
    std::string out(text);
    UpperInPlace(out);
    return out;
}

bool SameUpperAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string_view LineEndingBytes(LineEnding ending) {
    switch (ending) {
        case LineEnding::CrLf: return "\r\n";
        case LineEnding::Cr: return "\r";
        case LineEnding::None: break;
    }
    return {};
}

std::string_view NextTextLine(std::string_view text, size_t& pos, LineEnding* ending) {
    pos = std::min(pos, text.size());
    // Without a CR, find returns npos, which min turns into the end of the text.
    const size_t end = std::min(text.find('\r', pos), text.size());
    const std::string_view line = text.substr(pos, end - pos);
    LineEnding how = LineEnding::None;
    pos = end;
    if (pos < text.size()) {
        ++pos;
        how = LineEnding::Cr;
        if (pos < text.size() && text[pos] == '\n') {
            ++pos;
            how = LineEnding::CrLf;
        }
    }
    if (ending) *ending = how;
    return line;
}

std::vector<std::string> SplitTextLines(std::string_view bytes, size_t limit) {
    return SplitLines(bytes.substr(0, std::min(bytes.find(EndOfFileMark), bytes.size())), limit);
}

std::vector<std::string> SplitLines(std::string_view text, size_t limit) {
    std::vector<std::string> lines;
    // Each pass moves pos by at least one byte, so the loop ends. "A\r" gives one line, with no
    // empty one after the final CR, while "\r\r" gives two empty lines.
    size_t pos = 0;
    while (pos < text.size() && lines.size() < limit) lines.emplace_back(NextTextLine(text, pos));
    return lines;
}

}  // namespace qs
