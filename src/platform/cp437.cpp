#include "platform/cp437.h"

#include <iterator>

namespace qs {

namespace {

// The PC screen font, byte by byte. Rows of eight; the glyphs are in the
// comments so that a wrong entry can be seen.
// clang-format off
constexpr char32_t UnicodeTable[] = {
    // blank ☺ ☻ ♥ ♦ ♣ ♠ •
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // ► ◄ ↕ ‼ ¶ § ▬ ↨
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    // ↑ ↓ → ← ∟ ↔ ▲ ▼
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 0x20-0x7E are ASCII
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F,
    0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F,
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E, 0x5F,
    0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x6F,
    0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E,
    // ⌂
    0x2302,
    // Ç ü é â ä à å ç
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    // ê ë è ï î ì Ä Å
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // É æ Æ ô ö ò û ù
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    // ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // á í ó ú ñ Ñ ª º
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    // ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // ░ ▒ ▓ │ ┤ ╡ ╢ ╖
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    // ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // └ ┴ ┬ ├ ─ ┼ ╞ ╟
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    // ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    // ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // α ß Γ π Σ σ µ τ
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    // Φ Θ Ω δ ∞ φ ε ∩
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    // ° ∙ · √ ⁿ ² ■ blank (the no-break space, drawn as a plain one)
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,
};
// clang-format on
static_assert(std::size(UnicodeTable) == 256);

// The stand-ins for the bytes outside 0x20-0x7E, rows of eight as above.
// clang-format off
constexpr std::string_view AsciiLow =
    " ......*"   // blank ☺ ☻ ♥ ♦ ♣ ♠ •
    ".o.....*"   // ◘ ○ ◙ ♂ ♀ ♪ ♫ ☼
    "><|!..-|"   // ► ◄ ↕ ‼ ¶ § ▬ ↨
    "^v><.-^v";  // ↑ ↓ → ← ∟ ↔ ▲ ▼
constexpr char AsciiDel = '.';  // ⌂
constexpr std::string_view AsciiHigh =
    "Cueaaaac" "eeeiiiAA" "EaAooouu" "yOUcLYPf"
    "aiounNao" "?--?" "?!<>" "###|++++" "++|+++++"
    "++++-+++" "+++++=++" "++++++++" "+++#####"
    "aBGpSsut" "FOOd8fen" "=+><()/~" "o..vn2* ";
// clang-format on
static_assert(AsciiLow.size() == 32 && AsciiHigh.size() == 128);

using enum AcsGlyph;
// The box-drawing bytes 0xB3-0xDA, in order.
// clang-format off
constexpr AcsGlyph AcsBoxTable[] = {
    VLine,    RTee,     RTee,     RTee,     URCorner, URCorner, RTee,     VLine,     // B3-BA
    URCorner, LRCorner, LRCorner, LRCorner, URCorner,                                // BB-BF
    LLCorner, BTee,     TTee,     LTee,     HLine,    Plus,     LTee,     LTee,      // C0-C7
    LLCorner, ULCorner, BTee,     TTee,     LTee,     HLine,    Plus,     BTee,      // C8-CF
    BTee,     TTee,     TTee,     LLCorner, LLCorner, ULCorner, ULCorner, Plus,      // D0-D7
    Plus,     LRCorner, ULCorner,                                                    // D8-DA
};
// clang-format on
static_assert(std::size(AcsBoxTable) == 0xDA - 0xB3 + 1);

// Look-alikes that keyboards and other programs produce for a few glyphs
// of the PC font, which was drawn before Unicode told them apart.
struct Alias {
    char32_t cp;
    uint8_t byte;
};
constexpr Alias Aliases[] = {
    {0x00A0, 0xFF},  // no-break space
    {0x03B2, 0xE1},  // β, the PC's ß doubles as beta
    {0x03BC, 0xE6},  // μ
    {0x2126, 0xEA},  // Ω ohm sign
    {0x2205, 0xED},  // ∅
    {0x03D5, 0xED},  // ϕ
    {0x2208, 0xEE},  // ∈
    {0x2211, 0xE4},  // ∑
};

// The accented letters of the page that a base letter and a combining accent
// (U+0300 grave ... U+0327 cedilla) make.
struct Composed {
    char base;
    char32_t accent;
    uint8_t byte;
};
// clang-format off
constexpr Composed ComposedLetters[] = {
    {'a', 0x0300, 0x85}, {'e', 0x0300, 0x8A}, {'i', 0x0300, 0x8D}, {'o', 0x0300, 0x95},
    {'u', 0x0300, 0x97}, {'a', 0x0301, 0xA0}, {'e', 0x0301, 0x82}, {'i', 0x0301, 0xA1},
    {'o', 0x0301, 0xA2}, {'u', 0x0301, 0xA3}, {'E', 0x0301, 0x90}, {'a', 0x0302, 0x83},
    {'e', 0x0302, 0x88}, {'i', 0x0302, 0x8C}, {'o', 0x0302, 0x93}, {'u', 0x0302, 0x96},
    {'n', 0x0303, 0xA4}, {'N', 0x0303, 0xA5}, {'a', 0x0308, 0x84}, {'e', 0x0308, 0x89},
    {'i', 0x0308, 0x8B}, {'o', 0x0308, 0x94}, {'u', 0x0308, 0x81}, {'y', 0x0308, 0x98},
    {'A', 0x0308, 0x8E}, {'O', 0x0308, 0x99}, {'U', 0x0308, 0x9A}, {'a', 0x030A, 0x86},
    {'A', 0x030A, 0x8F}, {'c', 0x0327, 0x87}, {'C', 0x0327, 0x80},
};
// clang-format on

bool IsCombiningAccent(char32_t cp) { return cp >= 0x0300 && cp <= 0x036F; }

bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of the bytes and
// its code point; 0 when they do not start one (a stray or overlong byte, a
// surrogate, a code point past U+10FFFF, a character cut short).
std::size_t DecodeUtf8(std::string_view s, char32_t& cp) {
    const auto at = [&s](std::size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t lead = at(0);
    std::size_t len = 0;
    uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < len || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < len; ++i)
        if (!IsContinuation(at(i))) return 0;
    cp = lead & (0x7F >> len);
    for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (at(i) & 0x3F);
    return len;
}

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return UnicodeTable[byte]; }

int UnicodeToCp437(char32_t cp) {
    if (cp >= 0x20 && cp <= 0x7E) return static_cast<int>(cp);
    if (cp < 0x80) return -1;
    for (const Alias& a : Aliases)
        if (a.cp == cp) return a.byte;
    // 0x00 and 0xFF only show as blanks; they are not where a blank goes.
    for (int b = 0x01; b < 0xFF; ++b)
        if (b != 0x20 && UnicodeTable[b] == cp) return b;
    return -1;
}

char Cp437ToAscii(uint8_t byte) {
    if (byte < 0x20) return AsciiLow[byte];
    if (byte < 0x7F) return static_cast<char>(byte);
    if (byte == 0x7F) return AsciiDel;
    return AsciiHigh[byte - 0x80];
}

bool Cp437IsLineDrawing(uint8_t byte) { return byte >= 0xB3 && byte <= 0xDA; }

AcsGlyph Cp437ToAcs(uint8_t byte) {
    if (Cp437IsLineDrawing(byte)) return AcsBoxTable[byte - 0xB3];
    // clang-format off
    switch (byte) {
        case 0xB0: case 0xB1: case 0xB2: return CkBoard;
        case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: return Block;
        case 0x07: case 0xF9: case 0xFA: return Bullet;
        case 0xF8: return Degree;
        case 0xF1: return PlMinus;
        case 0x04: return Diamond;
        case 0x11: case 0x1B: return LArrow;
        case 0x10: case 0x1A: return RArrow;
        case 0x18: case 0x1E: return UArrow;
        case 0x19: case 0x1F: return DArrow;
        case 0xF3: return LEqual;
        case 0xF2: return GEqual;
        case 0xE3: return Pi;
        case 0x9C: return Sterling;
        default: return None;
    }
    // clang-format on
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    auto put = [&out](char32_t v) { out.push_back(static_cast<char>(v)); };
    if (cp < 0x80) {
        put(cp);
    } else if (cp < 0x800) {
        put(0xC0 | (cp >> 6));
        put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0 | (cp >> 12));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    } else {
        put(0xF0 | (cp >> 18));
        put(0x80 | ((cp >> 12) & 0x3F));
        put(0x80 | ((cp >> 6) & 0x3F));
        put(0x80 | (cp & 0x3F));
    }
}

