#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/config_editor.h"
#include "model/paths.h"
#include "model/text.h"
#include "platform/dosfs.h"
#include "support/dos_tempdir.h"
#include "support/editor_fixture.h"

using namespace qs;
using namespace std::string_literals;

namespace {

using qs::testing::Cat;
using qs::testing::Text;

class ConfigEditorTest : public qs::testing::EditorTest {
protected:
    // Runs the editor on a new file with the keys; true when it returned by
    // itself (false: it was still waiting for a key).
    bool RunNew(const std::vector<KeyCode>& keys, const std::string& name = "NEWONE") {
        std::string cnf;
        CnfState state = CnfState::None;
        ScriptText(name);
        ScriptKeys({Key::Enter});
        ScriptKeys(keys);
        try {
            ConfigEditor(session, cnf, state);
        } catch (const KeysExhausted&) {
            return false;
        }
        return true;
    }
};

}  // namespace

TEST_F(ConfigEditorTest, NavigationFollowsTheLinksAndPages) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        int row, col;  // where the current field is
        char page;
    } cases[] = {
        {"first field of page 1", {}, 10, 3, '1'},
        {"Enter moves to the next field", {Key::Enter}, 13, 3, '1'},
        {"Up from 1 goes to 5", {Key::Up}, 22, 3, '1'},
        {"PgDn shows page 2 on its first field", {Key::PgDn}, 5, 36, '2'},
        {"Enter on 9 steps over the hidden 10", {Key::PgDn, Key::Down, Key::Down, Key::Enter}, 14, 26, '2'},
        {"Shift-Tab from 6 wraps to 20", {Key::PgDn, Key::ShiftTab}, 22, 16, '2'},
        {"Tab from 20 goes to 6", {Key::PgDn, Key::ShiftTab, Key::Tab}, 5, 36, '2'},
        {"Up from 7 goes to 20", {Key::PgDn, Key::Tab, Key::Up}, 22, 16, '2'},
        {"Down from 16 goes to 17", {Key::PgDn, Key::ShiftTab, Key::Up, Key::Up, Key::Up, Key::Right}, 17, 26, '2'},
        {"PgUp from page 1 is page 3", {Key::PgUp}, 5, 26, '3'},
        {"Enter on 58 goes to page 1, field 1", {Key::Enter, Key::PgUp, Key::Up, Key::Enter}, 10, 3, '1'},
        {"PgDn from 3 comes back to page 1 where it was left", {Key::Enter, Key::PgUp, Key::PgDn}, 13, 3, '1'},
        {"Down from 56 and 57 both go to 58", {Key::PgUp, Key::Up, Key::Up, Key::Down}, 22, 3, '3'},
    };
    for (const Case& c : cases) {
        ResetVideo();
        ClearScriptedKeys();

        EXPECT_FALSE(RunNew(c.keys)) << c.what;
        EXPECT_EQ(ScreenText(2, 73, 1), std::string(1, c.page)) << c.what;
        EXPECT_TRUE(Highlighted(c.row, c.col)) << c.what;
    }
}

TEST_F(ConfigEditorTest, EscWithoutChangeLeavesAFileWithoutPrompt) {
    dir.Put("OLD.CNF", "\r\n\r\n;QUERIOSCAN\r\n\r\n");
    std::string cnf = "OLD.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({Key::Esc});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    // Type into field 1, then clear it again: the record equals its snapshot.
    ScriptKeys({'x', Key::Up, Key::Down, Key::CtrlX, Key::Up, Key::Esc});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
}

