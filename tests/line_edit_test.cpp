// A script line opened for editing and closed again: what the form shows is
// what is written, and what the user did not change is written as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/line_edit.h"
#include "model/script_file.h"
#include "ui/formfield.h"
#include "model/tables.h"

namespace qs {
namespace {

using namespace std::string_literals;

class LineEditTest : public ::testing::Test {
protected:
};

// The record of the line's form whose value sits at the slot.
int PlaceAt(const LineEdit& e, int slot) {
    const FormDef f = FormOf(e);
    for (int r = f.first; r <= f.last(); ++r)
        if (RecordInLine(r, FormFlags(e.form)) && ScriptFieldTable[r].slot == slot) return r;
    ADD_FAILURE() << "no place at slot " << slot << " in form " << e.form;
    return 0;
}

// What a field visit stores when the user types a text or steps a choice.
void Type(LineEdit& e, int slot, std::string_view text) {
    StoreFieldValue(FieldTableKind::Script, PlaceAt(e, slot), 0, ValuesInUse(e), text);
}

// How a place looks on the screen: a choice as its text, FFh and padding as blanks.
std::string Shown(const LineEdit& e, int record) {
    FieldView view;
    GetFormField(record, view);
    std::string text = CurrentFieldText(view, ValuesInUse(e));
    int selector = 0;
    int16_t value = 0;
    PrepareChoice(selector, value, text, view);
    for (char& c : text)
        if (c == '\xFF' || c == '\0') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

TEST_F(LineEditTest, ALineLeftAloneIsWrittenAsItWas) {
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
    };
    for (const ScriptLine& line : lines) {
        SCOPED_TRACE(line.first + " / " + line.second);
        EXPECT_EQ(CloseLine(OpenLine(line)), line);
    }
}

TEST_F(LineEditTest, OnlyTheChangedValueIsWrittenByTheRules) {
    struct Case {
        ScriptLine line;
        int slot;               // the place the user changes
        std::string typed;
        ScriptLine written;
    } cases[] = {
        // Minimum keeps its five digits, the name its blank.
        {{"B;0;12345;99;x.dat ;", ""}, 80, "98", {"B;0;12345;98;x.dat ;", ""}},
        // What stands after the last place stays, and so do the blanks.
        {{"R;5 ;a ;b;;;;;;;;extra", ""}, 0, "6", {"R;6;a ;b;;;;;;;;extra", ""}},
        // A choice stored as "2" stays "2"; the command line keeps its ";".
        {{"E;0;;;2;cmd;x", ""}, CommandLineSlot, "new;y", {"E;0;;;2;new;y", ""}},
        // The type's own first value ("Bxyz") stays while the type does.
        {{"Bxyz;1;;;", ""}, 4, "3", {"Bxyz;1;3;;;", ""}},
        // A blank typed into a value goes out as FFh.
        {{"?Q", "T;2;25;;Jim;;;"}, 75, "Jim Bob", {"?Q", "T;2;25;;Jim\xFF" "Bob;;;"}},
        // A line with fewer values gets every place written.
        {{"B;0", ""}, 4, "1", {"B;0;1;;;", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.first);
        LineEdit e = OpenLine(c.line);
        Type(e, c.slot, c.typed);
        EXPECT_EQ(CloseLine(e), c.written);
        // Typed back as it was read, the line is the stored one again.
        LineEdit back = OpenLine(c.line);
        Type(back, c.slot, "zz");
        back.line = back.lineOpened;
        back.question = back.questionOpened;
        EXPECT_EQ(CloseLine(back), c.line);
    }
}

TEST_F(LineEditTest, AChangeOfTypeMovesOnlyValuesOfTheSameKind) {
    struct Case {
        ScriptLine line;
        std::string type;
        ScriptLine written;
    } cases[] = {
        // A script name is no choice: "Search CMD.LST" starts No and is written 0.
        {{"B;0;;;ADULT.DAT;x", ""}, "E", {"E;0;;;0;", ""}},
        // A choice is no script name: it starts empty, not as two FFh bytes
        // (the command line is a text, and moves to the text in its slot).
        {{"E;0;;;1;cmd", ""}, "B", {"B;0;;;;cmd", ""}},
        // Test type, minimum and maximum move, as the file had them.
        {{"B;129;12345;99;S.DAT;", ""}, "C", {"C;129;12345;99;S.DAT;", ""}},
        // A command line holding ";" does not move into a place between
        // separators, where it would split in two.
        {{"C;0;;;X.PPE;a;b", ""}, "T", {"T;0;X.PPE;;", ""}},
        // A question's text stays through a change of question type.
        {{"?Ask", "N;1;9"}, "\xA8", {"\xA8" "Ask", "N;1;9;;;;;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.first + " to " + c.type);
        LineEdit e = OpenLine(c.line);
        ChangeLineType(e, c.type);
        EXPECT_EQ(CloseLine(e), c.written);
    }
    LineEdit e = OpenLine({"B;0;;;ADULT.DAT;x", ""});
    ChangeLineType(e, "E");
    EXPECT_EQ(Shown(e, PlaceAt(e, 156)), "No");
}

// Every change of line type and of input type, on lines that hold a value
// in every place: each place shows exactly what a save then reads back, and
// no place shows a value of another kind.
TEST_F(LineEditTest, AfterAnyChangeOfTypeTheFormShowsWhatIsWritten) {
    auto fullLine = [](int form) {
        std::array<uint8_t, LineFormSize> line{};
        std::array<uint8_t, QuestionFormSize> question{};
        const FormDef f = GetForm(form);
        std::span<uint8_t> buffer = f.question ? std::span<uint8_t>(question) : std::span<uint8_t>(line);
        for (int r = f.first; r <= f.last(); ++r) {
            if (!RecordInLine(r, FormFlags(form))) continue;
            const ValueKind kind = KindOfRecord(r);
            std::string text = kind == ValueKind::Number ? "7" : "t" + std::to_string(r);
            // The command line of C, S and E may hold ";".
            if ((FormFlags(form) & LineFlag::RestOfLine) && ScriptFieldTable[r].slot == CommandLineSlot) text += ";x";
            StoreFieldValue(FieldTableKind::Script, r, kind == ValueKind::Choice ? -1 : 0, buffer, text);
        }
        const char type = form >= 24 ? '?' : LineTypeChars[static_cast<size_t>(form - 1)];
        if (form >= 25) buffer[0] = static_cast<uint8_t>(InputTypeLetters[static_cast<size_t>(form - 25)]);
        return JoinLineValues(std::string(1, type), "free", form, line, question);
    };
    auto check = [](const LineEdit& e, int from) {
        const LineEdit again = OpenLine(CloseLine(e));
        ASSERT_EQ(again.form, e.form);
        const FormDef f = FormOf(e);
        for (int r = f.first; r <= f.last(); ++r) {
            if (!RecordInLine(r, FormFlags(e.form))) continue;
            EXPECT_EQ(Shown(again, r), Shown(e, r)) << "record " << r;
            // A value that arrived from the old form came from a place of its kind.
            const std::string shown = Shown(e, r);
            if (KindOfRecord(r) == ValueKind::Text && !shown.empty() && r != f.first) {
                EXPECT_EQ(shown[0], 't') << "record " << r << " from form " << from;
            }
        }
    };
    for (int from = 1; from <= 23; ++from) {
        if (from == 22 || from == 23) continue;
        for (int to = 1; to <= 23; ++to) {
            SCOPED_TRACE("type " + std::to_string(from) + " to " + std::to_string(to));
            LineEdit e = OpenLine(fullLine(from));
            ChangeLineType(e, std::string(1, LineTypeChars[static_cast<size_t>(to - 1)]));
            check(e, from);
        }
    }
    for (int from = 25; from <= 34; ++from) {
        for (int to = 25; to <= 34; ++to) {
            SCOPED_TRACE("input type " + std::to_string(from) + " to " + std::to_string(to));
            LineEdit e = OpenLine(fullLine(from));
            ValuesInUse(e)[0] = static_cast<uint8_t>(InputTypeLetters[static_cast<size_t>(to - 25)]);
            EXPECT_EQ(FollowInputType(e), from != to);
            check(e, from);
        }
    }
}

TEST_F(LineEditTest, AStoredValueTooLongForItsFieldIsMarkedUntilChanged) {
    LineEdit e = OpenLine({"B;0;12345;99;x.dat;", ""});
    const int minimum = PlaceAt(e, 4);
    EXPECT_TRUE(ValueOverflows(e, minimum));
    EXPECT_FALSE(ValueOverflows(e, PlaceAt(e, 80)));
    Type(e, 4, "1");
    EXPECT_FALSE(ValueOverflows(e, minimum));
    EXPECT_TRUE(FreeTextOverflows(OpenLine({">" + std::string(80, 'x'), ""})));
    EXPECT_FALSE(FreeTextOverflows(OpenLine({">" + std::string(76, 'x') + "   ", ""})));
}

}  // namespace
}  // namespace qs
