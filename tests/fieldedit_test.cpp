/*
 * Runs the field editor, the choice input, the path check and the bare key step against tables of
 * scripted keys. The fixture gives each screen test a fresh video, speaker and key script, and a
 * row passes through a key list into the editor and back as text, ending key and tone count. An
 * idle hook records the cursor before each key is read, so movement is checked from that trace
 * instead of from the final text. The last test needs no screen: it feeds keys one by one to a
 * field state it holds itself.
 */
#include "ui/fieldedit.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "model/text.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {
namespace {

// The stored input modes the editors hand over.
constexpr uint32_t FreeText = 0x834, UpperText = 0x934, Digits = 0xC34, Signed = 0x18C34, SignedX = 0x98C34,
                   NumberList = 0x28C34, ColourValue = 0x380D34, RangedDigits = 0x2000AC34, FirstChar = 0x40000834;

// These keys end the field and store the edited text. Exit adds Esc, which ends the field but is
// left out here, so the caller keeps the old value.
constexpr KeySet Accept = KeyBit::PgUp | KeyBit::PgDn | KeyBit::Up | KeyBit::Down | KeyBit::Tab | KeyBit::ShiftTab |
                          KeyBit::Enter;
constexpr KeySet Exit = Accept | KeyBit::Esc;

// The attribute differs from the 0x07 expected on cells outside the highlight, so a colour that
// spreads too far or not far enough shows up in the attribute checks.
constexpr int Row = 5, Col = 10, FieldAttr = 0x4F;

// Keys as typed text and named keys in one list.
using KeyPiece = std::variant<std::string_view, KeyCode>;
// A text piece becomes one key per character, while a named key is passed on as it is. The cast
// through uint8_t keeps a character such as \x82 at 0x82; where char is signed, a direct cast
// would sign-extend it into another key code.
std::vector<KeyCode> Keys(std::initializer_list<KeyPiece> pieces) {
    std::vector<KeyCode> out;
    for (const KeyPiece& p : pieces) {
        if (const auto* text = std::get_if<std::string_view>(&p))
            for (char c : *text) out.push_back(static_cast<KeyCode>(static_cast<uint8_t>(c)));
        else
            out.push_back(std::get<KeyCode>(p));
    }
    return out;
}

// The cursor as shown before each key was read: the scripted keyboard runs
// the idle hooks right before it hands out a key.
std::vector<CursorState> g_trace;
// Entry k shows the effect of keys 0 to k-1, because key k has not been handed out yet. To see
// what a key did, look at the entry after it, which means the script needs one more key behind it.
void RecordCursor() { g_trace.push_back(Video().cursor); }

// The tone count is whatever the speaker holds after the call, not the difference made by that
// call.
struct Outcome {
    std::string value;
    KeyCode key = 0;
    int tones = 0;
};

class FieldEdit : public ::testing::Test {
protected:
    // The screen, speaker, key script and hook list live outside the fixture object, so they are
    // put back by hand before each test. The hook goes in after the trace is cleared.
    void SetUp() override {
        ResetVideo();
        ResetUiState();
        ClearScriptedKeys();
        SetScriptMode(true);
        SetInstantWaits(true);
        Speaker() = {};
        g_trace.clear();
        AddIdleHook(&RecordCursor);
        // Only the first cell carries the highlight: the editor must take it from there.
        PaintAttr(Row, Col, 1, FieldAttr);
    }
    // The hook must go, since the next SetUp adds it again and the test bodies without this
    // fixture do not expect it. Keys left unread by an automatic end are dropped too.
    void TearDown() override {
        RemoveIdleHook(&RecordCursor);
        ClearScriptedKeys();
    }

