#include "model/paths.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/dosfs.h"
#include "support/dos_tempdir.h"

using namespace std::string_literals;

// What no DOS path can hold, named as the refusal names it.
TEST(Paths, NamesNoDosPathCanHold) {
    const std::pair<std::string, std::string> cases[] = {
        {"DEMO.CNF", ""},
        {"C:\\QS\\SUB\\DEMO.CNF", ""},
        {"sub/demo v2+x.cnf", ""},                    // a host path, blanks and "+" are names' own
        {"\x82T\xC9.DAT", ""},                          // the page's letters
        {"A*B?<C>\"D|", "a DOS name cannot hold \"*\""},
        {"WHAT?.CNF", "a DOS name cannot hold \"?\""},
        {"A|B", "a DOS name cannot hold \"|\""},
        {"A<B", "a DOS name cannot hold \"<\""},
        {"A>B", "a DOS name cannot hold \">\""},
        {"A\"B", "a DOS name cannot hold \"\"\""},
        {"A\tB", "a DOS name cannot hold control characters"},
        {"A\x1B[2JB", "a DOS name cannot hold control characters"},
        {"A\x7F", "a DOS name cannot hold control characters"},
    };
    for (const auto& [name, why] : cases) EXPECT_EQ(qs::ForbiddenInDosName(name), why) << name;
}

TEST(Paths, EnsureTrailing) {
    struct Case { std::string text, suffix, out; };
    const Case cases[] = {
        {"C:\\CNF", "\\", "C:\\CNF\\"},
        {"C:\\CNF\\", "\\", "C:\\CNF\\"},
        {"C:\\CNF \\ ", "\\", "C:\\CNF \\"},     // only the end is trimmed
        {"DIR ", "\\", "DIR\\"},
        {"DIR\0\0 \0"s, "\\", "DIR\\"},
        {"", "\\", ""},
        {"   ", "\\", ""},
        {"\0\0"s, "\\", ""},
        {"A", "", "A"},
        {"NAME.", ".CNF", "NAME..CNF"},
        {"NAME.CNF", ".CNF", "NAME.CNF"},
        {"name.cnf", ".CNF", "name.cnf.CNF"},   // case counts
    };
    for (const auto& c : cases) EXPECT_EQ(qs::EnsureTrailing(c.text, c.suffix), c.out) << c.text;
}

TEST(Paths, ForceExtension) {
    struct Case { std::string name, ext, out; };
    const Case cases[] = {
        {"MY", "CNF", "MY.CNF"},
        {"MY.TXT", "CNF", "MY.CNF"},
        {"my.cnf", "CNF", "my.CNF"},
        {"A.B.C", "CNF", "A.B.CNF"},
        {"MY.", "CNF", "MY.CNF"},
        {"MY  ", "CNF", "MY.CNF"},
        {"MY.T  ", "CNF", "MY.CNF"},
        {"..\\NAME", "CNF", "..CNF"},             // the last dot belongs to ".."
        {"C:\\QS.DIR\\NAME", "CNF", "C:\\QS.CNF"},
        {"", "CNF", ".CNF"},
        {"  ", "CNF", ".CNF"},
        {"SCRIPT", "DAT", "SCRIPT.DAT"},
        // A host path: only a "." of the last part is the extension's.
        {"v1.2/CFG", "CNF", "v1.2/CFG.CNF"},
        {"./DEMO", "CNF", "./DEMO.CNF"},
        {"../work/DEMO", "CNF", "../work/DEMO.CNF"},
        {"../work/DEMO.TXT", "CNF", "../work/DEMO.CNF"},
        {"/srv/q.s/A.B.C", "CNF", "/srv/q.s/A.B.CNF"},
        {"/srv/q.s/NAME  ", "CNF", "/srv/q.s/NAME.CNF"},
        {"dir/QS.D\\NAME", "CNF", "dir/QS.D\\NAME.CNF"},   // a backslash separates there too
    };
    for (const auto& c : cases) EXPECT_EQ(qs::ForceExtension(c.name, c.ext), c.out) << c.name;
}