TEST_F(ConfigEditorTest, ANewConfigurationIsWrittenOnlyByASaveAndAlwaysAsks) {
    // Its defaults unchanged, a script made and saved through F2: Esc asks.
    EXPECT_FALSE(RunNew({Key::Esc}));
    EXPECT_NE(ScreenText(19, 29, 18).find("Exit Config Editor"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "NEWONE.CNF"));
    EXPECT_TRUE(RunNew({Key::Enter, Key::Enter, Key::F2, Key::PgUp, '#', Key::Esc, 'Y', Key::Enter,  // the script
                        Key::Esc, 'Y', Key::Enter}));
    EXPECT_EQ(qstest::Slurp(dir / "NEWONE.DAT"), "#\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "NEWONE.CNF"));
    // "A" leaves a new file unwritten.
    EXPECT_TRUE(RunNew({Key::Esc, 'A', Key::Enter}, "OTHER"));
    EXPECT_FALSE(std::filesystem::exists(dir / "OTHER.CNF"));
}

TEST_F(ConfigEditorTest, AChangeAsksBeforeLeaving) {
    // The prompt answered N resumes editing; then A leaves without saving.
    EXPECT_TRUE(RunNew({'x', Key::Enter, Key::Esc, 'N', Key::Enter, Key::Esc, 'A', Key::Enter}));
}

TEST_F(ConfigEditorTest, EmptyNameOrEscLeavesTheNamePrompt) {
    std::string cnf;
    CnfState state = CnfState::None;
    ScriptKeys({Key::Enter});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(state, CnfState::None);
    ScriptKeys({'a', Key::Esc});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(state, CnfState::None);
    EXPECT_TRUE(cnf.empty());
}

TEST_F(ConfigEditorTest, NamesAreUpperCasedAndGetTheirExtension) {
    std::string cnf;
    CnfState state = CnfState::None;
    ScriptText("lower");
    ScriptKeys({Key::Enter, Key::Esc, 'A', Key::Enter});
    ConfigEditor(session, cnf, state);
    EXPECT_NE(cnf.find("LOWER.CNF"), std::string::npos) << cnf;
}

// A name that no DOS path can hold is refused with the reason, and the
// prompt asks again with what was typed.
TEST_F(ConfigEditorTest, ANameNoDosPathCanHoldIsRefused) {
    const std::string typed = "A*B?<C>\"D|";
    auto run = [&](const std::vector<KeyCode>& keys) {
        std::string cnf;
        CnfState state = CnfState::None;
        ScriptText(typed);
        ScriptKeys(keys);
        try {
            ConfigEditor(session, cnf, state);
        } catch (const KeysExhausted&) {
            return std::string("(waiting)");
        }
        return cnf;
    };
    EXPECT_EQ(run({Key::Enter}), "(waiting)");
    EXPECT_NE(ScreenText(1, 1, ScreenCells).find(typed + ".CNF cannot be a file name:"), std::string::npos);
    EXPECT_NE(ScreenText(1, 1, ScreenCells).find("a DOS name cannot hold \"*\""), std::string::npos);
    EXPECT_EQ(run({Key::Enter, Key::Space}), "(waiting)");
    EXPECT_EQ(ScreenText(3, 12, 11), typed + " ") << "the prompt again, with the name as typed";
    EXPECT_EQ(run({Key::Enter, Key::Space, Key::Esc}), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "no host file of that name";
}

TEST_F(ConfigEditorTest, ANewFileStartsFromTheBlankRecord) {
    EXPECT_FALSE(RunNew({}, "fresh"));
    // Page 1: the program's directory as the script path, the new name's
    // script, everything else empty.
    EXPECT_EQ(ScreenText(13, 3, static_cast<int>(programDir.size())), programDir);
    // Slots are NUL padded; the terminal shows NUL as a blank.
    EXPECT_EQ(ScreenText(16, 3, 11), std::string("FRESH.DAT\0\0", 11));
    EXPECT_EQ(ScreenText(10, 3, 3), "   ") << "the field being edited shows its padding as blanks";
    FieldView v;
    EXPECT_EQ(GetConfigField(30, v, session.config), "   ") << "three-state choices start not set";
    EXPECT_EQ(GetConfigField(32, v, session.config), "   ");
    EXPECT_EQ(GetConfigField(27, v, session.config), "No ");
}

TEST_F(ConfigEditorTest, PassingOverAFieldKeepsWhatTheFileHeld) {
    // Trailing blanks and lower case in an upper-case field are what the
    // field editor would tidy away; only a change by the user may do so.
    dir.Put("TRAIL.CNF", "\r\n\r\n;QUERIOSCAN\r\nWELCOME  \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nc:\\lower\r\n");
    std::string cnf = "TRAIL.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({Key::Enter, Key::Enter, Key::Esc});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(ScriptedKeysLeft(), 0u) << "no prompt after only moving";
    // A real change asks, and the untouched upper-case field keeps its case.
    ScriptKeys({Key::Enter, Key::Enter});
    ScriptText("X");
    ScriptKeys({Key::Enter, Key::Esc, 'Y', Key::Enter});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(ScriptedKeysLeft(), 0u) << "the prompt took Y and Enter";
    const std::string saved = qstest::Slurp(dir / "TRAIL.CNF");
    EXPECT_NE(saved.find("\r\nWELCOME  \r\n"), std::string::npos);  // untouched: as the file had it
    EXPECT_NE(saved.find("\r\nc:\\lower\r\n"), std::string::npos);
}

TEST_F(ConfigEditorTest, AnUpperCaseFieldShowsTheBytesASaveWrites) {
    // "Path for Script Files:" takes upper case. A new configuration's path
    // is the program's directory as the host spells it; a file's may be in
    // lower case too. On the field, passed over, or on a second pass, the
    // screen shows what a save then writes.
    ASSERT_NE(programDir, UpperAscii(programDir)) << "the test needs a path with lower case";
    const std::string head = "\r\n\r\n;QUERIOSCAN\r\nW\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    const auto shownPath = [] { return TrimRightBlanksNuls(ScreenText(13, 3, 60)); };
    const auto savedPath = [this](const std::string& name) {  // line 12 of the file
        const std::string saved = qstest::Slurp(dir / name);
        size_t at = 0;
        for (int line = 1; line < 12; ++line) at = saved.find("\r\n", at) + 2;
        return saved.substr(at, saved.find("\r\n", at) - at);
    };
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;  // from field 1
        bool typed;                 // an "x" typed at the end of the path
    } const cases[] = {
        {"the cursor on it", {Key::Enter}, false},
        {"passed over", {Key::Enter, Key::Enter}, false},
        {"passed over twice", {Key::Enter, Key::Enter, Key::Up, Key::Enter}, false},
        {"changed: the typed letter in upper case, the rest as it was", {Key::Enter, Key::End, 'x', Key::Enter}, true},
    };
    for (const bool fromFile : {false, true}) {
        const std::string path = fromFile ? "c:\\scripts\\" : programDir;
        const std::string name = fromFile ? "LOW.CNF" : "NEWONE.CNF";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fromFile ? " (a file)" : " (a new configuration)"));
            dir.Put("LOW.CNF", head + "c:\\scripts\\\r\nlow.dat\r\n");
            std::filesystem::remove(dir / "NEWONE.CNF");
            const std::string want = path + (c.typed ? "X" : "");
            for (const bool save : {false, true}) {
                ResetVideo();
                ClearScriptedKeys();
                std::vector<KeyCode> keys = c.keys;
                if (save) keys.insert(keys.end(), {Key::Esc, 'Y', Key::Enter});
                bool returned = false;
                if (fromFile) {
                    std::string cnf = name;
                    CnfState state = CnfState::Loaded;
                    ScriptKeys(keys);
                    try {
                        ConfigEditor(session, cnf, state);
                        returned = true;
                    } catch (const KeysExhausted&) {
                    }
                } else {
                    returned = RunNew(keys);
                }
                if (!save) {
                    EXPECT_FALSE(returned);
                    EXPECT_EQ(shownPath(), want);
                } else if (c.typed || !fromFile) {
                    ASSERT_TRUE(returned);
                    EXPECT_EQ(savedPath(name), want);
                } else {
                    EXPECT_TRUE(returned) << "nothing changed: no prompt";
                    EXPECT_EQ(qstest::Slurp(dir / name), head + "c:\\scripts\\\r\nlow.dat\r\n");
                }
            }
        }
    }
}

