// The .CNF reader and writer. The expected bytes are written out by hand:
// the fixtures in tests/fixtures/cnf pair a file as a sysop might have it
// (*.cnf) with the file this program must write back after reading it
// (*.out; full.cnf is already in written form and comes back unchanged).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/cnf_file.h"
#include "model/tables.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

std::string FixtureBytes(const std::string& name) {
    std::ifstream in(std::string(QS_SOURCE_DIR) + "/tests/fixtures/cnf/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a field holds: a text without its NUL padding, or a choice's display text.
std::string Field(const ConfigRecord& config, int n) {
    FieldView view;
    std::string text = GetConfigField(n, view, config);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

void SetText(ConfigRecord& config, int n, std::string_view text) {
    StoreFieldValue(FieldTableKind::Config, n, 0, config.bytes, text);
}
void SetChoice(ConfigRecord& config, int n, int value) {
    StoreFieldValue(FieldTableKind::Config, n, value, config.bytes, "");
}
bool IsChoiceField(int n) { return IsChoiceFlags(ConfigFieldTable[n].flags); }

// As "Create NEW .CNF File" starts: all empty and No, the two three-state
// fields not set.
ConfigRecord BlankRecord() {
    ConfigRecord r;
    SetChoice(r, 30, 1);
    SetChoice(r, 32, 1);
    return r;
}

std::vector<std::string> SplitAt(const std::string& text, const std::string& sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t k; (k = text.find(sep, start)) != std::string::npos; start = k + sep.size())
        parts.push_back(text.substr(start, k - start));
    parts.push_back(text.substr(start));
    return parts;
}

// Lines of written bytes; the text must end with CR LF.
std::vector<std::string> WrittenLines(const std::string& bytes) {
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    std::vector<std::string> lines = SplitAt(bytes, "\r\n");
    lines.pop_back();
    return lines;
}

std::string g_messageRow;
void CaptureMessageRow() { g_messageRow = ScreenText(21, 6, static_cast<int>(WrongTagMessage.size())); }

class CnfFileTest : public testing::Test {
protected:
    std::string programDir_;  // where a name not found here is looked for
    void SetUp() override {
        ResetUiState();
        char pattern[] = "/tmp/qscnfXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        DosInitWith("C=" + root_, root_);
        ResetVideo();
        SetScriptMode(true);
        ClearScriptedKeys();
        SetInstantWaits(true);
        g_messageRow.clear();
        AddIdleHook(&CaptureMessageRow);
    }
    void TearDown() override {
        RemoveIdleHook(&CaptureMessageRow);
        ClearScriptedKeys();
        SetScriptMode(false);
        SetInstantWaits(false);
        std::error_code ec;
        fs::remove_all(root_, ec);
        DosInit();
        ResetUiState();
    }
    // rel is a host path below drive C's root.
    void Put(const std::string& rel, const std::string& bytes) {
        fs::create_directories(fs::path(root_ + "/" + rel).parent_path());
        std::ofstream(root_ + "/" + rel, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& rel) {
        std::ifstream in(root_ + "/" + rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ConfigRecord ReadNamed(std::string name, CnfState& state) {
        ConfigRecord config = BlankRecord();
        ReadCnf(name, programDir_, state, config);
        return config;
    }
    std::string root_;
};

// ---------------------------------------------------------------------------
// Where every field lives in the file (line.value, as the catalogue has it).

struct FilePlace {
    int field;
    int line;
    int value;  // 1-based; whole-line fields are value 1 of their line
};
constexpr FilePlace FilePlaces[] = {
    {1, 4, 1},   {2, 12, 1},   {3, 13, 1},   {4, 14, 1},   {5, 11, 1},   {6, 5, 2},    {7, 5, 3},   {8, 9, 1},
    {9, 10, 1},  {11, 5, 4},   {12, 5, 5},   {13, 5, 6},   {14, 5, 10},  {15, 5, 7},   {16, 5, 8},  {17, 5, 9},
    {18, 5, 11}, {19, 5, 12},  {20, 7, 10},  {21, 6, 1},   {23, 5, 1},   {24, 6, 2},   {25, 6, 3},  {26, 6, 4},
    {27, 7, 1},  {28, 7, 7},   {29, 7, 2},   {30, 7, 8},   {31, 7, 4},   {32, 7, 9},   {33, 7, 3},  {34, 7, 5},
    {35, 7, 6},  {36, 8, 1},   {37, 8, 4},   {38, 8, 3},   {39, 8, 2},   {40, 8, 5},   {41, 8, 6},  {42, 15, 2},
    {43, 15, 1}, {45, 16, 2},  {46, 16, 3},  {47, 16, 4},  {48, 16, 5},  {49, 16, 6},  {50, 16, 7}, {51, 16, 8},
    {52, 16, 9}, {53, 16, 10}, {54, 16, 11}, {55, 16, 12}, {56, 16, 13}, {57, 16, 14}, {58, 16, 1},
};
constexpr int WholeLines[] = {4, 9, 10, 11, 12, 13, 14};

bool IsWholeLine(int line) {
    for (int l : WholeLines)
        if (l == line) return true;
    return false;
}

// Every text field holds its own number; every choice is No except `yes`.
ConfigRecord MarkedRecord(int yes) {
    ConfigRecord r;
    for (const FilePlace& p : FilePlaces) {
        if (IsChoiceField(p.field))
            SetChoice(r, p.field, p.field == yes ? -1 : 0);
        else
            SetText(r, p.field, std::to_string(p.field));
    }
    return r;
}

TEST_F(CnfFileTest, EveryFieldIsWrittenAndReadAtItsPlace) {
    std::vector<int> choices;
    for (const FilePlace& p : FilePlaces)
        if (IsChoiceField(p.field)) choices.push_back(p.field);
    ASSERT_EQ(choices.size(), 17u);

    for (int yes : choices) {
        SCOPED_TRACE("Yes in field " + std::to_string(yes));
        // Writing.
        std::vector<std::string> lines = WrittenLines(BuildCnfText(MarkedRecord(yes)));
        ASSERT_EQ(lines.size(), 16u);
        std::vector<std::vector<std::string>> values;
        for (size_t i = 0; i < lines.size(); ++i)
            values.push_back(IsWholeLine(static_cast<int>(i) + 1) ? std::vector{lines[i]} : SplitAt(lines[i], ";"));
        ASSERT_EQ(values[5].size(), 6u);  // the two hidden places end line 6, written empty
        EXPECT_EQ(values[5][4] + values[5][5], "");
        for (const FilePlace& p : FilePlaces) {
            const auto& line = values[static_cast<size_t>(p.line - 1)];
            ASSERT_LT(static_cast<size_t>(p.value - 1), line.size()) << "field " << p.field;
            const std::string want = IsChoiceField(p.field) ? (p.field == yes ? "1" : "0") : std::to_string(p.field);
            EXPECT_EQ(line[static_cast<size_t>(p.value - 1)], want) << "field " << p.field;
        }

        // Reading the same places back, from hand-placed values.
        std::vector<std::vector<std::string>> cells(16);
        cells[2] = {"", "QUERIOSCAN"};
        cells[5].resize(6, "1");  // whatever the hidden places hold is dropped
        for (const FilePlace& p : FilePlaces) {
            auto& line = cells[static_cast<size_t>(p.line - 1)];
            if (line.size() < static_cast<size_t>(p.value)) line.resize(static_cast<size_t>(p.value));
            line[static_cast<size_t>(p.value - 1)] = IsChoiceField(p.field) ? (p.field == yes ? "1" : "0")
                                                                            : std::to_string(p.field);
        }
        std::vector<std::string> fileLines;
        for (const auto& line : cells) {
            std::string joined;
            for (size_t k = 0; k < line.size(); ++k) joined += (k ? ";" : "") + line[k];
            fileLines.push_back(joined);
        }
        ConfigRecord read;
        ASSERT_TRUE(ParseCnfLines(fileLines, read));
        EXPECT_EQ(read, MarkedRecord(yes));
    }
}

// ---------------------------------------------------------------------------
// Round trips of whole files.

TEST_F(CnfFileTest, FilesReadAndWrittenBackGiveTheExpectedBytes) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"full.cnf", "full.cnf"},
        {"messy.cnf", "messy.out"},
        {"short.cnf", "short.out"},
        {"search2.cnf", "search2.out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const std::string expected = FixtureBytes(c.expected);
        Put("IN.CNF", FixtureBytes(c.input));
        CnfState state = CnfState::None;
        std::string name = "C:\\IN.CNF";
        ConfigRecord config = BlankRecord();
        ReadCnf(name, programDir_, state, config);
        EXPECT_EQ(state, CnfState::Loaded);
        EXPECT_EQ(name, "C:\\IN.CNF");
        EXPECT_EQ(BuildCnfText(config), expected);

        // Written over the (often longer) file it came from, then once more
        // from what was written: the written form is stable.
        WriteResult w = WriteCnf(name, config);
        ASSERT_TRUE(w.ok) << w.reason;
        EXPECT_EQ(Get("IN.CNF"), expected);
        ConfigRecord again = BlankRecord();
        ReadCnf(name, programDir_, state, again);
        ASSERT_TRUE(WriteCnf("C:\\OUT.CNF", again).ok);
        EXPECT_EQ(Get("OUT.CNF"), expected);
    }
    EXPECT_EQ(ScriptedKeysLeft(), 0u);
}

// What the user did not change is written as the file had it: every value,
// what follows a line's last value, the lines after the 16th, and the bytes
// from a Ctrl-Z on. Only the changed value (field 1, line 4) is new.
TEST_F(CnfFileTest, ASaveKeepsEverythingTheUserDidNotChange) {
    auto lines = [](const std::string& bytes) {
        std::vector<std::string> out;
        for (size_t pos = 0; pos < bytes.size();) {
            const size_t end = bytes.find("\r\n", pos);
            out.push_back(bytes.substr(pos, end - pos));
            pos = end + 2;
        }
        return out;
    };
    auto join = [](const std::vector<std::string>& ls, size_t count) {
        std::string out;
        for (size_t i = 0; i < count && i < ls.size(); ++i) out += ls[i] + "\r\n";
        return out;
    };
    const std::vector<std::string> full = lines(FixtureBytes("full.cnf"));
    std::vector<std::string> padded = full;
    for (size_t i = 3; i < padded.size(); ++i) padded[i] = "  " + padded[i] + ";extra  " + std::string(100, 'x');
    // clang-format off
    struct Case {
        const char* what;
        std::string bytes;
        size_t linesKept;   // the lines of the file a save writes as they were (all: 16)
        std::string end;    // what the file ends with
    } cases[] = {
        {"as written", join(full, 16), 16, ""},
        {"blanks, long values and extra tokens", join(padded, 16), 16, ""},
        {"lines after the 16th and a Ctrl-Z", join(padded, 16) + "line 17\r\n\x1A" "after\r\n", 16,
         "line 17\r\n\x1A" "after\r\n"},
        {"a Ctrl-Z after line 8", join(full, 8) + "\x1A" "rest;of\r\nit", 8, "\x1A" "rest;of\r\nit"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CnfSource source;
        ConfigRecord config = BlankRecord();
        ASSERT_TRUE(ParseCnfLines(SplitCnfText(c.bytes, &source), config, &source));
        if (c.linesKept == 16) {
            EXPECT_EQ(BuildCnfText(config, &source), c.bytes);
        }
        StoreFieldValue(FieldTableKind::Config, 1, 0, config.bytes, "CHANGED");
        const std::string written = BuildCnfText(config, &source);
        std::vector<std::string> want = lines(c.bytes.substr(0, c.bytes.find('\x1A')));
        want.resize(c.linesKept);
        want[3] = "CHANGED";
        EXPECT_EQ(written.substr(0, join(want, want.size()).size()), join(want, want.size()));
        EXPECT_TRUE(written.ends_with(c.end));
    }
    // The long values are marked on screen until they are changed.
    CnfSource source;
    ConfigRecord config = BlankRecord();
    ASSERT_TRUE(ParseCnfLines(SplitCnfText(join(padded, 16), &source), config, &source));
    EXPECT_TRUE(CnfFieldOverflows(1, config, source));
    EXPECT_TRUE(CnfFieldOverflows(3, config, source));
    StoreFieldValue(FieldTableKind::Config, 3, 0, config.bytes, "NEW.DAT");
    EXPECT_FALSE(CnfFieldOverflows(3, config, source));
    EXPECT_FALSE(CnfFieldOverflows(1, BlankRecord(), CnfSource{}));
}

// A typed value is kept as reading the saved file will give it back.
TEST_F(CnfFileTest, ATypedValueIsKeptAsTheFileWillGiveItBack) {
    // clang-format off
    const struct {
        int field;
        std::string typed, kept;
    } cases[] = {
        {6, "  5", "5"},           // blanks before a value between ";" are not read
        {1, "  WELCOME", "  WELCOME"},   // a whole line keeps them
        {58, " QS LOG", " QS LOG"},      // the caller-ID line writes them as FFh
        {11, "1\xFF" "2", "12"},          // this field drops FFh when read
        {45, "9 1", "9 1"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(CnfValueAsTyped(c.field, c.typed), c.kept) << c.field;
}

TEST_F(CnfFileTest, ValuesAreConvertedAsTheyAreRead) {
    Put("MESSY.CNF", FixtureBytes("messy.cnf"));
    CnfState state = CnfState::None;
    const ConfigRecord c = ReadNamed("C:\\MESSY.CNF", state);
    ASSERT_EQ(state, CnfState::Loaded);

    EXPECT_EQ(c.reserved[0], "Keep\nBBS  ");
    EXPECT_EQ(c.reserved[1].size(), 210u);  // kept whole, far past any slot
    EXPECT_EQ(c.reserved[2], "Old Tag Text  ");
    struct Want {
        int field;
        std::string text;
    };
    // clang-format off
    const Want wants[] = {
        {1, "\tC:\\PCB\\WELCOME.TXT;more  "},   // whole line: ";" and leading tab kept
        {23, "3 "},                              // split value: leading blank skipped
        {6, "10"},                               // ... and a leading tab
        {7, "255"},                              // cut to the width
        {11, "+20"},   {12, "-5"},  {16, ""},    // FFh removed after the third value of line 5
        {13, "12345678"},
        {5, "Thank you for answering; your registration is now complete. See you soon aga"},
        {27, "Yes"},   {29, "Yes"}, {33, "No "}, {31, "No "}, {28, "No "},
        {30, "   "},   {32, "Yes"}, {20, "No "}, {36, "No "}, {39, "Yes"}, {38, "No "},
        {40, "\xFF" "3"},                        // FFh kept off line 16 too
        {58, "QS\xFFLOG.TXT"},                   // line 16: blanks become FFh ...
        {45, "9 1"},                             // ... except in the area code
        {47, "O\xFF"},
        {48, "NMBR\xFF=\xFF"},
        {53, "Yes"},   {57, "No "},
    };
    // clang-format on
    for (const Want& w : wants) EXPECT_EQ(Field(c, w.field), w.text) << "field " << w.field;
    EXPECT_EQ(ScriptPathOf(c), "C:\\PCB\\QS\\");
}

TEST_F(CnfFileTest, ChoiceTextsByTheirNumericValue) {
    struct Case {
        const char* text;
        const char* twoState;    // as field 27 reads it
        const char* threeState;  // as field 30 reads it
    };
    const Case cases[] = {
        {"1", "Yes", "Yes"},    {"2", "Yes", "Yes"},   {"-1", "Yes", "Yes"}, {"+1", "Yes", "Yes"},
        {"&H10", "Yes", "Yes"}, {"5x", "Yes", "Yes"},  {"0", "No ", "No "},  {"x", "No ", "No "},
        {"-0", "No ", "No "},   {"&H0", "No ", "No "}, {"", "No ", "   "},   {"   ", "No ", "   "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("\""s + k.text + "\"");
        const std::string t = k.text;
        std::string line7 = t + ";0;0;0;;;0;";
        line7 += t;
        line7 += ";0;0";
        std::vector<std::string> lines = {"", "", ";QUERIOSCAN", "", "", "", line7};
        ConfigRecord c;
        ASSERT_TRUE(ParseCnfLines(lines, c));
        EXPECT_EQ(Field(c, 27), k.twoState);
        EXPECT_EQ(Field(c, 30), k.threeState);
    }
    // An out-of-range value in a slot is shown as Yes and written so.
    EXPECT_EQ(ChoiceFileText(-1), "1");
    EXPECT_EQ(ChoiceFileText(0), "0");
    EXPECT_EQ(ChoiceFileText(1), "");
    EXPECT_EQ(ChoiceFileText(7), "1");
}

TEST_F(CnfFileTest, LineThreeMustCarryTheTag) {
    struct Case {
        std::vector<std::string> lines;
        bool tagged;
        const char* reserved3;  // when tagged
    };
    const Case cases[] = {
        {{"a", "b", ";QUERIOSCAN"}, true, ""},
        {{"a", "b", ";querioscan"}, true, ""},
        {{"a", "b", "; \t QuerioScan;ignored;too"}, true, ""},
        {{"a", "b", "  v1 ;QUERIOSCAN"}, true, "v1 "},
        {{"a", "b", ";QUERIOSCAN "}, false, ""},
        {{"a", "b", ";QUERIOSCANX;"}, false, ""},
        {{"a", "b", ";QUERIO SCAN"}, false, ""},
        {{"a", "b", "QUERIOSCAN"}, false, ""},
        {{"a", "b", ""}, false, ""},
        {{"a", "b"}, false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.lines.size() > 2 ? "\"" + k.lines[2] + "\"" : "two lines");
        ConfigRecord c = BlankRecord();
        c.reserved[2] = "before";
        SetText(c, 1, "KEEP");
        std::vector<std::string> lines = k.lines;
        lines.resize(16, "");
        lines[3] = "WELCOME";
        EXPECT_EQ(ParseCnfLines(lines, c), k.tagged);
        EXPECT_EQ(c.reserved[0], "a");
        EXPECT_EQ(c.reserved[1], "b");
        EXPECT_EQ(c.reserved[2], k.tagged ? k.reserved3 : "before");
        EXPECT_EQ(Field(c, 1), k.tagged ? "WELCOME" : "KEEP");
    }
}

TEST_F(CnfFileTest, WrongTagIsReportedAndLeavesTheRest) {
    Put("WRONG.CNF", FixtureBytes("wrongtag.cnf"));
    ConfigRecord c = BlankRecord();
    c.reserved[2] = "old3";
    SetText(c, 1, "KEEP");
    SetText(c, 2, "C:\\OLD ");
    const ConfigRecord before = c;
    CnfState state = CnfState::Loaded;
    std::string name = "C:\\WRONG.CNF";
    // The reader only reports; telling the user is the editor's part (no key
    // is scripted, so a message box here would throw).
    EXPECT_EQ(ReadCnf(name, programDir_, state, c), CnfReadOutcome::WrongTag);

    EXPECT_EQ(state, CnfState::None);
    EXPECT_EQ(c.reserved[0], "My BBS");
    EXPECT_EQ(c.reserved[1], "second line");
    ConfigRecord rest = c;
    rest.reserved[0] = before.reserved[0];
    rest.reserved[1] = before.reserved[1];
    EXPECT_EQ(rest, before);
    EXPECT_EQ(ScriptPathOf(c), "C:\\OLD\\");  // follows field 2 all the same
}

// ---------------------------------------------------------------------------
// New files and name resolution.

TEST_F(CnfFileTest, NameNotFoundStartsANewConfiguration) {
    programDir_ = "C:\\BBS\\";
    CnfState state = CnfState::None;
    std::string name = "NEW.CNF";
    ConfigRecord c = BlankRecord();
    ReadCnf(name, programDir_, state, c);  // no key scripted: a message would throw
    EXPECT_EQ(state, CnfState::Loaded);
    EXPECT_EQ(name, "C:\\BBS\\NEW.CNF");
    ASSERT_TRUE(WriteCnf("C:\\NEW.CNF", c).ok);
    EXPECT_EQ(Get("NEW.CNF"), FixtureBytes("new.out"));

    struct Case {
        const char* name;
        const char* resolved;
        const char* scriptFile;
    };
    const Case cases[] = {
        {"C:\\CNF\\my.cnf", "C:\\CNF\\my.cnf", "my.DAT"},  // anchored: used as it stands
        {"\\NOPE.CNF", "\\NOPE.CNF", "NOPE.DAT"},
        {"sub/DEEP.CNF", "sub/DEEP.CNF", "DEEP.DAT"},  // a host path: from the current directory
        {"C:ODD.CNF", "C:ODD.CNF", "ODD.DAT"},
        {"NOEXT", "C:\\BBS\\NOEXT", "NOEXT.DAT"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ConfigRecord d = BlankRecord();
        d.reserved[0] = "R";
        SetText(d, 1, "KEEP");
        SetText(d, 2, "C:\\ELSEWHERE");
        name = k.name;
        ReadCnf(name, programDir_, state, d);
        EXPECT_EQ(name, k.resolved);
        EXPECT_EQ(Field(d, 3), k.scriptFile);
        EXPECT_EQ(Field(d, 2), "C:\\BBS\\");
        // A new file starts blank: nothing of the record it replaces stays.
        EXPECT_EQ(Field(d, 1), "");
        EXPECT_EQ(d.reserved[0], "");
    }
}

TEST_F(CnfFileTest, FileIsLookedForHereThenInProgramDir) {
    DosInitWith("C=" + root_, root_ + "/CUR");
    fs::create_directories(root_ + "/CUR");
    // The file goes to one place; the place searched after it holds a file
    // without the tag, which must not be the one read.
    const char* places[] = {"CUR/A.CNF", "PROG/A.CNF"};
    const char* resolved[] = {"A.CNF", "C:\\PROG\\A.CNF"};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(places[k]);
        for (const char* p : places) fs::remove(root_ + "/" + p);
        Put(places[k], FixtureBytes("full.cnf"));
        for (int later = k + 1; later < 2; ++later) Put(places[later], FixtureBytes("wrongtag.cnf"));
        programDir_ = "C:\\PROG\\";
        CnfState state = CnfState::None;
        std::string name = "A.CNF";
        ConfigRecord c = BlankRecord();
        ReadCnf(name, programDir_, state, c);
        EXPECT_EQ(name, resolved[k]);
        EXPECT_EQ(state, CnfState::Loaded);
        EXPECT_EQ(Field(c, 3), "START.DAT");
        EXPECT_EQ(ScriptPathOf(c), "C:\\PCB\\QS\\");
    }
}

// ---------------------------------------------------------------------------
// Line 16: blanks typed into any of its values go out as FFh, and the line
// (and the file) ends before the first empty search text 2-5.

TEST_F(CnfFileTest, LineSixteenIsBlankProtectedAndEndsAtAnEmptySearchText) {
    std::vector<std::string> lines = WrittenLines(FixtureBytes("full.cnf"));
    ConfigRecord full;
    ASSERT_TRUE(ParseCnfLines(lines, full));
    const std::string head = "C:\\PCB\\QSCID.LOG;416;P;O;";
    struct Case {
        int field;
        const char* text;
        std::string line16;
    };
    const Case cases[] = {
        {48, "   ", head + ";0;NUMBER:\xFF;1;CID:;0;5;1;CALLER\xFF#;0"},  // search text 1 may be empty
        {50, "   ", head + "NMBR\xFF=\xFF;0"},                            // blanks only count as empty
        {52, "", head + "NMBR\xFF=\xFF;0;NUMBER:\xFF;1"},
        {54, "", head + "NMBR\xFF=\xFF;0;NUMBER:\xFF;1;CID:;0"},
        {56, "", head + "NMBR\xFF=\xFF;0;NUMBER:\xFF;1;CID:;0;5;1"},
        {58, "", ";416;P;O;NMBR\xFF=\xFF;0;NUMBER:\xFF;1;CID:;0;5;1;CALLER\xFF#;0"},
        {48, "NO. = ", head + "NO.\xFF=;0;NUMBER:\xFF;1;CID:;0;5;1;CALLER\xFF#;0"},
        {58, "C:\\MY LOG", "C:\\MY\xFFLOG;416;P;O;NMBR\xFF=\xFF;0;NUMBER:\xFF;1;CID:;0;5;1;CALLER\xFF#;0"},
        {46, " P", "C:\\PCB\\QSCID.LOG;416;\xFFP;O;NMBR\xFF=\xFF;0;NUMBER:\xFF;1;CID:;0;5;1;CALLER\xFF#;0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.field) + " = \"" + k.text + "\"");
        ConfigRecord c = full;
        SetText(c, k.field, k.text);
        std::vector<std::string> want = lines;
        want[15] = k.line16;
        EXPECT_EQ(WrittenLines(BuildCnfText(c)), want);
    }
}

// ---------------------------------------------------------------------------
// Input that is no configuration at all.

TEST_F(CnfFileTest, JunkInputNeverBreaksTheReader) {
    std::string binary;
    uint32_t seed = 12345;
    for (int i = 0; i < 65536; ++i) {
        seed = seed * 1103515245u + 12345u;
        binary += static_cast<char>(seed >> 24);
    }
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"binary bytes", binary},
        {"NUL bytes", std::string(4096, '\0')},
        {"10 MB line", std::string(10u << 20, 'A')},
        {"two lines", "QUERIOSCAN\r\n;QUERIOSCAN\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Put("JUNK.CNF", k.bytes);
        CnfState state = CnfState::Loaded;
        std::string name = "C:\\JUNK.CNF";
        ConfigRecord config = BlankRecord();
        EXPECT_EQ(ReadCnf(name, programDir_, state, config), CnfReadOutcome::WrongTag);
        EXPECT_EQ(state, CnfState::None);
    }

    // Tagged, with NULs in values and a 10 MB line 16.
    const std::string tail(10u << 20, 'x');
    Put("BIG.CNF",
        "\0\r\n\r\n\0;QUERIOSCAN;\0\r\nA\0B\0\0\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"s + tail + "\r\n");
    CnfState state = CnfState::None;
    const ConfigRecord c = ReadNamed("C:\\BIG.CNF", state);
    ASSERT_EQ(state, CnfState::Loaded);
    const std::string want =
        "\r\n\r\n;QUERIOSCAN\r\nA\0B\r\n;;;;;;;;;;;\r\n;;;;;\r\n0;0;0;0;;;0;;;0\r\n0;0;0;;;\r\n"
        "\r\n\r\n\r\n\r\n\r\n\r\n;0\r\n"s +
        std::string(76, 'x') + ";;;;;0\r\n";
    EXPECT_EQ(BuildCnfText(c), want);
}

TEST_F(CnfFileTest, ADirectoryNamedLikeTheFileIsANewFileThatCannotBeWritten) {
    fs::create_directories(root_ + "/DIR.CNF");
    Put("DIR.CNF/KEEP.TXT", "kept");
    CnfState state = CnfState::None;
    std::string name = "C:\\DIR.CNF";
    ConfigRecord c = BlankRecord();
    ReadCnf(name, programDir_, state, c);
    EXPECT_EQ(state, CnfState::Loaded);
    EXPECT_EQ(Field(c, 3), "DIR.DAT");
    const WriteResult w = WriteCnf(name, c);
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.reason.empty());
    EXPECT_EQ(Get("DIR.CNF/KEEP.TXT"), "kept");
}

// ---------------------------------------------------------------------------
// Write failures: each must hold even for root, who passes every
// permission check.

TEST_F(CnfFileTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    ConfigRecord c;
    ASSERT_TRUE(ParseCnfLines(WrittenLines(FixtureBytes("messy.out")), c));

    Put("PLAIN.TXT", "plain");
    fs::create_directories(root_ + "/ADIR");
    Put("ADIR/INSIDE.TXT", "inside");
    for (const char* target : {"C:\\PLAIN.TXT\\A.CNF", "C:\\ADIR"}) {
        SCOPED_TRACE(target);
        const WriteResult w = WriteCnf(target, c);
        EXPECT_FALSE(w.ok);
        EXPECT_FALSE(w.reason.empty());
        EXPECT_EQ(w.reason.find_first_of("0123456789"), std::string::npos) << w.reason;
    }
    EXPECT_EQ(Get("PLAIN.TXT"), "plain");
    EXPECT_EQ(Get("ADIR/INSIDE.TXT"), "inside");

    // A write that fails part way (the file size limit stops it after a few
    // bytes): the old configuration must survive whole, with no leftovers.
    const std::string old = FixtureBytes("full.cnf");
    Put("OLD.CNF", old);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto previous = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const WriteResult w = WriteCnf("C:\\OLD.CNF", c);
    setrlimit(RLIMIT_FSIZE, &saved);  // before anything is reported
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.reason.empty());
    EXPECT_EQ(Get("OLD.CNF"), old);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root_)) ++entries;
    EXPECT_EQ(entries, 3);  // PLAIN.TXT, ADIR, OLD.CNF
}

}  // namespace
}  // namespace qs
