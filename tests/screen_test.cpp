/*
 * Drives the text screen through its drawing calls and then reads characters and attribute bytes
 * back to check them. Positions are row then column, counted from 1, on a grid of 25 rows by 80
 * columns, and blocks name their first and last row and column inclusively. An attribute of -1
 * tells a drawing call to work from the colours already there. The cells, the pop-up check and the
 * colour scheme are reached through free functions rather than passed in, so tests that loop over
 * cases reset what the previous case left.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "platform/clock.h"
#include "support/ui_fixture.h"
#include "ui/screen.h"

using namespace qs;

class ScreenTest : public qs::testing::UiTest {};

TEST_F(ScreenTest, PrintAtKeepsOrSetsAttributesAndWrapsRows) {
    // The count runs on across the row end: four cells from column 79 are 79 and 80 of row 3, then
    // 1 and 2 of row 4.
    PaintAttr(3, 79, 4, 0x4F);
    PrintAt(3, 79, "ABCD", -1);
    EXPECT_EQ(ScreenText(3, 79, 2), "AB");
    EXPECT_EQ(ScreenText(4, 1, 2), "CD");
    EXPECT_EQ(AttrAt(4, 2), 0x4F);
    PrintAt(5, 1, "xy", 0x1E);
    EXPECT_EQ(AttrAt(5, 2), 0x1E);
    // An empty text covers no cell, so its attribute 07h lands nowhere and 1Eh stays.
    PrintAt(5, 1, "", 0x07);
    EXPECT_EQ(AttrAt(5, 1), 0x1E);
    // Writing past the last cell drops the rest instead of leaving the screen.
    PrintAt(25, 79, "123", 0x07);
    EXPECT_EQ(ScreenText(25, 79, 2), "12");
}

TEST_F(ScreenTest, PaintAttrSwapsHalvesWithNegativeAttribute) {
    PaintAttr(1, 1, 3, 0x1E);
    // Here -1 exchanges the two hex digits of each attribute, 1Eh to E1h, so a second call
    // restores the first value.
    PaintAttr(1, 1, 3, -1);
    EXPECT_EQ(AttrAt(1, 2), 0xE1);
    PaintAttr(1, 1, 3, -1);
    EXPECT_EQ(AttrAt(1, 3), 0x1E);
    PaintAttr(1, 1, 0, 0x70);
    EXPECT_EQ(AttrAt(1, 1), 0x1E);
}

TEST_F(ScreenTest, ClearBlockWithKeptAttributes) {
    PrintAt(2, 2, "XXXX", 0x4F);
    // Columns 2 to 3 are two cells, so the last two of the four X remain.
    ClearBlock(2, 2, 2, 3, -1);
    EXPECT_EQ(ScreenText(2, 2, 4), "  XX");
    EXPECT_EQ(AttrAt(2, 2), 0x4F);
    ClearBlock(2, 2, 2, 2, 0x07);
    EXPECT_EQ(AttrAt(2, 2), 0x07);
}

TEST_F(ScreenTest, FramesInEveryStyle) {
    // clang-format off
    struct Case {
        // Styles 1 to 4 pick line-drawing sets; 32 and 219 are themselves the character codes (20h
        // and DBh) used for every part of the frame.
        int style;
        const char* top;      // corners and horizontal
        const char* side;
    } cases[] = {
        {1, "\xDA\xC4\xBF", "\xB3"},  {2, "\xC9\xCD\xBB", "\xBA"}, {3, "\xD5\xCD\xB8", "\xB3"},
        {4, "\xD6\xC4\xB7", "\xBA"},  {32, "   ", " "},            {219, "\xDB\xDB\xDB", "\xDB"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Without a blank screen, the interior check could not tell an untouched cell from an
        // earlier case's drawing.
        ResetVideo();
        DrawFrame(2, 2, 4, 4, c.style, 0x17);
        EXPECT_EQ(ScreenText(2, 2, 3), c.top) << c.style;
        EXPECT_EQ(ScreenText(3, 2, 1), c.side) << c.style;
        EXPECT_EQ(ScreenText(3, 3, 1), " ") << "interior untouched";
        EXPECT_EQ(AttrAt(4, 4), 0x17);
    }
    PaintAttr(6, 1, 80, 0x4E);
    DrawFrame(6, 1, 8, 10, 1, -1);
    EXPECT_EQ(AttrAt(6, 5), 0x4E) << "attribute -1 keeps the colours";
}

TEST_F(ScreenTest, SaveAndRestoreGiveTheCellsBack) {
    // Each row gets its own letter and its own number as attribute, so a cell restored to the
    // wrong row shows up in either byte.
    for (int r = 1; r <= 25; ++r) PrintAt(r, 1, std::string(80, static_cast<char>('A' + r)), r);
    VideoState before = Video();
    std::array<SavedCell, ScreenCells> buffer{};
    SaveBlock(5, 10, 12, 60, buffer);
    ClearBlock(5, 10, 12, 60, 0x70);
    DrawFrame(5, 10, 12, 60, 2, 0x1F);
    RestoreBlock(5, 10, 12, 60, buffer);
    EXPECT_EQ(0, std::memcmp(before.cells, Video().cells, sizeof before.cells));
    // The saved layout: character byte low, attribute high, row by row.
    EXPECT_EQ(buffer[0], static_cast<SavedCell>(('A' + 5) | (5 << 8)));
    // Columns 10 to 60 are 51 cells, so index 51 is the first cell of row 6.
    EXPECT_EQ(buffer[51], static_cast<SavedCell>(('A' + 6) | (6 << 8)));
}

// A block partly off the screen is cleared only where it lies on it, and a
// buffer shorter than the block takes and gives back its first cells, row
// by row, leaving the rest alone.
TEST_F(ScreenTest, BlocksAtTheEdgeAndShortBuffers) {
    for (int r = 1; r <= 25; ++r) PrintAt(r, 1, std::string(80, static_cast<char>('A' + r)), r);
    // Only rows 1 to 2 and columns 78 to 80 of this block exist.
    ClearBlock(-1, 78, 2, 90, 0x70);
    EXPECT_EQ(ScreenText(1, 77, 4), "B   ");
    EXPECT_EQ(AttrAt(2, 80), 0x70);
    EXPECT_EQ(ScreenText(3, 78, 3), "DDD");
    ClearBlock(24, 1, 30, 2, -1);
    EXPECT_EQ(ScreenText(25, 1, 3), "  Z");
    EXPECT_EQ(AttrAt(25, 1), 25) << "attribute -1 keeps the colours";

    std::array<SavedCell, 5> shortBuffer{};
    SaveBlock(10, 10, 12, 12, shortBuffer);  // 3 x 3 cells, 5 saved
    EXPECT_EQ(shortBuffer[3], static_cast<SavedCell>(('A' + 11) | (11 << 8)));
    ClearBlock(10, 10, 12, 12, 0x70);
    // Five cells are all of row 10 and two of row 11, so column 12 of row 11 keeps the cleared
    // 70h.
    RestoreBlock(10, 10, 12, 12, shortBuffer);
    EXPECT_EQ(ScreenText(10, 10, 3), "KKK");
    EXPECT_EQ(ScreenText(11, 10, 3), "LL ");
    EXPECT_EQ(ScreenText(12, 10, 3), "   ");
    EXPECT_EQ(AttrAt(11, 11), 11);
    EXPECT_EQ(AttrAt(11, 12), 0x70);
    // Off the screen: the cells on it come back, the others are dropped.
    std::array<SavedCell, 12> edge{};
    // Two rows of six cells fill the buffer, though only columns 79 and 80 of row 25 are real.
    SaveBlock(25, 79, 26, 84, edge);
    ClearBlock(25, 79, 25, 80, 0x70);
    RestoreBlock(25, 79, 26, 84, edge);
    EXPECT_EQ(ScreenText(25, 79, 2), "ZZ");
    EXPECT_EQ(AttrAt(25, 80), 25);
}

TEST_F(ScreenTest, PopupCheckFindsWhatAPopupLeftBehind) {
    // Each case opens a pop-up over rows 5..12 (and one inside it), draws,
    // and closes them; the check counts a screen that did not come back.
    struct Case {
        const char* what;
        int drawRow, drawCol;  // one cell drawn while the pop-ups are open
        bool inner;            // a second pop-up opened and closed inside the first
        int faults;
    };
    const Case cases[] = {
        {"inside the pop-up", 6, 20, false, 0},
        {"outside it", 3, 3, false, 1},
        {"on the status line", 25, 40, false, 0},
        {"inside a nested pop-up", 7, 30, true, 0},
        {"under a nested pop-up: the nested one sees it", 10, 50, true, 1},
        {"outside both: each sees it", 4, 1, true, 2},
    };
    for (const Case& c : cases) {
        PopupChecks() = PopupCheck{};
        PopupChecks().on = true;
        const SavedBlock outer = SaveCells(5, 10, 12, 60);
        ClearBlock(5, 10, 12, 60, 0x70);
        SavedBlock inner;
        if (c.inner) inner = SaveCells(6, 15, 8, 40);
        PrintAt(c.drawRow, c.drawCol, "!", -1);
        // The nested block closes first. A mark at row 10, column 50 is foreign to it but lies
        // within the outer block, which restores that cell, hence one fault and not two.
        if (c.inner) RestoreCells(inner);
        RestoreCells(outer);
        EXPECT_EQ(PopupChecks().faults, c.faults) << c.what;
        EXPECT_TRUE(PopupChecks().screensAtOpen.empty()) << c.what;
        // Wipes a mark drawn outside the pop-ups, which restoring them leaves in place.
        ClearBlock(1, 1, 25, 80, 0x07);
    }
    // Discards the faults provoked on purpose and leaves the check switched on.
    PopupChecks() = PopupCheck{};
    PopupChecks().on = true;
}

TEST_F(ScreenTest, DefaultColourSets) {
    std::string mono = DefaultColors(true), colour = DefaultColors(false);
    // Stops the test here on a wrong size, before index 22 is read.
    ASSERT_EQ(mono.size(), 23u);
    EXPECT_EQ(mono.substr(0, 3), "\x07\x07\x0F");
    EXPECT_EQ(static_cast<uint8_t>(mono[22]), 0x7F);
    EXPECT_EQ(colour.substr(0, 3), "\x01\x03\x0C");
    EXPECT_EQ(static_cast<uint8_t>(colour[22]), 0x0F);
    SetColorScheme("\x01\x02");
    EXPECT_EQ(Color(ColorRole::StatusLine), 2);
    EXPECT_EQ(Color(ColorRole::Title), 0x70) << "a short colour file leaves 70h";
}

TEST_F(ScreenTest, LongestItem) {
    EXPECT_EQ(LongestItem({}), 0);
    EXPECT_EQ(LongestItem({"", ""}), 0);
    EXPECT_EQ(LongestItem({"ab", "abcd", "a"}), 4);
}

TEST_F(ScreenTest, ClockShowsPinnedTimeAndRollsOver) {
    TimeOfDay t{23, 59, 59};
    PinClock(&t, nullptr);
    ClockDisplay(25, 5, 0x03, 1);
    EXPECT_EQ(ScreenText(25, 5, 8), "23:59:59");
    EXPECT_EQ(AttrAt(25, 12), 0x03);
    t = {0, 0, 0};
    PinClock(&t, nullptr);
    // The running clock repaints from the idle hooks, so the new time appears only after they run.
    RunIdleHooks();
    EXPECT_EQ(ScreenText(25, 5, 8), "00:00:00");
    ClockDisplay(25, 5, 0x03, 0);
    t = {7, 8, 9};
    PinClock(&t, nullptr);
    RunIdleHooks();
    EXPECT_EQ(ScreenText(25, 5, 8), "00:00:00") << "a stopped clock keeps the last time";
    PinClock(nullptr, nullptr);
    EXPECT_EQ(FormatClock(9, 5, 3), "09:05:03");
}