TEST_F(ConfigEditorTest, AStoredValueOutOfRangeIsKeptUntilTheUserChangesIt) {
    // Fields 21 and 24 take 0 to 20; the file holds 25 in both.
    const std::string file = "\r\n\r\n;QUERIOSCAN\r\nW\r\n\r\n25;25\r\n";
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;  // from field 21
        bool held;                  // the cursor still on field 21
        std::string shown;          // what field 21 shows
    } const cases[] = {
        {"passed over", {Key::Enter}, false, "25"},
        {"passed over backwards and with Tab", {Key::Up, Key::Tab, Key::Tab}, false, "25"},
        {"changed to another value out of range", Cat({Text("30"), {Key::Enter}}), true, "30"},
        {"held for Esc too", Cat({Text("30"), {Key::Esc}}), true, "30"},
        {"the change taken back", Cat({Text("30"), {Key::Enter, Key::CtrlD, Key::Enter}}), false, "25"},
        {"changed into the range", Cat({Text("5"), {Key::Enter}}), false, "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Put("RANGE.CNF", file);
        ResetVideo();
        ClearScriptedKeys();
        std::string cnf = "RANGE.CNF";
        CnfState state = CnfState::Loaded;
        ScriptKeys(Cat({{Key::PgUp}, c.keys}));
        EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
        EXPECT_EQ(Highlighted(5, 26), c.held);
        EXPECT_EQ(TrimRightBlanksNuls(ScreenText(5, 26, 2)), c.shown);
    }
    // Passed over and left: no prompt, and the file stays as it was.
    dir.Put("RANGE.CNF", file);
    std::string cnf = "RANGE.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({Key::PgUp, Key::Enter, Key::Enter, Key::Enter, Key::Esc});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
    EXPECT_EQ(qstest::Slurp(dir / "RANGE.CNF"), file);
    // A value changed into the range is saved; the other one is kept.
    ScriptKeys(Cat({{Key::PgUp}, Text("5"), {Key::Enter, Key::Esc, 'Y', Key::Enter}}));
    ConfigEditor(session, cnf, state);
    EXPECT_NE(qstest::Slurp(dir / "RANGE.CNF").find("\r\n5;25"), std::string::npos);
}

