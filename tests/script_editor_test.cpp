// The script editor driven by scripted keys: what the user sees on the
// screen and what reaches the disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "config/config_editor.h"
#include "model/paths.h"
#include "model/text.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "support/dos_tempdir.h"
#include "support/editor_fixture.h"
#include "ui/screen.h"

using namespace qs;

namespace {

const std::string Ff = "\xFF";

using qs::testing::Cat;
using qs::testing::Text;

class ScriptEditorTest : public qs::testing::EditorTest {
protected:
    bool Run(const std::string& file, const std::vector<KeyCode>& keys, bool labelsFromStart = false) {
        ResetSessions();
        Scripts().settings.searchLabelsFromStart = labelsFromStart;
        Scripts().settings.configName = openConfig;
        return RunScript(file, keys);
    }
    EditLevel& Level(int n = 1) { return Scripts().levels[static_cast<size_t>(n)]; }
    std::string File(const std::string& name) { return qstest::Slurp(dir / name); }
    std::string openConfig;  // the configuration the editor is started from
};

const std::string Main =
    "R;129;20;;30;;;;;1-10;1\r\n"  // 1
    "?What is your age\r\n"        // 2
    "N;13;99;;;;[SKIP];\r\n"
    ">Comment\r\n"  // 3
    "$\r\n"         // 4
    ":HERE\r\n";    // 5

TEST_F(ScriptEditorTest, OpensWithItsHeaderAndLeavesQuietlyWhenNothingChanged) {
    dir.Put("MAIN.DAT", Main);
    EXPECT_FALSE(Run("MAIN.DAT", {}));
    EXPECT_EQ(ScreenText(2, 3, 8), "Level: 1");
    EXPECT_EQ(ScreenText(2, 31, 18), "Script File Editor");
    EXPECT_EQ(ScreenText(2, 66, 13), "Line  1 of  5");
    EXPECT_EQ(ScreenText(3, 3, 17), "Editing: MAIN.DAT");
    EXPECT_EQ(ScreenText(5, 3, 28), "Line Type: R = Register User");
    EXPECT_EQ(ScreenText(7, 3, 16), "Condition: 129 =");
    EXPECT_EQ(ScreenText(7, 18, 51), "= Last answer was TRUE (YES, Male, or within range)");
    EXPECT_TRUE(Highlighted(5, 14)) << "the cursor starts on the type field";

    // Moving through every field of every line changes nothing.
    std::vector<KeyCode> keys(40, Key::Enter);
    keys.push_back(Key::Esc);
    EXPECT_TRUE(Run("MAIN.DAT", keys));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(File("MAIN.DAT"), Main);
    EXPECT_EQ(Scripts().level, 0);
}

TEST_F(ScriptEditorTest, CursorMovesThroughTheFormsAndTheirWrapRules) {
    dir.Put("NAV.DAT", "R;1;20;;;;;;;;\r\nI;1;REG.TXT;20;;;;;;;;\r\nJ;5\r\n");
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        int row, col, line;
    } cases[] = {
        {"Enter passes the missing free text", {Key::Enter}, 7, 14, 1},
        {"on R the cursor never stops at FileName", {Key::Enter, Key::Enter}, 10, 26, 1},
        {"on I it does", {Key::PgDn, Key::Enter, Key::Enter}, 8, 14, 2},
        {"Shift-Tab from the type field goes to the last record", {Key::ShiftTab}, 16, 18, 1},
        {"Tab on the last record goes to the type field", {Key::ShiftTab, Key::Tab}, 5, 14, 1},
        {"Enter on the last record goes to the next line", {Key::ShiftTab, Key::Enter}, 5, 14, 2},
        {"PgUp from line 1 goes to the last line", {Key::PgUp}, 5, 14, 3},
        {"Enter on the last record of the last line goes to line 1", {Key::PgUp, Key::Enter, Key::Enter}, 5, 14, 1},
        {"Up goes back one place", {Key::Enter, Key::Enter, Key::Up, Key::Up}, 5, 14, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetVideo();
        EXPECT_FALSE(Run("NAV.DAT", c.keys));
        EXPECT_TRUE(Highlighted(c.row, c.col));
        EXPECT_EQ(Level().current, c.line);
    }
    // A file of one line whose last record takes no input: Enter there goes
    // round to the type field of the same line.
    dir.Put("ONE.DAT", "J;5\r\n");
    EXPECT_FALSE(Run("ONE.DAT", {Key::Enter, Key::Enter, Key::PgDn}));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_TRUE(Highlighted(5, 14));
}

TEST_F(ScriptEditorTest, EditedFieldsAreJoinedBackAndSavedByteForByte) {
    dir.Put("MAIN.DAT", Main);
    // Normal security level of the R line, then the question's minimum.
    const auto keys = Cat({{Key::Enter, Key::Enter},
                           Text("55"),
                           {Key::PgDn, Key::Enter, Key::Enter, Key::Enter},
                           Text("18"),
                           {Key::Tab, Key::Esc, 'Y', Key::Enter}});
    EXPECT_TRUE(Run("MAIN.DAT", keys));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(File("MAIN.DAT"),
              "R;129;55;;30;;;;;1-10;1\r\n?What is your age\r\nN;18;99;;;;[SKIP];\r\n"
              ">Comment\r\n$\r\n:HERE\r\n");

    // A value typed with a space is written with the space mark; "A" at the
    // prompt leaves without writing.
    EXPECT_TRUE(
        Run("MAIN.DAT", Cat({{Key::PgDn, Key::PgDn, Key::Enter}, Text(" x"), {Key::Tab, Key::Esc, 'A', Key::Enter}})));
    EXPECT_NE(File("MAIN.DAT").find(">Comment\r\n"), std::string::npos);
    dir.Put("MSG.DAT", "M;;;;;;;0;0;\r\n");
    EXPECT_TRUE(Run("MSG.DAT", Cat({{Key::Enter, Key::Enter}, Text("A B"), {Key::Tab, Key::Esc, Key::Enter}})));
    EXPECT_EQ(File("MSG.DAT"), "M;;A" + Ff + "B;;;;;0;0;\r\n");
}

TEST_F(ScriptEditorTest, WhatIsSavedIsWhatTheFormShowsWhenTheLineIsLeft) {
    const std::vector<KeyCode> toDefault(6, Key::Tab);  // type, question, input type, ... default answer
    // Typed, stored by F2 (a beep here), then cleared again: the file keeps
    // the line as it was, and there is nothing to ask.
    const std::string question = "?Q\r\nT;2;25;;;;;\r\n";
    dir.Put("Q.DAT", question);
    EXPECT_TRUE(Run("Q.DAT", Cat({toDefault, Text("Jim"), {Key::F2, Key::CtrlX, Key::Tab, Key::Esc}})));
    EXPECT_EQ(File("Q.DAT"), question);
    // The same with a trip into a nested level in between.
    const std::string two = "B;0;;;SUB.DAT;\r\n" + question;
    dir.Put("TWO.DAT", two);
    EXPECT_TRUE(
        Run("TWO.DAT", Cat({{Key::PgDn},
                            toDefault,
                            Text("Jim"),
                            {Key::PgUp, Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2, Key::Esc, Key::PgDn},
                            toDefault,
                            {Key::CtrlX, Key::Tab, Key::Esc}})));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(File("TWO.DAT"), two);
    // Kept, the change is saved as shown.
    EXPECT_TRUE(Run("Q.DAT", Cat({toDefault, Text("Jim"), {Key::F2, Key::Tab, Key::Esc, 'Y', Key::Enter}})));
    EXPECT_EQ(File("Q.DAT"), "?Q\r\nT;2;25;;Jim;;;\r\n");

    // Only the value changed is written anew: the untouched minimum keeps its
    // digits, the script name its blank, and it shows a mark for the rest.
    dir.Put("LONG.DAT", "B;0;12345;99;x.dat ;\r\n");
    EXPECT_FALSE(Run("LONG.DAT", {}));
    EXPECT_EQ(ScreenText(8, 14, 3), "12\xAF");
    EXPECT_TRUE(Run("LONG.DAT", Cat({{Key::Enter, Key::Enter, Key::Enter}, Text("98"), {Key::Esc, 'Y', Key::Enter}})));
    EXPECT_EQ(File("LONG.DAT"), "B;0;12345;98;x.dat ;\r\n");
}

TEST_F(ScriptEditorTest, AValueDisplayDescribesOnlyTheCodesItsListNames) {
    // Codes past the end of their list (or of another list after a change
    // of type) show no description, and nothing is drawn past the frame.
    auto nothingStray = [] {
        for (int row = 4; row <= 24; ++row) {
            const std::string text = ScreenText(row, 2, 77);
            EXPECT_EQ(text.find("129-"), std::string::npos) << "row " << row << ": " << text;
            EXPECT_EQ(text.find("Last answer"), std::string::npos) << "row " << row << ": " << text;
            EXPECT_EQ(ScreenText(row, 79, 1), ScreenText(3, 79, 1)) << "row " << row;
        }
    };
    for (const char* line : {"B;7;\r\n", "T;21;\r\n", "R;130;20\r\n"}) {
        SCOPED_TRACE(line);
        dir.Put("CODE.DAT", line);
        EXPECT_FALSE(Run("CODE.DAT", std::string_view(line).starts_with("R") ? std::vector<KeyCode>{'!', Key::Enter}
                                                                             : std::vector<KeyCode>{}));
        if (!std::string_view(line).starts_with("R")) nothingStray();
    }
    // 130 does not fit the one cell of "Log:", so the field starts empty.
    EXPECT_EQ(TrimRightBlanksNuls(ScreenText(7, 10, 60)), "= Log Caller ID if not in list");
    dir.Put("CODE.DAT", "D;-1;1;10\r\n");
    EXPECT_FALSE(Run("CODE.DAT", {'!', Key::Enter}));
    EXPECT_EQ(ScreenText(5, 14, 3), "! =");
    nothingStray();
}

TEST_F(ScriptEditorTest, LineOperationsAndTheirLimits) {
    dir.Put("OPS.DAT", "#one\r\n#two\r\n#three\r\n");
    // An edit and then Alt-R: the line and its copy both hold the edit.
    EXPECT_TRUE(Run("OPS.DAT", Cat({{Key::Enter}, Text("ONE"), {Key::AltR, Key::Esc, Key::Enter}})));
    EXPECT_EQ(File("OPS.DAT"), "#ONE\r\n#ONE\r\n#two\r\n#three\r\n");

    // Alt-D on the last line of four shows line 3 of 3.
    EXPECT_FALSE(Run("OPS.DAT", {Key::PgUp, Key::AltD}));
    EXPECT_EQ(ScreenText(2, 66, 13), "Line  3 of  3");

    // Alt-I on the last line adds an empty line after it.
    EXPECT_FALSE(Run("OPS.DAT", {Key::PgUp, Key::AltI}));
    EXPECT_EQ(ScreenText(2, 66, 13), "Line  5 of  5");
    EXPECT_EQ(ScreenText(5, 14, 13), "  = Undefined");

    // One line: Alt-D only beeps. 99 lines: Alt-I and Alt-R only beep.
    dir.Put("ONE.DAT", "#x\r\n");
    Speaker() = {};
    EXPECT_FALSE(Run("ONE.DAT", {Key::AltD}));
    EXPECT_EQ(Speaker().tones, 1);
    EXPECT_EQ(Level().buffer.lines.size(), 1u);
    std::string full;
    for (int i = 0; i < 99; ++i) full += "#\r\n";
    dir.Put("FULL.DAT", full);
    Speaker() = {};
    EXPECT_FALSE(Run("FULL.DAT", {Key::AltI, Key::AltR}));
    EXPECT_EQ(Speaker().tones, 2);
    EXPECT_EQ(Level().buffer.lines.size(), 99u);
}

TEST_F(ScriptEditorTest, ChangesOfTypeAndOfInputType) {
    dir.Put("TYPES.DAT", "#Say hello\r\nC;0;;;X.PPE;a;b\r\n?How old\r\nN;13;99;;;;;\r\n?Empty\r\n\r\n");
    // "?" on a comment line: the question form "Invalid Type", cursor on its text.
    EXPECT_FALSE(Run("TYPES.DAT", Cat({Text("?"), {Key::Enter}})));
    EXPECT_EQ(ScreenText(5, 14, 27), "? = Question - Invalid Type");
    EXPECT_TRUE(Highlighted(6, 3));
    EXPECT_EQ(ScreenText(6, 3, 9), "Say hello");

    // A type the line type string does not hold is refused.
    Speaker() = {};
    EXPECT_FALSE(Run("TYPES.DAT", Text("x")));
    EXPECT_EQ(Speaker().tones, 1);
    EXPECT_EQ(ScreenText(5, 14, 19), "# = Comment Display");

    // C to S keeps the shared slots; the command line starts empty.
    EXPECT_TRUE(Run("TYPES.DAT", Cat({{Key::PgDn}, Text("S"), {Key::Enter, Key::Esc, Key::Enter}})));
    EXPECT_NE(File("TYPES.DAT").find("\r\nS;0;;;X.PPE;\r\n"), std::string::npos);

    // N to T: the minimum and maximum stay, under their new labels.
    EXPECT_FALSE(Run("TYPES.DAT", Cat({{Key::PgDn, Key::PgDn, Key::Enter, Key::Enter}, Text("T"), {Key::Enter}})));
    EXPECT_EQ(ScreenText(5, 14, 19), "? = Question - Text");
    EXPECT_EQ(ScreenText(8, 3, 15), "Min Length: 13 ");
    EXPECT_TRUE(Highlighted(8, 15)) << "on the record after the input type";

    // From "Invalid Type" (one record) the new form shows on the same line.
    EXPECT_FALSE(Run("TYPES.DAT", Cat({{Key::PgUp, Key::Enter, Key::Enter}, Text("Y"), {Key::Enter}})));
    EXPECT_EQ(Level().current, 4);
    EXPECT_EQ(ScreenText(5, 14, 21), "? = Question - Yes/No");
    EXPECT_TRUE(Highlighted(8, 15));
}

TEST_F(ScriptEditorTest, LinesLeftAloneKeepTheirLineEnds) {
    // Only the changed line and a new one are written with CR LF.
    dir.Put("ENDS.DAT", "#one\r>two\r$\r");
    EXPECT_TRUE(Run("ENDS.DAT", Cat({{Key::PgDn, Key::Enter}, Text("TWO"), {Key::Tab, Key::Esc, Key::Enter}})));
    EXPECT_EQ(File("ENDS.DAT"), "#one\r>TWO\r\n$\r");
    EXPECT_TRUE(Run("ENDS.DAT", {Key::AltR, Key::Esc, Key::Enter}));
    EXPECT_EQ(File("ENDS.DAT"), "#one\r#one\r\n>TWO\r\n$\r");
}

TEST_F(ScriptEditorTest, PassingOverFieldsNeverRewritesALine) {
    // A line that starts with a blank, a free text longer than its field, a
    // line with more values than its form, a lower-case input type.
    const std::string odd = " leading blank\r\n#" + std::string(90, 'z') + "\r\nJ;5;extra;values\r\n?Q\r\nt;1;2\r\n";
    dir.Put("ODD.DAT", odd);
    std::vector<KeyCode> keys;
    for (int line = 0; line < 4; ++line) {
        for (int i = 0; i < 12; ++i) keys.push_back(Key::Tab);
        keys.push_back(Key::PgDn);
    }
    keys.push_back(Key::Esc);
    EXPECT_TRUE(Run("ODD.DAT", keys));
    EXPECT_EQ(ScriptedKeysLeft(), 0u) << "no save prompt";
    EXPECT_EQ(File("ODD.DAT"), odd);
}

TEST_F(ScriptEditorTest, NestedLevelsKeepTheParentAndAskForItsChanges) {
    dir.Put("TOP.DAT", "B;0;;;SUB.DAT;[HERE]\r\n#between\r\n:HERE\r\n");
    dir.Put("SUB.DAT", "#sub\r\n");
    const std::vector<KeyCode> toScript{Key::Enter, Key::Enter, Key::Enter, Key::Enter};
    EXPECT_FALSE(Run("TOP.DAT", Cat({toScript, {Key::F2}})));
    EXPECT_EQ(Scripts().level, 2);
    EXPECT_EQ(ScreenText(2, 3, 8), "Level: 2");
    EXPECT_EQ(ScreenText(3, 3, 16), "Editing: SUB.DAT");

    // An edit, then a clean nested level: the parent's form comes back with
    // the cursor on the field F2 was pressed on, and its change still asks
    // to be saved.
    const auto editThenNest = Cat({{Key::Enter}, Text("3"), {Key::Enter, Key::Enter, Key::Enter, Key::F2, Key::Esc}});
    EXPECT_FALSE(Run("TOP.DAT", editThenNest));
    EXPECT_EQ(Scripts().level, 1);
    EXPECT_EQ(ScreenText(2, 3, 8), "Level: 1");
    EXPECT_EQ(ScreenText(3, 3, 16), "Editing: TOP.DAT");
    EXPECT_EQ(ScreenText(7, 14, 3), "3  ");
    EXPECT_TRUE(Highlighted(11, 3));
    EXPECT_TRUE(Run("TOP.DAT", Cat({editThenNest, {Key::Esc, Key::Enter}})));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(File("TOP.DAT"), "B;3;;;SUB.DAT;[HERE]\r\n#between\r\n:HERE\r\n");
    EXPECT_EQ(File("SUB.DAT"), "#sub\r\n");

    // F2 on the label value jumps to its line.
    EXPECT_FALSE(Run("TOP.DAT", Cat({toScript, {Key::Enter, Key::F2}})));
    EXPECT_EQ(Level().current, 3);
    EXPECT_TRUE(Highlighted(5, 14));

    // A script that is open in an outer level is not opened again.
    dir.Put("SELF.DAT", "B;0;;;SELF.DAT;\r\n");
    EXPECT_FALSE(Run("SELF.DAT", Cat({toScript, {Key::F2}})));
    EXPECT_EQ(Scripts().level, 1);
    EXPECT_NE(ScreenText(20, 6, 70).find("is open at level 1 already"), std::string::npos);

    // Nor is the configuration file the configuration editor has open,
    // however its name is spelt.
    dir.Put("MY.CNF", "one\r\n");
    dir.Put("TOCNF.DAT", "B;0;;;my.cnf;\r\n");
    openConfig = programDir + "MY.CNF";
    EXPECT_FALSE(Run("TOCNF.DAT", Cat({toScript, {Key::F2}})));
    EXPECT_EQ(Scripts().level, 1);
    EXPECT_NE(ScreenText(20, 6, 70).find("is the configuration being edited"), std::string::npos);
    openConfig.clear();
    EXPECT_FALSE(Run("TOCNF.DAT", Cat({toScript, {Key::F2}})));
    EXPECT_EQ(Scripts().level, 2);
}

TEST_F(ScriptEditorTest, HostileBytesShowAsGlyphsAndStayInTheFile) {
    // NUL, escape sequences, bytes above 127, a very long line, a bare LF.
    const std::string hostile = std::string("#\x1B[2J\x1B]0;title\x07\0zero\r\n", 21) + "R;\x9B\xFF\xFE;" +
                                std::string(100000, 'A') + "\r\n?q\nrun on\r\n";
    dir.Put("HOSTILE.DAT", hostile);
    // The NUL makes it no text: opened after a "Y".
    EXPECT_FALSE(Run("HOSTILE.DAT", {'Y', Key::Enter}));
    EXPECT_NE(ScreenText(20, 6, 70).find("LF alone"), std::string::npos);
    EXPECT_FALSE(Run("HOSTILE.DAT", {'Y', Key::Enter, Key::Space}));
    EXPECT_EQ(ScreenText(6, 3, 5), std::string("\x1B[2J\x1B", 5));  // in the cell buffer as CP437 glyphs
    std::vector<KeyCode> keys{'Y', Key::Enter, Key::Space};
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 15; ++k) keys.push_back(Key::Tab);
        keys.push_back(Key::PgDn);
    }
    keys.push_back(Key::Esc);
    EXPECT_TRUE(Run("HOSTILE.DAT", keys));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(File("HOSTILE.DAT"), hostile);
}

