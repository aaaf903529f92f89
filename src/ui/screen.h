// Screen output: text, attributes, blocks, frames and the cursor, all drawn
// into the program's 80x25 cell buffer. Rows and columns count from 1; a
// negative attribute keeps the colours already on the screen.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video.h"

namespace qs {

using SavedCell = uint16_t;  // character byte first (low), then attribute (high)

void ClearBlock(int row1, int col1, int row2, int col2, int attr);
void PaintAttr(int row, int col, int count, int attr);
void PrintAt(int row, int col, std::string_view text, int attr);
// The last cell of a field whose stored value goes on past it.
constexpr char MoreMark = '\xAF';
void PrintAtCursor(std::string_view text, int attr);
void SaveBlock(int row1, int col1, int row2, int col2, std::span<SavedCell> buffer);
void RestoreBlock(int row1, int col1, int row2, int col2, std::span<const SavedCell> buffer);
// The cells under a pop-up, kept by the pop-up itself so that pop-ups can
// open over one another in any order and each puts back exactly its own.
struct SavedBlock {
    int row1 = 1, col1 = 1, row2 = 0, col2 = 0;
    std::vector<SavedCell> cells;
};
SavedBlock SaveCells(int row1, int col1, int row2, int col2);
void RestoreCells(const SavedBlock& block);

// A check for tests and fuzzers: switched on, every pop-up must leave the
// screen as it found it when it closes. What a pop-up draws outside the cells
// it keeps, or what is drawn under it while it is open, then counts as a
// fault. The status line (row 25) is left out: its clock and lock indicators
// run on their own.
struct PopupCheck {
    bool on = false;
    int faults = 0;
    int firstFaultRow = 0, firstFaultCol = 0;
    std::vector<std::vector<VideoCell>> screensAtOpen;
};
PopupCheck& PopupChecks();
void DrawFrame(int row1, int col1, int row2, int col2, int style, int attr);
int LongestItem(const std::vector<std::string>& items);
void SetCursor(int row, int col, bool visible, int firstLine, int lastLine);
uint8_t AttrAt(int row, int col);

// The two cursor shapes of the field editor.
inline void ShowInsertCursor(int row, int col) { SetCursor(row, col, true, 4, 7); }
inline void ShowOverwriteCursor(int row, int col) { SetCursor(row, col, true, 6, 7); }
void HideCursor();

// Text of a run of cells, for tests and diagnostics.
std::string ScreenText(int row, int col, int count);

// Adapter codes: we report one fixed code per kind of terminal.
constexpr int AdapterMonoText = 1;
constexpr int AdapterVgaColour = 7;
int DetectAdapter();
void SetDetectedAdapter(int code);

// Built-in colour sets (23 attribute bytes).
std::string DefaultColors(bool mono);

// The 23 entries of the colour table, named by what the screens paint with
// them. Each value is the entry's place in the table, and in the colour file.
enum class ColorRole : uint8_t {
    Frame = 1,       // the title screen's frame, a prompt's frame, the F1 marker without help, list frames
    StatusLine = 2,  // the status line, its clock and lock keys; the file name of the file list
    Title = 3,       // the title line; the kind of editor in the header
    MenuWindow = 4,  // the menu window; a message window's frame
    MenuHeading = 5,
    MenuItem = 6,     // an enabled menu item; the entries of the file list
    MenuBar = 7,      // the bar on an enabled item; the current entry of the file list
    MenuHint = 8,     // the hint line under the menu
    MenuItemOff = 9,  // a disabled menu item
    MenuBarOff = 10,  // the bar on a disabled item
    Window = 11,      // the background of the editing and pop-up windows
    Value = 12,       // a field value not being edited; prompt texts
    Highlight = 13,   // the field being edited; a prompt's answer mark; the chosen row of a list
    Label = 14,       // labels and fixed texts of forms and headers; the title screen
    KeyBar = 15,      // the key help texts
    HelpFrame = 16,   // a help window's frame; a "$" line in the line list
    Spare17 = 17,     // entries 17, 18, 22 and 23 are carried for the colour file alone
    Spare18 = 18,
    HelpBackground = 19,
    HelpText = 20,
    HelpMarker = 21,  // the F1 marker when the field has help
    Spare22 = 22,
    Spare23 = 23,
};
constexpr int ColorRoleCount = 23;

struct ColorSchemeTable {
    uint8_t entry[ColorRoleCount + 1] = {};  // by ColorRole; index 0 unused
};
ColorSchemeTable& Colors();
inline int Color(ColorRole role) { return Colors().entry[static_cast<int>(role)]; }
void SetColorScheme(std::string_view bytes23);
// After the colour set changed under a drawn screen: every cell (and the
// clock) in a colour of the old set takes the same entry's colour in the new
// one; where two entries of the old set shared a colour, the first counts.
void RecolourScreen(const ColorSchemeTable& before);

// Live clock in 8 cells: switch 1 starts, 0 stops (the last time stays).
void ClockDisplay(int row, int col, int attr, int on);
// Formats a time of day as HH:MM:SS.
std::string FormatClock(int hours, int minutes, int seconds);
// Rewrites the clock cells when it runs; called by the idle loop.
void ClockUpdate();

}  // namespace qs
