// A script line opened for editing and closed again: what the form shows is
// what is written, and what the user did not change is written as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/line_record.h"
#include "model/script_file.h"
#include "model/tables.h"

namespace qs {
namespace {

using namespace std::string_literals;

// Records of the forms the cases below name.
constexpr int Condition = 6;       // R
constexpr int BranchMinimum = 36;  // B
constexpr int BranchMaximum = 37;
constexpr int SearchCmdLst = 60;  // E
constexpr int CommandToExecute = 61;
constexpr int TextDefaultAnswer = 103;  // the question of input type T

// How a place looks on the screen: a choice as its text, FFh and padding as blanks.
std::string Shown(const LineRecord& e, int record) {
    std::string text = ShownValue(e, record);
    for (char& c : text)
        if (c == '\xFF' || c == '\0') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST(LineRecordTest, ALineLeftAloneIsWrittenAsItWas) {
    const ScriptLine lines[] = {
        {"B;0;12345;99;x.dat ;", ""},
        {"R;5 ;a ;b;;;;;;;;extra", ""},
        {"Bxyz;1", ""},
        {"E;0;;;2;cmd;with;semis", ""},
        {"?Question  ", "T;2;25;;Jim;;;;more"},
        {"\xA8Kwestion", "t"},
        {">Comment ;x", ""},
        {" blank", ""},
        {"", ""},
        {"M", ""},
        {"?At the end", "", LineEnding::Cr, LineEnding::None},
    };
    for (const ScriptLine& line : lines) {
        SCOPED_TRACE(line.first + " / " + line.second);
        EXPECT_EQ(CloseLine(OpenLine(line)), line);
    }
}

TEST(LineRecordTest, OnlyTheChangedValueIsWrittenByTheRules) {
    // clang-format off
    struct Case {
        ScriptLine line;
        int record;             // the place the user changes
        std::string typed;
        ScriptLine written;
    } cases[] = {
        // Minimum keeps its five digits, the name its blank.
        {{"B;0;12345;99;x.dat ;", ""}, BranchMaximum, "98", {"B;0;12345;98;x.dat ;", ""}},
        // What stands after the last place stays, and so do the blanks.
        {{"R;5 ;a ;b;;;;;;;;extra", ""}, Condition, "6", {"R;6;a ;b;;;;;;;;extra", ""}},
        // A choice stored as "2" stays "2"; the command line keeps its ";".
        {{"E;0;;;2;cmd;x", ""}, CommandToExecute, "new;y", {"E;0;;;2;new;y", ""}},
        // The type's own first value ("Bxyz") stays while the type does.
        {{"Bxyz;1;;;", ""}, BranchMinimum, "3", {"Bxyz;1;3;;;", ""}},
        // A blank typed into a value goes out as FFh.
        {{"?Q", "T;2;25;;Jim;;;"}, TextDefaultAnswer, "Jim Bob", {"?Q", "T;2;25;;Jim\xFF" "Bob;;;"}},
        // A line with fewer values gets every place written.
        {{"B;0", ""}, BranchMinimum, "1", {"B;0;1;;;", ""}},
        // A line written anew ends in CR LF, whatever its end was.
        {{"B;0;1;;;", "", LineEnding::Cr}, BranchMinimum, "2", {"B;0;2;;;", ""}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.first);
        LineRecord e = OpenLine(c.line);
        SetText(e, c.record, c.typed);
        EXPECT_EQ(CloseLine(e), c.written);
        // Typed back as it was read, the line is the stored one again.
        LineRecord back = OpenLine(c.line);
        const std::string read(ValueText(back, c.record));
        SetText(back, c.record, "zz");
        SetText(back, c.record, read);
        EXPECT_EQ(CloseLine(back), c.line);
    }
}

TEST(LineRecordTest, AChangeOfTypeMovesTheValuesTheNewPlacesHoldWhole) {
    // clang-format off
    struct Case {
        ScriptLine line;
        std::string type;
        ScriptLine written;
    } cases[] = {
        // A script name is no choice: "Search CMD.LST" starts No and is written 0.
        {{"B;0;;;ADULT.DAT;x", ""}, "E", {"E;0;;;0;", ""}},
        // A choice is no script name: it starts empty (the command line is
        // a text, and moves to the text that shares its place).
        {{"E;0;;;1;cmd", ""}, "B", {"B;0;;;;cmd", ""}},
        // Test type and maximum move as the file had them; a minimum longer
        // than its field does not.
        {{"B;129;12345;99;S.DAT;", ""}, "C", {"C;129;;99;S.DAT;", ""}},
        // A command line holding ";" does not move into a place between
        // separators, where it would split in two.
        {{"C;0;;;X.PPE;a;b", ""}, "T", {"T;0;X.PPE;;", ""}},
        // A question's text stays through a change of question type.
        {{"?Ask", "N;1;9"}, "\xA8", {"\xA8" "Ask", "N;1;9;;;;;"}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.first + " to " + c.type);
        LineRecord e = OpenLine(c.line);
        ChangeLineType(e, c.type);
        EXPECT_EQ(CloseLine(e), c.written);
    }
    LineRecord e = OpenLine({"B;0;;;ADULT.DAT;x", ""});
    ChangeLineType(e, "E");
    EXPECT_EQ(Shown(e, SearchCmdLst), "No");
}

// A line of the form with a value in every place: a number where the place
// takes one, Yes in a choice, a text naming its record elsewhere.
ScriptLine FullLine(int form) {
    std::string values;
    for (const FormPlace* p : ValuePlaces(form)) {
        std::string text = p->value == ValueKind::Choice ? "1"
                           : p->value == ValueKind::Number || p->value == ValueKind::Code
                               ? "7"
                               : "t" + std::to_string(p->record);
        // The command line of C, S and E may hold ";".
        if (p->value == ValueKind::RestOfLine) text += ";x";
        if (p->index == 0 && form >= 25) text = std::string(1, InputTypeLetters[static_cast<size_t>(form - 25)]);
        if (!(form >= 24 && p->index == 0)) values += FieldSeparator;
        values += text;
    }
    if (form >= 24) return {"?free", values};
    return {std::string(1, LineTypeChars[static_cast<size_t>(form - 1)]) + values, ""};
}

// Every change of line type and of input type, on lines that hold a value
// in every place: each place shows exactly what a save then reads back, and
// no place shows a value of another kind.
TEST(LineRecordTest, AfterAnyChangeOfTypeTheFormShowsWhatIsWritten) {
    auto check = [](const LineRecord& e, int from) {
        const LineRecord again = OpenLine(CloseLine(e));
        ASSERT_EQ(again.form, e.form);
        for (const FormPlace* p : ValuePlaces(e.form)) {
            EXPECT_EQ(Shown(again, p->record), Shown(e, p->record)) << "record " << p->record;
            // A value that arrived from the old form came from a place that
            // holds its kind; a hidden place starts empty.
            const std::string shown = Shown(e, p->record);
            if (!p->shown && from != e.form) {
                EXPECT_EQ(shown, "") << "record " << p->record;
            }
            if (p->value == ValueKind::Text && !shown.empty() && p->index != 0) {
                EXPECT_TRUE(shown[0] == 't' || shown == "7") << "record " << p->record << " from form " << from;
            }
        }
    };
    for (int from = 1; from <= 23; ++from) {
        if (IsQuestionType(from)) continue;
        for (int to = 1; to <= 23; ++to) {
            SCOPED_TRACE("type " + std::to_string(from) + " to " + std::to_string(to));
            LineRecord e = OpenLine(FullLine(from));
            ChangeLineType(e, std::string(1, LineTypeChars[static_cast<size_t>(to - 1)]));
            check(e, from);
        }
    }
    for (int from = 25; from <= 34; ++from) {
        for (int to = 25; to <= 34; ++to) {
            SCOPED_TRACE("input type " + std::to_string(from) + " to " + std::to_string(to));
            LineRecord e = OpenLine(FullLine(from));
            SetText(e, FormOf(e).first, std::string(1, InputTypeLetters[static_cast<size_t>(to - 25)]));
            EXPECT_EQ(FollowInputType(e), from != to);
            check(e, from);
        }
    }
}

TEST(LineRecordTest, AStoredValueTooLongForItsFieldIsMarkedUntilChanged) {
    LineRecord e = OpenLine({"B;0;12345;99;x.dat;", ""});
    EXPECT_TRUE(ValueOverflows(e, BranchMinimum));
    EXPECT_EQ(FiledBytes(e, BranchMinimum), "12345");
    EXPECT_FALSE(ValueOverflows(e, BranchMaximum));
    SetText(e, BranchMinimum, "1");
    EXPECT_FALSE(ValueOverflows(e, BranchMinimum));
    EXPECT_TRUE(FreeTextOverflows(OpenLine({">" + std::string(80, 'x'), ""})));
    EXPECT_FALSE(FreeTextOverflows(OpenLine({">" + std::string(76, 'x') + "   ", ""})));
}

TEST(LineRecordTest, EveryFormHoldsItsValuesInTheRecord) {
    for (int form = 0; form <= 34; ++form) {
        SCOPED_TRACE(form);
        const auto values = ValuePlaces(form);
        EXPECT_LE(values.size(), static_cast<size_t>(MaxLineValues));
        int count = 0;
        for (const FormPlace& p : FormPlaces(form))
            if (p.kind == PlaceKind::Value) {
                EXPECT_EQ(p.index, count++);
            }
        EXPECT_EQ(static_cast<size_t>(count), values.size());
    }
}

}  // namespace
}  // namespace qs
