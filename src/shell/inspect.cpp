#include "shell/inspect.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <ostream>
#include <set>
#include <span>

#include "model/cnf_file.h"
#include "model/field_rules.h"
#include "model/labels.h"
#include "model/line_fields.h"
#include "model/line_record.h"
#include "model/paths.h"
#include "model/script_file.h"
#include "model/tables.h"
#include "model/text.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"

namespace qs {

const char InspectUsage[] =
    "Usage: qsedit --check NAME[.CNF] | SCRIPT\n"
    "       qsedit --dump FILE\n"
    "       qsedit --map[=dot] NAME[.CNF]\n";

namespace {

// Record kinds, by their flags, as the form drawing tells them apart.

constexpr int TagLine = 3;

std::string Utf8(std::string_view bytes) { return VisibleText(bytes); }

std::string Quoted(std::string_view bytes) { return "\"" + Utf8(bytes) + "\""; }

std::string WithoutTrailingNuls(std::string text) {
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

bool EndsWithCnf(std::string_view name) {
    return name.size() >= 4 && UpperAscii(name.substr(name.size() - 4)) == ".CNF";
}

// ---------------------------------------------------------------------------
// The check

struct Finding {
    std::ostream& out;
    bool error = false;

    void Say(const std::string& file, int line, bool isError, const std::string& text) {
        out << file << ':' << line << (isError ? ": error: " : ": warning: ") << text << '\n';
        if (isError) error = true;
    }
};

// A name relative to the current directory (no drive, not from a root).
bool IsRelativeName(std::string_view name) {
    return !(name.size() >= 2 && name[1] == ':') && !(!name.empty() && (name[0] == '\\' || name[0] == '/'));
}

// How a file is named in the report: the host path it stands for, relative
// to the current directory when it was found from there, so that an editor
// started in that directory opens it. The bytes are the file's own name on
// the host, unconverted.
// `here` is the current directory's host path, the same for every file of
// a run; `host` the file's, when the caller knows it already.
std::string ReportName(const std::string& resolved, const std::string& here, std::string host = {}) {
    if (host.empty()) host = HostPath(resolved);
    if (host.empty()) return Utf8(resolved);
    if (IsRelativeName(resolved)) {
        const std::string prefix = here.ends_with('/') ? here : here + "/";
        if (!here.empty() && host.starts_with(prefix)) host.erase(0, prefix.size());
    }
    // The name may come from a file's own bytes (a script named in a field):
    // shown as glyphs, it cannot move a terminal's cursor or change its colours.
    return HostTextForMessage(host);
}

// Backups that saves of the file left beside it: the file itself may be
// torn where a save did not finish, and the backup may hold the whole copy.
void ReportLeftBackups(Finding& say, const std::string& file, const std::string& resolved,
                       const std::string& host = {}) {
    for (const std::string& backup : host.empty() ? LeftBackupsOf(resolved) : LeftBackupsBeside(host)) {
        const std::string name = "\"" + HostTextForMessage(backup.substr(backup.rfind('/') + 1)) + "\"";
        if (backup.ends_with(".qsbak"))
            say.Say(file, 0, false,
                    "a save that did not finish left its backup " + name +
                        " beside it; the file may not be whole (open it in the editor to restore it)");
        else
            say.Say(file, 0, false, "an earlier backup " + name + " of an interrupted save is still beside it");
    }
}

// The text line of the .CNF file that holds a field, from the place order
// the reader walks (every place flagged as starting a line starts one).
int CnfLineOfField(int field) {
    const StartTables& t = Started();
    int line = 0;
    for (size_t i = 0; i < std::size(t.cnfFieldOrder); ++i) {
        if ((t.cnfFieldFlags[i] & 0xFF) & 0x01) ++line;
        if (t.cnfFieldOrder[i] == field) return line;
    }
    return 0;
}

struct PendingScript {
    std::string name;  // as FindFile resolved it
    std::string host;  // the file's host path, which makes every script checked once
    ScriptBuffer buffer;
    ScriptReadResult read;
};

struct CheckRun {
    Finding finding;
    std::string here;
    bool fromStart = false;
    std::set<std::string> seen;
    std::deque<PendingScript> queue;
    std::string scriptPath = {};  // the configuration's "Path for Script Files:"
    std::string programDir = {};  // the second place a name is looked for
};

// A script name as F2 would follow it: missing is an error where it is
// named; a file already reached is not read again.
void FollowScript(CheckRun& run, const std::string& value, const std::string& file, int line) {
    // Looked up once and read once: a script named on many lines costs one
    // look-up per naming and nothing more.
    PendingScript next;
    next.name = value;
    if (!FindFile(next.name, IfNotFound::UnderProgramDir, run.programDir, run.scriptPath, &next.host)) {
        // A directory where the new file would go: the editor refuses it.
        if (!DirExists(next.name)) {
            run.finding.Say(file, line, true, "script " + Quoted(value) + " does not exist");
            return;
        }
        next.host = HostPath(next.name);
        next.read.outcome = ScriptReadOutcome::Unreadable;
        next.read.reason = "the name is a directory";
    } else {
        next.read = ReadFoundScript(next.host, next.buffer);
    }
    if (!run.seen.insert(next.host).second) return;
    run.queue.push_back(std::move(next));
}

void CheckCodedValue(CheckRun& run, const FormPlace& p, std::string_view label, const std::string& raw, bool described,
                     const std::string& file, int line) {
    const int low = p.rules.rangeLow;
    const int high = p.rules.rangeHigh;
    const int n = RangeValueOf(raw);
    const bool inRange = InCodedRange(raw, p);
    if (inRange && described) return;
    const std::string what = CleanLabel(label) + " " + Utf8(raw);
    if (!inRange) {
        std::string text = what + " is outside its range " + std::to_string(low) + ".." + std::to_string(high);
        if (n != static_cast<int16_t>(NumericValue(raw))) text += " (it counts as " + std::to_string(n) + ")";
        run.finding.Say(file, line, true, text);
        return;
    }
    if (!described) run.finding.Say(file, line, true, what + " is not one of its codes");
}

void CheckScriptValue(CheckRun& run, const std::vector<ScriptLine>& lines, int lineNumber, const std::string& value,
                      const std::string& file, int line) {
    if (value.empty()) return;
    if (value[0] != '[') {
        if (!IsValidPath(value)) {
            run.finding.Say(file, line, false, Quoted(value) + " is not a valid file name; it is not looked up");
            return;
        }
        FollowScript(run, value, file, line);
        return;
    }
    const LabelJump jump = FindLabelTarget(lines, lineNumber, value, run.fromStart);
    const std::string where = run.fromStart ? "in this file" : "below this line";
    switch (jump.kind) {
        case LabelJumpKind::NotALabel:
            run.finding.Say(file, line, true, Quoted(value) + " is not a valid label: it does not end in \"]\"");
            break;
        case LabelJumpKind::NotFound:
            if (jump.shown == "$")  // skipping always runs forward
                run.finding.Say(file, line, true,
                                Utf8(value) + " has no \"$\" line below this line to stop the skipping");
            else
                run.finding.Say(file, line, true, "label " + Quoted(jump.shown) + " not found " + where);
            break;
        case LabelJumpKind::Stop:
        case LabelJumpKind::End:
        case LabelJumpKind::Found: break;
    }
}

bool HasLineFeed(std::string_view text) { return text.find('\n') != std::string_view::npos; }

void CheckScript(CheckRun& run, const PendingScript& script) {
    const std::string file = ReportName(script.name, run.here, script.host);
    Finding& say = run.finding;
    ReportLeftBackups(say, file, script.name, script.host);
    if (script.read.outcome == ScriptReadOutcome::Unreadable) {
        say.Say(file, 0, true, "cannot be read: " + script.read.reason);
        return;
    }
    // The editor asks before it opens such a file.
    if (!script.read.notText.empty())
        say.Say(file, 0, false, "the file does not look like text: " + script.read.notText);
    const std::vector<ScriptLine>& lines = script.buffer.lines;
    int textLine = 1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ScriptLine& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        const int firstText = textLine;
        const int secondText = textLine + 1;
        const bool question = IsQuestionLine(line.first);
        // A question's second line is the next text line of the file.
        textLine += question ? 2 : 1;

        constexpr std::string_view LfText = "the line ends in LF alone, not CR LF, so it runs on into the next line";
        if (HasLineFeed(line.first)) say.Say(file, firstText, false, std::string(LfText));
        if (question && HasLineFeed(line.second)) say.Say(file, secondText, false, std::string(LfText));

        const LineRecord edit = OpenLine(line);
        if (LineTypeIndex(line.first) == 0 && !line.first.empty())
            say.Say(file, firstText, false,
                    Quoted(line.first.substr(0, 1)) + " is not a line type; the line is undefined");
        if (edit.form == 24) {
            if (line.second.empty())
                say.Say(file, secondText, false, "the question has no input type");
            else
                say.Say(file, secondText, false,
                        "the question's input type " + Quoted(line.second.substr(0, 1)) + " is not one of " +
                            std::string(InputTypeLetters));
        }
        const int valueLine = IsQuestionRecord(edit) ? secondText : firstText;
        const FormReading& reading = ReadingOf(edit.form);
        const auto places = ValuePlaces(edit.form);
        for (size_t k = 0; k < places.size(); ++k) {
            const FormPlace& p = *places[k];
            const bool coded = IsCodedField(p.view.flags);
            const bool scriptName = IsScriptField(p.view.flags);
            const bool overflows = ValueOverflows(edit, p.record);
            if (!coded && !scriptName && !overflows) continue;
            const std::string raw = ShownValueTrimmed(edit, p.record);
            const std::string& label = reading.labels[k];
            if (coded) {
                const bool described = !(k == 0 && reading.display) || Describe(edit, reading).names;
                CheckCodedValue(run, p, label, raw, described, file, valueLine);
            }
            if (overflows)
                say.Say(file, valueLine, false,
                        CleanLabel(label) + " " + Quoted(FiledBytes(edit, p.record)) + " is longer than its field (" +
                            std::to_string(p.view.width) + " characters); the editor shows its beginning");
            if (scriptName) CheckScriptValue(run, lines, number, raw, file, valueLine);
        }
    }
    if (script.read.outcome == ScriptReadOutcome::TooLong)
        say.Say(file, textLine, false,
                "the file has " + std::to_string(script.read.fileLines) + " lines; only the first " +
                    std::to_string(MaxScriptLines) + " can be edited, and only they are checked");
}

// ---------------------------------------------------------------------------
// The dump

// The dump builds its text in one buffer, which goes out in large pieces.
struct DumpOut {
    std::ostream& stream;
    std::string text;
    void Flush(size_t above = 0) {
        if (text.size() <= above) return;
        stream.write(text.data(), static_cast<std::streamsize>(text.size()));
        text.clear();
    }
};

// A file's bytes as the dump shows them (VisibleText).
void AppendVisible(std::string& out, std::string_view bytes) {
    size_t from = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b >= 0x20 && b < 0x7F) continue;  // the same character in both
        out.append(bytes.substr(from, i - from));
        from = i + 1;
        if (b == 0x00)
            out += "\u2400";
        else if (b == 0xFF)
            out += "\u2423";
        else
            AppendUtf8(out, Cp437ToUnicode(b));
    }
    out.append(bytes.substr(from));
}

