/*
 * Tables of cases hold the path helpers to exact results: which characters a name may not hold,
 * how a suffix or an extension is put on, how a path is split and where a file is looked for. The
 * first three tests work on strings alone. Splitting and finding also depend on the drives and the
 * current directory, which are state shared by the whole process. Their tests therefore map drive
 * letters onto a temporary directory first and call DosInit once they are done.
 */
#include "model/paths.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/dosfs.h"
#include "support/dos_tempdir.h"

using namespace std::string_literals;

// What no DOS path can hold, named as the refusal names it.
TEST(Paths, NamesNoDosPathCanHold) {
    // An empty reason means the name is accepted. A refusal names one character even when several
    // are bad: the fifth case holds six of them and only the asterisk, the first in it, is
    // reported.
    const std::pair<std::string, std::string> cases[] = {
        {"DEMO.CNF", ""},
        {"C:\\QS\\SUB\\DEMO.CNF", ""},
        {"sub/demo v2+x.cnf", ""},  // a host path, blanks and "+" are names' own
        {"\x82T\xC9.DAT", ""},      // the page's letters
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

// Blanks and NULs are trimmed from the end first, and only then is the suffix compared and added.
// A text with nothing left stays empty, so a blank directory does not turn into the root "\".
TEST(Paths, EnsureTrailing) {
    struct Case {
        std::string text, suffix, out;
    };
    // The s suffix keeps the NULs inside a literal; without it the string would stop at the first
    // one and the case would test plain "DIR".
    const Case cases[] = {
        {"C:\\CNF", "\\", "C:\\CNF\\"},
        {"C:\\CNF\\", "\\", "C:\\CNF\\"},
        {"C:\\CNF \\ ", "\\", "C:\\CNF \\"},  // only the end is trimmed
        {"DIR ", "\\", "DIR\\"},
        {"DIR\0\0 \0"s, "\\", "DIR\\"},
        {"", "\\", ""},
        {"   ", "\\", ""},
        {"\0\0"s, "\\", ""},
        {"A", "", "A"},
        {"NAME.", ".CNF", "NAME..CNF"},
        {"NAME.CNF", ".CNF", "NAME.CNF"},
        {"name.cnf", ".CNF", "name.cnf.CNF"},  // case counts
    };
    for (const auto& c : cases) EXPECT_EQ(qs::EnsureTrailing(c.text, c.suffix), c.out) << c.text;
}

// Without a forward slash the name is cut at its last dot, even one in a directory:
// "C:\QS.DIR\NAME" loses "DIR\NAME" and becomes "C:\QS.CNF". One forward slash makes it a host
// path, where dots before the last separator are left alone.
TEST(Paths, ForceExtension) {
    struct Case {
        std::string name, ext, out;
    };
    const Case cases[] = {
        {"MY", "CNF", "MY.CNF"},
        {"MY.TXT", "CNF", "MY.CNF"},
        {"my.cnf", "CNF", "my.CNF"},
        {"A.B.C", "CNF", "A.B.CNF"},
        {"MY.", "CNF", "MY.CNF"},
        {"MY  ", "CNF", "MY.CNF"},
        {"MY.T  ", "CNF", "MY.CNF"},
        {"..\\NAME", "CNF", "..CNF"},  // the last dot belongs to ".."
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
        {"dir/QS.D\\NAME", "CNF", "dir/QS.D\\NAME.CNF"},  // a backslash separates there too
    };
    for (const auto& c : cases) EXPECT_EQ(qs::ForceExtension(c.name, c.ext), c.out) << c.name;
}

// The extension begins at the first dot of the last part, so MY.TAR.GZ gives ".TAR.GZ", unlike
// ForceExtension, which goes by the last dot. A drive or directory that is not given is filled in
// from the current one, but a relative directory such as "A\" stays relative.
TEST(Paths, SplitPath) {
    qstest::TempDir tmp;
    tmp.Dir("CNF");
    tmp.Dir("D");
    // C: starts in \CNF and D: in its root, which is why "c:x" gets "\CNF\" and "D:MY.TAR.GZ" gets
    // "\". E: points at a directory that was never made.
    qs::DosInitWith("C=" + tmp.path + ";D=" + tmp / "D" + ";E=" + tmp / "missing", tmp / "CNF");
    struct Case {
        std::string path, drive, dir, base, ext;
    };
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
        {"E:X.CNF", "E:", "", "X", ".CNF"},  // drive not ready: no directory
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

// A bare name is tried in the current directory, then the program's, then the script path. The
// mode does not change that order; it only decides what the name becomes when nothing is found.
TEST(Paths, FindFileModes) {
    qstest::TempDir tmp;
    tmp.Put("CNF/HERE.CNF");
    tmp.Put("CNF/SUBDIR/X");
    tmp.Put("PROG/P.CNF");
    tmp.Put("PROG/BOTH");
    tmp.Put("PROG/SUB/F.DAT");
    // A plain file here, while CNF/SUBDIR is a directory: the search has to pass over the one to
    // reach the other.
    tmp.Put("PROG/SUBDIR");
    tmp.Put("SCR/S.DAT");
    tmp.Put("SCR/BOTH");
    qs::DosInitWith("C=" + tmp.path, tmp / "CNF");
    const std::string prog = "C:\\PROG\\", scr = "C:\\SCR\\";
    struct Case {
        std::string name;
        qs::IfNotFound mode;
        bool found;
        std::string out;
    };
    const Case cases[] = {
        {"HERE.CNF", qs::IfNotFound::UnderScriptPath, true, "HERE.CNF"},
        {"here.cnf", qs::IfNotFound::KeepName, true, "here.cnf"},
        {"P.CNF", qs::IfNotFound::UnderScriptPath, true, "C:\\PROG\\P.CNF"},
        {"S.DAT", qs::IfNotFound::UnderProgramDir, true, "C:\\SCR\\S.DAT"},
        {"BOTH", qs::IfNotFound::UnderScriptPath, true, "C:\\PROG\\BOTH"},
        {"SUB\\F.DAT", qs::IfNotFound::KeepName, true, "C:\\PROG\\SUB\\F.DAT"},
        {"SUBDIR", qs::IfNotFound::KeepName, true, "C:\\PROG\\SUBDIR"},  // the directory here does not count
        {"NONE", qs::IfNotFound::KeepName, false, "NONE"},
        {"NONE", qs::IfNotFound::UnderScriptPath, false, "C:\\SCR\\NONE"},
        {"NONE", qs::IfNotFound::UnderProgramDir, false, "C:\\PROG\\NONE"},
        // Names anchored to a drive or a root are not looked for elsewhere.
        {"C:\\NONE", qs::IfNotFound::UnderScriptPath, false, "C:\\NONE"},
        {"C:P.CNF", qs::IfNotFound::UnderProgramDir, false, "C:P.CNF"},
        {"\\P.CNF", qs::IfNotFound::UnderScriptPath, false, "\\P.CNF"},
        {"/P.CNF", qs::IfNotFound::UnderProgramDir, false, "/P.CNF"},
        {"C:\\PROG\\P.CNF", qs::IfNotFound::UnderScriptPath, true, "C:\\PROG\\P.CNF"},
        // A host path with a directory part is the file there, from the
        // current directory, and nowhere else.
        {"./HERE.CNF", qs::IfNotFound::KeepName, true, "./HERE.CNF"},
        {"SUBDIR/X", qs::IfNotFound::UnderScriptPath, true, "SUBDIR/X"},
        {"../PROG/P.CNF", qs::IfNotFound::UnderProgramDir, true, "../PROG/P.CNF"},
        {"SUB/F.DAT", qs::IfNotFound::KeepName, false, "SUB/F.DAT"},
        {"SUB/F.DAT", qs::IfNotFound::UnderScriptPath, false, "SUB/F.DAT"},
        {"./P.CNF", qs::IfNotFound::UnderProgramDir, false, "./P.CNF"},
        {"./S.DAT", qs::IfNotFound::UnderScriptPath, false, "./S.DAT"},
    };
    for (const auto& c : cases) {
        // FindFile rewrites the name it is given, found or not, so each case works on a copy.
        std::string name = c.name;
        EXPECT_EQ(qs::FindFile(name, c.mode, prog, scr), c.found) << c.name << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(name, c.out) << c.name << " mode " << static_cast<int>(c.mode);
    }
    // A script path from a configuration that is no DOS path is not looked
    // in, nor are new files put there: the program's directory stands in.
    tmp.Put("OUT/O.DAT");
    // O.DAT really is in the first of these directories, so a search that followed that path would
    // return true.
    for (const std::string& bad :
         std::vector<std::string>{tmp / "OUT/", "..\\OUT\\", "C:..\\OUT\\", "\\..\\OUT\\", "C:\\X\\..\\OUT\\"}) {
        // UnderScriptPath would otherwise put the missing file under the script path, as it does
        // for NONE above; here both modes must end in the program's directory.
        for (const qs::IfNotFound mode : {qs::IfNotFound::UnderScriptPath, qs::IfNotFound::UnderProgramDir}) {
            std::string name = "O.DAT";
            qs::DosInitWith("C=" + tmp.path, tmp / "CNF/SUBDIR");
            EXPECT_FALSE(qs::FindFile(name, mode, prog, bad)) << bad;
            EXPECT_EQ(name, "C:\\PROG\\O.DAT") << bad;
        }
    }
    // With no program directory the name as given is all there is to try.
    std::string name = "S.DAT";
    // The current directory is still CNF\SUBDIR from the loop, which holds only X, so S.DAT is not
    // found.
    EXPECT_FALSE(qs::FindFile(name, qs::IfNotFound::UnderProgramDir, "", ""));
    EXPECT_EQ(name, "S.DAT");
    qs::DosInit();
}
