// A small terminal for the painter's tests: enough of ECMA-48 and the VT100
// to show what the painter's bytes do (cursor moves, erasing, attributes, the
// two character sets, UTF-8, the scroll region, line insert and delete), and
// to complain about anything it does not know, a scroll nobody asked for, or a
// move outside the screen. Also the capability sets of a few terminfo
// entries, as infocmp shows them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/screen_paint.h"
#include "platform/video.h"

namespace qstest {

using qs::Pen;
using qs::TermCaps;

// Lines moved by the scroll region or by line insert and delete.
inline void AddScrolling(TermCaps& c) {
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.ri = "\x1bM";
    c.indn = "\x1b[%p1%dS";
    c.rin = "\x1b[%p1%dT";
    c.il1 = "\x1b[L";
    c.dl1 = "\x1b[M";
    c.il = "\x1b[%p1%dL";
    c.dl = "\x1b[%p1%dM";
}

inline TermCaps Xterm(bool utf8 = true) {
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
    AddScrolling(c);
    c.autoMargin = true;
    c.eatNewline = true;
    c.backColourErase = true;
    c.utf8 = utf8;
    c.colours = 16;
    return c;
}

// screen (and tmux, whose entry differs only where the painter does not
// look): eight colours, the line-drawing set behind SO/SI, no cursor shape,
// no ech, and no erasing in the background colour.
inline TermCaps Screen(bool utf8 = true) {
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

// tmux-256color: screen's strings with xterm's 16 colours.
inline TermCaps Tmux() {
    TermCaps c = Screen();
    c.setaf = Xterm().setaf;
    c.setab = Xterm().setab;
    c.colours = 16;
    return c;
}

// vt100: no colours, no hpa or vpa, a scroll region but no line insert or
// delete, padding in its strings (as the painter gets them: the
// parameterless ones already without).
inline TermCaps Vt100(bool utf8 = true) {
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
    c.csr = "\x1b[%i%p1%d;%p2%dr";
    c.ind = "\n";
    c.ri = qs::WithoutPadding("\x1bM$<5>");
    c.autoMargin = true;
    c.eatNewline = true;
    c.utf8 = utf8;
    return c;
}

// The DEC line-drawing set as a VT100 shows it.
inline char32_t DecGraphic(char c) {
    static const struct {
        char letter;
        char32_t glyph;
    } table[] = {
        {'l', 0x250C}, {'k', 0x2510}, {'m', 0x2514}, {'j', 0x2518}, {'t', 0x251C}, {'u', 0x2524}, {'v', 0x2534},
        {'w', 0x252C}, {'q', 0x2500}, {'x', 0x2502}, {'n', 0x253C}, {'a', 0x2592}, {'0', 0x2588}, {'~', 0x00B7},
        {'f', 0x00B0}, {'g', 0x00B1}, {'`', 0x25C6}, {'y', 0x2264}, {'z', 0x2265}, {'{', 0x03C0}, {'}', 0x00A3},
        {',', 0x2190}, {'+', 0x2192}, {'-', 0x2191}, {'.', 0x2193},
    };
    for (const auto& e : table)
        if (e.letter == c) return e.glyph;
    return static_cast<unsigned char>(c);
}

struct TermModel {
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
    bool csrHomes = true;  // setting the scroll region homes the cursor (else it stays)
    int top = 0, bottom;   // the scroll region
    bool g0Graphics = false, g1Graphics = false, shifted = false;
    Pen pen;
    bool cursorVisible = true;
    std::vector<int> touched;  // per row: how often a write, an erase or a scroll changed it
    std::vector<std::string> faults;

    TermModel(int r, int c, bool u)
        : rows(r),
          cols(c),
          utf8(u),
          cells(static_cast<size_t>(r * c)),
          bottom(r - 1),
          touched(static_cast<size_t>(r)) {}

    // A model with the terminal's own ways of erasing and wrapping.
    TermModel(int r, int c, const TermCaps& caps) : TermModel(r, c, caps.utf8) {
        eatNewline = caps.eatNewline;
        backColourErase = caps.backColourErase;
        Feed(caps.enacs);  // as curses sends it when it takes the terminal over
    }

    Cell& At(int r, int c) { return cells[static_cast<size_t>(r * cols + c)]; }

    Cell Erased() const {
        return Cell{' ', Pen{backColourErase ? pen.fg : int16_t(-1), backColourErase ? pen.bg : int16_t(-1), 0}};
    }

    void Touch(int r) { ++touched[static_cast<size_t>(r)]; }

    // The rows from..to (inclusive) move up by n (down for negative n); the
    // rows left behind are erased.
    void Scroll(int from, int to, int n) {
        const int height = to - from + 1;
        const auto first = cells.begin() + static_cast<std::ptrdiff_t>(from * cols);
        std::vector<Cell> region(first, first + static_cast<std::ptrdiff_t>(height * cols));
        for (int r = 0; r < height; ++r) {
            const int src = r + n;
            for (int c = 0; c < cols; ++c)
                At(from + r, c) = src >= 0 && src < height ? region[static_cast<size_t>(src * cols + c)] : Erased();
            Touch(from + r);
        }
    }

    void Sgr(const std::vector<int>& ps) {
        for (int p : ps) {
            if (p == 0)
                pen = Pen{};
            else if (p == 1)
                pen.flags |= qs::PenBold;
            else if (p == 2)
                pen.flags |= qs::PenDim;
            else if (p == 4)
                pen.flags |= qs::PenUnderline;
            else if (p == 7)
                pen.flags |= qs::PenReverse;
            else if (p == 8)
                pen.flags |= qs::PenInvisible;
            else if (p >= 30 && p <= 37)
                pen.fg = static_cast<int16_t>(p - 30);
            else if (p == 39)
                pen.fg = -1;
            else if (p >= 40 && p <= 47)
                pen.bg = static_cast<int16_t>(p - 40);
            else if (p == 49)
                pen.bg = -1;
            else if (p >= 90 && p <= 97)
                pen.fg = static_cast<int16_t>(p - 90 + 8);
            else if (p >= 100 && p <= 107)
                pen.bg = static_cast<int16_t>(p - 100 + 8);
            else
                faults.push_back("SGR " + std::to_string(p));
        }
    }

    // A new line: at the bottom of the scroll region the region scrolls.
    void LineFeed() {
        pendingWrap = false;
        if (row == bottom)
            Scroll(top, bottom, 1);
        else if (row + 1 < rows)
            ++row;
    }

    void Put(char32_t g) {
        if (pendingWrap && autoWrap) {
            col = 0;
            if (row == bottom) faults.push_back("scrolled by a write");
            LineFeed();
        }
        At(row, col) = Cell{g, pen};
        Touch(row);
        if (col + 1 < cols) {
            ++col;
        } else if (!autoWrap) {
        } else if (eatNewline) {
            pendingWrap = true;
        } else {
            col = 0;
            if (row == bottom) faults.push_back("scrolled at the corner");
            LineFeed();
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
                if (k == 'M') {  // reverse index: at the top of the region the region scrolls down
                    pendingWrap = false;
                    if (row == top)
                        Scroll(top, bottom, -1);
                    else if (row > 0)
                        --row;
                    i += 2;
                    continue;
                }
                if (k != '[') return fault("unknown escape");
                size_t j = i + 2;
                bool priv = j < bytes.size() && bytes[j] == '?';
                if (priv) ++j;
                std::vector<int> ps;
                std::string cur;
                bool given = false;
                while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
                    given = true;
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
                        if (p == 25)
                            cursorVisible = f == 'h';
                        else if (p == 7)
                            autoWrap = f == 'h';
                        else if (p != 12 && p != 1049)
                            fault("private mode " + std::to_string(p));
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
                    for (int c = (p1 ? 0 : row * cols + col); c < rows * cols; ++c) {
                        cells[static_cast<size_t>(c)] = Erased();
                        Touch(c / cols);
                    }
                } else if (f == 'X' || f == 'K') {
                    const int end = f == 'X' ? std::min(cols, col + n) : cols;
                    for (int c = col; c < end; ++c) At(row, c) = Erased();
                    Touch(row);
                    pendingWrap = false;
                } else if (f == 'r') {
                    const int from = (ps[0] ? ps[0] : 1) - 1;
                    const int to = (ps.size() > 1 && ps[1] ? ps[1] : rows) - 1;
                    if (!given) {
                        top = 0;
                        bottom = rows - 1;
                    } else if (from < 0 || to >= rows || from >= to) {
                        fault("a scroll region of no rows");
                    } else {
                        top = from;
                        bottom = to;
                    }
                    pendingWrap = false;
                    if (csrHomes) row = col = 0;
                } else if (f == 'L' || f == 'M') {
                    if (row < top || row > bottom) {
                        fault("lines inserted or deleted outside the scroll region");
                    } else {
                        Scroll(row, bottom, f == 'L' ? -std::min(n, bottom - row + 1) : std::min(n, bottom - row + 1));
                        col = 0;
                        pendingWrap = false;
                    }
                } else if (f == 'S' || f == 'T') {
                    Scroll(top, bottom, f == 'S' ? n : -n);
                } else if (f == 'm') {
                    Sgr(ps);
                } else {
                    fault(std::string("unknown sequence ") + f);
                }
                continue;
            }
            if (b == '\n') {
                LineFeed();
                ++i;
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
            for (int k = 1; k < len; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]) & 0x3F);
            Put(cp);
            i += static_cast<size_t>(len);
        }
    }
};

