/*
 * Checks how key codes are matched against bit sets and turned into strings, how the lock-key
 * words on the screen follow a scripted Ins, and when the speaker sounds. The display test needs
 * the UI fixture, because it feeds keys through ReadKey and reads the outcome back from the
 * screen. The speaker test sets the shared wait mode and log itself.
 */
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "support/ui_fixture.h"
#include "ui/keys.h"

using namespace qs;

TEST(KeySetTest, MembershipByBitAndClass) {
    struct Case {
        KeyCode key;
        KeySet set;
        bool member;
    } cases[] = {
        {0, KeyBit::NoKey, true},
        {0, ~KeyBit::NoKey, false},
        {Key::Esc, KeyBit::Esc, true},
        {Key::Esc, KeyBit::OtherControl, false},
        {Key::Enter, KeyBit::OtherControl, false},
        {Key::Tab, KeyBit::OtherControl, false},
        {Key::Backspace, KeyBit::OtherControl, false},
        {1, KeyBit::OtherControl, true},
        {Key::CtrlC, KeyBit::CtrlC, true},
        {Key::AltR, KeyBit::OtherExtended, true},
        {Key::AltR, KeyBit::FunctionKeys, false},
        {Key::F2, KeyBit::FunctionKeys, true},
        {Key::AltF1, KeyBit::FunctionKeys, true},
        {Key::F12, KeyBit::FunctionKeys, true},
        {Key::CtrlPgUp, KeyBit::CtrlPgUp, true},
        {Key::CtrlPgUp, KeyBit::FunctionKeys | KeyBit::OtherExtended, false},
        {'7', 0xFFFFFFFFu, false},
        {' ', 0xFFFFFFFFu, false},
        {'+', 0xFFFFFFFFu, false},
        {200, 0xFFFFFFFFu, false},
        {'q', KeyBit::Letters, true},
        {'Q', KeyBit::Letters, true},
        {Key::Up, KeyBit::Up, true},
        {Key::Up, KeyBit::Down, false},
    };
    // Digits, space, '+' and 200 belong to no bit, so they fail even with all 32 set.
    for (const Case& c : cases)
        EXPECT_EQ(KeyInSet(c.key, c.set), c.member) << "key " << c.key << " set " << std::hex << c.set;
}

TEST(KeySetTest, KeyToString) {
    EXPECT_EQ(KeyToString(0), "");
    EXPECT_EQ(KeyToString(65), "A");
    // A negative code becomes a zero byte and its magnitude: -72 gives 00h 48h. The explicit
    // length keeps the string from ending at the zero.
    EXPECT_EQ(KeyToString(-72), std::string("\0\x48", 2));
    EXPECT_EQ(KeyToString(-59), std::string("\0\x3B", 2));
}

class LockDisplayTest : public qs::testing::UiTest {};

TEST_F(LockDisplayTest, InsertIndicatorFollowsTheInsKey) {
    LockKeyDisplay(25, 55, 0x03, 1);
    EXPECT_EQ(ScreenText(25, 55, 24), "OFF       OFF       OFF ");
    ScriptKeys({Key::Ins, 'x'});
    ReadKey();
    // The third word starts 20 columns after the first: 55 + 20 = 75.
    EXPECT_EQ(ScreenText(25, 75, 4), "ON  ");
    LockKeyDisplay(25, 55, 0x03, 0);
    ReadKey();
    EXPECT_EQ(ScreenText(25, 75, 4), "ON  ") << "stopped indicators keep their words";
}

TEST(SpeakerTest, LowFrequenciesAreSilentAndImmediate) {
    // With instant waits off, a low tone or non-positive count that still waited would delay the
    // test.
    SetInstantWaits(false);
    Speaker() = SpeakerLog{};
    Tone(20, 100);
    EXPECT_EQ(Speaker().tones, 0);
    WaitTicks(0);
    WaitTicks(-3);
    SetInstantWaits(true);
    Tone(4096, 10);
    EXPECT_EQ(Speaker().tones, 1);
    EXPECT_EQ(Speaker().lastTicks, 10);
}
