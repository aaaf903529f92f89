#include "platform/dosfs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "support/dos_tempdir.h"

using qstest::TempDir;
using namespace std::string_literals;

namespace {

std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> DirListing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return Sorted(names);
}

// Every test leaves the layer as the environment would set it up.
class DosFs : public ::testing::Test {
protected:
    TempDir tmp;
    void TearDown() override { qs::DosInit(); }
    // Drive C: at the temporary directory, current directory C:\CNF.
    void MapC() {
        tmp.Dir("CNF");
        qs::DosInitWith("C=" + tmp.path, tmp / "CNF");
    }
};

const std::string Long79 = "C:\\" + std::string(76, 'A');

}  // namespace

TEST_F(DosFs, DriveMapPicksCurrentDriveAndDirectories) {
    tmp.Dir("c/x/y");
    tmp.Dir("d/sub/deep");
    // Nested roots: the longest one that holds the working directory wins,
    // and every drive holding it starts out in it.
    qs::DosInitWith("C=" + tmp / "c" + ";D=" + tmp / "d/sub" + ";e=" + tmp / "d", tmp / "d/sub/deep");
    EXPECT_EQ(qs::CurrentDrive(), 'D');
    EXPECT_EQ(qs::DriveCurrentDir('D'), "\\deep");
    EXPECT_EQ(qs::DriveCurrentDir('e'), "\\sub\\deep");
    EXPECT_EQ(qs::DriveCurrentDir('C'), "\\");

    // Outside every root: the lowest mapped letter, at its root.
    qs::DosInitWith("E=" + tmp / "d" + ";C=" + tmp / "c/", "/");
    EXPECT_EQ(qs::CurrentDrive(), 'C');
    EXPECT_EQ(qs::DriveCurrentDir('C'), "\\");

    // Root given with a trailing slash and a "..", working directory inside.
    qs::DosInitWith("C=" + tmp / "d/../c/", tmp / "c/x/y");
    EXPECT_EQ(qs::DriveCurrentDir('C'), "\\x\\y");
}

TEST_F(DosFs, BadDriveEntriesAreIgnored) {
    tmp.Dir("g");
    qs::DosInitWith("1=/x;CC=/y;E=relative;F=;=/z;nonsense;;H=/h;H=/other; g = " + tmp / "g", tmp / "g");
    EXPECT_EQ(qs::CurrentDrive(), 'G');
    for (char c : {'A', 'C', 'E', 'F'}) EXPECT_FALSE(qs::DriveExists(c)) << c;
    EXPECT_TRUE(qs::DriveExists('g'));
    EXPECT_EQ(qs::HostPath("H:\\A"), "/h/A");   // first mapping of H kept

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
    EXPECT_EQ(qs::DriveCurrentDir('D'), "");
    EXPECT_TRUE(qs::MakeDriveCurrent('d'));
    EXPECT_EQ(qs::CurrentDrive(), 'D');
    EXPECT_TRUE(qs::MakeDriveCurrent('C'));

    for (char c : {'E', 'z', '1', '\0', ':'}) {
        EXPECT_FALSE(qs::DriveExists(c));
        EXPECT_FALSE(qs::MakeDriveCurrent(c));
        EXPECT_EQ(qs::DriveCurrentDir(c), "");
    }
    EXPECT_EQ(qs::CurrentDrive(), 'C');
}

TEST_F(DosFs, DosInitReadsTheEnvironment) {
    const char* old = std::getenv("QSEDIT_DRIVES");
    std::string saved = old ? old : "";
    setenv("QSEDIT_DRIVES", ("Q=" + tmp.path).c_str(), 1);
    qs::DosInit();
    EXPECT_TRUE(qs::DriveExists('Q'));
    EXPECT_FALSE(qs::DriveExists('C'));
    EXPECT_EQ(qs::CurrentDrive(), 'Q');
    if (old) setenv("QSEDIT_DRIVES", saved.c_str(), 1); else unsetenv("QSEDIT_DRIVES");
}