// "  label: value extra", the value given as file bytes.
void DumpLineValue(std::string& out, std::string_view label, std::string_view bytes, std::string_view extra = {}) {
    out += "  ";
    out += label;
    out += ':';
    if (!bytes.empty()) {
        out += ' ';
        AppendVisible(out, bytes);
    }
    if (!extra.empty()) {
        out += ' ';
        out += extra;
    }
    out += '\n';
}

std::string_view WithoutTrailingNulsView(std::string_view text) {
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    return text;
}

void DumpScriptLine(std::string& out, int number, const ScriptLine& line) {
    out += "Line ";
    out += std::to_string(number);
    out += ": ";
    if (line.first.empty()) {
        out += "(empty line)\n";
        return;
    }
    const int typeIndex = LineTypeIndex(line.first);
    if (typeIndex == 0) {
        // Nothing of such a line is a value; all of it is what it holds.
        out += "Undefined\n";
        DumpLineValue(out, "As stored", line.first);
        return;
    }
    const LineRecord edit = OpenLine(line);
    const FormDef form = FormOf(edit);
    AppendVisible(out, GetHelpEntry(typeIndex).text);
    if (form.question) AppendVisible(out, GetHelpEntry(form.entry).text);
    out += '\n';

    if (FormFlags(edit.form) & LineFlag::FreeText)
        DumpLineValue(out, form.question ? "Question" : "Text", edit.freeText);
    const FormReading& reading = ReadingOf(edit.form);
    const auto places = ValuePlaces(edit.form);
    for (size_t i = 0; i < places.size(); ++i) {
        const FormPlace& p = *places[i];
        const std::string text = ShownValue(edit, p.record);
        const std::string trimmed = TrimRightBlanksNuls(text);
        std::string_view value = p.value == ValueKind::Choice ? std::string_view(trimmed)
                                                              : WithoutTrailingNulsView(text);
        if (!p.shown && value.empty()) continue;
        // A stored value longer than its field: the whole of it.
        if (ValueOverflows(edit, p.record)) value = FiledBytes(edit, p.record);
        std::string display;
        if (i == 0 && reading.display) {
            const Described d = Describe(edit, reading);
            if (d.names && InCodedRange(trimmed, p)) display = d.text;
        }
        DumpLineValue(out, reading.dumpLabels[i], value, display);
    }
    // What the values above do not tell: bytes the line holds beyond them
    // (more values than the form has, a choice written as 2, a space for
    // byte FFh, a value cut to its field). The line as it would be written
    // from the values differs from the stored one exactly then.
    const ScriptLine joined = RewrittenLine(edit);
    if (joined.first != line.first) DumpLineValue(out, "As stored", line.first);
    if (form.question && joined.second != line.second) DumpLineValue(out, "As stored (second line)", line.second);
}

