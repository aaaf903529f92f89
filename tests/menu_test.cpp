/*
 * Runs MenuSelect on a three-item menu with keys queued beforehand, since the call reads keys
 * until one of them ends it. It returns the ending key and leaves the bar's place, counted from 1,
 * in the selection passed by reference. The drawing tests then read texts and colours off the
 * screen the finished call leaves behind.
 */
#include <gtest/gtest.h>

#include "support/ui_fixture.h"
#include "ui/menu.h"

using namespace qs;

namespace {

// A second value of -1 disables the first item. Letters go by position, so A, B and C stand for
// the three items.
std::vector<MenuItem> ThreeItems(bool firstDisabled) {
    return {{" Edit Current .CNF File", firstDisabled ? -1 : 0, 205},
            {" Create NEW .CNF File", 0, 207},
            {" Edit existing .CNF File", 0, 209}};
}

class MenuTest : public qs::testing::UiTest {};

}  // namespace

// A letter that chooses is reported as Enter, so the caller sees one result for both ways of
// choosing.
TEST_F(MenuTest, KeysMoveAndChooseAsTheRulesSay) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        bool firstDisabled;
        int start;
        KeyCode result;
        int selection;
    } cases[] = {
        {"Up on item 1 wraps to the last", {Key::Up, Key::Esc}, false, 1, Key::Esc, 3},
        {"Down on the last wraps to 1", {Key::Down, Key::Enter}, false, 3, Key::Enter, 1},
        {"Enter on a disabled item does nothing", {Key::Enter, Key::Esc}, true, 1, Key::Esc, 1},
        {"letter of a disabled item moves only", {Key::Down, 'a', Key::Esc}, true, 1, Key::Esc, 1},
        {"d beyond the items moves to the last", {'d', Key::Esc}, false, 1, Key::Esc, 3},
        {"b chooses at once", {'b'}, false, 1, Key::Enter, 2},
        {"C chooses at once", {'C'}, false, 1, Key::Enter, 3},
        {"a key without meaning keeps the bar", {'7', Key::Esc}, false, 2, Key::Esc, 2},
        {"Home and End", {Key::End, Key::Home, Key::Esc}, false, 2, Key::Esc, 1},
        {"PgDn", {Key::PgDn, Key::Enter}, false, 1, Key::Enter, 3},
        {"Esc keeps the selection", {Key::Esc}, false, 2, Key::Esc, 2},
    };
    for (const Case& c : cases) {
        // Keys left over from a failed case would otherwise be read by the next one.
        ClearScriptedKeys();
        ScriptKeys(c.keys);
        int selection = c.start;
        KeyCode key = MenuSelect(ThreeItems(c.firstDisabled), selection);
        EXPECT_EQ(key, c.result) << c.what;
        EXPECT_EQ(selection, c.selection) << c.what;
        // Keys still queued would mean that the menu ended too early, as when Enter on a disabled
        // item chose it and left Esc unread.
        EXPECT_EQ(ScriptedKeysLeft(), 0u) << c.what;
    }
}

TEST_F(MenuTest, DrawsItemsPaddedWithBarColours) {
    // Down takes the bar off the disabled first item, so row 9 has to be repainted and row 10
    // carries the bar.
    ScriptKeys({Key::Down, Key::Esc});
    int selection = 1;
    MenuSelect(ThreeItems(true), selection);
    // Letters at column 22, texts at 24 padded to the longest text plus one.
    EXPECT_EQ(ScreenText(9, 22, 1), "A");
    // The longest text has 24 characters, so each is padded to 25; this one has 21 and gets four
    // blanks.
    EXPECT_EQ(ScreenText(10, 24, 25), " Create NEW .CNF File    ");
    EXPECT_EQ(AttrAt(9, 22), Color(ColorRole::MenuItemOff)) << "disabled item colour";
    EXPECT_EQ(AttrAt(9, 24), Color(ColorRole::MenuItemOff)) << "old bar repainted in the item colour";
    EXPECT_EQ(AttrAt(10, 24), Color(ColorRole::MenuBar));
    EXPECT_EQ(AttrAt(10, 48), Color(ColorRole::MenuBar)) << "bar covers the padded width";
    // The bar covers columns 24 to 48, which makes this the first column past it.
    EXPECT_EQ(AttrAt(10, 49), 0x07);
    EXPECT_EQ(AttrAt(11, 22), Color(ColorRole::MenuItem));
}

TEST_F(MenuTest, BarOnADisabledItemUsesItsOwnColour) {
    // Esc alone leaves the bar where it started, on the disabled item.
    ScriptKeys({Key::Esc});
    int selection = 1;
    MenuSelect(ThreeItems(true), selection);
    EXPECT_EQ(AttrAt(9, 30), Color(ColorRole::MenuBarOff));
}
