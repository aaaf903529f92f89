#include "platform/dosfs.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/keyboard.h"
#include "support/dos_tempdir.h"

using qstest::TempDir;
using namespace std::string_literals;

namespace {

// Directory order is not defined, so lists are sorted before they are compared. The order is by
// byte value: names starting with a dot come first, then capitals, then lower case. Expected lists
// written by hand have to follow it.
std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The work a save leaves for when the screen is up, done.
void AfterTheScreenIsUp() {
    while (qs::BackgroundWorkPending()) qs::RunBackgroundStep();
}

// The directory as the program leaves it once its saves are done with it.
std::vector<std::string> DirListing(const std::string& dir) {
    AfterTheScreenIsUp();
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return Sorted(names);
}

// Every test leaves the layer as the environment would set it up.
class DosFs : public ::testing::Test {
protected:
    // A fresh directory for each test, since googletest builds a new fixture object every time.
    TempDir tmp;
    // The backup kind is reset here as well as the map, because several tests change it and the
    // others rely on Simple, which leaves a "~" file beside a replaced one.
    void TearDown() override {
        qs::DosInit();
        qs::KeepBackups(qs::BackupKind::Simple);
    }
    // Drive C: at the temporary directory, current directory C:\CNF.
    void MapC() {
        // The directory is made first because it is then handed over as the working directory.
        // Afterwards "MY.CNF" means CNF/MY.CNF under tmp, and "\X" means X directly under tmp.
        tmp.Dir("CNF");
        qs::DosInitWith("C=" + tmp.path, tmp / "CNF");
    }
};

// One byte more than any operation takes.
const std::string TooLong = "C:\\" + std::string(qs::MaxNameLength - 2, 'A');

}  // namespace

TEST_F(DosFs, DriveMapPicksCurrentDriveAndDirectories) {
    tmp.Dir("c/x/y");
    tmp.Dir("d/sub/deep");
    // Nested roots: the longest one that holds the working directory wins,
    // and every drive holding it starts out in it.
    qs::DosInitWith("C=" + tmp / "c" + ";D=" + tmp / "d/sub" + ";e=" + tmp / "d", tmp / "d/sub/deep");
    EXPECT_EQ(qs::CurrentDrive(), 'D');
    // The working directory less each drive's root: d/sub/deep without d/sub leaves \deep, and
    // without d leaves \sub\deep.
    EXPECT_EQ(qs::DriveCurrentDir('D'), "\\deep");
    EXPECT_EQ(qs::DriveCurrentDir('e'), "\\sub\\deep");
    EXPECT_EQ(qs::DriveCurrentDir('C'), "\\");

    // Outside every root: the lowest mapped letter, at its root.
    qs::DosInitWith("E=" + tmp / "d" + ";C=" + tmp / "c/", "/");
    EXPECT_EQ(qs::CurrentDrive(), 'C');
    EXPECT_EQ(qs::DriveCurrentDir('C'), "\\");

    // Root given with a trailing slash and a "..", working directory inside.
    qs::DosInitWith("C=" + tmp / "d/../c/", tmp / "c/x/y");
    // The root is tidied before it is compared: d/../c/ becomes c, and the rest of the working
    // directory is x/y. A plain text comparison of the two would find no common root.
    EXPECT_EQ(qs::DriveCurrentDir('C'), "\\x\\y");
}

TEST_F(DosFs, BadDriveEntriesAreIgnored) {
    tmp.Dir("g");
    qs::DosInitWith("1=/x;CC=/y;E=relative;F=;=/z;nonsense;;H=/h;H=/other; g = " + tmp / "g", tmp / "g");
    EXPECT_EQ(qs::CurrentDrive(), 'G');
    for (char c : {'A', 'C', 'E', 'F'}) EXPECT_FALSE(qs::DriveExists(c)) << c;
    EXPECT_TRUE(qs::DriveExists('g'));
    EXPECT_EQ(qs::HostPath("H:\\A"), "/h/A");  // first mapping of H kept

    // Nothing usable: C: at the host root, as without the variable.
    for (const char* spec : {"", ";;", "Z"}) {
        qs::DosInitWith(spec, tmp / "g");
        EXPECT_EQ(qs::CurrentDrive(), 'C');
        EXPECT_EQ(qs::HostPath("C:\\"), "/");
        EXPECT_EQ(qs::DosPathOf(tmp / "g"), qs::DosPathOf(tmp.path) + "\\g");
    }
}

TEST_F(DosFs, DrivesThatAreNotReadyOrNotMapped) {
    qs::DosInitWith("C=" + tmp.path + ";D=" + tmp / "missing", tmp.path);
    // A mapped drive without its directory can be made current, like a
    // floppy drive without a disk, but has no current directory.
    EXPECT_TRUE(qs::DriveExists('D'));
    // The empty string means that there is no current directory. A drive whose directory exists
    // gives at least "\", so the two cannot be confused.
    EXPECT_EQ(qs::DriveCurrentDir('D'), "");
    EXPECT_TRUE(qs::MakeDriveCurrent('d'));
    EXPECT_EQ(qs::CurrentDrive(), 'D');
    EXPECT_TRUE(qs::MakeDriveCurrent('C'));

    // Besides unmapped letters this passes characters that are no letters at all, the null
    // character among them.
    for (char c : {'E', 'z', '1', '\0', ':'}) {
        EXPECT_FALSE(qs::DriveExists(c));
        EXPECT_FALSE(qs::MakeDriveCurrent(c));
        EXPECT_EQ(qs::DriveCurrentDir(c), "");
    }
    // The refused switches in the loop must leave the current drive as it was.
    EXPECT_EQ(qs::CurrentDrive(), 'C');
}

TEST_F(DosFs, KeptToTheDrivesAHostPathOutsideThemIsRefused) {
    TempDir outside;
    const std::string there = outside.Put("THERE.CNF", "x");
    MapC();
    tmp.Put("CNF/HERE.CNF", "y");
    qs::KeepToDrives(true);
    struct Case {
        std::string path;
        bool reachable;
    };
    const Case cases[] = {
        {there, false},
        {outside / "NEW.CNF", false},
        {tmp.path + "/../" + std::filesystem::path(outside.path).filename().string() + "/THERE.CNF", false},
        {tmp / "CNF/HERE.CNF", true},
        {"C:\\CNF\\HERE.CNF", true},
        {"../../../HERE.CNF", true},  // ".." stops at the drive's root
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qs::HostPath(c.path).empty(), !c.reachable) << c.path;
        EXPECT_EQ(qs::WriteFileSafely(c.path, "z").ok, c.reachable) << c.path;
    }
    EXPECT_EQ(qstest::Slurp(there), "x");
    EXPECT_FALSE(std::filesystem::exists(outside / "NEW.CNF"));
    qs::KeepToDrives(false);
    EXPECT_EQ(qs::HostPath(there), there);
}

TEST_F(DosFs, DosInitReadsTheEnvironment) {
    const char* old = std::getenv("QSEDIT_DRIVES");
    std::string saved = old ? old : "";
    setenv("QSEDIT_DRIVES", ("Q=" + tmp.path).c_str(), 1);
    qs::DosInit();
    EXPECT_TRUE(qs::DriveExists('Q'));
    EXPECT_FALSE(qs::DriveExists('C'));
    EXPECT_EQ(qs::CurrentDrive(), 'Q');
    if (old)
        setenv("QSEDIT_DRIVES", saved.c_str(), 1);
    else
        unsetenv("QSEDIT_DRIVES");
}

TEST_F(DosFs, HostPathResolvesDosAndHostNames) {
    MapC();
    tmp.Dir("D");
    qs::DosInitWith("C=" + tmp.path + ";D=" + tmp / "D", tmp / "CNF");
    const std::string& t = tmp.path;
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"C:\\CNF\\MY.CNF", t + "/CNF/MY.CNF"},
        {"MY.CNF", t + "/CNF/MY.CNF"},
        {"..\\X", t + "/X"},
        {".\\A\\.\\B\\..\\C", t + "/CNF/A/C"},
        {"\\..\\..\\X", t + "/X"},  // ".." stops at the drive root
        {"C:X", t + "/CNF/X"},
        {"C:", t + "/CNF"},
        {"C:\\", t},
        {"\\", t},
        {"D:\\Y", t + "/D/Y"},
        {"d:y", t + "/D/y"},
        {"C:\\CNF/mixed\\sep", t + "/CNF/mixed/sep"},
        {t + "/CNF/./a/../MY.CNF", t + "/CNF/MY.CNF"},
        {"sub/x", t + "/CNF/sub/x"},
        {"/../..//etc", "/etc"},
        {"E:\\X", ""},  // unmapped drive
        {"", ""},
        {"C:\\A\0B"s, ""},
        {TooLong, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qs::HostPath(c.in), c.out) << c.in;
    // Far past the DOS length, up to the bound itself.
    const std::string deep = "\\" + std::string(120, 'a') + "\\" + std::string(150, 'b');
    EXPECT_EQ(qs::HostPath("C:" + deep), t + "/" + std::string(120, 'a') + "/" + std::string(150, 'b'));
    const std::string atBound = TooLong.substr(0, qs::MaxNameLength);
    EXPECT_EQ(qs::HostPath(atBound), t + "/" + atBound.substr(3));
}

TEST_F(DosFs, HostPathFindsNamesThatDifferInCase) {
    MapC();
    tmp.Put("CNF/Sub Dir/Mixed.Cnf");
    const std::string& t = tmp.path;
    // Components are matched one at a time without regard to case, and the result carries the
    // spelling found on disk. That holds for host paths as well as for DOS names.
    EXPECT_EQ(qs::HostPath("c:\\cnf\\SUB DIR\\mixed.cnf"), t + "/CNF/Sub Dir/Mixed.Cnf");
    EXPECT_EQ(qs::HostPath(t + "/cnf/sub dir/MIXED.CNF"), t + "/CNF/Sub Dir/Mixed.Cnf");
    // Past the first missing component the rest stays as written.
    EXPECT_EQ(qs::HostPath("\\cnf\\New\\sub dir"), t + "/CNF/New/sub dir");
    // The exact name wins over another spelling.
    tmp.Put("CNF/Sub Dir/mixed.cnf");
    // Mixed.Cnf and mixed.cnf now both exist, so either lookup could settle for the wrong one.
    // Each must find the file spelled exactly as asked, which needs a file system that tells the
    // two apart.
    EXPECT_EQ(qs::HostPath("Sub Dir\\mixed.cnf"), t + "/CNF/Sub Dir/mixed.cnf");
    EXPECT_EQ(qs::HostPath("Sub Dir\\Mixed.Cnf"), t + "/CNF/Sub Dir/Mixed.Cnf");
}

