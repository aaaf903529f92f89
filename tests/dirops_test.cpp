/*
 * Checks the file and directory lists, their fixed-width entries, and the questions about drives
 * and current directories. A typical test fills a temporary host directory, maps it as a drive
 * with DosInitWith and then asks by DOS names, so the mapping must come before the first query.
 * That mapping belongs to the process rather than to a test, which is why the fixture resets it
 * afterwards. MakeEntry and DosGuard need no drives and are tested without the fixture.
 */
#include "shell/dirops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/dosfs.h"
#include "support/dos_tempdir.h"

namespace {

class DirOps : public ::testing::Test {
protected:
    qstest::TempDir tmp;
    // Runs after a failed ASSERT too, so a test that stops early does not leave its drives mapped
    // for the next one.
    void TearDown() override { qs::DosInit(); }
};

// Keeps the list's own order and does not sort, so comparing the result also checks the ordering.
std::vector<std::string> Names(const qs::EntryList& list) {
    std::vector<std::string> out;
    for (const auto& e : list) out.push_back(e.name);
    return out;
}

}  // namespace

TEST(DirOpsEntries, MakeEntryPadsOrCutsWithMark) {
    struct Case {
        std::string name, shown;
    };
    // An entry is 12 cells wide. A name of 12 just fits; one of 13 keeps its first 11 characters
    // and gets 0xAF as the last cell.
    const Case cases[] = {
        {"A.CNF", "A.CNF       "},
        {"", "            "},
        {"TWELVE12.CNF", "TWELVE12.CNF"},
        {"THIRTEEN.CNF1", "THIRTEEN.CN\xAF"},
        {std::string(300, 'n'), std::string(11, 'n') + "\xAF"},
    };
    for (const auto& c : cases) {
        qs::FileEntry e = qs::MakeEntry(c.name);
        EXPECT_EQ(e.shown, c.shown);
        EXPECT_EQ(e.name, c.name);
    }
}

TEST_F(DirOps, CountsAndListsAgree) {
    // Four of the files match *.CNF, since case is ignored and a leading dot does not hide a file.
    // Directories differ: .git is left out, which leaves three, and only dir.cnf matches *.CNF.
    for (const char* f : {"A.CNF", "b.cnf", ".hidden.cnf", "a-very-long-name.cnf", "OTHER.TXT"}) tmp.Put(f);
    for (const char* d : {"SUB", "dir.cnf", ".git", "Another Long Directory"}) tmp.Dir(d);
    qs::DosInitWith("C=" + tmp.path, tmp.path);

    EXPECT_EQ(qs::CountFiles("C:\\*.CNF"), 4);
    EXPECT_EQ(qs::CountFiles("*.*"), 5);
    EXPECT_EQ(qs::CountDirs("C:\\*.*"), 3);  // ".", ".." and ".git" are not counted
    EXPECT_EQ(qs::CountDirs("*.CNF"), 1);

    // Listing appends after what the list already holds, each list in name
    // order, and keeps the full name behind a cut entry.
    qs::EntryList list{qs::MakeEntry("")};
    // The return value is the number added, not the list's size: 1 entry before, then 4 files and
    // 3 directories, make the 8 checked below.
    EXPECT_EQ(qs::ListFiles(list, "C:\\*.CNF"), 4);
    EXPECT_EQ(qs::ListDirs(list, "C:\\*.*"), 3);
    ASSERT_EQ(list.size(), 8u);
    // The empty entry stays first because only the added part is sorted. "a-very-long-name.cnf"
    // precedes "A.CNF" because '-' sorts before '.' once case is ignored.
    const std::vector<std::string> want = {
        "", ".hidden.cnf", "a-very-long-name.cnf", "A.CNF", "b.cnf", "Another Long Directory", "dir.cnf", "SUB"};
    EXPECT_EQ(Names(list), want);
    auto cut = std::find_if(list.begin(), list.end(),
                            [](const qs::FileEntry& e) { return e.name == "a-very-long-name.cnf"; });
    ASSERT_NE(cut, list.end());
    EXPECT_EQ(cut->shown, "a-very-long\xAF");
    for (const auto& e : list) EXPECT_EQ(e.shown.size(), qs::EntryWidth);
}