TEST(Paths, SplitPath) {
    qstest::TempDir tmp;
    tmp.Dir("CNF");
    tmp.Dir("D");
    qs::DosInitWith("C=" + tmp.path + ";D=" + tmp / "D" + ";E=" + tmp / "missing", tmp / "CNF");
    struct Case { std::string path, drive, dir, base, ext; };
    const Case cases[] = {
        {"C:\\CNF\\MY.CNF", "C:", "\\CNF\\", "MY", ".CNF"},
        {"C:\\MY.CNF", "C:", "\\", "MY", ".CNF"},
        {"MY.CNF", "C:", "\\CNF\\", "MY", ".CNF"},
        {"D:MY.TAR.GZ", "D:", "\\", "MY", ".TAR.GZ"},
        {"c:x", "c:", "\\CNF\\", "x", ""},
        {"\\A\\B", "C:", "\\A\\", "B", ""},
        {"A\\B.", "C:", "A\\", "B", "."},
        {"C:\\CNF\\", "C:", "\\CNF\\", "", ""},
        {"C:\\Q.S\\NAME", "C:", "\\Q.S\\", "NAME", ""},
        {"E:X.CNF", "E:", "", "X", ".CNF"},      // drive not ready: no directory
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        qs::PathParts p = qs::SplitPath(c.path);
        EXPECT_EQ(p.drive, c.drive) << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.base, c.base) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
    qs::DosInit();
}

TEST(Paths, FindFileModes) {
    qstest::TempDir tmp;
    tmp.Put("CNF/HERE.CNF");
    tmp.Put("CNF/SUBDIR/X");
    tmp.Put("PROG/P.CNF");
    tmp.Put("PROG/BOTH");
    tmp.Put("PROG/SUB/F.DAT");
    tmp.Put("PROG/SUBDIR");
    tmp.Put("SCR/S.DAT");
    tmp.Put("SCR/BOTH");
    qs::DosInitWith("C=" + tmp.path, tmp / "CNF");
    const std::string prog = "C:\\PROG\\", scr = "C:\\SCR\\";
    struct Case { std::string name; int mode; bool found; std::string out; };
    const Case cases[] = {
        {"HERE.CNF", 1, true, "HERE.CNF"},
        {"here.cnf", 0, true, "here.cnf"},
        {"P.CNF", 1, true, "C:\\PROG\\P.CNF"},
        {"S.DAT", 2, true, "C:\\SCR\\S.DAT"},
        {"BOTH", 1, true, "C:\\PROG\\BOTH"},
        {"SUB\\F.DAT", 0, true, "C:\\PROG\\SUB\\F.DAT"},
        {"SUBDIR", 0, true, "C:\\PROG\\SUBDIR"},   // the directory here does not count
        {"NONE", 0, false, "NONE"},
        {"NONE", 1, false, "C:\\SCR\\NONE"},
        {"NONE", 2, false, "C:\\PROG\\NONE"},
        // Names anchored to a drive or a root are not looked for elsewhere.
        {"C:\\NONE", 1, false, "C:\\NONE"},
        {"C:P.CNF", 2, false, "C:P.CNF"},
        {"\\P.CNF", 1, false, "\\P.CNF"},
        {"/P.CNF", 2, false, "/P.CNF"},
        {"C:\\PROG\\P.CNF", 1, true, "C:\\PROG\\P.CNF"},
        // A host path with a directory part is the file there, from the
        // current directory, and nowhere else.
        {"./HERE.CNF", 0, true, "./HERE.CNF"},
        {"SUBDIR/X", 1, true, "SUBDIR/X"},
        {"../PROG/P.CNF", 2, true, "../PROG/P.CNF"},
        {"SUB/F.DAT", 0, false, "SUB/F.DAT"},
        {"SUB/F.DAT", 1, false, "SUB/F.DAT"},
        {"./P.CNF", 2, false, "./P.CNF"},
        {"./S.DAT", 1, false, "./S.DAT"},
    };
    for (const auto& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(qs::FindFile(name, c.mode, prog, scr), c.found) << c.name << " mode " << c.mode;
        EXPECT_EQ(name, c.out) << c.name << " mode " << c.mode;
    }
    // A script path from a configuration that is no DOS path is not looked
    // in, nor are new files put there: the program's directory stands in.
    tmp.Put("OUT/O.DAT");
    for (const std::string& bad : std::vector<std::string>{tmp / "OUT/", "..\\OUT\\", "C:..\\OUT\\", "\\..\\OUT\\", "C:\\X\\..\\OUT\\"}) {
        for (const int mode : {1, 2}) {
            std::string name = "O.DAT";
            qs::DosInitWith("C=" + tmp.path, tmp / "CNF/SUBDIR");
            EXPECT_FALSE(qs::FindFile(name, mode, prog, bad)) << bad;
            EXPECT_EQ(name, "C:\\PROG\\O.DAT") << bad;
        }
    }
    // With no program directory the name as given is all there is to try.
    std::string name = "S.DAT";
    EXPECT_FALSE(qs::FindFile(name, 2, "", ""));
    EXPECT_EQ(name, "S.DAT");
    qs::DosInit();
}
