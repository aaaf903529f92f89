// A script line and a configuration named by their fields, as a reader
// (not the screen) wants them: each value under its label as the form shows
// it, a coded value with its description, a choice as its word. --dump
// prints these, and the changes view says with them what a save changes.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "model/line_record.h"
#include "model/script_file.h"
#include "model/tables.h"

namespace qs {

// A stored label as one plain phrase: blank runs made single, no blanks
// before or after it, and no ":" or "=" at its end. The screen pads labels
// to where their fields stand.
std::string CleanLabel(std::string_view label);
// The same without what a label explains in brackets at its end
// ("Script to run if Test is True (YES, Male, or within range)" names the
// field "Script to run if Test is True").
std::string ShortLabel(std::string_view label);

// What the walk of a form gives every line of that form: each value's label
// as the screen reads it (a label record on the row of a field's label
// continues that label: "Script to run if" + "if Test is True ..."), as the
// dump names it, as the changes name it, and the value display that
// describes the form's first value. Made once for every form.
struct FormReading {
    std::vector<std::string> labels;      // by value place
    std::vector<std::string> dumpLabels;  // cleaned; "value N" for none; "(hidden) " before a hidden one
    std::vector<std::string> names;       // the same with ShortLabel
    const FormPlace* display = nullptr;
};
const FormReading& ReadingOf(int form);

// The description the form's value display gives its first value, and
// whether it names the value at all.
struct Described {
    std::string text;
    bool names = true;
};
// The value display's text for the form's first value, as the screen shows it.
Described Describe(const LineRecord& edit, const FormReading& reading);
bool InCodedRange(std::string_view raw, const FormPlace& p);

// A configuration field without a value place and without a choice: a
// heading over the fields below it.
bool IsHeadingField(const ConfigFieldDef& d);

// The parts of the configuration's headings that stand over the columns of
// the fields below them ("Caller ID Search Text:" and "Hex Format:"),
// split at blank runs.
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