TEST_F(ScriptEditorTest, EscAtTheSavePromptLeavesWithoutWriting) {
    dir.Put("KEEP.DAT", "#keep\r\n");
    EXPECT_TRUE(Run("KEEP.DAT", Cat({{Key::Enter}, Text("gone"), {Key::Tab, Key::Esc, Key::Esc}})));
    EXPECT_EQ(File("KEEP.DAT"), "#keep\r\n");
    // "N" resumes editing on the same field.
    EXPECT_FALSE(Run("KEEP.DAT", Cat({{Key::Enter}, Text("gone"), {Key::Tab, Key::Esc, 'N', Key::Enter}})));
    EXPECT_EQ(Scripts().level, 1);
    EXPECT_TRUE(Highlighted(5, 14));
}

TEST_F(ScriptEditorTest, EscKeepsTypedTextAndSeparatorsStayOutOfValues) {
    dir.Put("SEP.DAT", "M;;;;;;;0;0;\r\nC;0;;;X.PPE;\r\n#c\r\n");
    // ";" into "To User" is refused; Esc then keeps what was typed.
    Speaker() = {};
    EXPECT_TRUE(Run("SEP.DAT", Cat({{Key::Enter, Key::Enter}, Text("A;B"), {Key::Esc, Key::Enter}})));
    EXPECT_EQ(Speaker().tones, 1);
    // The command line of C and a free text run to the end of the line: they take it.
    EXPECT_TRUE(Run(
        "SEP.DAT",
        Cat({{Key::PgDn, Key::ShiftTab}, Text("x;y"), {Key::PgDn, Key::Enter}, Text("d;e"), {Key::Esc, Key::Enter}})));
    EXPECT_EQ(File("SEP.DAT"), "M;;AB;;;;;0;0;\r\nC;0;;;X.PPE;x;y\r\n#d;e\r\n");
    // A type typed and left with Esc: the line is rebuilt as the new type.
    EXPECT_TRUE(Run("SEP.DAT", Cat({{Key::PgUp}, Text(">"), {Key::Esc, Key::Enter}})));
    EXPECT_EQ(File("SEP.DAT").substr(File("SEP.DAT").rfind("\r\n", File("SEP.DAT").size() - 3)), "\r\n>d;e\r\n");
}

