// Turns the cell buffer into the bytes that bring a terminal up to date:
// only the cells that changed, the shortest cursor move the terminal offers,
// and only the attribute changes the next cell needs. Rows that moved up or
// down (a list scrolled, a page moved on) are moved by the terminal's own
// scrolling where that and the repair of what still differs cost fewer
// bytes than drawing them; that is weighed only where many rows moved whole
// and the estimate saves a good part of the update, since the weighing costs
// more time than a few bytes. The terminal's colours are left as the last
// cell wants them rather than reset after every update, so an update that
// stays in one colour sends no colour at all.
//
// Pure: it neither reads nor writes the terminal, so every byte it produces
// can be checked by a test; the terminal layer sends the result in one write.
// What it works out again and again (capability strings with their
// parameters, what a row costs to draw over another) is remembered between
// updates by content, which changes no byte it sends.
#pragma once
#include <cstdint>
#include <string>

#include "platform/video.h"

namespace qs {

// What the terminal can do, as its terminfo entry says; empty means it lacks
// the capability. Strings with parameters are the entry's own (CapWith fills
// them in); the others are ready to send, their padding removed.
struct TermCaps {
    std::string cup, hpa, vpa, cr, cub1, cub, cuf;   // cursor moves
    std::string clear, ech, el;                      // erasing
    std::string sgr0, op, setaf, setab, setf, setb;  // attributes and colours
    std::string bold, dim, rev, smul, invis;
    std::string smacs, rmacs, acsc, enacs;    // line drawing without UTF-8
    std::string civis, cnorm, cvvis, ss, se;  // cursor look
    std::string smcup, rmam, smam;
    // Moving lines: the scroll region with index and reverse index, and
    // line insert and delete (one line, or a count).
    std::string csr, ind, ri, indn, rin, il1, dl1, il, dl;
    bool autoMargin = false;       // writing the last column wraps
    bool eatNewline = false;       // ... but only on the next character (no scroll at the corner)
    bool backColourErase = false;  // erased cells take the current background (bce)
    bool utf8 = false;             // the locale is UTF-8: glyphs go out as Unicode
    int colours = 0;               // 0 (monochrome), 8 or 16
};

// How the terminal shows a cell: colour numbers of the terminal (-1 for its
// own default) and video attributes.
enum : uint8_t { PenBold = 1, PenDim = 2, PenReverse = 4, PenUnderline = 8, PenInvisible = 16 };
struct Pen {
    int16_t fg = -1;
    int16_t bg = -1;
    uint8_t flags = 0;
    bool operator==(const Pen&) const = default;
};

// What the terminal is known to show, kept between updates.
struct PaintState {
    int rows = ScreenRows;  // the terminal's size
    int cols = ScreenCols;
    VideoCell shown[ScreenCells];
    bool shownValid = false;  // false: the next update draws everything
    Pen pen;
    bool penKnown = false;
    bool acsOn = false;  // the line-drawing character set is selected
    int row = 0;         // the terminal's cursor, 0-based
    int col = 0;
    bool whereKnown = false;
    int visible = -1;      // cursor hidden (0), normal (1), very visible (2); -1 unknown
    int shape = -1;        // DECSCUSR code last sent
    bool onScreen = true;  // the program's screen is up (false after PaintLeave)
    // Rows that lines moved by the terminal's scrolling left erased in a
    // look no cell has: every cell of them is drawn in this update.
    bool unsure[ScreenRows] = {};
};

// The look of a PC attribute on this terminal.
Pen PenFor(const TermCaps& caps, uint8_t attr);

// Appends what brings the terminal from `s` to `video`, and updates `s`.
// Appends nothing when nothing changed.
void PaintUpdate(PaintState& s, const TermCaps& caps, const VideoState& video, std::string& out);

// A notice in place of the screen on a terminal too small for it: the lines
// centred, each cut to the width, and those below the last row left out.
void PaintNotice(PaintState& s, const TermCaps& caps, const char* const text[], int count, std::string& out);

// Gives the terminal its own cursor and attributes back (before the screen
// is left), and a terminal without an alternate screen a clear one; the next
// update starts afresh on the program's screen.
void PaintLeave(PaintState& s, const TermCaps& caps, std::string& out);

// A capability with its parameters filled in and any padding removed.
// Answers are remembered; ForgetCapStrings drops them when the terminal's
// entry is loaded again.
std::string CapWith(const std::string& cap, int p1 = 0, int p2 = 0);
void ForgetCapStrings();

// A capability without its padding ("$<5>"): emulators ignore the delay
// and would show the text.
std::string WithoutPadding(const char* cap);

}  // namespace qs
