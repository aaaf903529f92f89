// --check and --dump: what the check reports for a configuration and the
// scripts it reaches, and how the dump shows a file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/cnf_file.h"
#include "model/script_file.h"
#include "model/tables.h"
#include "platform/dosfs.h"
#include "shell/inspect.h"
#include "support/dos_tempdir.h"
#include "ui/helpwin.h"
#include "ui/state.h"

namespace qs {
namespace {

using namespace std::string_literals;

// Script text from lines, each ended by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

std::string ConfigBytes(std::string_view start, std::string_view scriptPath = "", bool fromStart = false) {
    ConfigRecord c = BlankConfigRecord();
    StoreFieldValue(FieldTableKind::Config, 2, 0, c.bytes, scriptPath);
    StoreFieldValue(FieldTableKind::Config, 3, 0, c.bytes, start);
    StoreFieldValue(FieldTableKind::Config, 28, fromStart ? -1 : 0, c.bytes, "");
    return BuildCnfText(c);
}

class Check : public ::testing::Test {
protected:
    void SetUp() override {
        ResetUiState();
        DosInitWith("C=" + dir.path, dir.path);
    }
    void TearDown() override {
        DosInit();
        ResetUiState();
    }
    // Checks X.CNF, whose beginning script is S.DAT.
    int Run(const std::string& script, std::string& report, bool fromStart = false) {
        dir.Put("X.CNF", ConfigBytes("S.DAT", "", fromStart));
        dir.Put("S.DAT", script);
        return RunOn("X", report);
    }
    int RunOn(const std::string& name, std::string& report, const std::string& programDir = "") {
        std::ostringstream out;
        const int rc = CheckConfigurationWith(name, programDir, out);
        report = out.str();
        return rc;
    }
    qstest::TempDir dir;
};

// Each case is a whole script; the report names the text line that holds
// the value, so a question (two text lines) moves every later line down.
TEST_F(Check, ReportsNameTheTextLineOfTheValue) {
    struct Case {
        std::string script;
        std::string report;
    } cases[] = {
        {Lines({"?Q1", "T;;;;;;;", "W;21;1;1;;"}), "S.DAT:3: error: Write to Field 21 is outside its range 0..20\n"},
        {Lines({"#a", "?Q", "Y;1;;;;;[NOWHERE];"}), "S.DAT:3: error: label \"NOWHERE\" not found below this line\n"},
        {Lines({"?Q", "t;", "-x"}),
         "S.DAT:2: warning: the question's input type \"t\" is not one of TCDBNPYSAV\n"
         "S.DAT:3: warning: \"-\" is not a line type; the line is undefined\n"},
        {Lines({"?Q", ""}), "S.DAT:2: warning: the question has no input type\n"},
        // An LF alone is part of its line, so the line count is the engine's.
        {Lines({"?Q", "T;1\n;;;;;;", "W;99;;;;"}),
         "S.DAT:2: warning: the line ends in LF alone, not CR LF, so it runs on into the next line\n"
         "S.DAT:3: error: Write to Field 99 is outside its range 0..20\n"},
        {Lines({"#a\nb"}),
         "S.DAT:1: warning: the line ends in LF alone, not CR LF, so it runs on into the next line\n"},
        // The hidden fields of a form count too: they stand in the line.
        {Lines({"?Card", "C;13;;;;;NONE.DAT;"}), "S.DAT:2: error: script \"NONE.DAT\" does not exist\n"},
        // A Ctrl-Z ends the file: what follows it is not checked.
        {Lines({"#a"}) + "\x1A" + Lines({"W;99;;;;"}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string report;
        Run(c.script, report);
        EXPECT_EQ(report, c.report);
    }
}

// One line each: the coded fields are held to the range the field editor
// enforces (the low seven bits above 127, -1 only for D and T), and a code
// in range must name an entry of its list.
TEST_F(Check, OneLineReports) {
    struct Case {
        std::string line;
        std::string report;  // after "S.DAT:1: "; empty: nothing
    } cases[] = {
        {"W;20;1;1;;", ""},
        {"W;0;1;1;;", ""},
        {"W;21;1;1;;", "error: Write to Field 21 is outside its range 0..20"},
        {"W;-1;1;1;;", "error: Write to Field -1 is outside its range 0..20"},
        {"D;-1;1;1", ""},
        {"D;-2;1;1", "error: Read from Field -2 is outside its range -1..20"},
        {"T;-1;X.LST;;", ""},
        {"T;21;X.LST;;", "error: Field to test 21 is outside its range -1..20"},
        {"B;6;;;;", ""},
        {"B;134;;;;", ""},
        {"B;&H6;;;;", ""},
        {"B;7;;;;", "error: Test Type 7 is outside its range 0..6"},
        {"B;135;;;;", "error: Test Type 135 is outside its range 0..6 (it counts as 7)"},
        {"C;9;;;X.PPE;", "error: Test Type 9 is outside its range 0..6"},
        {"R;5", ""},
        {"R;10", ""},
        {"R;139", ""},
        // The field editor refuses 144 as well, although the list names it:
        // its low seven bits are 16.
        {"R;144", "error: Condition 144 is outside its range 0..15 (it counts as 16)"},
        {"R;abc", ""},  // reads as 0, as the field editor takes it
        {"R;6", "error: Condition 6 is not one of its codes"},
        {"R;9", "error: Condition 9 is not one of its codes"},
        {"R;134", "error: Condition 134 is not one of its codes"},
        {"R;138", "error: Condition 138 is not one of its codes"},
        {"I;7;F.LST", "error: Condition 7 is not one of its codes"},
        {"R;16", "error: Condition 16 is outside its range 0..15"},
        {"R;145", "error: Condition 145 is outside its range 0..15 (it counts as 17)"},
        {"!;2;;;;;;", ""},
        {"!;3;;;;;;", "error: Log 3 is outside its range 0..2"},
        // Line types: only a completely empty line passes silently.
        {"", ""},
        {"*", ""},
        {" #text", "warning: \" \" is not a line type; the line is undefined"},
        {"r;5", "warning: \"r\" is not a line type; the line is undefined"},
        // Script fields: names F2 would not follow, and bracketed values.
        {"B;0;;;BAD*.DAT;", "warning: \"BAD*.DAT\" is not a valid file name; it is not looked up"},
        {"B;0;;;NONE.DAT;", "error: script \"NONE.DAT\" does not exist"},
        {"B;0;;;[STOP];[end]", ""},
        {"B;0;;;[ABC;", "error: \"[ABC\" is not a valid label: it does not end in \"]\""},
        {"B;0;;;[ABC] x;", "error: \"[ABC] x\" is not a valid label: it does not end in \"]\""},
        {"B;0;;;[SKIP];", "error: [SKIP] has no \"$\" line below this line to stop the skipping"},
        {"B;0;;;[x\xFFy];", "error: label \"X\xFFY\" not found below this line"},
        {"B;0;;;[x y];", "error: label \"X Y\" not found below this line"},
        // Only the fields of the line's form count.
        {"J;5;NONE.DAT", ""},
        // Record 8 (FileName) is not part of an R line: the name is no script
        // there, only too long for the field that takes it.
        {"R;0;NONE.DAT",
         "warning: Normal Security Level \"NONE.DAT\" is longer than its field (4 characters); "
         "the editor shows its beginning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string report;
        const int rc = Run(c.line + "\r\n", report);
        std::string want = c.report.empty() ? "" : "S.DAT:1: " + c.report + "\n";
        // The report shows the bytes of a value in UTF-8.
        if (want.find('\xFF') != std::string::npos) want.replace(want.find('\xFF'), 1, "\u2423");
        EXPECT_EQ(report, want);
        EXPECT_EQ(rc, c.report.starts_with("error") ? 1 : 0);
    }
}

// The search follows "Search for Label from Start", as F2 in the editor does.
TEST_F(Check, LabelsAreSearchedLikeTheEditorsJump) {
    struct Case {
        std::vector<std::string> lines;
        bool fromStart;
        std::string report;
    } cases[] = {
        {{":A", "B;0;;;[a];"}, false, "S.DAT:2: error: label \"A\" not found below this line\n"},
        {{":A", "B;0;;;[a];"}, true, ""},
        {{"$", "B;0;;;[SKIPALL];"},
         false,
         "S.DAT:2: error: [SKIPALL] has no \"$\" line below this line to stop the skipping\n"},
        {{"$", "B;0;;;[SKIPALL];"},
         true,  // skipping runs forward whatever the setting
         "S.DAT:2: error: [SKIPALL] has no \"$\" line below this line to stop the skipping\n"},
        {{"B;0;;;[skip];", "$"}, false, ""},
        {{"B;0;;;[Start];", ": START"}, false, "S.DAT:1: error: label \"START\" not found below this line\n"},
        {{"B;0;;;[Start];", ": START"}, true, "S.DAT:1: error: label \"START\" not found in this file\n"},
        {{"B;0;;;[Start];", ":start"}, false, ""},
        {{"B;0;;;[S];", ":S"}, false, ""},  // only whole reserved words are reserved
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0] + " / " + c.lines[1] + (c.fromStart ? " from start" : ""));
        std::string report;
        Run(Lines(c.lines), report, c.fromStart);
        EXPECT_EQ(report, c.report);
    }
}

// Every script is read once however often it is named (and names that
// lead back do not loop); a missing one is reported wherever it is named.
// Files are named as found: relative from the current directory, absolute
// when found in the program's directory.
TEST_F(Check, EveryScriptOnceEveryMissingOneWhereNamed) {
    dir.Put("X.CNF", ConfigBytes("S.DAT", "SUB\\"));
    dir.Put("S.DAT", Lines({"B;0;;;A.DAT;B.DAT", "B;0;;;a.dat;NONE.DAT", "B;0;;;NONE.DAT;S.DAT", "B;0;;;P.DAT;"}));
    dir.Put("SUB/A.DAT", Lines({"B;0;;;B.DAT;S.DAT", "-odd"}));
    dir.Put("b.dat", Lines({"-odd", "B;0;;;A.DAT;"}));
    dir.Put("HOME/P.DAT", Lines({"-odd"}));
    std::string report;
    const int rc = RunOn("X", report, "C:\\HOME\\");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(report,
              "S.DAT:2: error: script \"NONE.DAT\" does not exist\n"
              "S.DAT:3: error: script \"NONE.DAT\" does not exist\n"
              "SUB/A.DAT:2: warning: \"-\" is not a line type; the line is undefined\n"
              "b.dat:1: warning: \"-\" is not a line type; the line is undefined\n" +
                  dir.path + "/HOME/P.DAT:1: warning: \"-\" is not a line type; the line is undefined\n");
}

TEST_F(Check, AScriptNameFromAFileReachesTheReportAsGlyphs) {
    // The name comes from the script's own bytes, and the report may go to a
    // terminal: a byte that an 8-bit terminal takes for CSI goes out as its
    // glyph, never raw.
    dir.Put(
        "\x9b"
        "2J.DAT",
        Lines({"-odd"}));
    std::string report;
    EXPECT_EQ(Run(Lines({"B;0;;;\x9b"
                         "2J.DAT;"}),
                  report),
              0);
    EXPECT_EQ(report, "\u00a22J.DAT:1: warning: \"-\" is not a line type; the line is undefined\n");
}

TEST_F(Check, TheConfigurationItself) {
    struct Case {
        std::string name;
        std::string bytes;  // empty: no file
        int rc;
        std::string report;
    } cases[] = {
        {"X", "", 2, "X.CNF:0: error: no such configuration file\n"},
        {"X", ConfigBytes("GONE.DAT"), 1, "X.CNF:13: error: script \"GONE.DAT\" does not exist\n"},
        {"X", ConfigBytes(""), 0, "X.CNF:13: warning: \"Beginning Script File:\" is empty; no script is checked\n"},
        {"x.txt", ConfigBytes("A*B"), 0,
         "X.CNF:13: warning: \"Beginning Script File:\" \"A*B\" is not a valid file name; it is not looked up\n"},
        {"X", "one\r\ntwo\r\nthree;QUERIOSCA\r\n", 1,
         "X.CNF:3: error: not a Querioscan configuration: line 3 lacks the \";QUERIOSCAN\" tag\n"},
        {std::string(qs::MaxNameLength, 'N'), "", 2,
         std::string(qs::MaxNameLength, 'N') + ".CNF:0: error: the name is longer than " +
             std::to_string(qs::MaxNameLength) + " characters\n"},
        {std::string(80, 'N'), "", 2, std::string(80, 'N') + ".CNF:0: error: no such configuration file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        std::filesystem::remove(dir / "X.CNF");
        if (!c.bytes.empty()) dir.Put("X.CNF", c.bytes);
        std::string report;
        EXPECT_EQ(RunOn(c.name, report), c.rc);
        EXPECT_EQ(report, c.report);
        if (!c.bytes.empty()) {
            EXPECT_EQ(qstest::Slurp(dir / "X.CNF"), c.bytes);  // never written
        }
    }
}

// A name that holds no file is reported as what it is, for the
// configuration and for a script it names, never as "does not exist".
TEST_F(Check, NamesThatHoldNoFileSayWhatTheyHold) {
    ASSERT_EQ(symlink("LOOP.DAT", (dir / "LOOP.DAT").c_str()), 0);
    ASSERT_EQ(symlink("/dev/null", (dir / "NULL.DAT").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "FIFO.DAT").c_str(), 0644), 0);
    dir.Dir("DIR.DAT");
    struct Case {
        const char* script;
        const char* reason;
    } cases[] = {
        {"DIR.DAT", "the name is a directory"},
        {"LOOP.DAT", "the symbolic links form a loop"},
        {"NULL.DAT", "the name is not a plain file"},
        {"FIFO.DAT", "the name is not a plain file"},
    };
    for (const Case& c : cases) {
        std::string report;
        dir.Put("X.CNF", ConfigBytes(c.script));
        EXPECT_EQ(RunOn("X", report), 1) << c.script;
        EXPECT_EQ(report, std::string(c.script) + ":0: error: cannot be read: " + c.reason + "\n");
    }
    ASSERT_EQ(symlink("LOOP.CNF", (dir / "LOOP.CNF").c_str()), 0);
    ASSERT_EQ(mkfifo((dir / "FIFO.CNF").c_str(), 0644), 0);
    std::string report;
    EXPECT_EQ(RunOn("LOOP", report), 2);
    EXPECT_EQ(report, "LOOP.CNF:0: error: cannot be read: the symbolic links form a loop\n");
    EXPECT_EQ(RunOn("FIFO", report), 2);
    EXPECT_EQ(report, "FIFO.CNF:0: error: cannot be read: the name is a FIFO, not a plain file\n");
}

TEST_F(Check, BackupsOfSavesThatDidNotFinishAreReported) {
    dir.Put(".S.DAT.qsbak", "#whole\r\n");
    dir.Put(".S.DAT.qsbak.~1~", "#older\r\n");
    dir.Put(".X.CNF.qsbak", "x");
    std::string report;
    EXPECT_EQ(Run("#\r\n", report), 0);
    EXPECT_EQ(report,
              "X.CNF:0: warning: a save that did not finish left its backup \".X.CNF.qsbak\" beside it; the file may "
              "not be whole (open it in the editor to restore it)\n"
              "S.DAT:0: warning: a save that did not finish left its backup \".S.DAT.qsbak\" beside it; the file may "
              "not be whole (open it in the editor to restore it)\n"
              "S.DAT:0: warning: an earlier backup \".S.DAT.qsbak.~1~\" of an interrupted save is still beside it\n");
    // A script named through a link: a save writes where the link points,
    // and leaves its backup there, not beside the link.
    dir.Put("REAL/T.DAT", "#\r\n");
    dir.Put("REAL/.T.DAT.qsbak", "#whole\r\n");
    dir.Put(".L.DAT.qsbak", "not the link's: links are followed");
    ASSERT_EQ(symlink("REAL/T.DAT", (dir / "L.DAT").c_str()), 0);
    std::filesystem::remove(dir / ".S.DAT.qsbak");
    std::filesystem::remove(dir / ".S.DAT.qsbak.~1~");
    std::filesystem::remove(dir / ".X.CNF.qsbak");
    EXPECT_EQ(Run("B;0;;;L.DAT;\r\n", report), 0);
    EXPECT_EQ(report,
              "L.DAT:0: warning: a save that did not finish left its backup \".T.DAT.qsbak\" beside it; the file may "
              "not be whole (open it in the editor to restore it)\n");
}

// A host path or ".." as the script path would lead outside the drives:
// reported, and not looked in (the script there is not found).
TEST_F(Check, AScriptPathThatIsNoDosPathIsNotLookedIn) {
    dir.Put("OUT/S.DAT", "#x\r\n");
    for (const std::string& path : {dir / "OUT", std::string("..\\OUT")}) {
        dir.Put("X.CNF", ConfigBytes("S.DAT", path));
        std::string report;
        EXPECT_EQ(RunOn("X", report), 1) << path;
        EXPECT_EQ(report, "X.CNF:12: warning: \"Path for Script Files:\" \"" + path + "\"" +
                              " is not a DOS path; scripts are not looked for there\n"
                              "X.CNF:13: error: script \"S.DAT\" does not exist\n")
            << path;
    }
}

// A script named on its own is checked with every script it reaches; the
// scripts it names are looked for beside it, then as the editor would.
TEST_F(Check, AScriptIsCheckedWithWhatItReaches) {
    dir.Put("MAIN.DAT", Lines({"B;0;;;SUB.DAT;[NOWHERE]", "B;0;;;GONE.DAT;"}));
    dir.Put("SUB.DAT", Lines({"-odd", "B;0;;;MAIN.DAT;"}));
    dir.Put("SCRIPTS/TOP.DAT", Lines({"B;0;;;NEXT.DAT;"}));
    dir.Put("SCRIPTS/NEXT.DAT", Lines({"-odd"}));
    dir.Put("CFG.TXT", ConfigBytes("GONE.DAT"));
    struct Case {
        std::string name;
        int rc;
        std::string report;
    } cases[] = {
        {"MAIN.DAT", 1,
         "MAIN.DAT:1: error: label \"NOWHERE\" not found below this line\n"
         "MAIN.DAT:2: error: script \"GONE.DAT\" does not exist\n"
         "SUB.DAT:1: warning: \"-\" is not a line type; the line is undefined\n"},
        {"sub.dat", 1,
         "SUB.DAT:1: warning: \"-\" is not a line type; the line is undefined\n"
         "MAIN.DAT:1: error: label \"NOWHERE\" not found below this line\n"
         "MAIN.DAT:2: error: script \"GONE.DAT\" does not exist\n"},
        {"SCRIPTS/TOP.DAT", 0, "SCRIPTS/NEXT.DAT:1: warning: \"-\" is not a line type; the line is undefined\n"},
        {dir / "SCRIPTS/TOP.DAT", 0,
         dir.path + "/SCRIPTS/NEXT.DAT:1: warning: \"-\" is not a line type; the line is undefined\n"},
        // A configuration under another extension is one by its content.
        {"CFG.TXT", 1, "CFG.TXT:13: error: script \"GONE.DAT\" does not exist\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string report;
        EXPECT_EQ(RunOn(c.name, report), c.rc);
        EXPECT_EQ(report, c.report);
    }
}

// A file that does not look like text is named so, where the editor would
// ask before opening it.
TEST_F(Check, AFileThatIsNoTextIsReported) {
    dir.Put("BIN.DAT", "\0x\r\n#\0\0\r\n"s);
    dir.Put("X.CNF", ConfigBytes("BIN.DAT") + "\0\0"s);
    // Its lines are checked all the same: a NUL shows as its glyph.
    const std::string script =
        "BIN.DAT:0: warning: the file does not look like text: it holds 3 NUL bytes\n"
        "BIN.DAT:1: warning: \"\u2400\" is not a line type; the line is undefined\n";
    std::string report;
    EXPECT_EQ(RunOn("BIN.DAT", report), 0);
    EXPECT_EQ(report, script);
    EXPECT_EQ(RunOn("X", report), 0);
    EXPECT_EQ(report, "X.CNF:0: warning: the file does not look like text: it holds 2 NUL bytes\n" + script);
}

TEST_F(Check, ALongScriptIsCheckedAsFarAsTheEditorHoldsIt) {
    std::vector<std::string> lines(MaxScriptLines, ">x");
    lines[0] = "?Q";
    lines.insert(lines.begin() + 1, "T;");  // 99 script lines in 100 text lines
    lines.push_back("W;99;;;;");            // line 100: not held, not checked
    std::string report;
    Run(Lines(lines), report);
    EXPECT_EQ(report,
              "S.DAT:101: warning: the file has 100 lines; only the first 99 can be edited, "
              "and only they are checked\n");
}

// ---------------------------------------------------------------------------

TEST(VisibleText, EveryByteShows) {
    // clang-format off
    struct Case {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"abc", "abc"},
        {"A\xFF" "B", "A\u2423B"},
        {"\0"s, "\u2400"},
        {"\t\n\r\x1B", "\u25CB\u25D9\u266A\u2190"},
        {"\x7F\xA8\xB3", "\u2302\u00BF\u2502"},
        {"\xFA", "\u00B7"},   // the middle dot is a byte of its own, not the space mark
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(VisibleText(c.bytes), c.shown) << c.shown;
}

TEST(ValueDisplayText, TheTextTheFormShows) {
    struct Case {
        int record;
        std::string value;
        std::string text;
    } cases[] = {
        {7, "129", "= Last answer was TRUE (YES, Male, or within range)"},
        {7, "", "= Always"},
        {7, "7", "= "},  // names no condition
        {7, "138", "= "},
        {7, "139", "= Always, unless Register already executed"},
        {35, "134", "= Answer from Last Numeric Question (use Minimum/Maximum)"},
        {64, "3", "= Verify PSA Field" + std::string(13, ' ')},  // the list's "Len=" column is cut off
        {79, "-1", "= Caller ID Data"},
        {91, "2", "= Do not Log Caller ID at all"},
        // A value its list does not name shows no description, never the
        // entry after the list or one of another list.
        {91, "-1", "= "},
        {91, "3", "= "},
        {91, "130", "= "},  // a condition's long code, moved into a Log field
        {35, "7", "= "},
        {35, "135", "= "},
        {64, "-1", ""},  // only D and T name -1
        {79, "21", ""},
        {79, "-2", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.record) + " " + c.value);
        FieldView view;
        GetFormField(c.record, view);
        EXPECT_EQ(ValueDisplayText(view, c.value), c.text);
    }
}

class Dump : public ::testing::Test {
protected:
    static std::string Script(const std::string& bytes) {
        std::ostringstream out;
        DumpScriptText(bytes, out);
        return out.str();
    }
};

TEST_F(Dump, ScriptLines) {
    struct Case {
        std::string bytes;
        std::string dump;
    } cases[] = {
        {"", "(no lines)\n"},
        {"\r\n", "Line 1: (empty line)\n"},
        {"#a\r\n\x1A#b\r\n", "Line 1: # = Comment Display\n  Text: a\nAfter the end mark (1Ah)\n  Line 1: #b\n"},
        {"#a\r\n\x1A\x1A#b\r\n#c",
         "Line 1: # = Comment Display\n  Text: a\nAfter the end mark (1Ah)\n"
         "  Line 1: \u2192#b\n  Line 2: #c\n"},
        {"-x\r\n", "Line 1: Undefined\n  As stored: -x\n"},
        {"%\r\n", "Line 1: % = File Display\n  Text:\n"},
        {"J;5\r\n", "Line 1: J = Join Conference\n  Conference: 5\n"},
        // What the values do not tell is shown as the line is stored.
        {"J;5;9\r\n", "Line 1: J = Join Conference\n  Conference: 5\n  As stored: J;5;9\n"},
        {"J;a b\r\n", "Line 1: J = Join Conference\n  Conference: a b\n  As stored: J;a b\n"},
        // A value longer than its field is shown whole.
        {"R;0;123456\r\n",
         "Line 1: R = Register User\n  Condition: 0 = Always\n  Normal Security Level: 123456\n"
         "  Expired Security Level:\n  Days till Expiration:\n  Adj. to Time for Today:\n"
         "  Adj. to Total Files:\n  Adj. to Total Bytes:\n  Adj. to Daily Dl Byte:\n"
         "  Reg Conf List:\n  Exp Conf List:\n  As stored: R;0;123456\n"},
        {"P;2\r\n", "Line 1: P = Pause log file\n  Action: Pause\n  As stored: P;2\n"},
        {"*\r\n", "Line 1: * = Unknown Entry\n"},
        {"*x\r\n", "Line 1: * = Unknown Entry\n  As stored: *x\n"},
        // Labels are laid over each other as on the screen; a value display
        // follows the code it describes; record 8 is not part of R.
        {"R;130;a;b\r\n",
         "Line 1: R = Register User\n"
         "  Condition: 130 = Last answer was FALSE (NO, Female or NOT within range)\n"
         "  Normal Security Level: a\n  Expired Security Level: b\n  Days till Expiration:\n"
         "  Adj. to Time for Today:\n  Adj. to Total Files:\n  Adj. to Total Bytes:\n"
         "  Adj. to Daily Dl Byte:\n  Reg Conf List:\n  Exp Conf List:\n"
         "  As stored: R;130;a;b\n"},
        {"!;7;L\xFFST;;;;\r\n",
         "Line 1: ! = Caller ID Testing\n  Log: 7\n  List of phone numbers to check: L\u2423ST\n"
         "  Script to run if CID Blocked:\n  Script to run if Outside Area:\n"
         "  Script to run if a match is found:\n  Script to run if a match is NOT found:\n"},
        // Hidden fields show only when they hold something.
        {"?Card\r\nC;13;;;;;X.DAT;\r\n",
         "Line 1: ? = Question - Credit Card\n  Question: Card\n  Input Type: C\n  Min Length: 13\n"
         "  (hidden) value 7: X.DAT\n"},
        {"\xA8Q\r\nt;1\r\n",
         "Line 1: \u00BF = Kwestion - Invalid Type\n  Question: Q\n  Input Type: t\n"
         "  As stored (second line): t;1\n"},
        {"?Last", "Line 1: ? = Question - Invalid Type\n  Question: Last\n  Input Type:\n"},
        {"#a\nb\r\n", "Line 1: # = Comment Display\n  Text: a\u25D9b\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(Script(c.bytes), c.dump);
    }
}

TEST_F(Dump, ALongScriptGoesOnPastTheEditorsLines) {
    const std::string dump = Script(Lines(std::vector<std::string>(101, "$")));
    EXPECT_NE(dump.find("Line 99: $"), std::string::npos);
    EXPECT_NE(dump.find("Line 101: $ = Stop Skipping Questions\n"), std::string::npos);
    EXPECT_EQ(dump.find("Line 102"), std::string::npos);
}

TEST_F(Dump, Configurations) {
    ConfigRecord c = BlankConfigRecord();
    StoreFieldValue(FieldTableKind::Config, 3, 0, c.bytes, "START.DAT");
    StoreFieldValue(FieldTableKind::Config, 27, -1, c.bytes, "");
    StoreFieldValue(FieldTableKind::Config, 50, 0, c.bytes, "ID\xFF");
    const std::string bytes = BuildCnfText(c) + "extra\r\n";
    std::ostringstream out;
    DumpConfigText(bytes, out);
    const std::string dump = out.str();
    for (const char* line : {"Reserved\n  Line 1:\n", "Page 1\n   1 Welcome Screen",
                             "   3 Beginning Script File: START.DAT\n", "  27 Log Changes to Callers File: Yes\n",
                             "  29 Write Quests to Answer File: No\n", "  30 Write Quests to Message File: (not set)\n",
                             "  50 Caller ID Search Text 2: ID\u2423\n", "  51 Hex Format 2: No\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line;
    // The hidden places and the heading have no line of their own.
    for (const char* absent : {"  10 ", "  22 ", "  44 "}) EXPECT_EQ(dump.find(absent), std::string::npos) << absent;
    // Lines after the 16th are not part of the configuration.
    ASSERT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 17);
    EXPECT_TRUE(dump.ends_with("  58 Caller ID Log File:\nNot read\n  Line 17: extra\n")) << dump;

    std::ostringstream untagged;
    DumpConfigText("a\r\nb\r\nc;QUERIOSCA\r\n", untagged);
    EXPECT_EQ(untagged.str(),
              "Not a Querioscan configuration: line 3 lacks the \";QUERIOSCAN\" tag\n"
              "  Line 1: a\n  Line 2: b\n  Line 3: c;QUERIOSCA\n");
}

TEST_F(Dump, TheContentDecidesWhatAFileIs) {
    struct Case {
        std::string bytes;
        bool configuration;
    } cases[] = {
        {"a\r\nb\r\n;QUERIOSCAN\r\n", true},
        {"a\r\nb\r\nboard;querioscan\r\n", true},
        {"a\r\nb\r\n  board ;  QUERIOSCAN\r\n", true},
        {"a\r\n;QUERIOSCAN\r\nc\r\n", false},
        {"a\r\nb\r\nQUERIOSCAN\r\n", false},
        {"a\r\nb\r\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsConfigurationText(c.bytes), c.configuration) << c.bytes;

    qstest::TempDir dir;
    DosInitWith("C=" + dir.path, dir.path);
    const std::string cnf = ConfigBytes("S.DAT");
    struct File {
        std::string name, bytes, starts;
    } files[] = {
        {"tagged.dat", cnf, "Reserved\n"},
        {"untagged.cnf", "#x\r\n", "Not a Querioscan configuration"},
        {"plain.dat", "#x\r\n", "Line 1: # = Comment Display\n"},
    };
    for (const File& f : files) {
        dir.Put(f.name, f.bytes);
        std::ostringstream out, err;
        EXPECT_EQ(DumpFile(dir / f.name, out, err), 0);
        EXPECT_TRUE(out.str().starts_with(f.starts)) << f.name << ": " << out.str();
        EXPECT_EQ(err.str(), "");
    }
    std::ostringstream out, err;
    EXPECT_EQ(DumpFile(dir / "none.dat", out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(err.str().starts_with("qsedit: " + (dir / "none.dat") + ": ")) << err.str();
    // A name holding an escape sequence is quoted as glyphs, never sent raw.
    std::ostringstream out2, err2;
    EXPECT_EQ(DumpFile(dir / "\x1b[2Jx.dat", out2, err2), 2);
    EXPECT_EQ(err2.str().find('\x1b'), std::string::npos) << err2.str();
    DosInit();
}

}  // namespace
}  // namespace qs

namespace qs {
namespace {

// A number outside its field's range, which the editor keeps until it is
// changed, is reported.
TEST_F(Check, AConfigurationNumberOutOfRangeIsReported) {
    dir.Put("S.DAT", "#fine\r\n");
    const auto withLine6 = [](const std::string& line6) {
        return "\r\n\r\n;QUERIOSCAN\r\nW\r\n\r\n" + line6 + "\r\n\r\n\r\n\r\n\r\n\r\n\r\nS.DAT\r\n";
    };
    dir.Put("R.CNF", withLine6("25;21"));
    std::string report;
    EXPECT_EQ(RunOn("R", report), 0);
    EXPECT_EQ(report,
              "R.CNF:6: warning: \"Source of Age Data:\" \"25\" is outside its range 0..20\n"
              "R.CNF:6: warning: \"Source of Gender Data:\" \"21\" is outside its range 0..20\n");
    dir.Put("R.CNF", withLine6("20;0"));
    EXPECT_EQ(RunOn("R", report), 0);
    EXPECT_EQ(report, "");
}

// A configuration value longer than its field is reported, with all of it.
TEST_F(Check, AConfigurationValueLongerThanItsFieldIsReported) {
    dir.Put("S.DAT", "#fine\r\n");
    dir.Put("L.CNF",
            "\r\n\r\n;QUERIOSCAN\r\n" + std::string(80, 'W') + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nS.DAT\r\n");
    std::string report;
    EXPECT_EQ(RunOn("L", report), 0);
    EXPECT_EQ(report, "L.CNF:4: warning: \"Welcome Screen to be displayed before continue prompt:\" \"" +
                          std::string(80, 'W') +
                          "\" is longer than its field (76 characters); the editor shows its beginning\n");
}

}  // namespace
}  // namespace qs
