// Alt-E driven by scripted keys from the configuration down: a script
// renamed across the levels, a script no level holds and the configuration,
// seen in F5 before the save, taken back whole by one undo, and saved
// again after a save that failed part way; a label renamed with its jumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/config_editor.h"
#include "model/cnf_file.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "script/script_editor.h"
#include "shell/rescue.h"
#include "support/dos_tempdir.h"
#include "support/editor_fixture.h"
#include "ui/screen.h"

using namespace qs;

namespace {

using qs::testing::Cat;
using qs::testing::Text;

// A configuration as the editor writes one, beginning with the script.
std::string ConfigBeginningWith(std::string_view script) {
    ConfigRecord c = BlankConfigRecord();
    StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, c.bytes, script);
    return BuildCnfText(c);
}
const std::string Cnf = ConfigBeginningWith("MAIN.DAT");
const std::string Main = "#Welcome\r\nB;0;;;ONE.DAT;TWO.DAT\r\n?Start over\r\nY;1;;;;;MAIN.DAT;\r\n";
const std::string One = "#One\r\nB;0;;;TWO.DAT;MAIN.DAT\r\n";
const std::string Two = "#Two\r\nW;1;1;5;MAIN.DAT;[SKIP]\r\n$\r\n";

// From page 1 of the configuration: F2 on its beginning script opens MAIN
// at level 1, F2 on line 2's first script ONE at level 2, whose line 2
// names MAIN in its last field; Alt-E there renames MAIN to NEWMAIN.DAT.
const std::vector<KeyCode> ToOne = Cat({{Key::Down, Key::Down, Key::F2, Key::PgDn},
                                        {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::F2, Key::PgDn},
                                        {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab}});
const std::vector<KeyCode> RenameMain = Cat(
    {ToOne, {ScriptKey::Rename, Key::CtrlX}, Text("NEWMAIN.DAT"), {Key::Enter}});

class RenameEditorTest : public qs::testing::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        dir.Put("X.CNF", Cnf);
        dir.Put("MAIN.DAT", Main);
        dir.Put("ONE.DAT", One);
        dir.Put("TWO.DAT", Two);
    }
    void TearDown() override {
        SetSaveFaultHook(nullptr);
        EditorTest::TearDown();
    }
    // The configuration editor on X.CNF; true when it returned by itself.
    bool RunConfig(const std::vector<KeyCode>& keys) {
        ResetSessions();
        std::string cnf = "X.CNF";
        CnfState state = CnfState::Loaded;
        ScriptKeys(keys);
        try {
            ConfigEditor(session, cnf, state);
        } catch (const KeysExhausted&) {
            return false;
        }
        return true;
    }
    static std::string Screen() {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += ScreenText(row, 1, 80) + "\n";
        return all;
    }
    std::string File(const std::string& name) { return qstest::Slurp(dir / name); }
    bool RunLevel(const std::string& file, const std::vector<KeyCode>& keys) {
        ResetSessions();
        return RunScript(file, keys);
    }
    bool RenameWaits() { return Scripts().rename.made && !Scripts().rename.takenBack; }
    bool Unchanged() {
        return File("X.CNF") == Cnf && File("MAIN.DAT") == Main && File("ONE.DAT") == One && File("TWO.DAT") == Two &&
               !std::filesystem::exists(dir / "NEWMAIN.DAT");
    }
};

TEST_F(RenameEditorTest, F5ListsEveryFileAndLineBeforeTheSaveWritesThem) {
    // The list's first rows, then (End) its last.
    EXPECT_FALSE(RunConfig(Cat({RenameMain, {ChangesKey}})));
    std::string shown = Screen();
    for (const char* row : {"was: B;0;;;TWO.DAT;MAIN.DAT", "now: B;0;;;TWO.DAT;NEWMAIN.DAT",
                            "Rename of MAIN.DAT to NEWMAIN.DAT", "= the save renames C:\\"})
        EXPECT_NE(shown.find(row), std::string::npos) << row << "\n" << shown;
    EXPECT_FALSE(RunConfig(Cat({RenameMain, {ChangesKey, Key::End}})));
    shown = Screen();
    for (const char* row :
         {"Level 1: MAIN.DAT", "Script to run if Yes: \"MAIN.DAT\"", "now: ?Start over / Y;1;;;;;NEWMAIN.DAT;",
          "Not open: TWO.DAT", "Script to run if Test is True: \"MAIN.DAT\"", "now: W;1;1;5;NEWMAIN.DAT;[SKIP]",
          "Configuration: X.CNF", "Beginning Script File: \"MAIN.DAT\""})
        EXPECT_NE(shown.find(row), std::string::npos) << row << "\n" << shown;
    EXPECT_TRUE(Unchanged()) << "nothing is written before the save";
    // The page and the level below hold the new name already.
    EXPECT_EQ(Scripts().levels[1].buffer.lines[2].second, "Y;1;;;;;NEWMAIN.DAT;");

    // Esc, Y at level 2 writes every file; level 1 and the configuration then
    // leave without asking, each saved already.
    EXPECT_TRUE(RunConfig(Cat({RenameMain, {Key::Esc, 'Y', Key::Enter, Key::Esc, Key::Esc}})));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "MAIN.DAT"));
    EXPECT_EQ(File("NEWMAIN.DAT"), "#Welcome\r\nB;0;;;ONE.DAT;TWO.DAT\r\n?Start over\r\nY;1;;;;;NEWMAIN.DAT;\r\n");
    EXPECT_EQ(File("ONE.DAT"), "#One\r\nB;0;;;TWO.DAT;NEWMAIN.DAT\r\n");
    EXPECT_EQ(File("TWO.DAT"), "#Two\r\nW;1;1;5;NEWMAIN.DAT;[SKIP]\r\n$\r\n");
    EXPECT_EQ(File("X.CNF"), ConfigBeginningWith("NEWMAIN.DAT"));
}