TEST_F(ScriptEditorTest, FiveLevelsAtMostAndLabelsFromTheStartWhenTheConfigurationSaysSo) {
    for (int n = 1; n <= 6; ++n)
        dir.Put("L" + std::to_string(n) + ".DAT", "B;0;;;L" + std::to_string(n + 1) + ".DAT;[UP]\r\n");
    const std::vector<KeyCode> toScript{Key::Enter, Key::Enter, Key::Enter, Key::Enter};
    std::vector<KeyCode> keys;
    for (int n = 0; n < 5; ++n) keys.insert(keys.end(), toScript.begin(), toScript.end()), keys.push_back(Key::F2);
    EXPECT_FALSE(Run("L1.DAT", keys));
    EXPECT_EQ(Scripts().level, 5);
    EXPECT_EQ(ScreenText(3, 3, 15), "Editing: L5.DAT");
    EXPECT_TRUE(Highlighted(11, 3)) << "F2 at level 5 stays on its field";
    EXPECT_NE(ScreenText(4, 2, 77).find("Five levels are open"), std::string::npos) << "and says why";

    dir.Put("UP.DAT", ":UP\r\nB;0;;;;[UP]\r\n");
    const auto jump = Cat({{Key::PgDn}, toScript, {Key::Enter, Key::F2}});
    EXPECT_FALSE(Run("UP.DAT", Cat({jump, {Key::Space}})));
    EXPECT_EQ(Level().current, 2) << "searching from the current line finds nothing above it";
    EXPECT_FALSE(Run("UP.DAT", jump, true));
    EXPECT_EQ(Level().current, 1);
}