struct ConfigPageRange {
    int first;
    int last;
};
constexpr ConfigPageRange ConfigPageRanges[] = {{1, 5}, {6, 20}, {21, 58}};

void DumpNumberedLines(std::string& out, const std::vector<std::string>& lines, size_t from) {
    for (size_t i = from; i < lines.size(); ++i) DumpLineValue(out, "Line " + std::to_string(i + 1), lines[i]);
}

}  // namespace

// ---------------------------------------------------------------------------

std::string VisibleText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    AppendVisible(out, bytes);
    return out;
}

namespace {

void CheckQueue(CheckRun& run) {
    while (!run.queue.empty()) {
        const PendingScript script = std::move(run.queue.front());
        run.queue.pop_front();
        CheckScript(run, script);
    }
}

// Where the scripts a script names are looked for when no configuration
// says: beside it, as a DOS directory (relative to the current directory
// when the script was named from there, so the report names them so too).
std::string DirectoryOfScript(const std::string& name, const std::string& host, const std::string& here) {
    std::string dos = DosPathOf(host);
    dos.erase(dos.find_last_of('\\') + 1);
    const std::string current = EnsureTrailing(DosPathOf(here), "\\");
    if (IsRelativeName(name) && dos.starts_with(current)) dos.erase(0, current.size());
    return dos;
}

// A script named on its own, with every script it reaches.
int CheckScriptFile(const std::string& name, const std::string& host, const std::string& programDir,
                    std::ostream& out) {
    const std::string here = HostPath(".");
    CheckRun run{Finding{out}, here, false, {}, {}};
    run.programDir = programDir;
    run.scriptPath = DirectoryOfScript(name, host, here);
    PendingScript first;
    first.name = name;
    first.host = host;
    first.read = ReadFoundScript(host, first.buffer);
    if (first.read.outcome == ScriptReadOutcome::Unreadable) {
        out << ReportName(name, here, host) << ":0: error: cannot be read: " << first.read.reason << '\n';
        return InspectCannotRead;
    }
    run.seen.insert(host);
    run.queue.push_back(std::move(first));
    CheckQueue(run);
    return run.finding.error ? InspectFoundErrors : InspectOk;
}

}  // namespace

