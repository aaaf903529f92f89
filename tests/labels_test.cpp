// F2 on a bracketed value: where it leads, and what it says when it leads
// nowhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/labels.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "script/label_jump.h"
#include "support/ui_fixture.h"
#include "ui/screen.h"

namespace qs {
namespace {

using namespace std::string_literals;

// Line numbers are those of the script (1-based).
// clang-format off
const std::vector<ScriptLine> Script = {
    {":HERE", ""},                 // 1
    {"$", ""},                     // 2
    {"B;1;;;[Start];[skip]", ""},  // 3: the line the values come from
    {": START", ""},               // 4: the blank is part of the name
    {":start  \0 "s, ""},          // 5
    {":START", ""},                // 6
    {"$ again", ""},               // 7
    {":N#", ""},                   // 8
    {":Dup", ""},                  // 9
    {"?Question", "T;1"},          // 10
    {":DUP", ""},                  // 11
    {":A\xFF" "B", ""},            // 12: as a space is stored in a value
    {":A B", ""},                  // 13
    {":S", ""},                    // 14
    {":skipa", ""},                // 15
    {":", ""},                     // 16
    {" :LATE", ""},                // 17: not a label line
    {"#:LATE", ""},                // 18
};
// clang-format on

TEST(LabelTarget, WhereAValueLeads) {
    using K = LabelJumpKind;
    struct Case {
        std::string value;
        int current;
        bool fromStart;
        LabelJumpKind kind;
        int line;           // Found only
        std::string shown;  // NotFound only
    };
    // clang-format off
    const Case cases[] = {
        {"[Start]", 3, false, K::Found, 5, ""},
        {"[START]  \0"s, 3, false, K::Found, 5, ""},
        {"[START]", 6, false, K::Found, 6, ""},   // the search includes the current line
        {"[START]", 7, false, K::NotFound, 0, "START"},
        {"[ START]", 3, false, K::Found, 4, ""},
        {"[SKIP]", 3, false, K::Found, 7, ""},
        {"[skipall]", 1, false, K::Found, 2, ""},
        {"[SkipAll]", 8, false, K::NotFound, 0, "$"},
        // Skipping runs forward whatever the label setting says.
        {"[SKIP]", 8, true, K::NotFound, 0, "$"},
        {"[skipall]", 3, true, K::Found, 7, ""},
        {"[here]", 3, false, K::NotFound, 0, "HERE"},   // above: not found ...
        {"[here]", 3, true, K::Found, 1, ""},           // ... unless searched from the start
        {"[N#]", 3, false, K::Found, 8, ""},
        {"[dup]", 3, false, K::Found, 9, ""},
        {"[dup]", 10, false, K::Found, 11, ""},
        {"[A\xFF" "B]", 3, false, K::Found, 12, ""},
        {"[A B]", 3, false, K::Found, 13, ""},
        // Only whole reserved words are reserved.
        {"[S]", 3, false, K::Found, 14, ""},
        {"[SKIPA]", 3, false, K::Found, 15, ""},
        {"[]", 3, false, K::Found, 16, ""},
        {"[LATE]", 3, false, K::NotFound, 0, "LATE"},
        {"[\x82t\xE9]", 3, false, K::NotFound, 0, "\x82T\xE9"},   // only a-z are upper-cased
        {"[STOP]", 3, false, K::Stop, 0, ""},
        {"[stop]", 3, true, K::Stop, 0, ""},
        {"[End]", 3, false, K::End, 0, ""},
        {"[START]", 19, false, K::NotFound, 0, "START"},
        {"[START]", 0, false, K::Found, 5, ""},
        {"[ABC", 3, false, K::NotALabel, 0, ""},
        {"[ABC] x", 3, false, K::NotALabel, 0, ""},
        {"[ABC]\t", 3, false, K::NotALabel, 0, ""},
        {"", 3, false, K::NotALabel, 0, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.value + "\" from line " + std::to_string(c.current) +
                     (c.fromStart ? ", from the start" : ""));
        const LabelJump j = FindLabelTarget(Script, c.current, c.value, c.fromStart);
        EXPECT_EQ(j.kind, c.kind);
        EXPECT_EQ(j.line, c.line);
        EXPECT_EQ(j.shown, c.shown);
    }
    EXPECT_EQ(FindLabelTarget({}, 1, "[X]", true).kind, K::NotFound);
}

std::string g_rows[2];
void CaptureMessageRows() {
    g_rows[0] = ScreenText(20, 6, 30);
    g_rows[1] = ScreenText(21, 6, 30);
}

class LabelJumpTest : public qs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_rows[0].clear();
        g_rows[1].clear();
        AddIdleHook(&CaptureMessageRows);
    }
    void TearDown() override {
        RemoveIdleHook(&CaptureMessageRows);
        UiTest::TearDown();
    }
};

std::string Padded(std::string text) {
    text.resize(30, ' ');
    return text;
}

TEST_F(LabelJumpTest, MessagesAndTheNewCurrentLine) {
    struct Case {
        std::string value;
        std::string row20;  // a box with two lines starts a row higher
        std::string row21;
    };
    const Case cases[] = {
        {"[ABC] x", "This is NOT a valid Label", "\"[ABC] x\""},
        {"[STOP]", "", "This will end this level."},
        {"[end]", "", "This will end all level."},
        {"[here]", "Label NOT found!", "\"HERE\""},
        {"[SKIP]", "Label NOT found!", "\"$\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ScriptKeys({' '});
        Speaker() = SpeakerLog{};
        EXPECT_EQ(JumpToLabel(Script, 8, c.value, false), 8);
        EXPECT_EQ(ScriptedKeysLeft(), 0u);
        EXPECT_EQ(Speaker().lastFrequency, 4096);
        if (!c.row20.empty()) {
            EXPECT_EQ(g_rows[0], Padded(c.row20));
        }
        EXPECT_EQ(g_rows[1], Padded(c.row21));
    }
    // A found target says nothing (no key is scripted: a message would throw).
    EXPECT_EQ(JumpToLabel(Script, 8, "[dup]", false), 9);
    EXPECT_EQ(JumpToLabel(Script, 8, "[here]", true), 1);
}

}  // namespace
}  // namespace qs
