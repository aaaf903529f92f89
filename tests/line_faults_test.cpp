// Changes of type and of input type, and what a save writes for them.
#include <gtest/gtest.h>

#include <string>

#include "model/line_record.h"
#include "model/script_file.h"
#include "model/tables.h"

namespace qs {

void PrintTo(const ScriptLine& line, std::ostream* os) { *os << '"' << line.first << "\" / \"" << line.second << '"'; }

namespace {

// The line opened, its type or input type changed, a value typed, closed.
ScriptLine Edited(const ScriptLine& line, std::string_view type, char inputType, int record, std::string_view typed) {
    LineRecord e = OpenLine(line);
    if (!type.empty()) ChangeLineType(e, type);
    if (inputType) {
        const int input = FormOf(e).first;
        SetText(e, input, std::string(1, inputType) + std::string(ValueText(e, input).substr(1)));
        FollowInputType(e);
    }
    if (record) SetText(e, record, typed);
    return CloseLine(e);
}

constexpr int ShellCommandLine = 55;

TEST(LineFaults, AChangeOfTypeWritesWhatTheNewFormShows) {
    const std::string x76(76, 'x');
    struct Case {
        const char* what;
        ScriptLine line;
        std::string type;
        char inputType;
        int record;
        std::string typed;
        ScriptLine written;
    } cases[] = {
        // A command line longer than a script name, holding ";", stays behind.
        {"A to T", {"C;;;;;" + x76 + ";y", ""}, "T", 0, 0, "", {"T;;;;", ""}},
        {"A to !", {"C;;;;;" + x76 + ";y", ""}, "!", 0, 0, "", {"!;;;;;;", ""}},
        // A command line led by a blank would lose it between separators.
        {"B", {"C;;;;; x", ""}, "B", 0, 0, "", {"B;;;;;", ""}},
        // The bytes of another type's place are not written for a value typed anew.
        {"C", {"B;;;;; 7", ""}, "S", 0, ShellCommandLine, "7", {"S;;;;;7", ""}},
        // A value that fits its new field moves whole.
        {"D code", {"T;129", ""}, "C", 0, 0, "", {"C;129;;;;", ""}},
        {"D text", {"!;ab", ""}, "D", 0, 0, "", {"D;ab;;", ""}},
        // A number moves into a text, a text into a number when it is one.
        {"E", {"?Q", "N;18;99;;30"}, "", 'T', 0, "", {"?Q", "T;18;99;;30;;;"}},
        {"E back", {"?Q", "T;18;99;;30"}, "", 'N', 0, "", {"?Q", "N;18;99;;30;;;"}},
        {"E no number", {"?Q", "T;18;99;;Jim"}, "", 'N', 0, "", {"?Q", "N;18;99;;;;;"}},
        // A place the new form does not show starts empty.
        {"F", {"?Q", "T;1;2;0;5"}, "", 'N', 0, "", {"?Q", "N;1;2;;5;;;"}},
        // A blank before the input type is the input type: an invalid one,
        // which a change of the question's own type keeps.
        {"blank input type", {"?Q", " D;;;1"}, "\xA8", 0, 0, "", {"\xA8Q", " D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Edited(c.line, c.type, c.inputType, c.record, c.typed), c.written);
    }
}

TEST(LineFaults, UntouchedLinesKeepTheirLineEnds) {
    ScriptBuffer buffer;
    ParseScriptText("#one\r>two\r$\r", buffer);
    ASSERT_EQ(buffer.lines.size(), 3u);
    LineRecord e = OpenLine(buffer.lines[1]);
    e.freeText = "TWO";
    buffer.lines[1] = CloseLine(e);
    EXPECT_EQ(BuildScriptText(buffer), "#one\r>TWO\r\n$\r");
}

}  // namespace
}  // namespace qs