TEST_F(DosFs, DosPathOfMapsBackToDriveLetters) {
    tmp.Dir("real/sub");
    std::filesystem::create_directory_symlink(tmp / "real", tmp / "link");
    tmp.Dir("D");
    // Drive C: is given through a link; the working directory is the real one.
    qs::DosInitWith("C=" + tmp / "link" + ";D=" + tmp / "real/sub/nest", tmp / "real/sub");
    EXPECT_EQ(qs::CurrentDrive(), 'C');
    EXPECT_EQ(qs::DriveCurrentDir('C'), "\\sub");
    struct Case {
        std::string in, out;
        bool onDrive;
    };
    const Case cases[] = {
        {tmp / "link/sub/F.CNF", "C:\\sub\\F.CNF", true},
        {tmp / "real/sub/F.CNF", "C:\\sub\\F.CNF", true},
        {tmp / "link", "C:\\", true},
        {tmp / "link/", "C:\\", true},
        {tmp / "link/sub/", "C:\\sub\\", true},
        {tmp / "real/sub/nest/x", "D:\\x", true},  // the longest root wins
        {"C:\\sub\\..\\A", "C:\\A", true},
        {"f.cnf", "C:\\sub\\f.cnf", true},
        {tmp / "link/" + std::string(200, 'y'), "C:\\" + std::string(200, 'y'), true},
        // Outside every drive: a host path, and said to be one.
        {"/nowhere/else/", "/nowhere/else/", false},
        {"/nowhere//else/./x", "/nowhere/else/x", false},
        {"/" + std::string(300, 'x'), "/" + std::string(300, 'x'), false},
        {"", "", false},
        {"/a\0b"s, "", false},
        {"/" + std::string(qs::MaxNameLength, 'x'), "", false},
    };
    for (const auto& c : cases) {
        bool onDrive = !c.onDrive;
        EXPECT_EQ(qs::DosPathOf(c.in, onDrive), c.out) << c.in;
        EXPECT_EQ(onDrive, c.onDrive) << c.in;
        EXPECT_EQ(qs::DosPathOf(c.in), c.out) << c.in;
    }
}

TEST_F(DosFs, ExistenceTests) {
    MapC();
    tmp.Put("CNF/MY.CNF", "x");
    tmp.Dir("CNF/SUB");
    std::filesystem::create_symlink(tmp / "CNF/MY.CNF", tmp / "CNF/LINK.CNF");
    std::filesystem::create_symlink(tmp / "CNF/GONE", tmp / "CNF/DEAD.CNF");
    struct Case {
        std::string path;
        bool file, dir;
    };
    const Case cases[] = {
        {"MY.CNF", true, false},
        {"c:\\cnf\\my.cnf", true, false},
        {tmp / "CNF/MY.CNF", true, false},
        {"LINK.CNF", true, false},
        {"DEAD.CNF", false, false},
        {"SUB", false, true},
        {"\\CNF", false, true},
        {"C:\\", false, true},
        {"C:", false, true},
        {"MY.CNF\\X", false, false},  // a file used as a directory
        {"MISSING", false, false},
        {"E:\\CNF", false, false},
        {"/dev/null", false, false},
        {"", false, false},
        {"MY.CNF\0junk"s, false, false},
        {TooLong, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qs::FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(qs::DirExists(c.path), c.dir) << c.path;
    }
}

TEST(DosPattern, WildcardRules) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    };
    const Case cases[] = {
        {"X.CNF", "*.CNF", true},
        {"x.cnf", "*.CNF", true},
        {"X.CNFX", "*.CNF", false},
        {"XCNF", "*.CNF", false},
        {"a.b.cnf", "*.CNF", true},
        {"x.cnf.bak", "*.CNF", false},
        {".cnf", "*.CNF", true},
        {"README", "*.*", true},
        {".bashrc", "*.*", true},
        {"name.", "*.*", true},
        {".", "*.*", true},
        {"..", "*.*", true},
        {"README", "*", true},
        {"X.CNF", "*", false},  // no "." in the pattern: no extension
        {"AB", "AB?", true},
        {"ABC", "AB?", true},
        {"ABCD", "AB?", false},
        {"AC", "A?C", false},  // "?" may be empty only at the end
        {"ABC", "A?C", true},
        {"X", "*.???", true},
        {"X.C", "*.???", true},
        {"X.CNFS", "*.???", false},
        {"QUERIOSCAN-LONG.CNF", "Q*LONG.C?F", true},
        {"QUERIOSCAN-LONG.CNF", "Q*SHORT.CNF", false},
        {"\xE9T\xE9.CNF", "\xC9T\xC9.CNF", false},  // only ASCII letters fold
        {"\xE9T\xE9.cnf", "\xE9T\xE9.CNF", true},
        {"", "*.*", true},
        {"X", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qs::MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(DosFs, FindEntriesSelectsFilesOrDirectories) {
    MapC();
    for (const char* f : {"CNF/A.CNF", "CNF/b.cnf", "CNF/.hidden.cnf", "CNF/NOEXT", "CNF/x.txt"}) tmp.Put(f);
    tmp.Dir("CNF/SUB");
    tmp.Dir("CNF/dir.cnf");
    tmp.Dir("CNF/.git");
    std::filesystem::create_symlink(tmp / "CNF/A.CNF", tmp / "CNF/link.cnf");
    std::filesystem::create_directory_symlink(tmp / "CNF/SUB", tmp / "CNF/linkdir");
    std::filesystem::create_symlink(tmp / "CNF/gone", tmp / "CNF/dead.cnf");

    using V = std::vector<std::string>;
    const V cnf = {".hidden.cnf", "A.CNF", "b.cnf", "link.cnf"};
    EXPECT_EQ(Sorted(qs::FindEntries("C:\\CNF\\*.CNF", qs::EntryMask::Files)), cnf);
    EXPECT_EQ(Sorted(qs::FindEntries("*.cnf", qs::EntryMask::Files)), cnf);
    EXPECT_EQ(Sorted(qs::FindEntries("C:*.CNF", qs::EntryMask::Files)), cnf);
    EXPECT_EQ(Sorted(qs::FindEntries("c:\\cnf\\*.CNF", qs::EntryMask::Files)), cnf);
    EXPECT_EQ(Sorted(qs::FindEntries(tmp / "CNF/*.CNF", qs::EntryMask::Files)), cnf);
    EXPECT_EQ(Sorted(qs::FindEntries("*.*", qs::EntryMask::Files)),
              (V{".hidden.cnf", "A.CNF", "NOEXT", "b.cnf", "link.cnf", "x.txt"}));
    EXPECT_EQ(Sorted(qs::FindEntries("*.*", qs::EntryMask::Dirs)), (V{".", "..", ".git", "SUB", "dir.cnf", "linkdir"}));
    EXPECT_EQ(Sorted(qs::FindEntries("\\*.*", qs::EntryMask::Dirs)), (V{".", "..", "CNF"}));
    EXPECT_EQ(qs::FindEntries("A.CNF", qs::EntryMask::Files), V{"A.CNF"});

    // Long search paths are searched like short ones.
    const std::string deep = std::string(200, 'L') + "/" + std::string(100, 'M');
    tmp.Put("CNF/" + deep + "/X.CNF");
    EXPECT_EQ(qs::FindEntries("C:\\CNF\\" + std::string(200, 'L') + "\\" + std::string(100, 'M') + "\\*.*",
                              qs::EntryMask::Files),
              V{"X.CNF"});

    for (const std::string& spec : std::vector<std::string>{"C:\\NOPE\\*.*", "C:\\CNF\\A.CNF\\*.*", "E:\\*.*",
                                                            "C:\\CNF\\", "C:", "", TooLong, "*.C\0NF"s})
        EXPECT_TRUE(qs::FindEntries(spec, qs::EntryMask::Files).empty()) << spec;
}

TEST_F(DosFs, FindEntriesListsThousandsOfFilesQuickly) {
    MapC();
    const int n = 4000;
    for (int i = 0; i < n; ++i) tmp.Put("CNF/F" + std::to_string(i) + ".CNF");
    // Timing starts after the files are made, so only the search is measured. With 4000 names,
    // reading the directory again for each one would mean handling some 16 million entries. The
    // steady clock does not jump when the system time is set.
    auto start = std::chrono::steady_clock::now();
    auto names = qs::FindEntries("*.CNF", qs::EntryMask::Files);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(names.size(), static_cast<std::size_t>(n));
    EXPECT_LT(took, std::chrono::seconds(2));
}

TEST_F(DosFs, ReadTextLinesLineEndRules) {
    MapC();
    using V = std::vector<std::string>;
    struct Case {
        std::string bytes;
        V lines;
    };
    // clang-format off
    const Case cases[] = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\rB", {"A", "B"}},
        {"A\nB\r\n", {"A\nB"}},                   // LF alone is part of the line
        {"\n", {"\n"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"A\r\r\n", {"A", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"A\r\n\x1a" "B\r\n", {"A"}},
        {"A\x1a" "B", {"A"}},
        {"\x1a", {}},
        {"A\0B\r\n\xff"s, {"A\0B"s, "\xff"}},
        // CR at the very end of one read, its LF at the start of the next.
        {std::string(64 * 1024 - 1, 'x') + "\r\nB", {std::string(64 * 1024 - 1, 'x'), "B"}},
    };
    // clang-format on
    for (const auto& c : cases) {
        tmp.Put("CNF/T.TXT", c.bytes);
        V lines{"stale"};
        EXPECT_TRUE(qs::ReadTextLines("T.TXT", lines)) << c.bytes.size();
        EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
    }
}

TEST_F(DosFs, ReadTextLinesLongLineAndFailures) {
    MapC();
    std::string big(std::size_t{10} * 1024 * 1024, 'q');
    tmp.Put("CNF/BIG.TXT", big + "\r\nend");
    std::vector<std::string> lines;
    ASSERT_TRUE(qs::ReadTextLines("BIG.TXT", lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], big);
    EXPECT_EQ(lines[1], "end");

    tmp.Dir("CNF/SUB");
    for (const std::string& path :
         std::vector<std::string>{"SUB", "MISSING.TXT", "BIG.TXT\\X", "", TooLong, "BIG\0.TXT"s}) {
        std::vector<std::string> out{"stale"};
        EXPECT_FALSE(qs::ReadTextLines(path, out)) << path;
        EXPECT_TRUE(out.empty()) << path;
    }
}

TEST_F(DosFs, StreamingReader) {
    MapC();
    tmp.Put("CNF/S.CNF", "one\r\ntwo\rthree");
    // The reader keeps its place between calls, so one object serves the whole test and is then
    // opened a second time.
    qs::TextReader r;
    ASSERT_TRUE(qs::OpenTextReader(r, "S.CNF"));
    std::string line;
    for (const char* want : {"one", "two", "three"}) {
        ASSERT_TRUE(qs::ReadNextLine(r, line));
        EXPECT_EQ(line, want);
    }
    // The end of the file empties the line and can be asked for again with the same answer.
    // "three" has no line end and was still delivered, so false here really means that nothing is
    // left.
    EXPECT_FALSE(qs::ReadNextLine(r, line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(qs::ReadNextLine(r, line));

    // Reopening on a directory leaves a closed reader that yields nothing.
    tmp.Dir("CNF/SUB");
    EXPECT_FALSE(qs::OpenTextReader(r, "SUB"));
    EXPECT_FALSE(qs::ReadNextLine(r, line));
}

TEST_F(DosFs, ReadBytesAt) {
    MapC();
    tmp.Put("CNF/DIVUR.CLR", "0123456789");
    tmp.Dir("CNF/SUB");
    struct Case {
        std::string path;
        std::uint64_t offset;
        std::size_t count;
        std::string out;
    };
    // clang-format off
    const Case cases[] = {
        {"DIVUR.CLR", 0, 4, "0123"},
        {"divur.clr", 8, 4, "89"},
        {"DIVUR.CLR", 10, 4, ""},
        {"DIVUR.CLR", ~0ull, 4, ""},
        {"DIVUR.CLR", 3, 0, ""},
        {"DIVUR.CLR", 0, ~std::size_t{0}, "0123456789"},
        {"SUB", 0, 4, ""},
        {"NONE", 0, 4, ""},
        {TooLong, 0, 4, ""},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(qs::ReadBytesAt(c.path, c.offset, c.count), c.out) << c.path << "@" << c.offset;
}

TEST_F(DosFs, ReadWholeFile) {
    MapC();
    const std::string odd = "A\r\nB\nC\r\x1a\0\xff"s;  // no line rules: the bytes as they are
    tmp.Put("CNF/ODD.DAT", odd);
    tmp.Put("CNF/EMPTY.DAT", "");
    std::string big(200 * 1024 + 7, 'b');
    big[std::size_t{64} * 1024] = 'X';
    tmp.Put("CNF/BIG.DAT", big);
    tmp.Dir("CNF/SUB");
    struct Case {
        std::string path;
        bool ok;
        std::string bytes, reason;
    };
    std::vector<Case> cases = {
        {"ODD.DAT", true, odd, ""},
        {"c:\\cnf\\odd.dat", true, odd, ""},
        {"EMPTY.DAT", true, "", ""},
        {"BIG.DAT", true, big, ""},
        {"MISSING.DAT", false, "", "the file does not exist"},
        {"SUB", false, "", "the name is a directory"},
        {"C:", false, "", "the name is a directory"},
        {"ODD.DAT\\X", false, "", "a part of the path is not a directory"},
        {"/dev/null", false, "", "the name is not a plain file"},
        {"E:\\X.DAT", false, "", "the drive does not exist"},
        {"", false, "", "no file name was given"},
        {"ODD.DAT\0X"s, false, "", "the name is not valid"},
        {TooLong, false, "", "the name is too long"},
    };
    // A FIFO with no writer must be turned away, not waited on.
    if (mkfifo((tmp / "CNF/PIPE").c_str(), 0644) == 0)
        cases.push_back({"PIPE", false, "", "the name is not a plain file"});
    // A plain file whose first read fails.
    if (qs::FileExists("/proc/self/mem")) cases.push_back({"/proc/self/mem", false, "", "the disk could not be read"});
    if (geteuid() != 0) {
        chmod(tmp.Put("CNF/LOCKED.DAT", "x").c_str(), 0);
        cases.push_back({"LOCKED.DAT", false, "", "permission denied"});
    }
    for (const auto& c : cases) {
        std::string bytes = "stale", reason = "stale";
        EXPECT_EQ(qs::ReadWholeFile(c.path, bytes, reason), c.ok) << c.path;
        EXPECT_EQ(bytes, c.bytes) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
    }
}

TEST_F(DosFs, WriteFileSafelyCreatesAndReplaces) {
    MapC();
    // umask can only be read by setting it, so it is changed for a moment and put back. The value
    // is needed to work out the mode of a newly made file.
    mode_t mask = umask(022);
    umask(mask);
    ASSERT_TRUE(qs::WriteFileSafely("NEW.CNF", "a\r\nb\r\n").ok);
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/NEW.CNF"), "a\r\nb\r\n");
    // A new file gets read and write for the owner and read for the others, less what the umask
    // takes away.
    EXPECT_EQ(qstest::ModeOf(tmp / "CNF/NEW.CNF"), 0644 & ~mask);

    // An existing file keeps its bits; a case-insensitive name hits it.
    std::string old = tmp.Put("CNF/Old.Cnf", "old contents that are longer");
    chmod(old.c_str(), 0640);
    // The new contents are shorter than the old, so bytes left at the end would show. The zero
    // byte at the end must arrive as well, which it would not if the contents were handled as a C
    // string.
    auto r = qs::WriteFileSafely("C:\\CNF\\OLD.CNF", "new\0"s);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(qstest::Slurp(old), "new\0"s);
    EXPECT_EQ(qstest::ModeOf(old), 0640u);

    // Empty contents, and a link is followed rather than replaced.
    std::filesystem::create_symlink(old, tmp / "CNF/LINK.CNF");
    ASSERT_TRUE(qs::WriteFileSafely("LINK.CNF", "").ok);
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "CNF/LINK.CNF"));
    EXPECT_EQ(qstest::Slurp(old), "");

    // No temporary files stay behind; the backup holds the version before the last save.
    EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"LINK.CNF", "NEW.CNF", "Old.Cnf", "Old.Cnf~"}));
    // Old.Cnf was saved twice, first with "new\0" and then, through the link, with nothing. The
    // second save replaced the first one's backup, so the original text is gone. NEW.CNF has no
    // backup because there was no earlier version to keep.
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/Old.Cnf~"), "new\0"s);
}

TEST_F(DosFs, WriteFileSafelyFailuresLeaveEverythingAsItWas) {
    MapC();
    tmp.Put("CNF/KEEP.CNF", "precious");
    tmp.Put("CNF/PLAIN", "file");
    tmp.Dir("CNF/SUB");
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {"C:\\NOPE\\X.CNF", "the directory does not exist"},
        {"PLAIN\\X.CNF", "a part of the path is not a directory"},
        {"PLAIN\\DEEPER\\X.CNF", "a part of the path is not a directory"},
        {"SUB", "the name is a directory"},
        {"C:\\CNF", "the name is a directory"},
        {"SUB\\", "the name is a directory"},
        {"C:\\", "the name is a directory"},
        {"C:", "the name is a directory"},
        {"E:\\X.CNF", "the drive does not exist"},
        {"", "no file name was given"},
        {"KEEP.CNF\0X"s, "the name is not valid"},
        {"C:\\CNF\\" + std::string(qs::MaxNameLength - 6, 'K'), "the name is too long"},
    };
    for (const auto& c : cases) {
        auto r = qs::WriteFileSafely(c.path, "overwritten");
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_EQ(r.reason, c.reason) << c.path;
    }
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/KEEP.CNF"), "precious");
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/PLAIN"), "file");
    EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"KEEP.CNF", "PLAIN", "SUB"}));
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "CNF/SUB"));
}

