/*
 * Feeds argument words to ParseCommandLine and checks the CommandLine it returns: a name, the mono
 * and colour switches, help and version, and an error with a usage flag. Most of the tests run
 * tables of cases, with the joined arguments printed when a check fails. The last test passes the
 * parsed result on to WantTerminalColours, and from there to MonoModeFor, so it covers the whole
 * path from typed words to the display mode.
 */
#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "shell/cmdline.h"

using namespace qs;

namespace {

// The brackets keep blank arguments visible in a failure message: {" ", "second"} prints as "[ ]
// [second] ".
std::string Joined(const std::vector<std::string>& args) {
    std::string joined;
    for (auto& a : args) joined += "[" + a + "] ";
    return joined;
}

}  // namespace

// A switch joined to a name counts only when every part after the first slash is a switch. So
// "test/color/mono" gives "test" with both flags, while "dir/test/MONO" stays whole because "test"
// is not one.
TEST(CommandLineTest, SwitchesAndName) {
    struct Case {
        std::vector<std::string> args;
        // The first word that is neither blank nor a switch; later names are dropped without an
        // error.
        std::string name;
        bool mono, colour;
    } cases[] = {
        {{}, "", false, false},
        {{"test"}, "test", false, false},
        {{"/mono"}, "", true, false},
        {{"/MONO", "/Color"}, "", true, true},
        {{"My.Cnf", "/MONO"}, "My.Cnf", true, false},
        {{"TEST/MONO"}, "TEST", true, false},
        {{"test/color/mono"}, "test", true, true},
        {{"/home/mono"}, "/home/mono", false, false},
        {{"/home/mono/x.cnf"}, "/home/mono/x.cnf", false, false},
        {{"dir/test/MONO"}, "dir/test/MONO", false, false},
        {{"first", "second"}, "first", false, false},
        {{"/COLOR", "name.txt"}, "name.txt", false, true},
        {{"C:\\CNF\\X.CNF/mono"}, "C:\\CNF\\X.CNF", true, false},
        // Blanks before a quoted name are not part of it.
        {{"  DEMO"}, "DEMO", false, false},
        {{"\t ./v1.2/CFG"}, "./v1.2/CFG", false, false},
        {{"   "}, "", false, false},
        {{" ", "second"}, "second", false, false},
        {{" /mono", "x"}, "x", true, false},
        // After "--" a word beginning with "--" is a name; the switches still count.
        {{"--", "--verbose"}, "--verbose", false, false},
        {{"--", "--help", "/mono"}, "--help", true, false},
        {{"-v"}, "-v", false, false},
    };
    for (const Case& c : cases) {
        CommandLine cl = ParseCommandLine(c.args);
        EXPECT_EQ(cl.name, c.name) << Joined(c.args);
        EXPECT_EQ(cl.mono, c.mono) << Joined(c.args);
        EXPECT_EQ(cl.colour, c.colour) << Joined(c.args);
        // Matters most for the row with "--help" after "--", where the word must end up as the
        // name and not as a request for help.
        EXPECT_FALSE(cl.help) << Joined(c.args);
        EXPECT_TRUE(cl.error.empty()) << Joined(c.args);
    }
}

// The file layer takes long host paths; the command line keeps only a bound
// against runaway arguments, and refuses rather than cuts.
TEST(CommandLineTest, LongNamesAreRefusedNotCut) {
    // 311 characters, far below the bound, so it must come back unchanged.
    const std::string deep = "/srv/" + std::string(300, 'd') + "/X.CNF";
    EXPECT_EQ(ParseCommandLine({deep}).name, deep);
    EXPECT_TRUE(ParseCommandLine({deep}).error.empty());
    CommandLine ok = ParseCommandLine({std::string(MaxCommandLineName, 'a')});
    EXPECT_TRUE(ok.error.empty());
    EXPECT_EQ(ok.name.size(), MaxCommandLineName);
    CommandLine bad = ParseCommandLine({std::string(MaxCommandLineName + 1, 'a')});
    // The limit is spelled out as text here, so a different bound in the message needs a change
    // here too.
    EXPECT_NE(bad.error.find("longer than 4096 characters"), std::string::npos) << bad.error;
    EXPECT_FALSE(bad.usage);
}