TEST_F(ConfigEditorTest, SaveWritesTheFileAndAFailedSaveKeepsEditing) {
    dir.Dir("BLOCKED.CNF");
    std::string cnf = dir.path + "/BLOCKED.CNF";
    CnfState state = CnfState::Loaded;
    ScriptText("kept");
    // Save fails (the name is a directory): the message, then still editing.
    ScriptKeys({Key::Enter, Key::Esc, 'Y', Key::Enter, ' '});
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
    EXPECT_EQ(ScreenText(10, 3, 4), "KEPT") << "the edit is still there";
    EXPECT_EQ(Speaker().lastTicks, 10) << "the message box sounded its warning";
    EXPECT_TRUE(std::filesystem::is_directory(dir.path + "/BLOCKED.CNF"));
}

TEST_F(ConfigEditorTest, F1AtTheNamePromptShowsItsHelp) {
    std::string cnf;
    CnfState state = CnfState::None;
    ScriptKeys({Key::F1});
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);  // waiting in the help window
    EXPECT_NE(ScreenText(1, 1, ScreenCells).find("Enter the filename of the .CNF to create."), std::string::npos);
    ClearScriptedKeys();
    ResetVideo();
    // Any key closes the window and the prompt asks again; Esc then leaves.
    ScriptKeys({Key::F1, 'x', Key::Esc});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(state, CnfState::None);
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
}

