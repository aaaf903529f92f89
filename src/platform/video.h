// The stand-in for the PC's text-mode screen memory: 25 rows of 80 cells,
// each a code page 437 character byte and a PC attribute byte. Everything the
// program shows is written here; the terminal layer presents it.
#pragma once
#include <cstdint>

namespace qs {

constexpr int ScreenRows = 25;
constexpr int ScreenCols = 80;
constexpr int ScreenCells = ScreenRows * ScreenCols;

struct VideoCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
};

struct CursorState {
    int row = 1;  // 1-based
    int col = 1;
    bool visible = false;
    int firstLine = 6;  // scan lines of an 8-line cell: 6-7 underline, 4-7 half block
    int lastLine = 7;
};

struct VideoState {
    VideoCell cells[ScreenCells];
    CursorState cursor;
};

// The one screen of the program. Tests may reset it with ResetVideo().
VideoState& Video();
void ResetVideo();

// Index of a 1-based (row, col) in the cell array.
inline int CellIndex(int row, int col) { return (row - 1) * ScreenCols + (col - 1); }

}  // namespace qs