TEST_F(DosFs, HostPathResolvesDosAndHostNames) {
    MapC();
    tmp.Dir("D");
    qs::DosInitWith("C=" + tmp.path + ";D=" + tmp / "D", tmp / "CNF");
    const std::string& t = tmp.path;
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"C:\\CNF\\MY.CNF", t + "/CNF/MY.CNF"},
        {"MY.CNF", t + "/CNF/MY.CNF"},
        {"..\\X", t + "/X"},
        {".\\A\\.\\B\\..\\C", t + "/CNF/A/C"},
        {"\\..\\..\\X", t + "/X"},               // ".." stops at the drive root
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
        {"E:\\X", ""},                            // unmapped drive
        {"", ""},
        {"C:\\A\0B"s, ""},
        {Long79, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qs::HostPath(c.in), c.out) << c.in;
    EXPECT_EQ(qs::HostPath("C:\\" + std::string(75, 'A')), t + "/" + std::string(75, 'A'));   // 78 is still fine
}

TEST_F(DosFs, HostPathFindsNamesThatDifferInCase) {
    MapC();
    tmp.Put("CNF/Sub Dir/Mixed.Cnf");
    const std::string& t = tmp.path;
    EXPECT_EQ(qs::HostPath("c:\\cnf\\SUB DIR\\mixed.cnf"), t + "/CNF/Sub Dir/Mixed.Cnf");
    EXPECT_EQ(qs::HostPath(t + "/cnf/sub dir/MIXED.CNF"), t + "/CNF/Sub Dir/Mixed.Cnf");
    // Past the first missing component the rest stays as written.
    EXPECT_EQ(qs::HostPath("\\cnf\\New\\sub dir"), t + "/CNF/New/sub dir");
    // The exact name wins over another spelling.
    tmp.Put("CNF/Sub Dir/mixed.cnf");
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
    struct Case { std::string in, out; };
    const Case cases[] = {
        {tmp / "link/sub/F.CNF", "C:\\sub\\F.CNF"},
        {tmp / "real/sub/F.CNF", "C:\\sub\\F.CNF"},
        {tmp / "link", "C:\\"},
        {tmp / "link/", "C:\\"},
        {tmp / "link/sub/", "C:\\sub\\"},
        {tmp / "real/sub/nest/x", "D:\\x"},       // the longest root wins
        {"C:\\sub\\..\\A", "C:\\A"},
        {"f.cnf", "C:\\sub\\f.cnf"},
        {"/nowhere/else/", "/nowhere/else/"},
        {"/nowhere//else/./x", "/nowhere/else/x"},
        {"", ""},
        {"/a\0b"s, ""},
        {"/" + std::string(300, 'x'), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qs::DosPathOf(c.in), c.out) << c.in;
}

TEST_F(DosFs, ExistenceTests) {
    MapC();
    tmp.Put("CNF/MY.CNF", "x");
    tmp.Dir("CNF/SUB");
    std::filesystem::create_symlink(tmp / "CNF/MY.CNF", tmp / "CNF/LINK.CNF");
    std::filesystem::create_symlink(tmp / "CNF/GONE", tmp / "CNF/DEAD.CNF");
    struct Case { std::string path; bool file, dir; };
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
        {"MY.CNF\\X", false, false},              // a file used as a directory
        {"MISSING", false, false},
        {"E:\\CNF", false, false},
        {"/dev/null", false, false},
        {"", false, false},
        {"MY.CNF\0junk"s, false, false},
        {Long79, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qs::FileExists(c.path), c.file) << c.path;
        EXPECT_EQ(qs::DirExists(c.path), c.dir) << c.path;
    }
}

