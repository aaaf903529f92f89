#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_paint.h"
#include "platform/video.h"
#include "support/term_model.h"

namespace {

using qs::Pen;
using qs::TermCaps;
using qstest::ExpectShows;
using qstest::Screen;
using qstest::TermModel;
using qstest::Vt100;
using qstest::Xterm;

// A screen drawn once, for the byte-exact cases to change.
struct Painted {
    TermCaps caps;
    qs::PaintState s;
    qs::VideoState v;
    explicit Painted(TermCaps c) : caps(std::move(c)) {
        // Light grey blanks on black everywhere. The first Paint then spends the bytes for taking
        // over and clearing the terminal, and their result is dropped, so later calls return just
        // the differences.
        for (auto& cell : v.cells) cell = {' ', 0x07};
        Paint();
    }
    std::string Paint() {
        std::string out;
        qs::PaintUpdate(s, caps, v, out);
        return out;
    }
    // Rows and columns count from 1 here, as in the escape sequences the cases expect: Put(25, 12,
    // ...) is reached by "25;12H".
    void Put(int row, int col, uint8_t ch, uint8_t attr) { v.cells[qs::CellIndex(row, col)] = {ch, attr}; }
    // The last two values are the cursor's first and last line: 6 to 7 is the ordinary underline,
    // and a first line of 4 is the taller cursor of insert mode.
    void Cursor(int row, int col, bool visible, int first = 6) { v.cursor = {row, col, visible, first, 7}; }
};

}  // namespace

// Random screens, updated piece by piece on several kinds of terminal: each
// update, played on the emulator, gives the cell buffer back exactly.
TEST(ScreenPaint, EveryUpdateShowsTheCellBufferExactly) {
    const struct {
        const char* name;
        TermCaps caps;
    } terminals[] = {
        {"xterm", Xterm()},   {"xterm without UTF-8", Xterm(false)},
        {"screen", Screen()}, {"screen without UTF-8", Screen(false)},
        {"vt100", Vt100()},   {"vt100 without UTF-8", Vt100(false)},
    };
    for (const auto& t : terminals) {
        std::mt19937 rng(7);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        TermModel emu(qs::ScreenRows, qs::ScreenCols, t.caps);
        qs::PaintState s;
        qs::VideoState v;
        // Mostly the few colours of a form, sometimes anything at all.
        const uint8_t attrs[] = {0x07, 0x4F, 0x03, 0x1E, 0x70, 0x0F, 0x08, 0x00, 0x9C, 0x01};
        for (int step = 0; step < 300; ++step) {
            const int n = pick(4) == 0 ? 200 : 1 + pick(12);
            const int start = pick(qs::ScreenCells);
            const uint8_t attr = pick(5) == 0 ? static_cast<uint8_t>(pick(256)) : attrs[pick(10)];
            const bool clearing = pick(3) == 0;  // a window cleared, mostly blanks
            for (int k = 0; k < n && start + k < qs::ScreenCells; ++k)
                v.cells[start + k] = {static_cast<uint8_t>(clearing  ? (pick(8) ? ' ' : 'x')
                                                           : pick(3) ? 32 + pick(96)
                                                                     : pick(256)),
                                      attr};
            v.cursor = {1 + pick(25), 1 + pick(80), pick(3) != 0, pick(2) ? 4 : 6, 7};
            if (step == 150) s.shownValid = false;  // a resize or a return from suspend
            std::string out;
            qs::PaintUpdate(s, t.caps, v, out);
            emu.Feed(out);
            ExpectShows(emu, t.caps, v, std::string(t.name) + " step " + std::to_string(step));
            if (HasFatalFailure()) return;
        }
    }
}

