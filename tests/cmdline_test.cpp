#include <gtest/gtest.h>

#include "platform/dosfs.h"
#include "shell/cmdline.h"

using namespace qs;

TEST(CommandLineTest, SwitchesAndName) {
    struct Case {
        std::vector<std::string> args;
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
    };
    for (const Case& c : cases) {
        CommandLine cl = ParseCommandLine(c.args);
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(cl.name, c.name) << joined;
        EXPECT_EQ(cl.mono, c.mono) << joined;
        EXPECT_EQ(cl.colour, c.colour) << joined;
        EXPECT_TRUE(cl.error.empty()) << joined;
    }
}

TEST(CommandLineTest, LongNamesAreRefusedNotCut) {
    CommandLine ok = ParseCommandLine({std::string(MaxNameLength, 'a')});
    EXPECT_TRUE(ok.error.empty());
    CommandLine bad = ParseCommandLine({std::string(MaxNameLength + 1, 'a')});
    EXPECT_FALSE(bad.error.empty());
}

TEST(CommandLineTest, HelpAndVersion) {
    EXPECT_TRUE(ParseCommandLine({"--help"}).help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).version);
    EXPECT_FALSE(ParseCommandLine({"x"}).help);
}
