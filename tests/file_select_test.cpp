#include <gtest/gtest.h>

#include <cstdio>

#include "platform/dosfs.h"
#include "shell/file_select.h"
#include "shell/shell_state.h"
#include "support/dos_tempdir.h"
#include "support/ui_fixture.h"

using namespace qs;

namespace {

class FileSelectTest : public qs::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ResetShellState();
        dir.Put("A.CNF", "x");
        dir.Put("notes.txt", "x");
        dir.Put("SUB/B.CNF", "x");
        dir.Put(".hidden/C.CNF", "x");
        DosInitWith("C=" + dir.path, dir.path);
        Shell().browseDrive = "C:";
        Shell().browseDir = "\\";
    }
    void TearDown() override {
        UiTest::TearDown();
        DosInit();
    }
    qstest::TempDir dir;
};

}  // namespace

TEST_F(FileSelectTest, ListsFilesDirectoriesAndDrivesAtTheRoot) {
    std::string name = "OLD.CNF";
    ScriptKeys({Key::Esc});
    EXPECT_FALSE(FileSelect(name, "*.CNF"));
    EXPECT_EQ(name, "OLD.CNF") << "Esc chooses nothing";
    EXPECT_EQ(ScreenText(7, 7, 15), "5 file(s) found");
    EXPECT_EQ(ScreenText(10, 8, 12), "A.CNF       ");
    EXPECT_EQ(ScreenText(11, 8, 12), "SUB         ");
    EXPECT_EQ(ScreenText(12, 8, 12), "A:          ");
    EXPECT_EQ(ScreenText(14, 8, 12), "C:          ");
    EXPECT_EQ(AttrAt(10, 8), Color(7)) << "bar on the first entry";
    EXPECT_EQ(ScreenText(19, 7, 23), "Filename : A.CNF       ");
    EXPECT_EQ(ScreenText(20, 11, 9), "Path : C:");
}

TEST_F(FileSelectTest, IntoASubdirectoryAndBackThroughTheParent) {
    std::string name;
    // Into SUB; there the root and parent entries follow the file.
    ScriptKeys({Key::Down, Key::Enter, Key::Esc});
    EXPECT_FALSE(FileSelect(name, "*.CNF"));
    EXPECT_EQ(ScreenText(7, 7, 15), "6 file(s) found");
    EXPECT_EQ(ScreenText(11, 8, 12), "\\           ");
    EXPECT_EQ(ScreenText(12, 8, 12), "..          ");
    EXPECT_EQ(ScreenText(20, 11, 13), "Path : C:\\SUB");

    ScriptKeys({Key::Down, Key::Enter, Key::Down, Key::Down, Key::Enter, Key::Enter});
    EXPECT_TRUE(FileSelect(name, "*.CNF"));
    EXPECT_EQ(name, "C:\\A.CNF");
    EXPECT_EQ(Shell().browseDir, "\\");
    EXPECT_EQ(Shell().cnfState, CnfState::Loaded);

    ScriptKeys({Key::Down, Key::Enter, Key::Enter});
    EXPECT_TRUE(FileSelect(name, "*.CNF"));
    EXPECT_EQ(name, "C:\\SUB\\B.CNF");
    EXPECT_EQ(Shell().browseDrive, "C:");
    EXPECT_EQ(Shell().browseDir, "\\SUB");
}

TEST_F(FileSelectTest, TheRootEntryAndADriveEntry) {
    std::string name;
    ScriptKeys({Key::Down, Key::Enter, Key::Down, Key::Enter, Key::Esc});
    EXPECT_FALSE(FileSelect(name, "*.CNF"));
    EXPECT_EQ(ScreenText(7, 7, 15), "5 file(s) found") << "the root entry leads to the root";
    // The drive entry C: goes to the drive's current directory (the root here).
    ScriptKeys({Key::Down, Key::Down, Key::Down, Key::Down, Key::Enter, Key::Enter});
    EXPECT_TRUE(FileSelect(name, "*.CNF"));
    EXPECT_EQ(name, "C:\\A.CNF");
}

TEST_F(FileSelectTest, BarMovesByRowAndColumn) {
    for (int i = 0; i < 40; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "F%02d.CNF", i);
        dir.Put(n, "x");
    }
    std::string name;
    // 41 files + SUB + 3 drives = 45 entries.
    struct Case {
        std::vector<KeyCode> keys;
        int row, col;   // where the bar is when the keys run out
    } cases[] = {
        {{Key::Right}, 10, 22},
        {{Key::Right, Key::Left}, 10, 8},
        {{Key::Down, Key::Left}, 10, 8},
        {{Key::Up}, 10, 8},
        {{Key::Right, Key::Right, Key::Right, Key::Right, Key::Right}, 10, 64},   // entry 36: scrolled
        {{'x'}, 10, 8},
    };
    for (const Case& c : cases) {
        ResetVideo();
        ClearScriptedKeys();
        ScriptKeys(c.keys);
        EXPECT_THROW(FileSelect(name, "*.CNF"), KeysExhausted);
        EXPECT_EQ(AttrAt(c.row, c.col), Color(7)) << c.keys.size();
    }
    ResetVideo();
    ClearScriptedKeys();
    std::vector<KeyCode> many(60, Key::Right);
    ScriptKeys(many);
    EXPECT_THROW(FileSelect(name, "*.CNF"), KeysExhausted);
    EXPECT_EQ(ScreenText(7, 7, 16), "45 file(s) found");
    EXPECT_EQ(ScreenText(19, 18, 12), "C:          ") << "Right stops on the last entry";
}