TEST(CommandLineTest, NamesNoDosPathCanHoldAreRefused) {
    CommandLine cl = ParseCommandLine({"A*B"});
    EXPECT_EQ(cl.error, "the name A*B cannot be used: a DOS name cannot hold \"*\"");
    // A bad name sets only the error; the usage flag goes with unknown options.
    EXPECT_FALSE(cl.usage);
    // Shown on standard error as glyphs: nothing in it reaches the terminal raw.
    cl = ParseCommandLine({"A\x1B[2J"});
    EXPECT_EQ(cl.error, "the name A\u2190[2J cannot be used: a DOS name cannot hold control characters");
    EXPECT_TRUE(ParseCommandLine({"sub/my demo.cnf"}).error.empty());
}

// "--" protects only the words after it, and a valid option does not excuse a bad one beside it.
// Unlike /mono, these options must match in case.
TEST(CommandLineTest, UnknownOptionsAreRefusedWithTheUsage) {
    // clang-format off
    const std::vector<std::string> cases[] = {
        {"--verbose"},
        {"DEMO", "--verbose"},
        {"--help", "--nope"},
        {"--HELP"},
        {"--help=all"},
        {"--version", "---"},
        {"--verbose", "--", "x"},
    };
    // clang-format on
    for (const auto& args : cases) {
        CommandLine cl = ParseCommandLine(args);
        EXPECT_TRUE(cl.usage) << Joined(args);
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(cl.error.rfind("unknown option --", 0), 0u) << Joined(args) << cl.error;
    }
    EXPECT_EQ(ParseCommandLine({"x", "--verbose"}).error, "unknown option --verbose");
}

TEST(CommandLineTest, HelpAndVersion) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"-h"}).help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).version);
    EXPECT_FALSE(ParseCommandLine({"x"}).help);
    EXPECT_FALSE(ParseCommandLine({"--help"}).usage);

    const std::string usage = UsageText();
    for (const char* word : {"/MONO", "/COLOR", "--help", "--version", "BOX", "QSEDIT_DRIVES", "QSEDIT_HOME",
                             "ESCDELAY", "NO_COLOR", "TERM", "DIVUR.CLR"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    EXPECT_NE(usage.find("QSEDIT_HOME when it is set, else the current directory"), std::string::npos);
    // It fits an 80-column terminal.
    std::size_t start = 0;
    // Lengths exclude the newline and are counted in bytes.
    for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, 79u) << usage.substr(start, end - start);
    // start now stands just past the last newline, so any text after it would make the two differ.
    EXPECT_EQ(start, usage.size()) << "ends with a new line";
}

TEST(CommandLineTest, ColourChoice) {
    struct Case {
        std::vector<std::string> args;
        // Null stands for an unset variable, which is distinct from one set to "".
        const char* noColor;
        bool terminalHasColours;
        bool wantColours, mono;
    } cases[] = {
        {{}, nullptr, true, true, false},
        {{}, "", true, true, false},  // an empty NO_COLOR does not count
        {{}, "1", true, false, true},
        {{}, nullptr, false, true, true},  // a terminal without colours
        {{"/mono"}, nullptr, true, true, true},
        {{"/mono"}, "1", true, false, true},
        {{"/color"}, "1", true, true, false},  // /COLOR wins over NO_COLOR
        {{"/color", "/mono"}, "1", true, true, false},
        {{"x/MONO/COLOR"}, "yes", true, true, false},
        {{"/color"}, nullptr, false, true, false},  // the colour set, shown as the terminal can
    };
    for (const Case& c : cases) {
        CommandLine cl = ParseCommandLine(c.args);
        // A null pointer must not be appended to a string, hence the "(unset)" text.
        std::string what = Joined(c.args) + " NO_COLOR=" + (c.noColor ? c.noColor : "(unset)");
        bool want = WantTerminalColours(cl, c.noColor);
        EXPECT_EQ(want, c.wantColours) << what;
        // With NO_COLOR "1" and no switch, want is false and the mode is mono. With /color on a
        // terminal without colours the second argument is false too, yet the switch keeps mono
        // off.
        EXPECT_EQ(MonoModeFor(cl, want && c.terminalHasColours), c.mono) << what;
    }
}
