// A script line being edited, drawn as the form of its type.
#pragma once
#include "script/line_edit.h"
#include "ui/tables.h"

namespace qs {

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