namespace {

// Uses lstat, so a symbolic link is described itself and not its target. The word struct is needed
// in the return type because stat is also the name of a function.
struct stat StatOf(const std::string& path) {
    // Zeroed first: if lstat fails, the fields compare as zeros and not as leftover memory.
    struct stat sb {};
    lstat(path.c_str(), &sb);
    return sb;
}

// The error_code form does not throw. When the path is no longer a link the result is empty, which
// shows up as a mismatch in the caller's comparison and names the link.
std::string LinkText(const std::string& path) {
    std::error_code ec;
    return std::filesystem::read_symlink(path, ec).string();
}

// Puts the working directory and QSEDIT_HOME back however a test ends.
struct ProcessPlace {
    std::string cwd = std::filesystem::current_path().string();
    std::optional<std::string> home;
    ProcessPlace() {
        if (const char* h = std::getenv("QSEDIT_HOME")) home = h;
    }
    ~ProcessPlace() {
        if (chdir(cwd.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << cwd;
        if (home)
            setenv("QSEDIT_HOME", home->c_str(), 1);
        else
            unsetenv("QSEDIT_HOME");
    }
};

// The file size limit stops writes past a few bytes, so a save can be made to
// fail part way; the limit and the signal it raises are put back at once.
qs::WriteResult WriteUnderSizeLimit(std::string_view path, std::string_view bytes, rlim_t limit) {
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. While it is ignored, a write over the limit fails with
    // an error instead, and the save can deal with that.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise that one again.
    rlimit small = saved;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    qs::WriteResult r = qs::WriteFileSafely(path, bytes);
    // The limit goes back first, so no write can raise the signal once its earlier handling is
    // restored.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous);
    return r;
}

}  // namespace

TEST_F(DosFs, LongNamesWorkThroughout) {
    const std::string a(90, 'D'), b(90, 'E'), file = std::string(100, 'N') + ".CNF";
    tmp.Dir(a + "/" + b);
    // The DOS name built from these parts is 289 characters long: "C:" with 2, three backslashes,
    // twice 90 and 104 for the file. The steps below take this one name through saving, lookup,
    // conversion, search and the readers.
    qs::DosInitWith("C=" + tmp.path, tmp / (a + "/" + b));
    const std::string dir = "\\" + a + "\\" + b;
    const std::string name = "C:" + dir + "\\" + file;
    EXPECT_EQ(qs::DriveCurrentDir('C'), dir);
    EXPECT_TRUE(qs::DirExists("C:" + dir));
    auto w = qs::WriteFileSafely(name, "x\r\ny");
    ASSERT_TRUE(w.ok) << w.reason;
    EXPECT_EQ(qstest::Slurp(tmp / (a + "/" + b + "/" + file)), "x\r\ny");
    EXPECT_TRUE(qs::FileExists(name));
    EXPECT_EQ(qs::HostPath(file), tmp / (a + "/" + b + "/" + file));
    EXPECT_EQ(qs::DosPathOf(tmp / (a + "/" + b + "/" + file)), name);
    EXPECT_EQ(qs::FindEntries("*.CNF", qs::EntryMask::Files), std::vector<std::string>{file});
    std::string bytes, reason;
    EXPECT_TRUE(qs::ReadWholeFile(name, bytes, reason)) << reason;
    EXPECT_EQ(bytes, "x\r\ny");
    std::vector<std::string> lines;
    EXPECT_TRUE(qs::ReadTextLines(name, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"x", "y"}));
    // Counts bytes and not lines: offset 3 in "x\r\ny" is the y.
    EXPECT_EQ(qs::ReadBytesAt(name, 3, 1), "y");
}

// Root sees every file as its own; the cases with another owner need root to
// set them up and are plain own files otherwise.
TEST_F(DosFs, WriteFileSafelyKeepsModeOwnerGroupAndHardLinks) {
    MapC();
    const bool root = geteuid() == 0;
    tmp.Dir("ALIAS");
    struct Case {
        std::string name;
        mode_t mode;
        bool foreign, linked;
    };
    // clang-format off
    const Case cases[] = {
        {"SUID.CNF", 04755, true, false},
        {"SGID.CNF", 02775, true, false},
        {"STICKY.CNF", 01644, false, false},
        {"ALL.CNF", 07775, true, false},
        {"PRIVATE.CNF", 0600, true, false},
        {"LINKED.CNF", 0640, false, true},
        {"LINKSUID.CNF", 04775, true, true},
    };
    // clang-format on
    std::vector<std::string> listing;
    for (const auto& c : cases) {
        const std::string file = tmp.Put("CNF/" + c.name, "old bytes, more of them than the new");
        if (root && c.foreign) {
            ASSERT_EQ(chown(file.c_str(), 12345, 12346), 0);
        }
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);  // after chown, which clears setuid
        const std::string twin = tmp / ("ALIAS/" + c.name);
        if (c.linked) {
            ASSERT_EQ(link(file.c_str(), twin.c_str()), 0);
        }
        const struct stat before = StatOf(file);
        ASSERT_EQ(before.st_mode & 07777, c.mode) << c.name;

        auto r = qs::WriteFileSafely(c.name, "new\r\n");
        ASSERT_TRUE(r.ok) << c.name << ": " << r.reason;
        const struct stat after = StatOf(file);
        EXPECT_EQ(qstest::Slurp(file), "new\r\n") << c.name;
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.name;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.name;
        EXPECT_EQ(after.st_gid, before.st_gid) << c.name;
        EXPECT_EQ(after.st_nlink, before.st_nlink) << c.name;
        if (c.linked) {
            EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
            EXPECT_EQ(qstest::Slurp(twin), "new\r\n") << c.name;
        }
        listing.push_back(c.name);
        listing.push_back(c.name + "~");
    }
    // Neither temporary files nor .qsbak copies stay behind, only the backups.
    EXPECT_EQ(DirListing(tmp / "CNF"), Sorted(listing));
    EXPECT_EQ(DirListing(tmp / "ALIAS"), (std::vector<std::string>{"LINKED.CNF", "LINKSUID.CNF"}));
}

