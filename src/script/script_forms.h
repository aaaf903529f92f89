// A script line being edited, drawn as the form of its type.
#pragma once
#include <string>
#include <vector>

#include "model/line_edit.h"
#include "ui/fieldedit.h"
#include "model/tables.h"

namespace qs {

// One record of a line's form, as every reader of the form sees it.
enum class PlaceKind { Static, Display, Label, Value };
struct FormPlace {
    int record = 0;
    FieldView view;
    std::string label;
    PlaceKind kind = PlaceKind::Label;
};
// The records of a form in order (record 8 of an "R" line left out): the
// one walk the screen, --check and --dump make of a form.
std::vector<FormPlace> FormPlaces(int form);

// The input rules the editor gives a record of a form with these line flags:
// the characters its first position takes and the range of a coded value.
FieldRules RulesOfRecord(int record, const FieldView& view, const FormDef& form, int lineFlags);

// Draws the line's form: header counts, type line, free text, every record.
// `config` (may be null) gives the two configuration fields a Message line
// shows. Only draws; the line record is not changed.
void ShowLineForm(const LineEdit& edit, int current, int count, const ConfigRecord* config);

// The value of one record as the form shows it, in its field's cells: a
// choice as its text, a stored value too long for the field with a mark in
// its last cell.
void ShowFieldValue(const LineEdit& edit, const FieldView& view, int attr);
void ShowFreeText(const LineEdit& edit, int attr);

// The description next to the form's coded first field, for its value now.
void ShowLineValueDisplay(const LineEdit& edit, const FieldView& display);

}  // namespace qs
