/*
 * Decides whether a text is acceptable for a form field or as a DOS path, without changing it or
 * keeping state. FieldInputTakes applies up to three checks, each switched on by a mode bit:
 * permitted characters, first character, then numeric range. RestrictedAllowBit and InFieldRange
 * supply the first and last, while IsValidPath stands apart.
 */
#include "model/field_rules.h"

#include <string_view>

#include "model/text.h"

namespace qs {

int RangeValueOf(std::string_view text) {
    // Compared as the 16-bit integer the field's value is stored as.
    int n = static_cast<int16_t>(NumericValue(text));
    // So 148 reads as 20 and 128 as 0; negative values skip the mask and fail a low bound of 0.
    if (n > 127) n &= 0x7F;
    return n;
}

bool InFieldRange(std::string_view text, const FieldRules& rules) {
    const int n = RangeValueOf(text);
    return n >= rules.rangeLow && n <= rules.rangeHigh;
}

uint32_t RestrictedAllowBit(uint8_t upper) {
    switch (upper) {
        case '-': return InputMode::AllowMinus;
        case '+': return InputMode::AllowPlus;
        case ',': return InputMode::AllowComma;
        case ' ': return InputMode::AllowSpace;
        case 'X': return InputMode::AllowX;
        case '@': return InputMode::AllowAt;
        case 'A':
        case 'B':
        case 'C':
        case 'D':
        case 'E':
        case 'F': return InputMode::AllowHex;
        default: return 0;
    }
}

bool FieldInputTakes(std::string_view text, uint32_t mode, const FieldRules& rules) {
    if (mode & InputMode::Restricted) {
        for (char ch : text) {
            auto c = static_cast<uint8_t>(ch);
            if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
            if (c >= '0' && c <= '9') continue;
            const uint32_t needed = RestrictedAllowBit(c);
            if (needed == 0) return false;
            if (!(mode & needed)) return false;
        }
    }
    // An empty text passes here, and the raw character is compared, so case matters, unlike in the
    // loop above.
    if (!rules.firstCharSet.empty() && (mode & InputMode::FirstCharCheck) && !text.empty() &&
        rules.firstCharSet.find(text[0]) == std::string_view::npos)
        return false;
    return !(mode & InputMode::RangeCheck) || InFieldRange(text, rules);
}

bool IsValidPath(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    constexpr std::string_view forbidden = "\"/[]*?|<>+=;,";
    bool dotInPart = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<uint8_t>(text[i]);
        const char prev = i > 0 ? text[i - 1] : '\0';
        if (c < 33 || forbidden.find(static_cast<char>(c)) != std::string_view::npos) return false;
        if (c == ':') {
            auto drive = static_cast<uint8_t>(text[0]);
            // A colon fits only as the second character, after a drive letter.
            if (i != 1 || !((drive >= 'A' && drive <= 'Z') || (drive >= 'a' && drive <= 'z'))) return false;
        } else if (c == '\\') {
            if (prev == '\\') return false;
            dotInPart = false;
        } else if (c == '.') {
            // One dot per part, never leading: "A.B\C.D" passes, while "A.B.C" and "..\A" fail.
            if (i == 0 || prev == '\\' || prev == ':' || dotInPart) return false;
            dotInPart = true;
        }
    }
    return text.back() != ':' && text.back() != '\\';
}

}  // namespace qs