TEST_F(DosFs, AFileWhoseOwnerCannotBeKeptIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can hand a file to another user for this";
    MapC();
    // The child below runs as another user and has to be able to enter this directory. CNF is
    // opened for writing as well, since the backup is created there.
    ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
    ASSERT_EQ(chmod((tmp / "CNF").c_str(), 0777), 0);
    const std::string file = tmp.Put("CNF/SHARED.CNF", "old bytes of the sysop");
    ASSERT_EQ(chown(file.c_str(), 12345, 12346), 0);
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    const struct stat before = StatOf(file);

    // A user who may write the file but not give a new one its owner.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The order matters: once setuid has given up root, the groups can no longer be changed.
        // The numeric ids need no account on the system.
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        const qs::WriteResult r = dropped ? qs::WriteFileSafely("SHARED.CNF", "new") : qs::WriteResult{};
        // The exit status carries the result to the parent: 0 for a good save, 1 for a failed one,
        // 2 when the privileges could not be dropped. _exit skips the exit handlers and buffers
        // the child inherited from the test program.
        _exit(!dropped ? 2 : r.ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const struct stat after = StatOf(file);
    EXPECT_EQ(qstest::Slurp(file), "new");
    // A renamed temporary would be a new inode belonging to the child's user. The same inode with
    // owner and mode unchanged shows that the bytes were written into the existing file.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 12345u);
    EXPECT_EQ(after.st_gid, 12346u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"SHARED.CNF", "SHARED.CNF~"}));
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/SHARED.CNF~"), "old bytes of the sysop");
}

TEST_F(DosFs, AFailedInPlaceWriteLeavesTheFileWhole) {
    MapC();
    const std::string old(100, 'o');
    const std::string file = tmp.Put("CNF/LINKED.CNF", old);
    ASSERT_EQ(link(file.c_str(), (tmp / "CNF/TWIN.CNF").c_str()), 0);
    const ino_t ino = StatOf(file).st_ino;
    struct Case {
        rlim_t limit;
        std::string reason;
    };
    const Case cases[] = {
        {200, "the file would be too large"},                          // the backup fits, the new bytes not
        {50, "no backup could be made: the file would be too large"},  // the file is not touched at all
    };
    for (const auto& c : cases) {
        const qs::WriteResult r = WriteUnderSizeLimit("LINKED.CNF", std::string(1000, 'n'), c.limit);
        EXPECT_FALSE(r.ok) << c.limit;
        EXPECT_EQ(r.reason, c.reason) << c.limit;
        EXPECT_EQ(qstest::Slurp(file), old) << c.limit;
        EXPECT_EQ(qstest::Slurp(tmp / "CNF/TWIN.CNF"), old) << c.limit;
        EXPECT_EQ(StatOf(file).st_ino, ino) << c.limit;
        // The first case got as far as the backup, which holds the file as it still is.
        EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"LINKED.CNF", "LINKED.CNF~", "TWIN.CNF"}))
            << c.limit;
        EXPECT_EQ(qstest::Slurp(tmp / "CNF/LINKED.CNF~"), old) << c.limit;
    }
}

TEST_F(DosFs, AnEarlierBackupIsNeverReplacedAndNeverInTheWay) {
    // The backup of a save that could not be finished may hold the only good
    // bytes: the next in-place saves keep each one under a number and go on.
    MapC();
    const std::string file = tmp.Put("CNF/LINKED.CNF", "damaged");
    ASSERT_EQ(link(file.c_str(), (tmp / "CNF/TWIN.CNF").c_str()), 0);
    // Sets up two leftovers from earlier saves, the plain name and number 1. LeftBackupsOf is
    // expected to give the plain one first and the numbered ones after it in rising order.
    tmp.Put("CNF/.LINKED.CNF.qsbak.~1~", "older");
    tmp.Put("CNF/.LINKED.CNF.qsbak", "the good old bytes");
    EXPECT_EQ(qs::LeftBackupsOf("C:\\CNF\\LINKED.CNF"),
              (std::vector<std::string>{tmp / "CNF/.LINKED.CNF.qsbak", tmp / "CNF/.LINKED.CNF.qsbak.~1~"}));
    // The save needs the plain .qsbak name for its own copy, so the file there is moved to the
    // first free number: 1 is taken and it becomes 2. The save's own copy is removed once the
    // write has succeeded, which is why the plain name is missing from the next list.
    const qs::WriteResult r = qs::WriteFileSafely("C:\\CNF\\LINKED.CNF", "new");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/TWIN.CNF"), "new");
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/.LINKED.CNF.qsbak.~1~"), "older");
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/.LINKED.CNF.qsbak.~2~"), "the good old bytes");
    EXPECT_EQ(qs::LeftBackupsOf("LINKED.CNF"),
              (std::vector<std::string>{tmp / "CNF/.LINKED.CNF.qsbak.~1~", tmp / "CNF/.LINKED.CNF.qsbak.~2~"}));
    // What only looks like a numbered backup is nobody's backup.
    tmp.Put("CNF/.LINKED.CNF.qsbak.~0~");
    tmp.Put("CNF/.LINKED.CNF.qsbak.~x~");
    tmp.Put("CNF/.LINKED.CNF.qsbak.~01~");
    // A number has to be written the way the layer writes it: digits only, starting from 1 and
    // without a leading zero.
    EXPECT_EQ(qs::LeftBackupsOf("LINKED.CNF").size(), 2u);
    // Backups are found by file name and not by inode, so the second link has none although it is
    // the same file.
    EXPECT_TRUE(qs::LeftBackupsOf("TWIN.CNF").empty());
}

namespace {

// Which step of a save the hook below acts on, and how.
qs::SaveStep g_faultStep;
bool g_faultKills = false;
// The result is taken as the error of the step: 0 lets it go ahead and EIO makes it fail. _exit
// runs no destructors or handlers, so the save gets no chance to clean up, much as if the process
// had been killed. Its status 7 tells the parent that the save did not report success.
int FailOrKillAt(qs::SaveStep step) {
    if (step != g_faultStep) return 0;
    if (g_faultKills) _exit(7);
    return EIO;
}

}  // namespace

// A save that fails, or is killed, at any of its steps leaves the file whole
// (or, written in place, a whole backup beside it that the next start can
// find), and the backup of the version it replaced once the new one is in
// place; the next start removes its temporaries, and the next save succeeds.
// A renamed file gets its backup as a second name before the rename, over
// the previous backup or as the first one; a file with other hard links is
// written in place with copies.
TEST_F(DosFs, ASaveStoppedAtAnyStepLosesNothing) {
    MapC();
    const std::string old = std::string(300, 'o'), fresh = std::string(100, 'n');
    struct Kind {
        const char* what;
        bool linked, earlier;
    };
    const Kind kinds[] = {{"renamed", false, false}, {"renamed over a backup", false, true}, {"in place", true, true}};
    for (const Kind kind : kinds) {
        for (int step = 0; step <= static_cast<int>(qs::SaveStep::SyncDirectory); ++step) {
            for (const bool kill : {false, true}) {
                const std::string where = std::string(kind.what) + " step " + std::to_string(step) +
                                          (kill ? " killed" : " failed");
                std::filesystem::remove_all(tmp / "CNF");
                const std::string file = tmp.Put("CNF/F.CNF", old);
                const std::string backup = tmp / "CNF/F.CNF~";
                if (kind.linked) {
                    ASSERT_EQ(link(file.c_str(), (tmp / "CNF/TWIN").c_str()), 0);
                }
                if (kind.earlier) tmp.Put("CNF/F.CNF~", "older");
                tmp.Put("CNF/.F.CNF.qsbak", "an earlier backup");
                g_faultStep = static_cast<qs::SaveStep>(step);
                g_faultKills = kill;
                qs::SetSaveFaultHook(FailOrKillAt);
                bool saved = false;
                if (kill) {
                    const pid_t pid = fork();
                    ASSERT_GE(pid, 0);
                    if (pid == 0) _exit(qs::WriteFileSafely("F.CNF", fresh).ok ? 0 : 1);
                    int status = 0;
                    ASSERT_EQ(waitpid(pid, &status, 0), pid);
                    ASSERT_TRUE(WIFEXITED(status)) << where;
                    saved = WEXITSTATUS(status) == 0;
                } else {
                    saved = qs::WriteFileSafely("F.CNF", fresh).ok;
                }
                qs::SetSaveFaultHook(nullptr);
                const std::string now = qstest::Slurp(file);
                EXPECT_TRUE(now == old || now == fresh || (kill && kind.linked)) << where;
                if (saved) {
                    EXPECT_EQ(now, fresh) << where;
                }
                // The new version in place: the old one is its backup. The
                // old one still there: the backup, if any, is a whole one.
                const bool hasBackup = std::filesystem::exists(backup);
                if (now == fresh) {
                    EXPECT_EQ(qstest::Slurp(backup), old) << where;
                } else if (hasBackup) {
                    const std::string b = qstest::Slurp(backup);
                    EXPECT_TRUE(b == "older" || b == old) << where << ": " << b.substr(0, 10);
                }
                // A failed save leaves the file with the names it had.
                if (!kill) {
                    EXPECT_EQ(StatOf(file).st_nlink, kind.linked ? 2u : 1u) << where;
                }
                // The earlier backup is somewhere, whole.
                const std::vector<std::string> left = qs::LeftBackupsOf("F.CNF");
                EXPECT_TRUE(std::any_of(left.begin(), left.end(), [](const std::string& b) {
                    return qstest::Slurp(b) == "an earlier backup";
                })) << where;
                if (now != old && now != fresh) {
                    // Torn in place: the backup this save made holds the old bytes.
                    ASSERT_FALSE(left.empty()) << where;
                    EXPECT_EQ(qstest::Slurp(left.front()), old) << where;
                }
                // A failed save leaves no temporary; the next start clears
                // what a killed one left.
                if (kill) qs::RemoveStaleTemporaries("C:\\CNF");
                AfterTheScreenIsUp();
                for (const auto& e : std::filesystem::directory_iterator(tmp / "CNF")) {
                    const std::string name = e.path().filename().string();
                    EXPECT_FALSE(name.rfind(".F.CNF.qs", 0) == 0 && name.size() > 9 && std::isdigit(name[9]))
                        << where << " " << name;
                }
                const qs::WriteResult again = qs::WriteFileSafely("F.CNF", fresh);
                EXPECT_TRUE(again.ok) << where << " " << again.reason;
                EXPECT_EQ(qstest::Slurp(file), fresh) << where;
                EXPECT_EQ(StatOf(file).st_nlink, kind.linked ? 2u : 1u) << where;
                if (kind.linked) {
                    EXPECT_EQ(qstest::Slurp(tmp / "CNF/TWIN"), fresh) << where;
                }
                if (now == old || now == fresh) {
                    EXPECT_EQ(qstest::Slurp(backup), now) << where;
                }
            }
        }
    }
}