// The bytes of the updates the editor makes most: one typed character and
// one second of the clock.
// Capabilities are filled in as tiparm fills them: the common ones without
// it (and without their padding), the others by it.
TEST(ScreenPaint, CapabilitiesAreFilledInAsTiparmWould) {
    struct Case {
        const char* cap;
        int p1, p2;
        const char* want;
    };
    const Case cases[] = {
        {"\x1b[%i%p1%d;%p2%dH", 0, 0, "\x1b[1;1H"},
        {"\x1b[%i%p1%d;%p2%dH", 24, 79, "\x1b[25;80H"},
        {"\x1b[%p2%d;%p1%dr", 3, 20, "\x1b[20;3r"},
        {"\x1b[%p1%dX", 12, 0, "\x1b[12X"},
        {"100%% %p1%d", 5, 0, "100% 5"},
        {"\x1b[%i%p1%d;%p2%dH$<5>", 1, 2, "\x1b[2;3H"},
        {"\x1bM$<5>", 0, 0, "\x1bM"},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 3, 0, "\x1b[33m"},
        {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, 0, "\x1b[94m"},
        {"\x1b[%p1%{1}%+%dG", 4, 0, "\x1b[5G"},
    };
    for (const Case& c : cases) EXPECT_EQ(qs::CapWith(c.cap, c.p1, c.p2), c.want) << c.cap;
}

