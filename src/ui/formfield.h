// One visit of one form field, the step both editors take for every field
// the cursor lands on: the key bar, the highlight, the text or choice input,
// storing what the user changed, and the normal colour again.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "model/tables.h"
#include "ui/fieldedit.h"
#include "ui/helpwin.h"
#include "ui/keys.h"

namespace qs {

// The field being edited right now, as it shows: what an end from outside
// (the terminal gone, a termination signal) must still find to rescue. The
// editor's session owns it; the field input keeps it up to date key by key.
struct FieldInProgress {
    bool active = false;
    int record = 0;  // the form record, or the configuration field
    bool choice = false;
    bool store = true;       // false: a change here reshapes the form and is not kept
    std::string untouched;   // what the field hands back when merely passed over
    std::string text;        // a text field: what it shows now
    int16_t startValue = 0;  // a choice: what it was, and what it shows now
    int16_t value = 0;
    // Whether what it shows differs from what the field was given.
    bool Changed() const { return choice ? value != startValue : text != untouched; }
};

struct FieldVisit {
    // The field: where its value stands (fieldRow, fieldCol, width) and what
    // the key bar and help read of it.
    FieldView field;
    KeyBarContext keyBarContext = KeyBarContext::ConfigField;
    // A text field: the text as it is now, the input mode and its rules.
    std::string text;
    uint32_t mode = 0;
    FieldRules rules;
    // A choice field: its selector (0 = a text field) and value.
    int choiceSelector = 0;
    int16_t choiceValue = 0;
    // Where an accepted change is stored: the record's slot in this buffer.
    // Empty: the caller stores the value itself (the line type and free text
    // of a script line live outside the form buffers).
    FieldTableKind table = FieldTableKind::Script;
    std::span<uint8_t> buffer;
    // Whether a value left in the field when the program is ended from
    // outside is stored too (not for a field whose change reshapes the form).
    bool storeWhenEnded = true;
    // Where the field's live state is kept while it is edited (may be null).
    FieldInProgress* progress = nullptr;

    // Results.
    KeyCode key = 0;       // the key that ended the input
    bool changed = false;  // the field ended as it counts (Esc too), changed by the user
};

// Runs the visit. A value the user did not change is never stored back, so
// merely passing over a field cannot alter what a file holds: text that the
// field would show trimmed or cut to its width stays as it was, and a
// lower-case value in an upper-case field is shown and kept as it is.
// Esc keeps what the user typed, like any key that leaves the field: the
// editor then asks whether to save, and "Y" saves what the user saw. Ctrl-D
// is the way to take a field's change back.
void VisitField(FieldVisit& visit);

}  // namespace qs