std::string Cp437ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte == '\t' || byte == '\n' || byte == '\r')
            out.push_back(c);
        else
            AppendUtf8(out, Cp437ToUnicode(byte));
    }
    return out;
}

namespace {

// A combining accent joins the letter before it when the page has the
// accented letter, and is dropped otherwise; false for any other character.
bool JoinAccent(std::string& out, char32_t cp) {
    if (!IsCombiningAccent(cp)) return false;
    for (const Composed& c : ComposedLetters)
        if (!out.empty() && out.back() == c.base && c.accent == cp) {
            out.back() = static_cast<char>(c.byte);
            break;
        }
    return true;
}

}  // namespace

std::string Utf8ToCp437Display(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size()) {
        char32_t cp = 0;
        const std::size_t len = static_cast<uint8_t>(name[i]) < 0x80 ? 0 : DecodeUtf8(name.substr(i), cp);
        if (len == 0) {
            out.push_back(name[i++]);
            continue;
        }
        i += len;
        if (JoinAccent(out, cp)) continue;
        const int byte = UnicodeToCp437(cp);
        out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return out;
}

std::string HostTextForMessage(std::string_view text) {
    std::string out;
    for (char c : Utf8ToCp437Display(text)) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string CutKeepingEnd(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    if (width == 0) return {};
    return CutAtStartMark + std::string(text.substr(text.size() - (width - 1)));
}

std::vector<std::string> PastedLinesOf(std::string_view utf8) {
    std::vector<std::string> lines(1);
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<uint8_t>(utf8[i]);
        if (b == '\r' || b == '\n') {
            // CR LF is one line end; so is a lone CR or LF.
            i += (b == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ? 2 : 1;
            lines.emplace_back();
            continue;
        }
        if (b < 0x80) {
            ++i;
            if (b == '\t')
                lines.back().push_back(' ');
            else if (b >= 0x20 && b != 0x7F)
                lines.back().push_back(static_cast<char>(b));
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = DecodeUtf8(utf8.substr(i), cp);
        if (len == 0) {
            ++i;  // not UTF-8: nothing to tell what it was meant to be
            continue;
        }
        i += len;
        if (JoinAccent(lines.back(), cp)) continue;
        const int byte = UnicodeToCp437(cp);
        if (byte > 0) lines.back().push_back(static_cast<char>(byte));
    }
    // A paste that ends with a line end holds no empty line after it.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

std::string CutInMiddle(std::string_view text, std::size_t width) {
    if (text.size() <= width) return std::string(text);
    const std::size_t mark = CutInMiddleMark.size();
    if (width <= mark + 1) return CutKeepingEnd(text, width);
    // The end, where a path's file name is, gets the odd cell.
    const std::size_t head = (width - mark) / 2;
    const std::size_t tail = width - mark - head;
    return std::string(text.substr(0, head)) + std::string(CutInMiddleMark) +
           std::string(text.substr(text.size() - tail));
}

}  // namespace qs
