/*
 * Opens each line as its form to pull out the script and label names it holds, and builds the
 * summaries and the label and script searches on those names. Text searches work on the stored
 * lines instead. A memo keeps the summary and names by line text, with a second table by place in
 * front of it that holds pointers into the first. Change tracking compares the edited lines with
 * the lines as read through a list of origins, which has to be kept in step with every line
 * inserted, removed or moved.
 */
#include "model/script_views.h"

#include <algorithm>
#include <functional>

#include "model/line_fields.h"
#include "model/line_record.h"
#include "model/tables.h"
#include "model/text.h"

namespace qs {

namespace {

std::string Plain(std::string_view text) { return WithBlanksForSpaceMarks(text); }

// The part after the last backslash, slash or colon, in upper case and without blanks or NULs at
// its end: "C:\QS\main.scr " gives "MAIN.SCR". A name that ends in a separator gives an empty
// string. The extension stays, so "MAIN" and "MAIN.SCR" are different names.
std::string BaseName(std::string_view name) {
    const size_t cut = name.find_last_of("\\/:");
    return UpperAscii(TrimRightBlanksNuls(cut == std::string_view::npos ? name : name.substr(cut + 1)));
}

}  // namespace

// Empty values are left out, so callers may look at the first character of a name without a check.
// A name held by two fields appears twice.
std::vector<std::string> ScriptFieldValues(const ScriptLine& line) {
    std::vector<std::string> names;
    const LineRecord record = OpenLine(line);
    for (const FormPlace* p : ValuePlaces(record.form)) {
        if (!IsScriptField(p->view.flags)) continue;
        std::string value = ShownValueTrimmed(record, p->record);
        if (!value.empty()) names.push_back(std::move(value));
    }
    return names;
}

std::string LineSummary(const ScriptLine& line) {
    const int form = FormIndexOfLine(line);
    const int flags = FormFlags(form);
    if (IsQuestionLine(line.first)) {
        std::string s = FreeTextOf(line);
        const std::string type = GetHelpEntry(GetForm(form).entry).text;
        s += "  [" + type + "]";
        for (const std::string& name : ScriptFieldValues(line)) s += " " + Plain(name);
        return s;
    }
    // Free text wins over names: a line whose form has this flag never shows its script fields
    // here.
    if (flags & LineFlag::FreeText) return FreeTextOf(line);
    const std::vector<std::string> names = ScriptFieldValues(line);
    if (!names.empty()) {
        std::string s;
        for (const std::string& name : names) s += (s.empty() ? "" : " ") + Plain(name);
        return s;
    }
    // Its values as stored, without the separator after the type.
    std::string values = FreeTextOf(line);
    if (!values.empty() && values[0] == FieldSeparator) values.erase(0, 1);
    return Plain(values);
}

// An empty text matches nothing, though find would report it in every line. Space marks count as
// blanks on both sides. The two stored lines are searched apart, so a match cannot run from one
// into the other.
bool LineHolds(const ScriptLine& line, std::string_view text) {
    if (text.empty()) return false;
    const std::string want = UpperAscii(Plain(text));
    return UpperAscii(Plain(line.first)).find(want) != std::string::npos ||
           UpperAscii(Plain(line.second)).find(want) != std::string::npos;
}

void FindInScript(const std::vector<ScriptLine>& lines, std::string_view text, const std::string& script,
                  const std::string& host, std::vector<FoundLine>& found) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (LineHolds(lines[i], text))
            found.push_back({script, host, static_cast<int>(i) + 1, StoredLineText(lines[i])});
}

std::string StoredLineText(const ScriptLine& line) {
    return IsQuestionLine(line.first) ? line.first + " / " + line.second : line.first;
}

int FindLine(const std::vector<ScriptLine>& lines, int from, std::string_view text, bool& wrapped) {
    wrapped = false;
    const int count = static_cast<int>(lines.size());
    for (int step = 1; step <= count; ++step) {
        const int n = (from - 1 + step) % count + 1;
        if (n <= from) wrapped = true;
        if (LineHolds(lines[static_cast<size_t>(n - 1)], text)) return n;
    }
    wrapped = false;
    return 0;
}

namespace {

// A field's value that names a label: "[NAME]".
bool IsLabelName(std::string_view value) { return value.size() >= 2 && value.front() == '[' && value.back() == ']'; }

}  // namespace

// The label comes without brackets, the values with them: "[END]" matches "end". Blanks at the end
// are dropped from the label but not from inside the brackets.
bool NamesLabel(const std::vector<std::string>& names, std::string_view label) {
    const std::string want = TrimRightBlanksNuls(label);
    for (const std::string& value : names)
        if (IsLabelName(value) && SameUpperAscii(std::string_view(value).substr(1, value.size() - 2), want))
            return true;
    return false;
}

bool NamesScript(const std::vector<std::string>& names, std::string_view script) {
    const std::string want = BaseName(script);
    // Without this, a script name with no file part would match values that also reduce to
    // nothing.
    if (want.empty()) return false;
    // Reads the first character of each value, so the names must not be empty. Bracketed values
    // are labels and are passed over.
    for (const std::string& value : names)
        if (value.front() != '[' && BaseName(value) == want) return true;
    return false;
}

std::vector<int> LinesUsingLabel(const std::vector<ScriptLine>& lines, std::string_view label) {
    std::vector<int> found;
    for (size_t i = 0; i < lines.size(); ++i)
        if (NamesLabel(ScriptFieldValues(lines[i]), label)) found.push_back(static_cast<int>(i) + 1);
    return found;
}

std::vector<int> LinesRunningScript(const std::vector<ScriptLine>& lines, std::string_view script) {
    std::vector<int> found;
    for (size_t i = 0; i < lines.size(); ++i)
        if (NamesScript(ScriptFieldValues(lines[i]), script)) found.push_back(static_cast<int>(i) + 1);
    return found;
}