int CheckConfigurationWith(const std::string& name, const std::string& programDir, std::ostream& out) {
    // Nothing is written during a check, so a directory read once (for the
    // backups beside each script, for a name in another case) serves every
    // script in it: a check of many scripts in one directory stays linear.
    LookupBatch batch;

    // A file under the name as given is what its content says: a script, or
    // a configuration under another extension. Only a name that holds no
    // file gets the extension CNF.
    std::string cnf = ForceExtension(name, "CNF");
    if (cnf.size() > MaxNameLength) {
        out << Utf8(cnf) << ":0: error: the name is longer than " << MaxNameLength << " characters\n";
        return InspectCannotRead;
    }
    std::string given = name, givenHost;
    if (!EndsWithCnf(name) && FindFile(given, IfNotFound::KeepName, programDir, "", &givenHost)) {
        std::string bytes, reason;
        if (!ReadWholeFile(givenHost, bytes, reason) || !IsConfigurationText(bytes))
            return CheckScriptFile(given, givenHost, programDir, out);
        cnf = given;
    }
    ConfigRecord config = BlankConfigRecord();
    CnfState state = CnfState::None;
    std::string found = cnf;
    CnfSource source;
    const CnfReadOutcome outcome = ReadCnf(found, programDir, state, config, &source);
    if (outcome == CnfReadOutcome::New) {
        out << Utf8(cnf) << ":0: error: no such configuration file\n";
        return InspectCannotRead;
    }
    const std::string here = HostPath(".");
    const std::string file = ReportName(found, here);
    if (outcome == CnfReadOutcome::Unreadable || outcome == CnfReadOutcome::NotAFile) {
        std::string bytes, reason;
        ReadWholeFile(found, bytes, reason);
        if (const char* why = NotAPlainFile(found)) reason = why;
        out << file << ":0: error: cannot be read" << (reason.empty() ? "" : ": " + reason) << '\n';
        return InspectCannotRead;
    }
    CheckRun run{Finding{out}, here, false, {}, {}};
    ReportLeftBackups(run.finding, file, found);
    if (!source.notText.empty()) run.finding.Say(file, 0, false, "the file does not look like text: " + source.notText);
    if (outcome == CnfReadOutcome::WrongTag) {
        run.finding.Say(file, TagLine, true, "not a Querioscan configuration: line 3 lacks the \";QUERIOSCAN\" tag");
        return InspectFoundErrors;
    }

    run.scriptPath = ScriptPathOf(config);
    run.programDir = programDir;
    FieldView view;
    // A configuration must not lead the editor outside its drives.
    if (!UsableScriptPath(run.scriptPath)) {
        run.finding.Say(file, CnfLineOfField(ConfigField::ScriptPath), false,
                        "\"" + CleanLabel(GetConfigLabel(ConfigField::ScriptPath).text) + ":\" " +
                            Quoted(TrimRightBlanksNuls(GetConfigField(ConfigField::ScriptPath, view, config))) +
                            " is not a DOS path; scripts are not looked for there");
    }
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        if (!CnfFieldOverflows(f, config, source)) continue;
        GetConfigField(f, view, config);
        run.finding.Say(file, CnfLineOfField(f), false,
                        "\"" + CleanLabel(GetConfigLabel(f).text) + ":\" " +
                            Quoted(TrimRightBlanksNuls(CnfStoredBytes(f, source))) + " is longer than its field (" +
                            std::to_string(view.width) + " characters); the editor shows its beginning");
    }
    // The editor keeps a number outside its field's range until the user
    // changes it; the engine reads it as it stands.
    for (int f = 1; f <= ConfigFieldCount; ++f) {
        const std::string value = TrimRightBlanksNuls(GetConfigField(f, view, config));
        if (IsChoiceFlags(view.flags) || view.col == 0) continue;
        const auto mode = static_cast<uint32_t>(Started().inputModeTable[view.value & 15]);
        if (!(mode & InputMode::RangeCheck) || InFieldRange(value, ConfigFieldRules)) continue;
        run.finding.Say(file, CnfLineOfField(f), false,
                        "\"" + CleanLabel(GetConfigLabel(f).text) + ":\" " + Quoted(value) + " is outside its range " +
                            std::to_string(ConfigFieldRules.rangeLow) + ".." +
                            std::to_string(ConfigFieldRules.rangeHigh));
    }
    GetConfigField(ConfigField::SearchFromStart, view, config);
    run.fromStart = view.value == -1;
    std::string start = TrimRightBlanksNuls(GetConfigField(ConfigField::ScriptFile, view, config));
    const int startLine = CnfLineOfField(ConfigField::ScriptFile);
    const std::string label = CleanLabel(GetConfigLabel(ConfigField::ScriptFile).text);
    if (start.empty()) {
        run.finding.Say(file, startLine, false, "\"" + label + ":\" is empty; no script is checked");
    } else if (!IsValidPath(start)) {
        run.finding.Say(file, startLine, false,
                        "\"" + label + ":\" " + Quoted(start) + " is not a valid file name; it is not looked up");
    } else {
        if (start.size() > ScriptNameLimit) start.resize(ScriptNameLimit);
        FollowScript(run, start, file, startLine);
    }
    CheckQueue(run);
    return run.finding.error ? InspectFoundErrors : InspectOk;
}