    // The value parameter is a private copy: it goes in as the start text and is read back as the
    // result, so the caller's table row stays unchanged. The speaker is not reset here. A test
    // that makes several calls and checks tones per call must clear it before each one.
    Outcome Edit(std::string value, int width, uint32_t mode, const std::vector<KeyCode>& keys, KeySet exitKeys = Exit,
                 KeySet acceptKeys = Accept) {
        ScriptKeys(keys);
        Outcome out;
        EditField(value, width, out.key, Row, Col, exitKeys, acceptKeys, mode, rules);
        out.value = value;
        out.tones = Speaker().tones;
        return out;
    }
    // Passed to every Edit call of a test, so a rule set for one case stays in force until it is
    // assigned again.
    FieldRules rules;
    // 1-based field position of the cursor when the k-th key (0-based) was read.
    static int PositionAtKey(size_t k) { return g_trace.at(k).col - Col + 1; }
};

struct ModeCase {
    const char* name;
    uint32_t mode;
    std::string start;
    int width;
    std::vector<KeyCode> keys;
    std::string want;
    int beeps;
};

// The start text and the typed text are treated differently: with UpperText, "abcd" and a typed x
// give "Xbcd", leaving the rest in lower case, and \x82 is stored unconverted. Refused keys leave
// the cursor in place, so "1a-2\x82" in a digits field stores "12" with three tones. The literal
// is split as "X\x82" "cd" because c and d are hex digits and would otherwise be read as part of
// the escape.
TEST_F(FieldEdit, StoredModesFilterAndConvertTypedCharacters) {
    // clang-format off
    const ModeCase cases[] = {
        {"free text takes anything", FreeText, "", 10, Keys({"aB1-+ x\x82", Key::Enter}),
         "aB1-+ x\x82", 0},
        {"upper case converts what is typed, not the start text", UpperText, "abcd", 6,
         Keys({"x\x82", Key::Enter}), "X\x82" "cd", 0},
        {"digits only", Digits, "", 6, Keys({"1a-2\x82", Key::Enter}), "12", 3},
        {"signed numbers", Signed, "", 6, Keys({"-1+2x,", Key::Enter}), "-1+2", 2},
        {"signed with X", SignedX, "", 6, Keys({"-1+x2,", Key::Enter}), "-1+X2", 1},
        {"number lists", NumberList, "", 12, Keys({"1-10,15,17+", Key::Enter}), "1-10,15,17",
         1},
        {"colour values", ColourValue, "", 8, Keys({"ax@fg 1B", Key::Enter}), "AX@F1B", 2},
        {"type-over replaces on the first digit", RangedDigits, "15", 3,
         Keys({"3", Key::Enter}), "3", 0},
        {"type-over only for a character first", RangedDigits, "15", 3,
         Keys({Key::Right, "3", Key::Enter}), "13", 0},
        {"first character from the set", FirstChar, "", 4, Keys({"xtx", Key::Enter}), "Tx", 1},
        {"first character checked again after Home", FirstChar, "Tx", 4,
         Keys({Key::Home, "q", "n", Key::Enter}), "Nx", 1},
        {"refusals are silent without the beep bit", Digits & ~InputMode::BeepOnRefuse, "", 4,
         Keys({"a", Key::F5, Key::Left, Key::Enter}), "", 0},
        {"other keys are refused", FreeText, "ab", 4, Keys({Key::F5, Key::AltR, Key::Enter}),
         "ab", 2},
    };
    // clang-format on
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row gets the same rules, but only some modes look at them: the set applies to
        // FirstChar, the limits 0 and 20 to RangedDigits.
        rules = {"TCDBNPYSAV", 0, 20};
        Speaker() = {};
        Outcome out = Edit(c.start, c.width, c.mode, c.keys);
        EXPECT_EQ(out.value, c.want);
        EXPECT_EQ(out.key, Key::Enter);
        EXPECT_EQ(out.tones, c.beeps);
    }
}