TEST_F(ConfigEditorTest, EscKeepsWhatTheFieldShows) {
    // The only change, typed into a field and left with Esc: the prompt comes
    // and "Y" saves what the user saw.
    EXPECT_TRUE(RunNew(Cat({Text("HELLO"), {Key::Esc, 'Y', Key::Enter}})));
    EXPECT_NE(qstest::Slurp(dir / "NEWONE.CNF").find("\r\nHELLO\r\n"), std::string::npos);
    // Ctrl-D takes the change back: then Esc leaves without asking.
    dir.Put("KEEP.CNF", "\r\n\r\n;QUERIOSCAN\r\nOLD\r\n");
    std::string cnf = "KEEP.CNF";
    CnfState state = CnfState::Loaded;
    ScriptText("NEW");
    ScriptKeys({Key::CtrlD, Key::Esc});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
}

TEST_F(ConfigEditorTest, ValuesBetweenSeparatorsRefuseTheSeparator) {
    for (int f : {26, 43, 46, 47, 48, 50, 52, 54, 56, 58}) EXPECT_TRUE(CnfValueIsSeparated(f)) << f;
    for (int f : {1, 2, 3, 4, 5, 8, 9}) EXPECT_FALSE(CnfValueIsSeparated(f)) << f;  // whole lines
    // Field 1 is a whole line and takes ";".
    EXPECT_TRUE(RunNew(Cat({Text("A;B"), {Key::Enter, Key::Esc, 'Y', Key::Enter}})));
    EXPECT_NE(qstest::Slurp(dir / "NEWONE.CNF").find("\r\nA;B\r\n"), std::string::npos);
}

// F2 on a beginning script no DOS path can hold says why it opens nothing.
TEST_F(ConfigEditorTest, ABeginningScriptNoDosPathCanHoldIsRefusedWithTheReason) {
    // Typed over the start of NEWONE.DAT.
    EXPECT_FALSE(RunNew(Cat({{Key::Enter, Key::Enter}, Text("A|"), {Key::F2}})));
    EXPECT_EQ(Scripts().level, 0);
    EXPECT_NE(ScreenText(4, 2, 77).find("\"A|WONE.DAT\" cannot be opened: a DOS name cannot hold \"|\"."),
              std::string::npos)
        << ScreenText(4, 2, 77);
}

// A configuration that does not look like text opens only after a question
// that says what it looks like ("N", the preset, opens nothing).
TEST_F(ConfigEditorTest, AFileThatIsNoTextOpensOnlyAfterAQuestion) {
    const std::string file = "\r\n\r\n;QUERIOSCAN\r\nW\0\0\0\r\n"s;
    dir.Put("BIN.CNF", file);
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        std::string cnf = "BIN.CNF";
        CnfState state = CnfState::Loaded;
        ScriptKeys(yes ? std::vector<KeyCode>{'Y', Key::Enter} : std::vector<KeyCode>{Key::Enter});
        if (yes)
            EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);  // editing
        else
            ConfigEditor(session, cnf, state);
        EXPECT_EQ(session.open, yes);
        EXPECT_EQ(qstest::Slurp(dir / "BIN.CNF"), file);
    }
    ScriptKeys({});
    EXPECT_THROW(
        {
            std::string cnf = "BIN.CNF";
            CnfState state = CnfState::Loaded;
            ConfigEditor(session, cnf, state);
        },
        KeysExhausted);
    const std::string screen = ScreenText(1, 1, ScreenCells);
    EXPECT_NE(screen.find("BIN.CNF does not look like text: it holds 3 NUL bytes"), std::string::npos);
    EXPECT_NE(screen.find("Open it as a configuration all the same"), std::string::npos);
}

TEST_F(ConfigEditorTest, TheConfigurationIsNotOpenedAsItsOwnBeginningScript) {
    const std::string file = "\r\n\r\n;QUERIOSCAN\r\nW\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nself.cnf\r\n";
    dir.Put("SELF.CNF", file);
    std::string cnf = "SELF.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({Key::Enter, Key::Enter, Key::F2});
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);  // the message waits
    EXPECT_EQ(Scripts().level, 0);
    EXPECT_NE(ScreenText(20, 6, 70).find("is the configuration being edited"), std::string::npos);
    EXPECT_EQ(qstest::Slurp(dir / "SELF.CNF"), file);
}

