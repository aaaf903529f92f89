#include "script/script_forms.h"

#include <algorithm>

#include "ui/formfield.h"
#include "ui/helpwin.h"
#include "ui/screen.h"
#include "ui/state.h"
#include "ui/text.h"

namespace qs {

namespace {

constexpr int NoColonBit = 0x08;
constexpr int WriteUserDataField = 42;  // configuration fields the Message form shows
constexpr int MessageFileField = 43;
constexpr int FreeTextWidth = 76;

std::string TwoColumns(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? std::string(2 - s.size(), ' ') + s : s;
}

// The value as the form shows it: the full width written, NUL bytes blank.
std::string ShownValue(std::string text, int width) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    text.resize(static_cast<size_t>(std::max(width, 0)), ' ');
    return text;
}

}  // namespace

void ShowLineForm(EditLevel& level, RedrawMode mode) {
    ScriptLevels& s = Levels();
    FormBuffers& forms = Forms();
    const ScriptLine& line = level.buffer.lines[static_cast<size_t>(level.current - 1)];

    ClearBlock(4, 2, 24, 78, Color(11));
    PrintAt(2, 71, TwoColumns(level.current), Color(14));
    PrintAt(2, 77, TwoColumns(static_cast<int>(level.buffer.lines.size())), Color(14));
    PrintAt(5, 3, "Line Type", -1);
    PrintAt(5, 12, ":", Color(14));

    if (mode == RedrawMode::Fresh) level.typeChar = line.first.substr(0, 1);
    const int typeIndex = LineTypeIndex(level.typeChar);
    const bool question = typeIndex == 22 || typeIndex == 23;
    int formIndex = typeIndex;
    if (question) {
        if (mode == RedrawMode::Fresh)
            level.inputTypeCode = line.second.empty() ? 0 : static_cast<uint8_t>(line.second[0]);
        formIndex = InputTypeForm(level.inputTypeCode);
    } else {
        level.inputTypeCode = 0;
    }
    const int flags = FormFlags(formIndex);
    // The free text is taken from the line as stored, except after a change
    // of input type: the question typed just before it must not be lost.
    if ((flags & LineFlag::FreeText) && mode != RedrawMode::InputTypeChanged)
        level.freeText = FreeTextOf(line);
    if (mode == RedrawMode::Fresh) {
        forms.line.fill(0);
        forms.question.fill(0);
        SplitLineValues(line, formIndex, forms.line, forms.question);
    } else if (mode == RedrawMode::TypeChanged && (flags & LineFlag::RestOfLine)) {
        // A line just changed to C, S or E starts with an empty command line.
        std::fill_n(forms.line.begin() + CommandLineSlot, CommandLineWidth, uint8_t{0});
    }

    const FormDef form = GetForm(formIndex);
    s.form = form;
    std::string typeLine = GetHelpEntry(form.entry).text;
    if (question) typeLine = GetHelpEntry(typeIndex).text + typeLine;
    PrintAt(5, 14, typeLine, Color(14));
    if (flags & LineFlag::FreeText)
        PrintAt(6, 3, ShownValue(level.freeText.substr(0, FreeTextWidth), FreeTextWidth), Color(12));

    const std::span<const uint8_t> buffer =
        form.question ? std::span<const uint8_t>(forms.question) : std::span<const uint8_t>(forms.line);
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
            ShowValueDisplay(view, forms.line);
            continue;
        }
        if (view.row <= 0) continue;   // a hidden place or a placeholder
        PrintAt(view.row, view.col, label, -1);
        if (view.width <= 0) continue;
        std::string text = CurrentFieldText(view, buffer);
        int selector = 0;
        int16_t value = 0;
        PrepareChoice(selector, value, text, view);
        PrintAt(view.fieldRow, view.fieldCol, ShownValue(text, view.width), Color(12));
        if (!(view.flags & NoColonBit)) PrintAt(view.row, view.colon, ":", Color(14));
    }

    if (flags & LineFlag::ConfigFields) {
        ShowConfigField(WriteUserDataField, true);
        ShowConfigField(MessageFileField, true);
    }
}

bool StoreLineForm(EditLevel& level) {
    FormBuffers& forms = Forms();
    const FormDef& form = Levels().form;
    const bool differs = form.question
                             ? !std::equal(forms.question.begin(), forms.question.end(),
                                           level.questionSnapshot.begin())
                             : !std::equal(forms.line.begin(), forms.line.end(),
                                           level.lineSnapshot.begin());
    if (!level.force && !differs) return false;
    level.force = false;
    level.buffer.lines[static_cast<size_t>(level.current - 1)] =
        JoinLineValues(level.typeChar, level.freeText, form.entry, forms.line, forms.question);
    return true;
}

}  // namespace qs
