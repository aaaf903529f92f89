/*
 * Takes one form field from highlight back to normal colour. KeyBar supplies the keys that may end
 * the input, ChoiceInput or EditField runs it, and a changed value goes back into the visit and,
 * given a buffer, into the record's slot. The live state, the caller's or a local one, follows the
 * input and holds the starting value that decides what counts as a change.
 */
#include "ui/formfield.h"

#include <algorithm>

#include "model/text.h"
#include "ui/helpwin.h"
#include "ui/screen.h"

namespace qs {

namespace {

// The text EditField hands back when the user only moves through the field:
// what it loads (trailing blanks and control bytes gone, cut to the width),
// trimmed again.
std::string UntouchedResult(std::string_view value, int width) {
    constexpr CharClass padding = NamedClass(ClassNo::BlankOrControl);
    std::string work(TrimClass(2, padding, value));
    if (work.size() > static_cast<size_t>(std::max(width, 1))) work.resize(static_cast<size_t>(std::max(width, 1)));
    // The cut can expose new trailing blanks: "AB   CD" at width 4 becomes "AB  ", then "AB".
    return std::string(TrimClass(2, padding, work));
}

}  // namespace

void VisitField(FieldVisit& v) {
    const FieldView& f = v.field;
    KeySet accept = 0, exitKeys = 0;
    KeyBar(accept, exitKeys, v.keyBarContext, v.field);
    PaintAttr(f.fieldRow, f.fieldCol, f.width, Color(ColorRole::Highlight));
    v.changed = false;
    FieldInProgress local;
    FieldInProgress& live = v.progress ? *v.progress : local;
    // The caller's object may still hold the previous field's values.
    live = FieldInProgress{};
    live.active = true;
    live.record = f.record;
    live.store = v.storeWhenEnded;
    if (v.choiceSelector != 0) {
        live.choice = true;
        live.startValue = live.value = v.choiceValue;
        ChoiceInput(v.choiceSelector, live.value, v.key, f.fieldRow, f.fieldCol, exitKeys);
        if (KeyInSet(v.key, exitKeys) && live.Changed()) {
            v.changed = true;
            v.choiceValue = live.value;
            if (!v.buffer.empty()) StoreFieldValue(v.table, f.record, live.value, v.buffer, "");
        }
    } else {
        live.untouched = UntouchedResult(v.text, f.width);
        live.text = live.untouched;
        std::string text = v.text;
        // Passing exitKeys as the accept set too makes Esc hand back the typed text.
        EditField(text, f.width, v.key, f.fieldRow, f.fieldCol, exitKeys, exitKeys, v.mode, v.rules, &live.text);
        // Compared with the trimmed form, since v.text itself may carry trailing blanks that
        // EditField drops.
        if (KeyInSet(v.key, exitKeys) && text != live.untouched) {
            v.changed = true;
            v.text = text;
            if (!v.buffer.empty()) StoreFieldValue(v.table, f.record, 0, v.buffer, text);
        }
    }
    // Cleared only after the store, so the value counts as in progress until then.
    live.active = false;
    PaintAttr(f.fieldRow, f.fieldCol, f.width, Color(ColorRole::Value));
}

}  // namespace qs