namespace {

int RefuseLinks(qs::SaveStep step) { return step == qs::SaveStep::LinkBackup ? EPERM : 0; }

}  // namespace

// The backup of a renamed file is the old file itself under a second name,
// made before the rename; where the file system refuses a hard link it is a
// copy, the same to look at.
// The backup a save replaces is not freed on the way to the screen: a
// hidden name of this process holds it until the work left for later runs,
// a second save before then included, or until the program ends.
TEST_F(DosFs, TheReplacedBackupGoesOnceTheScreenIsUp) {
    MapC();
    const std::string file = tmp.Put("CNF/F.CNF", "one");
    tmp.Put("CNF/F.CNF~", "older");
    auto held = [&] {
        std::vector<std::string> texts;
        for (const auto& e : std::filesystem::directory_iterator(tmp / "CNF"))
            if (e.path().filename().string().rfind(".F.CNF.qs", 0) == 0) texts.push_back(qstest::Slurp(e.path()));
        return Sorted(texts);
    };
    ASSERT_TRUE(qs::WriteFileSafely("F.CNF", "two").ok);
    EXPECT_EQ(held(), std::vector<std::string>{"older"});
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/F.CNF~"), "one");
    ASSERT_TRUE(qs::WriteFileSafely("F.CNF", "three").ok);
    EXPECT_EQ(held(), (std::vector<std::string>{"older", "one"}));
    EXPECT_EQ(StatOf(file).st_nlink, 1u);
    EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"F.CNF", "F.CNF~"}));
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/F.CNF~"), "two");
    EXPECT_FALSE(qs::BackgroundWorkPending());

    ASSERT_TRUE(qs::WriteFileSafely("F.CNF", "four").ok);
    qs::RemoveSupersededBackups();
    EXPECT_TRUE(held().empty());
    AfterTheScreenIsUp();
    EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"F.CNF", "F.CNF~"}));
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/F.CNF~"), "three");

    // Saves that never wait for a key keep only a few held.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(qs::WriteFileSafely("F.CNF", std::to_string(i)).ok);
    EXPECT_LE(held().size(), 16u);
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/F.CNF~"), "38");
    EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"F.CNF", "F.CNF~"}));
}

TEST_F(DosFs, ABackupIsTheOldFileItselfOrACopyWhereNoLinkCanBeMade) {
    MapC();
    for (const bool refused : {false, true}) {
        const std::string file = tmp.Put("CNF/F.CNF", "v1");
        std::filesystem::remove(tmp / "CNF/F.CNF~");
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        qs::SetSaveFaultHook(refused ? RefuseLinks : nullptr);
        for (const char* version : {"v2", "v3"}) {
            const ino_t was = StatOf(file).st_ino;
            const qs::WriteResult r = qs::WriteFileSafely("F.CNF", version);
            ASSERT_TRUE(r.ok) << refused << " " << r.reason;
            const struct stat backup = StatOf(tmp / "CNF/F.CNF~");
            EXPECT_EQ(qstest::Slurp(tmp / "CNF/F.CNF~"), version == std::string("v2") ? "v1" : "v2") << refused;
            EXPECT_EQ(backup.st_ino == was, !refused) << refused << " " << version;
            EXPECT_EQ(backup.st_mode & 07777, 0640u) << refused;
            EXPECT_EQ(backup.st_nlink, 1u) << refused;
            EXPECT_EQ(StatOf(file).st_nlink, 1u) << refused;
        }
        qs::SetSaveFaultHook(nullptr);
        EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"F.CNF", "F.CNF~"})) << refused;
    }
}

TEST_F(DosFs, EachSaveKeepsThePreviousVersionAsAsked) {
    MapC();
    using K = qs::BackupKind;
    const std::string v1 = "v1\r\n\xff\0\x1a after the end mark"s, v2 = "v2\r\n", v3 = "v3";
    struct Case {
        std::string dir;
        K kind;
        bool linked;  // written in place, beside its .qsbak
        std::vector<std::string> before;
        std::vector<std::pair<std::string, std::string>> backups;  // name, bytes after the saves
    };
    const Case cases[] = {
        {"NONE", K::None, false, {}, {}},
        {"SIMPLE", K::Simple, false, {}, {{"F.CNF~", v2}}},
        {"SIMPLEIN", K::Simple, true, {}, {{"F.CNF~", v2}}},
        {"NUMBERED", K::Numbered, false, {}, {{"F.CNF.~1~", v1}, {"F.CNF.~2~", v2}}},
        {"NUMIN", K::Numbered, true, {}, {{"F.CNF.~1~", v1}, {"F.CNF.~2~", v2}}},
        // One above the highest number; other spellings and other files' backups do not count.
        {"GAPS",
         K::Numbered,
         false,
         {"F.CNF.~7~", "F.CNF.~08~", "F.CNF.~9x~", "G.CNF.~20~", "F.CNF~"},
         {{"F.CNF.~8~", v1}, {"F.CNF.~9~", v2}, {"F.CNF.~7~", "kept"}, {"F.CNF~", "kept"}}},
    };
    for (const auto& c : cases) {
        qs::KeepBackups(c.kind);
        const std::string file = tmp.Put("CNF/" + c.dir + "/F.CNF", v1);
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        std::vector<std::string> want = {"F.CNF"};
        if (c.linked) {
            ASSERT_EQ(link(file.c_str(), (tmp / ("CNF/" + c.dir + "/TWIN")).c_str()), 0);
            want.push_back("TWIN");
        }
        for (const auto& name : c.before) {
            tmp.Put("CNF/" + c.dir + "/" + name, "kept");
            want.push_back(name);
        }
        for (const std::string& bytes : {v2, v3}) {
            const qs::WriteResult r = qs::WriteFileSafely(c.dir + "\\F.CNF", bytes);
            ASSERT_TRUE(r.ok) << c.dir << ": " << r.reason;
        }
        EXPECT_EQ(qstest::Slurp(file), v3) << c.dir;
        for (const auto& [name, bytes] : c.backups) {
            const std::string backup = tmp / ("CNF/" + c.dir + "/" + name);
            EXPECT_EQ(qstest::Slurp(backup), bytes) << c.dir << "/" << name;
            if (bytes != "kept") {
                EXPECT_EQ(qstest::ModeOf(backup), 0640u) << c.dir << "/" << name;
            }
            if (std::find(want.begin(), want.end(), name) == want.end()) want.push_back(name);
        }
        EXPECT_EQ(DirListing(tmp / ("CNF/" + c.dir)), Sorted(want)) << c.dir;
    }

    // The rescue of unsaved edits asks for none; the .CNF list never shows a backup.
    qs::KeepBackups(K::Numbered);
    ASSERT_TRUE(qs::WriteFileSafely("NONE\\F.CNF", "rescued", false).ok);
    EXPECT_EQ(DirListing(tmp / "CNF/NONE"), std::vector<std::string>{"F.CNF"});
    EXPECT_EQ(qs::FindEntries("GAPS\\*.CNF", qs::EntryMask::Files), std::vector<std::string>{"F.CNF"});
}

