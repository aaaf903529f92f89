/*
 * Draws text, colours, blocks and frames by writing straight into the cell array that Video()
 * returns, after turning a 1-based row and column into one flat index. Pop-ups pass through
 * SaveCells and RestoreCells, which wrap the block copies and, with the check on, compare
 * snapshots of the whole screen. The colour table and the clock are file-level state:
 * RecolourScreen reads the new table from g_colors, so that must be set before the call, and it
 * changes the clock's colour as well. ClockDisplay hooks ClockUpdate into the idle loop, and both
 * work on g_clock.
 */
#include "ui/screen.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace qs {

namespace {

// The sink is one shared cell: an off-screen read returns whatever was last written there, so such
// values mean nothing.
VideoCell& CellAtIndex(int index) {
    // Runs continue onto the next row; a run past the last cell is dropped
    // rather than written outside the screen.
    static VideoCell sink;
    if (index < 0 || index >= ScreenCells) return sink;
    return Video().cells[index];
}

// Stays 0 until SetDetectedAdapter is called; nothing here probes the hardware.
int g_adapter = 0;
ColorSchemeTable g_colors;

// Place, colour and last drawn time of the clock. A lastSecond of -1 matches no time of day, so
// the next update is sure to draw.
struct ClockState {
    bool running = false;
    int row = 25, col = 5, attr = 0x07;
    int lastSecond = -1;
};
ClockState g_clock;

}  // namespace

void ClearBlock(int row1, int col1, int row2, int col2, int attr) {
    // Only the part on the screen is cleared.
    const int top = std::max(row1, 1), bottom = std::min(row2, ScreenRows);
    // Clipping the columns also keeps the width within ScreenCols, which the one-row buffer below
    // relies on.
    const int left = std::max(col1, 1), right = std::min(col2, ScreenCols);
    if (left > right) return;
    VideoCell* cells = Video().cells;
    // The test of attr is made once, not at each cell: every window opens
    // with this, and the loops are left simple enough to go many cells at a
    // time.
    const auto width = static_cast<std::size_t>(right - left + 1);
    // A negative attribute blanks only the characters, so a whole cell cannot be copied over.
    if (attr < 0) {
        for (int r = top; r <= bottom; ++r)
            for (std::size_t c = 0; c < width; ++c) cells[CellIndex(r, left) + static_cast<int>(c)].ch = ' ';
        return;
    }
    // One row made, then copied: a copy goes many cells at a time.
    VideoCell blank[ScreenCols];
    std::fill_n(blank, width, VideoCell{' ', static_cast<uint8_t>(attr)});
    for (int r = top; r <= bottom; ++r) std::memcpy(cells + CellIndex(r, left), blank, width * sizeof(VideoCell));
}

void PaintAttr(int row, int col, int count, int attr) {
    // Runs continue onto the next row; cells off the screen are left out.
    const int start = CellIndex(row, col);
    // A negative count is taken as 0, giving an empty run.
    const int first = std::max(start, 0), end = std::min(start + std::max(count, 0), ScreenCells);
    VideoCell* cells = Video().cells;
    if (attr >= 0) {
        const auto a = static_cast<uint8_t>(attr);
        for (int i = first; i < end; ++i) cells[i].attr = a;
    } else {
        // Here a negative attribute swaps foreground and background instead of leaving them: 0x1E
        // becomes 0xE1. Painting the same run a second time brings the old colours back.
        for (int i = first; i < end; ++i) {
            const uint8_t was = cells[i].attr;
            cells[i].attr = static_cast<uint8_t>(((was & 0x0F) << 4) | (was >> 4));
        }
    }
}

void PrintAt(int row, int col, std::string_view text, int attr) {
    int start = CellIndex(row, col);
    // Runs continue onto the next row; what lies off the screen is dropped.
    const int first = std::max(start, 0);
    const int end = std::min(start + static_cast<int>(text.size()), ScreenCells);
    if (first >= end) return;
    VideoCell* cell = Video().cells + first;
    // Text starting before the first cell loses its head, not its place: with start at -3, the
    // fourth character lands in cell 0.
    const char* from = text.data() + (first - start);
    const auto n = static_cast<size_t>(end - first);
    if (attr >= 0) {
        const auto a = static_cast<uint8_t>(attr);
        for (size_t i = 0; i < n; ++i) cell[i] = VideoCell{static_cast<uint8_t>(from[i]), a};
    } else {
        for (size_t i = 0; i < n; ++i) cell[i].ch = static_cast<uint8_t>(from[i]);
    }
}

