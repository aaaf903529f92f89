// The list window: every list scrolls with the arrows, PgUp/PgDn and
// Home/End, pick list or not, and its footer tells which rows are shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "support/ui_fixture.h"
#include "ui/listwin.h"
#include "ui/screen.h"

using namespace qs;

namespace {

// The window's first row and its footer, each time a key is about to be read.
std::vector<std::string> g_first, g_foot;
void TakeRows() {
    g_first.push_back(ScreenText(4, 4, 20));
    g_foot.push_back(ScreenText(22, 4, 74));
}

class ListWin : public qs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_first.clear();
        g_foot.clear();
        AddIdleHook(&TakeRows);
    }
    void TearDown() override {
        RemoveIdleHook(&TakeRows);
        UiTest::TearDown();
    }
};

std::vector<ListRow> Rows(int n) {
    std::vector<ListRow> rows;
    for (int i = 1; i <= n; ++i) rows.push_back({"row " + std::to_string(i), -1});
    return rows;
}

// What follows the key line: "1-18 of 22".
std::string Range(std::string foot) {
    foot.erase(foot.find_last_not_of(' ') + 1);
    return foot.substr(foot.rfind("  ") + 2);
}

TEST_F(ListWin, EveryListScrollsAndItsFooterShowsTheRange) {
    struct Case {
        bool pick;
        int count;
        std::vector<KeyCode> keys;
        std::vector<std::string> first;  // the top row before each key and after the last
        std::vector<std::string> range;
    } cases[] = {
        // A list that is only read moves by whole rows and pages.
        {false,
         22,
         {Key::Down, Key::PgDn, Key::Up, Key::End, Key::Home, Key::PgDn, Key::PgUp, Key::Esc},
         {"row 1", "row 2", "row 5", "row 4", "row 5", "row 1", "row 5", "row 1"},
         {"1-18 of 22", "2-19 of 22", "5-22 of 22", "4-21 of 22", "5-22 of 22", "1-18 of 22", "5-22 of 22",
          "1-18 of 22"}},
        {false,
         136,
         {Key::PgDn, Key::PgDn, Key::Down, Key::End, Key::Up, Key::Esc},
         {"row 1", "row 19", "row 37", "row 38", "row 119", "row 118"},
         {"1-18 of 136", "19-36 of 136", "37-54 of 136", "38-55 of 136", "119-136 of 136", "118-135 of 136"}},
        // A pick list follows its bar.
        {true,
         22,
         {Key::End, Key::Home, Key::PgDn, Key::PgDn, Key::Up, Key::Esc},
         {"row 1", "row 5", "row 1", "row 2", "row 5", "row 5"},
         {"1-18 of 22", "5-22 of 22", "1-18 of 22", "2-19 of 22", "5-22 of 22", "5-22 of 22"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.pick ? " pick" : " read"));
        g_first.clear();
        g_foot.clear();
        ScriptKeys(c.keys);
        const ListChoice choice = ListWindow("Title", Rows(c.count), 0, c.pick, "Keys");
        EXPECT_EQ(choice.key, Key::Esc);
        ASSERT_EQ(g_first.size(), c.first.size());
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(g_first[i].substr(0, g_first[i].find_last_not_of(' ') + 1), c.first[i]) << i;
            EXPECT_EQ(Range(g_foot[i]), c.range[i]) << i << ": " << g_foot[i];
        }
    }
}

TEST_F(ListWin, ALongKeyLineLeavesTheRangeInSight) {
    ScriptKeys({Key::End, Key::Esc});
    ListWindow("Title", Rows(99), 0, true, std::string(80, 'k'));
    ASSERT_EQ(g_foot.size(), 2u);
    EXPECT_EQ(Range(g_foot[1]), "82-99 of 99") << g_foot[1];
}

}  // namespace
