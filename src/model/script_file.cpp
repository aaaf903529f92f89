#include "model/script_file.h"

#include <algorithm>

#include "model/paths.h"
#include "model/text.h"
#include "model/text_look.h"

namespace qs {
namespace {

constexpr int LastForm = 34;

int ClampForm(int formIndex) { return formIndex < 0 || formIndex > LastForm ? 0 : formIndex; }

// One text line from pos, noting an LF that follows no CR.
std::string_view NextLine(std::string_view text, size_t& pos, bool& bareLf, LineEnding* ending = nullptr) {
    const std::string_view line = NextTextLine(text, pos, ending);
    if (line.find('\n') != std::string_view::npos) bareLf = true;
    return line;
}

void OneEmptyLine(ScriptBuffer& buffer) {
    buffer.lines.assign(1, ScriptLine{});
    buffer.rest.clear();
}

// A line's end as written: its own, except that a line the file ended
// without gets CR LF once anything follows it.
void AppendEnd(std::string& out, LineEnding ending, bool more) {
    out += LineEndingBytes(ending == LineEnding::None && more ? LineEnding::CrLf : ending);
}

}  // namespace

int FormFlags(int formIndex) { return Started().lineTypeFlags[ClampForm(formIndex)] & 0xFF; }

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
    end = std::min(bytes.find(EndOfFileMark), bytes.size());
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
        if (IsQuestionLine(NextLine(text, pos, lfInRest)) && pos < text.size()) NextLine(text, pos, lfInRest);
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
        ScriptLine& line = lines.emplace_back();
        line.first = NextLine(text, pos, bareLf, &line.firstEnd);
        if (!IsQuestionLine(line.first)) continue;
        // A question at the very end of the file has an empty second line.
        line.secondEnd = LineEnding::None;
        if (pos < text.size()) line.second = NextLine(text, pos, bareLf, &line.secondEnd);
    }
    return count;
}

ScriptReadResult ParseScriptText(std::string_view bytes, ScriptBuffer& buffer) {
    size_t restStart = 0;
    size_t end = 0;
    ScriptReadResult result = ParseScriptParts(bytes, buffer, restStart, end);
    if (result.outcome == ScriptReadOutcome::TooLong) buffer.rest = bytes.substr(restStart, end - restStart);
    return result;
}

std::string BuildScriptText(const ScriptBuffer& buffer) {
    std::string out;
    const size_t count = buffer.lines.size();
    for (size_t i = 0; i < count; ++i) {
        const ScriptLine& line = buffer.lines[i];
        const bool question = IsQuestionLine(line.first);
        const bool more = i + 1 < count || !buffer.rest.empty();
        // A question the file ended in has no second line to separate.
        const bool second = question && (more || !line.second.empty() || line.secondEnd != LineEnding::None);
        out += line.first;
        AppendEnd(out, line.firstEnd, more || second);
        if (second) {
            out += line.second;
            AppendEnd(out, line.secondEnd, more);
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
    ScriptReadResult read = ParseScriptParts(bytes, buffer, restStart, end);
    read.notText = NotTextReason(bytes);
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
    if (!IsQuestionType(type)) return type;
    return InputTypeForm(line.second.empty() ? 0 : static_cast<uint8_t>(line.second[0]));
}

std::string WithBlanksForSpaceMarks(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), SpaceMark, ' ');
    return s;
}

std::string FreeTextOf(const ScriptLine& line) { return line.first.size() > 1 ? line.first.substr(1) : std::string(); }

}  // namespace qs