// An accepted text comes back trimmed, so "abc  \x7f" with X typed over the a gives "Xbc". Esc
// must return the original byte for byte, including the blanks and the 0x7f at its end.
TEST_F(FieldEdit, OnlyAcceptingKeysStoreTheEditedText) {
    struct {
        KeyCode key;
        const char* want;
    } const cases[] = {
        {Key::Enter, "Xbc"}, {Key::Tab, "Xbc"}, {Key::Up, "Xbc"}, {Key::PgDn, "Xbc"}, {Key::Esc, "abc  \x7f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Outcome out = Edit("abc  \x7f", 6, FreeText, Keys({"X", c.key}));
        EXPECT_EQ(out.value, c.want);
        EXPECT_EQ(out.key, c.key);
    }
}

// End is not in the exit set, so it still moves the cursor. Ctrl-X is also an accepting key here,
// which makes the check sharp: had it cleared the field before ending it, the stored value would
// be empty instead of "abc".
TEST_F(FieldEdit, ExitKeysEndTheInputBeforeTheyAreActedOn) {
    // Left and Ctrl-X as exit keys end the field instead of moving or clearing.
    Outcome out = Edit("abc", 6, FreeText, Keys({Key::End, Key::CtrlX}), Exit | KeyBit::CtrlX, Accept | KeyBit::CtrlX);
    EXPECT_EQ(out.key, Key::CtrlX);
    EXPECT_EQ(out.value, "abc");
}

// The padded value is built with an explicit length, since a plain literal would stop at the first
// zero byte. Cutting happens on the text being edited: eight characters in a width of 5 give
// "ABCDE" on Enter, while Esc leaves the caller's eight untouched.
TEST_F(FieldEdit, StartTextIsTrimmedAndCutToTheWidth) {
    struct {
        const char* name;
        std::string start;
        KeyCode key;
        std::string want;
    } const cases[] = {
        {"slot padding dropped", std::string("AB\0\0\0", 5), Key::Enter, "AB"},
        {"trailing blanks and controls dropped", "A B \x01\x7f ", Key::Enter, "A B"},
        {"wider value cut", "ABCDEFGH", Key::Enter, "ABCDE"},
        {"wider value kept whole on Esc", "ABCDEFGH", Key::Esc, "ABCDEFGH"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Edit(c.start, 5, FreeText, {c.key}).value, c.want);
    }
}

// The check applies to a changed text only: "25" passes untouched with limits 0 to 20, but becomes
// "29" after Right and 9 and is refused. It also holds back Esc, although Esc would discard the
// text. The pair 148 and 149 pins how large numbers count: each is taken as 128 less, so 148 is
// compared as 20 and passes, yet is stored as typed.
TEST_F(FieldEdit, RangeCheckKeepsTheFieldOpen) {
    struct {
        const char* name;
        std::vector<KeyCode> keys;
        std::string want;
        KeyCode key;
        int beeps;
        // Rows that leave out the last member start from 7, which is in range and is replaced by
        // the first typed digit.
        std::string start = "7";
    } const cases[] = {
        // After the refusal the cursor is back in position 1 and the type-over is
        // spent, so the next digit overwrites the first one only.
        {"25 refused on Enter", Keys({"25", Key::Enter, "1", Key::Enter}), "15", Key::Enter, 1},
        {"25 refused on Esc too", Keys({"25", Key::Esc, "1", Key::Esc}), "7", Key::Esc, 1},
        {"148 counts as 20", Keys({"148", Key::Enter}), "148", Key::Enter, 0},
        {"149 counts as 21", Keys({"149", Key::Enter, Key::CtrlX, "20", Key::Enter}), "20", Key::Enter, 1},
        {"empty counts as 0", Keys({Key::CtrlX, Key::Enter}), "", Key::Enter, 0},
        {"a value out of range passes as it was given", Keys({Key::Enter}), "25", Key::Enter, 0, "25"},
        {"and again once the change is taken back", Keys({"3", Key::CtrlD, Key::Enter}), "25", Key::Enter, 0, "25"},
        {"changed, it is held", Keys({Key::Right, "9", Key::Enter, "1", Key::Enter}), "19", Key::Enter, 1, "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        rules = {"", 0, 20};
        Speaker() = {};
        Outcome out = Edit(c.start, 3, RangedDigits, c.keys);
        EXPECT_EQ(out.value, c.want);
        EXPECT_EQ(out.key, c.key);
        EXPECT_EQ(out.tones, c.beeps);
        // A refused Enter or Esc that ended the field anyway would leave the keys after it unread.
        EXPECT_EQ(ScriptedKeysLeft(), 0u);
    }
}

// With limits -1 to 5, "-1" passes and "-2" is refused with one tone. The second call then clears
// the field and ends, because an empty text counts as 0. The first call makes no sound, so the
// single tone belongs to the second even without a reset between them.
TEST_F(FieldEdit, RangeCheckReadsSignedNumbers) {
    rules = {"", -1, 5};
    EXPECT_EQ(Edit("", 3, Signed | InputMode::RangeCheck, Keys({"-1", Key::Enter})).value, "-1");
    Outcome out = Edit("", 3, Signed | InputMode::RangeCheck, Keys({"-2", Key::Enter, Key::CtrlX, Key::Enter}));
    EXPECT_EQ(out.value, "");
    EXPECT_EQ(out.tones, 1);
}

// The cursor cannot leave the last cell, so further characters land there again. In a width of 3,
// "abcde" puts c in the last cell quietly, then d and e each replace it with a tone, giving "abe".
// Left and Right in between make the next character count as the first one again. With AutoEnd the
// c itself ends the field and Enter is reported, although no Enter was typed.
TEST_F(FieldEdit, TypingIntoTheLastPosition) {
    struct {
        const char* name;
        uint32_t mode;
        std::vector<KeyCode> keys;
        std::string want;
        KeyCode key;
        int beeps;
        size_t left;  // scripted keys not read
    } const cases[] = {
        {"first quiet, then beeps", FreeText, Keys({"abcde", Key::Enter}), "abe", Key::Enter, 2, 0},
        {"moving away resets the rule", FreeText, Keys({"abc", Key::Left, Key::Right, "d", Key::Enter}), "abd",
         Key::Enter, 0, 0},
        {"automatic end", FreeText | InputMode::AutoEnd, Keys({"abcde"}), "abc", Key::Enter, 0, 2},
        {"insert mode replaces the last cell", FreeText, Keys({Key::Ins, "abcd", Key::Enter}), "abd", Key::Enter, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Speaker() = {};
        // The automatic end leaves d and e unread, so each case starts from an emptied script and
        // the count of unread keys belongs to that case alone.
        ClearScriptedKeys();
        Outcome out = Edit("", 3, c.mode, c.keys);
        EXPECT_EQ(out.value, c.want);
        EXPECT_EQ(out.key, c.key);
        EXPECT_EQ(out.tones, c.beeps);
        EXPECT_EQ(ScriptedKeysLeft(), c.left);
    }
}

// The field has a fixed width, so an insertion pushes the last character out. Without InsToggles,
// Right and Ins turn "ABCD" into "A BC", and x then fills the blank to give "AxBC". In the first
// Ctrl-D row, the field goes from "xyhello" to "xyello", is cleared, then restored to "hello"; J
// lands in front because insert mode survived both keys. Ctrl-D also brings back lower-case start
// text unchanged in an upper-case field.
TEST_F(FieldEdit, EditingKeys) {
    struct {
        const char* name;
        uint32_t mode;
        std::string start;
        std::vector<KeyCode> keys;
        std::string want;
        int beeps;
        // Four cells are just filled by "ABCD", which most edge cases need; the Ctrl-X and first
        // Ctrl-D rows set their own width to hold "hello".
        int width = 4;
    } const cases[] = {
        {"insert drops the last character of a full field", FreeText, "ABCD", Keys({Key::Ins, "x", Key::Enter}), "xABC",
         0},
        {"bit 0 starts in insert mode", FreeText | InputMode::StartInsert, "ABCD", Keys({"x", Key::Enter}), "xABC", 0},
        {"bit 0 alone keeps overwrite", (FreeText | InputMode::StartInsert) & ~InputMode::InsToggles, "ABCD",
         Keys({"x", Key::Enter}), "xBCD", 0},
        {"Ins toggles back to overwrite", FreeText, "ABCD", Keys({Key::Ins, Key::Ins, "x", Key::Enter}), "xBCD", 0},
        {"Ins without bit 2 inserts a blank, stays in overwrite", FreeText & ~InputMode::InsToggles, "ABCD",
         Keys({Key::Right, Key::Ins, "x", Key::Enter}), "AxBC", 0},
        {"Del closes the gap", FreeText, "ABCD", Keys({Key::Right, Key::Del, Key::Enter}), "ACD", 0},
        {"Del in the last position", FreeText, "ABCD", Keys({Key::End, Key::Del, Key::Enter}), "ABC", 0},
        {"Backspace removes to the left", FreeText, "ABCD",
         Keys({Key::Right, Key::Right, Key::Backspace, Key::Backspace, Key::Enter}), "CD", 0},
        {"Backspace in position 1 beeps", FreeText, "ABCD", Keys({Key::Backspace, Key::Enter}), "ABCD", 1},
        {"Left in position 1 beeps", FreeText, "AB", Keys({Key::Left, "x", Key::Enter}), "xB", 1},
        {"Right in the last position beeps", FreeText, "ABCD", Keys({Key::End, Key::Right, "x", Key::Enter}), "ABCx",
         1},
        {"Ctrl-X clears", FreeText, "hello", Keys({Key::End, Key::CtrlX, "a", Key::Enter}), "a", 0, 5},
        {"Ctrl-D restores, cursor to 1, insert mode kept", FreeText, "hello",
         Keys({Key::Ins, "xy", Key::Del, Key::CtrlX, Key::CtrlD, "J", Key::Enter}), "Jhello", 0, 8},
        {"Ctrl-D reloads the start text as it was", UpperText, "ab", Keys({"xy", Key::CtrlD, Key::Enter}), "ab", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Speaker() = {};
        Outcome out = Edit(c.start, c.width, c.mode, c.keys);
        EXPECT_EQ(out.value, c.want);
        EXPECT_EQ(out.tones, c.beeps);
    }
}

// End goes one past the last non-blank character but not beyond the width: "AB" gives 3, and a
// full "ABCD" stays at 4. Right is pressed first so the empty field has to move back from 2 to 1
// instead of merely staying put.
TEST_F(FieldEdit, EndGoesPastTheLastCharacter) {
    struct {
        std::string start;
        int want;
    } const cases[] = {{"AB", 3}, {"ABCD", 4}, {"", 1}, {"A  B", 4}, {" A", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        g_trace.clear();
        Edit(c.start, 4, FreeText, Keys({Key::Right, Key::End, Key::Esc}));
        // Entry 2 is taken before Esc is read, after both Right and End have acted.
        EXPECT_EQ(PositionAtKey(2), c.want);
    }
}

// Going right lands on the start of the next word, or on the blank after the last one; going left
// lands on the last character of the previous word, or on 1. The stay-in-place row uses ten
// characters to fill the width, so there is no gap to the right at all. In the last row \x82 sits
// in position 3 and acts as a gap, which makes c in position 4 the next word.
TEST_F(FieldEdit, WordMoves) {
    // clang-format off
    struct {
        const char* name;
        std::string text;
        // Both positions are 1-based, as PositionAtKey returns them.
        int from;
        KeyCode key;
        int want;
    } const cases[] = {
        {"right from inside a word to the next", "one two", 2, Key::CtrlRight, 5},
        {"right from the last word to the gap after it", "one two", 5, Key::CtrlRight, 8},
        {"right in a gap to the next word", "one two", 4, Key::CtrlRight, 5},
        {"right without a gap stays", "onetwoabcd", 3, Key::CtrlRight, 3},
        {"left to the end of the previous word", "one two", 6, Key::CtrlLeft, 3},
        {"left from a gap", "one  two", 5, Key::CtrlLeft, 3},
        {"left in the first word goes to 1", "one two", 3, Key::CtrlLeft, 1},
        {"left with only blanks before goes to 1", "   two", 5, Key::CtrlLeft, 1},
        {"codes above 127 separate words", "ab\x82" "cd", 1, Key::CtrlRight, 4},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trace.clear();
        // The cursor starts in position 1, so position n takes n-1 steps. For from = 5, keys 0 to
        // 3 are Right, key 4 is the word move and key 5 is Esc.
        std::vector<KeyCode> keys(static_cast<size_t>(c.from - 1), Key::Right);
        keys.push_back(c.key);
        keys.push_back(Key::Esc);
        Edit(c.text, 10, FreeText, keys);
        // Confirms the starting position first; if the steps went wrong, the result below would
        // say nothing about the word move.
        ASSERT_EQ(PositionAtKey(static_cast<size_t>(c.from - 1)), c.from);
        EXPECT_EQ(PositionAtKey(static_cast<size_t>(c.from)), c.want);
    }
}

TEST_F(FieldEdit, CursorShapeFollowsInsertModeAndIsHiddenAtTheEnd) {
    Edit("ab", 4, FreeText, Keys({Key::Right, Key::Ins, Key::Ins, Key::Enter}));
    // Must stop the test on failure, because the loop indexes four entries directly.
    ASSERT_EQ(g_trace.size(), 4u);
    const int wantFirstLine[] = {6, 6, 4, 6};
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(g_trace[k].visible);
        EXPECT_EQ(g_trace[k].row, Row);
        EXPECT_EQ(g_trace[k].firstLine, wantFirstLine[k]);
        EXPECT_EQ(g_trace[k].lastLine, 7);
    }
    EXPECT_EQ(PositionAtKey(1), 2);
    EXPECT_FALSE(Video().cursor.visible);
    EXPECT_EQ(Video().cursor.firstLine, 6);
}

// The bar in the seventh column guards the cell just past a width of 6. SetUp coloured one cell,
// so finding the attribute on all six shows that the editor spread it. In the first row X replaces
// b and Del removes c, leaving "aXd" padded with blanks up to the bar.
TEST_F(FieldEdit, DrawsOnlyInsideTheFieldInItsAttribute) {
    PrintAt(Row, Col + 6, "|", 0x07);
    struct {
        const char* name;
        std::string start;
        std::vector<KeyCode> keys;
        std::string screen;
    } const cases[] = {
        {"edited text", "abcd", Keys({Key::Right, "X", Key::Del, Key::Enter}), "aXd   |"},
        {"Esc writes the old value back", "abcd", Keys({Key::CtrlX, Key::Esc}), "abcd  |"},
        {"a cut value stays inside the field", "ABCDEFGHIJ", Keys({Key::Esc}), "ABCDEF|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Edit(c.start, 6, FreeText, c.keys);
        EXPECT_EQ(ScreenText(Row, Col, 7), c.screen);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(AttrAt(Row, Col + i), FieldAttr) << i;
        EXPECT_EQ(AttrAt(Row, Col + 6), 0x07);
    }
}

std::vector<std::string> g_fieldSeen;
void RecordField() { g_fieldSeen.push_back(ScreenText(Row, Col, 3)); }

// Three keys give three snapshots: the start text before a, then the field after each typed
// letter. What Esc redraws comes after the last snapshot and is not part of the comparison.
TEST_F(FieldEdit, OverwrittenCharacterAppearsBeforeTheNextKey) {
    g_fieldSeen.clear();
    AddIdleHook(&RecordField);
    Edit("xyz", 3, FreeText, Keys({"ab", Key::Esc}));
    // TearDown removes only the cursor hook, so this one has to be taken out here or it would run
    // in later tests as well.
    RemoveIdleHook(&RecordField);
    EXPECT_EQ(g_fieldSeen, (std::vector<std::string>{"xyz", "ayz", "abz"}));
}

// A key in the exit set ends the input before it is looked at as a step or a letter: Right leaves
// choice 257 at 0, still showing "No ". Otherwise each key changes the value at once, so a space
// takes 0 to -1 and "yn" goes to -1 and back to 0. Choice 30 returns to its start value of 1 after
// three spaces.
TEST_F(FieldEdit, ChoiceInputStepsLiveAndLeavesTheEndingKeyUnapplied) {
    struct {
        const char* name;
        int choice;
        int16_t start;
        std::vector<KeyCode> keys;
        KeySet exitKeys;
        int16_t want;
        const char* screen;
    } const cases[] = {
        {"space toggles, Enter ends", 257, 0, Keys({" ", Key::Enter}), Exit, -1, "Yes"},
        {"letters pick the state", 257, -1, Keys({"yn", Key::Tab}), Exit, 0, "No "},
        {"three states step round", 30, 1, Keys({"   ", Key::Enter}), Exit, 1, "   "},
        {"a stepping exit key is not applied", 257, 0, Keys({Key::Right}), Exit | KeyBit::Right, 0, "No "},
        {"a letter in the exit set is not applied", 257, 0, Keys({"y"}), Exit | KeyBit::Letters, 0, "No "},
        {"the eight-character set", 769, 0, Keys({Key::Left, Key::Esc}), Exit, -1, "Pause   "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_trace.clear();
        SetCursor(1, 1, false, 4, 7);
        ScriptKeys(c.keys);
        int16_t value = c.start;
        KeyCode key = 0;
        ChoiceInput(c.choice, value, key, Row, Col, c.exitKeys);
        EXPECT_EQ(value, c.want);
        EXPECT_EQ(key, c.keys.back());
        // The length comes from the expected text, so its trailing blanks are compared too, as in
        // "Pause   ".
        EXPECT_EQ(ScreenText(Row, Col, static_cast<int>(std::string_view(c.screen).size())), c.screen);
        // The choice text keeps the colours already on the screen.
        EXPECT_EQ(AttrAt(Row, Col), FieldAttr);
        // SetUp highlighted the first cell only, and the second must stay at 0x07. EditField, in
        // contrast, spreads the first cell's attribute over its whole width.
        EXPECT_EQ(AttrAt(Row, Col + 1), 0x07);
        // One entry per key: the input read the whole script and stopped at its last key, not
        // earlier.
        ASSERT_EQ(g_trace.size(), c.keys.size());
        EXPECT_TRUE(g_trace[0].visible);
        EXPECT_EQ(g_trace[0].row, Row);
        EXPECT_EQ(g_trace[0].col, Col);
        EXPECT_EQ(g_trace[0].firstLine, 4);  // shape left as it was
        EXPECT_FALSE(Video().cursor.visible);
    }
}

// The limit of 64 is on the whole string; a single name may use all of it, with no eight-character
// limit. A drive letter works in either case and without a backslash after it, bytes above 127 are
// allowed, and a name may end in a dot.
TEST(IsValidPath, AcceptsDosNamesAndPaths) {
    // clang-format off
    const std::string valid[] = {
        "C:\\DATA\\START.SCR", "START.SCR", "\\DATA\\X.Y", "z:FILE", "Z:FILE", "A",
        "A.B\\C.D", "DIR\\SUB\\FILE", "\x82\xE1.TXT", "C:FILE.TXT", "NAME.", "!#$%&'()-@^_{}~`",
        std::string(64, 'A'),
    };
    // clang-format on
    for (const std::string& s : valid) EXPECT_TRUE(IsValidPath(s)) << s;
}

// Each part between backslashes must be non-empty, must not start with a dot and may hold one dot
// at most, so "A.B\\C.D" passes but "A.B\\C.D.E" does not. A colon is accepted only after a single
// letter, and a drive or directory without a file name is refused. The explicit length in "A\0B"
// keeps the zero byte inside the string.
TEST(IsValidPath, RefusesWhatDosCannotOpen) {
    // clang-format off
    const std::string invalid[] = {
        "C:", "C:\\", "A.B.C", "..\\X", ".X", "MY FILE", "A;B", "A\\\\B", "", std::string(65, 'A'),
        "A\\", "AB:C", "1:X", "C:.X", "A\\.B", "A.B\\C.D.E", "A\tB", std::string("A\0B", 3),
        "\"A", "A/B", "A[B", "A]B", "A*B", "A?B", "A|B", "A<B", "A>B", "A+B", "A=B", "A,B",
    };
    // clang-format on
    for (const std::string& s : invalid) EXPECT_FALSE(IsValidPath(s)) << s;
}

}  // namespace
}  // namespace qs

// The key step alone, without a screen: what each key does to the field.
TEST(FieldKeyStep, OneKeyAtATime) {
    using namespace qs;
    // Neither this mode nor the next includes BeepOnRefuse, yet refusals are counted below: the
    // key step reports them whether or not that bit is set.
    constexpr uint32_t Plain = InputMode::InsToggles;
    constexpr uint32_t Ranged = InputMode::Restricted | InputMode::AllowMinus | InputMode::RangeCheck;
    const KeySet exits = KeyBit::Enter | KeyBit::Esc;
    // clang-format off
    struct Case {
        const char* what;
        std::string start;
        int width;
        uint32_t mode;
        // In order: the set for the first cell, the low and high limits, and a flag under which
        // ';' is refused while letters pass.
        FieldRules rules;
        std::vector<KeyCode> keys;
        std::string work;     // trailing blanks dropped
        bool ended;
        int beeps;
    } cases[] = {
        {"overwrite from the start", "abc", 5, Plain, {}, {'x', 'y'}, "xyc", false, 0},
        {"type-over clears first", "abc", 5, Plain | InputMode::TypeOver, {}, {'x'}, "x", false, 0},
        {"insert shifts right, the end falls off", "abcde", 5, Plain | InputMode::StartInsert, {}, {'x'}, "xabcd",
         false, 0},
        {"the last cell once, then a beep", "", 2, Plain, {}, {'a', 'b', 'c'}, "ac", false, 1},
        {"the last cell ends the field in auto-end mode", "", 2, Plain | InputMode::AutoEnd, {}, {'a', 'b'}, "ab",
         true, 0},
        {"digits only, a letter refused", "", 4, Ranged, {"", -1, 20}, {'1', 'x', '2'}, "12", false, 1},
        {"out of range keeps the field open", "", 4, Ranged, {"", -1, 20}, {'3', '0', Key::Enter}, "30", false, 1},
        {"in range ends it", "", 4, Ranged, {"", -1, 20}, {'-', '1', Key::Enter}, "-1", true, 0},
        {"a separator refused", "", 4, Plain, {"", 0, 0, true}, {'a', ';', 'b'}, "ab", false, 1},
        {"the first cell takes only its set", "", 3, Plain | InputMode::FirstCharCheck, {"BX", 0, 0},
         {'q', 'b', 'q'}, "Bq", false, 1},   // upper-cased there only
        {"Ctrl-X clears, Ctrl-D takes back", "abc", 5, Plain, {}, {Key::CtrlX, 'z', Key::CtrlD}, "abc", false, 0},
        {"Backspace at the start beeps", "ab", 5, Plain, {}, {Key::Backspace, Key::End, Key::Backspace}, "a", false,
         1},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state carries the work text, cursor and insert mode from key to key, so one state
        // must serve the whole case.
        FieldState f = StartField(c.start, c.width, c.mode);
        // Declared outside the loop because the ended flag is checked afterwards; it then holds
        // the result of the last key applied.
        FieldKeyResult r;
        int beeps = 0;
        for (KeyCode k : c.keys) {
            // The start text is handed in with every key, and Ctrl-D takes the field back to it.
            r = ApplyFieldKey(f, k, exits, c.mode, c.rules, c.start);
            beeps += r.beep;
            if (r.ended) break;
        }
        EXPECT_EQ(TrimRightBlanksNuls(f.work), c.work);
        // The length must not change: an insertion drops a character at the end and a deletion has
        // to fill up with a blank. This is also why the text is trimmed before it is compared.
        EXPECT_EQ(f.work.size(), static_cast<size_t>(c.width)) << "the work text fills the field";
        EXPECT_EQ(r.ended, c.ended);
        EXPECT_EQ(beeps, c.beeps);
    }
}
