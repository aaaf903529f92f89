/*
 * Draws a script line as the form of its type, at fixed screen cells. ShowLineForm clears the form
 * area, prints the counts and the type line, then walks the places of the form and passes values
 * and descriptions to the smaller drawing functions. Field values and free text go through one
 * helper that fits them to their width, so a redraw covers what the cells held before.
 */
#include "script/script_forms.h"

#include <algorithm>

#include "model/cnf_file.h"
#include "model/text.h"
#include "ui/helpwin.h"
#include "ui/screen.h"

namespace qs {

namespace {

constexpr int NoColonBit = 0x08;

// Right-aligned so that a shorter number covers a longer one: 9 printed after 10 comes out as "
// 9". Three digits are not cut.
std::string TwoColumns(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? std::string(2 - s.size(), ' ') + s : s;
}

// The value as the form shows it: the full width written, NUL bytes blank.
std::string ShownValue(std::string text, int width, bool more) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    // Cuts or pads to exactly width cells. A negative width becomes 0 first, because the cast to
    // size_t would turn it into an enormous length.
    text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
    // The mark takes the last cell: with width 5, ABCDEFG shows as ABCD and the mark. The
    // emptiness test is needed because back() is undefined on an empty string.
    if (more && !text.empty()) text.back() = MoreMark;
    return text;
}

}  // namespace

void ShowFieldValue(const LineRecord& edit, const FieldView& view, int attr) {
    if (view.width <= 0 || view.row <= 0) return;
    const std::string text = ShownValue(edit, view.record);
    // Overflow is judged from the record itself, not from the length of the text to be printed.
    PrintAt(view.fieldRow, view.fieldCol, ShownValue(text, view.width, ValueOverflows(edit, view.record)), attr);
}

void ShowFreeText(const LineRecord& edit, int attr) {
    PrintAt(6, 3, ShownValue(edit.freeText.substr(0, FreeTextWidth), FreeTextWidth, FreeTextOverflows(edit)), attr);
}

void ShowLineValueDisplay(const LineRecord& edit, const FieldView& display) {
    ShowValueDisplay(display, ShownValue(edit, FormOf(edit).first));
}

void ShowLineForm(const LineRecord& edit, int current, int count, const ConfigRecord* config) {
    // The two counts on row 2 lie above this block and are overwritten in place instead.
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
            case PlaceKind::Display: ShowLineValueDisplay(edit, view); break;
            case PlaceKind::Label:
            case PlaceKind::Value:
                if (view.row <= 0) break;  // a hidden place or a placeholder
                PrintAt(view.row, view.col, p.label, -1);
                // Both kinds print a label; only a Value goes on to its field and colon.
                if (p.kind == PlaceKind::Label) break;
                ShowFieldValue(edit, view, Color(ColorRole::Value));
                if (!(view.flags & NoColonBit)) PrintAt(view.row, view.colon, ":", Color(ColorRole::Label));
                break;
        }
    }

    if (flags & LineFlag::ConfigFields) {
        // Stands in for a null config, so the two fields are still drawn, from a default record.
        static const ConfigRecord none{};
        ShowConfigField(ConfigField::WriteUserData, true, config ? *config : none);
        ShowConfigField(ConfigField::MessageFile, true, config ? *config : none);
    }
}

}  // namespace qs
