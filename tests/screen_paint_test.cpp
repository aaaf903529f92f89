#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_paint.h"
#include "platform/video.h"

namespace {

using qs::Pen;
using qs::TermCaps;

// The capabilities of a few terminfo entries, as infocmp shows them.
TermCaps Xterm(bool utf8 = true) {
    TermCaps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH";
    c.hpa = "\x1b[%i%p1%dG";
    c.vpa = "\x1b[%i%p1%dd";
    c.cr = "\r";
    c.cub1 = "\b";
    c.cub = "\x1b[%p1%dD";
    c.cuf = "\x1b[%p1%dC";
    c.clear = "\x1b[H\x1b[2J";
    c.ech = "\x1b[%p1%dX";
    c.el = "\x1b[K";
    c.sgr0 = "\x1b(B\x1b[m";
    c.op = "\x1b[39;49m";
    c.setaf = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
    c.setab = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
    c.bold = "\x1b[1m";
    c.dim = "\x1b[2m";
    c.rev = "\x1b[7m";
    c.smul = "\x1b[4m";
    c.invis = "\x1b[8m";
    c.smacs = "\x1b(0";
    c.rmacs = "\x1b(B";
    c.acsc = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    c.civis = "\x1b[?25l";
    c.cnorm = "\x1b[?12l\x1b[?25h";
    c.cvvis = "\x1b[?12;25h";
    c.ss = "\x1b[%p1%d q";
    c.se = "\x1b[2 q";
    c.smcup = "\x1b[?1049h\x1b[22;0;0t";
    c.rmam = "\x1b[?7l";
    c.smam = "\x1b[?7h";
    c.autoMargin = true;
    c.eatNewline = true;
    c.backColourErase = true;
    c.utf8 = utf8;
    c.colours = 16;
    return c;
}

// screen: eight colours, the line-drawing set behind SO/SI, no cursor shape.
TermCaps Screen(bool utf8 = true) {
    TermCaps c = Xterm(utf8);
    c.clear = "\x1b[H\x1b[J";
    c.ech.clear();
    c.backColourErase = false;
    c.sgr0 = "\x1b[m\x0f";
    c.setaf = "\x1b[3%p1%dm";
    c.setab = "\x1b[4%p1%dm";
    c.smacs = "\x0e";
    c.rmacs = "\x0f";
    c.enacs = "\x1b(B\x1b)0";
    c.acsc = "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    c.cnorm = "\x1b[34h\x1b[?25h";
    c.cvvis = "\x1b[34l";
    c.ss.clear();
    c.se.clear();
    c.colours = 8;
    return c;
}

// vt100: no colours, no hpa or vpa, padding in its strings (as the painter
// gets them: the parameterless ones already without).
TermCaps Vt100(bool utf8 = true) {
    TermCaps c;
    c.cup = "\x1b[%i%p1%d;%p2%dH$<5>";
    c.cr = "\r";
    c.cub1 = "\b";
    c.cub = "\x1b[%p1%dD";
    c.cuf = "\x1b[%p1%dC";
    c.clear = qs::WithoutPadding("\x1b[H\x1b[J$<50>");
    c.el = qs::WithoutPadding("\x1b[K$<3>");
    c.sgr0 = qs::WithoutPadding("\x1b[m\x0f$<2>");
    c.bold = qs::WithoutPadding("\x1b[1m$<2>");
    c.rev = qs::WithoutPadding("\x1b[7m$<2>");
    c.smul = qs::WithoutPadding("\x1b[4m$<2>");
    c.smacs = "\x0e";
    c.rmacs = "\x0f";
    c.enacs = "\x1b(B\x1b)0";
    c.acsc = "``aaffggjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
    c.rmam = "\x1b[?7l";
    c.smam = "\x1b[?7h";
    c.autoMargin = true;
    c.eatNewline = true;
    c.utf8 = utf8;
    return c;
}

// The DEC line-drawing set as a VT100 shows it.
char32_t DecGraphic(char c) {
    static const struct {
        char letter;
        char32_t glyph;
    } table[] = {
        {'l', 0x250C}, {'k', 0x2510}, {'m', 0x2514}, {'j', 0x2518}, {'t', 0x251C}, {'u', 0x2524},
        {'v', 0x2534}, {'w', 0x252C}, {'q', 0x2500}, {'x', 0x2502}, {'n', 0x253C}, {'a', 0x2592},
        {'0', 0x2588}, {'~', 0x00B7}, {'f', 0x00B0}, {'g', 0x00B1}, {'`', 0x25C6}, {'y', 0x2264},
        {'z', 0x2265}, {'{', 0x03C0}, {'}', 0x00A3}, {',', 0x2190}, {'+', 0x2192}, {'-', 0x2191},
        {'.', 0x2193},
    };
    for (const auto& e : table)
        if (e.letter == c) return e.glyph;
    return static_cast<unsigned char>(c);
}

// A small terminal: enough of ECMA-48 and the VT100 to show what the
// painter's bytes do, and to complain about anything it does not know, a
// scroll, or a write outside the screen.
struct Emulator {
    struct Cell {
        char32_t glyph = ' ';
        Pen pen;
    };
    int rows, cols;
    bool utf8;
    std::vector<Cell> cells;
    int row = 0, col = 0;
    bool pendingWrap = false;
    bool autoWrap = true;
    bool eatNewline = true;
    bool backColourErase = true;
    bool g0Graphics = false, g1Graphics = false, shifted = false;
    Pen pen;
    bool cursorVisible = true;
    std::vector<std::string> faults;

    Emulator(int r, int c, bool u) : rows(r), cols(c), utf8(u), cells(static_cast<size_t>(r * c)) {}

    Cell& At(int r, int c) { return cells[static_cast<size_t>(r * cols + c)]; }

    void Sgr(const std::vector<int>& ps) {
        for (int p : ps) {
            if (p == 0) pen = Pen{};
            else if (p == 1) pen.flags |= qs::PenBold;
            else if (p == 2) pen.flags |= qs::PenDim;
            else if (p == 4) pen.flags |= qs::PenUnderline;
            else if (p == 7) pen.flags |= qs::PenReverse;
            else if (p == 8) pen.flags |= qs::PenInvisible;
            else if (p >= 30 && p <= 37) pen.fg = static_cast<int16_t>(p - 30);
            else if (p == 39) pen.fg = -1;
            else if (p >= 40 && p <= 47) pen.bg = static_cast<int16_t>(p - 40);
            else if (p == 49) pen.bg = -1;
            else if (p >= 90 && p <= 97) pen.fg = static_cast<int16_t>(p - 90 + 8);
            else if (p >= 100 && p <= 107) pen.bg = static_cast<int16_t>(p - 100 + 8);
            else faults.push_back("SGR " + std::to_string(p));
        }
    }

    void Put(char32_t g) {
        if (pendingWrap && autoWrap) {
            col = 0;
            ++row;
            pendingWrap = false;
        }
        if (row >= rows) {
            faults.push_back("scrolled");
            row = rows - 1;
        }
        At(row, col) = Cell{g, pen};
        if (col + 1 < cols) {
            ++col;
        } else if (!autoWrap) {
        } else if (eatNewline) {
            pendingWrap = true;
        } else {
            col = 0;
            if (++row >= rows) {
                faults.push_back("scrolled at the corner");
                row = rows - 1;
            }
        }
    }

    void MoveTo(int r, int c) {
        if (r < 0 || r >= rows || c < 0 || c >= cols) faults.push_back("moved outside the screen");
        row = std::clamp(r, 0, rows - 1);
        col = std::clamp(c, 0, cols - 1);
        pendingWrap = false;
    }

    void Feed(const std::string& bytes) {
        size_t i = 0;
        auto fault = [&](const std::string& what) { faults.push_back(what + " at byte " + std::to_string(i)); };
        while (i < bytes.size()) {
            const auto b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b) {
                if (i + 1 >= bytes.size()) return fault("cut escape");
                const char k = bytes[i + 1];
                if (k == '(' || k == ')') {
                    if (i + 2 >= bytes.size()) return fault("cut designation");
                    (k == '(' ? g0Graphics : g1Graphics) = bytes[i + 2] == '0';
                    i += 3;
                    continue;
                }
                if (k != '[') return fault("unknown escape");
                size_t j = i + 2;
                bool priv = j < bytes.size() && bytes[j] == '?';
                if (priv) ++j;
                std::vector<int> ps;
                std::string cur;
                while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
                    if (bytes[j] == ';') {
                        ps.push_back(cur.empty() ? 0 : std::stoi(cur));
                        cur.clear();
                    } else {
                        cur.push_back(bytes[j]);
                    }
                    ++j;
                }
                ps.push_back(cur.empty() ? 0 : std::stoi(cur));
                std::string inter;
                while (j < bytes.size() && bytes[j] == ' ') inter.push_back(bytes[j++]);
                if (j >= bytes.size()) return fault("cut sequence");
                const char f = bytes[j];
                i = j + 1;
                const int p1 = ps[0];
                const int n = p1 ? p1 : 1;
                if (priv && (f == 'h' || f == 'l')) {
                    for (int p : ps) {
                        if (p == 25) cursorVisible = f == 'h';
                        else if (p == 7) autoWrap = f == 'h';
                        else if (p != 12 && p != 1049) fault("private mode " + std::to_string(p));
                    }
                } else if ((inter == " " && f == 'q') || f == 't' || ((f == 'h' || f == 'l') && p1 == 34)) {
                    // The cursor's shape and window operations: no cell changes.
                } else if (f == 'H') {
                    MoveTo((ps[0] ? ps[0] : 1) - 1, (ps.size() > 1 && ps[1] ? ps[1] : 1) - 1);
                } else if (f == 'G') {
                    MoveTo(row, n - 1);
                } else if (f == 'd') {
                    MoveTo(n - 1, col);
                } else if (f == 'C') {
                    MoveTo(row, col + n);
                } else if (f == 'D') {
                    MoveTo(row, col - n);
                } else if (f == 'J') {
                    for (int c = (p1 ? 0 : row * cols + col); c < rows * cols; ++c) cells[static_cast<size_t>(c)] = Cell{' ', pen};
                } else if (f == 'X' || f == 'K') {
                    // Erased cells: blank, in the background only where the terminal erases in it.
                    const Pen erased{backColourErase ? pen.fg : int16_t(-1), backColourErase ? pen.bg : int16_t(-1), 0};
                    const int end = f == 'X' ? std::min(cols, col + n) : cols;
                    for (int c = col; c < end; ++c) At(row, c) = Cell{' ', erased};
                    pendingWrap = false;
                } else if (f == 'm') {
                    Sgr(ps);
                } else {
                    fault(std::string("unknown sequence ") + f);
                }
                continue;
            }
            if (b == '\b') {
                MoveTo(row, col - 1);
                ++i;
                continue;
            }
            if (b == '\r') {
                MoveTo(row, 0);
                ++i;
                continue;
            }
            if (b == 0x0e || b == 0x0f) {
                shifted = b == 0x0e;
                ++i;
                continue;
            }
            if (b < 0x20 || b == 0x7f) {
                fault("control byte " + std::to_string(b));
                ++i;
                continue;
            }
            if (!utf8 || b < 0x80) {
                if (b >= 0x80) fault("8-bit byte without UTF-8");
                const bool graphics = shifted ? g1Graphics : g0Graphics;
                Put(graphics ? DecGraphic(static_cast<char>(b)) : b);
                ++i;
                continue;
            }
            const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            char32_t cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
            Put(cp);
            i += static_cast<size_t>(len);
        }
    }
};

// What a cell should look like without UTF-8: a line-drawing glyph where
// the terminal has one, else the ASCII stand-in.
char32_t PlainGlyph(const TermCaps& caps, uint8_t ch) {
    static const char letters[] = " lkmjtuvwqxna0~fg`,+-.yz{}";
    const auto acs = static_cast<size_t>(qs::Cp437ToAcs(ch));
    if (acs != 0 && caps.acsc.find(letters[acs]) != std::string::npos && caps.acsc.find(letters[acs]) % 2 == 0)
        return DecGraphic(letters[acs]);
    return static_cast<unsigned char>(qs::Cp437ToAscii(ch));
}

void ExpectShows(Emulator& emu, const TermCaps& caps, const qs::VideoState& v, const std::string& what) {
    ASSERT_TRUE(emu.faults.empty()) << what << ": " << emu.faults.front();
    for (int i = 0; i < qs::ScreenCells; ++i) {
        const int r = i / qs::ScreenCols, c = i % qs::ScreenCols;
        const char32_t want = caps.utf8 ? qs::Cp437ToUnicode(v.cells[i].ch) : PlainGlyph(caps, v.cells[i].ch);
        ASSERT_EQ(emu.At(r, c).glyph, want) << what << " row " << r << " col " << c;
        Pen shown = emu.At(r, c).pen, wanted = qs::PenFor(caps, v.cells[i].attr);
        if (want == U' ') {
            // Of a blank only the background, reverse video and underline show.
            constexpr uint8_t seen = qs::PenReverse | qs::PenUnderline;
            shown = Pen{-1, shown.bg, static_cast<uint8_t>(shown.flags & seen)};
            wanted = Pen{-1, wanted.bg, static_cast<uint8_t>(wanted.flags & seen)};
        }
        ASSERT_EQ(shown, wanted) << what << " row " << r << " col " << c;
    }
    if (v.cursor.visible) {
        EXPECT_EQ(emu.row, v.cursor.row - 1) << what;
        EXPECT_EQ(emu.col, v.cursor.col - 1) << what;
    }
    if (!caps.civis.empty()) {
        EXPECT_EQ(emu.cursorVisible, v.cursor.visible) << what;
    }
}

// A screen drawn once, for the byte-exact cases to change.
struct Painted {
    TermCaps caps;
    qs::PaintState s;
    qs::VideoState v;
    explicit Painted(TermCaps c) : caps(std::move(c)) {
        for (auto& cell : v.cells) cell = {' ', 0x07};
        Paint();
    }
    std::string Paint() {
        std::string out;
        qs::PaintUpdate(s, caps, v, out);
        return out;
    }
    void Put(int row, int col, uint8_t ch, uint8_t attr) { v.cells[qs::CellIndex(row, col)] = {ch, attr}; }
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
        {"xterm", Xterm()},           {"xterm without UTF-8", Xterm(false)},
        {"screen", Screen()},         {"screen without UTF-8", Screen(false)},
        {"vt100", Vt100()},           {"vt100 without UTF-8", Vt100(false)},
    };
    for (const auto& t : terminals) {
        std::mt19937 rng(7);
        auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        Emulator emu(qs::ScreenRows, qs::ScreenCols, t.caps.utf8);
        emu.backColourErase = t.caps.backColourErase;
        emu.Feed(t.caps.enacs);   // as curses sends it when it takes the terminal over
        qs::PaintState s;
        qs::VideoState v;
        // Mostly the few colours of a form, sometimes anything at all.
        const uint8_t attrs[] = {0x07, 0x4F, 0x03, 0x1E, 0x70, 0x0F, 0x08, 0x00, 0x9C, 0x01};
        for (int step = 0; step < 300; ++step) {
            const int n = pick(4) == 0 ? 200 : 1 + pick(12);
            const int start = pick(qs::ScreenCells);
            const uint8_t attr = pick(5) == 0 ? static_cast<uint8_t>(pick(256)) : attrs[pick(10)];
            const bool clearing = pick(3) == 0;   // a window cleared, mostly blanks
            for (int k = 0; k < n && start + k < qs::ScreenCells; ++k)
                v.cells[start + k] = {static_cast<uint8_t>(clearing ? (pick(8) ? ' ' : 'x') : pick(3) ? 32 + pick(96) : pick(256)), attr};
            v.cursor = {1 + pick(25), 1 + pick(80), pick(3) != 0, pick(2) ? 4 : 6, 7};
            if (step == 150) s.shownValid = false;   // a resize or a return from suspend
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
TEST(ScreenPaint, SmallUpdatesSendOnlyWhatChanged) {
    struct Case {
        const char* what;
        TermCaps caps;
        void (*before)(Painted&);   // drawn first, not checked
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
        Emulator emu(qs::ScreenRows, qs::ScreenCols, true);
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
        EXPECT_EQ(emu.At(0, 0).glyph, U'#');   // nothing scrolled off the top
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
        {1, 2, false, {"q "}},   // the corner would scroll
        {2, 1, true, {"q", "P"}},
        {3, 30, true, {"qsedit needs a terminal of at ", "Please make this window larger", "                              "}},
        {24, 79, true, {}},
    };
    for (const auto& c : cases) {
        TermCaps caps = Xterm();
        caps.eatNewline = c.eatNewline;
        Emulator emu(c.rows, c.cols, true);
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
            for (int col = 0; col < c.cols; ++col) line.push_back(static_cast<char>(emu.At(static_cast<int>(r), col).glyph));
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
    EXPECT_EQ(back.rfind("\x1b[?1049h\x1b[22;0;0t\x1b(B\x1b[m\x1b[H\x1b[2J", 0), 0u) << "the program's screen again, cleared";
    Emulator emu(qs::ScreenRows, qs::ScreenCols, true);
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
