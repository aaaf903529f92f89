// Edits in progress when the program is ended from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "config/config_editor.h"
#include "model/cnf_file.h"
#include "model/paths.h"
#include "platform/dosfs.h"
#include "platform/terminal.h"
#include "script/script_editor.h"
#include "shell/rescue.h"
#include "support/dos_tempdir.h"
#include "support/editor_fixture.h"

using namespace qs;
using qs::testing::Cat;
using qs::testing::Text;

namespace {

using RescueTest = qs::testing::EditorTest;

TEST_F(RescueTest, ChangedFilesGoBesideTheirOriginalsAndNothingElseIsWritten) {
    const std::string cnf = "\r\n\r\n;QUERIOSCAN\r\nOLD\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n";
    dir.Put("MAIN.CNF", cnf);
    dir.Put("TOP.DAT", "B;0;;;SUB.DAT;\r\n#two\r\n");
    dir.Put("SUB.DAT", "#sub\r\n");
    dir.Put("SUB.DAT.save", "taken");

    // Nothing changed yet: in the configuration, then one level down.
    std::string name = "MAIN.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({Key::Enter, Key::Enter, Key::F2});
    EXPECT_THROW(ConfigEditor(session, name, state), KeysExhausted);
    EXPECT_EQ(Scripts().level, 1);
    EXPECT_TRUE(RescueUnsavedEdits(session, scripts).empty());

    // A changed configuration, a changed line in level 1 (stored when F2
    // opened level 2), and a field typed in level 2 but not yet joined.
    ResetSessions();
    ClearScriptedKeys();
    ScriptText("NEW");
    ScriptKeys({Key::Enter, Key::Enter, Key::F2, Key::Enter});
    ScriptText("5");
    ScriptKeys({Key::Enter, Key::Enter, Key::Enter, Key::F2, Key::Enter});
    ScriptText("changed");
    ScriptKeys({Key::Tab});
    EXPECT_THROW(ConfigEditor(session, name, state), KeysExhausted);
    ASSERT_EQ(Scripts().level, 2);
    const auto report = RescueUnsavedEdits(session, scripts);
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(qstest::Slurp(dir / "SUB.DAT.save.1"), "#changed\r\n");
    EXPECT_EQ(qstest::Slurp(dir / "TOP.DAT.save"), "B;5;;;SUB.DAT;\r\n#two\r\n");
    EXPECT_NE(qstest::Slurp(dir / "MAIN.CNF.save").find("\r\nNEW\r\n"), std::string::npos);
    EXPECT_NE(report[1].find("SUB.DAT.save.1"), std::string::npos);
    // The originals are untouched.
    EXPECT_EQ(qstest::Slurp(dir / "MAIN.CNF"), cnf);
    EXPECT_EQ(qstest::Slurp(dir / "SUB.DAT"), "#sub\r\n");
    EXPECT_EQ(qstest::Slurp(dir / "SUB.DAT.save"), "taken");
}

TEST_F(RescueTest, WhatAFieldShowsWhenTheEndComesIsRescuedToo) {
    // Typed into a field, never left: the window is closed on it.
    const std::string cnf = "\r\n\r\n;QUERIOSCAN\r\nOLD\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n";
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        const char* file;   // the rescue expected
        std::string bytes;  // its bytes, or a part of them for the configuration
    };
    const std::vector<KeyCode> toLevel1{Key::Enter, Key::Enter, Key::F2};
    const std::vector<KeyCode> toLevel2 = Cat({toLevel1, {Key::Enter, Key::Enter, Key::Enter, Key::Enter, Key::F2}});
    const Case cases[] = {
        {"a configuration field", Text("TYPED"), "MAIN.CNF.save", "\r\nTYPED\r\n"},
        {"a value of a script line", Cat({toLevel1, {Key::Enter}, Text("5")}), "TOP.DAT.save",
         "B;5;;;SUB.DAT;\r\n#two\r\n"},
        {"the free text of a nested level", Cat({toLevel2, {Key::Enter}, Text("typed")}), "SUB.DAT.save", "#typed\r\n"},
    };
    for (const Case& c : cases) {
        dir.Put("MAIN.CNF", cnf);
        dir.Put("TOP.DAT", "B;0;;;SUB.DAT;\r\n#two\r\n");
        dir.Put("SUB.DAT", "#sub\r\n");
        for (const char* f : {"MAIN.CNF.save", "TOP.DAT.save", "SUB.DAT.save"}) std::remove((dir / f).c_str());
        ResetSessions();
        ClearScriptedKeys();

        std::string name = "MAIN.CNF";
        CnfState state = CnfState::Loaded;
        ScriptKeys(c.keys);
        ScriptEndBySignal(1);
        EXPECT_THROW(ConfigEditor(session, name, state), TerminalGone) << c.what;
        ScriptEndBySignal(0);
        const auto report = RescueUnsavedEdits(session, scripts);
        ASSERT_EQ(report.size(), 1u) << c.what;
        const std::string saved = qstest::Slurp(dir / c.file);
        if (std::string_view(c.file).starts_with("MAIN"))
            EXPECT_NE(saved.find(c.bytes), std::string::npos) << c.what;
        else
            EXPECT_EQ(saved, c.bytes) << c.what;
    }