TEST_F(DosFs, ABackupNeverReplacesAnythingButABackupFile) {
    MapC();
    const std::string elsewhere = tmp.Put("ELSEWHERE", "not a backup");
    struct Case {
        std::string name;
        qs::BackupKind kind;
        std::function<void(const std::string&)> make;
        std::string madeInstead;  // where the backup went, if anywhere
    };
    const Case cases[] = {
        {"DIR.CNF", qs::BackupKind::Simple, [](const std::string& p) { std::filesystem::create_directory(p); }, ""},
        {"FIFO.CNF", qs::BackupKind::Simple, [](const std::string& p) { mkfifo(p.c_str(), 0644); }, ""},
        {"LINK.CNF", qs::BackupKind::Simple,
         [&](const std::string& p) { std::filesystem::create_symlink(elsewhere, p); }, ""},
        {"DANGLE.CNF", qs::BackupKind::Simple,
         [](const std::string& p) { std::filesystem::create_symlink("NOWHERE", p); }, ""},
        // A numbered name of any kind is taken, so the next number is free.
        {"NUMDIR.CNF", qs::BackupKind::Numbered, [](const std::string& p) { std::filesystem::create_directory(p); },
         "NUMDIR.CNF.~2~"},
    };
    for (const auto& c : cases) {
        qs::KeepBackups(c.kind);
        tmp.Put("CNF/" + c.name, "old");
        const std::string inTheWay = tmp / ("CNF/" + c.name + (c.kind == qs::BackupKind::Simple ? "~" : ".~1~"));
        c.make(inTheWay);
        const std::filesystem::file_status was = std::filesystem::symlink_status(inTheWay);
        const qs::WriteResult r = qs::WriteFileSafely(c.name, "new");
        ASSERT_TRUE(r.ok) << c.name << ": " << r.reason;
        EXPECT_EQ(qstest::Slurp(tmp / ("CNF/" + c.name)), "new") << c.name;
        EXPECT_EQ(std::filesystem::symlink_status(inTheWay).type(), was.type()) << c.name;
        if (!c.madeInstead.empty()) {
            EXPECT_EQ(qstest::Slurp(tmp / ("CNF/" + c.madeInstead)), "old") << c.name;
        }
    }
    EXPECT_EQ(qstest::Slurp(elsewhere), "not a backup");
    EXPECT_EQ(LinkText(tmp / "CNF/DANGLE.CNF~"), "NOWHERE");
    EXPECT_FALSE(std::filesystem::exists(tmp / "NOWHERE"));

    // A plain file under the name is replaced only when it can be an earlier
    // backup: this user's, or the file owner's (a backup gets the file's
    // owner). Someone else's is left as it is.
    if (geteuid() == 0) {
        qs::KeepBackups(qs::BackupKind::Simple);
        struct Owners {
            const char* name;
            uid_t fileOwner, backupOwner;
            bool replaced;
        };
        for (const Owners c : {Owners{"THEIRS.CNF", 0, 12345, false}, Owners{"OWNERS.CNF", 12345, 12345, true},
                               Owners{"MINE.CNF", 12345, 0, true}}) {
            const std::string file = tmp.Put(std::string("CNF/") + c.name, "old");
            const std::string backup = tmp.Put(std::string("CNF/") + c.name + "~", "earlier");
            ASSERT_EQ(chown(file.c_str(), c.fileOwner, 0), 0);
            ASSERT_EQ(chown(backup.c_str(), c.backupOwner, 0), 0);
            const qs::WriteResult r = qs::WriteFileSafely(c.name, "new");
            ASSERT_TRUE(r.ok) << c.name << ": " << r.reason;
            EXPECT_EQ(qstest::Slurp(file), "new") << c.name;
            EXPECT_EQ(qstest::Slurp(backup), c.replaced ? "old" : "earlier") << c.name;
        }
    }

    // A name with no room for "~" is saved without a backup.
    qs::KeepBackups(qs::BackupKind::Simple);
    const std::string longest(NAME_MAX, 'L');
    tmp.Put("CNF/" + longest, "old");
    ASSERT_TRUE(qs::WriteFileSafely(longest, "new").ok);
    EXPECT_EQ(qstest::Slurp(tmp / ("CNF/" + longest)), "new");
}

// A file written in place needs a copy of its old bytes for a backup; one
// that cannot be written stops the save before the file is touched. A file
// that is renamed over keeps its old version under a second name, which
// needs no room at all.
TEST_F(DosFs, ABackupThatCannotBeWrittenStopsTheSaveFirst) {
    MapC();
    const std::string old(1000, 'o');
    for (const bool linked : {false, true}) {
        std::filesystem::remove_all(tmp / "CNF");
        tmp.Put("CNF/BIG.CNF", old);
        if (linked) {
            ASSERT_EQ(link((tmp / "CNF/BIG.CNF").c_str(), (tmp / "CNF/TWIN").c_str()), 0);
        }
        // The new bytes fit under the limit, a copy of the old ones not.
        const qs::WriteResult r = WriteUnderSizeLimit("BIG.CNF", "new", 500);
        EXPECT_EQ(r.ok, !linked) << linked;
        EXPECT_EQ(r.reason, linked ? "no backup could be made: the file would be too large" : "") << linked;
        EXPECT_EQ(qstest::Slurp(tmp / "CNF/BIG.CNF"), linked ? old : "new") << linked;
        const std::vector<std::string> want = linked ? std::vector<std::string>{"BIG.CNF", "TWIN"}
                                                     : std::vector<std::string>{"BIG.CNF", "BIG.CNF~"};
        EXPECT_EQ(DirListing(tmp / "CNF"), want) << linked;
        if (!linked) {
            EXPECT_EQ(qstest::Slurp(tmp / "CNF/BIG.CNF~"), old);
        }
    }
}

TEST(DosBackups, KindFromText) {
    using K = qs::BackupKind;
    struct Case {
        const char* text;
        bool ok;
        K kind;
    };
    const Case cases[] = {
        {nullptr, true, K::Simple},  {"", true, K::Simple},           {"none", true, K::None},
        {"simple", true, K::Simple}, {"NUMBERED", true, K::Numbered}, {"Numbered", true, K::Numbered},
        {"t", false, K::Simple},     {"never", false, K::Simple},     {"simple ", false, K::Simple},
    };
    for (const auto& c : cases) {
        K kind = K::Simple;
        EXPECT_EQ(qs::BackupKindFromText(c.text, kind), c.ok) << (c.text ? c.text : "(unset)");
        if (c.ok) {
            EXPECT_EQ(kind, c.kind) << (c.text ? c.text : "(unset)");
        }
    }
}

TEST_F(DosFs, ReadOnlyFilesAreNotOverwrittenEvenByRoot) {
    MapC();
    struct Case {
        std::string name;
        mode_t mode;
    };
    const Case cases[] = {
        {"R.CNF", 0444}, {"OWNER.CNF", 0400}, {"NONE.CNF", 0}, {"EXEC.CNF", 0555}, {"SUID.CNF", 04555},
    };
    for (const auto& c : cases) chmod(tmp.Put("CNF/" + c.name, "kept").c_str(), c.mode);
    std::filesystem::create_symlink("R.CNF", tmp / "CNF/TO-R.CNF");
    ASSERT_EQ(link((tmp / "CNF/OWNER.CNF").c_str(), (tmp / "CNF/TWIN.CNF").c_str()), 0);
    const std::vector<std::string> listing = DirListing(tmp / "CNF");

    std::vector<std::string> names = {"TO-R.CNF", "TWIN.CNF", "c:\\cnf\\r.cnf"};
    for (const auto& c : cases) names.push_back(c.name);
    for (const auto& name : names) {
        auto r = qs::WriteFileSafely(name, "overwritten");
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.reason, "the file is read-only") << name;
    }
    EXPECT_EQ(DirListing(tmp / "CNF"), listing);
    for (const auto& c : cases) {
        const std::string file = tmp / ("CNF/" + c.name);
        EXPECT_EQ(qstest::ModeOf(file), c.mode) << c.name;
        chmod(file.c_str(), 0600);  // so that a user other than root can look
        EXPECT_EQ(qstest::Slurp(file), "kept") << c.name;
    }

    // Any write bit will do, even one for somebody else.
    chmod(tmp.Put("CNF/WONLY.CNF", "old").c_str(), 0600 | 0020);
    auto r = qs::WriteFileSafely("WONLY.CNF", "new");
    EXPECT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/WONLY.CNF"), "new");
}

// Root writes anywhere: whoever may write in a drive could point a link at
// a system file. Run as root, a name inside the drives that leads outside
// them is refused; other users, and names given outside, stay as they are.
TEST_F(DosFs, RootDoesNotWriteThroughALinkOutOfTheDrives) {
    if (geteuid() != 0) GTEST_SKIP() << "the refusal is for root";
    tmp.Dir("C/IN");
    tmp.Dir("OUT");
    ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
    ASSERT_EQ(chmod((tmp / "OUT").c_str(), 0777), 0);
    tmp.Put("OUT/SYSTEM.CNF", "system");
    std::filesystem::create_symlink(tmp / "OUT/SYSTEM.CNF", tmp / "C/IN/L.CNF");
    std::filesystem::create_symlink(tmp / "OUT/NEW.CNF", tmp / "C/IN/NEW.CNF");
    std::filesystem::create_symlink(tmp / "OUT", tmp / "C/IN/LD");
    std::filesystem::create_symlink("../IN", tmp / "C/IN/BACK");
    qs::DosInitWith("C=" + tmp / "C", tmp / "C/IN");
    struct Case {
        std::string name;
        bool refused;
        std::string file;
    };
    const Case cases[] = {
        {"L.CNF", true, "OUT/SYSTEM.CNF"},
        {"NEW.CNF", true, "OUT/NEW.CNF"},
        {"LD\\SYSTEM.CNF", true, "OUT/SYSTEM.CNF"},
        {"C:\\IN\\BACK\\MINE.CNF", false, "C/IN/MINE.CNF"},  // a link that stays inside
        {tmp / "OUT/SYSTEM.CNF", false, "OUT/SYSTEM.CNF"},   // named outside: that file
    };
    for (const Case& c : cases) {
        const std::string before = qstest::Slurp(tmp / c.file);
        const qs::WriteResult r = qs::WriteFileSafely(c.name, "written");
        EXPECT_EQ(r.ok, !c.refused) << c.name << " " << r.reason;
        EXPECT_EQ(qstest::Slurp(tmp / c.file), c.refused ? before : "written") << c.name;
        if (c.refused) {
            EXPECT_EQ(r.reason, "a link leads outside the drives") << c.name;
        }
        tmp.Put("OUT/SYSTEM.CNF", "system");
    }
    EXPECT_FALSE(std::filesystem::exists(tmp / "OUT/NEW.CNF"));
    // Any other user writes through the link as before.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        _exit(dropped && qs::WriteFileSafely("NEW.CNF", "theirs").ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(qstest::Slurp(tmp / "OUT/NEW.CNF"), "theirs");
}

TEST_F(DosFs, WriteFileSafelyFollowsLinksAndKeepsThem) {
    MapC();
    tmp.Dir("OTHER");
    tmp.Put("CNF/REAL.CNF", "old");
    mode_t mask = umask(022);
    umask(mask);
    struct Link {
        std::string name, to;
    };
    // clang-format off
    const Link links[] = {
        {"REL.LNK", "REAL.CNF"},
        {"NEW.LNK", "NEW.CNF"},                   // the target is yet to be made
        {"CHAIN.LNK", "HOP.LNK"},
        {"HOP.LNK", "../OTHER/FAR.CNF"},
        {"ABS.LNK", tmp / "OTHER/ABS.CNF"},
        {"DIR.LNK", "../OTHER"},
        {"LOOP.LNK", "LOOP2.LNK"},
        {"LOOP2.LNK", "LOOP.LNK"},
        {"LOST.LNK", "NODIR/X.CNF"},
    };
    // clang-format on
    for (const auto& l : links) std::filesystem::create_symlink(l.to, tmp / ("CNF/" + l.name));

    chmod((tmp / "CNF/REAL.CNF").c_str(), 0604);
    struct Case {
        std::string path, file;
        mode_t mode;
    };
    const Case written[] = {
        {"REL.LNK", "CNF/REAL.CNF", 0604},
        {"new.lnk", "CNF/NEW.CNF", 0644 & ~mask},
        {"CHAIN.LNK", "OTHER/FAR.CNF", 0644 & ~mask},
        {"ABS.LNK", "OTHER/ABS.CNF", 0644 & ~mask},
        {"DIR.LNK\\VIA.CNF", "OTHER/VIA.CNF", 0644 & ~mask},
    };
    for (const auto& c : written) {
        auto r = qs::WriteFileSafely(c.path, "through " + c.path);
        ASSERT_TRUE(r.ok) << c.path << ": " << r.reason;
        EXPECT_EQ(qstest::Slurp(tmp / c.file), "through " + c.path) << c.path;
        EXPECT_EQ(qstest::ModeOf(tmp / c.file), c.mode) << c.path;
    }
    struct Failure {
        std::string path, reason;
    };
    const Failure failures[] = {
        {"LOOP.LNK", "the symbolic links form a loop"},
        {"LOST.LNK", "the directory does not exist"},
        {"DIR.LNK", "the name is a directory"},
    };
    for (const auto& f : failures) {
        auto r = qs::WriteFileSafely(f.path, "nothing");
        EXPECT_FALSE(r.ok) << f.path;
        EXPECT_EQ(r.reason, f.reason) << f.path;
    }
    // Every link is still the link it was, and nothing else was made.
    for (const auto& l : links) EXPECT_EQ(LinkText(tmp / ("CNF/" + l.name)), l.to) << l.name;
    EXPECT_EQ(DirListing(tmp / "OTHER"), (std::vector<std::string>{"ABS.CNF", "FAR.CNF", "VIA.CNF"}));
    // and REAL.CNF, NEW.CNF, and the backup beside the file a link named
    EXPECT_EQ(DirListing(tmp / "CNF").size(), std::size(links) + 3);
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/REAL.CNF~"), "old");
}

