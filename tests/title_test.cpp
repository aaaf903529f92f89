#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "shell/edit_session.h"
#include "shell/title.h"
#include "support/dos_tempdir.h"
#include "support/ui_fixture.h"

using namespace qs;

namespace {
class TitleTest : public qs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        TimeOfDay t{9, 5, 7};
        CalendarDate d{2026, 12, 22};
        PinClock(&t, &d);
    }
    void TearDown() override {
        StatusIndicators(false);
        PinClock(nullptr, nullptr);
        UiTest::TearDown();
    }
};
}  // namespace

TEST_F(TitleTest, FramedTitleScreen) {
    DrawTitleScreen();
    EXPECT_EQ(ScreenText(1, 1, 2), "\xC9\xCD");
    EXPECT_EQ(AttrAt(1, 1), Color(ColorRole::Frame));
    EXPECT_EQ(ScreenText(2, 28, 23), "Querioscan Editor v1.01");
    EXPECT_EQ(AttrAt(2, 28), Color(ColorRole::Title));
    EXPECT_EQ(ScreenText(6, 36, 9), "Main Menu");
    EXPECT_EQ(AttrAt(6, 36), Color(ColorRole::MenuHeading));
    EXPECT_EQ(AttrAt(6, 59), Color(ColorRole::MenuItem));
    EXPECT_EQ(AttrAt(6, 75), Color(ColorRole::MenuWindow)) << "only 16 cells take the item colour";
    EXPECT_EQ(ScreenText(7, 6, 2), "\xC7\xC4");
    EXPECT_EQ(ScreenText(7, 75, 1), "\xB6");
    EXPECT_EQ(AttrAt(7, 6), Color(ColorRole::MenuWindow)) << "separator keeps the window colour";
    EXPECT_EQ(ScreenText(5, 6, 1), "\xD6");
    EXPECT_EQ(ScreenText(24, 7, 10), "   Use arr");
    EXPECT_EQ(AttrAt(24, 7), Color(ColorRole::MenuHint));
    EXPECT_EQ(ScreenText(25, 4, 10), " 09:05:07 ");
    EXPECT_EQ(ScreenText(25, 17, 10), " 12-22-26 ");
    EXPECT_EQ(ScreenText(25, 48, 31), " caps: OFF  num: OFF  ins: OFF ");
    EXPECT_EQ(AttrAt(25, 50), Color(ColorRole::StatusLine));
    EXPECT_EQ(ScreenText(25, 34, 11), " F1 = Help ") << "the menu's key bar shows the F1 marker";
}

TEST_F(TitleTest, WithoutFramesNoStatusLine) {
    Ui().framesOn = false;
    DrawTitleScreen();
    EXPECT_EQ(ScreenText(1, 1, 2), "  ");
    // Only the junction becomes a space; the separator's horizontal line stays.
    EXPECT_EQ(ScreenText(7, 6, 2), " \xC4");
    EXPECT_EQ(ScreenText(7, 75, 1), " ");
    EXPECT_EQ(ScreenText(25, 4, 10), "          ");
    EXPECT_EQ(ScreenText(25, 48, 10), "          ");
}

TEST_F(TitleTest, AFileChosenFromTheListBecomesTheCurrentOne) {
    qstest::TempDir dir;
    dir.Put("A.CNF", "\r\n\r\n;QUERIOSCAN\r\n");
    DosInitWith("C=" + dir.path, dir.path);
    EditSession session;
    WireEditSession(session, "C:\\");
    session.menu.browse = {"C:", "\\"};
    // C opens the list, Enter takes A.CNF, Esc leaves it unchanged: the menu
    // then offers "Edit Current .CNF File" for it.
    ScriptKeys({'c', Key::Enter, Key::Esc});
    EXPECT_THROW(MainLoop(session), KeysExhausted);
    EXPECT_EQ(session.menu.cnfName, "C:\\A.CNF");
    EXPECT_EQ(session.menu.cnfState, CnfState::Loaded);
    EXPECT_EQ(AttrAt(9, 22), Color(ColorRole::MenuItem)) << "the first item is enabled";
    DosInit();
}