TEST(ScreenPaint, SmallUpdatesSendOnlyWhatChanged) {
    struct Case {
        const char* what;
        TermCaps caps;
        void (*before)(Painted&);  // drawn first, not checked
        void (*change)(Painted&);
        std::string want;
    };
    // clang-format off
    const Case cases[] = {
        {"a typed character: its colours and itself, no reset, no move", Xterm(),
         [](Painted& p) { p.Cursor(10, 3, true); },
         [](Painted& p) { p.Put(10, 3, 'W', 0x4F); p.Cursor(10, 4, true); },
         "\x1b[97;41mW"},
        {"the next one in the same colours: the character alone", Xterm(),
         [](Painted& p) { p.Put(10, 3, 'W', 0x4F); p.Cursor(10, 4, true); },
         [](Painted& p) { p.Put(10, 4, 'X', 0x4F); p.Cursor(10, 5, true); },
         "X"},
        {"light grey on black is named, not left to the terminal's default", Xterm(),
         [](Painted& p) { p.Put(10, 3, 'W', 0x4F); p.Cursor(10, 4, true); },
         [](Painted& p) { p.Put(10, 4, 'a', 0x07); p.Cursor(10, 5, true); },
         "\x1b[37;40ma"},
        {"a clock second with the cursor hidden: one step back and the digit", Xterm(),
         [](Painted& p) { p.Put(25, 12, '4', 0x03); },
         [](Painted& p) { p.Put(25, 12, '5', 0x03); },
         "\b5"},
        {"ten seconds: two digits", Xterm(),
         [](Painted& p) { p.Put(25, 11, '0', 0x03); p.Put(25, 12, '9', 0x03); },
         [](Painted& p) { p.Put(25, 11, '1', 0x03); p.Put(25, 12, '0', 0x03); },
         "\b\b10"},
        {"a clock second while a field is edited: there, the digit, and back", Xterm(),
         [](Painted& p) { p.Cursor(10, 3, true); p.Put(25, 12, '4', 0x03); },
         [](Painted& p) { p.Put(25, 12, '5', 0x03); },
         "\x1b[25;12H5\x1b[10;3H"},
        {"two changes a few cells apart: the cells between drawn again", Xterm(),
         [](Painted& p) { p.Put(5, 10, 'a', 0x07); },
         [](Painted& p) { p.Put(5, 10, 'b', 0x07); p.Put(5, 12, 'c', 0x07); },
         "\bb c"},
        {"nothing changed: nothing sent", Xterm(), [](Painted&) {}, [](Painted&) {}, ""},
        {"a window cleared: its blanks erased, not written", Xterm(),
         [](Painted& p) { for (int c = 1; c <= 40; ++c) p.Put(5, c, 'x', 0x07); },
         [](Painted& p) { for (int c = 1; c <= 40; ++c) p.Put(5, c, ' ', 0x1E); },
         "\r\x1b[93;44m\x1b[40X"},
        {"blanks to the end of the row: erased to the end", Xterm(),
         [](Painted& p) { for (int c = 61; c <= 80; ++c) p.Put(5, c, 'x', 0x07); },
         [](Painted& p) { for (int c = 61; c <= 80; ++c) p.Put(5, c, ' ', 0x07); },
         "\x1b[5;61H\x1b[K"},
        {"without erasing in the background colour: coloured blanks are written", Screen(),
         [](Painted& p) { for (int c = 1; c <= 20; ++c) p.Put(5, c, 'x', 0x07); },
         [](Painted& p) { for (int c = 1; c <= 20; ++c) p.Put(5, c, ' ', 0x07); },
         "\r                    "},
        {"eight colours: bright is bold, and only a reset ends bold", Screen(),
         [](Painted& p) { p.Put(3, 3, 'A', 0x0F); },
         [](Painted& p) { p.Put(3, 4, 'b', 0x07); },
         "\x1b[m\x0f\x1b[37;40mb"},
        {"monochrome: a light background is reverse video", Vt100(),
         [](Painted& p) { p.Put(3, 3, 'A', 0x07); },
         [](Painted& p) { p.Put(3, 4, 'b', 0x70); },
         "\x1b[7mb"},
        {"padding is never sent", Vt100(),
         [](Painted& p) { p.Put(3, 3, 'A', 0x07); },
         [](Painted& p) { p.Put(20, 40, 'b', 0x07); },
         "\x1b[20;40Hb"},
        {"line drawing without UTF-8: the terminal's own set, double lines as single", Xterm(false),
         [](Painted& p) { p.Put(3, 3, 'A', 0x07); },
         [](Painted& p) { p.Put(3, 4, 0xC9, 0x07); p.Put(3, 5, 0xCD, 0x07); p.Put(3, 6, 0x82, 0x07); },
         "\x1b(0lq\x1b(Be"},
        {"insert mode: the cursor a steady block", Xterm(),
         [](Painted& p) { p.Cursor(10, 3, true); },
         [](Painted& p) { p.Cursor(10, 3, true, 4); },
         "\x1b[2 q"},
        {"no cursor shape: insert mode shows the very visible cursor", Screen(),
         [](Painted& p) { p.Cursor(10, 3, true); },
         [](Painted& p) { p.Cursor(10, 3, true, 4); },
         "\x1b[34l"},
        {"very visible from hidden: shown first where cvvis does not show it", Screen(),
         [](Painted& p) { p.Cursor(10, 3, false); },
         [](Painted& p) { p.Cursor(10, 3, true, 4); },
         "\x1b[10;3H\x1b[34h\x1b[?25h\x1b[34l"},
        {"the cursor hidden before anything is drawn", Xterm(),
         [](Painted& p) { p.Cursor(10, 3, true); },
         [](Painted& p) { p.Cursor(10, 3, false); p.Put(1, 1, 'x', 0x07); },
         "\x1b[?25l\x1b[1;1Hx"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Painted p(c.caps);
        c.before(p);
        p.Paint();
        c.change(p);
        EXPECT_EQ(p.Paint(), c.want) << c.what;
    }
}

// The bottom-right cell of a terminal that scrolls when it is written (auto
// margins without the VT100's delayed wrap).
TEST(ScreenPaint, TheCornerCellNeverScrollsTheScreen) {
    for (const bool canStopWrapping : {true, false}) {
        TermCaps caps = Xterm();
        caps.eatNewline = false;
        if (!canStopWrapping) caps.rmam = caps.smam = "";
        TermModel emu(qs::ScreenRows, qs::ScreenCols, true);
        emu.eatNewline = false;
        qs::PaintState s;
        qs::VideoState v;
        for (auto& cell : v.cells) cell = {'#', 0x1E};
        std::string out;
        qs::PaintUpdate(s, caps, v, out);
        emu.Feed(out);
        EXPECT_TRUE(emu.faults.empty()) << emu.faults.front();
        EXPECT_EQ(emu.At(24, 79).glyph, canStopWrapping ? U'#' : U' ');
        EXPECT_EQ(emu.At(24, 78).glyph, U'#');
        EXPECT_EQ(emu.At(0, 0).glyph, U'#');  // nothing scrolled off the top
    }
}

// The notice of a terminal too small for the screen: on any size only what
// fits, nothing outside it, nothing scrolled.
TEST(ScreenPaint, TheSmallTerminalNoticeFitsAnySize) {
    static const char* const notice[] = {"qsedit needs a terminal of at least 80 x 25 characters.",
                                         "Please make this window larger."};
    const struct {
        int rows, cols;
        bool eatNewline;
        std::vector<std::string> want;
    } cases[] = {
        {1, 1, true, {"q"}},
        {1, 2, true, {"qs"}},
        {1, 2, false, {"q "}},  // the corner would scroll
        {2, 1, true, {"q", "P"}},
        {3,
         30,
         true,
         {"qsedit needs a terminal of at ", "Please make this window larger", "                              "}},
        {24, 79, true, {}},
    };
    for (const auto& c : cases) {
        TermCaps caps = Xterm();
        caps.eatNewline = c.eatNewline;
        TermModel emu(c.rows, c.cols, true);
        emu.eatNewline = c.eatNewline;
        qs::PaintState s;
        s.rows = c.rows;
        s.cols = c.cols;
        std::string out;
        qs::PaintNotice(s, caps, notice, 2, out);
        emu.Feed(out);
        const std::string size = std::to_string(c.cols) + "x" + std::to_string(c.rows);
        EXPECT_TRUE(emu.faults.empty()) << size << ": " << emu.faults.front();
        EXPECT_FALSE(emu.cursorVisible) << size;
        for (size_t r = 0; r < c.want.size(); ++r) {
            std::string line;
            for (int col = 0; col < c.cols; ++col)
                line.push_back(static_cast<char>(emu.At(static_cast<int>(r), col).glyph));
            EXPECT_EQ(line, c.want[r]) << size << " row " << r;
        }
        EXPECT_FALSE(s.shownValid) << "the screen is drawn again once the terminal is large enough";
    }
}

// Leaving gives the terminal its own look back; coming back draws all.
TEST(ScreenPaint, LeavingAndComingBack) {
    Painted p(Xterm());
    p.Cursor(10, 3, true, 4);
    p.Put(1, 1, 'x', 0x4F);
    p.Paint();
    std::string out;
    qs::PaintLeave(p.s, p.caps, out);
    EXPECT_EQ(out, "\x1b[2 q\x1b(B\x1b[m\x1b[39;49m\x1b[?12l\x1b[?25h");
    const std::string back = p.Paint();
    EXPECT_EQ(back.rfind("\x1b[?1049h\x1b[22;0;0t\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u)
        << "the program's screen again, cleared";
    TermModel emu(qs::ScreenRows, qs::ScreenCols, true);
    emu.Feed(back);
    ExpectShows(emu, p.caps, p.v, "after coming back");

    // Without an alternate screen the program's picture is cleared away.
    Painted vt(Vt100());
    vt.Put(1, 1, 'x', 0x70);
    vt.Paint();
    out.clear();
    qs::PaintLeave(vt.s, vt.caps, out);
    EXPECT_EQ(out, "\x1b[m\x0f\x1b[H\x1b[J");
}

namespace {

// The capabilities without any way of moving lines.
TermCaps WithoutScrolling(TermCaps c) {
    c.csr = c.ind = c.ri = c.indn = c.rin = c.il1 = c.dl1 = c.il = c.dl = "";
    return c;
}

// A screen as the editor draws one: a frame, a list window in it with a
// bar, a status line; `marks` puts a different character in each row just
// left of the window, so that moving whole rows also moves what should stay.
struct ListScreen {
    int top, bottom, left, right;  // the window, 1-based
    bool marks;
};

void ListRow(qs::VideoState& v, const ListScreen& w, int row, std::mt19937& rng) {
    const int len = static_cast<int>(rng() % static_cast<unsigned>(w.right - w.left + 2));
    const uint8_t attr = rng() % 4 == 0 ? 0x1A : 0x1E;
    for (int c = w.left; c <= w.right; ++c) {
        const bool text = c - w.left < len;
        const uint8_t ch = !text            ? ' '
                           : rng() % 9 == 0 ? static_cast<uint8_t>(0xB0 + rng() % 48)
                                            : static_cast<uint8_t>('a' + rng() % 26);
        v.cells[qs::CellIndex(row, c)] = {ch, attr};
    }
}

void DrawListScreen(qs::VideoState& v, const ListScreen& w, std::mt19937& rng) {
    for (int r = 1; r <= qs::ScreenRows; ++r)
        for (int c = 1; c <= qs::ScreenCols; ++c) {
            uint8_t ch = ' ', attr = 0x17;
            if (r == 25)
                ch = static_cast<uint8_t>('A' + (c % 26)), attr = 0x30;
            else if (r == 1 || r == 24)
                ch = 0xCD, attr = 0x1F;
            else if (c == 1 || c == 80)
                ch = 0xBA, attr = 0x1F;
            v.cells[qs::CellIndex(r, c)] = {ch, attr};
        }
    for (int r = w.top; r <= w.bottom; ++r) {
        ListRow(v, w, r, rng);
        if (w.marks && w.left > 2) v.cells[qs::CellIndex(r, w.left - 1)] = {static_cast<uint8_t>('0' + r % 10), 0x17};
    }
}

// The window's rows moved by `by` (up for a positive count), the rows that
// come in new, the bar on another row, the status line changed.
void ScrollListScreen(qs::VideoState& v, const ListScreen& w, int by, std::mt19937& rng) {
    const qs::VideoState was = v;
    for (int r = w.top; r <= w.bottom; ++r) {
        const int from = r + by;
        if (from < w.top || from > w.bottom) {
            ListRow(v, w, r, rng);
            continue;
        }
        for (int c = w.left; c <= w.right; ++c) {
            qs::VideoCell cell = was.cells[qs::CellIndex(from, c)];
            if (cell.attr == 0x4F) cell.attr = 0x1E;  // the bar stays behind
            v.cells[qs::CellIndex(r, c)] = cell;
        }
    }
    const int bar = w.top + static_cast<int>(rng() % static_cast<unsigned>(w.bottom - w.top + 1));
    for (int c = w.left; c <= w.right; ++c) v.cells[qs::CellIndex(bar, c)].attr = 0x4F;
    for (int c = 70; c <= 78; ++c) v.cells[qs::CellIndex(25, c)].ch = static_cast<uint8_t>('0' + rng() % 10);
}

}  // namespace

// Random list screens whose windows move by a few rows, on terminals with
// and without each way of moving lines: every update shows the cell buffer
// exactly, leaves the scroll region whole, and never takes more bytes than
// drawing the cells alone would.
TEST(ScreenPaint, MovedRowsShowTheCellBufferExactly) {
    struct Terminal {
        const char* name;
        TermCaps caps;
        int rows = qs::ScreenRows, cols = qs::ScreenCols;
        bool csrHomes = true;
        double saves = 0.6;  // at most this part of the bytes of drawing every cell
    };
    std::vector<Terminal> terminals;
    terminals.push_back({"xterm", Xterm()});
    terminals.push_back({"xterm without UTF-8", Xterm(false)});
    {
        TermCaps c = Xterm();
        c.csr.clear();
        terminals.push_back({"line insert and delete alone", c});
        c.il.clear();
        c.dl.clear();
        terminals.push_back({"one line inserted or deleted at a time", c});
    }
    {
        TermCaps c = Xterm();
        c.il1 = c.dl1 = c.il = c.dl = "";
        terminals.push_back({"a scroll region, no line insert or delete", c, qs::ScreenRows, qs::ScreenCols, false});
        c.indn = c.rin = "";
        terminals.push_back({"a scroll region, index and reverse index one line at a time", c});
    }
    {
        TermCaps c = WithoutScrolling(Xterm());
        c.ind = "\n";
        c.ri = "\x1bM";
        terminals.push_back({"the whole screen alone scrolls", c, qs::ScreenRows, qs::ScreenCols, true, 0.8});
    }
    {
        TermCaps c = Xterm();
        c.eatNewline = false;
        c.rmam = c.smam = "";
        terminals.push_back({"the corner cell never drawn", c});
    }
    {
        TermCaps c = Xterm();
        c.ech = c.el = "";
        terminals.push_back({"blanks only written, never erased", c});
    }
    {
        TermCaps c = Xterm();
        c.colours = 0;  // the colours turned off: reverse video for the bar
        terminals.push_back({"xterm in monochrome", c});
    }
    terminals.push_back({"tmux", qstest::Tmux()});
    terminals.push_back({"screen without UTF-8", Screen(false)});
    terminals.push_back({"vt100", Vt100()});
    terminals.push_back({"xterm, larger than the screen", Xterm(), 30, 100});
    terminals.push_back({"tmux, larger than the screen", qstest::Tmux(), 27, 90});
    const ListScreen windows[] = {
        {4, 21, 4, 77, false},    // a list inside a frame
        {4, 21, 4, 77, true},     // ... with marks beside it that stay
        {2, 23, 2, 79, false},    // the whole inside of the frame
        {1, 25, 1, 80, false},    // the whole screen
        {18, 24, 10, 60, false},  // a window down to the frame's bottom row
        {5, 9, 30, 50, false},    // a small one
    };
    for (const Terminal& t : terminals) {
        std::mt19937 rng(11);
        TermModel term(t.rows, t.cols, t.caps);
        term.csrHomes = t.csrHomes;
        const TermCaps plainCaps = WithoutScrolling(t.caps);
        qs::PaintState s;
        s.rows = t.rows;
        s.cols = t.cols;
        qs::VideoState v;
        size_t moved = 0, drawn = 0;
        for (int step = 0; step < 400; ++step) {
            const ListScreen& w = windows[(step / 25) % std::size(windows)];
            if (step % 25 == 0) {
                DrawListScreen(v, w, rng);
            } else {
                const int height = w.bottom - w.top + 1;
                const int n = rng() % 4 == 0 ? 1 + static_cast<int>(rng() % static_cast<unsigned>(height))
                                             : 1 + static_cast<int>(rng() % 3);
                ScrollListScreen(v, w, rng() % 2 ? n : -n, rng);
            }
            if (rng() % 8 == 0)
                v.cells[rng() % qs::ScreenCells] = {static_cast<uint8_t>(rng() % 256),
                                                    static_cast<uint8_t>(rng() % 256)};
            v.cursor = {1 + static_cast<int>(rng() % 25), 1 + static_cast<int>(rng() % 80), rng() % 3 != 0, 6, 7};
            qs::PaintState plain = s;
            std::string out, plainOut;
            qs::PaintUpdate(plain, plainCaps, v, plainOut);
            qs::PaintUpdate(s, t.caps, v, out);
            term.Feed(out);
            const std::string what = std::string(t.name) + " step " + std::to_string(step);
            ExpectShows(term, t.caps, v, what);
            ASSERT_LE(out.size(), plainOut.size()) << what;
            moved += out.size();
            drawn += plainOut.size();
        }
        EXPECT_LT(static_cast<double>(moved), t.saves * static_cast<double>(drawn))
            << t.name << ": " << moved << " bytes, " << drawn << " drawing every cell";
    }
}

// A list above the frame's bottom row and the status line: its rows move,
// and neither the frame nor the status line is touched.
TEST(ScreenPaint, ScrollingLeavesTheFrameAndTheStatusLineAlone) {
    const ListScreen windows[] = {{4, 21, 4, 77, false}, {18, 23, 2, 79, false}, {2, 23, 2, 79, false}};
    TermCaps cornerScrolls = Xterm();
    cornerScrolls.eatNewline = false;
    cornerScrolls.rmam = cornerScrolls.smam = "";
    TermCaps regionOnly = Xterm();
    regionOnly.il1 = regionOnly.dl1 = regionOnly.il = regionOnly.dl = "";
    const struct {
        const char* name;
        TermCaps caps;
    } terminals[] = {{"xterm", Xterm()},
                     {"tmux", qstest::Tmux()},
                     {"vt100", Vt100()},
                     {"a scroll region alone", regionOnly},
                     {"the corner cell never drawn", cornerScrolls}};
    for (const auto& t : terminals) {
        for (const ListScreen& w : windows) {
            for (const int by : {1, -1, 3}) {
                std::mt19937 rng(5);
                TermModel term(qs::ScreenRows, qs::ScreenCols, t.caps);
                qs::PaintState s;
                qs::VideoState v;
                DrawListScreen(v, w, rng);
                std::string out;
                qs::PaintUpdate(s, t.caps, v, out);
                term.Feed(out);
                std::fill(term.touched.begin(), term.touched.end(), 0);
                ScrollListScreen(v, w, by, rng);
                for (int c = 70; c <= 78; ++c)
                    v.cells[qs::CellIndex(25, c)].ch = static_cast<uint8_t>('A' + c % 26);  // the status line as it was
                out.clear();
                qs::PaintUpdate(s, t.caps, v, out);
                term.Feed(out);
                const std::string what = std::string(t.name) + ", rows " + std::to_string(w.top) + "-" +
                                         std::to_string(w.bottom) + " by " + std::to_string(by);
                ExpectShows(term, t.caps, v, what);
                for (int r = 1; r <= qs::ScreenRows; ++r) {
                    const bool outside = r < w.top || r > w.bottom;
                    EXPECT_TRUE(!outside || term.touched[static_cast<size_t>(r - 1)] == 0) << what << ": row " << r;
                }
                EXPECT_LT(out.size(), 700u) << what << ": the rows were moved, not drawn";
            }
        }
    }
}