TEST_F(DirOps, FailuresGiveEmptyResults) {
    tmp.Put("FILE");
    qs::DosInitWith("C=" + tmp.path, tmp.path);
    // 3 characters for the drive and root, MaxNameLength - 6 for the name and 4 for the pattern
    // add up to MaxNameLength + 1.
    const std::string tooLong = "C:\\" + std::string(qs::MaxNameLength - 6, 'D') + "\\*.*";  // one past the bound
    // Besides the long name: a missing directory, a file used as a directory, an unmapped drive
    // and an empty search. None may add an entry to the list.
    for (const std::string& spec :
         {tooLong, std::string("C:\\NOPE\\*.*"), std::string("C:\\FILE\\*.*"), std::string("Q:\\*.*"), std::string()}) {
        qs::EntryList list;
        EXPECT_EQ(qs::CountFiles(spec), 0) << spec;
        EXPECT_EQ(qs::CountDirs(spec), 0) << spec;
        EXPECT_EQ(qs::ListFiles(list, spec), 0) << spec;
        EXPECT_EQ(qs::ListDirs(list, spec), 0) << spec;
        EXPECT_TRUE(list.empty()) << spec;
    }
    // No limit on the length of its own: a long search finds what the file
    // layer finds there.
    tmp.Put(std::string(72, 'D') + "/X.CNF");
    tmp.Dir(std::string(72, 'D') + "/SUB");
    // Uses FindEntries as the yardstick. Names with a leading dot are dropped because CountDirs
    // does not count ".", ".." or hidden directories.
    const auto found = [&](qs::EntryMask m) {
        const auto names = qs::FindEntries(tooLong, m);
        return static_cast<int>(
            std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] != '.'; }));
    };
    EXPECT_EQ(qs::CountFiles(tooLong), found(qs::EntryMask::Files));
    EXPECT_EQ(qs::CountDirs(tooLong), found(qs::EntryMask::Dirs));
    // Past the DOS length is not too long.
    EXPECT_EQ(qs::CountFiles("C:\\" + std::string(72, 'D') + "\\*.*"), 1);
}

TEST_F(DirOps, EachListIsInNameOrderIgnoringCase) {
    // Digits, then letters, then what comes after "Z"; a name and its case
    // twin keep a fixed order; a UTF-8 name sorts by its letters' bytes.
    const char* const gruesse =
        "Gr\xC3\xBC\xC3\x9F"
        "e.cnf";
    for (const char* f : {"b.cnf", "_X.CNF", "a.cnf", "Z.CNF", "A.CNF", "9.CNF", "10.CNF", gruesse, "ab.CNF"})
        tmp.Put(f);
    for (const char* d : {"zeta", "Alpha", "beta", "ALPHA2"}) tmp.Dir(d);
    qs::DosInitWith("C=" + tmp.path, tmp.path);
    qs::EntryList list;
    qs::ListFiles(list, "C:\\*.CNF");
    qs::ListDirs(list, "C:\\*.*");
    // Names compare character by character, so "10" comes before "9". Letters fold to upper case:
    // '_' (0x5F) follows 'Z' (0x5A), but would precede a lower-case 'a'. "A.CNF" and "a.cnf" fold
    // alike, and the upper-case spelling goes first. The directories form a sorted run of their
    // own after the files.
    const std::vector<std::string> want = {"10.CNF", "9.CNF",  "A.CNF", "a.cnf",  "ab.CNF", "b.cnf", gruesse,
                                           "Z.CNF",  "_X.CNF", "Alpha", "ALPHA2", "beta",   "zeta"};
    EXPECT_EQ(Names(list), want);
}

