// Text pasted from the desktop: the decoder takes a bracketed paste as one
// event, its text becomes lines of code page 437 with nothing in them that
// acts as a key, and a field takes it as typed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keydecode.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "support/ui_fixture.h"
#include "ui/fieldedit.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {
namespace {

std::vector<DecodedKey> Feed(KeyDecoder& d, std::initializer_list<std::string> parts, int64_t& now) {
    std::vector<DecodedKey> out;
    for (const std::string& p : parts) {
        DecoderFeed(d, p.data(), p.size(), now, out);
        now += 5;
    }
    return out;
}

TEST(PasteDecode, APasteIsOneEventWhateverItHolds) {
    struct Case {
        const char* what;
        std::vector<std::string> parts;
        std::string text;
    } const cases[] = {
        {"whole", {"\x1b[200~a;b\x1b[Ac\r\nd\x1b[201~"}, "a;b\x1b[Ac\r\nd"},
        {"marks cut by the reads", {"\x1b[20", "0~x\x1b", "[20", "1", "~"}, "x"},
        {"an Esc inside", {"\x1b[200~\x1b\x1b[201~"}, "\x1b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyDecoder d;
        DecoderInit(d, {}, 25);
        int64_t now = 1000;
        std::vector<DecodedKey> out;
        for (const std::string& p : c.parts) {
            DecoderFeed(d, p.data(), p.size(), now, out);
            now += 5;
        }
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].kind, DecodedKey::Kind::Paste);
        EXPECT_EQ(out[0].text, c.text);
        EXPECT_EQ(DecoderWaitMs(d, now), -1);
    }
}

TEST(PasteDecode, KeysAroundAPasteStayKeysAndALostEndMarkEndsIt) {
    KeyDecoder d;
    DecoderInit(d, {}, 25);
    int64_t now = 1000;
    std::vector<DecodedKey> out = Feed(d, {"x\x1b[200~in", "side"}, now);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, DecodedKey::Kind::Char);
    // No end mark: after a pause the paste is what came, and keys are keys again.
    EXPECT_GT(DecoderWaitMs(d, now), 0);
    DecoderTimeout(d, now + PasteGapMs + 1, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].text, "inside");
    std::vector<DecodedKey> after;
    DecoderFeed(d, "\x1b[201~y", 7, now + PasteGapMs + 10, after);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), (DecodedKey{DecodedKey::Kind::Char, 'y'}));
}

TEST(PasteText, LinesOfCodePage437WithoutControls) {
    EXPECT_EQ(PastedLinesOf("one\r\ntwo\rthree\nfour\n"), (std::vector<std::string>{"one", "two", "three", "four"}));
    // Tab is a blank; Esc and other controls go; "é" has a byte, "€" none.
    EXPECT_EQ(PastedLinesOf("a\tb\x1b[Ac\x7f\xc3\xa9\xe2\x82\xac"), (std::vector<std::string>{"a b[Ac\x82"}));
    EXPECT_EQ(PastedLinesOf(""), (std::vector<std::string>{""}));
}

class PasteField : public qs::testing::UiTest {};

TEST_F(PasteField, TheFieldTakesWhatFitsAndSaysWhatItLeftOut) {
    constexpr uint32_t FreeText = 0x834, Digits = 0xC34, AutoEndText = 0x1834;
    struct Case {
        const char* what;
        std::string start;
        int width;
        uint32_t mode;
        bool refuseSeparator;
        std::vector<std::string> lines;
        std::string want;
        size_t leftOut;
    } const cases[] = {
        {"line ends are blanks", "", 20, FreeText, false, {"one", "two"}, "one two", 0},
        {"no room for the rest", "", 5, FreeText, false, {"abcdefgh"}, "abcde", 3},
        {"a ; between separators", "", 10, FreeText, true, {"a;b;c"}, "abc", 2},
        {"a number takes digits", "", 5, Digits, false, {"1a2b3"}, "123", 2},
        {"an automatic end does not end a paste", "", 3, AutoEndText, false, {"abcd"}, "abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FieldRules rules;
        rules.refuseSeparator = c.refuseSeparator;
        FieldState f = StartField(c.start, c.width, c.mode);
        EXPECT_EQ(PasteIntoField(f, c.lines, c.mode, rules, c.start), c.leftOut);
        std::string shown = f.work;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        EXPECT_EQ(shown, c.want);
    }
}

TEST_F(PasteField, APasteInTheFieldEditorEndsNothing) {
    // The paste holds a line end and an Esc; only the Enter typed after it ends the field.
    ScriptPaste(PastedLinesOf("ab;\x1b\r\ncd"));
    ScriptKeys({'!', Key::Enter});
    std::string value = "x";
    KeyCode key = 0;
    FieldRules rules;
    rules.refuseSeparator = true;
    const KeySet accept = KeyBit::Enter;
    EditField(value, 10, key, 5, 10, accept | KeyBit::Esc, accept, 0x834, rules);
    EXPECT_EQ(key, Key::Enter);
    EXPECT_EQ(value, "ab cd!");
    EXPECT_NE(Ui().noticeText.find("1 character was left out"), std::string::npos) << Ui().noticeText;
}

}  // namespace
}  // namespace qs
