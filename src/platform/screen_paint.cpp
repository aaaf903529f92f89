#include "platform/screen_paint.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/cp437.h"

// ncurses' term.h also defines a macro for the long name of every
// capability (lines, columns, bell, ...); only this one function is needed.
extern "C" char* tiparm(const char*, ...);

namespace qs {

// Padding ("$<5>", "$<2*/>") only matters to real serial terminals at low
// speeds, and tputs would send it as NULs.
std::string WithoutPadding(const char* s) {
    std::string out;
    while (*s) {
        if (s[0] == '$' && s[1] == '<') {
            const char* p = s + 2;
            while (*p && (std::strchr("0123456789.*/", *p) != nullptr)) ++p;
            if (*p == '>') {
                s = p + 1;
                continue;
            }
        }
        out.push_back(*s++);
    }
    return out;
}

namespace {

bool IsSgr(const std::string& seq, std::size_t& paramStart, std::size_t& paramLen) {
    if (seq.size() < 4 || seq[0] != '\x1b' || seq[1] != '[' || seq.back() != 'm') return false;
    for (std::size_t i = 2; i + 1 < seq.size(); ++i)
        if (!(seq[i] == ';' || (seq[i] >= '0' && seq[i] <= '9'))) return false;
    paramStart = 2;
    paramLen = seq.size() - 3;
    return true;
}

// Collects the attribute changes for one cell. Neighbouring ECMA-48
// "select graphic rendition" sequences go out as one ("ESC[97;41m" rather
// than "ESC[97mESC[41m"); anything else as the terminal spells it.
struct SgrRun {
    std::string parts[8];
    int count = 0;
};

void SgrAdd(SgrRun& run, const std::string& seq) {
    if (!seq.empty() && run.count < 8) run.parts[run.count++] = seq;
}

void SgrFlush(SgrRun& run, std::string& out) {
    std::size_t start = 0, len = 0;
    for (int i = 0; i < run.count;) {
        int end = i;
        while (end < run.count && IsSgr(run.parts[end], start, len)) ++end;
        if (end - i < 2) {
            out += run.parts[i++];
            continue;
        }
        out += "\x1b[";
        for (int k = i; k < end; ++k) {
            IsSgr(run.parts[k], start, len);
            if (k > i) out.push_back(';');
            out.append(run.parts[k], start, len);
        }
        out.push_back('m');
        i = end;
    }
}

int Ansi(int pc) {
    static constexpr int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC order is blue-green-red
    return map[pc & 7];
}

std::string ColourSeq(const TermCaps& caps, bool background, int colour) {
    const std::string& ansi = background ? caps.setab : caps.setaf;
    if (!ansi.empty()) return CapWith(ansi, colour);
    return CapWith(background ? caps.setb : caps.setf, colour);
}

// The pen and character set the terminal is in, apart from the rest of the
// state, so that a run of cells can be tried out before it is sent.
struct Brush {
    Pen pen;
    bool penKnown = false;
    bool acsOn = false;
};

void SetPen(Brush& b, const TermCaps& caps, const Pen& want, bool acs, std::string& out) {
    // Most cells are drawn in the pen the one before left.
    if (b.penKnown && b.pen == want && b.acsOn == acs) return;
    SgrRun run;
    const bool reset = !b.penKnown || (b.pen.flags & ~want.flags) != 0 || (want.fg < 0 && b.pen.fg >= 0) ||
                       (want.bg < 0 && b.pen.bg >= 0);
    if (reset) {
        const bool sgr0EndsAcs = !caps.rmacs.empty() && caps.sgr0.find(caps.rmacs) != std::string::npos;
        // The character set is not always part of sgr0.
        if (!sgr0EndsAcs && (!b.penKnown || b.acsOn)) out += caps.rmacs;
        SgrAdd(run, caps.sgr0);
        b.pen = Pen{};
        b.penKnown = true;
        b.acsOn = false;
    }
    const uint8_t add = want.flags & ~b.pen.flags;
    if (add & PenBold) SgrAdd(run, caps.bold);
    if (add & PenDim) SgrAdd(run, caps.dim);
    if (add & PenReverse) SgrAdd(run, caps.rev);
    if (add & PenUnderline) SgrAdd(run, caps.smul);
    if (add & PenInvisible) SgrAdd(run, caps.invis);
    if (want.fg != b.pen.fg && want.fg >= 0) SgrAdd(run, ColourSeq(caps, false, want.fg));
    if (want.bg != b.pen.bg && want.bg >= 0) SgrAdd(run, ColourSeq(caps, true, want.bg));
    b.pen = want;
    SgrFlush(run, out);
    if (acs != b.acsOn) {
        out += acs ? caps.smacs : caps.rmacs;
        b.acsOn = acs;
    }
}

// The letter that stands for the glyph in the terminal's line-drawing set
// (the VT100 letters terminfo's acsc maps from), or 0.
char AcsLetter(AcsGlyph g) {
    switch (g) {
        case AcsGlyph::None: return 0;
        case AcsGlyph::ULCorner: return 'l';
        case AcsGlyph::URCorner: return 'k';
        case AcsGlyph::LLCorner: return 'm';
        case AcsGlyph::LRCorner: return 'j';
        case AcsGlyph::LTee: return 't';
        case AcsGlyph::RTee: return 'u';
        case AcsGlyph::BTee: return 'v';
        case AcsGlyph::TTee: return 'w';
        case AcsGlyph::HLine: return 'q';
        case AcsGlyph::VLine: return 'x';
        case AcsGlyph::Plus: return 'n';
        case AcsGlyph::CkBoard: return 'a';
        case AcsGlyph::Block: return '0';
        case AcsGlyph::Bullet: return '~';
        case AcsGlyph::Degree: return 'f';
        case AcsGlyph::PlMinus: return 'g';
        case AcsGlyph::Diamond: return '`';
        case AcsGlyph::LArrow: return ',';
        case AcsGlyph::RArrow: return '+';
        case AcsGlyph::UArrow: return '-';
        case AcsGlyph::DArrow: return '.';
        case AcsGlyph::LEqual: return 'y';
        case AcsGlyph::GEqual: return 'z';
        case AcsGlyph::Pi: return '{';
        case AcsGlyph::Sterling: return '}';
    }
    return 0;
}

// The byte the terminal draws the glyph with in its line-drawing set, or 0.
char AcsByte(const TermCaps& caps, uint8_t ch) {
    const char letter = AcsLetter(Cp437ToAcs(ch));
    if (!letter || caps.smacs.empty()) return 0;
    for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2)
        if (caps.acsc[i] == letter) return caps.acsc[i + 1];
    return 0;
}

void DrawGlyph(Brush& b, const TermCaps& caps, const VideoCell& cell, std::string& out) {
    const Pen pen = PenFor(caps, cell.attr);
    if (caps.utf8) {
        SetPen(b, caps, pen, false, out);
        AppendUtf8(out, Cp437ToUnicode(cell.ch));
        return;
    }
    const char acs = AcsByte(caps, cell.ch);
    SetPen(b, caps, pen, acs != 0, out);
    out.push_back(acs ? acs : Cp437ToAscii(cell.ch));
}

bool IsBlank(const TermCaps& caps, uint8_t ch) {
    if (caps.utf8) return Cp437ToUnicode(ch) == U' ';
    return AcsByte(caps, ch) == 0 && Cp437ToAscii(ch) == ' ';
}

// Whether erasing shows blanks in this pen exactly as writing them would:
// erased cells take the background (on a terminal that erases in it) but
// neither reverse video nor underline.
bool ErasesAs(const TermCaps& caps, const Pen& pen) {
    if (pen.flags & (PenReverse | PenUnderline)) return false;
    return caps.backColourErase || pen.bg < 0;
}

void Shortest(std::string& best, std::string candidate) {
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
}

std::string MoveSeq(const PaintState& s, const TermCaps& caps, int row, int col) {
    std::string best = CapWith(caps.cup, row, col);
    if (!s.whereKnown) return best;
    if (row == s.row) {
        if (col == 0) Shortest(best, caps.cr);
        if (col < s.col) {
            const int n = s.col - col;
            if (!caps.cub1.empty() && n <= 4) {
                std::string back;
                for (int i = 0; i < n; ++i) back += caps.cub1;
                Shortest(best, back);
            }
            if (!caps.cub.empty()) Shortest(best, CapWith(caps.cub, n));
        } else if (!caps.cuf.empty()) {
            Shortest(best, CapWith(caps.cuf, col - s.col));
        }
        if (!caps.hpa.empty()) Shortest(best, CapWith(caps.hpa, col));
    } else if (col == s.col && !caps.vpa.empty()) {
        Shortest(best, CapWith(caps.vpa, row));
    }
    return best;
}

Brush BrushOf(const PaintState& s) { return Brush{s.pen, s.penKnown, s.acsOn}; }

void KeepBrush(PaintState& s, const Brush& b) {
    s.pen = b.pen;
    s.penKnown = b.penKnown;
    s.acsOn = b.acsOn;
}

// Writing the last column leaves the cursor where terminals disagree (on
// the cell, or already on the next line), so its place is forgotten.
void Advance(PaintState& s, int row, int col) {
    s.row = row;
    s.col = col + 1;
    s.whereKnown = s.col < s.cols;
}

// Moves to (row, col): by a cursor move, or by drawing the unchanged cells
// on the way again when that is shorter.
void GoTo(PaintState& s, const TermCaps& caps, const VideoState& video, int row, int col, std::string& out) {
    if (s.whereKnown && s.row == row && s.col == col) return;
    std::string move = MoveSeq(s, caps, row, col);
    if (s.whereKnown && s.row == row && col > s.col && col - s.col <= 8) {
        Brush trial = BrushOf(s);
        std::string again;
        for (int c = s.col; c < col && again.size() <= move.size(); ++c)
            DrawGlyph(trial, caps, video.cells[row * ScreenCols + c], again);
        if (again.size() <= move.size()) {
            out += again;
            KeepBrush(s, trial);
            s.col = col;
            return;
        }
    }
    out += move;
    s.row = row;
    s.col = col;
    s.whereKnown = true;
}

// A run of blanks in one attribute from cell i goes out as an erase (ech,
// or el when it reaches the last column) where that is shorter than the
// blanks and the move past them. Leaves `last` at the run's last cell.
bool EraseRun(PaintState& s, const TermCaps& caps, const VideoState& video, int i, std::string& out, int& last) {
    const VideoCell& first = video.cells[i];
    if (!IsBlank(caps, first.ch)) return false;
    const Pen pen = PenFor(caps, first.attr);
    if (!ErasesAs(caps, pen)) return false;
    const int row = i / ScreenCols, col = i % ScreenCols;
    const int width = s.cols < ScreenCols ? s.cols : ScreenCols;
    // The run goes on over blanks of other attributes that look the same:
    // of a blank only its background shows.
    auto sameLook = [&](uint8_t attr) {
        if (attr == first.attr) return true;
        const Pen p = PenFor(caps, attr);
        return p.bg == pen.bg && ErasesAs(caps, p);
    };
    int end = col + 1;  // one past the run
    while (end < width && IsBlank(caps, video.cells[row * ScreenCols + end].ch) &&
           sameLook(video.cells[row * ScreenCols + end].attr))
        ++end;
    const int n = end - col;
    const bool toEnd = end == s.cols && !caps.el.empty();
    const std::string erase = toEnd ? caps.el : CapWith(caps.ech, n);
    // Past an ech the cursor has yet to move on, which costs a few bytes more.
    const int cost = static_cast<int>(erase.size()) + (toEnd ? 0 : 8);
    if (erase.empty() || cost >= n) return false;
    Brush b = BrushOf(s);
    SetPen(b, caps, pen, false, out);
    KeepBrush(s, b);
    out += erase;
    for (int c = col; c < end; ++c) s.shown[row * ScreenCols + c] = video.cells[row * ScreenCols + c];
    last = row * ScreenCols + end - 1;
    return true;  // the cursor stays where it was
}

void SetVisible(PaintState& s, const TermCaps& caps, int visible, std::string& out) {
    if (visible == s.visible) return;
    // Some terminals' cvvis only changes how a shown cursor looks (screen's
    // "ESC[34l"), so a hidden one is shown first.
    if (visible == 2 && s.visible != 1) out += caps.cnorm;
    out += visible == 0 ? caps.civis : visible == 2 ? caps.cvvis : caps.cnorm;
    s.visible = visible;
}

void Enter(PaintState& s, const TermCaps& caps, std::string& out) {
    if (s.onScreen) return;
    out += caps.smcup;
    out += caps.enacs;
    s.onScreen = true;
}

void ClearAll(PaintState& s, const TermCaps& caps, std::string& out) {
    Brush b = BrushOf(s);
    b.penKnown = false;
    SetPen(b, caps, Pen{}, false, out);
    KeepBrush(s, b);
    out += caps.clear;
    s.row = 0;
    s.col = 0;
    s.whereKnown = !caps.clear.empty();
}

// Draws every cell that differs from what the terminal shows (all of them
// after a clear).
void RepairCells(PaintState& s, const TermCaps& caps, const VideoState& video, bool all, std::string& out) {
    const bool cornerScrolls = caps.autoMargin && !caps.eatNewline;
    for (int i = 0; i < ScreenCells; ++i) {
        const VideoCell& c = video.cells[i];
        const int row = i / ScreenCols, col = i % ScreenCols;
        // Most rows are as they were: passed over whole.
        if (col == 0 && !all && !s.unsure[row] &&
            std::memcmp(video.cells + i, s.shown + i, sizeof(VideoCell) * ScreenCols) == 0) {
            i += ScreenCols - 1;
            continue;
        }
        if (!all && !s.unsure[row] && c.ch == s.shown[i].ch && c.attr == s.shown[i].attr) continue;
        s.shown[i] = c;
        if (row >= s.rows || col >= s.cols) continue;
        const bool corner = cornerScrolls && row == s.rows - 1 && col == s.cols - 1;
        if (corner && (caps.rmam.empty() || caps.smam.empty())) continue;  // it would scroll the screen
        GoTo(s, caps, video, row, col, out);
        int last = i;
        if (!corner && EraseRun(s, caps, video, i, out, last)) {
            i = last;
            continue;
        }
        if (corner) out += caps.rmam;
        Brush b = BrushOf(s);
        DrawGlyph(b, caps, c, out);
        KeepBrush(s, b);
        if (corner) {
            out += caps.smam;
            s.whereKnown = false;
        } else {
            Advance(s, row, col);
        }
    }
    for (bool& u : s.unsure) u = false;
}

// --- Rows moved by the terminal's scrolling ---
//
// A list that scrolls by a line shows most of its rows again one row up or
// down. The terminal can move them itself: within a scroll region (csr) by
// index at its bottom or reverse index at its top, or by deleting and
// inserting lines (dl, il), which move every row below as well and so come
// in pairs that bring those back. What is left to draw afterwards is only
// what still differs. Whether that costs fewer bytes than drawing the rows is
// found out by painting both ways and keeping the shorter; which rows to move
// is searched for on an estimate of what each row costs to draw.

// Rows top..bottom (0-based) move up by `by` rows, or down for a negative count.
struct Shift {
    int top = 0, bottom = 0, by = 0;
};

static_assert(sizeof(VideoCell) == 2, "rows are compared as bytes");

// What a blank shows of its pen.
constexpr uint8_t SeenOnBlank = PenReverse | PenUnderline;

// No cell in the background, reverse video or underline erased cells show.
constexpr int NoErasedLook = -2;

bool Has(const std::string& one, const std::string& many) { return !one.empty() || !many.empty(); }

// n times the one-line capability, or the counted one once: the shorter.
std::string Times(const std::string& one, const std::string& many, int n) {
    std::string best = many.empty() ? std::string() : CapWith(many, n);
    if (!one.empty() && (best.empty() || one.size() * static_cast<std::size_t>(n) < best.size())) {
        best.clear();
        for (int i = 0; i < n; ++i) best += one;
    }
    return best;
}

const VideoCell* RowOf(const VideoCell* cells, int row) {
    return cells + static_cast<std::ptrdiff_t>(row * ScreenCols);
}
VideoCell* RowOf(VideoCell* cells, int row) { return cells + static_cast<std::ptrdiff_t>(row * ScreenCols); }

bool SameRow(const VideoCell* a, const VideoCell* b) { return std::memcmp(a, b, sizeof(VideoCell) * ScreenCols) == 0; }

uint32_t RowHash(const VideoCell* row) {
    static_assert(sizeof(VideoCell) * ScreenCols % 8 == 0, "a row is whole words");
    uint64_t h = 0;
    for (std::size_t i = 0; i < sizeof(VideoCell) * ScreenCols; i += 8) {
        uint64_t word;
        std::memcpy(&word, reinterpret_cast<const unsigned char*>(row) + i, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return static_cast<uint32_t>(h ^ (h >> 32));
}

bool Uniform(const VideoCell* row) {
    for (int c = 1; c < ScreenCols; ++c)
        if (row[c].ch != row[0].ch || row[c].attr != row[0].attr) return false;
    return true;
}

// The last row lines may move in: not the bottom one where its corner cell
// is never drawn, since what the terminal has there is not what `shown` says.
int LastMovableRow(const TermCaps& caps) {
    const bool cornerUndrawn = caps.autoMargin && !caps.eatNewline && (caps.rmam.empty() || caps.smam.empty());
    return cornerUndrawn ? ScreenRows - 2 : ScreenRows - 1;
}

bool MovesLines(const PaintState& s, const TermCaps& caps) {
    // On a smaller terminal the cells of `shown` beyond it were never drawn.
    if (s.rows < ScreenRows || s.cols < ScreenCols || caps.cup.empty()) return false;
    return !caps.csr.empty() || Has(caps.il1, caps.il) || Has(caps.dl1, caps.dl) || Has(caps.ind, caps.indn) ||
           Has(caps.ri, caps.rin);
}

// Whether the terminal can make the shift (as ShiftSequence below would).
bool CanShift(const PaintState& s, const TermCaps& caps, const Shift& sh) {
    const bool toEnd = sh.bottom == s.rows - 1, whole = sh.top == 0 && toEnd;
    const bool del = Has(caps.dl1, caps.dl), ins = Has(caps.il1, caps.il);
    if (sh.by > 0) {
        const bool fwd = Has(caps.ind, caps.indn);
        return (!caps.csr.empty() && (fwd || del)) || (del && (toEnd || ins)) || (whole && fwd);
    }
    const bool back = Has(caps.ri, caps.rin);
    return (!caps.csr.empty() && (back || ins)) || (ins && (toEnd || del)) || (whole && back);
}

// The bytes that make the shift, the fewest the terminal offers; empty when
// it cannot. Ways that move no row outside the shifted ones come first: the
// lines deleted and inserted in pairs move the rows below too, and bring them
// back only at the end. The cursor is left where terminals disagree: setting
// the scroll region homes it on most, not on all, and line insert and delete
// move it to the left margin on some. The region is always set back to the
// whole screen, which the rest of the painter counts on.
std::string ShiftSequence(const PaintState& s, const TermCaps& caps, const Shift& sh) {
    const int n = sh.by > 0 ? sh.by : -sh.by;
    const bool toEnd = sh.bottom == s.rows - 1;
    const std::string del = Times(caps.dl1, caps.dl, n), ins = Times(caps.il1, caps.il, n);
    const std::string fwd = Times(caps.ind, caps.indn, n), back = Times(caps.ri, caps.rin, n);
    auto at = [&](int row) { return CapWith(caps.cup, row, 0); };
    std::string best;
    auto consider = [&best](const std::string& seq) {
        if (best.empty() || seq.size() < best.size()) best = seq;
    };
    const std::string region = CapWith(caps.csr, sh.top, sh.bottom), whole = CapWith(caps.csr, 0, s.rows - 1);
    if (!region.empty() && !whole.empty()) {
        if (sh.by > 0 && !fwd.empty()) consider(region + at(sh.bottom) + fwd + whole);
        if (sh.by < 0 && !back.empty()) consider(region + at(sh.top) + back + whole);
        // Inside a region, lines inserted or deleted at its top move its rows alone.
        const std::string& lines = sh.by > 0 ? del : ins;
        if (!lines.empty()) consider(region + at(sh.top) + lines + whole);
    }
    if (toEnd) {
        // Down to the terminal's last row nothing lies below.
        if (sh.by > 0 && !del.empty()) consider(at(sh.top) + del);
        if (sh.by < 0 && !ins.empty()) consider(at(sh.top) + ins);
        // The whole screen scrolls by index on its last row, reverse index on its first.
        if (sh.top == 0 && sh.by > 0 && !fwd.empty()) consider(at(sh.bottom) + fwd);
        if (sh.top == 0 && sh.by < 0 && !back.empty()) consider(at(0) + back);
    }
    if (!best.empty()) return best;
    // What the delete pulls up from below the rows, the insert pushes back
    // down, and the other way round.
    if (sh.by > 0 && !del.empty() && !ins.empty()) consider(at(sh.top) + del + at(sh.bottom - n + 1) + ins);
    if (sh.by < 0 && !ins.empty() && !del.empty()) consider(at(sh.bottom - n + 1) + del + at(sh.top) + ins);
    return best;
}

// What the search and the erased rows need to know of every character and
// attribute, looked up once for an update.
struct Looks {
    bool blank[256];     // the character shows as a blank
    uint8_t bytes[256];  // what the character takes to send
    int16_t bg[256];     // the attribute's background, or NoErasedLook where reverse or underline show on a blank
    bool erases[256];    // a blank in the attribute can be erased
    // What each wanted row costs drawn over an erased one: it depends on the
    // wanted cells alone, so the searches of one update share it.
    int erasedCost[ScreenRows];
};

void LoadLooks(Looks& l, const TermCaps& caps) {
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        l.blank[i] = IsBlank(caps, v);
        const char32_t u = caps.utf8 ? Cp437ToUnicode(v) : 0;
        l.bytes[i] = static_cast<uint8_t>(u < 0x80 ? 1 : u < 0x800 ? 2 : u < 0x10000 ? 3 : 4);
        const Pen p = PenFor(caps, v);
        l.bg[i] = (p.flags & SeenOnBlank) != 0 ? static_cast<int16_t>(NoErasedLook) : p.bg;
        l.erases[i] = ErasesAs(caps, p);
    }
}

// Whether the cell looks the same as an erased one, whose background is
// erasedBg.
bool LooksErased(const Looks& l, const VideoCell& cell, int erasedBg) {
    return erasedBg != NoErasedLook && l.blank[cell.ch] && l.bg[cell.attr] == erasedBg;
}

// The background most of the blanks of the rows want, that an erase could
// give them; NoErasedLook where none could. Sets `attr` to one such blank's.
int CommonBackground(const Looks& l, const VideoCell* cells, int count, uint8_t& attr) {
    int votes[18] = {};  // backgrounds -1..16
    uint8_t example[18] = {};
    for (int i = 0; i < count; ++i) {
        const int bg = l.bg[cells[i].attr];
        if (!l.blank[cells[i].ch] || bg < -1 || bg > 16) continue;
        if (votes[bg + 1]++ == 0) example[bg + 1] = cells[i].attr;
    }
    int best = -1;
    for (int b = 0; b < 18; ++b)
        if (votes[b] > 0 && (best < 0 || votes[b] > votes[best])) best = b;
    if (best < 0) return NoErasedLook;
    attr = example[best];
    return best - 1;
}

// The background the terminal erases in, for rows whose blanks would most
// like `common`.
int ErasedBackground(const PaintState& s, const TermCaps& caps, int common) {
    // Beyond the program's columns the terminal's own background must stay.
    if (!caps.backColourErase || s.cols > ScreenCols) return -1;
    return common;
}

// About what drawing a row's cells that differ costs: the characters, a
// colour wherever the attribute changes, a move to each run of them, an
// erase for a long run of blanks. `same(col)` tells the cells that need
// nothing.
template <class Same>
int RowCost(const TermCaps& caps, const Looks& l, const VideoCell* want, Same same) {
    const bool canErase = !caps.ech.empty() || !caps.el.empty();
    int cost = 0, lastCol = -1, attr = -1;
    for (int c = 0; c < ScreenCols; ++c) {
        if (same(c)) continue;
        cost += lastCol < 0 ? 8 : std::min(c - lastCol - 1, 5);
        if (want[c].attr != attr) {
            cost += 8;
            attr = want[c].attr;
        }
        int end = c + 1;
        if (canErase && l.blank[want[c].ch]) {
            while (end < ScreenCols && !same(end) && want[end].attr == attr && l.blank[want[end].ch]) ++end;
            const bool erases = l.erases[attr] && (!caps.ech.empty() || (end == ScreenCols && !caps.el.empty()));
            cost += erases ? std::min(end - c, 10) : end - c;
        } else {
            cost += l.bytes[want[c].ch];
        }
        lastCol = end - 1;
        c = end - 1;
    }
    return cost;
}

// Finds the shift that saves the most, by the estimate; false when none
// saves anything. The looks are loaded the first time they are needed.
bool FindShift(const PaintState& s, const TermCaps& caps, Looks& l, bool& loaded, const VideoState& video,
               Shift& found) {
    const int last = LastMovableRow(caps);
    const VideoCell* want = video.cells;
    const VideoCell* have = s.shown;
    bool changed[ScreenRows] = {};
    bool any = false;
    for (int r = 0; r <= last; ++r) {
        changed[r] = s.unsure[r] || !SameRow(RowOf(have, r), RowOf(want, r));
        any = any || changed[r];
    }
    if (!any) return false;
    // Each row that changed into what another row showed votes for moving
    // by the distance between them. A row of one cell over and over (a
    // blank one) says nothing.
    // Rows are told apart by a hash first, so that few are compared whole.
    uint32_t wantHash[ScreenRows], haveHash[ScreenRows];
    for (int r = 0; r <= last; ++r) {
        wantHash[r] = RowHash(RowOf(want, r));
        haveHash[r] = RowHash(RowOf(have, r));
    }
    int votes[2 * ScreenRows] = {};
    for (int r = 0; r <= last; ++r) {
        if (!changed[r] || Uniform(RowOf(want, r))) continue;
        for (int from = 0; from <= last; ++from)
            if (from != r && !s.unsure[from] && haveHash[from] == wantHash[r] &&
                SameRow(RowOf(have, from), RowOf(want, r)))
                ++votes[from - r + ScreenRows];
    }
    int candidates[3], count = 0;
    for (int pick = 0; pick < 3; ++pick) {
        int best = 0;
        for (int k = 1; k < 2 * ScreenRows; ++k)
            if (votes[k] > 0 && (best == 0 || votes[k] > votes[best])) best = k;
        if (best == 0) break;
        candidates[count++] = best - ScreenRows;
        votes[best] = 0;
    }
    if (count == 0) return false;
    if (!loaded) {
        LoadLooks(l, caps);
        for (int r = 0; r <= last; ++r) {
            const VideoCell* w = RowOf(want, r);
            uint8_t attr = 0;
            const int bg = ErasedBackground(s, caps, CommonBackground(l, w, ScreenCols, attr));
            l.erasedCost[r] = RowCost(caps, l, w, [&](int c) { return LooksErased(l, w[c], bg); });
        }
    }
    loaded = true;
    const int* erased = l.erasedCost;

    // What each row costs as it is.
    int plain[ScreenRows] = {};
    for (int r = 0; r <= last; ++r) {
        const VideoCell* w = RowOf(want, r);
        const VideoCell* h = RowOf(have, r);
        if (changed[r]) {
            plain[r] = s.unsure[r]
                           ? RowCost(caps, l, w, [](int) { return false; })
                           : RowCost(caps, l, w, [&](int c) { return w[c].ch == h[c].ch && w[c].attr == h[c].attr; });
        }
    }
    // A guess at the bytes of the shift itself and the pen for the erased rows.
    constexpr int ShiftCost = 24;
    int bestGain = 0;
    for (int i = 0; i < count; ++i) {
        const int by = candidates[i], n = by > 0 ? by : -by;
        // moved[r]: what row r costs when it shows the row `by` below it (above for a negative count).
        int moved[ScreenRows] = {};
        for (int r = 0; r <= last; ++r) {
            const int from = r + by;
            if (from < 0 || from > last) continue;
            const VideoCell* w = RowOf(want, r);
            const VideoCell* h = RowOf(have, from);
            if (!s.unsure[from] && haveHash[from] == wantHash[r] && SameRow(h, w)) continue;  // costs nothing
            moved[r] = s.unsure[from]
                           ? RowCost(caps, l, w, [](int) { return false; })
                           : RowCost(caps, l, w, [&](int c) { return w[c].ch == h[c].ch && w[c].attr == h[c].attr; });
        }
        // Sums from row 0 of what moving, and erasing, saves.
        int keep[ScreenRows + 1] = {}, wipe[ScreenRows + 1] = {};
        for (int r = 0; r <= last; ++r) {
            keep[r + 1] = keep[r] + plain[r] - moved[r];
            wipe[r + 1] = wipe[r] + plain[r] - erased[r];
        }
        for (int top = 0; top <= last; ++top) {
            for (int bottom = top + n; bottom <= last; ++bottom) {
                // Up: rows top..bottom-n get the rows n below, the last n are erased.
                // Down: the first n are erased, the rest get the rows n above.
                const int gain = by > 0 ? keep[bottom - n + 1] - keep[top] + wipe[bottom + 1] - wipe[bottom - n + 1]
                                        : wipe[top + n] - wipe[top] + keep[bottom + 1] - keep[top + n];
                const Shift sh{top, bottom, by};
                if (gain - ShiftCost > bestGain && CanShift(s, caps, sh)) {
                    bestGain = gain - ShiftCost;
                    found = sh;
                }
            }
        }
    }
    return bestGain > 0;
}

// Sends the shift and makes `shown` what the terminal then has: the rows
// moved, the rows it left behind erased. On a terminal that erases in the
// background colour the pen is first set to the one most of their blanks
// want, so that those need no drawing.
void ApplyShift(PaintState& s, const TermCaps& caps, const Looks& l, const VideoState& video, const Shift& sh,
                const std::string& seq, std::string& out) {
    const int n = sh.by > 0 ? sh.by : -sh.by;
    const int erasedTop = sh.by > 0 ? sh.bottom - n + 1 : sh.top;
    const VideoCell* want = RowOf(video.cells, erasedTop);
    uint8_t attr = 0;
    int bg = CommonBackground(l, want, n * ScreenCols, attr);
    if (caps.backColourErase) {
        Brush b = BrushOf(s);
        const bool clean = b.penKnown && (b.pen.flags & SeenOnBlank) == 0;
        if (s.cols > ScreenCols) {
            if (!clean || b.pen.bg >= 0) SetPen(b, caps, Pen{}, b.acsOn && b.penKnown, out);
            bg = -1;
        } else if (bg != NoErasedLook) {
            if (!clean || b.pen.bg != bg) SetPen(b, caps, PenFor(caps, attr), b.acsOn && b.penKnown, out);
        } else {
            bg = clean ? b.pen.bg : NoErasedLook;
        }
        KeepBrush(s, b);
    } else {
        bg = -1;
    }
    out += seq;
    s.whereKnown = false;
    auto moveRow = [&s](int to, int from) {
        std::memcpy(RowOf(s.shown, to), RowOf(s.shown, from), sizeof(VideoCell) * ScreenCols);
        s.unsure[to] = s.unsure[from];
    };
    if (sh.by > 0) {
        for (int r = sh.top; r + n <= sh.bottom; ++r) moveRow(r, r + n);
    } else {
        for (int r = sh.bottom; r - n >= sh.top; --r) moveRow(r, r - n);
    }
    // A blank in the erased look stands for the cells that are not wanted so.
    VideoCell stand{' ', 0};
    bool haveStand = false;
    for (int i = 0; i < n * ScreenCols && !haveStand; ++i)
        if (LooksErased(l, want[i], bg)) {
            stand = want[i];
            haveStand = true;
        }
    for (int r = erasedTop; r < erasedTop + n; ++r) {
        s.unsure[r] = !haveStand;
        for (int c = 0; c < ScreenCols; ++c) {
            const VideoCell& w = video.cells[r * ScreenCols + c];
            s.shown[r * ScreenCols + c] = LooksErased(l, w, bg) ? w : stand;
        }
    }
}

// Moves what moved, where that and the repair cost fewer bytes than drawing
// the cells alone.
void MoveAndRepair(PaintState& s, const TermCaps& caps, const VideoState& video, std::string& out) {
    Shift sh;
    Looks looks;
    bool loaded = false;
    if (!FindShift(s, caps, looks, loaded, video, sh)) {
        RepairCells(s, caps, video, false, out);
        return;
    }
    PaintState moved = s;
    std::string viaMoves;
    // A few windows may have moved at once.
    for (int i = 0; i < 3; ++i) {
        const std::string seq = ShiftSequence(moved, caps, sh);
        if (seq.empty()) break;
        ApplyShift(moved, caps, looks, video, sh, seq, viaMoves);
        if (!FindShift(moved, caps, looks, loaded, video, sh)) break;
    }
    RepairCells(moved, caps, video, false, viaMoves);
    std::string direct;
    RepairCells(s, caps, video, false, direct);
    if (viaMoves.size() < direct.size()) {
        s = moved;
        out += viaMoves;
    } else {
        out += direct;
    }
}

}  // namespace

namespace {

// What CapWith gave for a capability and its parameters. The painter asks
// for every cursor move and colour it weighs, most of them the same few
// again and again, and tiparm interprets the string each time; a small
// table, one entry a slot, keeps the answers. It is keyed by the
// capability's text, so that another terminal's entry never gets this one's
// answer.
struct CapMemoEntry {
    std::string cap;
    int p1 = 0, p2 = 0;
    std::string seq;
    bool used = false;
};

constexpr std::size_t CapMemoSlots = 512;
CapMemoEntry g_capMemo[CapMemoSlots];

std::size_t CapMemoSlot(const std::string& cap, int p1, int p2) {
    uint32_t h = 2166136261u;
    for (const char ch : cap) h = (h ^ static_cast<uint8_t>(ch)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(p1)) * 16777619u;
    h = (h ^ static_cast<uint32_t>(p2)) * 16777619u;
    return (h ^ (h >> 16)) % CapMemoSlots;
}

}  // namespace

void ForgetCapStrings() {
    for (CapMemoEntry& e : g_capMemo) e.used = false;
}

std::string CapWith(const std::string& cap, int p1, int p2) {
    if (cap.empty()) return {};
    CapMemoEntry& e = g_capMemo[CapMemoSlot(cap, p1, p2)];
    if (e.used && e.p1 == p1 && e.p2 == p2 && e.cap == cap) return e.seq;
    if (cap.find('%') == std::string::npos) {
        e.seq = WithoutPadding(cap.c_str());
    } else {
        const char* s = tiparm(cap.c_str(), p1, p2);
        e.seq = s ? WithoutPadding(s) : std::string();
    }
    e.cap = cap;
    e.p1 = p1;
    e.p2 = p2;
    e.used = true;
    return e.seq;
}

Pen PenFor(const TermCaps& caps, uint8_t attr) {
    Pen p;
    const int fg = attr & 0x0F;
    const int bg = (attr >> 4) & 0x0F;
    if (caps.colours > 0) {
        // Every attribute, 07h included, names both its colours: the PC's
        // light grey on black must not become a light theme's dark on white.
        const bool ansi = !caps.setaf.empty();
        p.fg = static_cast<int16_t>(ansi ? Ansi(fg) : (fg & 7));
        p.bg = static_cast<int16_t>(ansi ? Ansi(bg) : (bg & 7));
        if (caps.colours >= 16) {
            p.fg = static_cast<int16_t>(p.fg + ((fg & 8) ? 8 : 0));
            p.bg = static_cast<int16_t>(p.bg + ((bg & 8) ? 8 : 0));
        } else if ((fg & 8) && !caps.bold.empty()) {
            p.flags |= PenBold;
        }
        return p;
    }
    // A monochrome screen: reverse for a light background, bold for the
    // bright bit, underline for the MDA's blue, dim for dark grey.
    if (bg & 7) {
        p.flags |= PenReverse;
        if (fg == 8) p.flags |= PenDim;
    } else if ((fg & 7) == 1) {
        p.flags |= PenUnderline;
        if (fg & 8) p.flags |= PenBold;
    } else if (fg == 8) {
        p.flags |= PenDim;
    } else if (fg & 8) {
        p.flags |= PenBold;
    }
    if ((attr & 0x7F) == 0) p.flags |= PenInvisible;
    // What the terminal cannot show is left out, so that what is known of
    // its state stays true.
    if (caps.bold.empty()) p.flags &= static_cast<uint8_t>(~PenBold);
    if (caps.dim.empty()) p.flags &= static_cast<uint8_t>(~PenDim);
    if (caps.rev.empty()) p.flags &= static_cast<uint8_t>(~PenReverse);
    if (caps.smul.empty()) p.flags &= static_cast<uint8_t>(~PenUnderline);
    if (caps.invis.empty()) p.flags &= static_cast<uint8_t>(~PenInvisible);
    return p;
}

void PaintUpdate(PaintState& s, const TermCaps& caps, const VideoState& video, std::string& out) {
    const CursorState& cur = video.cursor;
    const bool halfBlock = cur.firstLine <= 4;
    // With no cursor shape of its own the terminal's very visible cursor
    // stands in for the half block of insert mode.
    const int visible = !cur.visible ? 0 : (caps.ss.empty() && halfBlock) ? 2 : 1;
    Enter(s, caps, out);
    // Hidden before drawing, so it does not flash over the cells drawn.
    if (visible == 0) SetVisible(s, caps, 0, out);
    const bool all = !s.shownValid;
    if (all) ClearAll(s, caps, out);
    if (!all && MovesLines(s, caps)) {
        MoveAndRepair(s, caps, video, out);
    } else {
        RepairCells(s, caps, video, all, out);
    }
    s.shownValid = true;
    if (visible != 0) {
        if (cur.row >= 1 && cur.row <= s.rows && cur.col >= 1 && cur.col <= s.cols)
            GoTo(s, caps, video, cur.row - 1, cur.col - 1, out);
        SetVisible(s, caps, visible, out);
        // A steady block for insert mode, a steady underline for overwrite mode.
        const int shape = halfBlock ? 2 : 4;
        if (!caps.ss.empty() && shape != s.shape) {
            out += CapWith(caps.ss, shape);
            s.shape = shape;
        }
    }
}

void PaintNotice(PaintState& s, const TermCaps& caps, const char* const text[], int count, std::string& out) {
    Enter(s, caps, out);
    SetVisible(s, caps, 0, out);
    ClearAll(s, caps, out);
    s.shownValid = false;  // the notice covers whatever was shown
    const bool cornerScrolls = caps.autoMargin && !caps.eatNewline;
    const int top = s.rows / 2 - 1 > 0 ? s.rows / 2 - 1 : 0;
    for (int i = 0; i < count && top + i < s.rows; ++i) {
        const int row = top + i;
        int room = s.cols;
        if (cornerScrolls && row == s.rows - 1) --room;  // the last cell would scroll
        const int len = static_cast<int>(std::strlen(text[i]));
        const int shown = len < room ? len : room;
        if (shown <= 0) continue;
        const int col = room > len ? (room - len) / 2 : 0;
        out += CapWith(caps.cup, row, col);
        out.append(text[i], static_cast<std::size_t>(shown));
        Advance(s, row, col + shown - 1);
    }
}

void PaintLeave(PaintState& s, const TermCaps& caps, std::string& out) {
    out += caps.se;
    Brush b = BrushOf(s);
    b.penKnown = false;
    SetPen(b, caps, Pen{}, false, out);
    if (caps.colours > 0) out += caps.op;
    // Without a screen of its own for the program (linux, vt100) the shell
    // would go on writing into the program's last picture.
    if (caps.smcup.empty()) out += caps.clear;
    out += caps.cnorm;
    s.shape = -1;
    s.visible = -1;
    s.penKnown = false;
    s.whereKnown = false;
    s.shownValid = false;
    s.onScreen = false;
}

}  // namespace qs
