/*
 * Gives the values of script lines and configurations readable names and uses them to say what
 * changed between two versions. For lines, a table of labels for every form is built on first use;
 * a line is opened, each of its values is paired with the label at the same index, and the two
 * resulting lists are matched by label. Configurations take a shorter path: both records are read
 * field by field from one table, with headings put before the labels below them. Both paths end in
 * rows of the same shape, with the old value, an arrow and the new value.
 */
#include "model/line_fields.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "model/text.h"

namespace qs {

namespace {

// Blanks at the end are kept on purpose, so that a change in them alone can still be seen between
// the quotes.
std::string WithoutTrailingNuls(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// What a label or a description explains in brackets at its end goes.
std::string WithoutNote(std::string text) {
    // The cut is at the first " (", so "Run (a) or (b)" becomes "Run". A text that begins with "
    // (" is left whole, so a text that isn't empty never becomes empty here.
    if (const size_t note = text.find(" ("); note != std::string::npos && note > 0 && text.back() == ')')
        text.resize(note);
    return text;
}

// A label record on the row of a field's label continues that label on the
// screen; laid over it column for column, the two read as the screen shows
// them.
void LayOver(std::string& target, const FieldView& targetView, const FieldView& view, std::string_view label) {
    // A label on another row, or one that starts left of the target, has no column to be laid at
    // and is just appended after a blank.
    if (view.row != targetView.row || view.col < targetView.col) {
        target += " " + std::string(label);
        return;
    }
    // With "Run if" at column 5 and "Test" at column 13, the offset is 8: the target is padded to
    // 12 characters and reads "Run if  Test". CleanLabel later makes the two blanks one.
    const size_t at = static_cast<size_t>(view.col - targetView.col);
    if (target.size() < at + label.size()) target.resize(at + label.size(), ' ');
    target.replace(at, label.size(), label);
}

std::array<FormReading, 35> MakeFormReadings() {
    std::array<FormReading, 35> readings;
    for (int form = 0; form <= 34; ++form) {
        FormReading& r = readings[static_cast<size_t>(form)];
        // The latest value place, whose label is the last in r.labels. Label records before the
        // first value have nothing to continue and are passed over.
        const FormPlace* last = nullptr;
        for (const FormPlace& p : FormPlaces(form)) {
            // The pointer stays good because FormPlaces hands out a table that is built once and
            // kept.
            if (p.kind == PlaceKind::Display) r.display = &p;
            if (p.kind == PlaceKind::Label && p.view.row > 0 && !p.label.empty() && last)
                LayOver(r.labels.back(), last->view, p.view, p.label);
            if (p.kind != PlaceKind::Value) continue;
            // Pushed even when empty, so that index i here and in ValuePlaces(form) means the same
            // value.
            r.labels.push_back(p.label);
            last = &p;
        }
        // Names are made only after the walk, since a later label record may still lengthen a
        // label.
        for (size_t i = 0; i < r.labels.size(); ++i) {
            const bool hidden = !ValuePlaces(form)[i]->shown;
            auto named = [&](std::string label) {
                // The number counts from 1: the third value without a label is "value 3", or
                // "(hidden) value 3" when it isn't shown.
                if (label.empty()) label = "value " + std::to_string(i + 1);
                return hidden ? "(hidden) " + label : label;
            };
            r.dumpLabels.push_back(named(CleanLabel(r.labels[i])));
            r.names.push_back(named(ShortLabel(r.labels[i])));
        }
    }
    return readings;
}

// ---------------------------------------------------------------------------
// The changes

constexpr std::string_view Empty = "(empty)";
constexpr std::string_view NoSuchField = "(no such field)";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

struct NamedValue {
    std::string label;
    std::string words;
    bool inputType = false;  // a question's input type: its form names it too
    bool blank = false;      // empty, or a choice left at No: nothing to say of a field only one type has
};

// A line's values under their names, each as a row of the changes says it.
std::vector<NamedValue> NamedValues(const ScriptLine& line) {
    std::vector<NamedValue> out;
    // An empty line has no values, so every value of the line it is compared with that isn't blank
    // is reported as having no such field.
    if (line.first.empty()) return out;
    if (LineTypeIndex(line.first) == 0) {
        // Nothing of such a line is a value; all of it is what it holds.
        out.push_back({"As stored", Quoted(line.first), false, false});
        return out;
    }
    const LineRecord edit = OpenLine(line);
    const FormDef form = FormOf(edit);
    if (FormFlags(edit.form) & LineFlag::FreeText) {
        const bool blank = TrimRightBlanksNuls(edit.freeText).empty();
        out.push_back(
            {form.question ? "Question" : "Text", blank ? std::string(Empty) : Quoted(edit.freeText), false, blank});
    }
    const FormReading& reading = ReadingOf(edit.form);
    const auto places = ValuePlaces(edit.form);
    for (size_t i = 0; i < places.size(); ++i) {
        const FormPlace& p = *places[i];
        const std::string text = ShownValue(edit, p.record);
        // The trimmed form serves the choice word and the range check; the text with its blanks is
        // what gets quoted.
        const std::string trimmed = TrimRightBlanksNuls(text);
        // A stored value longer than its field: the whole of it.
        const std::string stored = ValueOverflows(edit, p.record) ? std::string(FiledBytes(edit, p.record))
                                                                  : WithoutTrailingNuls(text);
        NamedValue n;
        n.label = reading.names[i];
        n.inputType = form.question && p.record == form.first;
        // Tested before the kind, so a value with nothing to show reads "(empty)" whatever its
        // kind.
        if (TrimRightBlanksNuls(stored).empty()) {
            n.words = Empty;
            n.blank = true;
        } else if (p.value == ValueKind::Choice) {
            n.words = trimmed;
            // A choice at No is blank but keeps its word: a change from Yes to No is reported,
            // while a No in a field that only one type has is not.
            n.blank = ChoiceValue(edit, p.record) == 0;
        } else if (p.value == ValueKind::Text || p.value == ValueKind::RestOfLine) {
            // The quotes make blanks at either end visible in the row.
            n.words = Quoted(stored);
        } else {
            n.words = TrimRightBlanksNuls(stored);
            // The form's value display describes its first value only, so the others are never
            // given a description.
            if (i == 0 && reading.display) {
                const Described d = Describe(edit, reading);
                if (d.names && InCodedRange(trimmed, p) && !d.text.empty()) {
                    const std::string display = WithoutNote(d.text);
                    // "2" with "Age Range" reads "2 = Age Range"; a display that already starts
                    // with "=" gets just a blank before it. Reading display[0] is in bounds, since
                    // d.text isn't empty and WithoutNote never empties it.
                    n.words += display[0] == '=' ? " " + display : " = " + display;
                }
            }
        }
        out.push_back(std::move(n));
    }
    return out;
}

std::string LineTypeName(const ScriptLine& line) {
    if (line.first.empty()) return "(empty line)";
    const int typeIndex = LineTypeIndex(line.first);
    if (typeIndex == 0) return "Undefined";
    std::string name = GetHelpEntry(typeIndex).text;
    // The input type becomes part of a question's name, so changing it alone counts as a change of
    // type in DescribeLineChange.
    if (const FormDef form = FormOf(OpenLine(line)); form.question) name += GetHelpEntry(form.entry).text;
    return WithoutNote(name);
}

std::string Row(const std::string& label, std::string_view was, std::string_view now) {
    return label + ": " + std::string(was) + std::string(ChangeArrow) + std::string(now);
}

}  // namespace

// The table is made at the first call and lasts for the program's run, so the reference may be
// kept. A number outside 0 to 34 gets the reading of form 0.
const FormReading& ReadingOf(int form) {
    static const std::array<FormReading, 35> readings = MakeFormReadings();
    return readings[static_cast<size_t>(form < 0 || form > 34 ? 0 : form)];
}

// A field that isn't coded has no range to break and passes with any content.
bool InCodedRange(std::string_view raw, const FormPlace& p) {
    return !IsCodedField(p.view.flags) || InFieldRange(raw, p.rules);
}

Described Describe(const LineRecord& edit, const FormReading& reading) {
    Described d;
    if (!reading.display) return d;
    d.text = TrimRightBlanksNuls(ValueDisplayText(reading.display->view, ShownValue(edit, FormOf(edit).first)));
    // With a help number, a bare "=" means that no name was found; without one, an empty text
    // does. With a help number an empty text still counts as naming, which is why NamedValues also
    // tests for it.
    d.names = d.text != (reading.display->view.help > 0 ? "=" : "");
    return d;
}

// "  Test   Type : " becomes "Test Type": blanks at the start or after another blank are skipped,
// then blanks, ":" and "=" are taken off the end in any mix.
std::string CleanLabel(std::string_view label) {
    std::string out;
    for (char c : label) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ':' || out.back() == '=')) out.pop_back();
    return out;
}