// Prints at the stored cursor position but does not move the cursor on.
void PrintAtCursor(std::string_view text, int attr) { PrintAt(Video().cursor.row, Video().cursor.col, text, attr); }

namespace {

// Where a cell in memory is its character byte, then its attribute, as a
// saved cell is, a row on the screen is saved and put back by copying it;
// elsewhere cell by cell.
static_assert(std::is_trivially_copyable_v<VideoCell>);
// A SavedCell holds the character in its low byte, which comes first in memory only on a
// little-endian machine; elsewhere a plain copy would swap character and attribute.
constexpr bool CellIsSaved = std::endian::native == std::endian::little && sizeof(VideoCell) == sizeof(SavedCell) &&
                             offsetof(VideoCell, ch) == 0 && offsetof(VideoCell, attr) == 1;

// A block wholly on the screen, whose rows can be gone along cell by cell.
bool OnScreen(int row1, int col1, int row2, int col2) {
    // Reversed bounds can pass this test. The callers cope: reversed rows run no loop, and
    // reversed columns give a width of 0.
    return row1 >= 1 && row2 <= ScreenRows && col1 >= 1 && col2 <= ScreenCols;
}

}  // namespace

// Cells go out row by row, left to right, the order RestoreBlock reads them in. A buffer that is
// too small ends the copy early without an error.
void SaveBlock(int row1, int col1, int row2, int col2, std::span<SavedCell> buffer) {
    size_t k = 0;
    if constexpr (CellIsSaved) {
        if (OnScreen(row1, col1, row2, col2)) {
            const auto width = static_cast<size_t>(std::max(col2 - col1 + 1, 0));
            for (int r = row1; r <= row2 && k < buffer.size(); ++r) {
                // The last row may be cut short by the room left in the buffer.
                const size_t n = std::min(width, buffer.size() - k);
                std::memcpy(buffer.data() + k, Video().cells + CellIndex(r, col1), n * sizeof(SavedCell));
                k += n;
            }
            return;
        }
    }
    // Blocks partly off the screen come here. An off-screen cell still takes its place in the
    // buffer, so the cells after it stay in step when restored.
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            if (k >= buffer.size()) return;
            const VideoCell& cell = CellAtIndex(CellIndex(r, c));
            // Character 0x41 with attribute 0x07 is stored as 0x0741.
            buffer[k++] = static_cast<SavedCell>(cell.ch | (cell.attr << 8));
        }
}

// Must be given the bounds used for saving, since the buffer holds no shape of its own. When the
// buffer runs out, the remaining cells stay as they are.
void RestoreBlock(int row1, int col1, int row2, int col2, std::span<const SavedCell> buffer) {
    size_t k = 0;
    if constexpr (CellIsSaved) {
        if (OnScreen(row1, col1, row2, col2)) {
            const auto width = static_cast<size_t>(std::max(col2 - col1 + 1, 0));
            for (int r = row1; r <= row2 && k < buffer.size(); ++r) {
                const size_t n = std::min(width, buffer.size() - k);
                std::memcpy(static_cast<void*>(Video().cells + CellIndex(r, col1)), buffer.data() + k,
                            n * sizeof(SavedCell));
                k += n;
            }
            return;
        }
    }
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            if (k >= buffer.size()) return;
            VideoCell& cell = CellAtIndex(CellIndex(r, c));
            cell.ch = static_cast<uint8_t>(buffer[k] & 0xFF);
            cell.attr = static_cast<uint8_t>(buffer[k] >> 8);
            ++k;
        }
}

// One check record for the whole program, made at the first call.
PopupCheck& PopupChecks() {
    static PopupCheck check;
    return check;
}

