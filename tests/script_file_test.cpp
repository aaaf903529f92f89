// The script reader and writer, and the splitting of one line into its form
// buffer and the joining back. The fixtures in tests/fixtures/script are
// script files written byte by byte:
//   all_types.dat, questions.dat  every line type and every input type, each
//                                 line already in the form this program writes
//   odd.dat                       lines as a sysop's own editor may leave them
//   question_at_end.dat, bare_lf.dat, ctrl_z.dat, empty.dat
//   long.dat                      120 lines; line 99 is a question
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "model/line_record.h"
#include "model/script_file.h"
#include "model/tables.h"
#include "platform/dosfs.h"
#include "support/dos_tempdir.h"

namespace qs {
namespace {

using namespace std::string_literals;
using Lines = std::vector<ScriptLine>;

std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/tests/fixtures/script/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Printable(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127) {
            out += c;
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += "<";
            out += hex[u >> 4];
            out += hex[u & 15];
            out += ">";
        }
    }
    return out;
}

std::string Printable(const ScriptLine& line) {
    return "{" + Printable(line.first) + " | " + Printable(line.second) + "}";
}

// The texts of lines, without how they ended.
using Texts = std::vector<std::pair<std::string, std::string>>;
Texts TextsOf(const Lines& lines) {
    Texts texts;
    for (const ScriptLine& l : lines) texts.emplace_back(l.first, l.second);
    return texts;
}

// What a line's places hold, value by value: a text as the form holds it,
// a choice as "(yes)" or "(no)".
std::vector<std::string> Values(const LineRecord& line) {
    std::vector<std::string> values;
    for (const FormPlace* p : ValuePlaces(line.form)) {
        if (p->value == ValueKind::Choice) {
            const int16_t v = ChoiceValue(line, p->record);
            values.push_back(v == -1 ? "(yes)" : v == 0 ? "(no)" : "(" + std::to_string(v) + ")");
            continue;
        }
        std::string text = ShownValue(line, p->record);
        while (!text.empty() && text.back() == '\0') text.pop_back();
        values.push_back(text);
    }
    return values;
}

ScriptLine Rewritten(const ScriptLine& line) { return RewrittenLine(OpenLine(line)); }

std::vector<std::string> Printable(const std::vector<std::string>& values) {
    std::vector<std::string> out;
    out.reserve(values.size());
    for (const auto& v : values) out.push_back(Printable(v));
    return out;
}

class ScriptFile : public ::testing::Test {
protected:
};

// ---------------------------------------------------------------------------
// Reading the bytes of a file into lines.

