// The map of the scripts a configuration reaches: the tree, its marks, the
// Graphviz form and the command's exit statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/cnf_file.h"
#include "model/script_map.h"
#include "platform/dosfs.h"
#include "shell/map_command.h"
#include "support/dos_tempdir.h"
#include "ui/map_window.h"

namespace qs {
namespace {

// Builds small script trees in a temporary directory that stands in for drive C and checks what
// the map makes of them. Helpers turn line lists and a beginning script into file text, PutTree
// lays out one tree with a case for each mark, and Map returns the exit status with the printed
// text. The later tests feed the map lines from memory, a very deep chain, and keys that pick a
// row in the editor's map window. Files must be put in place before the map is asked for.
std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

// Field 3 of the configuration table holds the beginning script; the rest of the record stays
// blank, so the map has a single root script to follow.
std::string ConfigStarting(std::string_view script) {
    ConfigRecord c = BlankConfigRecord();
    StoreFieldValue(FieldTableKind::Config, 3, 0, c.bytes, script);
    return BuildCnfText(c);
}

class ScriptMapTest : public ::testing::Test {
protected:
    void SetUp() override { DosInitWith("C=" + dir.path, dir.path); }
    void TearDown() override { DosInit(); }
    // Normal output comes first in out and error output after it, so one string serves both the
    // tree comparisons and the searches for messages. Each call replaces what out held.
    int Map(const std::string& name, MapFormat format, std::string& out) {
        std::ostringstream o, e;
        const int rc = PrintScriptMapWith(name, "C:\\", format, o, e);
        out = o.str() + e.str();
        return rc;
    }
    // A chain A -> B -> C that comes back round, a missing script, a label
    // used and one never used, a jump to no label and a skip to a "$".
    void PutTree() {
        dir.Put("X.CNF", ConfigStarting("A.DAT"));
        dir.Put("A.DAT", Lines({"B;0;;;B.DAT;[HERE]", ":HERE", ":NEVER", "B;0;;;GONE.DAT;[NOPE]", "#[SKIP] is text",
                                "W;1;1;5;C.DAT;[SKIP]", "$"}));
        dir.Put("B.DAT", Lines({"B;0;;;C.DAT;"}));
        dir.Put("C.DAT", Lines({"B;0;;;A.DAT;[END]", "B;0;;;B.DAT;"}));
    }
    qstest::TempDir dir;
};

constexpr const char* True = "Script to run if Test is True";

TEST_F(ScriptMapTest, TheTreeShowsEveryScriptOnceWithItsMarks) {
    PutTree();
    std::string out;
    EXPECT_EQ(Map("X", MapFormat::Tree, out), 1);  // a script and a label are missing
    const std::string t = True;
    // clang-format off
    const std::string expected =
        "X.CNF\n"
        "└── A.DAT  (Beginning Script File)\n"
        "    ├── B.DAT  (line 1, " + t + ")\n"
        "    │   └── C.DAT  (line 1, " + t + ")\n"
        "    │       ├── A.DAT  (line 1, " + t + ") [loop]\n"
        "    │       └── B.DAT  (line 2, " + t + ") [loop]\n"
        "    ├── :HERE line 2  (jumped to from line 1)\n"
        "    ├── :NEVER line 3 [unused]\n"
        "    ├── GONE.DAT  (line 4, " + t + ") [missing]\n"
        "    ├── [NOPE]  (line 4, Script to run if Test is False) [label missing]\n"
        "    ├── C.DAT  (line 6, " + t + ") [shown above]\n"
        "    └── $ line 7  (skipped to from line 6)\n";
    // clang-format on
    EXPECT_EQ(out, expected);
}

TEST_F(ScriptMapTest, ExitStatusesFollowTheCheck) {
    dir.Put("OK.CNF", ConfigStarting("ONE.DAT"));
    dir.Put("ONE.DAT", Lines({"B;0;;;TWO.DAT;", "#end"}));
    dir.Put("TWO.DAT", Lines({"#two"}));
    dir.Put("LOOSE.DAT", Lines({"B;0;;;ONE.DAT;"}));
    std::string out;
    EXPECT_EQ(Map("OK", MapFormat::Tree, out), 0) << out;
    EXPECT_NE(out.find("TWO.DAT"), std::string::npos);
    EXPECT_EQ(Map("LOOSE.DAT", MapFormat::Tree, out), 0) << out;  // a script maps on its own
    EXPECT_EQ(out.substr(0, out.find('\n')), "LOOSE.DAT  (Script)");
    // Status 2 means the starting file itself is absent; a gap further down the tree gives 1. A
    // name without an extension is looked up as a configuration, hence the message.
    EXPECT_EQ(Map("NONE", MapFormat::Tree, out), 2);
    EXPECT_NE(out.find("no such configuration file"), std::string::npos);
    EXPECT_EQ(Map("NONE.DAT", MapFormat::Dot, out), 2);
}

TEST_F(ScriptMapTest, TheGraphNamesEachScriptOnce) {
    PutTree();
    std::string out;
    EXPECT_EQ(Map("X", MapFormat::Dot, out), 1);
    EXPECT_EQ(out.rfind("digraph scripts {\n", 0), 0u);
    EXPECT_EQ(out.substr(out.size() - 2), "}\n");
    // One node per script, however often it is named; the missing one dashed.
    for (const char* name : {"\"A.DAT\"", "\"B.DAT\"", "\"C.DAT\""}) {
        // The "[label=" prefix ties the match to an attribute list that opens with the script's
        // name. Searching again from first + 1 finds a second node if there is one.
        const size_t first = out.find("[label=" + std::string(name));
        ASSERT_NE(first, std::string::npos) << name;
        EXPECT_EQ(out.find("[label=" + std::string(name), first + 1), std::string::npos) << name;
    }
    EXPECT_NE(out.find("[label=\"GONE.DAT\", style=dashed, color=red"), std::string::npos);
    EXPECT_NE(out.find("(loop)\", color=blue"), std::string::npos);
    // Only where Graphviz is installed is the output also run through dot, which proves the
    // syntax; elsewhere this part is passed over.
    if (std::system("command -v dot >/dev/null 2>&1") == 0) {
        dir.Put("map.dot", out);
        // The / binds tighter than +, so each path is joined before it is added to the command.
        const std::string cmd = "dot -Tsvg " + dir / "map.dot" + " -o " + dir / "map.svg" + " 2>" + dir / "dot.err";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << qstest::Slurp(dir / "dot.err");
        EXPECT_NE(qstest::Slurp(dir / "map.svg").find("GONE.DAT"), std::string::npos);
    }
}

TEST_F(ScriptMapTest, LinesOpenInTheEditorStandForTheirFile) {
    PutTree();
    const std::vector<ScriptLine> edited{{"B;0;;;NEW.DAT;", ""}};
    MapSources sources;
    sources.programDir = "C:\\";
    const std::string bHost = dir / "B.DAT";
    // The callback hands out a pointer, so edited has to outlive the MapConfiguration call. B.DAT
    // on disk names C.DAT; a row for NEW.DAT, which has no file, can only come from the edited
    // lines.
    sources.openLines = [&](const std::string& host) { return host == bHost ? &edited : nullptr; };
    ConfigRecord config = BlankConfigRecord();
    StoreFieldValue(FieldTableKind::Config, 3, 0, config.bytes, "A.DAT");
    const std::string text = MapAsText(MapConfiguration(config, "X.CNF", sources));
    EXPECT_NE(text.find("NEW.DAT  (line 1, " + std::string(True) + ") [missing]"), std::string::npos) << text;
}

TEST_F(ScriptMapTest, AChainThousandsDeepPrintsInLinearSpace) {
    constexpr int Depth = 5000;
    dir.Put("DEEP.CNF", ConfigStarting("S0.DAT"));
    for (int i = 0; i < Depth; ++i)
        dir.Put("S" + std::to_string(i) + ".DAT",
                i + 1 < Depth ? Lines({"B;0;;;S" + std::to_string(i + 1) + ".DAT;"}) : Lines({"#last"}));
    std::string out;
    EXPECT_EQ(Map("DEEP", MapFormat::Tree, out), 0);
    // The configuration is level 0 and S0.DAT level 1, so S4999.DAT is level 5000.
    EXPECT_NE(out.find("(level 5000) S4999.DAT"), std::string::npos);
    // Four columns of indent per level would add up to about 50 million characters over 5000
    // scripts; the limit here is 1,250,000, so deep rows must give their level as a number.
    EXPECT_LT(out.size(), static_cast<size_t>(Depth) * 250);
}

}  // namespace
}  // namespace qs