int CheckConfiguration(const std::string& name, std::ostream& out) {
    DosInit();
    return CheckConfigurationWith(name, ProgramDir(), out);
}

bool IsConfigurationText(std::string_view bytes) {
    // The reader goes no further than its lines; a large script is not split whole to be told apart.
    const std::vector<std::string> lines = SplitTextLines(bytes, CnfLineCount);
    ConfigRecord config = BlankConfigRecord();
    return lines.size() >= TagLine && ParseCnfLines(lines, config);
}

void DumpConfigText(std::string_view bytes, std::ostream& stream) {
    DumpOut dump{stream, {}};
    std::string& out = dump.text;
    const std::vector<std::string> lines = SplitTextLines(bytes);
    ConfigRecord config = BlankConfigRecord();
    CnfSource source;
    if (lines.size() < TagLine || !ParseCnfLines(lines, config, &source)) {
        out += "Not a Querioscan configuration: line 3 lacks the \";QUERIOSCAN\" tag\n";
        DumpNumberedLines(out, lines, 0);
        dump.Flush();
        return;
    }
    // The places that belong to no field, kept whole by the editor.
    out += "Reserved\n";
    DumpLineValue(out, "Line 1", config.reserved[0]);
    DumpLineValue(out, "Line 2", config.reserved[1]);
    DumpLineValue(out, "Line 3 (before the tag)", config.reserved[2]);

    const std::vector<HeadingPart> headings = ConfigHeadingParts();

    int pageNumber = 0;
    for (const ConfigPageRange& page : ConfigPageRanges) {
        out += "Page " + std::to_string(++pageNumber) + "\n";
        for (int f = page.first; f <= page.last; ++f) {
            FieldView view;
            const std::string shown = GetConfigField(f, view, config);
            if (view.col == 0) continue;  // a hidden place or a heading
            std::string value;
            if (IsChoiceFlags(view.flags))
                value = view.value == 0 ? "No" : view.value == 1 ? "(not set)" : "Yes";
            else if (CnfFieldOverflows(f, config, source))  // all of it, not what the field shows
                value = TrimRightBlanksNuls(CnfStoredBytes(f, source));
            else
                value = WithoutTrailingNuls(shown);
            std::string number = std::to_string(f);
            if (number.size() < 2) number.insert(0, " ");
            DumpLineValue(out, number + " " + ConfigLabelText(f, headings), value);
        }
    }
    // No values: the editor keeps these lines and writes them back as they are.
    if (lines.size() > static_cast<size_t>(CnfLineCount)) {
        out += "Not read\n";
        DumpNumberedLines(out, lines, CnfLineCount);
    }
    dump.Flush();
}