// Another program rewrites or deletes the file while the editor has it open
// (at the first key the editor waits for).
namespace {
const std::string Theirs = "\r\n\r\n;QUERIOSCAN\r\nFROM ANOTHER PROGRAM\r\n";
std::string g_diskPath;
bool g_diskDelete = false;
void ChangeOnDiskOnce() {
    if (g_diskPath.empty()) return;
    if (g_diskDelete)
        std::remove(g_diskPath.c_str());
    else
        std::ofstream(g_diskPath, std::ios::binary) << Theirs;
    g_diskPath.clear();
}
}  // namespace

// "MINE" typed, then Esc and "Y" to the save prompt while the file changes
// on disk; then the given answer to the question that comes.
static void SaveWhileChangedOnDisk(qs::ConfigSession& session, const std::string& path, bool deleteIt,
                                   const std::vector<KeyCode>& answer) {
    std::ofstream(path, std::ios::binary) << "\r\n\r\n;QUERIOSCAN\r\nW\r\n";
    g_diskPath = path;
    g_diskDelete = deleteIt;
    AddIdleHook(ChangeOnDiskOnce);
    std::string cnf = path;
    CnfState state = CnfState::Loaded;
    ScriptText("MINE");
    ScriptKeys({Key::Esc, 'Y', Key::Enter});
    ScriptKeys(answer);
    try {
        ConfigEditor(session, cnf, state);  // saved: it returns; otherwise it waits for keys
    } catch (const KeysExhausted&) {
    }
    RemoveIdleHook(ChangeOnDiskOnce);
    ClearScriptedKeys();
}

TEST_F(ConfigEditorTest, AFileChangedOnDiskIsOverwrittenOnlyAfterAYes) {
    const std::string path = dir / "DISK.CNF";
    // The question names the file.
    SaveWhileChangedOnDisk(session, path, false, {});
    EXPECT_NE(ScreenText(19, 3, 70).find("DISK.CNF"), std::string::npos);
    EXPECT_NE(ScreenText(21, 3, 70).find("Overwrite it anyway"), std::string::npos);

    struct Case {
        std::vector<KeyCode> answer;  // to "Overwrite it anyway"
        bool overwritten;
    };
    const Case cases[] = {
        {{Key::Enter}, false}, {{'N', Key::Enter}, false}, {{Key::Esc}, false}, {{'Y', Key::Enter}, true}};
    for (const Case& c : cases) {
        SaveWhileChangedOnDisk(session, path, false, c.answer);
        const std::string now = qstest::Slurp(path);
        EXPECT_EQ(now == Theirs, !c.overwritten) << c.answer[0];
        if (c.overwritten) {
            EXPECT_NE(now.find("\r\nMINE\r\n"), std::string::npos);
        }
    }
}

// Deleted by someone else while open: the same question, and "N" does not
// bring the file back.
TEST_F(ConfigEditorTest, AFileDeletedOnDiskIsWrittenAgainOnlyAfterAYes) {
    const std::string path = dir / "GONE.CNF";
    for (const bool yes : {false, true}) {
        SaveWhileChangedOnDisk(session, path, true,
                               yes ? std::vector<KeyCode>{'Y', Key::Enter} : std::vector<KeyCode>{});
        if (!yes) {
            EXPECT_NE(ScreenText(21, 3, 70).find("deleted on disk since it was read"), std::string::npos);
        }
        EXPECT_EQ(std::filesystem::exists(path), yes);
    }
}

