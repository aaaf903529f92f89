/*
 * Checks the code page 437 conversions in both directions, the plain ASCII and line-drawing
 * fallbacks, the handling of host text, and the two helpers that cut text to a width. Fixed cases
 * pin single results, while loops over the byte range hold rules that no handful of examples
 * could. The tests share no state and need no set-up, so they can run in any order. A page byte
 * prints poorly in a failure message, so the loops report its number instead.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/cp437.h"

namespace {

TEST(Cp437, KnownGlyphs) {
    struct Glyph {
        uint8_t byte;
        char32_t cp;
    };
    const Glyph cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x0D, U'♪'}, {0x13, U'‼'}, {0x15, U'§'}, {0x1B, U'←'}, {0x1F, U'▼'},
        {'A', U'A'},  {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x82, U'é'}, {0x9E, U'₧'}, {0xA8, U'¿'}, {0xB0, U'░'},
        {0xB3, U'│'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDA, U'┌'}, {0xDB, U'█'}, {0xE1, U'ß'},
        {0xE6, U'µ'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U' '},
    };
    for (const Glyph& g : cases) EXPECT_EQ(qs::Cp437ToUnicode(g.byte), g.cp) << "byte " << int(g.byte);
}

TEST(Cp437, EveryByteShowsAsADistinctPrintableCharacter) {
    std::set<char32_t> seen;
    // 0x00 and 0xFF stay out of the loop because both show as blanks. A space goes back to 0x20,
    // so 0x00 could not survive the round trip below.
    for (int b = 0x01; b <= 0xFE; ++b) {
        const char32_t cp = qs::Cp437ToUnicode(static_cast<uint8_t>(b));
        // Rejects the C0 controls, DEL, the C1 controls and, with 0xA0 inside the range, the
        // no-break space.
        EXPECT_TRUE(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp <= 0xA0)) << "byte " << b;
        // insert() reports false in second when the character was there before. Without distinct
        // characters the reverse look-up on the next line would have no single answer.
        EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a glyph";
        EXPECT_EQ(qs::UnicodeToCp437(cp), b) << "byte " << b;
    }
}

TEST(Cp437, UnicodeToCp437OutsideTheTable) {
    struct Back {
        char32_t cp;
        // An int, because -1 means that the page has no such character and all values from 0 to
        // 255 are taken by real bytes.
        int byte;
    };
    // Look-alikes share a byte: Greek beta lands on the sharp s at 0xE1, Greek mu on the micro
    // sign at 0xE6. A control code point is not the glyph of the byte with the same number: byte
    // 0x1B shows as an arrow, yet U+001B gives -1.
    const Back cases[] = {
        {U' ', 0x20}, {0x00A0, 0xFF}, {U'β', 0xE1},   {U'μ', 0xE6}, {U'Ω', 0xEA},  // ohm sign
        {U'€', -1},   {U'ő', -1},     {0x0000, -1},   {0x0001, -1}, {0x001B, -1},
        {0x007F, -1}, {0x0085, -1},   {0x110000, -1}, {0xFFFD, -1},
    };
    for (const Back& c : cases) EXPECT_EQ(qs::UnicodeToCp437(c.cp), c.byte) << "U+" << std::hex << uint32_t(c.cp);
}

TEST(Cp437, AsciiFallbackIsAlwaysPrintable) {
    for (int b = 0; b <= 0xFF; ++b) {
        const char c = qs::Cp437ToAscii(static_cast<uint8_t>(b));
        // Where char is signed, a result above 0x7F is negative and fails the lower bound; where
        // it is unsigned, it fails the upper one.
        EXPECT_TRUE(c >= 0x20 && c <= 0x7E) << "byte " << b;
        if (b >= 0x20 && b <= 0x7E) {
            EXPECT_EQ(c, b);
        }
        if (qs::Cp437IsLineDrawing(static_cast<uint8_t>(b))) {
            EXPECT_NE(std::string("-=|+").find(c), std::string::npos) << "byte " << b;
        }
    }
    // Single and double horizontals stay apart as '-' and '=', but both verticals become '|', and
    // corners and crossings become '+'. Shades and the full block become '#', and accented letters
    // lose their accent.
    const std::pair<uint8_t, char> cases[] = {
        {0xC4, '-'}, {0xCD, '='}, {0xB3, '|'}, {0xBA, '|'}, {0xC9, '+'}, {0xC5, '+'},
        {0xB0, '#'}, {0xB2, '#'}, {0xDB, '#'}, {0x82, 'e'}, {0x9A, 'U'}, {0xA8, '?'},
        {0xFF, ' '}, {0x00, ' '}, {0x01, '.'}, {0x18, '^'}, {0x1A, '>'},
    };
    for (const auto& [byte, ascii] : cases) EXPECT_EQ(qs::Cp437ToAscii(byte), ascii) << int(byte);
}

TEST(Cp437, LineDrawingAndAcs) {
    using qs::AcsGlyph;
    for (int b = 0; b <= 0xFF; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        // The range holds 40 bytes, both ends included. The shades at 0xB0 to 0xB2 and the full
        // block at 0xDB lie just outside it.
        EXPECT_EQ(qs::Cp437IsLineDrawing(byte), b >= 0xB3 && b <= 0xDA) << b;
        if (qs::Cp437IsLineDrawing(byte)) {
            EXPECT_NE(qs::Cp437ToAcs(byte), AcsGlyph::None) << b;
        }
    }
    // Single and double lines fall together here: 0xC9 and 0xDA are both ULCorner. 0xB1, 0xDB,
    // 0xF8 and 0x1A have a glyph without being line drawing, so a false Cp437IsLineDrawing does
    // not imply None.
    const std::pair<uint8_t, AcsGlyph> cases[] = {
        {0xC9, AcsGlyph::ULCorner}, {0xBB, AcsGlyph::URCorner}, {0xC8, AcsGlyph::LLCorner}, {0xBC, AcsGlyph::LRCorner},
        {0xDA, AcsGlyph::ULCorner}, {0xD9, AcsGlyph::LRCorner}, {0xCD, AcsGlyph::HLine},    {0xC4, AcsGlyph::HLine},
        {0xBA, AcsGlyph::VLine},    {0xC3, AcsGlyph::LTee},     {0xB4, AcsGlyph::RTee},     {0xC2, AcsGlyph::TTee},
        {0xC1, AcsGlyph::BTee},     {0xCE, AcsGlyph::Plus},     {0xB1, AcsGlyph::CkBoard},  {0xDB, AcsGlyph::Block},
        {0xF8, AcsGlyph::Degree},   {0x1A, AcsGlyph::RArrow},   {'A', AcsGlyph::None},      {0x82, AcsGlyph::None},
    };
    for (const auto& [byte, glyph] : cases) EXPECT_EQ(qs::Cp437ToAcs(byte), glyph) << int(byte);
}

TEST(Cp437, ToUtf8) {
    EXPECT_EQ(qs::Cp437ToUtf8("\x82t\xA8"), "ét¿");
    EXPECT_EQ(qs::Cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
    // CR, LF and tab pass through as themselves, although Cp437ToUnicode gives 0x0D the note
    // glyph.
    EXPECT_EQ(qs::Cp437ToUtf8("a\r\nb\tc"), "a\r\nb\tc");
    // The explicit length keeps the NUL in the string; built from the bare literal it would end
    // after the first byte.
    EXPECT_EQ(qs::Cp437ToUtf8(std::string("\x01\x00\xFF", 3)), "☺  ");
    EXPECT_EQ(qs::Cp437ToUtf8(""), "");
    std::string s;
    qs::AppendUtf8(s, 0x1F600);
    // A surrogate and a value past U+10FFFF each append U+FFFD, the bytes EF BF BD, and what the
    // string already holds stays in front.
    qs::AppendUtf8(s, 0xD800);
    qs::AppendUtf8(s, 0x110000);
    EXPECT_EQ(s, "\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
}

// A well-formed UTF-8 sequence becomes one page byte, or '?' when the page lacks the character; a
// malformed one keeps its bytes. In C9 CD CD the lead byte C9 is not followed by a continuation
// byte, so the box lines survive.
TEST(Cp437, HostNamesInUtf8ShowTheGlyphsOfThePage) {
    struct Case {
        // shown holds page bytes. Some literals are split because a hex escape takes in every hex
        // digit after it: \xE1 followed directly by "e" would be read as one number.
        std::string name, shown;
    };
    // clang-format off
    const Case cases[] = {
        {"", ""},
        {"PLAIN.CNF", "PLAIN.CNF"},
        {"Grüße.CNF", "Gr\x81\xE1" "e.CNF"},
        {"café", "caf\x82"},
        {"ÅÄÖÜÉÇÑ", "\x8F\x8E\x99\x9A\x90\x80\xA5"},
        {"β", "\xE1"},                     // the page's ß doubles as beta
        {"øre", "?re"},                    // not on the page
        {"日本.CNF", "??.CNF"},            // wide characters take one cell each
        {"\xF0\x9F\x98\x80", "?"},
        {"\xC2\x85x", "?x"},               // a C1 control code point
        // Decomposed accents join their letter, or are dropped.
        {"u\xCC\x88" "ber", "\x81" "ber"},
        {"E\xCC\x81t\xC3\xA9", "\x90t\x82"},
        {"c\xCC\xA7" "a", "\x87" "a"},
        {"o\xCC\x8B", "o"},                // ő has no glyph; the letter stands
        {"\xCC\x81x", "x"},                // an accent on nothing
        {"x\xCC\x88", "x"},
        // Bytes that are not UTF-8 are code page 437 already.
        {"\x81" "BER", "\x81" "BER"},
        {"\xBC", "\xBC"},
        {"ab\xC3", "ab\xC3"},              // cut short at the end
        {"\xC3x", "\xC3x"},
        {"\xC0\xAF", "\xC0\xAF"},          // overlong
        {"\xE0\x80\xAF", "\xE0\x80\xAF"},
        {"\xED\xA0\x80", "\xED\xA0\x80"},  // a surrogate
        {"\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},  // past U+10FFFF
        {"\xC9\xCD\xCD", "\xC9\xCD\xCD"},  // box lines
        {std::string("\x01\x1B", 2), std::string("\x01\x1B", 2)},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(qs::Utf8ToCp437Display(c.name), c.shown) << c.name;
}

// A terminal name from the environment goes into a message on the user's
// own terminal: nothing in it may act on that terminal.
TEST(Cp437, HostTextForMessageShowsEveryControlByteAsItsGlyph) {
    // clang-format off
    const struct {
        // shown is UTF-8 here, not page bytes. C2 9B decodes to a control the page lacks and gives
        // '?', while a lone 9B is not UTF-8 and shows as the cent sign.
        std::string text, shown;
    } cases[] = {
        {"xterm-256color", "xterm-256color"},
        {"", ""},
        {"\x1b[31mred\x1b[0m", "←[31mred←[0m"},
        {"\x1b]0;title\x07", "←]0;title•"},
        {"a\tb\r\nc", "a○b♪◙c"},                // line ends and tabs too: the message is one line
        {std::string("x\0y", 3), "x y"},
        {"\x7f\x9b", "⌂¢"},                      // DEL, and a raw C1 introducer as the page's glyph
        {"\xC2\x9B" "2J", "?2J"},                // the same C1 control in UTF-8
        {"caf\xC3\xA9", "café"},                 // UTF-8 stays readable
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(qs::HostTextForMessage(c.text), c.shown) << c.text;
}

// The mark 0xAE counts towards the width. The 11-character path at width 10 keeps its last 9
// characters behind the mark; width 1 leaves the mark alone, and width 0 nothing.
TEST(Cp437, CutKeepingEndMarksTheCutAtTheStart) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string cut;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\QS\\A.CNF", 11, "C:\\QS\\A.CNF"}, {"C:\\QS\\A.CNF", 10, "\xAE\\QS\\A.CNF"},
        {"abc", 1, "\xAE"},  {"abc", 0, ""},  {"", 0, ""},  {"", 5, ""},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(qs::CutKeepingEnd(c.text, c.width), c.cut) << c.text << " " << c.width;
}

// The three dots count towards the width, and an odd cell goes to the tail: width 12 leaves 9
// cells, split 4 and 5, and width 11 leaves 8, split 4 and 4. At width 4 the start is cut behind
// one 0xAE mark instead.
TEST(Cp437, CutInMiddleKeepsBothEnds) {
    struct Case {
        std::string text;
        std::size_t width;
        std::string cut;
    };
    // clang-format off
    const Case cases[] = {
        {"C:\\QS\\A.CNF", 11, "C:\\QS\\A.CNF"},  {"C:\\QS\\SUB\\A.CNF", 12, "C:\\Q...A.CNF"},
        {"C:\\QS\\SUB\\A.CNF", 11, "C:\\Q....CNF"}, {"abcdef", 4, "\xAE" "def"},
        {"abc", 0, ""},  {"", 5, ""},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(qs::CutInMiddle(c.text, c.width), c.cut) << c.text << " " << c.width;
}

}  // namespace
