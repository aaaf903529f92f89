#include "ui/formfield.h"

#include <algorithm>

#include "platform/terminal.h"
#include "ui/helpwin.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace qs {

namespace {

constexpr int TwoStates = 257;
constexpr int PauseContinue = 769;

// The text EditField hands back when the user only moves through the field:
// what it loads (trailing blanks and control bytes gone, cut to the width,
// upper-cased in an upper-case mode), trimmed again.
std::string UntouchedResult(std::string_view value, int width, uint32_t mode) {
    constexpr CharClass padding = NamedClass(ClassNo::BlankOrControl);
    std::string work(TrimClass(2, padding, value));
    if (work.size() > static_cast<size_t>(std::max(width, 1))) work.resize(static_cast<size_t>(std::max(width, 1)));
    if (mode & InputMode::Upper) UpperInPlace(work);
    return std::string(TrimClass(2, padding, work));
}

}  // namespace

bool PrepareChoice(int& selector, int16_t& value, std::string& text, const FieldView& field) {
    if ((field.flags & 3) == 0) return false;
    selector = (field.flags & 0x10) ? PauseContinue : TwoStates;
    const auto b0 = static_cast<uint8_t>(text.size() > 0 ? text[0] : 0);
    const auto b1 = static_cast<uint8_t>(text.size() > 1 ? text[1] : 0);
    value = static_cast<int16_t>(b0 | (b1 << 8));
    text = StepChoice(selector, value, Key::None);
    return true;
}

void VisitField(FieldVisit& v) {
    const FieldView& f = v.field;
    KeySet accept = 0, exitKeys = 0;
    KeyBar(accept, exitKeys, v.keyBarContext, v.field);
    PaintAttr(f.fieldRow, f.fieldCol, f.width, Color(13));
    v.changed = false;
    // Ended from outside in the middle of the input, what the field shows
    // counts as it would with Esc, so that the rescue of unsaved edits has it.
    auto keepChoice = [&](int16_t value, bool store) {
        if (value == v.choiceValue) return;
        v.changed = true;
        v.choiceValue = value;
        if (store && !v.buffer.empty()) StoreFieldValue(v.table, f.record, value, v.buffer, "");
    };
    auto keepText = [&](const std::string& text, bool store) {
        if (text == UntouchedResult(v.text, f.width, v.mode)) return;
        v.changed = true;
        v.text = text;
        if (store && !v.buffer.empty()) StoreFieldValue(v.table, f.record, 0, v.buffer, text);
    };
    if (v.choiceSelector != 0) {
        int16_t value = v.choiceValue;
        try {
            ChoiceInput(v.choiceSelector, value, v.key, f.fieldRow, f.fieldCol, exitKeys);
        } catch (const TerminalGone&) {
            keepChoice(value, v.storeWhenEnded);
            throw;
        }
        if (KeyInSet(v.key, exitKeys)) keepChoice(value, true);
    } else {
        std::string text = v.text;
        try {
            EditField(text, f.width, v.key, f.fieldRow, f.fieldCol, exitKeys, exitKeys, v.mode, v.rules);
        } catch (const TerminalGone&) {
            keepText(text, v.storeWhenEnded);
            throw;
        }
        if (KeyInSet(v.key, exitKeys)) keepText(text, true);
    }
    PaintAttr(f.fieldRow, f.fieldCol, f.width, Color(12));
}

}  // namespace qs
