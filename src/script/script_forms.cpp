#include "script/script_forms.h"

#include <algorithm>

#include "ui/formfield.h"
#include "ui/helpwin.h"
#include "ui/screen.h"
#include "model/text.h"

namespace qs {

namespace {

constexpr int NoColonBit = 0x08;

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

std::vector<FormPlace> FormPlaces(int form) {
    const FormDef f = GetForm(form);
    const int flags = FormFlags(form);
    std::vector<FormPlace> places;
    for (int n = f.first; n <= f.last(); ++n) {
        if ((flags & LineFlag::SkipRecord8) && n == FileNameRecord) continue;   // not part of the line
        FormPlace p;
        p.record = n;
        p.label = GetFormField(n, p.view);
        p.kind = IsStaticText(p.view.flags) ? PlaceKind::Static
                 : IsValueDisplay(p.view)   ? PlaceKind::Display
                 : p.view.width > 0         ? PlaceKind::Value
                                            : PlaceKind::Label;
        places.push_back(std::move(p));
    }
    return places;
}

FieldRules RulesOfRecord(int record, const FieldView& view, const FormDef& form, int lineFlags) {
    FieldRules rules;
    rules.firstCharSet = record == LineTypeRecord ? LineTypeChars
                         : form.question          ? InputTypeLetters
                                                  : std::string_view();
    if (IsCodedField(view.flags)) rules.rangeHigh = GetHelpEntry(view.help).byte0;
    rules.rangeLow = (lineFlags & LineFlag::MinusOne) ? -1 : 0;
    // Every value of a line stands between ";" separators, except the free
    // text and the command line of C, S and E, which run to the line's end.
    const bool restOfLine = (lineFlags & LineFlag::RestOfLine) && view.slot == CommandLineSlot;
    rules.refuseSeparator = record != LineTypeRecord && record != FreeTextRecord && !restOfLine;
    return rules;
}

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
    ClearBlock(4, 2, 24, 78, Color(ColorRole::Window));
    PrintAt(2, 71, TwoColumns(current), Color(ColorRole::Label));
    PrintAt(2, 77, TwoColumns(count), Color(ColorRole::Label));
    PrintAt(5, 3, "Line Type", -1);
    PrintAt(5, 12, ":", Color(ColorRole::Label));

    const FormDef form = FormOf(edit);
    const int flags = FormFlags(edit.form);
    std::string typeLine = GetHelpEntry(form.entry).text;
    if (form.question) typeLine = GetHelpEntry(LineTypeIndex(edit.typeChar)).text + typeLine;
    PrintAt(5, 14, typeLine, Color(ColorRole::Label));
    if (flags & LineFlag::FreeText) ShowFreeText(edit, Color(ColorRole::Value));
    if (edit.form == 0 && !edit.stored.first.empty()) {
        // A type the editor does not know: what the line holds, to be seen
        // before it is changed (typing a type over it makes it that type).
        PrintAt(7, 3, "Stored as (not a line type the editor knows; shown, not edited):", -1);
        PrintAt(8, 3, edit.stored.first.substr(0, FreeTextWidth), Color(ColorRole::Value));
    }

    for (const FormPlace& p : FormPlaces(edit.form)) {
        const FieldView& view = p.view;
        switch (p.kind) {
            case PlaceKind::Static: {
                int row = view.row;
                PrintLines(p.label, row, view.col, Color(ColorRole::Label));
                break;
            }
            case PlaceKind::Display:
                ShowLineValueDisplay(edit, view);
                break;
            case PlaceKind::Label:
            case PlaceKind::Value:
                if (view.row <= 0) break;   // a hidden place or a placeholder
                PrintAt(view.row, view.col, p.label, -1);
                if (p.kind == PlaceKind::Label) break;
                ShowFieldValue(edit, view, Color(ColorRole::Value));
                if (!(view.flags & NoColonBit)) PrintAt(view.row, view.colon, ":", Color(ColorRole::Label));
                break;
        }
    }

    if (flags & LineFlag::ConfigFields) {
        static const ConfigRecord none{};
        ShowConfigField(ConfigField::WriteUserData, true, config ? *config : none);
        ShowConfigField(ConfigField::MessageFile, true, config ? *config : none);
    }
}

}  // namespace qs