TEST_F(DosFs, ProgramDirIsTheHomeOrTheCurrentDirectory) {
    ProcessPlace place;
    tmp.Dir("home/deeper");
    qs::DosInitWith("C=" + tmp.path, tmp.path);
    struct Case {
        std::string home, dir;
    };
    // clang-format off
    const Case homes[] = {
        {tmp / "home", "C:\\home\\"},
        {tmp / "home/", "C:\\home\\"},
        {tmp.path, "C:\\"},
        {"C:\\HOME", "C:\\HOME\\"},
        {"/opt/qsedit", "/opt/qsedit/"},
    };
    // clang-format on
    for (const auto& c : homes) {
        setenv("QSEDIT_HOME", c.home.c_str(), 1);
        EXPECT_EQ(qs::ProgramDir(), c.dir) << c.home;
    }

    // Without it (or empty): wherever the editor was started.
    struct Here {
        std::string map, cwd, dir;
    };
    const Here heres[] = {
        {"C=" + tmp.path, tmp / "home/deeper", "C:\\home\\deeper\\"},
        {"C=" + tmp.path, tmp.path, "C:\\"},
        {"C=" + tmp / "home/deeper", tmp / "home", std::filesystem::canonical(tmp / "home").string() + "/"},
    };
    for (bool empty : {true, false}) {
        if (empty)
            setenv("QSEDIT_HOME", "", 1);
        else
            unsetenv("QSEDIT_HOME");
        for (const auto& h : heres) {
            ASSERT_EQ(chdir(h.cwd.c_str()), 0);
            qs::DosInitWith(h.map, h.cwd);
            EXPECT_EQ(qs::ProgramDir(), h.dir) << h.cwd;
        }
    }

    // The binary's own directory, whatever the home and the working directory.
    setenv("QSEDIT_HOME", (tmp / "home").c_str(), 1);
    qs::DosInitWith("", "/");
    std::string want = "C:" + std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "\\";
    std::replace(want.begin(), want.end(), '/', '\\');
    EXPECT_EQ(qs::BinaryDir(), want);
}

TEST_F(DosFs, CheckDriveMapNamesTheFirstUnusableEntry) {
    const std::string c = tmp.Dir("c"), d = tmp.Dir("d"), file = tmp.Put("file");
    const std::string entry = "QSEDIT_DRIVES entry ";
    struct Case {
        std::string map, cwd, problem;
    };
    const Case cases[] = {
        {"C=" + c, c, ""},
        {" C = " + c + " ;; d=" + d + ";", d + "/", ""},  // blanks and empty entries are only punctuation
        {"", "/usr", ""},                                 // no map: C: at "/" holds everything
        {"C=" + c + ";nonsense", c, entry + "\"nonsense\" has no \"=\""},
        {"1=/x;C=" + c, c, entry + "\"1=/x\" does not start with a drive letter A to Z"},
        {"C=" + c + "; CC=/y ", c, entry + "\"CC=/y\" does not start with a drive letter A to Z"},
        {"=/z;C=" + c, c, entry + "\"=/z\" does not start with a drive letter A to Z"},
        {"C=" + c + ";E=relative", c, entry + "\"E=relative\" does not name a directory from \"/\""},
        {"F=;C=" + c, c, entry + "\"F=\" names no directory"},
        {"C=" + c + ";c=" + d, c, entry + "\"c=" + d + "\" gives a drive letter a second time"},
        {"C=" + c + ";D=" + tmp / "missing", c,
         entry + "\"D=" + tmp / "missing" + "\" names a directory that does not exist"},
        {"C=" + c + ";D=" + file + "/x", c, entry + "\"D=" + file + "/x\" names a directory that does not exist"},
        {"C=" + c + ";D=" + file, c, entry + "\"D=" + file + "\" names something that is not a directory"},
        {"Z;1=/x", "/", entry + "\"Z\" has no \"=\""},  // only the first is named
        // Every entry usable, but the editor would start outside all of them.
        {"C=" + c, d, "the current directory " + d + " lies outside every drive of QSEDIT_DRIVES"},
        {"C=" + c, "", "the current directory cannot be told"},
        {"C=" + c + ";nonsense", d, entry + "\"nonsense\" has no \"=\""},
    };
    for (const auto& k : cases) {
        qs::DosInitWith(k.map, k.cwd);
        std::string problem = "stale";
        EXPECT_EQ(qs::CheckDriveMap(problem), k.problem.empty()) << k.map;
        EXPECT_EQ(problem, k.problem) << k.map;
    }
    // The bad entries cost nothing else: the usable ones are mapped as before.
    qs::DosInitWith("C=" + c + ";nonsense;D=" + tmp / "missing", c);
    EXPECT_TRUE(qs::DriveExists('C'));
    EXPECT_TRUE(qs::DriveExists('D'));
    EXPECT_EQ(qs::CurrentDrive(), 'C');
}

// --- Directory reads and look-up batches ------------------------------------

TEST_F(DosFs, ADirectoryIsReadOnlyWhenANameIsMissingAndOncePerBatch) {
    MapC();
    for (int i = 0; i < 50; ++i) tmp.Put("CNF/F" + std::to_string(i) + ".TXT");
    tmp.Put("CNF/Divur.Clr");
    tmp.Put("CNF/SUB/Other.Dat");
    const std::string sub = tmp / "CNF/SUB";
    auto readsFor = [](auto lookUps) {
        const std::uint64_t before = qs::DirectoryReads();
        lookUps();
        return qs::DirectoryReads() - before;
    };
    struct Case {
        const char* what;
        std::function<void()> lookUps;
        std::uint64_t reads;
    };
    // clang-format off
    const Case cases[] = {
        {"exact names", [] { qs::FileExists("F7.TXT"); qs::FileExists("SUB\\Other.Dat"); }, 0},
        {"one missing name", [] { qs::FileExists("DIVUR.CLR"); }, 1},
        {"two look-ups, no batch", [] { qs::FileExists("DIVUR.CLR"); qs::FileExists("C:\\CNF\\NOPE.CLR"); }, 2},
        {"two look-ups in a batch", [] {
             qs::LookupBatch batch;
             qs::FileExists("DIVUR.CLR");
             qs::FileExists("C:\\CNF\\NOPE.CLR");
             qs::HostPath("divur.clr");
         }, 1},
        {"two directories in a batch", [&] {
             qs::LookupBatch batch;
             qs::FileExists("DIVUR.CLR");
             qs::FileExists(sub + "/OTHER.DAT");
             qs::FileExists("SUB\\other.dat");
         }, 2},
        {"nested batches share what was read", [] {
             qs::LookupBatch outer;
             qs::FileExists("DIVUR.CLR");
             qs::LookupBatch inner;
             qs::FileExists("NOPE.CLR");
         }, 1},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(readsFor(c.lookUps), c.reads) << c.what;

    // What a batch read is answered from until the batch ends, and found
    // anew after it.
    {
        qs::LookupBatch batch;
        EXPECT_FALSE(qs::FileExists("LATE.CNF"));
        tmp.Put("CNF/Late.Cnf");
        EXPECT_FALSE(qs::FileExists("LATE.CNF"));
        EXPECT_TRUE(qs::FileExists("divur.clr"));
    }
    EXPECT_TRUE(qs::FileExists("LATE.CNF"));
    EXPECT_EQ(qs::HostPath("late.cnf"), tmp / "CNF/Late.Cnf");
}

TEST_F(DosFs, FindFilesAndDirsReadsTheDirectoryOnce) {
    MapC();
    for (const char* f : {"CNF/A.CNF", "CNF/b.cnf", "CNF/x.txt"}) tmp.Put(f);
    tmp.Dir("CNF/SUB");
    tmp.Dir("CNF/dir.cnf");
    std::filesystem::create_directory_symlink(tmp / "CNF/SUB", tmp / "CNF/linkdir");
    std::filesystem::create_symlink(tmp / "CNF/A.CNF", tmp / "CNF/link.cnf");
    // The directories FindFilesAndDirs gives are those FindEntries finds
    // with their pattern in the same directory.
    struct Case {
        std::string spec, dirPattern, dirSpec;
        std::uint64_t reads;
    };
    const Case cases[] = {
        {"C:\\CNF\\*.CNF", "*.*", "C:\\CNF\\*.*", 1},
        {"*.*", "*.CNF", "*.CNF", 1},
        {"\\*.*", "*.*", "\\*.*", 1},
        {"C:\\NOPE\\*.*", "*.*", "C:\\NOPE\\*.*", 1},  // the root, for NOPE in another case
    };
    for (const auto& c : cases) {
        std::vector<std::string> files{"stale"}, dirs{"stale"};
        const std::uint64_t before = qs::DirectoryReads();
        qs::FindFilesAndDirs(c.spec, c.dirPattern, files, dirs);
        EXPECT_EQ(qs::DirectoryReads() - before, c.reads) << c.spec;
        EXPECT_EQ(Sorted(files), Sorted(qs::FindEntries(c.spec, qs::EntryMask::Files))) << c.spec;
        EXPECT_EQ(Sorted(dirs), Sorted(qs::FindEntries(c.dirSpec, qs::EntryMask::Dirs))) << c.spec;
    }
}

// --- Temporaries of killed saves ----------------------------------------------

namespace {

// A save killed between creating its temporary and the rename: the file
// size limit stops the write part way, and the signal that raises is turned
// into SIGKILL, so nothing of the save's own clean-up runs. The child's pid.
pid_t KillASaveMidway(const std::string& name) {
    const pid_t child = fork();
    if (child == 0) {
        // SIGKILL cannot be caught or ignored, so the child stops at the failing write and its
        // temporary stays on the disk.
        signal(SIGXFSZ, [](int) { raise(SIGKILL); });
        // The limit is 8 bytes and the save writes 4096, so the signal is certain to come. The
        // hard limit may be lowered too, since only the child is affected and it never needs to
        // raise it.
        rlimit small{8, 8};
        setrlimit(RLIMIT_FSIZE, &small);
        qs::WriteFileSafely(name, std::string(4096, 'x'));
        // Reached only when the save was not stopped, in which case the parent's check for SIGKILL
        // fails.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    return child;
}

}  // namespace

TEST_F(DosFs, TemporariesOfKilledSavesAreRemovedAndNoOthers) {
    MapC();
    tmp.Put("CNF/T.CNF", "old");
    const pid_t dead = KillASaveMidway("T.CNF");
    const std::string left = ".T.CNF.qs" + std::to_string(dead) + "-0";
    ASSERT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{left, "T.CNF"})) << "the save left its temporary";
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/T.CNF"), "old");

    const std::string d = std::to_string(dead), me = std::to_string(getpid());
    // Alive: this process, and init (another user's to anyone but root).
    const std::vector<std::string> kept = {
        ".T.CNF.qs" + me + "-0",    ".T.CNF.qs1-0",           ".T.CNF.qsbak",          "T.CNF.qs" + d + "-0",
        ".T.CNF.qs0" + d + "-0",    ".T.CNF.qs" + d + "-100", ".T.CNF.qs" + d + "-01", ".T.CNF.qs" + d,
        ".T.CNF.qs" + d + "-0.txt", ".T.CNF.qs" + d + "x-0",  ".T.CNF.qs-0",           "..qs" + d + "-0",
    };
    for (const auto& name : kept) tmp.Put("CNF/" + name);
    tmp.Dir("CNF/.T.CNF.qs" + d + "-5");  // not a file a save makes
    std::filesystem::create_symlink(tmp / "CNF/T.CNF", tmp / ("CNF/.T.CNF.qs" + d + "-6"));
    tmp.Put("CNF/.T.CNF.qs" + d + "-99");     // the last attempt's name
    tmp.Put("CNF/.OTHER.CNF.qs" + d + "-0");  // another file's
    tmp.Put("CNF/.T.CNF.qs.qs" + d + "-1");   // a stem ending in ".qs"

    // A save reads no directory (its name as the disk has it): what killed
    // saves left waits for the sweep.
    const std::uint64_t reads = qs::DirectoryReads();
    ASSERT_TRUE(qs::WriteFileSafely("T.CNF", "new").ok);
    EXPECT_EQ(qs::DirectoryReads(), reads);
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/T.CNF"), "new");
    std::vector<std::string> want = kept;
    for (const auto& n :
         {".T.CNF.qs" + d + "-5", ".T.CNF.qs" + d + "-6", ".OTHER.CNF.qs" + d + "-0", ".T.CNF.qs.qs" + d + "-1", left,
          ".T.CNF.qs" + d + "-99", std::string("T.CNF"), std::string("T.CNF~")})
        want.push_back(n);
    EXPECT_EQ(DirListing(tmp / "CNF"), Sorted(want));

    // The sweep: every file's, still none of a live process.
    EXPECT_EQ(qs::RemoveStaleTemporaries("C:\\CNF"), 4);
    for (const auto& n : {".OTHER.CNF.qs" + d + "-0", ".T.CNF.qs.qs" + d + "-1", left, ".T.CNF.qs" + d + "-99"})
        std::erase(want, n);
    EXPECT_EQ(DirListing(tmp / "CNF"), Sorted(want));
    EXPECT_EQ(qs::RemoveStaleTemporaries("C:\\CNF"), 0);
    for (const std::string& dir : {"C:\\NOPE"s, ""s, TooLong}) EXPECT_EQ(qs::RemoveStaleTemporaries(dir), 0) << dir;
}