TEST_F(RenameEditorTest, OneUndoTakesItAllBackAndRedoMakesItAgain) {
    // Taken back, the levels and the configuration have nothing to save.
    EXPECT_TRUE(RunConfig(Cat({RenameMain, {ScriptKey::Undo, Key::Esc, Key::Esc, Key::Esc}})));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_TRUE(Unchanged());
    // Undone, made again and saved.
    EXPECT_TRUE(RunConfig(
        Cat({RenameMain, {ScriptKey::Undo, ScriptKey::Redo, Key::Esc, 'Y', Key::Enter, Key::Esc, Key::Esc}})));
    EXPECT_EQ(File("TWO.DAT"), "#Two\r\nW;1;1;5;NEWMAIN.DAT;[SKIP]\r\n$\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "NEWMAIN.DAT"));
    // A rename left unsaved (Esc, A) is taken back too.
    dir.Put("X.CNF", Cnf);
    std::filesystem::rename(dir / "NEWMAIN.DAT", dir / "MAIN.DAT");
    dir.Put("MAIN.DAT", Main);
    dir.Put("ONE.DAT", One);
    dir.Put("TWO.DAT", Two);
    EXPECT_TRUE(RunConfig(Cat({RenameMain, {Key::Esc, 'A', Key::Enter, Key::Esc, Key::Esc}})));
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_TRUE(Unchanged());
}

int renameFailures = 0;
int FailRenames(SaveStep step) {
    if (step != SaveStep::RenameFile || renameFailures == 0) return 0;
    --renameFailures;
    return EACCES;
}

TEST_F(RenameEditorTest, ASaveThatFailsPartWaySaysWhatWasWrittenAndKeepsTheRest) {
    SetSaveFaultHook(FailRenames);
    renameFailures = 1;
    // The report waits for a key.
    EXPECT_FALSE(RunConfig(Cat({RenameMain, {Key::Esc, 'Y', Key::Enter}})));
    const std::string report = Screen();
    for (const char* row : {"The rename was not saved whole", "Written:", "ONE.DAT", "MAIN.DAT", "TWO.DAT", "X.CNF",
                            "Not written:", "renamed NEWMAIN.DAT: permission denied", "Esc and Y tries them again"})
        EXPECT_NE(report.find(row), std::string::npos) << row << "\n" << report;
    EXPECT_EQ(File("ONE.DAT"), "#One\r\nB;0;;;TWO.DAT;NEWMAIN.DAT\r\n");
    EXPECT_EQ(File("MAIN.DAT"), "#Welcome\r\nB;0;;;ONE.DAT;TWO.DAT\r\n?Start over\r\nY;1;;;;;NEWMAIN.DAT;\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "NEWMAIN.DAT"));

    // From the start again: after the report, undo is refused (part of the
    // rename is on disk), and the next save renames the file; level 1 then
    // shows its new name.
    dir.Put("X.CNF", Cnf);
    dir.Put("MAIN.DAT", Main);
    dir.Put("ONE.DAT", One);
    dir.Put("TWO.DAT", Two);
    renameFailures = 1;
    EXPECT_FALSE(
        RunConfig(Cat({RenameMain, {Key::Esc, 'Y', Key::Enter, ' ', ScriptKey::Undo, Key::Esc, 'Y', Key::Enter}})));
    EXPECT_EQ(Scripts().level, 1);
    EXPECT_EQ(ScreenText(3, 3, 20), "Editing: NEWMAIN.DAT");
    EXPECT_FALSE(std::filesystem::exists(dir / "MAIN.DAT"));
    EXPECT_EQ(File("NEWMAIN.DAT"), "#Welcome\r\nB;0;;;ONE.DAT;TWO.DAT\r\n?Start over\r\nY;1;;;;;NEWMAIN.DAT;\r\n");
    EXPECT_EQ(File("ONE.DAT"), "#One\r\nB;0;;;TWO.DAT;NEWMAIN.DAT\r\n");
    EXPECT_FALSE(LevelChanged(Scripts().levels[1]));
}

TEST_F(RenameEditorTest, RefusalsSayWhyAndChangeNothing) {
    dir.Put("TAKEN.DAT", "#taken\r\n");
    const std::vector<KeyCode> back = {Key::ShiftTab};  // from MAIN.DAT's field to TWO.DAT's
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        const char* shown;
    } cases[] = {
        {"a name another file has", Cat({ToOne, {ScriptKey::Rename, Key::CtrlX}, Text("TAKEN.DAT"), {Key::Enter}}),
         "Another file is called TAKEN.DAT already"},
        {"a name no DOS path can hold", Cat({ToOne, {ScriptKey::Rename, Key::CtrlX}, Text("A*B"), {Key::Enter}}),
         "cannot be opened: a DOS name cannot hold \"*\""},
        {"a second rename before the first is saved", Cat({RenameMain, back, {ScriptKey::Rename}}),
         "The rename of MAIN.DAT to NEWMAIN.DAT is not saved yet."},
        {"a level for a file that waits for the rename", Cat({RenameMain, back, {Key::F2}}),
         "TWO.DAT waits for the rename of MAIN.DAT to NEWMAIN.DAT."},
        {"a field that names nothing", Cat({ToOne, {Key::Tab, Key::Tab, ScriptKey::Rename}}),
         "Alt-E renames on a \":\" line"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(RunConfig(c.keys)) << c.what;
        EXPECT_NE(Screen().find(c.shown), std::string::npos) << c.what << "\n" << Screen();
        EXPECT_TRUE(Unchanged()) << c.what;
        if (c.keys.size() > RenameMain.size()) {
            EXPECT_TRUE(RenameWaits()) << c.what << ": the first rename stays";
        }
    }
}

TEST_F(RenameEditorTest, ALabelIsRenamedWithItsJumpsAsOneStep) {
    dir.Put("L.DAT", "B;0;;;[here];[SKIP]\r\n#text\r\n:HERE\r\nB;0;;;[HERE];\r\n$\r\n");
    const std::vector<KeyCode> rename = Cat(
        {{Key::PgDn, Key::PgDn, ScriptKey::Rename, Key::CtrlX}, Text("There"), {Key::Enter}});
    EXPECT_FALSE(RunLevel("L.DAT", rename));
    const std::vector<ScriptLine>& lines = Scripts().levels[1].buffer.lines;
    EXPECT_EQ(lines[0].first, "B;0;;;[There];[SKIP]");
    EXPECT_EQ(lines[2].first, ":There");
    EXPECT_EQ(lines[3].first, "B;0;;;[HERE];") << "below its label, the jump finds none";
    EXPECT_NE(ScreenText(4, 1, 80).find("Label HERE is now There, with 1 jump:"), std::string::npos) << Screen();
    // Undone in one step, made again, saved.
    EXPECT_TRUE(RunLevel("L.DAT", Cat({rename, {ScriptKey::Undo}, {Key::Esc}})));
    EXPECT_EQ(ScriptedKeysLeft(), 0u) << "nothing was left to save";
    EXPECT_TRUE(RunLevel("L.DAT", Cat({rename, {ScriptKey::Undo, ScriptKey::Redo, Key::Esc, 'Y', Key::Enter}})));
    EXPECT_EQ(File("L.DAT"), "B;0;;;[There];[SKIP]\r\n#text\r\n:There\r\nB;0;;;[HERE];\r\n$\r\n");

    // From a jump, Alt-E renames the label it reaches; a reserved name is refused.
    EXPECT_FALSE(RunLevel(
        "L.DAT",
        Cat({{Key::Tab, Key::Tab, Key::Tab, Key::Tab, ScriptKey::Rename, Key::CtrlX}, Text("skip"), {Key::Enter}})));
    EXPECT_NE(Screen().find("SKIP is a special action"), std::string::npos) << Screen();
    EXPECT_EQ(File("L.DAT"), "B;0;;;[There];[SKIP]\r\n#text\r\n:There\r\nB;0;;;[HERE];\r\n$\r\n");
}

TEST_F(RenameEditorTest, AnEndFromOutsideRescuesTheScriptNoLevelHolds) {
    EXPECT_FALSE(RunConfig(RenameMain));
    const std::vector<std::string> report = RescueUnsavedEdits(session, Scripts());
    EXPECT_EQ(report.size(), 4u) << "the two levels, TWO.DAT and the configuration";
    EXPECT_EQ(File("TWO.DAT.save"), "#Two\r\nW;1;1;5;NEWMAIN.DAT;[SKIP]\r\n$\r\n");
    EXPECT_TRUE(Unchanged());
}

}  // namespace
