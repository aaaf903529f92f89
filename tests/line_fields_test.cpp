// How a changed line and a changed configuration are said, field by field,
// under the labels the forms give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cnf_file.h"
#include "model/line_fields.h"
#include "model/tables.h"

namespace qs {
namespace {

// The rows with the arrow written as "->", so that a case reads as it shows.
std::vector<std::string> Readable(std::vector<std::string> rows) {
    // Each pass replaces the first arrow still in the row and searches again from its start, so
    // the loop ends only because " -> " does not itself contain ChangeArrow. The rows came in by
    // value, so the caller's list is left as it was.
    for (std::string& r : rows)
        for (size_t at; (at = r.find(ChangeArrow)) != std::string::npos;) r.replace(at, ChangeArrow.size(), " -> ");
    return rows;
}

// Every case compares the whole list of rows, so a row too many, a row missing or a changed order
// fails it as surely as a wrong word. In the case of a new type, for example, the row for the line
// type must come first, then the field only the new type has, then the one only the old type had.
TEST(DescribeLineChange, OneRowForEachFieldThatDiffers) {
    struct Case {
        const char* what;
        // The second string of a line is filled only for questions, whose values stand there:
        // "T;2;25" against "T;2;30" gives the one row for Max Length.
        ScriptLine was, now;
        // Empty only when both lines are equal byte for byte. "P;1" against "P;1;" holds the same
        // values and still has to give one sentence.
        std::vector<std::string> rows;
    } const cases[] = {
        {"a coded value, with its description and without the list's note",
         {"C;2;5;10;;", ""},
         {"C;5;5;10;;", ""},
         {"Test Type: 2 = Age Range -> 5 = Times On the System"}},
        {"a long code, and a second field",
         {"R;1;20", ""},
         {"R;130;25", ""},
         {"Condition: 1 = Last answer was TRUE -> 130 = Last answer was FALSE", "Normal Security Level: 20 -> 25"}},
        {"a code no list entry describes is shown bare", {"C;2", ""}, {"C;7", ""}, {"Test Type: 2 = Age Range -> 7"}},
        {"a choice", {"M;1;Y;3;;;;0;0;X", ""}, {"M;1;Y;3;;;;-1;0;X", ""}, {"Rtrn Rcpt: No -> Yes"}},
        {"a free text, quoted", {">Hello", ""}, {">Hello there", ""}, {"Text: \"Hello\" -> \"Hello there\""}},
        {"a text emptied; the label's note is left out",
         {"B;0;;;SUB.DAT;[X]", ""},
         {"B;0;;;;[X]", ""},
         {"Script to run if Test is True: \"SUB.DAT\" -> (empty)"}},
        {"a blank after a name counts",
         {"B;0;;;SUB.DAT;", ""},
         {"B;0;;;SUB.DAT ;", ""},
         {"Script to run if Test is True: \"SUB.DAT\" -> \"SUB.DAT \""}},
        {"a question's second line",
         {"?Your name", "T;2;25;;;;;"},
         {"?Your name", "T;2;30;;;;;"},
         {"Max Length: 25 -> 30"}},
        {"a question's text",
         {"?Your name", "T;2;25"},
         {"?Your full name", "T;2;25"},
         {"Question: \"Your name\" -> \"Your full name\""}},
        {"a new type: values go by their labels, a field only one type has is said so",
         {"C;2;5;10;SUB.PPE;", ""},
         {"B;2;5;10;SUB.DAT;", ""},
         {"Line Type: C = CALL another .PPE -> B = Branch to New Script",
          "Script to run if Test is True: (no such field) -> \"SUB.DAT\"",
          "PPE to execute if Test is True: \"SUB.PPE\" -> (no such field)"}},
        {"a new input type is said by the type; fields left at No say nothing",
         {"?Age", "T;2;25;;;;;"},
         {"?Age", "N;2;25;;;;;"},
         {"Line Type: ? = Question - Text -> ? = Question - Numeric", "Min Answer: (no such field) -> 2",
          "Max Answer: (no such field) -> 25", "Min Length: 2 -> (no such field)",
          "Max Length: 25 -> (no such field)"}},
        {"an empty line given a type",
         {"", ""},
         {"#note", ""},
         {"Line Type: (empty line) -> # = Comment Display", "Text: (no such field) -> \"note\""}},
        {"an undefined line is what it holds", {"xyz", ""}, {"xy", ""}, {"As stored: \"xyz\" -> \"xy\""}},
        {"the same values stored otherwise",
         {"P;1", ""},
         {"P;1;", ""},
         {"The values are the same; only how the line is stored differs."}},
        {"the same line", {"C;2;5;10;;", ""}, {"C;2;5;10;;", ""}, {}},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ does not stop the loop, so the trace is what tells which case a failure
        // belongs to.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Readable(DescribeLineChange(c.was, c.now)), c.rows);
    }
}

// Seven fields are changed in one record, and the rows must come by rising field number (4, 11,
// 12, 27, 30, 43, 48), not in the order the test stores them.
TEST(DescribeConfigChange, OneRowForEachFieldThatDiffers) {
    // A text field takes its value from the last argument; the choice argument is passed as 0.
    auto text = [](ConfigRecord& c, int field, const std::string& value) {
        StoreFieldValue(FieldTableKind::Config, field, 0, c.bytes, value);
    };
    // The reverse of the above: the number carries the choice and the text stays empty. Here -1
    // reads as Yes and 0 as No.
    auto choice = [](ConfigRecord& c, int field, int value) {
        StoreFieldValue(FieldTableKind::Config, field, value, c.bytes, "");
    };
    // Fields 4 and 48 are left blank in the old record, which is why their rows begin with
    // "(empty)".
    ConfigRecord was = BlankConfigRecord();
    text(was, 11, "10");
    text(was, 43, "QSMSG.TXT");
    text(was, 12, "5");
    choice(was, 27, -1);
    choice(was, 30, 1);
    // A record compared with itself gives no rows, so the rows expected below can come only from
    // the changes made to the copy.
    EXPECT_TRUE(DescribeConfigChange(was, was).empty());

    ConfigRecord now = was;
    text(now, 11, "20");      // a number, bare
    text(now, 43, "");        // a text emptied
    text(now, 12, "5 ");      // only a blank after a number: quoted, to be seen
    text(now, 48, "NMBR");    // below a heading, named with it
    text(now, 4, "ANS.TXT");  // a label's note is left out
    choice(now, 27, 0);
    // Field 30 goes from 1, shown as "(not set)", to -1, shown as Yes.
    choice(now, 30, -1);  // three states
    EXPECT_EQ(Readable(DescribeConfigChange(was, now)), (std::vector<std::string>{
                                                            "Answer File: (empty) -> \"ANS.TXT\"",
                                                            "Normal Security Level: 10 -> 20",
                                                            "Expired Security Level: \"5\" -> \"5 \"",
                                                            "Log Changes to Callers File: Yes -> No",
                                                            "Write Quests to Message File: (not set) -> Yes",
                                                            "Message File: \"QSMSG.TXT\" -> (empty)",
                                                            "Caller ID Search Text 1: (empty) -> \"NMBR\"",
                                                        }));
    // The reserved places are no field.
    now = was;
    // The copy was set back to the old record just before, so this is the only difference left;
    // the two records are unequal, yet no row may appear.
    now.reserved[0] = "other";
    EXPECT_TRUE(DescribeConfigChange(was, now).empty());
}

}  // namespace
}  // namespace qs
