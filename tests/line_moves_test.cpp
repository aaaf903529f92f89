// Moving lines, the clipboard and lines pasted from the desktop: each is one
// undo step, a question moves whole, and what is saved is what was moved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "script/script_editor.h"
#include "support/dos_tempdir.h"
#include "support/editor_fixture.h"
#include "ui/listwin.h"
#include "ui/screen.h"

using namespace qs;

namespace {

using qs::testing::Cat;

class LineMovesTest : public qs::testing::EditorTest {
protected:
    std::string File(const std::string& name) { return qstest::Slurp(dir / name); }
    // Runs the editor on S.DAT with the keys, then saves and leaves.
    std::string Saved(const std::vector<KeyCode>& keys) {
        ResetSessions();
        EXPECT_TRUE(RunScript("S.DAT", Cat({keys, {Key::Esc, 'Y', Key::Enter}})));
        return File("S.DAT");
    }
};

const std::string Script =
    "#one\r\n"                   // 1
    "?Your age\r\nN;1;99;;\r\n"  // 2: a question and its second line
    ">three\r\n";                // 3

TEST_F(LineMovesTest, ALineMovesWholeAndOneUndoTakesTheMoveBack) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        std::string want;
    } const cases[] = {
        {"the question down", {Key::PgDn, ScriptKey::MoveDown}, "#one\r\n>three\r\n?Your age\r\nN;1;99;;\r\n"},
        {"the question up", {Key::PgDn, ScriptKey::MoveUp}, "?Your age\r\nN;1;99;;\r\n#one\r\n>three\r\n"},
        {"undo after two moves",
         {ScriptKey::MoveDown, ScriptKey::MoveDown, ScriptKey::Undo},
         "?Your age\r\nN;1;99;;\r\n#one\r\n>three\r\n"},
        {"redo",
         {ScriptKey::MoveDown, ScriptKey::Undo, ScriptKey::Redo},
         "?Your age\r\nN;1;99;;\r\n#one\r\n>three\r\n"},
        {"no line above the first", {ScriptKey::MoveUp}, Script},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Put("S.DAT", Script);
        EXPECT_EQ(Saved(c.keys), c.want);
    }
}

TEST_F(LineMovesTest, TheClipboardCarriesLinesIntoAnotherLevel) {
    dir.Put("S.DAT", "B;0;;;SUB.DAT;\r\n#keep\r\n");
    dir.Put("SUB.DAT", "#sub\r\n");
    // Cut line 2 here, put it after line 1 of SUB.DAT, save both.
    ResetSessions();
    const std::vector<KeyCode> keys{
        Key::PgDn,      ScriptKey::Cut, Key::PgUp, Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2,
        ScriptKey::Put, Key::Esc,       'Y',       Key::Enter, Key::Esc,   'Y',        Key::Enter};
    EXPECT_TRUE(RunScript("S.DAT", keys));
    EXPECT_EQ(File("SUB.DAT"), "#sub\r\n#keep\r\n");
    EXPECT_EQ(File("S.DAT"), "B;0;;;SUB.DAT;\r\n");
    // One undo takes a put of several lines back.
    dir.Put("S.DAT", Script);
    ResetSessions();
    Scripts().clipboard = {{"#a", ""}, {"#b", ""}};
    EXPECT_EQ(Saved({ScriptKey::Put, ScriptKey::Undo}), Script);
}

TEST_F(LineMovesTest, APasteOnAnEmptyLineOffersCommentLines) {
    dir.Put("S.DAT", "#one\r\n");
    ResetSessions();
    ScriptKeys({Key::AltI});
    ScriptPaste({"first; line", "second"});
    ScriptKeys({Key::Enter});  // takes the offer as it stands ("Y")
    EXPECT_TRUE(RunScript("S.DAT", {Key::Esc, 'Y', Key::Enter}));
    EXPECT_EQ(File("S.DAT"), "#one\r\n#first; line\r\n#second\r\n");
}

TEST_F(LineMovesTest, AMoveThatLosesAJumpSaysSo) {
    dir.Put("S.DAT", "B;0;;;;[HERE]\r\n:HERE\r\n");
    ResetSessions();
    EXPECT_FALSE(RunScript("S.DAT", {Key::PgDn, ScriptKey::MoveUp}));
    EXPECT_NE(Ui().noticeText.find("1 jump no longer finds its label"), std::string::npos) << Ui().noticeText;
}

}  // namespace