// What a cell should look like without UTF-8: a line-drawing glyph where
// the terminal has one, else the ASCII stand-in.
inline char32_t PlainGlyph(const TermCaps& caps, uint8_t ch) {
    static const char letters[] = " lkmjtuvwqxna0~fg`,+-.yz{}";
    const auto acs = static_cast<size_t>(qs::Cp437ToAcs(ch));
    if (acs != 0 && caps.acsc.find(letters[acs]) != std::string::npos && caps.acsc.find(letters[acs]) % 2 == 0)
        return DecGraphic(letters[acs]);
    return static_cast<unsigned char>(qs::Cp437ToAscii(ch));
}

// The terminal shows the cell buffer: every glyph, every colour that can be
// seen (of a blank only the background, reverse video and underline), the
// cursor; outside the program's screen only blanks in the terminal's own
// colours; the whole screen scrolling again.
inline void ExpectShows(TermModel& term, const TermCaps& caps, const qs::VideoState& v, const std::string& what) {
    ASSERT_TRUE(term.faults.empty()) << what << ": " << term.faults.front();
    // Where writing the corner cell would scroll the screen, it stays blank.
    const bool cornerUndrawn = caps.autoMargin && !caps.eatNewline && (caps.rmam.empty() || caps.smam.empty());
    for (int r = 0; r < term.rows; ++r) {
        for (int c = 0; c < term.cols; ++c) {
            if (cornerUndrawn && r == term.rows - 1 && c == term.cols - 1) continue;
            char32_t want = U' ';
            Pen wanted;
            if (r < qs::ScreenRows && c < qs::ScreenCols) {
                const qs::VideoCell& cell = v.cells[qs::CellIndex(r + 1, c + 1)];
                want = caps.utf8 ? qs::Cp437ToUnicode(cell.ch) : PlainGlyph(caps, cell.ch);
                wanted = qs::PenFor(caps, cell.attr);
            }
            ASSERT_EQ(term.At(r, c).glyph, want) << what << " row " << r << " col " << c;
            Pen shown = term.At(r, c).pen;
            if (want == U' ') {
                constexpr uint8_t seen = qs::PenReverse | qs::PenUnderline;
                shown = Pen{-1, shown.bg, static_cast<uint8_t>(shown.flags & seen)};
                wanted = Pen{-1, wanted.bg, static_cast<uint8_t>(wanted.flags & seen)};
            }
            ASSERT_EQ(shown, wanted) << what << " row " << r << " col " << c;
        }
    }
    EXPECT_TRUE(term.top == 0 && term.bottom == term.rows - 1)
        << what << ": the scroll region is left at rows " << term.top << "-" << term.bottom;
    if (v.cursor.visible) {
        EXPECT_EQ(term.row, v.cursor.row - 1) << what;
        EXPECT_EQ(term.col, v.cursor.col - 1) << what;
    }
    if (!caps.civis.empty()) {
        EXPECT_EQ(term.cursorVisible, v.cursor.visible) << what;
    }
}

}  // namespace qstest
