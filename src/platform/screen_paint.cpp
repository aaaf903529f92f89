#include "platform/screen_paint.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// Collects the attribute changes for one cell. Neighbouring ECMA-48
// "select graphic rendition" sequences go out as one ("ESC[97;41m" rather
// than "ESC[97mESC[41m"); anything else as the terminal spells it. The parts
// are views of the terminal's strings or of the caller's, which outlive it.
struct SgrRun {
    std::string_view parts[8];
    int count = 0;
};

void SgrAdd(SgrRun& run, std::string_view seq) {
    if (!seq.empty() && run.count < 8) run.parts[run.count++] = seq;
}

// The parameters of an SGR sequence ("97;41" of "ESC[97;41m"), or false.
bool SgrParams(std::string_view seq, std::string_view& params) {
    if (seq.size() < 4 || seq[0] != '\x1b' || seq[1] != '[' || seq.back() != 'm') return false;
    for (std::size_t i = 2; i + 1 < seq.size(); ++i)
        if (!(seq[i] == ';' || (seq[i] >= '0' && seq[i] <= '9'))) return false;
    params = seq.substr(2, seq.size() - 3);
    return true;
}

void SgrFlush(const SgrRun& run, std::string& out) {
    std::string_view params;
    for (int i = 0; i < run.count;) {
        int end = i;
        while (end < run.count && SgrParams(run.parts[end], params)) ++end;
        if (end - i < 2) {
            out += run.parts[i++];
            continue;
        }
        out += "\x1b[";
        for (int k = i; k < end; ++k) {
            SgrParams(run.parts[k], params);
            if (k > i) out.push_back(';');
            out += params;
        }
        out.push_back('m');
        i = end;
    }
}