static const std::string* g_replaceOnDisk = nullptr;
static void ReplaceOnDisk() {
    if (!g_replaceOnDisk) return;
    // Replaced, not written in place: a new file under the old name.
    const std::string tmp = *g_replaceOnDisk + ".new";
    std::ofstream(tmp, std::ios::binary) << "#theirs\r\n";
    std::rename(tmp.c_str(), g_replaceOnDisk->c_str());
    g_replaceOnDisk = nullptr;
}

TEST_F(ScriptEditorTest, AScriptReplacedOnDiskIsOverwrittenOnlyAfterAsking) {
    dir.Put("BOTH.DAT", "#mine\r\n");
    const std::string path = dir / "BOTH.DAT";
    g_replaceOnDisk = &path;
    AddIdleHook(&ReplaceOnDisk);
    EXPECT_FALSE(Run("BOTH.DAT", Cat({{Key::Enter}, Text("X"), {Key::Tab, Key::Esc, 'Y', Key::Enter}})));
    EXPECT_NE(ScreenText(19, 3, 40).find("BOTH.DAT"), std::string::npos) << "the question names the file";
    g_replaceOnDisk = &path;
    EXPECT_FALSE(
        Run("BOTH.DAT", Cat({{Key::Enter}, Text("X"), {Key::Tab, Key::Esc, 'Y', Key::Enter, 'N', Key::Enter}})));
    EXPECT_EQ(File("BOTH.DAT"), "#theirs\r\n");
    EXPECT_EQ(Scripts().level, 1) << "still editing";
    g_replaceOnDisk = &path;
    EXPECT_TRUE(
        Run("BOTH.DAT", Cat({{Key::Enter}, Text("X"), {Key::Tab, Key::Esc, 'Y', Key::Enter, 'Y', Key::Enter}})));
    RemoveIdleHook(&ReplaceOnDisk);
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(File("BOTH.DAT"), "#Xheirs\r\n");
}