void DumpScriptText(std::string_view bytes, std::ostream& stream) {
    const size_t end = std::min(bytes.find(EndOfFileMark), bytes.size());
    const std::string_view text = bytes.substr(0, end);
    if (text.empty()) {
        stream << "(no lines)\n";
        return;
    }
    DumpOut dump{stream, {}};
    std::string& out = dump.text;
    constexpr size_t Piece = 1 << 16;
    out.reserve(2 * Piece);
    // The editor holds 99 lines and keeps the rest aside; the dump goes on
    // through the rest 99 lines at a time, each line read once, so no line
    // of the file is left out and a large file costs no more than its size.
    std::vector<ScriptLine> part;
    size_t pos = 0;
    bool bareLf = false;
    int number = 0;
    while (pos < text.size()) {
        part.clear();
        ParseScriptLines(text, pos, part, bareLf);
        for (const ScriptLine& line : part) {
            DumpScriptLine(out, ++number, line);
            dump.Flush(Piece);
        }
    }
    // Not part of the script, but kept and written back: a change there
    // must show in a diff too.
    if (end < bytes.size()) {
        out += "After the end mark (1Ah)\n";
        const std::vector<std::string> lines = SplitLines(bytes.substr(end + 1));
        DumpNumberedLines(out, lines, 0);
    }
    dump.Flush();
}

int DumpFile(const std::string& name, std::ostream& out, std::ostream& err) {
    std::string bytes;
    std::string reason;
    if (!ReadWholeFile(name, bytes, reason)) {
        err << "qsedit: " << HostTextForMessage(name) << ": " << (reason.empty() ? "cannot be read" : reason) << '\n';
        return InspectCannotRead;
    }
    if (IsConfigurationText(bytes) || EndsWithCnf(name))
        DumpConfigText(bytes, out);
    else
        DumpScriptText(bytes, out);
    return InspectOk;
}

}  // namespace qs