// --- Links planted by others, new files, and what a save says ------------------

namespace {

constexpr uid_t Nobody = 65534;

// What body returns, run as user nobody in a child process; "(no user)"
// when the user cannot be taken on.
std::string AsNobody(const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "(no pipe)";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0;
        const std::string said = dropped ? body() : "(no user)";
        const ssize_t ignored = write(fds[1], said.data(), said.size());
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    std::string said;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    return said;
}

}  // namespace

// In a sticky directory that others may write to, a link is followed only
// when it is the user's own or the directory owner's, as the kernel's
// protected_symlinks has it; the layer follows the edited file's links and
// the drives' itself, so it keeps the rule there.
TEST_F(DosFs, APlantedLinkIsNotFollowed) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user for this";
    MapC();
    const std::string real = tmp.Dir("REAL");
    struct Case {
        const char* what;
        mode_t dirMode;
        uid_t dirOwner, linkOwner;
        bool followed;
    };
    const Case cases[] = {
        {"another user's, in a shared directory", 01777, 0, Nobody, false},
        {"the user's own", 01777, 0, 0, true},
        {"the directory owner's", 01777, Nobody, Nobody, true},
        {"in a directory that is not sticky", 0777, 0, Nobody, true},
        {"in a sticky directory others may not write to", 01775, 0, Nobody, true},
    };
    const std::string refused = "another user's link in a shared directory is not followed";
    int n = 0;
    for (const Case& c : cases) {
        const std::string dir = tmp.Dir("SHARED" + std::to_string(++n));
        const std::string target = real + "/T" + std::to_string(n) + ".CNF";
        const std::string link = dir + "/L.CNF";
        tmp.Put("REAL/T" + std::to_string(n) + ".CNF", "old");
        std::filesystem::create_symlink(target, link);
        ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
        ASSERT_EQ(chown(dir.c_str(), c.dirOwner, c.dirOwner), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.dirMode), 0);

        std::string bytes, reason;
        EXPECT_EQ(qs::ReadWholeFile(link, bytes, reason), c.followed) << c.what;
        EXPECT_EQ(reason, c.followed ? "" : refused) << c.what;
        const qs::WriteResult w = qs::WriteFileSafely(link, "new");
        EXPECT_EQ(w.ok, c.followed) << c.what;
        EXPECT_EQ(w.reason, c.followed ? "" : refused) << c.what;
        EXPECT_EQ(qstest::Slurp(target), c.followed ? "new" : "old") << c.what;
        EXPECT_EQ(LinkText(link), target) << c.what;

        // A drive reached through such a link is refused at start.
        const std::string drive = dir + "/DRIVE";
        std::filesystem::create_directory_symlink(real, drive);
        ASSERT_EQ(lchown(drive.c_str(), c.linkOwner, c.linkOwner), 0);
        qs::DosInitWith("C=" + drive, real);
        std::string problem;
        EXPECT_EQ(qs::CheckDriveMap(problem), c.followed) << c.what << ": " << problem;
        if (!c.followed) {
            EXPECT_NE(problem.find("drive C: (" + drive + ") is reached through another user's link"),
                      std::string::npos)
                << problem;
        }
        MapC();
    }
}

// A file that must be new is made as one: whatever stands under the name
// (a link above all, even a dangling one) is left as it is.
TEST_F(DosFs, ANewFileNeverTakesAnExistingName) {
    MapC();
    const std::string victim = tmp / "VICTIM";
    tmp.Put("CNF/FILE.save", "kept");
    tmp.Dir("CNF/DIR.save");
    std::filesystem::create_symlink(victim, tmp / "CNF/LINK.save");
    std::filesystem::create_symlink(tmp / "CNF/FILE.save", tmp / "CNF/TOFILE.save");
    struct Case {
        std::string name;
        bool ok, taken;
        std::string reason;
    };
    const Case cases[] = {
        {"FREE.save", true, false, ""},
        {"FILE.save", false, true, "the name is taken"},
        {"DIR.save", false, true, "the name is taken"},
        {"LINK.save", false, true, "a symbolic link holds the name"},
        {"TOFILE.save", false, true, "a symbolic link holds the name"},
        {"NODIR/X.save", false, false, "the directory does not exist"},
        {std::string(NAME_MAX + 1, 'N'), false, false, "the name is too long"},
    };
    for (const Case& c : cases) {
        const qs::WriteResult w = qs::WriteNewFile(tmp / ("CNF/" + c.name), "rescued");
        EXPECT_EQ(w.ok, c.ok) << c.name;
        EXPECT_EQ(w.taken, c.taken) << c.name;
        EXPECT_EQ(w.reason, c.reason) << c.name;
    }
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/FREE.save"), "rescued");
    EXPECT_EQ(qstest::ModeOf(tmp / "CNF/FREE.save"), 0600u);
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/FILE.save"), "kept");
    EXPECT_FALSE(std::filesystem::exists(victim));
    EXPECT_EQ(LinkText(tmp / "CNF/LINK.save"), victim);
}

// A save by someone who may write the file but not keep what it is says
// what was refused or lost: the set-user-ID bit that the kernel clears, the
// directory that may not be written, the file that may not be written.
TEST_F(DosFs, ASaveSaysWhatWasRefusedOrLost) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can hand the files to another user for this";
    MapC();
    ASSERT_EQ(chmod(tmp.path.c_str(), 0755), 0);
    ASSERT_EQ(chmod((tmp / "CNF").c_str(), 0755), 0);
    struct Case {
        const char* file;
        mode_t mode;
        const char* dir;
        mode_t dirMode;
        std::string said;
        mode_t after;
    };
    const Case cases[] = {
        {"SUID.CNF", 04666, "OPEN", 0777, "saved; the set-user-ID bit was cleared: only the file's owner can keep it",
         0666},
        {"PLAIN.CNF", 0666, "OPEN", 0777, "saved; ", 0666},
        {"SHUT.CNF", 0666, "SHUT", 0755, "failed; permission denied for the directory", 0666},
        {"MINE.CNF", 0644, "OPEN", 0777, "failed; permission denied for the file", 0644},
        {"DEEP.CNF", 0666, "HIDDEN/IN", 0777, "failed; permission denied for a directory on the way", 0666},
    };
    for (const Case& c : cases) {
        const std::string file = tmp.Put(std::string("CNF/") + c.dir + "/" + c.file, "old");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        ASSERT_EQ(chmod((tmp / (std::string("CNF/") + c.dir)).c_str(), c.dirMode), 0);
    }
    ASSERT_EQ(chmod((tmp / "CNF/HIDDEN").c_str(), 0700), 0);
    for (const Case& c : cases) {
        const std::string name = std::string(c.dir) + "\\" + c.file;
        const std::string said = AsNobody([&] {
            const qs::WriteResult w = qs::WriteFileSafely(name, "new");
            return std::string(w.ok ? "saved; " + w.notice : "failed; " + w.reason);
        });
        EXPECT_EQ(said, c.said) << c.file;
        const std::string file = tmp / (std::string("CNF/") + c.dir + "/" + c.file);
        EXPECT_EQ(qstest::ModeOf(file), c.after) << c.file;
        EXPECT_EQ(qstest::Slurp(file), said.starts_with("saved") ? "new" : "old") << c.file;
    }
}