#include "support/editor_fixture.h"

namespace qs::testing {
namespace {

std::string MapLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

class MapWindowTest : public EditorTest {};

TEST_F(MapWindowTest, EnterOpensAScriptOrGoesToALine) {
    ConfigRecord c = BlankConfigRecord();
    StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, c.bytes, "TOP.DAT");
    dir.Put("MAP.CNF", BuildCnfText(c));
    dir.Put("TOP.DAT", MapLines({"B;0;;;SUB.DAT;", "#two", ":HERE"}));
    dir.Put("SUB.DAT", MapLines({"#one", "#two", "B;0;;;;[END]"}));
    // The rows: MAP.CNF, TOP.DAT, SUB.DAT (line 1), :HERE line 3 [unused].
    struct Case {
        const char* what;
        // With no script open, two Downs pass from MAP.CNF over TOP.DAT to SUB.DAT, which opens in
        // level 1. From inside TOP.DAT the bar is already on its row, so one Down is enough and
        // SUB.DAT opens in level 2.
        std::vector<KeyCode> keys;
        int level;
        std::string file;
        int line;
    } const cases[] = {
        {"a script from the configuration", {MapKey, Key::Down, Key::Down, Key::Enter}, 1, "SUB.DAT", 1},
        {"a line from the configuration", {MapKey, Key::End, Key::Enter}, 1, "TOP.DAT", 3},
        {"a line of this level", {Key::Enter, Key::Enter, Key::F2, MapKey, Key::End, Key::Enter}, 1, "TOP.DAT", 3},
        // In a script the bar starts on that script's row.
        {"a script in the next level",
         {Key::Enter, Key::Enter, Key::F2, MapKey, Key::Down, Key::Enter},
         2,
         "SUB.DAT",
         1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Levels and keys left from the case before would shift both the level numbers and the
        // keys read, so both are cleared first.
        ResetSessions();
        ClearScriptedKeys();
        ScriptKeys(k.keys);
        std::string name = "MAP.CNF";
        CnfState state = CnfState::Loaded;
        // The editor runs until the scripted keys give out; the exception is the expected end and
        // leaves the levels as they stood for the checks below.
        EXPECT_THROW(ConfigEditor(session, name, state), KeysExhausted);
        // This has to stop the test on failure, since the level is used as an index next.
        ASSERT_EQ(Scripts().level, k.level);
        const EditLevel& level = Scripts().levels[static_cast<size_t>(k.level)];
        EXPECT_NE(level.fileName.find(k.file), std::string::npos) << level.fileName;
        EXPECT_EQ(level.current, k.line);
    }
}

}  // namespace
}  // namespace qs::testing
