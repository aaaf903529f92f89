#include "platform/screen_paint.h"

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
    static constexpr int map[8] = {0, 4, 2, 6, 1, 5, 3, 7};   // PC order is blue-green-red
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
    SgrRun run;
    const bool reset = !b.penKnown || (b.pen.flags & ~want.flags) != 0 ||
                       (want.fg < 0 && b.pen.fg >= 0) || (want.bg < 0 && b.pen.bg >= 0);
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
    int end = col + 1;   // one past the run
    while (end < width && video.cells[row * ScreenCols + end].attr == first.attr &&
           IsBlank(caps, video.cells[row * ScreenCols + end].ch))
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
    return true;   // the cursor stays where it was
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

}  // namespace

std::string CapWith(const std::string& cap, int p1, int p2) {
    if (cap.empty()) return {};
    if (cap.find('%') == std::string::npos) return WithoutPadding(cap.c_str());
    const char* s = tiparm(cap.c_str(), p1, p2);
    return s ? WithoutPadding(s) : std::string();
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
    const bool cornerScrolls = caps.autoMargin && !caps.eatNewline;
    for (int i = 0; i < ScreenCells; ++i) {
        const VideoCell& c = video.cells[i];
        if (!all && c.ch == s.shown[i].ch && c.attr == s.shown[i].attr) continue;
        s.shown[i] = c;
        const int row = i / ScreenCols, col = i % ScreenCols;
        if (row >= s.rows || col >= s.cols) continue;
        const bool corner = cornerScrolls && row == s.rows - 1 && col == s.cols - 1;
        if (corner && (caps.rmam.empty() || caps.smam.empty())) continue;   // it would scroll the screen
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

void PaintNotice(PaintState& s, const TermCaps& caps, const char* const text[], int count,
                 std::string& out) {
    Enter(s, caps, out);
    SetVisible(s, caps, 0, out);
    ClearAll(s, caps, out);
    s.shownValid = false;   // the notice covers whatever was shown
    const bool cornerScrolls = caps.autoMargin && !caps.eatNewline;
    const int top = s.rows / 2 - 1 > 0 ? s.rows / 2 - 1 : 0;
    for (int i = 0; i < count && top + i < s.rows; ++i) {
        const int row = top + i;
        int room = s.cols;
        if (cornerScrolls && row == s.rows - 1) --room;   // the last cell would scroll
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