// The inner cleaning brings the ")" to the end, where WithoutNote looks for it; the outer one
// removes what stood before the bracket. "Name: (x) :" goes through "Name: (x)" and "Name:" to
// "Name".
std::string ShortLabel(std::string_view label) { return CleanLabel(WithoutNote(CleanLabel(label))); }

bool IsHeadingField(const ConfigFieldDef& d) { return d.col == 0 && d.width == 0 && !IsChoiceFlags(d.flags); }

std::vector<HeadingPart> ConfigHeadingParts() {
    std::vector<HeadingPart> parts;
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        if (!IsHeadingField(ConfigFieldTable[f])) continue;
        // Split at blank runs: each part stands over its own column.
        const LabelInfo label = GetConfigLabel(f);
        const std::string& t = label.text;
        size_t pos = 0;
        while (pos < t.size()) {
            while (pos < t.size() && t[pos] == ' ') ++pos;
            if (pos >= t.size()) break;
            // Only two blanks in a row end a part. "AB CD   EF" at column 10 gives "AB CD" at
            // column 10 and "EF" at column 18.
            size_t end = t.find("  ", pos);
            if (end == std::string::npos) end = t.size();
            parts.push_back({label.row, label.col + static_cast<int>(pos), t.substr(pos, end - pos)});
            pos = end;
        }
    }
    return parts;
}

