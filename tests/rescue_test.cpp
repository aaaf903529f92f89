// Edits in progress when the program is ended from outside.
#include <gtest/gtest.h>

#include "config/config_editor.h"
#include "platform/dosfs.h"
#include "script/script_editor.h"
#include "shell/rescue.h"
#include "support/dos_tempdir.h"
#include "support/editor_fixture.h"
#include "ui/paths.h"

using namespace qs;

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
    EXPECT_THROW(ConfigEditor(name, state), KeysExhausted);
    EXPECT_EQ(Levels().level, 1);
    EXPECT_TRUE(RescueUnsavedEdits().empty());

    // A changed configuration, a changed line in level 1 (stored when F2
    // opened level 2), and a field typed in level 2 but not yet joined.
    ResetScriptLevels();
    ClearScriptedKeys();
    ScriptText("NEW");
    ScriptKeys({Key::Enter, Key::Enter, Key::F2, Key::Enter});
    ScriptText("5");
    ScriptKeys({Key::Enter, Key::Enter, Key::Enter, Key::F2, Key::Enter});
    ScriptText("changed");
    ScriptKeys({Key::Tab});
    EXPECT_THROW(ConfigEditor(name, state), KeysExhausted);
    ASSERT_EQ(Levels().level, 2);
    const auto report = RescueUnsavedEdits();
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

}  // namespace
