/*
 * Opens a stored line into two fixed byte buffers, one for field lines and one for questions, and
 * also keeps the raw segments the line was cut into. Editing changes only the buffers; copies
 * taken at opening stay as they were, and comparing the two tells which values were touched.
 * Closing walks the places of the form in the same order as opening did and picks, place by place,
 * the raw segment or freshly joined text. A change of type or input type moves bytes inside the
 * buffer in use before the form number is switched, because the form decides which buffer that is.
 */
#include "model/line_edit.h"

#include <algorithm>

#include "model/field_rules.h"
#include "model/text.h"

namespace qs {
namespace {

bool IsQuestionForm(int form) { return GetForm(form).question; }

// Clipped to the buffer: slot 6 of width 8 in a 10-byte buffer gives 4 bytes, and a slot past the
// end gives an empty view.
std::string_view SlotBytes(std::span<const uint8_t> buffer, size_t slot, size_t width) {
    if (slot >= buffer.size()) return {};
    return {reinterpret_cast<const char*>(buffer.data() + slot), std::min(width, buffer.size() - slot)};
}

// The records of a form that stand in the line, in their order.
template <typename Visit>
void ForEachPlace(int form, Visit visit) {
    const FormDef f = GetForm(form);
    const int flags = FormFlags(form);
    // A line that is only free text has no separated values, so nothing is visited; a question
    // passes because its values stand in the second line.
    if (!f.question && (flags & LineFlag::FreeText)) return;
    for (int r = f.first; r <= f.last(); ++r)
        if (RecordInLine(r, flags)) visit(r);
}

// Gives 0 when the form has no place in the line, which matches no record, as records count from
// 1.
int LastPlace(int form) {
    int last = 0;
    ForEachPlace(form, [&](int r) { last = r; });
    return last;
}

}  // namespace

const StoredValue* UnchangedValue(const LineEdit& e, int record) {
    if (record < 1 || record > ScriptFieldCount) return nullptr;
    // The two buffers lay out their slots independently, so across them equal slot numbers say
    // nothing about equal values.
    if (IsQuestionForm(e.form) != IsQuestionForm(e.openedForm)) return nullptr;
    const FieldDef& d = ScriptFieldTable[record];
    const ValueKind kind = KindOfRecord(record);
    const bool question = IsQuestionForm(e.form);
    const std::span<const uint8_t> now = ValuesInUse(e);
    const std::span<const uint8_t> opened =
        question ? std::span<const uint8_t>(e.questionOpened) : std::span<const uint8_t>(e.lineOpened);
    for (const StoredValue& v : e.values) {
        // The match is by slot, width and kind, not by record number, so a value that moved to a
        // like place of another form still keeps its stored bytes.
        if (v.slot != d.slot || v.width != d.width || v.kind != kind) continue;
        // Contents are compared, not edits: a value typed over and then typed back counts as
        // unchanged and is written as it was stored.
        if (SlotBytes(now, d.slot, d.width) != SlotBytes(opened, d.slot, d.width)) return nullptr;
        return &v;
    }
    return nullptr;
}

namespace {

bool Unchanged(const LineEdit& e) {
    if (e.typeChar != e.stored.first.substr(0, 1) || e.form != e.openedForm) return false;
    if ((FormFlags(e.form) & LineFlag::FreeText) && e.freeText != FreeTextOf(e.stored)) return false;
    return IsQuestionForm(e.form) ? e.question == e.questionOpened : e.line == e.lineOpened;
}

// Moves the values of one form into the places of another that take the same
// kind of value, at the same slot; every other place of the new form is empty.
void MoveValues(LineEdit& e, int from, int to) {
    if (from == to) return;
    // Slots of one buffer mean nothing in the other, so both are cleared. ChangeLineType picks the
    // question form for letter 0 in this case, which agrees with the cleared first byte.
    if (IsQuestionForm(from) != IsQuestionForm(to)) {
        e.line.fill(0);
        e.question.fill(0);
        return;
    }
    const std::span<uint8_t> buffer = ValuesInUse(e);
    // Source and target are the same buffer, so the old bytes must be copied before it is zeroed.
    const std::vector<uint8_t> before(buffer.begin(), buffer.end());
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    const bool toRestOfLine = !GetForm(to).question && (FormFlags(to) & LineFlag::RestOfLine);
    ForEachPlace(to, [&](int t) {
        const FieldDef& dt = ScriptFieldTable[t];
        const ValueKind kind = KindOfRecord(t);
        // Only the command line of C, S and E may hold a ";": anywhere else
        // it would split the value in two.
        const bool separated = !(toRestOfLine && dt.slot == CommandLineSlot);
        ForEachPlace(from, [&](int f) {
            const FieldDef& df = ScriptFieldTable[f];
            if (df.slot != dt.slot || KindOfRecord(f) != kind) return;
            // A choice is moved as two bytes whatever width its field has; other values take the
            // narrower of the two widths.
            const size_t width = kind == ValueKind::Choice ? 2 : std::min(df.width, dt.width);
            if (dt.slot + width > buffer.size()) return;
            // A value cut to a narrower place would be another value.
            const std::string value = TrimRightBlanksNuls(SlotBytes(before, df.slot, df.width));
            // From width 12 to width 8, "ABCDE" followed by blanks moves, but nine letters do not,
            // and the new place stays zeroed.
            if (kind != ValueKind::Choice && value.size() > dt.width) return;
            if (kind != ValueKind::Choice && separated && value.find(FieldSeparator) != std::string::npos) return;
            std::copy_n(before.begin() + dt.slot, width, buffer.begin() + dt.slot);
        });
    });
}

}  // namespace

ValueKind KindOfRecord(int record) {
    if (record < 1 || record > ScriptFieldCount) return ValueKind::None;
    const FieldDef& d = ScriptFieldTable[record];
    if (d.width == 0) return ValueKind::None;
    // The order of these tests matters: a record with either of the two low bits is a choice even
    // if it would also pass as coded.
    if (d.flags & 0x03) return ValueKind::Choice;
    if (IsCodedField(d.flags)) return ValueKind::Number;
    FieldView view;
    GetFormField(record, view);
    // The index wraps within 16 entries: a view.value of 3 reads entry 11, one of 10 reads entry
    // 2.
    const auto mode = static_cast<uint32_t>(Started().inputModeTable[(8 + view.value) & 15]);
    return (mode & InputMode::Restricted) ? ValueKind::Number : ValueKind::Text;
}

FormDef FormOf(const LineEdit& edit) { return GetForm(edit.form); }

// The span points into the edit itself and is chosen by its current form, so take it again after
// the form changes and don't keep it longer than the edit.
std::span<uint8_t> ValuesInUse(LineEdit& edit) {
    return IsQuestionForm(edit.form) ? std::span<uint8_t>(edit.question) : std::span<uint8_t>(edit.line);
}

std::span<const uint8_t> ValuesInUse(const LineEdit& edit) {
    return IsQuestionForm(edit.form) ? std::span<const uint8_t>(edit.question)
                                     : std::span<const uint8_t>(edit.line);
}

LineEdit OpenLine(const ScriptLine& line) {
    LineEdit e;
    e.stored = line;
    e.typeChar = line.first.substr(0, 1);
    e.form = FormIndexOfLine(line);
    e.openedForm = e.form;
    const int flags = FormFlags(e.form);
    const bool question = IsQuestionForm(e.form);
    if (flags & LineFlag::FreeText) e.freeText = FreeTextOf(line);
    SplitLineValues(line, e.form, e.line, e.question);
    // These copies are the yardstick for UnchangedValue and CloseLine, so they must be taken right
    // after the split, before anything is edited.
    e.lineOpened = e.line;
    e.questionOpened = e.question;
    // A ";" in free text is plain text: head, values and extra stay empty here.
    if (!question && (flags & LineFlag::FreeText)) return e;

    // The segments between the separators, exactly as they stand.
    const std::string_view text = question ? std::string_view(line.second) : std::string_view(line.first);
    size_t pos = 0;
    bool more = true;
    if (!question) {
        // A failed search gives npos, which the minimum turns into the end of the text. "T;1;2"
        // gives the head "T" and goes on at position 2; "T" alone leaves `more` false.
        const size_t end = std::min(text.find(FieldSeparator), text.size());
        e.head = std::string(text.substr(0, end));
        more = end < text.size();
        pos = more ? end + 1 : text.size();
    }
    const int last = LastPlace(e.form);
    ForEachPlace(e.form, [&](int r) {
        // Places past the end of the line get no stored value at all. That differs from an empty
        // one: after "T;" the first place has an empty segment, after "T" it has none.
        if (!more) return;
        const FieldDef& d = ScriptFieldTable[r];
        StoredValue v;
        v.slot = d.slot;
        v.width = d.width;
        v.kind = KindOfRecord(r);
        if (r == last && !question && (flags & LineFlag::RestOfLine)) {
            // The command line runs to the end of the line, ";" included.
            v.bytes = std::string(text.substr(pos));
            more = false;
            pos = text.size();
        } else {
            const size_t end = std::min(text.find(FieldSeparator, pos), text.size());
            v.bytes = std::string(text.substr(pos, end - pos));
            more = end < text.size();
            pos = more ? end + 1 : text.size();
        }
        if (v.kind != ValueKind::Choice) {
            // Blanks before a value don't count towards its width, except in the command line:
            // with width 4, "  1234" fits an ordinary field but overflows as a command line.
            std::string_view token = v.bytes;
            if (!(r == last && (flags & LineFlag::RestOfLine) && !question))
                while (!token.empty() && (token[0] == ' ' || token[0] == '\t')) token.remove_prefix(1);
            v.overflows = TrimRightBlanksNuls(token).size() > d.width;
        }
        e.values.push_back(std::move(v));
    });
    // With two places, "T;1;2;3" leaves ";3" here, and "T;1;2;" leaves a lone ";", so a closing
    // separator survives too.
    if (more) e.extra = FieldSeparator + std::string(text.substr(pos));
    return e;
}

ScriptLine CloseLine(const LineEdit& e) {
    // Returning the stored line itself avoids any difference that joining its parts again could
    // bring in.
    if (Unchanged(e)) return e.stored;
    const FormDef form = GetForm(e.form);
    const int flags = FormFlags(e.form);
    const bool sameType = e.typeChar == e.stored.first.substr(0, 1);
    ScriptLine out;
    out.first = e.typeChar;
    if (flags & LineFlag::FreeText) {
        out.first += e.freeText;
        if (!form.question) return out;
    } else if (sameType && !e.head.empty()) {
        // The head brings back whatever stood between the type character and the first ";". Under
        // another type only the new character is written.
        out.first = e.head;
    }
    std::string& target = form.question ? out.second : out.first;
    bool firstValue = true;
    ForEachPlace(e.form, [&](int r) {
        // A question's first value opens the second line, so it has no separator before it: values
        // A and 1 give "A;1" there, but ";A;1" after the head of a field line.
        if (!(form.question && firstValue)) target += FieldSeparator;
        firstValue = false;
        const StoredValue* kept = UnchangedValue(e, r);
        target += kept ? kept->bytes : JoinedValueText(ValuesInUse(e), r, form.question);
    });
    // What stood after the form's last place belongs to this form only.
    if (e.form == e.openedForm && sameType) target += e.extra;
    return out;
}

void ChangeLineType(LineEdit& e, std::string_view typeChar) {
    e.typeChar = std::string(typeChar.substr(0, 1));
    const int type = LineTypeIndex(e.typeChar);
    const bool question = type == 22 || type == 23;
    int form = type;
    // Going from one question type to the other keeps the input type letter and so its form;
    // coming from a field line there is no letter yet.
    if (question) form = InputTypeForm(IsQuestionForm(e.form) ? e.question[0] : 0);
    // This must come before e.form is set, since MoveValues finds the buffer through the old form.
    MoveValues(e, e.form, form);
    e.form = form;
    const int flags = FormFlags(form);
    if (flags & LineFlag::FreeText) e.freeText = FreeTextOf(e.stored);
    // MoveValues may have just copied a value into this slot, or have left it alone because the
    // form is the same; either way it is emptied.
    if (!question && (flags & LineFlag::RestOfLine))
        std::fill_n(e.line.begin() + CommandLineSlot, CommandLineWidth, uint8_t{0});
}

bool FollowInputType(LineEdit& e) {
    if (!IsQuestionForm(e.form)) return false;
    const int form = InputTypeForm(e.question[0]);
    // Two letters can lead to the same form; then nothing moves and the caller has no new form to
    // show.
    if (form == e.form) return false;
    MoveValues(e, e.form, form);
    e.form = form;
    return true;
}

// Turns false as soon as the bytes in the slot differ from the opened ones, as the long stored
// text is then no longer what gets saved.
bool ValueOverflows(const LineEdit& e, int record) {
    const StoredValue* v = UnchangedValue(e, record);
    return v && v->overflows;
}

// Blanks and NULs at the end don't count: 80 characters of which the last four are blanks still
// fit.
bool FreeTextOverflows(const LineEdit& e) {
    return TrimRightBlanksNuls(e.freeText).size() > static_cast<size_t>(FreeTextWidth);
}

}  // namespace qs
