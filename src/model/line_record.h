// A script line as a list of typed places: the one reader and writer of a
// line. Opening a line gives its record, closing the record gives the line
// back. Everything a form shows comes from the record, and closing writes
// exactly that: the values the user changed by the rules of the line syntax,
// every other value as the file held it, byte for byte (blanks, a text
// longer than its field, a choice stored as "2", what follows the form's
// last place).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/field_rules.h"
#include "model/script_file.h"
#include "model/tables.h"

namespace qs {

// What a place of a line takes, and so which values may move into it when
// the line changes its type.
enum class ValueKind : uint8_t {
    Choice,      // yes or no
    Number,      // digits and the few signs its input takes
    Code,        // a number from a list of codes, range-checked
    Text,        // any text that stands between two ";"
    RestOfLine,  // the command line of C, S and E: all the rest of the line, ";" included
};

// How a record of a form takes part in it.
enum class PlaceKind : uint8_t { Static, Display, Label, Value };

// One record of a form as every reader of the form walks it: the screen,
// --check and --dump.
struct FormPlace {
    int record = 0;
    FieldView view;
    std::string label;
    PlaceKind kind = PlaceKind::Label;
    // A value place only:
    ValueKind value = ValueKind::Text;
    int index = -1;      // its place among the line's values, from 0
    bool shown = false;  // drawn; a hidden place still holds its value in the line
    uint32_t mode = 0;   // the input mode its field is edited with
    FieldRules rules;    // and the rules that go with it
};

// The records of a form (0..34) in order, record 8 of an "R" line left out.
// Made once for every form and never changed.
std::span<const FormPlace> FormPlaces(int form);
// The form's value places alone, in the order the line holds them.
std::span<const FormPlace* const> ValuePlaces(int form);
// The value place of a record in a form; null when it is none.
const FormPlace* ValuePlaceOf(int form, int record);

// The input rules the editor gives a record of a form with these line flags:
// the characters its first position takes and the range of a coded value.
FieldRules RulesOfRecord(int record, const FieldView& view, const FormDef& form, int lineFlags);

// The most values a form has (I, Indirect Register User).
constexpr int MaxLineValues = 12;

// One value of a line.
struct LineValue {
    // Where the file had it: the whole stretch between its separators, and
    // within it the value read (leading blanks are no part of a value
    // between separators). Offsets into the stored line.
    bool filed = false;     // false: the line had no value here
    bool inSecond = false;  // in a question's second line
    uint32_t rawAt = 0, rawSize = 0;
    uint32_t at = 0, size = 0;
    int16_t filedChoice = 0;
    // The value set anew, when it is no longer the one read.
    bool typed = false;
    std::string text;
    int16_t choice = 0;
    // The place of the opened form the value was read at; -1 for a place
    // that started empty.
    int from = -1;
};

struct LineRecord {
    ScriptLine stored;     // the line it was opened from
    std::string typeChar;  // 0 or 1 character
    std::string freeText;  // the free text, or the question
    int form = 0;          // the form shown (0..34)
    int openedForm = 0;
    std::string head;   // a field line's first value: its type and what precedes the first ";"
    std::string extra;  // what follows the last place, from its ";" on
    std::array<LineValue, MaxLineValues> values{};  // one for each value place of the form
};

LineRecord OpenLine(const ScriptLine& line);
// The stored line for what the record holds: the line it was opened from
// when nothing differs from it. A line written anew ends in CR LF.
ScriptLine CloseLine(const LineRecord& record);
// The line as the values alone write it: every value by the rules of the
// syntax at most as long as its field, nothing kept of the stored bytes.
ScriptLine RewrittenLine(const LineRecord& record);

FormDef FormOf(const LineRecord& record);
bool IsQuestionRecord(const LineRecord& record);

// The value of a form record, by its record number; a record that is no
// value place of the form shown has the empty value.
// The whole text the place holds (a choice holds none).
std::string_view ValueText(const LineRecord& line, int record);
int16_t ChoiceValue(const LineRecord& line, int record);
// As the form shows it: a choice as its text, a text cut to its field.
std::string ShownValue(const LineRecord& line, int record);
// The same without the blanks and NULs after it.
std::string ShownValueTrimmed(const LineRecord& line, int record);
// True when the place shows a stored value that does not fit its field.
bool ValueOverflows(const LineRecord& line, int record);
// What the file held for the place, between its separators (empty when
// the value is not the one read).
std::string_view FiledBytes(const LineRecord& line, int record);

// The user's input for a place. A value set back to the one read is
// written as the file held it again.
void SetText(LineRecord& line, int record, std::string_view text);
void SetChoice(LineRecord& line, int record, int16_t value);

// A new type character: the new form takes the values its places can hold
// whole (see MovesInto in the source), every other place starts empty, a
// type with a free text takes it from the stored line, and C, S and E start
// with an empty command line.
void ChangeLineType(LineRecord& line, std::string_view typeChar);
// After the input type place was set: true when its letter names another
// form, which then holds the values as ChangeLineType moves them.
bool FollowInputType(LineRecord& line);

bool FreeTextOverflows(const LineRecord& line);
constexpr int FreeTextWidth = 76;

}  // namespace qs
