/*
 * Dirties the first cell, then checks that a reset restores blank defaults.
 */
#include <gtest/gtest.h>

#include "platform/video.h"

TEST(Video, ResetGivesBlankScreen) {
    qs::Video().cells[0].ch = 'X';
    qs::ResetVideo();
    EXPECT_EQ(qs::Video().cells[0].ch, ' ');
    EXPECT_EQ(qs::Video().cells[qs::ScreenCells - 1].attr, 0x07);
}