int Ansi(int pc) {
    static constexpr int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // PC order is blue-green-red
    return map[pc & 7];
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

// Whether erasing shows blanks in this pen exactly as writing them would:
// erased cells take the background (on a terminal that erases in it) but
// neither reverse video nor underline.
bool ErasesAs(const TermCaps& caps, const Pen& pen) {
    if (pen.flags & (PenReverse | PenUnderline)) return false;
    return caps.backColourErase || pen.bg < 0;
}

// What a blank shows of its pen.
constexpr uint8_t SeenOnBlank = PenReverse | PenUnderline;

// No cell in the background, reverse video or underline erased cells show.
constexpr int NoErasedLook = -2;

std::size_t CapLength(const std::string& cap, int p1 = 0, int p2 = 0);

// How a character goes out: its bytes, in the line-drawing set or not.
// (Plain data without initializers: the kit's tables of them are filled
// entry by entry, as an update asks.)
struct Glyph {
    char bytes[4];
    uint8_t len;
    bool acs;
    bool blank;  // it shows as a blank
};

// How an attribute shows.
struct Look {
    int16_t fg, bg;
    uint8_t flags;
    int16_t blankBg;  // the background of a blank, or NoErasedLook where reverse or underline show on one
    bool erases;      // a blank in it can be erased
    Pen pen() const { return Pen{fg, bg, flags}; }
};

// The terminal's capabilities with what an update asks of them again and
// again (the look of an attribute, the bytes of a character) worked out the
// first time and kept for the rest of the update: an update draws hundreds
// of cells in a handful of attributes and characters.
class Kit {
public:
    explicit Kit(const TermCaps& c) : caps(c) {}
    const TermCaps& caps;

    const Look& LookOf(uint8_t attr) { return lookKnown_[attr] ? looks_[attr] : LearnLook(attr); }
    Pen PenOf(uint8_t attr) { return LookOf(attr).pen(); }

    const Glyph& GlyphOf(uint8_t ch) { return glyphKnown_[ch] ? glyphs_[ch] : LearnGlyph(ch); }
    bool Blank(uint8_t ch) { return GlyphOf(ch).blank; }

    // Whether sgr0 also leaves the line-drawing set.
    bool Sgr0EndsAcs() {
        if (sgr0EndsAcs_ < 0) sgr0EndsAcs_ = !caps.rmacs.empty() && caps.sgr0.find(caps.rmacs) != std::string::npos;
        return sgr0EndsAcs_ != 0;
    }

private:
    const Look& LearnLook(uint8_t attr) {
        Look& l = looks_[attr];
        const Pen pen = PenFor(caps, attr);
        l.fg = pen.fg;
        l.bg = pen.bg;
        l.flags = pen.flags;
        l.blankBg = (pen.flags & SeenOnBlank) != 0 ? static_cast<int16_t>(NoErasedLook) : pen.bg;
        l.erases = ErasesAs(caps, pen);
        lookKnown_[attr] = true;
        return l;
    }
    const Glyph& LearnGlyph(uint8_t ch) {
        Glyph& g = glyphs_[ch];
        g.acs = false;
        if (caps.utf8) {
            const char32_t u = Cp437ToUnicode(ch);
            std::string bytes;
            AppendUtf8(bytes, u);
            g.len = static_cast<uint8_t>(std::min<std::size_t>(bytes.size(), sizeof g.bytes));
            std::memcpy(g.bytes, bytes.data(), g.len);
            g.blank = u == U' ';
        } else {
            const char acs = AcsByte(ch);
            g.acs = acs != 0;
            g.bytes[0] = acs ? acs : Cp437ToAscii(ch);
            g.len = 1;
            g.blank = !g.acs && g.bytes[0] == ' ';
        }
        glyphKnown_[ch] = true;
        return g;
    }
    // The byte the terminal draws the glyph with in its line-drawing set, or 0.
    char AcsByte(uint8_t ch) {
        if (caps.smacs.empty()) return 0;
        if (!acsLoaded_) {
            // The first pair for a letter counts, as a terminal reads the string.
            for (std::size_t i = 0; i + 1 < caps.acsc.size(); i += 2) {
                char& slot = acsMap_[static_cast<uint8_t>(caps.acsc[i])];
                if (!slot) slot = caps.acsc[i + 1];
            }
            acsLoaded_ = true;
        }
        const char letter = AcsLetter(Cp437ToAcs(ch));
        return letter ? acsMap_[static_cast<uint8_t>(letter)] : '\0';
    }

    Look looks_[256];
    Glyph glyphs_[256];
    bool lookKnown_[256] = {};
    bool glyphKnown_[256] = {};
    char acsMap_[256] = {};
    bool acsLoaded_ = false;
    int sgr0EndsAcs_ = -1;
};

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

void SetPen(Brush& b, Kit& k, const Pen& want, bool acs, std::string& out) {
    // Most cells are drawn in the pen the one before left.
    if (b.penKnown && b.pen == want && b.acsOn == acs) return;
    const TermCaps& caps = k.caps;
    SgrRun run;
    const bool reset = !b.penKnown || (b.pen.flags & ~want.flags) != 0 || (want.fg < 0 && b.pen.fg >= 0) ||
                       (want.bg < 0 && b.pen.bg >= 0);
    if (reset) {
        // The character set is not always part of sgr0.
        if (!k.Sgr0EndsAcs() && (!b.penKnown || b.acsOn)) out += caps.rmacs;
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
    std::string fg, bg;
    if (want.fg != b.pen.fg && want.fg >= 0) SgrAdd(run, fg = ColourSeq(caps, false, want.fg));
    if (want.bg != b.pen.bg && want.bg >= 0) SgrAdd(run, bg = ColourSeq(caps, true, want.bg));
    b.pen = want;
    SgrFlush(run, out);
    if (acs != b.acsOn) {
        out += acs ? caps.smacs : caps.rmacs;
        b.acsOn = acs;
    }
}

void PutGlyph(const Glyph& g, std::string& out) {
    if (g.len == 1)
        out.push_back(g.bytes[0]);
    else
        out.append(g.bytes, g.len);
}

void DrawGlyph(Brush& b, Kit& k, const VideoCell& cell, std::string& out) {
    const Glyph& g = k.GlyphOf(cell.ch);
    SetPen(b, k, k.PenOf(cell.attr), g.acs, out);
    PutGlyph(g, out);
}

// The ways to move the cursor, in the order they are weighed.
enum class Move : uint8_t { Cup, Cr, Cub1, Cub, Cuf, Hpa, Vpa };

std::string MoveSeq(const PaintState& s, const TermCaps& caps, int row, int col) {
    // The lengths are weighed first and only the shortest way is spelt out:
    // most moves are weighed against four others. A later way is taken only
    // when it is shorter.
    Move best = Move::Cup;
    std::size_t bestLen = CapLength(caps.cup, row, col);
    auto weigh = [&](Move m, std::size_t len) {
        if (len > 0 && len < bestLen) {
            best = m;
            bestLen = len;
        }
    };
    const int back = s.col - col;
    if (s.whereKnown) {
        if (row == s.row) {
            if (col == 0) weigh(Move::Cr, caps.cr.size());
            if (col < s.col) {
                if (back <= 4) weigh(Move::Cub1, caps.cub1.size() * static_cast<std::size_t>(back));
                if (!caps.cub.empty()) weigh(Move::Cub, CapLength(caps.cub, back));
            } else if (!caps.cuf.empty()) {
                weigh(Move::Cuf, CapLength(caps.cuf, col - s.col));
            }
            if (!caps.hpa.empty()) weigh(Move::Hpa, CapLength(caps.hpa, col));
        } else if (col == s.col && !caps.vpa.empty()) {
            weigh(Move::Vpa, CapLength(caps.vpa, row));
        }
    }
    switch (best) {
        case Move::Cup: break;
        case Move::Cr: return caps.cr;
        case Move::Cub1: {
            std::string seq;
            for (int i = 0; i < back; ++i) seq += caps.cub1;
            return seq;
        }
        case Move::Cub: return CapWith(caps.cub, back);
        case Move::Cuf: return CapWith(caps.cuf, col - s.col);
        case Move::Hpa: return CapWith(caps.hpa, col);
        case Move::Vpa: return CapWith(caps.vpa, row);
    }
    return CapWith(caps.cup, row, col);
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
void GoTo(PaintState& s, Kit& k, const VideoState& video, int row, int col, std::string& out) {
    if (s.whereKnown && s.row == row && s.col == col) return;
    std::string move = MoveSeq(s, k.caps, row, col);
    if (s.whereKnown && s.row == row && col > s.col && col - s.col <= 8) {
        Brush trial = BrushOf(s);
        std::string again;
        for (int c = s.col; c < col && again.size() <= move.size(); ++c)
            DrawGlyph(trial, k, video.cells[row * ScreenCols + c], again);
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
// blanks and the move past them. Leaves `last` at the run's last cell, also
// when the run is drawn instead (where the run is not one of blanks that
// erase, `last` is left alone).
bool EraseRun(PaintState& s, Kit& k, const VideoState& video, int i, std::string& out, int& last) {
    const TermCaps& caps = k.caps;
    const VideoCell& first = video.cells[i];
    if (!k.Blank(first.ch)) return false;
    const Look& look = k.LookOf(first.attr);
    if (!look.erases) return false;
    const int row = i / ScreenCols, col = i % ScreenCols;
    const int width = s.cols < ScreenCols ? s.cols : ScreenCols;
    // The run goes on over blanks of other attributes that look the same:
    // of a blank only its background shows.
    auto sameLook = [&](uint8_t attr) {
        if (attr == first.attr) return true;
        const Look& l = k.LookOf(attr);
        return l.bg == look.bg && l.erases;
    };
    int end = col + 1;  // one past the run
    const VideoCell* cells = video.cells + static_cast<std::ptrdiff_t>(row) * ScreenCols;
    while (end < width && ((cells[end].ch == first.ch && cells[end].attr == first.attr) ||
                           (k.Blank(cells[end].ch) && sameLook(cells[end].attr))))
        ++end;
    const int n = end - col;
    const bool toEnd = end == s.cols && !caps.el.empty();
    last = row * ScreenCols + end - 1;  // also where a run given up ends
    // An erase costs at least a few bytes: a run shorter than that is drawn.
    if (!toEnd && n <= 8) return false;
    // Weighed before it is spelt out: most runs are drawn after all.
    const std::size_t eraseLen = toEnd ? caps.el.size() : CapLength(caps.ech, n);
    // Past an ech the cursor has yet to move on, which costs a few bytes more.
    const int cost = static_cast<int>(eraseLen) + (toEnd ? 0 : 8);
    if (eraseLen == 0 || cost >= n) return false;
    Brush b = BrushOf(s);
    SetPen(b, k, look.pen(), false, out);
    KeepBrush(s, b);
    if (toEnd)
        out += caps.el;
    else
        out += CapWith(caps.ech, n);
    std::memcpy(s.shown + static_cast<std::ptrdiff_t>(row) * ScreenCols + col, cells + col,
                sizeof(VideoCell) * static_cast<std::size_t>(n));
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

void ClearAll(PaintState& s, Kit& k, std::string& out) {
    Brush b = BrushOf(s);
    b.penKnown = false;
    SetPen(b, k, Pen{}, false, out);
    KeepBrush(s, b);
    out += k.caps.clear;
    s.row = 0;
    s.col = 0;
    s.whereKnown = !k.caps.clear.empty();
}

// Whether four cells in a row are the same, compared as one word.
bool SameFour(const VideoCell* a, const VideoCell* b) {
    static_assert(sizeof(VideoCell) * 4 == sizeof(uint64_t), "four cells are a word");
    uint64_t x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
}

// Draws every cell that differs from what the terminal shows (all of them
// after a clear). Gives up, returning false with `s` half done, once `out`
// is longer than `limit`: the caller then has a shorter way.
bool RepairCells(PaintState& s, Kit& k, const VideoState& video, bool all, std::string& out,
                 std::size_t limit = std::string::npos) {
    const TermCaps& caps = k.caps;
    const bool cornerScrolls = caps.autoMargin && !caps.eatNewline;
    // No erase can start before this cell: the run of blanks it is in was
    // found too short (any later start in it is shorter still).
    int noEraseBefore = 0;
    for (int i = 0; i < ScreenCells; ++i) {
        const int row = i / ScreenCols;
        const bool known = !all && !s.unsure[row];
        if (known) {
            // Most rows are as they were: passed over whole; and in the
            // others, four cells at a time where they are.
            if (i % ScreenCols == 0 && std::memcmp(video.cells + i, s.shown + i, sizeof(VideoCell) * ScreenCols) == 0) {
                i += ScreenCols - 1;
                continue;
            }
            const int rowEnd = (row + 1) * ScreenCols;
            while (i + 4 <= rowEnd && SameFour(video.cells + i, s.shown + i)) i += 4;
            if (i == rowEnd) {
                --i;
                continue;
            }
        }
        const VideoCell& c = video.cells[i];
        const int col = i % ScreenCols;
        if (known && c.ch == s.shown[i].ch && c.attr == s.shown[i].attr) continue;
        s.shown[i] = c;
        if (row >= s.rows || col >= s.cols) continue;
        const bool corner = cornerScrolls && row == s.rows - 1 && col == s.cols - 1;
        if (corner && (caps.rmam.empty() || caps.smam.empty())) continue;  // it would scroll the screen
        if (out.size() > limit) return false;
        if (!(s.whereKnown && s.row == row && s.col == col)) GoTo(s, k, video, row, col, out);
        const Glyph& g = k.GlyphOf(c.ch);
        if (!corner && g.blank && i >= noEraseBefore) {
            int last = i;
            if (EraseRun(s, k, video, i, out, last)) {
                i = last;
                continue;
            }
            noEraseBefore = last + 1;
        }
        if (corner) out += caps.rmam;
        const Look& look = k.LookOf(c.attr);
        // Most cells go out in the pen the one before left.
        if (!(s.penKnown && s.acsOn == g.acs && s.pen.fg == look.fg && s.pen.bg == look.bg &&
              s.pen.flags == look.flags)) {
            Brush b = BrushOf(s);
            SetPen(b, k, look.pen(), g.acs, out);
            KeepBrush(s, b);
        }
        PutGlyph(g, out);
        if (corner) {
            out += caps.smam;
            s.whereKnown = false;
            continue;
        }
        // The cells after it that differ too, in the same attribute and
        // character set, follow at once: the cursor is there and the pen
        // is right. A blank that might start an erase, a cell as shown, the
        // corner and the terminal's edge are left to the loop above.
        int stop = row * ScreenCols + std::min(s.cols, ScreenCols);
        if (cornerScrolls && row == s.rows - 1) stop = std::min(stop, row * ScreenCols + s.cols - 1);
        int j = i + 1;
        for (; j < stop; ++j) {
            const VideoCell& next = video.cells[j];
            if (next.attr != c.attr || (known && next.ch == s.shown[j].ch && next.attr == s.shown[j].attr)) break;
            const Glyph& ng = k.GlyphOf(next.ch);
            if (ng.acs != g.acs || (ng.blank && j >= noEraseBefore)) break;
            s.shown[j] = next;
            PutGlyph(ng, out);
        }
        i = j - 1;
        Advance(s, row, i % ScreenCols);
    }
    for (bool& u : s.unsure) u = false;
    return out.size() <= limit;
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

uint64_t RowHash(const VideoCell* row) {
    static_assert(sizeof(VideoCell) * ScreenCols % 8 == 0, "a row is whole words");
    static_assert(sizeof(VideoCell) * ScreenCols % 32 == 0, "a row is whole groups of four words");
    // Four lanes, so that the multiplications do not wait on each other.
    uint64_t lane[4] = {1, 2, 3, 4};
    const auto* bytes = reinterpret_cast<const unsigned char*>(row);
    for (std::size_t i = 0; i < sizeof(VideoCell) * ScreenCols; i += 32)
        for (int l = 0; l < 4; ++l) {
            uint64_t word;
            std::memcpy(&word, bytes + i + 8 * static_cast<std::size_t>(l), 8);
            lane[l] = (lane[l] ^ word) * 0x9E3779B97F4A7C15ull;
            lane[l] ^= lane[l] >> 29;
        }
    uint64_t h = lane[0];
    for (int l = 1; l < 4; ++l) h = (h ^ lane[l]) * 0xC2B2AE3D27D4EB4Full;
    return h ^ (h >> 31);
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

// What a row of the update costs to draw: over what the terminal shows in
// its place, over a row it shows elsewhere (moved there), over an erased
// one, or over nothing known. The search for rows to move asks this of many
// pairs of rows, and of the same pairs again after each shift it tries and
// in the next update (a window opened and closed, a page there and back):
// the answers depend on the two rows' contents and the terminal alone, and
// are kept by those, between updates.
enum class Over : uint8_t { Row, Nothing, Erased };

struct CostMemoEntry {
    uint64_t key = 0;
    int cost = -1;  // -1: empty
};
constexpr std::size_t CostMemoSlots = 2048;
CostMemoEntry g_costMemo[CostMemoSlots];

uint64_t CostKey(const TermCaps& caps, uint64_t want, uint64_t under, Over over) {
    // Each part stirred in after the one before, so that the wanted row and
    // the one under it do not change places unnoticed.
    uint64_t h = (want ^ (reinterpret_cast<std::uintptr_t>(&caps) * 0xD6E8FEB86659FD93ull)) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 32;
    h = (h ^ under) * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 29;
    h = (h ^ static_cast<uint64_t>(over)) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 32);
}

template <class Compute>
int RememberedCost(uint64_t key, Compute compute) {
    CostMemoEntry& e = g_costMemo[(key >> 19) % CostMemoSlots];
    if (e.cost >= 0 && e.key == key) return e.cost;
    e.cost = compute();
    e.key = key;
    return e.cost;
}

struct RowCosts {
    explicit RowCosts(Kit& kit, const VideoState& v) : k(kit), video(v) {}
    Kit& k;
    const VideoState& video;
    bool hashed = false;  // wantHash is set
    bool ready = false;   // erased is set
    uint64_t wantHash[ScreenRows];
    int erased[ScreenRows];  // what each row costs drawn over an erased one
};

// About what drawing a row's cells that differ costs: the characters, a
// colour wherever the attribute changes, a move to each run of them, an
// erase for a long run of blanks. `same(col)` tells the cells that need
// nothing.
template <class Same>
int RowCost(Kit& k, const VideoCell* want, Same same) {
    const TermCaps& caps = k.caps;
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
        if (canErase && k.Blank(want[c].ch)) {
            while (end < ScreenCols && !same(end) && want[end].attr == attr && k.Blank(want[end].ch)) ++end;
            const bool erases = k.LookOf(static_cast<uint8_t>(attr)).erases &&
                                (!caps.ech.empty() || (end == ScreenCols && !caps.el.empty()));
            cost += erases ? std::min(end - c, 10) : end - c;
        } else {
            cost += k.GlyphOf(want[c].ch).len;
        }
        lastCol = end - 1;
        c = end - 1;
    }
    return cost;
}

// Whether the cell looks the same as an erased one, whose background is
// erasedBg.
bool LooksErased(Kit& k, const VideoCell& cell, int erasedBg) {
    return erasedBg != NoErasedLook && k.Blank(cell.ch) && k.LookOf(cell.attr).blankBg == erasedBg;
}

// The background most of the blanks of the rows want, that an erase could
// give them; NoErasedLook where none could. Sets `attr` to one such blank's.
int CommonBackground(Kit& k, const VideoCell* cells, int count, uint8_t& attr) {
    int votes[18] = {};  // backgrounds -1..16
    uint8_t example[18] = {};
    for (int i = 0; i < count; ++i) {
        if (!k.Blank(cells[i].ch)) continue;
        const int bg = k.LookOf(cells[i].attr).blankBg;
        if (bg < -1 || bg > 16) continue;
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

// The hashes of the rows wanted, once an update.
void HashWanted(RowCosts& rc) {
    if (rc.hashed) return;
    for (int r = 0; r < ScreenRows; ++r) rc.wantHash[r] = RowHash(RowOf(rc.video.cells, r));
    rc.hashed = true;
}

void PrepareCosts(const PaintState& s, RowCosts& rc, int last) {
    if (rc.ready) return;
    HashWanted(rc);
    const TermCaps& caps = rc.k.caps;
    for (int r = 0; r < ScreenRows; ++r) {
        const VideoCell* w = RowOf(rc.video.cells, r);
        rc.erased[r] = 0;
        if (r > last) continue;
        const uint64_t wide = s.cols > ScreenCols ? 1 : 0;  // the terminal's own background beyond the screen
        rc.erased[r] = RememberedCost(CostKey(caps, rc.wantHash[r], wide, Over::Erased), [&] {
            uint8_t attr = 0;
            const int bg = ErasedBackground(s, caps, CommonBackground(rc.k, w, ScreenCols, attr));
            return RowCost(rc.k, w, [&](int c) { return LooksErased(rc.k, w[c], bg); });
        });
    }
    rc.ready = true;
}

// Row r drawn over what the terminal does not know (every cell drawn).
int FullCost(RowCosts& rc, int r) {
    return RememberedCost(CostKey(rc.k.caps, rc.wantHash[r], 0, Over::Nothing),
                          [&] { return RowCost(rc.k, RowOf(rc.video.cells, r), [](int) { return false; }); });
}

// Row r drawn over the row `have` of what the terminal shows, whose hash is `under`.
int CostOver(RowCosts& rc, int r, const VideoCell* have, uint64_t under) {
    const VideoCell* w = RowOf(rc.video.cells, r);
    return RememberedCost(CostKey(rc.k.caps, rc.wantHash[r], under, Over::Row), [&] {
        return RowCost(rc.k, w, [&](int c) { return w[c].ch == have[c].ch && w[c].attr == have[c].attr; });
    });
}

// Finds the shift that saves the most, by the estimate; false when none
// saves anything.
// `guess` is then what the shift saves, and `drawn` what drawing the rows that
// differ costs, by the same estimate. The `first` look of an update gives
// up early where few rows moved whole.
bool FindShift(const PaintState& s, RowCosts& rc, Shift& found, int& guess, int& drawn, bool first = false) {
    const TermCaps& caps = rc.k.caps;
    const int last = LastMovableRow(caps);
    const VideoCell* want = rc.video.cells;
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
    HashWanted(rc);
    const uint64_t* wantHash = rc.wantHash;
    uint64_t haveHash[ScreenRows];
    for (int r = 0; r <= last; ++r) haveHash[r] = RowHash(RowOf(have, r));
    int votes[2 * ScreenRows] = {};
    for (int r = 0; r <= last; ++r) {
        if (!changed[r] || Uniform(RowOf(want, r))) continue;
        for (int from = 0; from <= last; ++from)
            if (from != r && !s.unsure[from] && haveHash[from] == wantHash[r] &&
                SameRow(RowOf(have, from), RowOf(want, r)))
                ++votes[from - r + ScreenRows];
    }
    int candidates[3], count = 0, topVotes = 0;
    for (int pick = 0; pick < 3; ++pick) {
        int best = 0;
        for (int k = 1; k < 2 * ScreenRows; ++k)
            if (votes[k] > 0 && (best == 0 || votes[k] > votes[best])) best = k;
        if (best == 0) break;
        if (pick == 0) topVotes = votes[best];
        candidates[count++] = best - ScreenRows;
        votes[best] = 0;
    }
    if (count == 0) return false;
    // At the first look, rows moved whole must be a good part of the rows
    // that changed before moving is weighed at all (see MoveAndRepair).
    if (first) {
        int changedRows = 0;
        for (int r = 0; r <= last; ++r) changedRows += changed[r] ? 1 : 0;
        if (3 * topVotes < changedRows) return false;
    }
    PrepareCosts(s, rc, last);
    const int* erased = rc.erased;

    // What each row costs as it is.
    int plain[ScreenRows] = {};
    for (int r = 0; r <= last; ++r)
        if (changed[r]) plain[r] = s.unsure[r] ? FullCost(rc, r) : CostOver(rc, r, RowOf(have, r), haveHash[r]);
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
            const VideoCell* h = RowOf(have, from);
            if (!s.unsure[from] && haveHash[from] == wantHash[r] && SameRow(h, RowOf(want, r)))
                continue;  // costs nothing
            moved[r] = s.unsure[from] ? FullCost(rc, r) : CostOver(rc, r, h, haveHash[from]);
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
    guess = bestGain;
    drawn = 0;
    for (int r = 0; r <= last; ++r) drawn += plain[r];
    return bestGain > 0;
}

// Sends the shift and makes `shown` what the terminal then has: the rows
// moved, the rows it left behind erased. On a terminal that erases in the
// background colour the pen is first set to the one most of their blanks
// want, so that those need no drawing.
void ApplyShift(PaintState& s, Kit& k, const VideoState& video, const Shift& sh, const std::string& seq,
                std::string& out) {
    const TermCaps& caps = k.caps;
    const int n = sh.by > 0 ? sh.by : -sh.by;
    const int erasedTop = sh.by > 0 ? sh.bottom - n + 1 : sh.top;
    const VideoCell* want = RowOf(video.cells, erasedTop);
    uint8_t attr = 0;
    int bg = CommonBackground(k, want, n * ScreenCols, attr);
    if (caps.backColourErase) {
        Brush b = BrushOf(s);
        const bool clean = b.penKnown && (b.pen.flags & SeenOnBlank) == 0;
        if (s.cols > ScreenCols) {
            if (!clean || b.pen.bg >= 0) SetPen(b, k, Pen{}, b.acsOn && b.penKnown, out);
            bg = -1;
        } else if (bg != NoErasedLook) {
            if (!clean || b.pen.bg != bg) SetPen(b, k, k.PenOf(attr), b.acsOn && b.penKnown, out);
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
        if (LooksErased(k, want[i], bg)) {
            stand = want[i];
            haveStand = true;
        }
    for (int r = erasedTop; r < erasedTop + n; ++r) {
        s.unsure[r] = !haveStand;
        for (int c = 0; c < ScreenCols; ++c) {
            const VideoCell& w = video.cells[r * ScreenCols + c];
            s.shown[r * ScreenCols + c] = LooksErased(k, w, bg) ? w : stand;
        }
    }
}

// Moves what moved, where that and the repair cost fewer bytes than drawing
// the cells alone.
void MoveAndRepair(PaintState& s, Kit& k, const VideoState& video, std::string& out) {
    Shift sh;
    RowCosts costs(k, video);
    int saved = 0, drawn = 0, more = 0, ignored = 0;
    // Moving lines is weighed, tried and painted both ways only where it is
    // expected to save a good part of the bytes (a list scrolled, a page
    // moved on): that costs more time than the few bytes it saves elsewhere
    // (a window opened over rows that look alike).
    if (!FindShift(s, costs, sh, saved, drawn, true) || 3 * saved < drawn) {
        RepairCells(s, k, video, false, out);
        return;
    }
    PaintState moved = s;
    std::string viaMoves;
    // A few windows may have moved at once.
    for (int i = 0; i < 3; ++i) {
        const std::string seq = ShiftSequence(moved, k.caps, sh);
        if (seq.empty()) break;
        ApplyShift(moved, k, video, sh, seq, viaMoves);
        if (!FindShift(moved, costs, sh, more, ignored)) break;
        saved += more;
    }
    // Both ways are drawn, the one the estimate expects to be shorter
    // first; the other only as long as it may still be shorter (a tie goes
    // to drawing the cells alone).
    std::string direct;
    if (2 * saved >= drawn) {
        RepairCells(moved, k, video, false, viaMoves);
        if (RepairCells(s, k, video, false, direct, viaMoves.size())) {
            out += direct;
            return;
        }
    } else {
        RepairCells(s, k, video, false, direct);
        if (direct.empty() || !RepairCells(moved, k, video, false, viaMoves, direct.size() - 1)) {
            out += direct;
            return;
        }
    }
    s = moved;
    out += viaMoves;
}

}  // namespace

namespace {

// What CapWith gave for a capability and its parameters. The painter asks
// for every cursor move and colour it weighs, most of them the same few
// again and again, and tiparm interprets the string each time; a small
// table, one entry a slot, keeps the answers. An answer is given again
// only for the same text, so that another terminal's entry never gets this
// one's.
struct CapMemoEntry {
    std::string cap;
    int p1 = 0, p2 = 0;
    std::string seq;
    bool used = false;
};

constexpr std::size_t CapMemoSlots = 512;
CapMemoEntry g_capMemo[CapMemoSlots];

// The slot is found from where the capability's string lives (the same
// TermCaps member for every update) and checked against its text.
std::size_t CapMemoSlot(const std::string& cap, int p1, int p2) {
    uint64_t h = reinterpret_cast<std::uintptr_t>(&cap);
    h = (h ^ static_cast<uint32_t>(p1)) * 0x9E3779B97F4A7C15ull;
    h = (h ^ static_cast<uint32_t>(p2)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 40) % CapMemoSlots;
}

}  // namespace

void ForgetCapStrings() {
    for (CapMemoEntry& e : g_capMemo) e.used = false;
    for (CostMemoEntry& e : g_costMemo) e.cost = -1;
}

namespace {

// The walk of a capability that uses nothing of terminfo's language but %i,
// %pN%d and %% (the cursor moves, scroll regions and counts of every common
// entry), as tiparm would read it: `put` gets its pieces in order. False for
// anything else; `padded` where it holds padding ("$<").
template <class Put>
bool WalkSimple(const std::string& cap, int p1, int p2, bool& padded, Put put) {
    int param[2] = {p1, p2};
    const std::size_t n = cap.size();
    padded = false;
    for (std::size_t i = 0; i < n; ++i) {
        const char ch = cap[i];
        if (ch != '%') {
            padded = padded || (ch == '$' && i + 1 < n && cap[i + 1] == '<');
            put(std::string_view(cap).substr(i, 1));
            continue;
        }
        if (i + 1 >= n) return false;
        const char op = cap[++i];
        if (op == '%') {
            put(std::string_view("%"));
        } else if (op == 'i') {
            ++param[0];
            ++param[1];
        } else if (op == 'p' && i + 3 < n && (cap[i + 1] == '1' || cap[i + 1] == '2') && cap[i + 2] == '%' &&
                   cap[i + 3] == 'd') {
            char digits[16];
            const auto done = std::to_chars(digits, digits + sizeof digits, param[cap[i + 1] - '1']);
            put(std::string_view(digits, static_cast<std::size_t>(done.ptr - digits)));
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

// The capability filled in here, without tiparm's interpreter and without a
// look into the table, where WalkSimple can read it.
bool FillSimple(const std::string& cap, int p1, int p2, std::string& out) {
    bool padded = false;
    if (!WalkSimple(cap, p1, p2, padded, [&out](std::string_view piece) { out += piece; })) return false;
    if (padded) out = WithoutPadding(out.c_str());
    return true;
}

// The bytes the capability filled in comes to: counted for a simple one,
// and otherwise found by filling it in.
std::size_t CapLength(const std::string& cap, int p1, int p2) {
    bool padded = false;
    std::size_t len = 0;
    if (!WalkSimple(cap, p1, p2, padded, [&len](std::string_view piece) { len += piece.size(); }) || padded)
        return CapWith(cap, p1, p2).size();
    return len;
}

}  // namespace

std::string CapWith(const std::string& cap, int p1, int p2) {
    if (cap.empty()) return {};
    std::string simple;
    if (FillSimple(cap, p1, p2, simple)) return simple;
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
    Kit k(caps);
    const bool all = !s.shownValid;
    if (all) ClearAll(s, k, out);
    if (!all && MovesLines(s, caps)) {
        MoveAndRepair(s, k, video, out);
    } else {
        RepairCells(s, k, video, all, out);
    }
    s.shownValid = true;
    if (visible != 0) {
        if (cur.row >= 1 && cur.row <= s.rows && cur.col >= 1 && cur.col <= s.cols)
            GoTo(s, k, video, cur.row - 1, cur.col - 1, out);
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
    Kit k(caps);
    ClearAll(s, k, out);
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
    Kit k(caps);
    SetPen(b, k, Pen{}, false, out);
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