// The shifts and the constant make the order of the two texts count. A plain exclusive or would
// give 0 for each line whose two texts are equal.
std::size_t ScriptLineHash::operator()(const ScriptLine& line) const {
    const std::size_t a = std::hash<std::string_view>{}(line.first);
    const std::size_t b = std::hash<std::string_view>{}(line.second);
    return a ^ (b + 0x9E3779B97F4A7C15ULL + (a << 6) + (a >> 2));
}

const LineFacts& FactsOf(LineFactsMemo& memo, const ScriptLine& line) {
    // Looking first means a hit never empties the table. References to entries survive later
    // insertions, even when the table grows, and end when it is cleared.
    if (const auto it = memo.byText.find(line); it != memo.byText.end()) return it->second;
    // Five levels of full scripts are well under this; what goes beyond it
    // are the texts of lines since changed.
    constexpr std::size_t MaxTexts = std::size_t{8} * MaxScriptLines;
    if (memo.byText.size() >= MaxTexts) {
        memo.byText.clear();
        // The pointers in byPlace now lead to freed entries; the new round number is what tells
        // PlaceFacts not to use them.
        ++memo.round;
    }
    LineFacts facts{LineSummary(line), ScriptFieldValues(line)};
    facts.namesLabel = std::any_of(facts.names.begin(), facts.names.end(), IsLabelName);
    return memo.byText.emplace(line, std::move(facts)).first->second;
}

const LineFactsMemo::AtPlace& PlaceFacts(LineFactsMemo& memo, std::size_t place, const ScriptLine& line) {
    const std::size_t hash = ScriptLineHash{}(line);
    if (place < memo.byPlace.size()) {
        const LineFactsMemo::AtPlace& at = memo.byPlace[place];
        // The owner and round must match before facts may be followed: otherwise the pointer may
        // lead into another memo's table or to an entry already cleared.
        if (at.facts && at.owner == &memo && at.round == memo.round && at.hash == hash) return at;
    }
    // This has to come before the entry is written, since FactsOf may start a new round and the
    // entry must carry the round its pointer belongs to.
    const LineFacts& facts = FactsOf(memo, line);
    if (place >= memo.byPlace.size()) memo.byPlace.resize(place + 1);
    memo.byPlace[place] = {hash, &facts, &memo, memo.round, facts.namesLabel};
    return memo.byPlace[place];
}

const LineFacts& FactsAt(LineFactsMemo& memo, std::size_t place, const ScriptLine& line) {
    return *PlaceFacts(memo, place, line).facts;
}

LineOrigins OriginsAsRead(size_t count) {
    LineOrigins origins(count);
    for (size_t i = 0; i < count; ++i) origins[i] = static_cast<int>(i) + 1;
    return origins;
}

char ChangeMark(const std::vector<ScriptLine>& asRead, const std::vector<ScriptLine>& now, const LineOrigins& origins,
                size_t n) {
    if (n < 1 || n > now.size()) return ' ';
    return ChangeMark(asRead, now[n - 1], origins, n);
}

char ChangeMark(const std::vector<ScriptLine>& asRead, const ScriptLine& line, const LineOrigins& origins, size_t n) {
    if (n < 1 || n > origins.size()) return ' ';
    const int from = origins[n - 1];
    // An origin of 0, or one past the end of the lines as read, counts as added. ScriptChanges
    // relies on this: with any other mark the origin is a valid line number.
    if (from <= 0 || from > static_cast<int>(asRead.size())) return '+';
    return asRead[static_cast<size_t>(from - 1)] == line ? ' ' : '*';
}

std::vector<std::string> ScriptChanges(const std::vector<ScriptLine>& asRead, const std::vector<ScriptLine>& now,
                                       const LineOrigins& origins) {
    std::vector<std::string> rows;
    const auto text = StoredLineText;
    // Indexed by line number from 1, so slot 0 stays unused.
    std::vector<bool> kept(asRead.size() + 1, false);
    int latestOrigin = 0;
    for (size_t i = 0; i < now.size() && i < origins.size(); ++i) {
        const char mark = ChangeMark(asRead, now, origins, i + 1);
        const std::string number = std::to_string(i + 1);
        if (mark == '+') {
            rows.push_back("+ line " + number + " added: " + text(now[i]));
            continue;
        }
        const int from = origins[i];
        kept[static_cast<size_t>(from)] = true;
        // A line as read that now stands before a line that came before it
        // in the file was moved: the file changes even though the line did not.
        const bool moved = from < latestOrigin;
        latestOrigin = std::max(latestOrigin, from);
        if (mark == ' ') {
            if (moved)
                rows.push_back("> line " + number + " (was " + std::to_string(from) + ") moved: " + text(now[i]));
            continue;
        }
        const ScriptLine& old = asRead[static_cast<size_t>(from - 1)];
        rows.push_back("~ line " + number +
                       (from != static_cast<int>(i) + 1 ? " (was " + std::to_string(from) + ")" : "") + " changed");
        // What changed by the fields' names first, the lines as stored below.
        for (const std::string& field : DescribeLineChange(old, now[i])) rows.push_back("    " + field);
        rows.push_back("    was: " + text(old));
        rows.push_back("    now: " + text(now[i]));
    }
    // Origins no edited line claimed are the removed lines. They come after all other rows and
    // carry their number in the file as read, not in the edited script.
    for (size_t from = 1; from <= asRead.size(); ++from)
        if (!kept[from]) rows.push_back("- line " + std::to_string(from) + " removed: " + text(asRead[from - 1]));
    return rows;
}

}  // namespace qs