// A FIFO, a device or a directory under the name is not taken for a new
// script: it is refused with the reason, and nothing is written.
TEST_F(ScriptEditorTest, ANameThatHoldsNoFileIsRefused) {
    ASSERT_EQ(mkfifo((dir / "FIFO.DAT").c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/null", (dir / "NULL.DAT").c_str()), 0);
    dir.Dir("SUB.DAT");
    for (const char* name : {"FIFO.DAT", "NULL.DAT", "SUB.DAT"}) {
        EXPECT_FALSE(Run(name, {})) << name;
        const char* why = name[0] == 'S' ? "the name is a directory - it is not opened"
                                         : "the name is not a plain file - it is not opened";
        EXPECT_NE(ScreenText(21, 6, 70).find(why), std::string::npos) << name << ScreenText(21, 6, 70);
        EXPECT_TRUE(Run(name, {Key::Space})) << name;
        EXPECT_EQ(Scripts().level, 0) << name;
    }
}

// The backup of a save that did not finish is named before the file opens:
// "N" (the preset) opens the file as it is, "Y" puts the backup's bytes
// back and keeps the file as it was under a number.
TEST_F(ScriptEditorTest, ABackupLeftByASaveThatDidNotFinishIsOffered) {
    struct Case {
        std::vector<KeyCode> answer;
        bool restored;
    } cases[] = {{{Key::Enter}, false}, {{Key::Esc}, false}, {{'Y', Key::Enter, Key::Space}, true}};
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "T.DAT.~1~");
        dir.Put("T.DAT", "#torn");
        dir.Put(".T.DAT.qsbak", "#whole\r\n#two\r\n");
        EXPECT_FALSE(Run("T.DAT", {})) << "the question waits";
        EXPECT_NE(ScreenText(19, 3, 76).find("did not finish left its backup .T.DAT.qsbak"), std::string::npos)
            << ScreenText(19, 3, 76);
        EXPECT_FALSE(Run("T.DAT", c.answer));
        EXPECT_EQ(Level().buffer.lines[0].first, c.restored ? "#whole" : "#torn") << c.restored;
        EXPECT_EQ(File("T.DAT"), c.restored ? "#whole\r\n#two\r\n" : "#torn");
        EXPECT_EQ(std::filesystem::exists(dir / ".T.DAT.qsbak"), !c.restored);
        if (c.restored) {
            EXPECT_EQ(File("T.DAT.~1~"), "#torn");
        }
    }
    // A file without such a backup opens without a question.
    dir.Put("U.DAT", "#u\r\n");
    dir.Put(".U.DAT.qsbak.~1~", "#older\r\n");
    EXPECT_FALSE(Run("U.DAT", {}));
    EXPECT_EQ(ScreenText(2, 3, 8), "Level: 1");
    EXPECT_EQ(Level().buffer.lines[0].first, "#u");
}

