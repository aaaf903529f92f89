// The PC character set. Every text the program keeps is bytes of code page
// 437; these tables turn them into what a terminal can show (Unicode, or
// plain ASCII when the terminal cannot do UTF-8) and typed characters back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

// The glyph a PC screen shows for the byte. 0x00 and 0xFF are shown as a
// plain blank (0xFF is a no-break space, which some terminals draw oddly).
char32_t Cp437ToUnicode(uint8_t byte);

// The byte that shows the character, or -1 when code page 437 has none.
// Control code points (below 0x20, and 0x7F) have none: they arrive as keys.
int UnicodeToCp437(char32_t cp);

// A printable ASCII character (0x20-0x7E) that stands in for the byte on a
// terminal without UTF-8: box lines become '-', '=', '|' and '+', shades '#'.
char Cp437ToAscii(uint8_t byte);

// True for the single and double box-drawing bytes 0xB3-0xDA.
bool Cp437IsLineDrawing(uint8_t byte);

// The closest glyph of the terminal's alternate character set, for a
// terminal layer that draws with ACS_* rather than Unicode. Double lines map
// to the single-line glyphs; None means "no ACS glyph, use the ASCII stand-in".
// clang-format off
enum class AcsGlyph : uint8_t {
    None,
    ULCorner, URCorner, LLCorner, LRCorner,
    LTee, RTee, BTee, TTee,
    HLine, VLine, Plus,
    CkBoard, Block, Bullet, Degree, PlMinus, Diamond,
    LArrow, RArrow, UArrow, DArrow,
    LEqual, GEqual, Pi, Sterling,
};
// clang-format on
AcsGlyph Cp437ToAcs(uint8_t byte);

// Appends the UTF-8 form of a code point (invalid ones as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// The text in UTF-8 for output outside the screen (standard error). Tab, LF
// and CR stay themselves so that such a message keeps its line breaks.
std::string Cp437ToUtf8(std::string_view text);

// A host text (an environment value, say) for a one-line message outside
// the screen: its UTF-8 characters as the page's glyphs (Utf8ToCp437Display),
// then every byte as its glyph in UTF-8, tab, LF, CR and ESC included, so
// that nothing in the text can move the cursor or change the colours.
std::string HostTextForMessage(std::string_view text);

// The bytes a host name is shown with. Host names are mostly UTF-8, while the
// screen shows code page 437: each UTF-8 character becomes the byte of its
// glyph, or '?' when the page has none (a wide character too takes one cell).
// A combining accent is joined to the letter before it when the page has the
// accented letter, and dropped otherwise, so a decomposed name reads as the
// composed one. Bytes that do not form UTF-8 stay themselves: such a name was
// most likely written by a DOS program, in code page 437 already.
std::string Utf8ToCp437Display(std::string_view name);

// A pasted UTF-8 text as the lines of code page 437 it holds: split at CR
// LF, CR or LF; a tab is a blank; every other control character, and every
// character the page has no glyph for, is left out, so that nothing of a
// paste can act as a key.
std::vector<std::string> PastedLinesOf(std::string_view utf8);

// Marks of a text cut to fit its place: the one that ends a name cut at its
// end, and the one that starts a path cut at its start.
constexpr char CutAtEndMark = '\xAF';    // »
constexpr char CutAtStartMark = '\xAE';  // «

// The text in at most `width` cells. A longer one keeps its end (a path's
// last directories and the name itself) behind CutAtStartMark.
std::string CutKeepingEnd(std::string_view text, std::size_t width);

// The mark of a text cut in its middle. The page has no ellipsis of its own;
// three dots read as one on any screen.
constexpr std::string_view CutInMiddleMark = "...";

// The text in at most `width` cells. A longer one keeps its beginning (a
// path's drive) and its end (the file's own name) around CutInMiddleMark.
std::string CutInMiddle(std::string_view text, std::size_t width);

}  // namespace qs
