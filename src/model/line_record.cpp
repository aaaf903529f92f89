#include "model/line_record.h"

#include <algorithm>
#include <vector>

#include "model/text.h"

namespace qs {
namespace {

constexpr int LastForm = 34;
constexpr int FormCount = LastForm + 1;

int ClampForm(int form) { return form < 0 || form > LastForm ? 0 : form; }

struct FormLayout {
    std::vector<FormPlace> places;
    std::vector<const FormPlace*> values;
    std::array<int16_t, ScriptFieldCount + 1> indexOf{};  // value place of each record, -1 none
};

ValueKind KindOf(const FieldDef& d, uint32_t mode, bool restOfLine) {
    if (IsChoiceFlags(d.flags)) return ValueKind::Choice;
    if (IsCodedField(d.flags)) return ValueKind::Code;
    if (restOfLine) return ValueKind::RestOfLine;
    return (mode & InputMode::Restricted) ? ValueKind::Number : ValueKind::Text;
}

FieldRules RulesFor(int record, const FieldView& view, const FormDef& form, int lineFlags, bool restOfLine) {
    FieldRules rules;
    rules.firstCharSet = record == LineTypeRecord ? LineTypeChars
                         : form.question          ? InputTypeLetters
                                                  : std::string_view();
    if (IsCodedField(view.flags)) rules.rangeHigh = GetHelpEntry(view.help).byte0;
    rules.rangeLow = (lineFlags & LineFlag::MinusOne) ? -1 : 0;
    // Every value of a line stands between ";" separators, except the free
    // text and the command line of C, S and E, which run to the line's end.
    rules.refuseSeparator = record != LineTypeRecord && record != FreeTextRecord && !restOfLine;
    return rules;
}

std::array<FormLayout, FormCount> MakeLayouts() {
    std::array<FormLayout, FormCount> layouts;
    for (int form = 0; form < FormCount; ++form) {
        FormLayout& layout = layouts[static_cast<size_t>(form)];
        layout.indexOf.fill(-1);
        const FormDef f = GetForm(form);
        const int flags = FormFlags(form);
        // A form with a free text holds no other value of a line (a
        // question's values stand in its second line).
        const bool values = f.question || !(flags & LineFlag::FreeText);
        for (int n = f.first; n <= f.last(); ++n) {
            if ((flags & LineFlag::SkipRecord8) && n == FileNameRecord) continue;  // not part of the line
            FormPlace p;
            p.record = n;
            p.label = GetFormField(n, p.view);
            p.kind = IsStaticText(p.view.flags) ? PlaceKind::Static
                     : IsValueDisplay(p.view)   ? PlaceKind::Display
                     : p.view.width > 0         ? PlaceKind::Value
                                                : PlaceKind::Label;
            if (p.kind == PlaceKind::Value && !values) p.kind = PlaceKind::Label;
            layout.places.push_back(std::move(p));
        }
        // The command line of C, S and E is the form's last value.
        int last = -1;
        for (size_t i = 0; i < layout.places.size(); ++i)
            if (layout.places[i].kind == PlaceKind::Value) last = static_cast<int>(i);
        int index = 0;
        for (size_t i = 0; i < layout.places.size(); ++i) {
            FormPlace& p = layout.places[i];
            if (p.kind != PlaceKind::Value) continue;
            if (index >= MaxLineValues) break;  // the tables' test holds every form within the bound
            const FieldDef& d = ScriptFieldTable[p.record];
            p.mode = static_cast<uint32_t>(Started().inputModeTable[(8 + p.view.value) & 15]);
            const bool restOfLine = !f.question && (flags & LineFlag::RestOfLine) && static_cast<int>(i) == last;
            p.rules = RulesFor(p.record, p.view, f, flags, restOfLine);
            p.value = KindOf(d, p.mode, restOfLine);
            p.index = index++;
            p.shown = p.view.row > 0;
            layout.indexOf[static_cast<size_t>(p.record)] = static_cast<int16_t>(p.index);
        }
        for (const FormPlace& p : layout.places)
            if (p.kind == PlaceKind::Value) layout.values.push_back(&p);
    }
    return layouts;
}

const std::array<FormLayout, FormCount>& Layouts() {
    static const std::array<FormLayout, FormCount> layouts = MakeLayouts();
    return layouts;
}

const FormLayout& LayoutOf(int form) { return Layouts()[static_cast<size_t>(ClampForm(form))]; }

int IndexOf(const LineRecord& line, int record) {
    if (record < 1 || record > ScriptFieldCount) return -1;
    return LayoutOf(line.form).indexOf[static_cast<size_t>(record)];
}

std::string_view StoredText(const LineRecord& line, const LineValue& v) {
    return v.inSecond ? std::string_view(line.stored.second) : std::string_view(line.stored.first);
}

std::string_view RawBytes(const LineRecord& line, const LineValue& v) {
    return StoredText(line, v).substr(v.rawAt, v.rawSize);
}

std::string_view TextOf(const LineRecord& line, const LineValue& v) {
    if (v.typed) return v.text;
    if (!v.filed) return {};
    return StoredText(line, v).substr(v.at, v.size);
}

int16_t ChoiceOf(const LineValue& v) {
    if (v.typed) return v.choice;
    return v.filed ? v.filedChoice : int16_t{0};
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
    return text.substr(0, n);
}

bool HasNonBlank(std::string_view token) {
    return std::any_of(token.begin(), token.end(), [](char c) { return c != ' ' && c != '\0'; });
}

// A value as the rules of the syntax write it: a text without the blanks
// and NULs after it, its blanks as SpaceMark; a choice as "1" or "0", in a
// question "1" or nothing (the engine reads an empty choice as No).
void AppendByRules(std::string& out, const LineRecord& line, const FormPlace& p, const LineValue& v, bool cut) {
    if (p.value == ValueKind::Choice) {
        out += ChoiceOf(v) == -1 ? "1" : (IsQuestionRecord(line) ? "" : "0");
        return;
    }
    std::string_view text = TextOf(line, v);
    if (cut) text = text.substr(0, static_cast<size_t>(p.view.width));
    text = WithoutTrailingBlanks(text);
    const size_t from = out.size();
    out += text;
    std::replace(out.begin() + static_cast<long>(from), out.end(), ' ', SpaceMark);
}

bool Unchanged(const LineRecord& line) {
    if (line.form != line.openedForm || line.typeChar != std::string_view(line.stored.first).substr(0, 1)) return false;
    if ((FormFlags(line.form) & LineFlag::FreeText) && line.freeText != FreeTextOf(line.stored)) return false;
    const auto places = ValuePlaces(line.form);
    for (size_t i = 0; i < places.size(); ++i) {
        const LineValue& v = line.values[i];
        if (v.typed || v.from != static_cast<int>(i)) return false;
    }
    return true;
}

ScriptLine Join(const LineRecord& line, bool rewrite) {
    const FormDef form = GetForm(line.form);
    const int flags = FormFlags(line.form);
    const bool sameType = line.typeChar == std::string_view(line.stored.first).substr(0, 1);
    ScriptLine out;
    out.first = line.typeChar;
    if (flags & LineFlag::FreeText) {
        out.first += line.freeText;
        if (!form.question) return out;
    } else if (!rewrite && sameType && !line.head.empty()) {
        out.first = line.head;
    }
    std::string& target = form.question ? out.second : out.first;
    const auto places = ValuePlaces(line.form);
    for (size_t i = 0; i < places.size(); ++i) {
        if (!(form.question && i == 0)) target += FieldSeparator;
        const LineValue& v = line.values[i];
        if (!rewrite && !v.typed && v.filed)
            target += RawBytes(line, v);
        else
            AppendByRules(target, line, *places[i], v, rewrite);
    }
    // What stood after the form's last place belongs to this form only.
    if (!rewrite && line.form == line.openedForm && sameType) target += line.extra;
    return out;
}

// Whether a value may move from place `f` of the old form to place `t` of
// the new one, which shares its place: only when the new place shows it
// whole and reads it back as the same value. A choice moves only into a
// choice; a number or a code into a text, or into a place of its own kind;
// a text into a number or a code only when it is one that the field takes;
// a text holding ";" or led by a blank only into a place that takes it.
bool MovesInto(std::string_view text, const FormPlace& f, const FormPlace& t) {
    if (!t.shown) return false;
    if ((f.value == ValueKind::Choice) != (t.value == ValueKind::Choice)) return false;
    if (t.value == ValueKind::Choice) return true;
    // The command line of C, S and E starts empty on every change of type.
    if (t.value == ValueKind::RestOfLine) return false;
    const std::string_view whole = WithoutTrailingBlanks(text);
    if (whole.size() > static_cast<size_t>(t.view.width)) return false;
    if (whole.find(FieldSeparator) != std::string_view::npos) return false;
    if (!whole.empty() && (whole[0] == ' ' || whole[0] == '\t')) return false;
    if (t.value == ValueKind::Number || t.value == ValueKind::Code) {
        if (f.value == t.value) return true;
        return !whole.empty() && FieldInputTakes(whole, t.mode, t.rules);
    }
    return true;
}

// The values of the form shown move into the places of another form that
// share their place and can hold them (MovesInto); every other place of the
// new form is empty.
void MoveValues(LineRecord& line, int to) {
    const int from = line.form;
    line.form = to;
    if (from == to) return;
    const std::array<LineValue, MaxLineValues> before = line.values;
    line.values.fill(LineValue{});
    if (GetForm(from).question != GetForm(to).question) return;
    const auto old = ValuePlaces(from);
    const auto now = ValuePlaces(to);
    // A question's input type names its form: it is the one value that
    // always stays.
    const size_t first = GetForm(to).question ? 1 : 0;
    if (first == 1) line.values[0] = before[0];
    for (size_t t = first; t < now.size(); ++t)
        for (size_t f = 0; f < old.size(); ++f) {
            // The tables give the places that forms share the same slot.
            if (old[f]->view.slot != now[t]->view.slot) continue;
            if (MovesInto(TextOf(line, before[f]), *old[f], *now[t])) line.values[t] = before[f];
            break;
        }
}

}  // namespace

std::span<const FormPlace> FormPlaces(int form) { return LayoutOf(form).places; }

std::span<const FormPlace* const> ValuePlaces(int form) { return LayoutOf(form).values; }

const FormPlace* ValuePlaceOf(int form, int record) {
    if (record < 1 || record > ScriptFieldCount) return nullptr;
    const FormLayout& layout = LayoutOf(form);
    const int i = layout.indexOf[static_cast<size_t>(record)];
    return i < 0 ? nullptr : layout.values[static_cast<size_t>(i)];
}

FieldRules RulesOfRecord(int record, const FieldView& view, const FormDef& form, int lineFlags) {
    if (const FormPlace* p = ValuePlaceOf(form.entry, record)) return p->rules;
    return RulesFor(record, view, form, lineFlags, false);
}

FormDef FormOf(const LineRecord& line) { return GetForm(line.form); }

bool IsQuestionRecord(const LineRecord& line) { return GetForm(line.form).question; }

LineRecord OpenLine(const ScriptLine& stored) {
    LineRecord line;
    line.stored = stored;
    line.typeChar = stored.first.substr(0, 1);
    line.form = FormIndexOfLine(stored);
    line.openedForm = line.form;
    const int flags = FormFlags(line.form);
    const bool question = IsQuestionRecord(line);
    if (flags & LineFlag::FreeText) line.freeText = FreeTextOf(stored);
    const auto places = ValuePlaces(line.form);
    if (places.empty()) return line;

    // The stretches between the separators, exactly as they stand.
    const std::string_view text = question ? std::string_view(stored.second) : std::string_view(stored.first);
    size_t pos = 0;
    bool more = true;
    if (!question) {
        const size_t end = std::min(text.find(FieldSeparator), text.size());
        line.head = std::string(text.substr(0, end));
        more = end < text.size();
        pos = more ? end + 1 : text.size();
    }
    for (size_t i = 0; i < places.size(); ++i) {
        const FormPlace& p = *places[i];
        LineValue& v = line.values[i];
        v.from = static_cast<int>(i);
        if (!more) continue;
        v.filed = true;
        v.inSecond = question;
        size_t end = text.size();
        if (p.value == ValueKind::RestOfLine) {
            more = false;  // ";" included
        } else {
            end = std::min(text.find(FieldSeparator, pos), text.size());
            more = end < text.size();
        }
        v.rawAt = static_cast<uint32_t>(pos);
        v.rawSize = static_cast<uint32_t>(end - pos);
        size_t start = pos;
        // A question's input type is the first byte of its second line, as
        // the form of the line is told by it: a blank there is no blank
        // before a value, but the input type itself (an invalid one).
        const bool inputType = question && pos == 0;
        if (p.value != ValueKind::RestOfLine && !inputType)
            while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
        v.at = static_cast<uint32_t>(start);
        v.size = static_cast<uint32_t>(end - start);
        if (p.value == ValueKind::Choice) {
            const std::string_view token = text.substr(start, end - start);
            const bool yes = question ? HasNonBlank(token) : NumericValue(token) != 0;
            v.filedChoice = yes ? int16_t{-1} : int16_t{0};
        }
        pos = more ? end + 1 : text.size();
    }
    if (more) line.extra = FieldSeparator + std::string(text.substr(pos));
    return line;
}

ScriptLine CloseLine(const LineRecord& line) {
    if (Unchanged(line)) return line.stored;
    ScriptLine out = Join(line, false);
    // The same bytes are the same line, with the ends it had.
    if (out.first == line.stored.first && out.second == line.stored.second) return line.stored;
    return out;
}

ScriptLine RewrittenLine(const LineRecord& line) { return Join(line, true); }

std::string_view ValueText(const LineRecord& line, int record) {
    const int i = IndexOf(line, record);
    return i < 0 ? std::string_view() : TextOf(line, line.values[static_cast<size_t>(i)]);
}

int16_t ChoiceValue(const LineRecord& line, int record) {
    const int i = IndexOf(line, record);
    return i < 0 ? int16_t{0} : ChoiceOf(line.values[static_cast<size_t>(i)]);
}

std::string ShownValue(const LineRecord& line, int record) {
    const FormPlace* p = ValuePlaceOf(line.form, record);
    if (!p) return {};
    if (p->value == ValueKind::Choice) return ChoiceDisplayText(p->view.flags, ChoiceValue(line, record));
    return std::string(ValueText(line, record).substr(0, static_cast<size_t>(p->view.width)));
}

std::string ShownValueTrimmed(const LineRecord& line, int record) {
    return TrimRightBlanksNuls(ShownValue(line, record));
}

bool ValueOverflows(const LineRecord& line, int record) {
    const FormPlace* p = ValuePlaceOf(line.form, record);
    if (!p || p->value == ValueKind::Choice) return false;
    return WithoutTrailingBlanks(ValueText(line, record)).size() > static_cast<size_t>(p->view.width);
}

std::string_view FiledBytes(const LineRecord& line, int record) {
    const int i = IndexOf(line, record);
    if (i < 0) return {};
    const LineValue& v = line.values[static_cast<size_t>(i)];
    return v.typed || !v.filed ? std::string_view() : RawBytes(line, v);
}

void SetText(LineRecord& line, int record, std::string_view text) {
    const int i = IndexOf(line, record);
    if (i < 0) return;
    LineValue& v = line.values[static_cast<size_t>(i)];
    v.typed = false;
    if (TextOf(line, v) == text) return;
    v.typed = true;
    v.text = std::string(text);
}

void SetChoice(LineRecord& line, int record, int16_t value) {
    const int i = IndexOf(line, record);
    if (i < 0) return;
    LineValue& v = line.values[static_cast<size_t>(i)];
    v.typed = false;
    if (ChoiceOf(v) == value) return;
    v.typed = true;
    v.choice = value;
}

void ChangeLineType(LineRecord& line, std::string_view typeChar) {
    line.typeChar = std::string(typeChar.substr(0, 1));
    const int type = LineTypeIndex(line.typeChar);
    int form = type;
    if (IsQuestionType(type)) {
        const std::string_view input = IsQuestionRecord(line) ? TextOf(line, line.values[0]) : std::string_view();
        form = InputTypeForm(input.empty() ? 0 : static_cast<uint8_t>(input[0]));
    }
    MoveValues(line, form);
    const int flags = FormFlags(form);
    if (flags & LineFlag::FreeText) line.freeText = FreeTextOf(line.stored);
    if (!IsQuestionType(type) && (flags & LineFlag::RestOfLine)) {
        const auto places = ValuePlaces(form);
        for (size_t i = 0; i < places.size(); ++i)
            if (places[i]->value == ValueKind::RestOfLine) line.values[i] = LineValue{};
    }
}

bool FollowInputType(LineRecord& line) {
    if (!IsQuestionRecord(line)) return false;
    const std::string_view input = TextOf(line, line.values[0]);
    const int form = InputTypeForm(input.empty() ? 0 : static_cast<uint8_t>(input[0]));
    if (form == line.form) return false;
    MoveValues(line, form);
    return true;
}

bool FreeTextOverflows(const LineRecord& line) {
    return WithoutTrailingBlanks(line.freeText).size() > static_cast<size_t>(FreeTextWidth);
}

}  // namespace qs