SavedBlock SaveCells(int row1, int col1, int row2, int col2) {
    if (PopupCheck& check = PopupChecks(); check.on) {
        const VideoCell* all = Video().cells;
        // Taken before the pop-up draws anything. The snapshots form a stack, and each close takes
        // the newest one.
        check.screensAtOpen.emplace_back(all, all + ScreenCells);
    }
    SavedBlock b{row1, col1, row2, col2, {}};
    // Reversed bounds leave the cell list empty, so saving and restoring then do nothing.
    // Otherwise the size is rows times columns: rows 3 to 5 and columns 10 to 19 need 30 cells.
    if (row2 >= row1 && col2 >= col1) b.cells.resize(static_cast<size_t>((row2 - row1 + 1) * (col2 - col1 + 1)));
    SaveBlock(row1, col1, row2, col2, b.cells);
    return b;
}

void RestoreCells(const SavedBlock& b) {
    RestoreBlock(b.row1, b.col1, b.row2, b.col2, b.cells);
    PopupCheck& check = PopupChecks();
    // The stack is empty when the check was switched on after the pop-up opened; there is nothing
    // to compare with then.
    if (!check.on || check.screensAtOpen.empty()) return;
    const std::vector<VideoCell> before = std::move(check.screensAtOpen.back());
    check.screensAtOpen.pop_back();
    // Stops at the first cell of the last row, so indexes 0 to 1919 are compared on an 80x25
    // screen.
    for (int i = 0; i < CellIndex(ScreenRows, 1); ++i) {
        const VideoCell& now = Video().cells[i];
        if (now.ch == before[static_cast<size_t>(i)].ch && now.attr == before[static_cast<size_t>(i)].attr) continue;
        // Only the first fault of all records its place: index 165 is row 3, column 6. The return
        // below means one close adds at most one fault, however many cells differ.
        if (check.faults++ == 0) {
            check.firstFaultRow = i / ScreenCols + 1;
            check.firstFaultCol = i % ScreenCols + 1;
        }
        return;
    }
}

// Draws the border only; the cells inside are left alone. Edges stop short of the corners, and the
// bottom row is drawn last, so it wins when row1 equals row2.
void DrawFrame(int row1, int col1, int row2, int col2, int style, int attr) {
    struct Style {
        uint8_t h, v, tl, tr, bl, br;
    };
    static constexpr Style styles[5] = {
        {0, 0, 0, 0, 0, 0},
        {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9},
        {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC},
        {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE},
        {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD},
    };
    Style s;
    if (style >= 1 && style <= 4) {
        s = styles[style];
    } else {
        // Any other style number is itself the character for the whole border, by its low byte:
        // 0x2A draws it in asterisks.
        auto n = static_cast<uint8_t>(style & 0xFF);
        s = {n, n, n, n, n, n};
    }
    // Both -1 and 255 have a low byte of 0xFF, and both mean that the colours stay.
    int a = ((attr & 0xFF) == 0xFF) ? -1 : (attr & 0xFF);
    // As PrintAt would put the one character, without a call for each.
    VideoCell* cells = Video().cells;
    auto put = [a, cells](int r, int c, uint8_t ch) {
        const int i = CellIndex(r, c);
        if (i < 0 || i >= ScreenCells) return;
        cells[i].ch = ch;
        if (a >= 0) cells[i].attr = static_cast<uint8_t>(a);
    };
    put(row1, col1, s.tl);
    for (int c = col1 + 1; c < col2; ++c) put(row1, c, s.h);
    put(row1, col2, s.tr);
    for (int r = row1 + 1; r < row2; ++r) {
        put(r, col1, s.v);
        put(r, col2, s.v);
    }
    put(row2, col1, s.bl);
    for (int c = col1 + 1; c < col2; ++c) put(row2, c, s.h);
    put(row2, col2, s.br);
}

// An empty list gives 0. Lengths are in bytes, one per cell.
int LongestItem(const std::vector<std::string>& items) {
    size_t longest = 0;
    for (const auto& s : items) longest = std::max(longest, s.size());
    return static_cast<int>(longest);
}

// Only records the state in Video(); the position is not checked against the screen.
void SetCursor(int row, int col, bool visible, int firstLine, int lastLine) {
    CursorState& c = Video().cursor;
    c.row = row;
    c.col = col;
    c.visible = visible;
    c.firstLine = firstLine;
    c.lastLine = lastLine;
}

// Keeps the position, so PrintAtCursor still prints at the same place.
void HideCursor() {
    CursorState& c = Video().cursor;
    SetCursor(c.row, c.col, false, 6, 7);
}

