// Renames worked out before anything changes: which lines of which files
// a label or a script rename changes, and the names it refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/cnf_file.h"
#include "model/rename_plan.h"
#include "model/script_map.h"
#include "platform/dosfs.h"
#include "support/dos_tempdir.h"

namespace qs {
namespace {

std::vector<ScriptLine> ScriptOf(const std::vector<std::string>& texts) {
    std::vector<ScriptLine> lines;
    lines.reserve(texts.size());
    for (const std::string& t : texts) lines.push_back({t, "", LineEnding::CrLf, LineEnding::CrLf});
    return lines;
}

std::vector<int> Numbers(const std::vector<RenamedLine>& lines) {
    std::vector<int> n;
    n.reserve(lines.size());
    for (const RenamedLine& l : lines) n.push_back(l.line);
    return n;
}

const std::vector<ScriptLine> Jumps = ScriptOf({
    "B;0;;;X.DAT;[HERE]",    // 1: to line 3
    "B;0;;;[here];[SKIP]",   // 2: to line 3, in another case
    ":HERE",                 // 3
    "B;0;;;[HERE];",         // 4: to line 7, or from the start to line 3
    ":OTHER",                // 5
    "B;0;;;[OTHER];[HERE]",  // 6
    ":HERE",                 // 7: a second label of the name
});

TEST(LabelRenamePlan, RenamesTheLabelAndTheJumpsThatReachIt) {
    LabelRenamePlan plan = PlanLabelRename(Jumps, 3, "There", false);
    ASSERT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.oldName, "HERE");
    ASSERT_EQ(Numbers(plan.lines), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(plan.lines[0].after.first, "B;0;;;X.DAT;[There]");
    EXPECT_EQ(plan.lines[1].after.first, "B;0;;;[There];[SKIP]");
    EXPECT_EQ(plan.lines[2].after.first, ":There");
    EXPECT_EQ(plan.lines[0].before, Jumps[0]);

    // From the start, lines 4 and 6 reach line 3 too, the first of the two
    // labels of that name.
    plan = PlanLabelRename(Jumps, 3, "THERE", true);
    EXPECT_EQ(Numbers(plan.lines), (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(plan.lines[4].after.first, "B;0;;;[OTHER];[THERE]");

    // Searching down from each jump, the second label is the one below 4 and 6.
    plan = PlanLabelRename(Jumps, 7, "LAST", false);
    EXPECT_EQ(plan.refusal, "");
    EXPECT_EQ(Numbers(plan.lines), (std::vector<int>{4, 6, 7}));
}

TEST(LabelRenamePlan, RefusesNamesTheJumpsCouldNotFindOrTell) {
    struct Case {
        int line;
        std::string name;
        std::string refusal;  // a part of it
    } cases[] = {
        {2, "NEW", "no \":\" label line"},
        {3, "", "needs a name"},
        {3, "   ", "needs a name"},
        {3, "stop", "special action"},
        {3, "SKIPALL", "special action"},
        {3, "TWO WORDS", "blank"},
        {3, "A;B", "\";\""},
        {3, "[A]", "\"[\" or \"]\""},
        {3, "A\x01", "control character"},
        {3, "here", "called HERE already"},
        {3, "other", "Line 5 is a label called OTHER"},
        {3, std::string(77, 'L'), "room for 76"},
        {3, std::string(75, 'L'), "would not fit its field"},
    };
    for (const Case& c : cases) {
        const LabelRenamePlan plan = PlanLabelRename(Jumps, c.line, c.name, false);
        EXPECT_NE(plan.refusal.find(c.refusal), std::string::npos) << c.name << ": " << plan.refusal;
        EXPECT_TRUE(plan.lines.empty()) << c.name;
    }
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

class ScriptRenamePlanTest : public ::testing::Test {
protected:
    void SetUp() override {
        DosInitWith("C=" + dir.path, dir.path);
        // The configuration begins with A, which runs B and D (once in
        // lower case), B runs C and D, C runs D; D is the one renamed.
        dir.Put("A.DAT", Lines({"B;0;;;B.DAT;D.DAT", "?Again", "Y;1;;;;;d.dat;", "#A"}));
        dir.Put("B.DAT", Lines({"#B", "B;0;;;C.DAT;C:\\D.DAT"}));
        dir.Put("C.DAT", Lines({"W;1;1;5;D.DAT;[SKIP]", "B;0;;;SUB\\D.DAT;", "$"}));
        dir.Put("D.DAT", Lines({"#D"}));
        dir.Put("SUB/D.DAT", Lines({"#another D"}));
        config = BlankConfigRecord();
        StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, config.bytes, "A.DAT");
    }
    void TearDown() override { DosInit(); }

    ScriptRenamePlan Plan(std::string_view value, std::string_view name) {
        MapSources sources;
        sources.programDir = "C:\\";
        const ScriptMap map = MapConfiguration(config, "C:\\X.CNF", sources);
        read.clear();
        const ScriptBufferOf bufferOf = [this](const std::string& host) -> const ScriptBuffer* {
            ScriptBuffer& b = read[host];
            if (ReadFoundScript(host, b).outcome == ScriptReadOutcome::Unreadable) return nullptr;
            return &b;
        };
        return PlanScriptRename(ReachedScripts(map), bufferOf, &config, value, name, NameLookup{"C:\\", ""});
    }
    static std::vector<std::string> Files(const ScriptRenamePlan& plan) {
        std::vector<std::string> names;
        for (const ScriptRenameFile& f : plan.files) names.push_back(f.name + ":" + std::to_string(f.lines.size()));
        return names;
    }
    qstest::TempDir dir;
    ConfigRecord config;
    std::map<std::string, ScriptBuffer> read;
};

TEST_F(ScriptRenamePlanTest, EveryLineThatRunsTheFileFollowsAndTheFileIsRenamed) {
    const ScriptRenamePlan plan = Plan("D.DAT", "E.DAT");
    ASSERT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.fromHost, dir / "D.DAT");
    EXPECT_EQ(plan.toHost, dir / "E.DAT");
    EXPECT_EQ(Files(plan), (std::vector<std::string>{"A.DAT:2", "B.DAT:1", "C.DAT:1"}));
    EXPECT_FALSE(plan.configChanges);
    const ScriptRenameFile& a = plan.files[0];
    EXPECT_EQ(a.lines[0].line, 1);
    EXPECT_EQ(a.lines[0].after.first, "B;0;;;B.DAT;E.DAT");
    // A question keeps its text; its second line names the file in lower case.
    EXPECT_EQ(a.lines[1].line, 2);
    EXPECT_EQ(a.lines[1].after.first, "?Again");
    EXPECT_EQ(a.lines[1].after.second, "Y;1;;;;;E.DAT;");
    // A value with a drive keeps it; the other D in SUB is another file.
    EXPECT_EQ(plan.files[1].lines[0].after.first, "B;0;;;C.DAT;C:\\E.DAT");
    EXPECT_EQ(plan.files[2].lines[0].after.first, "W;1;1;5;E.DAT;[SKIP]");
    EXPECT_EQ(plan.values.size(), 3u);
    // The same values renamed in lines as a file has them.
    const std::vector<ScriptLine> renamed = RenameScriptValuesIn(read[dir / "C.DAT"].lines, plan.values);
    EXPECT_EQ(renamed[0].first, "W;1;1;5;E.DAT;[SKIP]");
    EXPECT_EQ(renamed[1], read[dir / "C.DAT"].lines[1]);
}

TEST_F(ScriptRenamePlanTest, TheConfigurationFollowsItsBeginningScript) {
    const ScriptRenamePlan plan = Plan("A.DAT", "START.DAT");
    ASSERT_EQ(plan.refusal, "");
    EXPECT_TRUE(plan.configChanges);
    EXPECT_EQ(plan.configBefore, "A.DAT");
    EXPECT_EQ(plan.configAfter, "START.DAT");
    EXPECT_TRUE(plan.files.empty()) << "no script runs A";
}

TEST_F(ScriptRenamePlanTest, AScriptNoFileHoldsYetIsRenamedInItsLinesAlone) {
    dir.Put("C.DAT", Lines({"B;0;;;GONE.DAT;", "B;0;;;gone.dat;"}));
    const ScriptRenamePlan plan = Plan("GONE.DAT", "HERE.DAT");
    ASSERT_EQ(plan.refusal, "");
    EXPECT_EQ(plan.fromHost, "");
    EXPECT_EQ(Files(plan), (std::vector<std::string>{"C.DAT:2"}));
}

TEST_F(ScriptRenamePlanTest, RefusesNamesThatWouldBreakOrTakeAnotherFile) {
    dir.Put("TAKEN.DAT", "#mine\r\n");
    dir.Put("SUB/ELSE.DAT", "#else\r\n");
    struct Case {
        std::string value, name, refusal;
    } cases[] = {
        {"D.DAT", "", "Type the new name"},
        {"D.DAT", "SUB\\E.DAT", "without a drive or directory"},
        {"D.DAT", "C:E.DAT", "without a drive or directory"},
        {"D.DAT", "E*.DAT", "cannot be a file name"},
        {"D.DAT", "E+.DAT", "is not a valid file name"},
        {"D.DAT", "d.dat", "called D.DAT already"},
        {"D.DAT", "taken.dat", "Another file is called taken.dat already: C:\\TAKEN.DAT"},
        {"D.DAT", "SUB", "Another file is called SUB"},
        {"D.DAT", std::string(63, 'N'), "longer than a DOS path"},  // C:\ and 63 in B.DAT
        {"[HERE]", "X.DAT", "names no script"},
    };
    for (const Case& c : cases) {
        const ScriptRenamePlan plan = Plan(c.value, c.name);
        EXPECT_NE(plan.refusal.find(c.refusal), std::string::npos) << c.name << ": " << plan.refusal;
        EXPECT_TRUE(plan.files.empty() && plan.values.empty()) << c.name;
    }
    // SUB\D.DAT renamed ELSE.DAT would stand beside SUB\ELSE.DAT.
    EXPECT_NE(Plan("SUB\\D.DAT", "ELSE.DAT").refusal.find("Another file is called ELSE.DAT"), std::string::npos);
}

TEST_F(ScriptRenamePlanTest, RefusesWhereALineThatRunsItCannotBeChanged) {
    // Line 100 and after are kept as bytes the editor never opens.
    std::vector<std::string> many(99, "#filler");
    many.push_back("B;0;;;D.DAT;");
    dir.Put("C.DAT", Lines(many));
    EXPECT_NE(Plan("D.DAT", "E.DAT").refusal.find("after line 99"), std::string::npos);

    // A script that cannot be read may run it too.
    ScriptBuffer a;
    ASSERT_NE(ReadFoundScript(dir / "A.DAT", a).outcome, ScriptReadOutcome::Unreadable);
    const std::vector<ReachedScript> scripts = {{dir / "A.DAT", "C:\\A.DAT", true},
                                                {dir / "B.DAT", "C:\\B.DAT", false}};
    const ScriptBufferOf bufferOf = [&a](const std::string&) { return &a; };
    const ScriptRenamePlan plan = PlanScriptRename(scripts, bufferOf, nullptr, "D.DAT", "E.DAT",
                                                   NameLookup{"C:\\", ""});
    EXPECT_NE(plan.refusal.find("C:\\B.DAT cannot be read"), std::string::npos) << plan.refusal;
}

TEST_F(ScriptRenamePlanTest, ARenamedValueMustNotFindAnotherFileFirst) {
    // D is found through the script path only; E.DAT in the current
    // directory would be found first once the lines say E.DAT.
    dir.Put("S/K.DAT", "#k\r\n");
    dir.Put("C.DAT", Lines({"B;0;;;K.DAT;"}));
    dir.Put("E.DAT", "#e\r\n");
    MapSources sources;
    sources.programDir = "C:\\";
    StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptPath, 0, config.bytes, "C:\\S\\");
    const ScriptMap map = MapConfiguration(config, "C:\\X.CNF", sources);
    std::map<std::string, ScriptBuffer> files;
    const ScriptBufferOf bufferOf = [&files](const std::string& host) -> const ScriptBuffer* {
        ReadFoundScript(host, files[host]);
        return &files[host];
    };
    const ScriptRenamePlan plan = PlanScriptRename(ReachedScripts(map), bufferOf, &config, "K.DAT", "E.DAT",
                                                   NameLookup{"C:\\", "C:\\S\\"});
    EXPECT_NE(plan.refusal.find("E.DAT would open C:\\E.DAT"), std::string::npos) << plan.refusal;
}

}  // namespace
}  // namespace qs