TEST_F(ConfigEditorTest, ANameThatHoldsNoFileIsRefused) {
    ASSERT_EQ(mkfifo((dir / "FIFO.CNF").c_str(), 0644), 0);
    std::string cnf = "FIFO.CNF";
    CnfState state = CnfState::Loaded;
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);  // the message waits
    EXPECT_NE(ScreenText(21, 6, 70).find("the name is a FIFO, not a plain file - it is not opened"), std::string::npos)
        << ScreenText(21, 6, 70);
    ClearScriptedKeys();
    ScriptKeys({Key::Space});
    state = CnfState::Loaded;
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(state, CnfState::None);
    EXPECT_FALSE(session.open);
}

TEST_F(ConfigEditorTest, ABackupLeftByASaveThatDidNotFinishCanBeRestoredFirst) {
    const std::string whole = "\r\n\r\n;QUERIOSCAN\r\nWHOLE\r\n";
    dir.Put("T.CNF", "\r\n\r\n;QUERIOSCAN\r\nTO");
    dir.Put(".T.CNF.qsbak", whole);
    std::string cnf = "T.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({'Y', Key::Enter});
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);  // the message says what was done
    EXPECT_NE(ScreenText(20, 6, 70).find("Restored from .T.CNF.qsbak."), std::string::npos);
    EXPECT_NE(ScreenText(21, 6, 70).find("kept as T.CNF.~1~."), std::string::npos);
    EXPECT_EQ(qstest::Slurp(dir / "T.CNF"), whole);
    EXPECT_EQ(qstest::Slurp(dir / "T.CNF.~1~"), "\r\n\r\n;QUERIOSCAN\r\nTO");
    EXPECT_FALSE(std::filesystem::exists(dir / ".T.CNF.qsbak"));
    ClearScriptedKeys();
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
    EXPECT_EQ(ScreenText(10, 3, 5), "WHOLE") << "opened without a question";
}

TEST_F(ConfigEditorTest, AnEmptySearchTextBeforeAFilledOneIsNotSavedOver) {
    // The file's last line ends at the first empty search text a save writes.
    const std::string head = "\r\n\r\n;QUERIOSCAN\r\nW\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n";
    const std::string file = head + "LOG;416;P;O;A;0;T2;0;CID:;1\r\n";
    dir.Put("GAP.CNF", file);
    std::string cnf = "GAP.CNF";
    CnfState state = CnfState::Loaded;
    std::vector<KeyCode> toText2{Key::PgUp};
    toText2.insert(toText2.end(), 27, Key::Enter);  // the hidden 22 and the heading 44 are passed over
    ScriptKeys(Cat({toText2, {Key::CtrlX, Key::Esc, 'Y', Key::Enter}}));
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);  // the message waits
    EXPECT_NE(ScreenText(20, 6, 70).find("Caller ID Search Text 2 is empty"), std::string::npos);
    EXPECT_EQ(TrimRightBlanksNuls(ScreenText(21, 6, 70)),
              " so the later texts would be lost. Fill it in or clear the later ones.")
        << "the whole sentence, not cut to fit";
    ClearScriptedKeys();
    ScriptKeys(Cat({toText2, {Key::CtrlX, Key::Esc, 'Y', Key::Enter, ' '}}));
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
    EXPECT_EQ(qstest::Slurp(dir / "GAP.CNF"), file) << "nothing written";
    EXPECT_TRUE(Highlighted(18, 45)) << "back on the empty search text";

    // An empty text the file already had stays in its place: nothing after
    // it is lost, so the save goes ahead.
    const std::string kept = head + "LOG;416;P;O;A;0;;0;CID:;1\r\n";
    dir.Put("GAP.CNF", kept);
    ClearScriptedKeys();
    ScriptText("X");
    ScriptKeys({Key::Esc, 'Y', Key::Enter});
    ConfigEditor(session, cnf, state);
    EXPECT_EQ(qstest::Slurp(dir / "GAP.CNF").substr(qstest::Slurp(dir / "GAP.CNF").rfind("\r\nLOG")),
              "\r\nLOG;416;P;O;A;0;;0;CID:;1\r\n");
}