uint8_t AttrAt(int row, int col) { return CellAtIndex(CellIndex(row, col)).attr; }

// The result has exactly count characters, with sink contents for off-screen cells; a count of 0
// or less gives an empty string.
std::string ScreenText(int row, int col, int count) {
    std::string out;
    int start = CellIndex(row, col);
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(CellAtIndex(start + i).ch));
    return out;
}

int DetectAdapter() { return g_adapter; }
void SetDetectedAdapter(int code) { g_adapter = code; }

std::string DefaultColors(bool mono) {
    // clang-format off
    static constexpr uint8_t monoSet[23] = {0x07, 0x07, 0x0F, 0x07, 0x0F, 0x07, 0x70, 0x70,
                                            0x08, 0x78, 0x0F, 0x07, 0x70, 0x07, 0x70, 0x70,
                                            0x70, 0x70, 0x70, 0x07, 0x0F, 0x70, 0x7F};
    static constexpr uint8_t colourSet[23] = {0x01, 0x03, 0x0C, 0x04, 0x0E, 0x0A, 0x3E, 0x4E,
                                              0x07, 0x30, 0x0A, 0x03, 0x4F, 0x07, 0x60, 0x20,
                                              0x2F, 0x2E, 0x20, 0x4F, 0x0F, 0x70, 0x0F};
    // clang-format on
    const uint8_t* set = mono ? monoSet : colourSet;
    // The length is passed because the array has no terminating zero. The bytes are in table
    // order, ready for SetColorScheme.
    return std::string(reinterpret_cast<const char*>(set), 23);
}

ColorSchemeTable& Colors() { return g_colors; }

// Byte 0 goes to entry 1. Entries past the end of a short string get 0x70, and bytes after the
// 23rd are ignored.
void SetColorScheme(std::string_view bytes23) {
    for (int i = 1; i <= 23; ++i)
        g_colors.entry[i] = i - 1 < static_cast<int>(bytes23.size())
                                ? static_cast<uint8_t>(bytes23[static_cast<size_t>(i - 1)])
                                : 0x70;
}

void RecolourScreen(const ColorSchemeTable& before) {
    int map[256];
    // Colours that are in no entry of the old set map to themselves and so stay.
    for (int a = 0; a < 256; ++a) map[a] = a;
    // Going down from 23 lets the lowest entry write last and win: if entries 1, 2 and 4 were all
    // 0x07, that colour becomes the new entry 1.
    for (int i = 23; i >= 1; --i) map[before.entry[i]] = g_colors.entry[i];
    // One lookup per cell, so a new colour that equals another old one is not translated twice.
    for (VideoCell& c : Video().cells) c.attr = static_cast<uint8_t>(map[c.attr]);
    g_clock.attr = map[g_clock.attr & 0xFF];
}

std::string FormatClock(int hours, int minutes, int seconds) {
    char buf[16];
    // The remainder of a negative number is negative in C++, hence the second step: hour -1 gives
    // -1, then 23. Each part stays within two digits, so the buffer suffices.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", ((hours % 24) + 24) % 24, ((minutes % 60) + 60) % 60,
                  ((seconds % 60) + 60) % 60);
    return buf;
}

void ClockUpdate() {
    if (!g_clock.running) return;
    TimeOfDay t = CurrentTimeOfDay();
    int second = t.hours * 3600 + t.minutes * 60 + t.seconds;
    // The idle loop may call many times a second; the cells are rewritten only when the time has
    // changed.
    if (second == g_clock.lastSecond) return;
    g_clock.lastSecond = second;
    PrintAt(g_clock.row, g_clock.col, FormatClock(t.hours, t.minutes, t.seconds), g_clock.attr);
}

void ClockDisplay(int row, int col, int attr, int on) {
    if (on == 1) {
        g_clock.row = row;
        g_clock.col = col;
        g_clock.attr = attr;
        g_clock.running = true;
        // Forces a draw at once, even if the clock was stopped and restarted within the same
        // second.
        g_clock.lastSecond = -1;
        ClockUpdate();
        AddIdleHook(&ClockUpdate);
    } else if (on == 0) {
        g_clock.running = false;
        RemoveIdleHook(&ClockUpdate);
    }
}

}  // namespace qs