// The columns must be equal and the heading must be higher up. If several headings qualify, the
// first in table order is used, not the nearest.
std::string ConfigLabelText(int field, const std::vector<HeadingPart>& headings) {
    const LabelInfo label = GetConfigLabel(field);
    std::string text = CleanLabel(label.text);
    for (const HeadingPart& h : headings)
        if (h.col == label.col && label.row > h.row) return CleanLabel(h.text) + " " + text;
    return text;
}

std::vector<std::string> DescribeLineChange(const ScriptLine& was, const ScriptLine& now) {
    std::vector<std::string> rows;
    if (was == now) return rows;
    const std::string wasType = LineTypeName(was);
    const std::string nowType = LineTypeName(now);
    const bool typeChanged = wasType != nowType;
    if (typeChanged) rows.push_back(Row("Line Type", wasType, nowType));

    // Values are matched by their labels, the second of a label with the
    // second: under the same type that is place by place, and under a new
    // type a value keeps its name where the new form has the same field.
    const std::vector<NamedValue> old = NamedValues(was);
    std::vector<bool> matched(old.size(), false);
    std::map<std::string, int> seen;
    for (const NamedValue& n : NamedValues(now)) {
        // With old labels A, B, A, the second A of the new line has nth 1: the search passes the A
        // at index 0 and stops at index 2. The count goes up only on equal labels.
        const int nth = seen[n.label]++;
        int count = 0;
        size_t at = old.size();
        for (size_t i = 0; i < old.size(); ++i)
            if (old[i].label == n.label && count++ == nth) {
                at = i;
                break;
            }
        // A new input type is the new type's name already.
        const bool skip = typeChanged && n.inputType;
        // An index equal to the size means no partner was found; such a value is reported only if
        // it isn't blank.
        if (at == old.size()) {
            if (!skip && !n.blank) rows.push_back(Row(n.label, NoSuchField, n.words));
            continue;
        }
        // Marked even when the row is skipped, or the loop over the leftovers would report the old
        // value as gone.
        matched[at] = true;
        if (!skip && old[at].words != n.words) rows.push_back(Row(n.label, old[at].words, n.words));
    }
    // Old values without a partner come last, after all rows of the new line's values.
    for (size_t i = 0; i < old.size(); ++i)
        if (!matched[i] && !(typeChanged && old[i].inputType) && !old[i].blank)
            rows.push_back(Row(old[i].label, old[i].words, NoSuchField));
    if (rows.empty()) rows.push_back("The values are the same; only how the line is stored differs.");
    return rows;
}

std::vector<std::string> DescribeConfigChange(const ConfigRecord& was, const ConfigRecord& now) {
    std::vector<std::string> rows;
    if (was == now) return rows;
    const std::vector<HeadingPart> headings = ConfigHeadingParts();
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        FieldView view;
        const std::string before = WithoutTrailingNuls(GetConfigField(f, view, was));
        // The second read below fills the same view again, so the old choice must be saved between
        // the two.
        const int16_t beforeChoice = view.value;
        const std::string after = WithoutTrailingNuls(GetConfigField(f, view, now));
        // The view is filled by the reads above, so this test can't come before them.
        if (view.col == 0) continue;  // a hidden place or a heading
        const std::string label = ShortLabel(ConfigLabelText(f, headings));
        if (IsChoiceFlags(view.flags)) {
            if (beforeChoice == view.value) continue;
            // Any value other than 0 and 1 reads as Yes, -1 for example.
            auto words = [](int16_t v) { return v == 0 ? "No" : v == 1 ? "(not set)" : "Yes"; };
            rows.push_back(Row(label, words(beforeChoice), words(view.value)));
            continue;
        }
        if (before == after) continue;
        // The mask keeps the index within the 16 entries; unlike for script fields, no offset of 8
        // is added.
        const auto mode = static_cast<uint32_t>(Started().inputModeTable[view.value & 15]);
        // A number is shown bare, unless only blanks after it differ.
        const bool bare = (mode & InputMode::Restricted) && TrimRightBlanksNuls(before) != TrimRightBlanksNuls(after);
        // From "10" to "20" the numbers are shown bare. From "10" to "10  " they would look alike,
        // so both are quoted with their blanks.
        auto words = [bare](const std::string& v) {
            const std::string shown = bare ? TrimRightBlanksNuls(v) : v;
            if (shown.empty()) return std::string(Empty);
            return bare ? shown : Quoted(shown);
        };
        rows.push_back(Row(label, words(before), words(after)));
    }
    return rows;
}

}  // namespace qs
