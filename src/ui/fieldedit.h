// Input of one form field: the line editor for text and number fields, the
// loop for choice fields, and the file-name check the editors apply to a
// field's text. Moving between fields and storing values is the editors' job;
// these procedures only hand back the key that ended the input.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/field_rules.h"
#include "platform/keycodes.h"
#include "ui/keys.h"

namespace qs {

// The state of a text field while it is edited: its work text (which always
// fills the field), the cursor and the modes keys change.
struct FieldState {
    std::string work;
    size_t pos = 0;  // 0-based
    bool insert = false;
    bool firstKey = false;  // a character typed now clears the text first
    bool atEnd = false;     // the last cell was just typed into
};
struct FieldKeyResult {
    bool ended = false;  // the input ends with `key`
    KeyCode key = 0;
    bool beep = false;        // the key was refused or a move was blocked
    bool outOfRange = false;  // an ending key was refused: the value is outside its range
};
// Pasted text into a field, as if typed, except that no byte of it acts as
// a key: the lines are joined by a blank (a line end ends nothing), and a
// character the field refuses (a ";" between separators, a letter in a
// number) or that no longer fits is left out. Returns how many were.
size_t PasteIntoField(FieldState& field, const std::vector<std::string>& lines, uint32_t mode, const FieldRules& rules,
                      std::string_view original);
// The notice for a paste that left characters out (empty when none was).
std::string PasteNotice(size_t leftOut);

// A field as it starts with the value and mode.
FieldState StartField(std::string_view value, int width, uint32_t mode);
// Applies one key to the field with its mode and rules: the whole of the
// field editor's behaviour, without the screen. `original` is the value the
// field was started with (Ctrl-D goes back to it); a range check holds only a
// field whose text differs from it.
FieldKeyResult ApplyFieldKey(FieldState& field, KeyCode key, KeySet exitKeys, uint32_t mode, const FieldRules& rules,
                             std::string_view original);

// Edits value in a field of width cells at (row, col), drawing in the
// attribute the field's first cell has when the call starts. Returns in key
// the member of exitKeys that ended the input, or Enter after an automatic
// end. value receives the edited text (trailing blanks and control
// characters removed) only when key is in acceptKeys. `live`, when given,
// holds that text as it stands before every key is read.
void EditField(std::string& value, int width, KeyCode& key, int row, int col, KeySet exitKeys, KeySet acceptKeys,
               uint32_t mode, const FieldRules& rules, std::string* live = nullptr);

// Steps a choice field's state live with each key until a member of exitKeys
// arrives; that key is returned in key and not applied. choice is the
// selector StepChoice understands. The caller stores value only for an
// accepting key.
void ChoiceInput(int choice, int16_t& value, KeyCode& key, int row, int col, KeySet exitKeys);

}  // namespace qs
