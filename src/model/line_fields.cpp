#include "model/line_fields.h"

#include <algorithm>
#include <map>
#include <utility>

#include "model/text.h"

namespace qs {

namespace {

std::string WithoutTrailingNuls(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

// What a label or a description explains in brackets at its end goes.
std::string WithoutNote(std::string text) {
    if (const size_t note = text.find(" ("); note != std::string::npos && note > 0 && text.back() == ')')
        text.resize(note);
    return text;
}

// A label record on the row of a field's label continues that label on the
// screen ("Script to run if" + "if Test is True ..."); laid over it column
// for column, the two read as the screen shows them.
void LayOver(FormValue& target, const FieldView& view, std::string_view label) {
    if (view.row != target.view.row || view.col < target.view.col) {
        target.label += " " + std::string(label);
        return;
    }
    const size_t at = static_cast<size_t>(view.col - target.view.col);
    if (target.label.size() < at + label.size()) target.label.resize(at + label.size(), ' ');
    target.label.replace(at, label.size(), label);
}

// ---------------------------------------------------------------------------
// The changes

constexpr std::string_view Empty = "(empty)";
constexpr std::string_view NoSuchField = "(no such field)";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A value as a row of the changes names it.
std::string ValueWords(const FormValue& v) {
    const std::string& stored = v.whole.empty() ? v.value : v.whole;
    if (TrimRightBlanksNuls(stored).empty()) return std::string(Empty);
    if (v.choice) return v.raw;
    if (v.text) return Quoted(stored);
    std::string s = v.raw;
    if (!v.display.empty()) {
        const std::string display = WithoutNote(v.display);
        s += display[0] == '=' ? " " + display : " = " + display;
    }
    return s;
}

struct NamedValue {
    std::string label;
    std::string words;
    bool inputType = false;   // a question's input type: its form names it too
    bool blank = false;       // empty, or a choice left at No: nothing to say of a field only one type has
};

std::vector<NamedValue> NamedValues(const LineForm& f, const ScriptLine& line) {
    std::vector<NamedValue> out;
    if (line.first.empty()) return out;
    if (f.typeIndex == 0) {
        // Nothing of such a line is a value; all of it is what it holds.
        out.push_back({"As stored", Quoted(line.first), false, false});
        return out;
    }
    if (f.flags & LineFlag::FreeText) {
        const std::string text = FreeTextOf(line);
        const bool blank = TrimRightBlanksNuls(text).empty();
        out.push_back({f.form.question ? "Question" : "Text", blank ? std::string(Empty) : Quoted(text), false, blank});
    }
    for (const FormValue& v : f.values) {
        std::string label = ShortLabel(v.label);
        if (label.empty()) label = "value " + std::to_string(v.position);
        if (v.hidden) label = "(hidden) " + label;
        const std::string words = ValueWords(v);
        const bool blank = words == Empty || (v.choice && ChoiceValue(f.edit, v.view.record) == 0);
        out.push_back({label, words, f.form.question && v.view.record == f.form.first, blank});
    }
    return out;
}

std::string Row(const std::string& label, std::string_view was, std::string_view now) {
    return label + ": " + std::string(was) + std::string(ChangeArrow) + std::string(now);
}

}  // namespace

LineForm ReadLineForm(const ScriptLine& line) {
    LineForm f;
    f.typeIndex = LineTypeIndex(line.first);
    f.edit = OpenLine(line);
    f.formIndex = f.edit.form;
    f.form = GetForm(f.formIndex);
    f.flags = FormFlags(f.formIndex);
    int position = 0;
    // The same walk of the form as the screen's.
    for (const FormPlace& p : FormPlaces(f.formIndex)) {
        const FieldView& view = p.view;
        if (p.kind == PlaceKind::Static) continue;
        if (p.kind == PlaceKind::Display) {
            // A value display describes the form's first, coded value, as
            // the screen shows it.
            const std::string text = TrimRightBlanksNuls(ValueDisplayText(view, ShownValue(f.edit, f.form.first)));
            const std::string lead = view.help > 0 ? "=" : "";
            for (FormValue& v : f.values) {
                if (v.view.record != f.form.first) continue;
                v.described = text != lead;
                v.display = v.described && InCodedRange(v, f) ? text : "";
            }
            continue;
        }
        if (p.kind == PlaceKind::Label) {
            if (view.row > 0 && !p.label.empty() && !f.values.empty()) LayOver(f.values.back(), view, p.label);
            continue;
        }
        FormValue v;
        v.view = view;
        v.label = p.label;
        v.position = ++position;
        v.hidden = !p.shown;
        v.choice = p.value == ValueKind::Choice;
        v.text = p.value == ValueKind::Text || p.value == ValueKind::RestOfLine;
        const std::string text = ShownValue(f.edit, p.record);
        v.raw = TrimRightBlanksNuls(text);
        v.value = v.choice ? v.raw : WithoutTrailingNuls(text);
        // A stored value longer than its field: the whole of it.
        if (ValueOverflows(f.edit, p.record)) v.whole = FiledBytes(f.edit, p.record);
        f.values.push_back(std::move(v));
    }
    return f;
}

FieldRules CodedRules(const FormValue& v, const LineForm& f) {
    return RulesOfRecord(v.view.record, v.view, f.form, f.flags);
}

bool InCodedRange(const FormValue& v, const LineForm& f) {
    return !IsCodedField(v.view.flags) || InFieldRange(v.raw, CodedRules(v, f));
}

std::string LineTypeName(const LineForm& f, const ScriptLine& line) {
    if (line.first.empty()) return "(empty line)";
    if (f.typeIndex == 0) return "Undefined";
    std::string name = GetHelpEntry(f.typeIndex).text;
    if (f.form.question) name += GetHelpEntry(f.form.entry).text;
    return name;
}

std::string CleanLabel(std::string_view label) {
    std::string out;
    for (char c : label) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out.push_back(c);
    }
    while (!out.empty() && (out.back() == ' ' || out.back() == ':' || out.back() == '=')) out.pop_back();
    return out;
}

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
            size_t end = t.find("  ", pos);
            if (end == std::string::npos) end = t.size();
            parts.push_back({label.row, label.col + static_cast<int>(pos), t.substr(pos, end - pos)});
            pos = end;
        }
    }
    return parts;
}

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
    const LineForm before = ReadLineForm(was);
    const LineForm after = ReadLineForm(now);
    const std::string wasType = LineTypeName(before, was);
    const std::string nowType = LineTypeName(after, now);
    const bool typeChanged = wasType != nowType;
    if (typeChanged) rows.push_back(Row("Line Type", WithoutNote(wasType), WithoutNote(nowType)));

    // Values are matched by their labels, the second of a label with the
    // second: under the same type that is place by place, and under a new
    // type a value keeps its name where the new form has the same field.
    const std::vector<NamedValue> old = NamedValues(before, was);
    std::vector<bool> matched(old.size(), false);
    std::map<std::string, int> seen;
    for (const NamedValue& n : NamedValues(after, now)) {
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
        if (at == old.size()) {
            if (!skip && !n.blank) rows.push_back(Row(n.label, NoSuchField, n.words));
            continue;
        }
        matched[at] = true;
        if (!skip && old[at].words != n.words) rows.push_back(Row(n.label, old[at].words, n.words));
    }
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
        const int16_t beforeChoice = view.value;
        const std::string after = WithoutTrailingNuls(GetConfigField(f, view, now));
        if (view.col == 0) continue;   // a hidden place or a heading
        const std::string label = ShortLabel(ConfigLabelText(f, headings));
        if (IsChoiceFlags(view.flags)) {
            if (beforeChoice == view.value) continue;
            auto words = [](int16_t v) { return v == 0 ? "No" : v == 1 ? "(not set)" : "Yes"; };
            rows.push_back(Row(label, words(beforeChoice), words(view.value)));
            continue;
        }
        if (before == after) continue;
        const auto mode = static_cast<uint32_t>(Started().inputModeTable[view.value & 15]);
        // A number is shown bare, unless only blanks after it differ.
        const bool bare = (mode & InputMode::Restricted) && TrimRightBlanksNuls(before) != TrimRightBlanksNuls(after);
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