TEST(DosPattern, WildcardRules) {
    struct Case { const char* name; const char* pattern; bool match; };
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
        {"X.CNF", "*", false},                    // no "." in the pattern: no extension
        {"AB", "AB?", true},
        {"ABC", "AB?", true},
        {"ABCD", "AB?", false},
        {"AC", "A?C", false},                     // "?" may be empty only at the end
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
    for (const auto& c : cases) EXPECT_EQ(qs::MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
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

    // 78 characters are searched, 79 refused even though the directory is there.
    tmp.Put("CNF/" + std::string(67, 'L') + "/X.CNF");
    tmp.Put("CNF/" + std::string(68, 'L') + "/X.CNF");
    EXPECT_EQ(qs::FindEntries("C:\\CNF\\" + std::string(67, 'L') + "\\*.*", qs::EntryMask::Files), V{"X.CNF"});
    EXPECT_TRUE(qs::FindEntries("C:\\CNF\\" + std::string(68, 'L') + "\\*.*", qs::EntryMask::Files).empty());

    for (const std::string& spec : std::vector<std::string>{"C:\\NOPE\\*.*", "C:\\CNF\\A.CNF\\*.*", "E:\\*.*", "C:\\CNF\\", "C:", "", Long79,
                             "*.C\0NF"s})
        EXPECT_TRUE(qs::FindEntries(spec, qs::EntryMask::Files).empty()) << spec;
}

TEST_F(DosFs, FindEntriesListsThousandsOfFilesQuickly) {
    MapC();
    const int n = 4000;
    for (int i = 0; i < n; ++i) tmp.Put("CNF/F" + std::to_string(i) + ".CNF");
    auto start = std::chrono::steady_clock::now();
    auto names = qs::FindEntries("*.CNF", qs::EntryMask::Files);
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(names.size(), static_cast<std::size_t>(n));
    EXPECT_LT(took, std::chrono::seconds(2));
}

TEST_F(DosFs, ReadTextLinesLineEndRules) {
    MapC();
    using V = std::vector<std::string>;
    struct Case { std::string bytes; V lines; };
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
    for (const auto& c : cases) {
        tmp.Put("CNF/T.TXT", c.bytes);
        V lines{"stale"};
        EXPECT_TRUE(qs::ReadTextLines("T.TXT", lines)) << c.bytes.size();
        EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
    }
}

TEST_F(DosFs, ReadTextLinesLongLineAndFailures) {
    MapC();
    std::string big(10 * 1024 * 1024, 'q');
    tmp.Put("CNF/BIG.TXT", big + "\r\nend");
    std::vector<std::string> lines;
    ASSERT_TRUE(qs::ReadTextLines("BIG.TXT", lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], big);
    EXPECT_EQ(lines[1], "end");

    tmp.Dir("CNF/SUB");
    for (const std::string& path : std::vector<std::string>{"SUB", "MISSING.TXT", "BIG.TXT\\X", "", Long79, "BIG\0.TXT"s}) {
        std::vector<std::string> out{"stale"};
        EXPECT_FALSE(qs::ReadTextLines(path, out)) << path;
        EXPECT_TRUE(out.empty()) << path;
    }
}

TEST_F(DosFs, StreamingReader) {
    MapC();
    tmp.Put("CNF/S.CNF", "one\r\ntwo\rthree");
    qs::TextReader r;
    ASSERT_TRUE(qs::OpenTextReader(r, "S.CNF"));
    std::string line;
    for (const char* want : {"one", "two", "three"}) {
        ASSERT_TRUE(qs::ReadNextLine(r, line));
        EXPECT_EQ(line, want);
    }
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
    struct Case { std::string path; std::uint64_t offset; std::size_t count; std::string out; };
    const Case cases[] = {
        {"DIVUR.CLR", 0, 4, "0123"},
        {"divur.clr", 8, 4, "89"},
        {"DIVUR.CLR", 10, 4, ""},
        {"DIVUR.CLR", ~0ull, 4, ""},
        {"DIVUR.CLR", 3, 0, ""},
        {"DIVUR.CLR", 0, ~std::size_t{0}, "0123456789"},
        {"SUB", 0, 4, ""},
        {"NONE", 0, 4, ""},
        {Long79, 0, 4, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(qs::ReadBytesAt(c.path, c.offset, c.count), c.out) << c.path << "@" << c.offset;
}

TEST_F(DosFs, ReadWholeFile) {
    MapC();
    const std::string odd = "A\r\nB\nC\r\x1a\0\xff"s;   // no line rules: the bytes as they are
    tmp.Put("CNF/ODD.DAT", odd);
    tmp.Put("CNF/EMPTY.DAT", "");
    std::string big(200 * 1024 + 7, 'b');
    big[64 * 1024] = 'X';
    tmp.Put("CNF/BIG.DAT", big);
    tmp.Dir("CNF/SUB");
    struct Case { std::string path; bool ok; std::string bytes, reason; };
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
        {Long79, false, "", "the name is too long"},
    };
    // A FIFO with no writer must be turned away, not waited on.
    if (mkfifo((tmp / "CNF/PIPE").c_str(), 0644) == 0) cases.push_back({"PIPE", false, "", "the name is not a plain file"});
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
    mode_t mask = umask(022);
    umask(mask);
    ASSERT_TRUE(qs::WriteFileSafely("NEW.CNF", "a\r\nb\r\n").ok);
    EXPECT_EQ(qstest::Slurp(tmp / "CNF/NEW.CNF"), "a\r\nb\r\n");
    EXPECT_EQ(qstest::ModeOf(tmp / "CNF/NEW.CNF"), 0644 & ~mask);

    // An existing file keeps its bits; a case-insensitive name hits it.
    std::string old = tmp.Put("CNF/Old.Cnf", "old contents that are longer");
    chmod(old.c_str(), 0640);
    auto r = qs::WriteFileSafely("C:\\CNF\\OLD.CNF", "new\0"s);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(qstest::Slurp(old), "new\0"s);
    EXPECT_EQ(qstest::ModeOf(old), 0640u);

    // Empty contents, and a link is followed rather than replaced.
    std::filesystem::create_symlink(old, tmp / "CNF/LINK.CNF");
    ASSERT_TRUE(qs::WriteFileSafely("LINK.CNF", "").ok);
    EXPECT_TRUE(std::filesystem::is_symlink(tmp / "CNF/LINK.CNF"));
    EXPECT_EQ(qstest::Slurp(old), "");

    // No temporary files stay behind.
    EXPECT_EQ(DirListing(tmp / "CNF"), (std::vector<std::string>{"LINK.CNF", "NEW.CNF", "Old.Cnf"}));
}

TEST_F(DosFs, WriteFileSafelyFailuresLeaveEverythingAsItWas) {
    MapC();
    tmp.Put("CNF/KEEP.CNF", "precious");
    tmp.Put("CNF/PLAIN", "file");
    tmp.Dir("CNF/SUB");
    struct Case { std::string path, reason; };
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
        {"C:\\CNF\\" + std::string(72, 'K'), "the name is too long"},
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

TEST_F(DosFs, ProgramDir) {
    const char* old = std::getenv("QSEDIT_HOME");
    std::string saved = old ? old : "";
    tmp.Dir("home");
    qs::DosInitWith("C=" + tmp.path, tmp.path);
    struct Case { std::string home, dir; };
    const Case cases[] = {
        {tmp / "home", "C:\\home\\"},
        {tmp / "home/", "C:\\home\\"},
        {tmp.path, "C:\\"},
        {"C:\\HOME", "C:\\HOME\\"},
        {"/opt/qsedit", "/opt/qsedit/"},
    };
    for (const auto& c : cases) {
        setenv("QSEDIT_HOME", c.home.c_str(), 1);
        EXPECT_EQ(qs::ProgramDir(), c.dir) << c.home;
    }

    // Without it (or empty): where the running binary lives.
    qs::DosInitWith("", "/");
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    std::string want = exe.size() + 3 > qs::MaxNameLength ? "" : "C:" + exe + "\\";
    std::replace(want.begin(), want.end(), '/', '\\');
    for (bool empty : {true, false}) {
        if (empty) setenv("QSEDIT_HOME", "", 1); else unsetenv("QSEDIT_HOME");
        EXPECT_EQ(qs::ProgramDir(), want);
    }
    if (old) setenv("QSEDIT_HOME", saved.c_str(), 1); else unsetenv("QSEDIT_HOME");
}
