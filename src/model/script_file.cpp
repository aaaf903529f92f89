#include "model/script_file.h"

#include <algorithm>

#include "model/paths.h"
#include "model/text.h"

namespace qs {
namespace {

constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char EndOfFile = '\x1A';
constexpr std::string_view LineEnd = "\r\n";

constexpr int LastForm = 34;
// The command line of "C", "S" and "E" starts after this many ";".
constexpr int CommandLineSeparators = 5;

bool IsQuestionChar(std::string_view first) {
    return !first.empty() && (first[0] == '?' || first[0] == '\xA8');
}

int ClampForm(int formIndex) { return formIndex < 0 || formIndex > LastForm ? 0 : formIndex; }

int LineFlagsOfForm(int formIndex) { return Started().lineTypeFlags[ClampForm(formIndex)] & 0xFF; }

bool IsChoiceRecord(const FieldDef& d) { return (d.flags & 0x03) != 0; }

bool TakesValue(int record, int lineFlags) { return RecordInLine(record, lineFlags); }

// One text line from pos: up to the next CR, past an LF right after it.
std::string_view NextTextLine(std::string_view text, size_t& pos, bool& bareLf) {
    size_t end = text.find(CarriageReturn, pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (line.find(LineFeed) != std::string_view::npos) bareLf = true;
    pos = end;
    if (pos < text.size()) ++pos;
    if (pos < text.size() && text[pos] == LineFeed) ++pos;
    return line;
}

// The next value of a line: blanks and tabs before it skipped, up to the
// next ";" or the end; the position moves past the ";".
std::string_view NextToken(std::string_view text, size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    size_t end = text.find(FieldSeparator, pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view token = text.substr(pos, end - pos);
    pos = end < text.size() ? end + 1 : text.size();
    return token;
}

bool HasNonBlank(std::string_view token) {
    return std::any_of(token.begin(), token.end(), [](char c) { return c != ' ' && c != '\0'; });
}

// The bytes of a record's slot that lie inside the buffer.
std::string_view SlotText(std::span<const uint8_t> buffer, const FieldDef& d) {
    if (d.slot >= buffer.size()) return {};
    const size_t n = std::min<size_t>(d.width, buffer.size() - d.slot);
    return {reinterpret_cast<const char*>(buffer.data() + d.slot), n};
}

std::string ValueText(std::span<const uint8_t> buffer, const FieldDef& d, bool question) {
    std::string text;
    if (IsChoiceRecord(d)) {
        const bool yes = d.slot + 2u <= buffer.size() && ReadChoice(buffer, d.slot) == -1;
        // The engine reads an empty question choice as No, and a line's
        // choices by their number.
        text = yes ? "1" : (question ? "" : "0");
    } else {
        text = TrimRightBlanksNuls(SlotText(buffer, d));
    }
    std::replace(text.begin(), text.end(), ' ', SpaceMark);
    return text;
}

void OneEmptyLine(ScriptBuffer& buffer) {
    buffer.lines.assign(1, ScriptLine{});
    buffer.rest.clear();
}

}  // namespace

int FormFlags(int formIndex) { return LineFlagsOfForm(formIndex); }

std::string JoinedValueText(std::span<const uint8_t> buffer, int record, bool question) {
    if (record < 1 || record > ScriptFieldCount) return {};
    return ValueText(buffer, ScriptFieldTable[record], question);
}

bool RecordInLine(int record, int lineFlags) {
    if (record < 1 || record > ScriptFieldCount || ScriptFieldTable[record].width == 0) return false;
    return !((lineFlags & LineFlag::SkipRecord8) && record == FileNameRecord);
}

// ---------------------------------------------------------------------------
// The file

namespace {

// The lines and the tail of a file; `rest` is left to the caller, which
// either copies [restStart, end) or, owning the bytes, moves them in.
ScriptReadResult ParseScriptParts(std::string_view bytes, ScriptBuffer& buffer, size_t& restStart, size_t& end) {
    ScriptReadResult result;
    result.outcome = ScriptReadOutcome::Read;
    buffer.lines.clear();
    buffer.rest.clear();
    end = std::min(bytes.find(EndOfFile), bytes.size());
    const std::string_view text = bytes.substr(0, end);
    buffer.tail = std::string(bytes.substr(end));
    size_t pos = 0;
    result.fileLines = ParseScriptLines(text, pos, buffer.lines, result.bareLf);
    restStart = pos;
    // Lines past the buffer are only counted; their bytes go to `rest`
    // whole, so what the user cannot see is not reported either.
    bool lfInRest = false;
    while (pos < text.size()) {
        ++result.fileLines;
        if (IsQuestionChar(NextTextLine(text, pos, lfInRest)) && pos < text.size()) NextTextLine(text, pos, lfInRest);
    }
    if (result.fileLines > MaxScriptLines) {
        result.outcome = ScriptReadOutcome::TooLong;
    } else if (result.fileLines == 0) {
        OneEmptyLine(buffer);
        result.outcome = ScriptReadOutcome::Empty;
    }
    return result;
}

}  // namespace

int ParseScriptLines(std::string_view text, size_t& pos, std::vector<ScriptLine>& lines, bool& bareLf) {
    int count = 0;
    while (pos < text.size() && count < MaxScriptLines) {
        ++count;
        ScriptLine line;
        line.first = NextTextLine(text, pos, bareLf);
        if (IsQuestionChar(line.first) && pos < text.size()) line.second = NextTextLine(text, pos, bareLf);
        lines.push_back(std::move(line));
    }
    return count;
}

ScriptReadResult ParseScriptText(std::string_view bytes, ScriptBuffer& buffer) {
    size_t restStart = 0;
    size_t end = 0;
    const ScriptReadResult result = ParseScriptParts(bytes, buffer, restStart, end);
    if (result.outcome == ScriptReadOutcome::TooLong) buffer.rest = bytes.substr(restStart, end - restStart);
    return result;
}

std::string BuildScriptText(const ScriptBuffer& buffer) {
    std::string out;
    for (const ScriptLine& line : buffer.lines) {
        out += line.first;
        out += LineEnd;
        if (IsQuestionChar(line.first)) {
            out += line.second;
            out += LineEnd;
        }
    }
    out += buffer.rest;
    out += buffer.tail;
    return out;
}

ScriptReadResult ReadScript(std::string& name, ScriptBuffer& buffer, std::string_view programDir,
                            std::string_view scriptPath) {
    std::string host;
    if (!FindFile(name, IfNotFound::UnderProgramDir, programDir, scriptPath, &host)) {
        OneEmptyLine(buffer);
        ScriptReadResult result;
        result.outcome = ScriptReadOutcome::New;
        // Where the new file would go a directory stands: a save there could
        // only fail.
        if (DirExists(name)) {
            result.outcome = ScriptReadOutcome::Unreadable;
            result.reason = "the name is a directory";
        }
        return result;
    }
    return ReadFoundScript(host, buffer);
}

ScriptReadResult ReadFoundScript(std::string_view path, ScriptBuffer& buffer) {
    ScriptReadResult result;
    std::string bytes;
    std::string reason;
    if (!ReadWholeFile(path, bytes, reason)) {
        // Half a script must not pass for the whole one: a save would cut
        // the file short.
        OneEmptyLine(buffer);
        result.outcome = ScriptReadOutcome::Unreadable;
        result.reason = std::move(reason);
        return result;
    }
    size_t restStart = 0;
    size_t end = 0;
    const ScriptReadResult read = ParseScriptParts(bytes, buffer, restStart, end);
    if (read.outcome == ScriptReadOutcome::TooLong) {
        // The file's own bytes become the rest, moved in place rather than
        // copied: a long file is held once, not twice.
        bytes.resize(end);
        bytes.erase(0, restStart);
        buffer.rest = std::move(bytes);
    }
    return read;
}

WriteResult WriteScript(std::string_view name, const ScriptBuffer& buffer) {
    return WriteFileSafely(name, BuildScriptText(buffer));
}

// ---------------------------------------------------------------------------
// One line

int FormIndexOfLine(const ScriptLine& line) {
    const int type = LineTypeIndex(line.first);
    if (type != 22 && type != 23) return type;
    return InputTypeForm(line.second.empty() ? 0 : static_cast<uint8_t>(line.second[0]));
}

std::string FreeTextOf(const ScriptLine& line) {
    return line.first.size() > 1 ? line.first.substr(1) : std::string();
}

void SplitLineValues(const ScriptLine& line, int formIndex, std::span<uint8_t> lineForm,
                     std::span<uint8_t> questionForm) {
    const FormDef form = GetForm(formIndex);
    const int flags = LineFlagsOfForm(formIndex);
    const std::span<uint8_t> buffer = form.question ? questionForm : lineForm;
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    if (!form.question && (flags & LineFlag::FreeText)) return;

    // A question's values start the second line; a line's first value is
    // the type character and whatever stands before the first ";".
    const std::string_view text = form.question ? line.second : line.first;
    size_t pos = 0;
    if (!form.question) NextToken(text, pos);
    int lastRecord = 0;
    for (int r = form.first; r <= form.last(); ++r) {
        if (!TakesValue(r, flags)) continue;
        const std::string_view token = NextToken(text, pos);
        int value = 0;
        if (IsChoiceRecord(ScriptFieldTable[r])) {
            const bool yes = form.question ? HasNonBlank(token) : NumericValue(token) != 0;
            value = yes ? -1 : 0;
        }
        StoreFieldValue(FieldTableKind::Script, r, value, buffer, token);
        lastRecord = r;
    }
    // The command line may hold ";" of its own, so it is not a token but
    // everything after the separators that come before it.
    if (!form.question && (flags & LineFlag::RestOfLine) && lastRecord != 0)
        StoreFieldValue(FieldTableKind::Script, lastRecord, 0, buffer,
                        AfterNth(line.first, FieldSeparator, CommandLineSeparators));
}

ScriptLine JoinLineValues(std::string_view typeChar, std::string_view freeText, int formIndex,
                          std::span<const uint8_t> lineForm, std::span<const uint8_t> questionForm) {
    const FormDef form = GetForm(formIndex);
    const int flags = LineFlagsOfForm(formIndex);
    const std::span<const uint8_t> buffer = form.question ? questionForm : lineForm;
    ScriptLine line;
    line.first = typeChar;
    if (flags & LineFlag::FreeText) line.first += freeText;
    bool firstValue = true;
    for (int r = form.first; r <= form.last(); ++r) {
        if (!TakesValue(r, flags)) continue;
        const std::string value = JoinedValueText(buffer, r, form.question);
        std::string& target = form.question ? line.second : line.first;
        if (!(form.question && firstValue)) target += FieldSeparator;
        target += value;
        firstValue = false;
    }
    return line;
}

}  // namespace qs
