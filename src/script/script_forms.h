// A script line being edited, drawn as the form of its type.
#pragma once
#include "model/line_record.h"
#include "model/tables.h"
#include "ui/fieldedit.h"

namespace qs {

// Draws the line's form: header counts, type line, free text, every record.
// `config` (may be null) gives the two configuration fields a Message line
// shows. Only draws; the line record is not changed.
void ShowLineForm(const LineRecord& edit, int current, int count, const ConfigRecord* config);

// The value of one record as the form shows it, in its field's cells: a
// choice as its text, a stored value too long for the field with a mark in
// its last cell.
void ShowFieldValue(const LineRecord& edit, const FieldView& view, int attr);
void ShowFreeText(const LineRecord& edit, int attr);

// The description next to the form's coded first field, for its value now.
void ShowLineValueDisplay(const LineRecord& edit, const FieldView& display);

}  // namespace qs
