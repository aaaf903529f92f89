#include "script/script_forms.h"

#include <algorithm>

#include "ui/formfield.h"
#include "ui/helpwin.h"
#include "ui/screen.h"
#include "ui/text.h"

namespace qs {

namespace {

constexpr int NoColonBit = 0x08;
constexpr int WriteUserDataField = 42;  // configuration fields the Message form shows
constexpr int MessageFileField = 43;

std::string TwoColumns(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? std::string(2 - s.size(), ' ') + s : s;
}

// The value as the form shows it: the full width written, NUL bytes blank.
std::string ShownValue(std::string text, int width, bool more) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
    if (more && !text.empty()) text.back() = MoreMark;
    return text;
}

}  // namespace

void ShowFieldValue(const LineEdit& edit, const FieldView& view, int attr) {
    if (view.width <= 0 || view.row <= 0) return;
    std::string text = CurrentFieldText(view, ValuesInUse(edit));
    int selector = 0;
    int16_t value = 0;
    PrepareChoice(selector, value, text, view);
    PrintAt(view.fieldRow, view.fieldCol, ShownValue(text, view.width, ValueOverflows(edit, view.record)), attr);
}

void ShowFreeText(const LineEdit& edit, int attr) {
    PrintAt(6, 3, ShownValue(edit.freeText.substr(0, FreeTextWidth), FreeTextWidth, FreeTextOverflows(edit)),
            attr);
}

void ShowLineValueDisplay(const LineEdit& edit, const FieldView& display) {
    FieldView coded;
    GetFormField(FormOf(edit).first, coded);
    ShowValueDisplay(display, CurrentFieldText(coded, ValuesInUse(edit)));
}

void ShowLineForm(const LineEdit& edit, int current, int count, const ConfigRecord* config) {
    ClearBlock(4, 2, 24, 78, Color(11));
    PrintAt(2, 71, TwoColumns(current), Color(14));
    PrintAt(2, 77, TwoColumns(count), Color(14));
    PrintAt(5, 3, "Line Type", -1);
    PrintAt(5, 12, ":", Color(14));

    const FormDef form = FormOf(edit);
    const int flags = FormFlags(edit.form);
    std::string typeLine = GetHelpEntry(form.entry).text;
    if (form.question) typeLine = GetHelpEntry(LineTypeIndex(edit.typeChar)).text + typeLine;
    PrintAt(5, 14, typeLine, Color(14));
    if (flags & LineFlag::FreeText) ShowFreeText(edit, Color(12));

    for (int n = form.first; n <= form.last(); ++n) {
        if ((flags & LineFlag::SkipRecord8) && n == FileNameRecord) continue;   // not part of the line
        FieldView view;
        const std::string label = GetFormField(n, view);
        if (IsStaticText(view.flags)) {
            int row = view.row;
            PrintLines(label, row, view.col, Color(14));
            continue;
        }
        if (IsValueDisplay(view)) {
            ShowLineValueDisplay(edit, view);
            continue;
        }
        if (view.row <= 0) continue;   // a hidden place or a placeholder
        PrintAt(view.row, view.col, label, -1);
        if (view.width <= 0) continue;
        ShowFieldValue(edit, view, Color(12));
        if (!(view.flags & NoColonBit)) PrintAt(view.row, view.colon, ":", Color(14));
    }

    if (flags & LineFlag::ConfigFields) {
        static const ConfigRecord none{};
        ShowConfigField(WriteUserDataField, true, config ? *config : none);
        ShowConfigField(MessageFileField, true, config ? *config : none);
    }
}

}  // namespace qs