    // A choice stepped to another value and not left: "Clear Alias" (the
    // last field of page 2) set to Yes.
    dir.Put("MAIN.CNF", cnf);
    std::remove((dir / "MAIN.CNF.save").c_str());
    ResetSessions();

    std::string name = "MAIN.CNF";
    CnfState state = CnfState::Loaded;
    ScriptKeys({Key::PgDn, Key::ShiftTab, 'Y'});
    ScriptEndBySignal(1);
    EXPECT_THROW(ConfigEditor(session, name, state), TerminalGone);
    ScriptEndBySignal(0);
    ASSERT_EQ(RescueUnsavedEdits(session, scripts).size(), 1u);
    ConfigRecord back = BlankConfigRecord();
    CnfState backState = CnfState::None;
    std::string saved = dir / "MAIN.CNF.save";
    ASSERT_EQ(ReadCnf(saved, "", backState, back), CnfReadOutcome::Read);
    FieldView v;
    EXPECT_EQ(GetConfigField(20, v, back), "Yes");
}

// Where NAME.save cannot be made, the rescue goes to the program's
// directory, the home directory or the temporary directory, the first that
// takes it, under a name cut to fit, and the report says where.
TEST_F(RescueTest, TheRescueFindsAPlaceWhenItCannotGoBesideTheFile) {
    const std::string longName = std::string(251, 'L') + ".CNF";  // as long as a host name may be
    dir.Dir("home");
    dir.Dir("user");
    dir.Dir("tmp");
    struct Case {
        const char* what;
        const char* qseditHome;  // "" unset; relative to the test's directory
        const char* home;
        const char* tmp;
        const char* expected;  // the directory the rescue lands in
    };
    const Case cases[] = {
        {"the program's directory", "home", "user", "tmp", "home"},
        {"no program's directory: home", "", "user", "tmp", "user"},
        {"the program's directory is missing: home", "gone", "user", "tmp", "user"},
        {"neither: the temporary directory", "gone", "gone", "tmp", "tmp"},
    };
    const std::string saveName = std::string(200, 'L') + ".save";
    for (const Case& c : cases) {
        auto set = [&](const char* var, const char* rel) {
            if (*rel)
                setenv(var, (dir / rel).c_str(), 1);
            else
                unsetenv(var);
        };
        const char* oldHome = std::getenv("HOME");
        const std::string savedHome = oldHome ? oldHome : "";
        set("QSEDIT_HOME", c.qseditHome);
        set("HOME", c.home);
        set("TMPDIR", c.tmp);
        dir.Put("tmp/" + saveName, "taken");
        ConfigSession changed;
        changed.open = true;
        changed.name = dir / longName;
        changed.snapshot = changed.config = BlankConfigRecord();
        changed.config.reserved[0] = "CHANGED";
        const auto report = RescueUnsavedEdits(changed, ScriptSession{});
        unsetenv("QSEDIT_HOME");
        unsetenv("TMPDIR");
        setenv("HOME", savedHome.c_str(), 1);
        ASSERT_EQ(report.size(), 1u) << c.what;
        const std::string expected = dir / (std::string(c.expected) + "/" + saveName +
                                            (c.expected == std::string("tmp") ? ".1" : ""));
        EXPECT_NE(qstest::Slurp(expected).find("CHANGED\r\n"), std::string::npos) << c.what;
        EXPECT_NE(report[0].find("the name is too long"), std::string::npos) << c.what << report[0];
        EXPECT_NE(report[0].find("saved in " + expected), std::string::npos) << c.what << report[0];
        std::remove(expected.c_str());
    }
}

// A name that anything holds is passed over: a link above all, dangling or
// not, is never followed, so nobody who may write beside the file can choose
// where the rescue lands. The report names each link it left alone.
TEST_F(RescueTest, ALinkUnderTheRescueNameIsNeverFollowed) {
    dir.Put("MAIN.CNF", "\r\n\r\n;QUERIOSCAN\r\nOLD\r\n");
    const std::string victim = dir / "elsewhere/victim";
    const std::string other = dir.Put("elsewhere/other", "not a rescue");
    dir.Dir("elsewhere");
    std::filesystem::create_symlink(victim, dir / "MAIN.CNF.save");
    std::filesystem::create_symlink(other, dir / "MAIN.CNF.save.1");
    ConfigSession changed;
    changed.open = true;
    changed.name = dir / "MAIN.CNF";
    changed.snapshot = changed.config = BlankConfigRecord();
    changed.config.reserved[0] = "CHANGED";
    const auto report = RescueUnsavedEdits(changed, ScriptSession{});
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0], "qsedit: unsaved changes of " + dir / "MAIN.CNF" + " saved in " + dir / "MAIN.CNF.save.2" +
                             " (" + dir / "MAIN.CNF.save" + " is a symbolic link, left alone) (" +
                             dir / "MAIN.CNF.save.1" + " is a symbolic link, left alone)");
    EXPECT_NE(qstest::Slurp(dir / "MAIN.CNF.save.2").find("CHANGED\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(victim));
    EXPECT_EQ(qstest::Slurp(other), "not a rescue");
    EXPECT_EQ(std::filesystem::read_symlink(dir / "MAIN.CNF.save"), victim);
}

}  // namespace