TEST(DirOpsEntries, HostNamesInUtf8ShowTheirGlyphs) {
    struct Case {
        // shown counts glyphs: the first name is 11 bytes but 9 glyphs, so it gets 3 blanks to
        // fill the 12 cells.
        std::string name, shown;
    };
    // clang-format off
    const Case cases[] = {
        {"Gr\xC3\xBC\xC3\x9F" "e.CNF", "Gr\x81\xE1" "e.CNF   "},
        // Cut by glyphs, not by bytes: 13 glyphs in 20 bytes.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" "abcdef",
         "\x82\x82\x82\x82\x82\x82\x82" "abcd\xAF"},
        {"\xE2\x82\xAC" "uro.CNF", "?uro.CNF    "},          // no euro sign on the page
        {"\x81" "BER.CNF", "\x81" "BER.CNF    "},             // written in code page 437 already
    };
    // clang-format on
    for (const auto& c : cases) {
        qs::FileEntry e = qs::MakeEntry(c.name);
        EXPECT_EQ(e.shown, c.shown) << c.name;
        EXPECT_EQ(e.name, c.name) << "the real bytes are what is opened";
    }
}

TEST_F(DirOps, CurrentDirOfDrives) {
    tmp.Dir("c/A/B");
    tmp.Dir("d");
    // The / binds tighter than the +, so each directory is a complete host path before the map is
    // joined together.
    qs::DosInitWith("C=" + tmp / "c" + ";D=" + tmp / "d" + ";E=" + tmp / "gone", tmp / "c/A/B");
    struct Case {
        std::string drive, dir;
    };
    // Only the drive letter counts, in either case, and an empty string means the current drive.
    // D: does not hold the working directory and so stands at its root. E: is mapped to a
    // directory that does not exist and gives an empty string, just like an unmapped letter.
    const Case cases[] = {
        {"", "\\A\\B"}, {"C", "\\A\\B"}, {"c:", "\\A\\B"}, {"d:\\X", "\\"}, {"E", ""}, {"Q", ""}, {"1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qs::CurrentDir(c.drive), c.dir) << c.drive;
    EXPECT_EQ(qs::CurrentDriveLetter(), 'C');
}

TEST_F(DirOps, LastDriveLetterWalksOnFromTheCurrentDrive) {
    tmp.Dir("c");
    tmp.Dir("d");
    const std::string c = "C=" + tmp / "c", d = ";D=" + tmp / "d";
    struct Case {
        std::string spec, cwd;
        char current, last;
        // Every mapped letter in alphabetical order, including those the walk cannot reach: with
        // C, D and F mapped, the last letter is D but the list is "CDF".
        std::string letters;
    };
    const Case cases[] = {
        {c + d + ";E=" + tmp / "gone", tmp / "c", 'C', 'E', "CDE"},  // a drive not ready still counts
        {c + d + ";F=/f", tmp / "c", 'C', 'D', "CDF"},               // the gap at E ends the walk
        {c + d, tmp / "d", 'D', 'D', "CD"},
        {"A=" + tmp / "c" + d, tmp / "d", 'D', 'D', "AD"},
        {"", "/", 'C', 'C', "C"},
    };
    for (const auto& k : cases) {
        // Each case replaces the whole map. The empty one falls back to C: at the host root.
        qs::DosInitWith(k.spec, k.cwd);
        EXPECT_EQ(qs::LastDriveLetter(), k.last) << k.spec;
        EXPECT_EQ(qs::DriveLetters(), k.letters) << k.spec;
        EXPECT_EQ(qs::CurrentDriveLetter(), k.current) << k.spec;
    }
}

TEST(DirOpsGuard, MarksTheOperation) {
    EXPECT_FALSE(qs::InsideDosOperation());
    {
        qs::DosGuard outer;
        {
            qs::DosGuard inner;
            EXPECT_TRUE(qs::InsideDosOperation());
        }
        // The end of the inner guard must not end the outer operation. A plain flag cleared by
        // each destructor would fail here, so guards have to nest.
        EXPECT_TRUE(qs::InsideDosOperation());
    }
    EXPECT_FALSE(qs::InsideDosOperation());
}