TEST_F(ConfigEditorTest, TheNamePromptShowsTheForcedNameWithNothingLeftOver) {
    EXPECT_FALSE(RunNew({}, "MYBBS.CONFIG"));
    EXPECT_EQ(ScreenText(3, 12, 12), "MYBBS.CNF   ");
}

TEST_F(ConfigEditorTest, TheNamePromptSaysWhatItAsksFor) {
    const std::string said = "Type the name of the new configuration file (.CNF is added) and press Enter";
    std::string cnf;
    CnfState state = CnfState::None;
    ScriptKeys({});
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
    EXPECT_EQ(ScreenText(4, 3, static_cast<int>(said.size())), said);
    EXPECT_EQ(ScreenText(3, 3, 9), "Editing: ");
    // The first page takes its place.
    ClearScriptedKeys();
    EXPECT_FALSE(RunNew({}, "SAID"));
    EXPECT_EQ(ScreenText(1, 1, ScreenCells).find("Type the name"), std::string::npos);
}

// Someone else writes the file while it is open in the editor.
static const std::string* g_changeOnDisk = nullptr;
static void ChangeOnDisk() {
    if (!g_changeOnDisk) return;
    std::ofstream(*g_changeOnDisk, std::ios::binary) << "\r\n\r\n;QUERIOSCAN\r\nTHEIRS, LONGER\r\n";
    g_changeOnDisk = nullptr;
}

TEST_F(ConfigEditorTest, AFileChangedOnDiskIsOverwrittenOnlyAfterAsking) {
    dir.Put("BOTH.CNF", "\r\n\r\n;QUERIOSCAN\r\nMINE\r\n");
    std::string cnf = "BOTH.CNF";
    CnfState state = CnfState::Loaded;
    const std::string path = dir / "BOTH.CNF";
    // "N" (the preset) keeps their version, and the edits stay open.
    g_changeOnDisk = &path;
    AddIdleHook(&ChangeOnDisk);
    ScriptText("X");
    ScriptKeys({Key::Tab, Key::Esc, 'Y', Key::Enter, Key::Enter});
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
    EXPECT_NE(qstest::Slurp(path).find("THEIRS"), std::string::npos) << "their version kept";
    EXPECT_TRUE(Highlighted(13, 3)) << "still editing";
    // Answered "Y", the user's version is written.
    ClearScriptedKeys();
    dir.Put("BOTH.CNF", "\r\n\r\n;QUERIOSCAN\r\nMINE\r\n");
    g_changeOnDisk = &path;
    ScriptText("X");
    ScriptKeys({Key::Tab, Key::Esc, 'Y', Key::Enter, 'Y', Key::Enter});
    ConfigEditor(session, cnf, state);
    RemoveIdleHook(&ChangeOnDisk);
    EXPECT_NE(qstest::Slurp(path).find("\r\nXINE\r\n"), std::string::npos);
}

TEST_F(ConfigEditorTest, F5ListsWhatASaveWouldChange) {
    dir.Put("SHOW.CNF", "\r\n\r\n;QUERIOSCAN\r\nOLD\r\n");
    std::string cnf = "SHOW.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys(Cat({Text("NEW"), {Key::Enter, Key::F5}}));
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);  // the list waits
    EXPECT_EQ(ScreenText(4, 4, 74).find("Welcome Screen to be displayed before continue prompt: \"OLD\" \x1A \"NEW\""),
              0u)
        << ScreenText(4, 4, 74);
    ClearScriptedKeys();
    ScriptKeys(Cat({Text("NEW"), {Key::Enter}}));
    EXPECT_THROW(ConfigEditor(session, cnf, state), KeysExhausted);
    EXPECT_EQ(ScreenText(2, 13, 9), "[changed]");
    ClearScriptedKeys();
    EXPECT_FALSE(RunNew({}));
    EXPECT_EQ(ScreenText(2, 13, 10), "[new file]");
}
