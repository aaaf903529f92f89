#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/text.h"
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
        dir.Put("A.CNF", "x");
        dir.Put("notes.txt", "x");
        dir.Put("SUB/B.CNF", "x");
        dir.Put(".hidden/C.CNF", "x");
        // Three drives, so that the list ends in A: B: C:.
        DosInitWith("A=" + floppies.Dir("a") + ";B=" + floppies.Dir("b") + ";C=" + dir.path, dir.path);
        browse = {"C:", "\\"};
    }
    void TearDown() override {
        UiTest::TearDown();
        DosInit();
    }
    qstest::TempDir dir, floppies;
    BrowsePlace browse;  // where the listing starts
};

}  // namespace

TEST_F(FileSelectTest, ListsFilesDirectoriesAndDrivesAtTheRoot) {
    std::string name = "OLD.CNF";
    ScriptKeys({Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(name, "OLD.CNF") << "Esc chooses nothing";
    EXPECT_EQ(ScreenText(7, 7, 15), "5 file(s) found");
    EXPECT_EQ(ScreenText(10, 8, 12), "A.CNF       ");
    EXPECT_EQ(ScreenText(11, 8, 12), "SUB         ");
    EXPECT_EQ(ScreenText(12, 8, 12), "A:          ");
    EXPECT_EQ(ScreenText(14, 8, 12), "C:          ");
    EXPECT_EQ(AttrAt(10, 8), Color(ColorRole::MenuBar)) << "bar on the first entry";
    EXPECT_EQ(ScreenText(19, 7, 23), "Filename : A.CNF       ");
    EXPECT_EQ(ScreenText(20, 11, 9), "Path : C:");
}

TEST_F(FileSelectTest, OnlyTheDrivesThatExistAreListed) {
    // C: and a drive E: that is not ready; no A:, B: or D:.
    DosInitWith("C=" + dir.path + ";E=" + dir / "gone", dir.path);
    std::string name;
    ScriptKeys({Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(ScreenText(7, 7, 15), "4 file(s) found");
    EXPECT_EQ(ScreenText(12, 8, 12), "C:          ");
    EXPECT_EQ(ScreenText(13, 8, 12), "E:          ");
    EXPECT_EQ(TrimRightBlanksNuls(ScreenText(14, 8, 12)), "");
    // Without a map there is C: alone, whose root is the host's.
    DosInitWith("", dir.path);
    browse.dir = DosPathOf(dir.path).substr(2);
    ResetVideo();
    ScriptKeys({Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(ScreenText(7, 7, 15), "5 file(s) found");  // A.CNF, \, .., SUB, C:
    EXPECT_EQ(ScreenText(14, 8, 12), "C:          ");
}

TEST_F(FileSelectTest, IntoASubdirectoryAndBackThroughTheParent) {
    std::string name;
    // Into SUB; there the root and parent entries follow the file.
    ScriptKeys({Key::Down, Key::Enter, Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(ScreenText(7, 7, 15), "6 file(s) found");
    EXPECT_EQ(ScreenText(11, 8, 12), "\\           ");
    EXPECT_EQ(ScreenText(12, 8, 12), "..          ");
    EXPECT_EQ(ScreenText(20, 11, 13), "Path : C:\\SUB");

    ScriptKeys({Key::Down, Key::Enter, Key::Down, Key::Down, Key::Enter, Key::Enter});
    EXPECT_TRUE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(name, "C:\\A.CNF");
    EXPECT_EQ(browse.dir, "\\");

    ScriptKeys({Key::Down, Key::Enter, Key::Enter});
    EXPECT_TRUE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(name, "C:\\SUB\\B.CNF");
    EXPECT_EQ(browse.drive, "C:");
    EXPECT_EQ(browse.dir, "\\SUB");
}

// A host name with a backslash would become a directory and a name in a
// DOS path, another file: it is listed, but refused when chosen.
TEST_F(FileSelectTest, ANameNoDosPathCanHoldIsRefused) {
    dir.Put("A\\B.CNF", "x");
    dir.Put("SUB\\DIR/C.CNF", "x");
    for (const std::vector<KeyCode>& keys : {std::vector<KeyCode>{Key::Down, Key::Enter},
                                             std::vector<KeyCode>{Key::Down, Key::Down, Key::Down, Key::Enter}}) {
        std::string name = "OLD.CNF";
        ScriptKeys(keys);
        EXPECT_THROW(FileSelect(browse, name, "*.CNF"), KeysExhausted);  // the message waits
        EXPECT_NE(ScreenText(21, 6, 70).find("a DOS path cannot hold a name with \"\\\""), std::string::npos)
            << ScreenText(20, 6, 70) << "|" << ScreenText(21, 6, 70);
        ClearScriptedKeys();
        // After the message the list is back; nothing was chosen.
        ScriptKeys(keys);
        ScriptKeys({' ', Key::Esc});
        EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
        EXPECT_EQ(name, "OLD.CNF");
        EXPECT_EQ(browse.dir, "\\");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "A"));
}

TEST_F(FileSelectTest, TheRootEntryAndADriveEntry) {
    std::string name;
    ScriptKeys({Key::Down, Key::Enter, Key::Down, Key::Enter, Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(ScreenText(7, 7, 15), "5 file(s) found") << "the root entry leads to the root";
    // The drive entry C: goes to the drive's current directory (the root here).
    ScriptKeys({Key::Down, Key::Down, Key::Down, Key::Down, Key::Enter, Key::Enter});
    EXPECT_TRUE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(name, "C:\\A.CNF");
}

TEST_F(FileSelectTest, EachListingReadsItsDirectoryOnce) {
    for (int i = 0; i < 200; ++i) dir.Put("F" + std::to_string(i) + ".CNF", "x");
    std::string name;
    // The root, then SUB, then the root again through the root entry.
    ScriptKeys({Key::Esc});
    std::uint64_t before = DirectoryReads();
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(DirectoryReads() - before, 1u);
    ScriptKeys({Key::End, Key::Up, Key::Up, Key::Up, Key::Enter, Key::Down, Key::Enter, Key::Esc});
    before = DirectoryReads();
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(ScreenText(7, 7, 17), "205 file(s) found");
    EXPECT_EQ(DirectoryReads() - before, 3u);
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
        int row, col;  // where the bar is when the keys run out
    } cases[] = {
        {{Key::Right}, 10, 22},
        {{Key::Right, Key::Left}, 10, 8},
        {{Key::Down, Key::Left}, 10, 8},
        {{Key::Up}, 10, 8},
        {{Key::Right, Key::Right, Key::Right, Key::Right, Key::Right}, 10, 64},  // entry 36: scrolled
        {{'x'}, 10, 8},
    };
    for (const Case& c : cases) {
        ResetVideo();
        ClearScriptedKeys();
        ScriptKeys(c.keys);
        EXPECT_THROW(FileSelect(browse, name, "*.CNF"), KeysExhausted);
        EXPECT_EQ(AttrAt(c.row, c.col), Color(ColorRole::MenuBar)) << c.keys.size();
    }
    ResetVideo();
    ClearScriptedKeys();
    std::vector<KeyCode> many(60, Key::Right);
    ScriptKeys(many);
    EXPECT_THROW(FileSelect(browse, name, "*.CNF"), KeysExhausted);
    EXPECT_EQ(ScreenText(7, 7, 16), "45 file(s) found");
    EXPECT_EQ(ScreenText(19, 18, 12), "C:          ") << "Right stops on the last entry";
}

namespace {

// Runs the list on the keys until they run out and gives the name under the
// bar (the Filename row).
std::string NameUnderBarAfter(const std::vector<KeyCode>& keys) {
    ResetVideo();
    ClearScriptedKeys();
    ScriptKeys(keys);
    std::string name;
    BrowsePlace browse{"C:", "\\"};
    EXPECT_THROW(FileSelect(browse, name, "*.CNF"), KeysExhausted);
    return TrimRightBlanksNuls(ScreenText(19, 18, 60));
}

// Where the bar is: the cell of the one entry drawn in the bar colour.
std::pair<int, int> BarCell() {
    for (int c = 0; c < 5; ++c)
        for (int r = 10; r <= 16; ++r)
            if (AttrAt(r, 8 + 14 * c) == Color(ColorRole::MenuBar)) return {r, 8 + 14 * c};
    return {0, 0};
}

}  // namespace

TEST_F(FileSelectTest, EachGroupIsInNameOrderIgnoringCase) {
    for (const char* f : {"b.cnf", "C.CNF", "aa.cnf"}) dir.Put(f, "x");
    for (const char* d : {"zz", "Mid", "aDir"}) dir.Put(std::string(d) + "/X", "x");
    std::string name;
    ScriptKeys({Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    const char* want[] = {"A.CNF", "aa.cnf", "b.cnf", "C.CNF", "aDir", "Mid", "SUB", "zz", "A:", "B:", "C:"};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(TrimRightBlanksNuls(ScreenText(10 + i % 7, 8 + 14 * (i / 7), 12)), want[i]) << i;
}

TEST_F(FileSelectTest, PageKeysHomeEndAndLetters) {
    for (int i = 0; i < 80; ++i) {
        char n[16];
        std::snprintf(n, sizeof n, "F%02d.CNF", i);
        dir.Put(n, "x");
    }
    dir.Put("beta.cnf", "x");
    // 1 A.CNF, 2 beta.cnf, 3-82 F00-F79, 83 SUB, 84-86 A: B: C:; the last
    // page, as far as PgDn and End scroll, starts at entry 57.
    struct Case {
        std::vector<KeyCode> keys;
        std::string under;  // the name under the bar
        std::string first;  // the first entry shown
        int row, col;       // where the bar is
    } cases[] = {
        {{Key::PgDn}, "F33.CNF", "F33.CNF", 10, 8},  // a page on: entry 36
        {{Key::Down, Key::PgDn}, "F34.CNF", "F33.CNF", 11, 8},
        {{Key::PgDn, Key::PgDn}, "F68.CNF", "F54.CNF", 10, 36},  // entry 71; no page past the end
        {{Key::PgDn, Key::PgDn, Key::PgDn}, "C:", "F54.CNF", 11, 64},
        {{Key::PgDn, Key::PgUp}, "A.CNF", "A.CNF", 10, 8},
        {{Key::PgUp}, "A.CNF", "A.CNF", 10, 8},
        {{Key::End}, "C:", "F54.CNF", 11, 64},
        {{Key::End, Key::PgUp}, "F48.CNF", "F19.CNF", 11, 64},  // entry 51
        {{Key::End, Key::Home}, "A.CNF", "A.CNF", 10, 8},
        {{Key::Down, Key::Down, Key::Home}, "A.CNF", "A.CNF", 10, 8},
        // A letter goes to the next entry beginning with it, either case,
        // round past the end, scrolling as far as it must.
        {{'f'}, "F00.CNF", "A.CNF", 12, 8},
        {{'F', 'f'}, "F01.CNF", "A.CNF", 13, 8},
        {{'b'}, "beta.cnf", "A.CNF", 11, 8},
        {{'b', 'b'}, "B:", "F54.CNF", 10, 64},
        {{'b', 'b', 'b'}, "beta.cnf", "A.CNF", 11, 8},
        {{'a'}, "A:", "F47.CNF", 16, 64},
        {{'a', 'a'}, "A.CNF", "A.CNF", 10, 8},
        {{'s'}, "SUB", "F47.CNF", 15, 64},
        {{Key::End, 'f'}, "F00.CNF", "A.CNF", 12, 8},
        {{'c', 'c'}, "C:", "F54.CNF", 11, 64},           // the only one: stays
        {{Key::Down, 'x'}, "beta.cnf", "A.CNF", 11, 8},  // none: the bar stays
    };
    for (const Case& c : cases) {
        Speaker() = SpeakerLog{};
        EXPECT_EQ(NameUnderBarAfter(c.keys), c.under) << c.keys.size() << " " << c.under;
        EXPECT_EQ(TrimRightBlanksNuls(ScreenText(10, 8, 12)), c.first) << c.under;
        EXPECT_EQ(BarCell(), std::make_pair(c.row, c.col)) << c.under;
        EXPECT_EQ(Speaker().tones, c.keys.back() == 'x' ? 1 : 0) << "a click only when no entry begins so";
    }
    // Enter opens what a letter went to.
    ClearScriptedKeys();
    ScriptKeys({'b', Key::Enter});
    std::string name;
    EXPECT_TRUE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(name, "C:\\beta.cnf");
}

TEST_F(FileSelectTest, LongNamesAndPathsKeepTheirEndWithinTheRows) {
    const std::string longName = std::string(40, 'n') + "-" + std::string(30, 'm') + ".CNF";  // 75
    dir.Put(longName, "x");
    dir.Put("a-very-long-name.cnf", "x");
    for (int i = 0; i < 6; ++i) dir.Put("X" + std::to_string(i) + ".CNF", "x");
    const std::string deep = std::string(40, 'D') + "\\" + std::string(45, 'E');
    dir.Put(std::string(40, 'D') + "/" + std::string(45, 'E') + "/DEEP.CNF", "x");
    browse.dir = "\\" + deep;

    // The list in the deep directory: its path is longer than any row.
    std::string name;
    ScriptKeys({Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    const std::string path = "C:\\" + deep;  // 88 characters
    EXPECT_EQ(ScreenText(20, 11, 67), "Path : \xAE" + path.substr(path.size() - 59));
    EXPECT_EQ(ScreenText(20, 78, 3), "   ") << "nothing past the box's edge";
    EXPECT_EQ(ScreenText(21, 1, 80), std::string(80, ' '));
    // Whether a path this long can be searched is the file layer's to say;
    // the list adds no limit of its own.
    const bool layerTakesIt = !HostPath(path + "\\DEEP.CNF").empty();
    EXPECT_EQ(TrimRightBlanksNuls(ScreenText(10, 8, 12)), layerTakesIt ? "DEEP.CNF" : "\\");

    // Back at the root (the root entry, then the drive C:): the shorter path,
    // the smaller count and the names under the bar leave nothing behind.
    ResetVideo();
    ClearScriptedKeys();
    // The root entry comes after DEEP.CNF when that is listed.
    ScriptKeys(layerTakesIt ? std::vector<KeyCode>{Key::Down, Key::Enter} : std::vector<KeyCode>{Key::Enter});
    EXPECT_THROW(FileSelect(browse, name, "*.CNF"), KeysExhausted);
    // Root: 1 a-very-long-name.cnf, 2 A.CNF, 3 the long name, 4-9 X0-X5,
    // 10 the D directory, 11 SUB, 12-14 drives.
    EXPECT_EQ(ScreenText(20, 11, 67), "Path : C:" + std::string(58, ' '));
    EXPECT_EQ(ScreenText(21, 1, 80), std::string(80, ' '));
    EXPECT_EQ(ScreenText(7, 7, 18), "14 file(s) found  ");

    struct Case {
        std::vector<KeyCode> keys;
        std::string filenameRow;  // columns 18-77
    } cases[] = {
        {{}, "a-very-long-name.cnf"},
        {{Key::Down, Key::Down}, "\xAE" + longName.substr(longName.size() - 59)},
        {{Key::Down, Key::Down, Key::Up}, "A.CNF"},
    };
    ClearScriptedKeys();
    browse.dir = "\\";
    ScriptKeys({Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down,
                Key::Enter});  // from the root into the D directory
    EXPECT_THROW(FileSelect(browse, name, "*.CNF"), KeysExhausted);
    EXPECT_EQ(ScreenText(7, 7, 18), "6 file(s) found   ") << "no figure left of the longer count";
    for (const Case& c : cases) {
        ResetVideo();
        ClearScriptedKeys();
        ScriptKeys(c.keys);
        EXPECT_THROW(FileSelect(browse, name, "*.CNF"), KeysExhausted);
        EXPECT_EQ(ScreenText(19, 18, 60), c.filenameRow + std::string(60 - c.filenameRow.size(), ' ')) << c.filenameRow;
        EXPECT_EQ(ScreenText(19, 78, 3), "   ");
    }
    EXPECT_EQ(ScreenText(10, 8, 12), "a-very-long\xAF") << "the entry itself is cut at its end";
}

TEST_F(FileSelectTest, Utf8HostNamesShowTheirGlyphsAndOpenByTheirBytes) {
    const std::string gruesse =
                          "Gr\xC3\xBC\xC3\x9F"
                          "e.CNF",
                      strasse =
                          "Stra\xC3\x9F"
                          "e";
    dir.Put(gruesse, "x");
    dir.Put(strasse + "/caf\xC3\xA9.cnf", "x");
    // 1 A.CNF, 2 Grüße.CNF, 3 Straße, 4 SUB, drives.
    std::string name;
    ScriptKeys({Key::Down, Key::Down, Key::Enter, Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(ScreenText(20, 11, 16),
              "Path : C:\\Stra\xE1"
              "e");
    EXPECT_EQ(ScreenText(10, 8, 12), "caf\x82.cnf    ");

    ResetVideo();
    ClearScriptedKeys();
    ScriptKeys({Key::Down, Key::Esc});
    EXPECT_FALSE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(ScreenText(11, 8, 12),
              "Gr\x81\xE1"
              "e.CNF   ");
    EXPECT_EQ(ScreenText(19, 7, 20),
              "Filename : Gr\x81\xE1"
              "e.CNF");

    ClearScriptedKeys();
    ScriptKeys({'g', Key::Enter});
    EXPECT_TRUE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(name, "C:\\" + gruesse);
    EXPECT_TRUE(FileExists(name));
    ScriptKeys({Key::Down, Key::Down, Key::Enter, Key::Enter});
    EXPECT_TRUE(FileSelect(browse, name, "*.CNF"));
    EXPECT_EQ(name, "C:\\" + strasse + "\\caf\xC3\xA9.cnf");
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(browse.dir, "\\" + strasse);
}