// A file that does not look like text opens as a script only after a
// question that says what it looks like ("N", the preset, opens nothing).
TEST_F(ScriptEditorTest, AFileThatIsNoTextOpensOnlyAfterAQuestion) {
    const std::string elf = std::string(
                                "\x7F"
                                "ELF\x02\x01\x01",
                                7) +
                            std::string(9, '\0') + std::string("\x02\0>\0\r\n", 6);
    dir.Put("BIN.DAT", elf);
    EXPECT_FALSE(Run("BIN.DAT", {}));
    const std::string screen = ScreenText(1, 1, ScreenCells);
    EXPECT_NE(screen.find("BIN.DAT does not look like text: it holds 11 NUL bytes"), std::string::npos);
    EXPECT_NE(screen.find("Open it as a script all the same"), std::string::npos);
    EXPECT_TRUE(Run("BIN.DAT", {Key::Enter}));
    EXPECT_EQ(Scripts().level, 0);
    EXPECT_FALSE(Run("BIN.DAT", {'Y', Key::Enter}));
    EXPECT_EQ(Scripts().level, 1);
    EXPECT_TRUE(Run("BIN.DAT", {'y', Key::Enter, Key::Esc}));
    EXPECT_EQ(File("BIN.DAT"), elf);
}

TEST_F(ScriptEditorTest, AFileThatCannotBeReadWholeIsNotOpened) {
    // Its first read fails with an I/O error, for root too.
    if (!qs::FileExists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem here";
    EXPECT_FALSE(Run("/proc/self/mem", {}));
    EXPECT_NE(ScreenText(20, 6, 70).find("Cannot read"), std::string::npos);
    EXPECT_TRUE(Run("/proc/self/mem", {Key::Space})) << "the level ends after the message";
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(Scripts().level, 0);
}

TEST_F(ScriptEditorTest, ANewScriptIsCreatedOnlyWhenSaved) {
    EXPECT_TRUE(Run("FRESH.DAT", {Key::Esc}));
    EXPECT_FALSE(qs::FileExists(dir / "FRESH.DAT"));
    EXPECT_TRUE(Run("FRESH.DAT", Cat({Text("#"), {Key::Enter, Key::Esc, 'Y', Key::Enter}})));
    EXPECT_EQ(File("FRESH.DAT"), "#\r\n");
}

int NoSpaceLeft(SaveStep step) { return step == SaveStep::WriteTemporary ? ENOSPC : 0; }

TEST_F(ScriptEditorTest, AFailedSaveSaysSoAndKeepsTheLevelOpen) {
    // The disk is full when the new file is written.
    SetSaveFaultHook(NoSpaceLeft);
    EXPECT_FALSE(Run(dir / "BLOCKED.DAT", Cat({Text(">"), {Key::Enter, Key::Esc, 'Y', Key::Enter}})));
    EXPECT_NE(ScreenText(20, 6, 70).find("Cannot save"), std::string::npos);
    EXPECT_EQ(Scripts().level, 1);
    // After the message the level is still there, edits and all.
    EXPECT_FALSE(Run(dir / "BLOCKED.DAT", Cat({Text(">"), {Key::Enter, Key::Esc, 'Y', Key::Enter, Key::Space}})));
    SetSaveFaultHook(nullptr);
    EXPECT_EQ(Level().buffer.lines[0].first, ">");
    EXPECT_TRUE(Highlighted(6, 3));
    EXPECT_FALSE(qs::FileExists(dir / "BLOCKED.DAT"));
}

TEST_F(ScriptEditorTest, LongFilesKeepEverythingPastTheEditableLines) {
    std::string text;
    for (int i = 1; i <= 120; ++i) text += "#line " + std::to_string(i) + "\r\n";
    dir.Put("LONG.DAT", text);
    EXPECT_FALSE(Run("LONG.DAT", {}));
    EXPECT_NE(ScreenText(20, 6, 60).find("120 lines"), std::string::npos);
    EXPECT_TRUE(Run("LONG.DAT", Cat({{Key::Space, Key::Enter}, Text("#first"), {Key::Tab, Key::Esc, Key::Enter}})));
    EXPECT_EQ(File("LONG.DAT"), "##first" + text.substr(text.find("\r\n")));
}

TEST_F(ScriptEditorTest, AStoredCodeOutOfRangeIsKeptUntilTheUserChangesIt) {
    // A Test Type takes 0 to 6; the file holds 7.
    const std::string file = "B;7;1;2;A.DAT;B.DAT\r\n>next\r\n";
    dir.Put("CODE.DAT", file);
    EXPECT_FALSE(Run("CODE.DAT", {Key::Enter})) << "Enter from the type field lands on it";
    EXPECT_TRUE(Highlighted(7, 14));
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;  // from the Test Type
        bool held;                  // the cursor still on it
        std::string shown;
    } const cases[] = {
        {"passed over", {Key::Enter}, false, "7"},
        {"passed over to the next line", {Key::PgDn}, false, "7"},
        {"changed to another code out of range", Cat({Text("9"), {Key::Enter}}), true, "9"},
        {"the change taken back", Cat({Text("9"), {Key::Enter, Key::CtrlD, Key::Up}}), false, "7"},
        {"changed into the range", Cat({Text("3"), {Key::Enter}}), false, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Put("CODE.DAT", file);
        ResetVideo();
        ClearScriptedKeys();
        EXPECT_FALSE(Run("CODE.DAT", Cat({{Key::Enter}, c.keys})));
        EXPECT_EQ(Highlighted(7, 14), c.held);
        if (c.keys[0] != Key::PgDn) {
            EXPECT_EQ(TrimRightBlanksNuls(ScreenText(7, 14, 3)), c.shown);
        }
    }
    // Passed over and left: no prompt, the file as it was.
    dir.Put("CODE.DAT", file);
    EXPECT_TRUE(Run("CODE.DAT", {Key::Enter, Key::Enter, Key::PgDn, Key::Esc}));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(File("CODE.DAT"), file);
}

TEST_F(ScriptEditorTest, ConfigurationRangesSurviveATripThroughAScript) {
    // A Test Type (0..6) and a D line's field (-1..20) are visited in the
    // script; fields 21 and 24 of the configuration still take 0..20 only.
    dir.Put("START.DAT", "B;1;;;;\r\nD;-1;1;5\r\n");
    dir.Put("TRIP.CNF", "\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nSTART.DAT\r\n");
    std::string cnf = dir / "TRIP.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({Key::Enter, Key::Enter, Key::F2, Key::Enter, Key::Enter, Key::PgDn, Key::Enter, Key::Enter, Key::Esc,
                Key::PgUp});
    ScriptText("15");
    ScriptKeys({Key::Enter});
    try {
        ConfigEditor(session, cnf, state);
    } catch (const KeysExhausted&) {
    }
    FieldView v;
    EXPECT_EQ(TrimRightBlanksNuls(GetConfigField(21, v, session.config)), "15");
}

}  // namespace