TEST_F(ScriptFile, TextLinesAndQuestionPairs) {
    struct Case {
        std::string bytes;
        Lines lines;
        bool bareLf = false;
    };
    const Case cases[] = {
        {"#a\r\n#b\r\n", {{"#a", ""}, {"#b", ""}}},
        {"#a\r#b", {{"#a", ""}, {"#b", ""}}},  // CR alone ends a line
        {"#a\r\r\n", {{"#a", ""}, {"", ""}}},
        {"\r\n", {{"", ""}}},                              // one empty line, not an empty file
        {"#a\n#b\r\n", {{"#a\n#b", ""}}, true},            // LF alone runs on
        {"#a\r\n\n#b", {{"#a", ""}, {"\n#b", ""}}, true},  // only one LF belongs to the CR
        {"?Q\r\nT;1\r\n#x", {{"?Q", "T;1"}, {"#x", ""}}},
        {"\xA8Q\rY\r", {{"\xA8Q", "Y"}}},
        {"?Q\r\n\r\n#x\r\n", {{"?Q", ""}, {"#x", ""}}},  // an empty second line is taken
        {"?\r\n?\r\n?\r\n", {{"?", "?"}, {"?", ""}}},    // a second line is never a question
        {"?Q", {{"?Q", ""}}},
        {"?Q\r\nT;1\n;2\r\n", {{"?Q", "T;1\n;2"}}, true},
        {" ?Q\r\nT\r\n", {{" ?Q", ""}, {"T", ""}}},  // blank first: no question
        {"\0?Q\r\nT"s, {{"\0?Q"s, ""}, {"T", ""}}},
        {"#\0\xFF\x1B\x80\t\r\n"s, {{"#\0\xFF\x1B\x80\t"s, ""}}},
        {"#a\x1A#b\r\n", {{"#a", ""}}},
        {"#a\r\n\x1A\r\n", {{"#a", ""}}},
        {"?Q\r\n\x1AT\r\n", {{"?Q", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.bytes));
        ScriptBuffer buffer{{{"stale", "stale"}}, "stale"};
        const ScriptReadResult r = ParseScriptText(c.bytes, buffer);
        EXPECT_EQ(r.outcome, ScriptReadOutcome::Read);
        EXPECT_EQ(r.bareLf, c.bareLf);
        EXPECT_EQ(r.fileLines, static_cast<int>(c.lines.size()));
        EXPECT_EQ(TextsOf(buffer.lines), TextsOf(c.lines));
        EXPECT_EQ(buffer.rest, "");
        // Every line keeps how it ended: the file comes back byte for byte.
        EXPECT_EQ(Printable(BuildScriptText(buffer)), Printable(c.bytes));
    }
    for (const std::string& bytes : {""s, "\x1A"s, "\x1A#a\r\n"s}) {
        ScriptBuffer buffer{{{"stale", "stale"}, {"x", ""}}, "stale"};
        const ScriptReadResult r = ParseScriptText(bytes, buffer);
        EXPECT_EQ(r.outcome, ScriptReadOutcome::Empty) << Printable(bytes);
        EXPECT_EQ(r.fileLines, 0);
        EXPECT_EQ(buffer, (ScriptBuffer{{{"", ""}}, "", bytes})) << Printable(bytes);
    }
}

TEST_F(ScriptFile, WhatFollowsACtrlZIsKeptAndWrittenBackLast) {
    // The engine stops at the Ctrl-Z; what comes after it (a sysop's notes,
    // the padding of an old editor) is not shown, and not lost on a save.
    struct Case {
        std::string bytes, tail, written;
    };
    const Case cases[] = {
        {"#a\r\n\x1A", "\x1A", "#a\r\n\x1A"},
        {"#a\r\n>after\r\n\x1A#after ctrlz\r\n", "\x1A#after ctrlz\r\n", "#a\r\n>after\r\n\x1A#after ctrlz\r\n"},
        {"#a\x1A#b\r\n", "\x1A#b\r\n", "#a\x1A#b\r\n"},  // the cut line keeps having no end
        {"#a\r\n\x1A\x1A\x1A", "\x1A\x1A\x1A", "#a\r\n\x1A\x1A\x1A"},
        {"#a\r\n", "", "#a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.bytes));
        ScriptBuffer buffer;
        ParseScriptText(c.bytes, buffer);
        EXPECT_EQ(buffer.tail, c.tail);
        EXPECT_EQ(BuildScriptText(buffer), c.written);
        // Edited, the lines change and the tail stays last.
        buffer.lines[0].first = "#edited";
        EXPECT_TRUE(BuildScriptText(buffer).ends_with(c.tail));
    }
}

TEST_F(ScriptFile, LinesPastTheBufferAreKeptAsBytes) {
    std::string lines98;
    for (int n = 1; n <= 98; ++n) lines98 += "#" + std::to_string(n) + "\r\n";
    struct Case {
        std::string tail;  // from line 99 on
        ScriptLine line99;
        std::string rest;
        int fileLines;
    };
    const Case cases[] = {
        {"#99\r\n", {"#99", ""}, "", 99},
        {"#99", {"#99", ""}, "", 99},
        {"#99\r\n#100\r\n\x1A#junk\r\n", {"#99", ""}, "#100\r\n", 100},
        {"?Q\rT\r#100", {"?Q", "T"}, "#100", 100},
        {"?Q\r\nT\r\n\n#100\r\n?Q\r\n#102", {"?Q", "T"}, "\n#100\r\n?Q\r\n#102", 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.tail));
        ScriptBuffer buffer;
        const ScriptReadResult r = ParseScriptText(lines98 + c.tail, buffer);
        EXPECT_EQ(r.outcome, c.fileLines > MaxScriptLines ? ScriptReadOutcome::TooLong : ScriptReadOutcome::Read);
        EXPECT_EQ(r.fileLines, c.fileLines);
        ASSERT_EQ(buffer.lines.size(), 99u);
        EXPECT_EQ(buffer.lines[97], (ScriptLine{"#98", ""}));
        EXPECT_EQ(TextsOf({buffer.lines[98]}), TextsOf({c.line99}));
        EXPECT_EQ(buffer.rest, c.rest);
        // Nobody sees the rest, so its LF is no reason to warn.
        EXPECT_FALSE(r.bareLf);
    }
}

TEST_F(ScriptFile, BuildWritesLinesThenTheRest) {
    struct Case {
        ScriptBuffer buffer;
        std::string bytes;
    };
    const Case cases[] = {
        {{{{"#a", "not a question: dropped"}, {"", ""}}, ""}, "#a\r\n\r\n"},
        {{{{"?Q", ""}}, ""}, "?Q\r\n\r\n"},
        {{{{"\xA8Q", "Y;1"}, {" ?Q", "dropped"}}, ""}, "\xA8Q\r\nY;1\r\n ?Q\r\n"},
        {{{{"#a", ""}}, "raw\nbytes"}, "#a\r\nraw\nbytes"},
        {{{}, "only\r\n"}, "only\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildScriptText(c.buffer), c.bytes) << Printable(c.bytes);
}

TEST_F(ScriptFile, FixturesReadAndWrittenBack) {
    struct Case {
        const char* file;
        ScriptReadOutcome outcome;
        int fileLines;
        bool bareLf;
        std::string written;  // empty: the bytes of the file itself
    };
    const Case cases[] = {
        {"all_types.dat", ScriptReadOutcome::Read, 22, false, ""},
        {"questions.dat", ScriptReadOutcome::Read, 12, false, ""},
        {"odd.dat", ScriptReadOutcome::Read, 14, false, ""},
        {"bare_lf.dat", ScriptReadOutcome::Read, 2, true, ""},
        {"long.dat", ScriptReadOutcome::TooLong, 120, false, ""},
        // The file lacks the question's second line, and nothing adds one.
        {"question_at_end.dat", ScriptReadOutcome::Read, 2, false, ""},
        {"ctrl_z.dat", ScriptReadOutcome::Read, 2, false, ""},  // what follows the Ctrl-Z comes back too
        {"empty.dat", ScriptReadOutcome::Empty, 0, false, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = FixtureBytes(c.file);
        ScriptBuffer buffer;
        const ScriptReadResult r = ParseScriptText(bytes, buffer);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.fileLines, c.fileLines);
        EXPECT_EQ(r.bareLf, c.bareLf);
        const std::string written = BuildScriptText(buffer);
        EXPECT_EQ(Printable(written), Printable(c.written.empty() ? bytes : c.written));
        // What was written reads back as the same buffer.
        ScriptBuffer again;
        ParseScriptText(written, again);
        EXPECT_EQ(again, buffer);
    }

    ScriptBuffer longFile;
    ParseScriptText(FixtureBytes("long.dat"), longFile);
    ASSERT_EQ(longFile.lines.size(), 99u);
    EXPECT_EQ(longFile.lines[98], (ScriptLine{"?Question 99", "T;1;2;;;;;"}));
    EXPECT_TRUE(longFile.rest.starts_with("#line 100\r\n?Question 101\r\nN;1;9;;;;;\r\n#line 102\r\n"));
    EXPECT_TRUE(longFile.rest.ends_with("#line 119\r\n#line 120"));

    ScriptBuffer odd;
    ParseScriptText(FixtureBytes("odd.dat"), odd);
    const Lines someOdd = {{"", ""}, {" #starts with a blank", ""}, {"\0#starts with a NUL"s, ""}};
    EXPECT_EQ(TextsOf(Lines(odd.lines.begin(), odd.lines.begin() + 3)), TextsOf(someOdd));
    EXPECT_EQ(TextsOf({odd.lines[11], odd.lines[12]}),
              TextsOf({{"?", ""}, {"?Lower-case input letter", "t;3;25;;;;;"}}));
}

// ---------------------------------------------------------------------------
// One line: its form, splitting and joining.

TEST_F(ScriptFile, FormOfALine) {
    struct Case {
        ScriptLine line;
        int form;
    };
    std::vector<Case> cases = {
        {{"", ""}, 0},    {{" R;1", ""}, 0},      {{"\0>"s, ""}, 0},  {{"r;1", ""}, 0},  {{"x", "T"}, 0},
        {{"?Q", ""}, 24}, {{"?Q", "t;1"}, 24},    {{"?Q", " T"}, 24}, {{"?Q", "X"}, 24}, {{"\xA8", ""}, 24},
        {{"?", "V"}, 34}, {{"\xA8Q", "T;1"}, 25}, {{"R", "T"}, 6},
    };
    for (int i = 0; i < 21; ++i) cases.push_back({{std::string(1, LineTypeChars[static_cast<size_t>(i)]), ""}, i + 1});
    for (int i = 0; i < 10; ++i)
        cases.push_back({{"?Q", std::string(1, InputTypeLetters[static_cast<size_t>(i)]) + ";1"}, i + 25});
    for (const Case& c : cases) EXPECT_EQ(FormIndexOfLine(c.line), c.form) << Printable(c.line);

    EXPECT_EQ(FreeTextOf({"", ""}), "");
    EXPECT_EQ(FreeTextOf({">", ""}), "");
    EXPECT_EQ(FreeTextOf({"> a;b \0"s, "x"}), " a;b \0"s);
}

TEST_F(ScriptFile, SplitAndJoinOneLine) {
    const std::string x80(80, 'x');
    struct Case {
        ScriptLine line;
        std::vector<std::string> values;  // in line order, as Values() shows them
        ScriptLine joined;
    };
    // clang-format off
    const Case cases[] = {
        // Record 8 of "R" takes no token and is not written.
        {{"R;5;a;b", ""}, {"5", "a", "b", "", "", "", "", "", "", ""}, {"R;5;a;b;;;;;;;", ""}},
        {{"I;5;F.LST;20", ""}, {"5", "F.LST", "20", "", "", "", "", "", "", "", ""}, {"I;5;F.LST;20;;;;;;;;", ""}},
        // Blanks before a value are skipped, after it kept until written.
        {{"J; \t12  ", ""}, {"12  "}, {"J;12", ""}},
        {{"J;123456", ""}, {"1234"}, {"J;1234", ""}},
        {{"J;A B", ""}, {"A B"}, {"J;A\xFF" "B", ""}},
        {{"J;A\xFF" "B", ""}, {"A\xFF" "B"}, {"J;A\xFF" "B", ""}},
        {{"J;1\0" "2"s, ""}, {"1\0" "2"s}, {"J;1\0" "2"s, ""}},
        {{"J;5;extra;more", ""}, {"5"}, {"J;5", ""}},
        {{"J", ""}, {""}, {"J;", ""}},
        {{"J5;6", ""}, {"6"}, {"J;6", ""}},   // what stands before the first ";" is not a value
        {{"B;1", ""}, {"1", "", "", "", ""}, {"B;1;;;;", ""}},
        // Line choices go by their number.
        {{"M;;;;;;;2;-1;", ""}, {"", "", "", "", "", "", "(yes)", "(yes)", ""}, {"M;;;;;;;1;1;", ""}},
        {{"M;;;;;;;abc;0;", ""}, {"", "", "", "", "", "", "(no)", "(no)", ""}, {"M;;;;;;;0;0;", ""}},
        {{"M;;;;;;; &H1F;&H0", ""}, {"", "", "", "", "", "", "(yes)", "(no)", ""}, {"M;;;;;;;1;0;", ""}},
        {{"P", ""}, {"(no)"}, {"P;0", ""}},
        {{"P;+1", ""}, {"(yes)"}, {"P;1", ""}},
        // The command line is the rest after the fifth ";".
        {{"C;0;1;99;X.PPE;/A;B; C", ""}, {"0", "1", "99", "X.PPE", "/A;B; C"}, {"C;0;1;99;X.PPE;/A;B;\xFF" "C", ""}},
        {{"S;0;;;P.EXE;  two", ""}, {"0", "", "", "P.EXE", "  two"}, {"S;0;;;P.EXE;\xFF\xFFtwo", ""}},
        {{"C;0;;;X.PPE", ""}, {"0", "", "", "X.PPE", ""}, {"C;0;;;X.PPE;", ""}},
        {{"C;;;;;;", ""}, {"", "", "", "", ";"}, {"C;;;;;;", ""}},
        {{"E;0;;;2;" + x80, ""}, {"0", "", "", "(yes)", x80.substr(0, 76)}, {"E;0;;;1;" + x80.substr(0, 76), ""}},
        // Lines without fields.
        {{">  free ; text \0"s, ""}, {}, {">  free ; text \0"s, ""}},
        {{":Start", ""}, {}, {":Start", ""}},
        {{"$;1", ""}, {}, {"$", ""}},
        {{"xyz;1;2", ""}, {}, {"x", ""}},
        {{"", ""}, {}, {"", ""}},
        // Questions: the values are on the second line, the input type first.
        {{"?Q", "D;;;X;01-01-99"}, {"D", "", "", "(yes)", "01-01-99", "", "", ""}, {"?Q", "D;;;1;01-01-99;;;"}},
        {{"?Q", "D;;;\0 ;"s}, {"D", "", "", "(no)", "", "", "", ""}, {"?Q", "D;;;;;;;"}},
        {{"?Q", "N;1;9;;;0;;"}, {"N", "1", "9", "", "", "(yes)", "", ""}, {"?Q", "N;1;9;;;1;;"}},
        {{"?Q", "A;2;;;;\xFF"}, {"A", "2", "", "", "", "(yes)", "", ""}, {"?Q", "A;2;;;;1;;"}},
        {{"? Q ", "T;3; 25 ;;Joe Smith"}, {"T", "3", "25 ", "", "Joe Smith", "", "", ""},
         {"? Q ", "T;3;25;;Joe\xFFSmith;;;"}},
        {{"?Q", "TX;1"}, {"TX", "1", "", "", "", "", "", ""}, {"?Q", "TX;1;;;;;;"}},
        {{"?Q", "t;3;25"}, {"t"}, {"?Q", "t"}},
        {{"?Q", ""}, {""}, {"?Q", ""}},
        {{"\xA8Q", "V;1"}, {"V", "1", "", "", "", "(no)", "", ""}, {"\xA8Q", "V;1;;;;;;"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(Printable(c.line));
        const LineRecord line = OpenLine(c.line);
        EXPECT_EQ(Printable(Values(line)), Printable(c.values));
        const ScriptLine joined = RewrittenLine(line);
        EXPECT_EQ(Printable(joined), Printable(c.joined));
        // The written form is where reading and writing come to rest.
        EXPECT_EQ(Printable(Rewritten(joined)), Printable(joined));
        // Untouched, the line is written as it was read.
        EXPECT_EQ(CloseLine(line), c.line);
    }

    // "R" has no FileName place.
    EXPECT_EQ(ValuePlaceOf(6, FileNameRecord), nullptr);
    EXPECT_NE(ValuePlaceOf(7, FileNameRecord), nullptr);
}

// Every value field of every form holds its own record number (a choice
// alternates Yes and No); the joined line carries each in record order and
// splits back into the same buffer.
TEST_F(ScriptFile, EveryFieldOfEveryFormGoesBothWays) {
    for (int form = 0; form <= 34; ++form) {
        if (IsQuestionType(form)) continue;
        SCOPED_TRACE("form " + std::to_string(form));
        const bool question = GetForm(form).question;
        std::vector<std::string> written;
        std::vector<std::string> shown;
        for (const FormPlace* p : ValuePlaces(form)) {
            const int r = p->record;
            if (p->value == ValueKind::Choice) {
                const bool yes = r % 2 == 0;
                written.push_back(yes ? "1" : question ? "" : "0");
                shown.push_back(yes ? "(yes)" : "(no)");
            } else {
                std::string text = std::to_string(r).substr(0, static_cast<size_t>(p->view.width));
                if (question && p->index == 0)
                    text = form == 24 ? "?" : std::string(1, InputTypeLetters[static_cast<size_t>(form - 25)]);
                written.push_back(text);
                shown.push_back(text);
            }
        }
        const std::string typeChar = form == 0  ? "x"
                                     : question ? "?"
                                                : std::string(1, LineTypeChars[static_cast<size_t>(form - 1)]);
        const bool freeText = (form >= 1 && form <= 5) || form == 20 || question;
        // A question's values are its second line; those of any other line
        // follow its type and free text.
        std::string valueLine = question ? "" : typeChar + (freeText ? "free;text" : "");
        for (size_t k = 0; k < written.size(); ++k) valueLine += (question && k == 0 ? "" : ";") + written[k];
        const ScriptLine line = question ? ScriptLine{"?free;text", valueLine} : ScriptLine{valueLine, ""};
        EXPECT_EQ(FormIndexOfLine(line), form);
        const LineRecord record = OpenLine(line);
        EXPECT_EQ(Printable(Values(record)), Printable(shown));
        EXPECT_EQ(Printable(RewrittenLine(record)), Printable(line));
    }
}

TEST_F(ScriptFile, WrittenFormOfTheFixturesIsKept) {
    std::set<int> forms;
    for (const char* file : {"all_types.dat", "questions.dat"}) {
        ScriptBuffer buffer;
        ParseScriptText(FixtureBytes(file), buffer);
        for (const ScriptLine& line : buffer.lines) {
            const int form = FormIndexOfLine(line);
            forms.insert(form);
            EXPECT_EQ(Printable(Rewritten(line)), Printable(line)) << file;
        }
    }
    std::set<int> all;
    for (int form = 0; form <= 34; ++form)
        if (form != 22 && form != 23) all.insert(form);
    EXPECT_EQ(forms, all);

    // Lines not in written form come to rest after one join.
    for (const char* file : {"odd.dat", "long.dat", "bare_lf.dat"}) {
        ScriptBuffer buffer;
        ParseScriptText(FixtureBytes(file), buffer);
        for (const ScriptLine& line : buffer.lines) {
            const ScriptLine joined = Rewritten(line);
            EXPECT_EQ(Printable(Rewritten(joined)), Printable(joined)) << file;
        }
    }
}

// ---------------------------------------------------------------------------
// On disk: C:\CUR is the current directory.

class ScriptDisk : public ScriptFile {
protected:
    qstest::TempDir tmp;
    void SetUp() override {
        ScriptFile::SetUp();
        tmp.Dir("CUR");
        DosInitWith("C=" + tmp.path, tmp / "CUR");
    }
    void TearDown() override { DosInit(); }
    static constexpr std::string_view ProgDir = "C:\\PROG\\";
    static constexpr std::string_view ScriptDir = "C:\\SCR\\";
};

TEST_F(ScriptDisk, NameIsLookedUpInThreePlaces) {
    tmp.Put("CUR/A.DAT", "#cur A\r\n");
    tmp.Put("PROG/A.DAT", "#prog A\r\n");
    tmp.Put("SCR/A.DAT", "#scr A\r\n");
    tmp.Put("PROG/B.DAT", "#prog B\r\n");
    tmp.Put("SCR/B.DAT", "#scr B\r\n");
    tmp.Put("SCR/S.DAT", "#scr S\r\n");
    tmp.Dir("CUR/D.DAT");  // not a file: the search goes on
    tmp.Put("SCR/D.DAT", "#scr D\r\n");
    tmp.Put("CUR/E.DAT", "");
    struct Case {
        const char* name;
        const char* found;
        ScriptReadOutcome outcome;
        Lines lines;
    };
    const Case cases[] = {
        {"A.DAT", "A.DAT", ScriptReadOutcome::Read, {{"#cur A", ""}}},
        {"B.DAT", "C:\\PROG\\B.DAT", ScriptReadOutcome::Read, {{"#prog B", ""}}},
        {"S.DAT", "C:\\SCR\\S.DAT", ScriptReadOutcome::Read, {{"#scr S", ""}}},
        {"D.DAT", "C:\\SCR\\D.DAT", ScriptReadOutcome::Read, {{"#scr D", ""}}},
        {"E.DAT", "E.DAT", ScriptReadOutcome::Empty, {{"", ""}}},
        {"NEW.DAT", "C:\\PROG\\NEW.DAT", ScriptReadOutcome::New, {{"", ""}}},
        {"SUB\\NEW.DAT", "C:\\PROG\\SUB\\NEW.DAT", ScriptReadOutcome::New, {{"", ""}}},
        {"C:\\CUR\\GONE.DAT", "C:\\CUR\\GONE.DAT", ScriptReadOutcome::New, {{"", ""}}},  // a full path stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        ScriptBuffer buffer{{{"stale", ""}, {"stale", ""}}, "stale"};
        const ScriptReadResult r = ReadScript(name, buffer, ProgDir, ScriptDir);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(name, c.found);
        EXPECT_EQ(buffer, (ScriptBuffer{c.lines, ""}));
        EXPECT_EQ(r.reason, "");
    }
}

TEST_F(ScriptDisk, UnreadableFileGivesAReasonAndAnEmptyBuffer) {
    struct Case {
        std::string name;
        std::string reason;
    };
    std::vector<Case> cases;
    if (geteuid() != 0) {
        // chmod does not keep root out.
        chmod(tmp.Put("CUR/LOCKED.DAT", "#secret\r\n").c_str(), 0);
        cases.push_back({"LOCKED.DAT", "permission denied"});
    }
    // A plain file that fails on its first read.
    if (FileExists("/proc/self/mem")) cases.push_back({"/proc/self/mem", "the disk could not be read"});
    if (cases.empty()) GTEST_SKIP() << "no way to make a file unreadable here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        ScriptBuffer buffer{{{"stale", ""}}, "stale"};
        const ScriptReadResult r = ReadScript(name, buffer, ProgDir, ScriptDir);
        EXPECT_EQ(r.outcome, ScriptReadOutcome::Unreadable);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(buffer, (ScriptBuffer{{{"", ""}}, ""}));
    }
}

// A file read from disk hands its own bytes over as the rest: the lines, the
// rest and the part after 1Ah must be those of the same bytes parsed.
TEST_F(ScriptDisk, ReadFromDiskGivesWhatTheBytesParseTo) {
    std::string lines98;
    for (int n = 1; n <= 98; ++n) lines98 += "#" + std::to_string(n) + "\r\n";
    const std::string cases[] = {
        lines98 + "#99\r\n#100\r\n\x1A#junk\r\n",
        lines98 + "?Q\rT\r#100\r\n#101",
        lines98 + "#99\r\n#100\x1A",
        "#one\r\n\x1Atail",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(Printable(bytes));
        tmp.Put("CUR/X.DAT", bytes);
        std::string name = "X.DAT";
        ScriptBuffer fromDisk, parsed;
        const ScriptReadResult r = ReadScript(name, fromDisk, ProgDir, ScriptDir);
        const ScriptReadResult p = ParseScriptText(bytes, parsed);
        EXPECT_EQ(r.outcome, p.outcome);
        EXPECT_EQ(r.fileLines, p.fileLines);
        EXPECT_EQ(fromDisk, parsed);
    }
}

TEST_F(ScriptDisk, WriteReplacesOrCreatesTheFile) {
    // A long file comes back byte for byte over itself.
    const std::string longBytes = FixtureBytes("long.dat");
    tmp.Put("SCR/LONG.DAT", longBytes);
    std::string name = "LONG.DAT";
    ScriptBuffer buffer;
    ASSERT_EQ(ReadScript(name, buffer, ProgDir, ScriptDir).outcome, ScriptReadOutcome::TooLong);
    WriteResult w = WriteScript(name, buffer);
    ASSERT_TRUE(w.ok) << w.reason;
    EXPECT_EQ(qstest::Slurp(tmp / "SCR/LONG.DAT"), longBytes);

    // A new file is created under the name the read left.
    tmp.Dir("PROG");
    name = "NEW.DAT";
    ASSERT_EQ(ReadScript(name, buffer, ProgDir, ScriptDir).outcome, ScriptReadOutcome::New);
    buffer.lines = {{"?Name", "T;1;25;;;;;"}, {"#Thanks", ""}};
    w = WriteScript(name, buffer);
    ASSERT_TRUE(w.ok) << w.reason;
    EXPECT_EQ(qstest::Slurp(tmp / "PROG/NEW.DAT"), "?Name\r\nT;1;25;;;;;\r\n#Thanks\r\n");

    // Failures say why and leave the disk alone.
    tmp.Dir("CUR/DIR.DAT");
    struct Case {
        const char* name;
        const char* reason;
    };
    const Case failures[] = {
        {"DIR.DAT", "the name is a directory"},
        {"C:\\NOPE\\X.DAT", "the directory does not exist"},
    };
    for (const Case& c : failures) {
        w = WriteScript(c.name, buffer);
        EXPECT_FALSE(w.ok) << c.name;
        EXPECT_EQ(w.reason, c.reason) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "CUR/DIR.DAT"));
    EXPECT_FALSE(std::filesystem::exists(tmp / "NOPE"));
}

}  // namespace
}  // namespace qs
