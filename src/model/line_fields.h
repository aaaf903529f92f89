// A script line and a configuration named by their fields, as a reader
// (not the screen) wants them: each value under its label as the form shows
// it, a coded value with its description, a choice as its word. --dump
// prints these, and the changes view says with them what a save changes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/cnf_file.h"
#include "model/field_rules.h"
#include "model/line_record.h"
#include "model/script_file.h"
#include "model/tables.h"

namespace qs {

// One value of a line read into its form, as the form drawing walks it.
struct FormValue {
    FieldView view;
    std::string label;     // the record's label with the label records of its row laid over it
    std::string value;     // the slot's bytes without trailing NULs; a choice as Yes/No/...
    std::string raw;       // the slot's bytes without trailing blanks and NULs (what F2 reads)
    std::string display;   // the value display's text, when one describes this value
    bool described = true; // false when a value display finds no entry for the value
    int position = 0;      // 1-based place among the values the line stores
    bool hidden = false;   // not drawn (row 0), yet part of the line
    bool choice = false;   // a yes/no (or Continue/Pause) place
    bool text = false;     // a place that takes any text (not a number, a code or a choice)
    std::string whole;     // a stored value longer than its field: all of it as stored
};

struct LineForm {
    int typeIndex = 0;
    int formIndex = 0;
    int flags = 0;
    FormDef form;
    LineRecord edit;               // the line opened as the editor opens it
    std::vector<FormValue> values;
};

LineForm ReadLineForm(const ScriptLine& line);

// The range the script editor gives a coded field of the line, and whether
// the value lies in it.
FieldRules CodedRules(const FormValue& v, const LineForm& f);
bool InCodedRange(const FormValue& v, const LineForm& f);

// What the line is: "C = CALL another .PPE", "? = Question - Text",
// "Undefined", "(empty line)".
std::string LineTypeName(const LineForm& f, const ScriptLine& line);

// A stored label as one plain phrase: blank runs made single, no blanks
// before or after it, and no ":" or "=" at its end. The screen pads labels
// to where their fields stand.
std::string CleanLabel(std::string_view label);
// The same without what a label explains in brackets at its end
// ("Script to run if Test is True (YES, Male, or within range)" names the
// field "Script to run if Test is True").
std::string ShortLabel(std::string_view label);

// A configuration field without a value place and without a choice: a
// heading over the fields below it.
bool IsHeadingField(const ConfigFieldDef& d);

// The parts of the configuration's headings that stand over the columns of
// the fields below them ("Caller ID Search Text:" and "Hex Format:").
struct HeadingPart {
    int row;
    int col;
    std::string text;
};
std::vector<HeadingPart> ConfigHeadingParts();
// The label of a configuration field as a reader names it: its own label,
// led by the heading part over its column when it stands below a heading
// ("1:" under "Caller ID Search Text:" reads "Caller ID Search Text 1").
std::string ConfigLabelText(int field, const std::vector<HeadingPart>& headings);

// How one changed script line differs from what it was, field by field, a
// row each: "Test Type: 2 = Age Range \x1A 5 = Times On the System". A new
// type comes first ("Line Type: ..."); a value the other type has no field
// for is said to be in no such field. Rows in CP437, without indent; none
// when the lines are the same. When no value differs, one row says that only
// how the line is stored does.
std::vector<std::string> DescribeLineChange(const ScriptLine& was, const ScriptLine& now);

// The configuration fields that differ, a row each, by their labels:
// "Normal Security Level: 10 \x1A 20". None when no field differs.
std::vector<std::string> DescribeConfigChange(const ConfigRecord& was, const ConfigRecord& now);

// What stands between the old and the new value in those rows: the CP437
// right arrow, which every terminal the screen knows draws.
constexpr std::string_view ChangeArrow = " \x1A ";

}  // namespace qs
