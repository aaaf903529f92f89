// A script line while it is being edited: one record that opening a line
// gives and closing it takes back. Everything the form shows comes from here,
// and closing writes exactly that: the values the user changed by the rules
// of the line syntax, every other value as the stored line held it, byte for
// byte (blanks, a text longer than its field, a choice stored as "2", the
// values after the form's last field).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/script_file.h"
#include "model/tables.h"

namespace qs {

// A value moves to another form's place only when the place takes the same
// kind of value; a text in a choice's slot would read as a random Yes.
enum class ValueKind : uint8_t { None, Choice, Number, Text };
ValueKind KindOfRecord(int record);

// One value of the opened line as the file held it.
struct StoredValue {
    uint16_t slot = 0;
    uint8_t width = 0;
    ValueKind kind = ValueKind::None;
    std::string bytes;       // the whole segment between its separators
    bool overflows = false;  // longer than the field can show
};

struct LineEdit {
    ScriptLine stored;        // the line it was opened from
    std::string typeChar;     // 0 or 1 character
    std::string freeText;     // the free text or the question
    int form = 0;             // the form shown (0..34)
    std::array<uint8_t, LineFormSize> line{};
    std::array<uint8_t, QuestionFormSize> question{};   // byte 0: the input type letter

    // What opening found.
    int openedForm = 0;
    std::array<uint8_t, LineFormSize> lineOpened{};
    std::array<uint8_t, QuestionFormSize> questionOpened{};
    std::string head;                  // a field line's first value: its type and what precedes the first ";"
    std::vector<StoredValue> values;   // in the order of the opened form's places
    std::string extra;                 // what follows the last place, from its ";" on
};

LineEdit OpenLine(const ScriptLine& line);
// The stored line for what the form holds: the line it was opened from when
// nothing differs from it.
ScriptLine CloseLine(const LineEdit& edit);

FormDef FormOf(const LineEdit& edit);
std::span<uint8_t> ValuesInUse(LineEdit& edit);
std::span<const uint8_t> ValuesInUse(const LineEdit& edit);

// A new type character: the new form keeps the values whose places take the
// same kind of value in both forms; every other place starts empty, a type
// with a free text takes it from the stored line, and C, S and E start with
// an empty command line.
void ChangeLineType(LineEdit& edit, std::string_view typeChar);
// After the input type field was stored: true when the letter names another
// form, which then holds the values as ChangeLineType moves them.
bool FollowInputType(LineEdit& edit);

// The value the file held for the record's place, when the place still
// holds it unchanged (what a save then writes); null otherwise.
const StoredValue* UnchangedValue(const LineEdit& edit, int record);
// True when the record shows a stored value that does not fit its field.
bool ValueOverflows(const LineEdit& edit, int record);
bool FreeTextOverflows(const LineEdit& edit);
constexpr int FreeTextWidth = 76;

}  // namespace qs
