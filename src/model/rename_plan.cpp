/*
 * Plans the renaming of a label within one script, or of a script file across the scripts and the
 * configuration that name it, as lists of lines before and after. Each line is opened as a record,
 * the places that hold a jump or a script name get a new value, and closing the record gives the
 * new line, so the untouched values keep their bytes. A rename is planned whole or refused with a
 * reason: one place that cannot take the new name stops all of it. Values are matched by the label
 * line or file they lead to, not by spelling. The list of old and new values from a script plan
 * can then be applied to other lines by exact text.
 */
#include "model/rename_plan.h"

#include <algorithm>
#include <map>
#include <set>

#include "model/cnf_file.h"
#include "model/field_rules.h"
#include "model/labels.h"
#include "model/line_record.h"
#include "model/paths.h"
#include "model/text.h"
#include "platform/dosfs.h"

namespace qs {
namespace {

// The colon must be the first stored character: a line with a blank before it is no label line
// here.
bool IsLabelLine(const ScriptLine& line) { return !line.first.empty() && line.first[0] == ':'; }

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// What a label's new name must not hold: the line syntax or the jump's
// brackets would read it otherwise. A blank is stored as FFh in a jump but
// as a blank in the label line, and the two then no longer meet.
std::string LabelNameFault(std::string_view name) {
    if (name.empty()) return "A label needs a name.";
    for (char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ' || c == 0xFF)
            return "A label's name cannot hold a blank: its jumps store it as byte FFh and would no longer find it.";
        if (c < 32 || c == 127) return "A label's name cannot hold a control character.";
        if (c == ';') return "A label's name cannot hold \";\": it separates the values of a line.";
        if (c == '[' || c == ']') return "A label's name cannot hold \"[\" or \"]\": they enclose it in a jump.";
    }
    // Compared in upper case, so "Stop" is refused just like "STOP".
    const std::string upper = UpperAscii(name);
    if (upper == "STOP" || upper == "END" || upper == "SKIP" || upper == "SKIPALL")
        return upper + " is a special action (STOP, END, SKIP, SKIPALL), not a label.";
    return {};
}

// The value places of a line that F2 follows, with what they hold.
struct ScriptUse {
    // Points into the form tables, which are made once and never changed, so it stays good while
    // the record is edited.
    const FormPlace* place;
    std::string value;
};
// The values are copies taken before any edit, so a caller may call SetText on the same record
// while it walks them. Places that are blank are left out, which is why callers can look at the
// first character of a value without a test. A value is read as the form shows it, cut to its
// field.
std::vector<ScriptUse> ScriptUses(const LineRecord& record) {
    std::vector<ScriptUse> uses;
    for (const FormPlace* p : ValuePlaces(record.form)) {
        if (!IsScriptField(p->view.flags)) continue;
        std::string value = ShownValueTrimmed(record, p->record);
        if (!value.empty()) uses.push_back({p, std::move(value)});
    }
    return uses;
}

std::string FieldName(const FormPlace& p) {
    std::string label = TrimRightBlanksNuls(p.label);
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
    return label;
}

// Where a value ends its directory part: the name after it is what a
// rename replaces.
size_t NameStart(std::string_view value) {
    // "C:\S\RUN.CNF" gives 5 and "C:RUN.CNF" gives 2, while a bare name gives 0. A "/" is no
    // separator here.
    const size_t cut = value.find_last_of("\\:");
    return cut == std::string_view::npos ? 0 : cut + 1;
}

// Which file a script value names, as F2 would open it: the file found, or
// for a name that finds none the place where it would be made.
struct FileKeys {
    const NameLookup& lookup;
    // Keyed by the value as spelled, so each spelling is looked up on disk once. Entries of a map
    // do not move, so the references handed out stay valid as more are added.
    std::map<std::string, std::string, std::less<>> known = {};

    // Two values name the same script when their keys are equal. A file that is found gives "="
    // and its exact host path; otherwise the key is "?" and the upper-cased place where it would
    // be made, so case does not count there. The two prefixes keep a missing file from ever
    // matching one that exists.
    const std::string& Of(const std::string& value) {
        if (const auto it = known.find(value); it != known.end()) return it->second;
        std::string name = value;
        std::string host;
        std::string key;
        if (FindFile(name, IfNotFound::UnderProgramDir, lookup.programDir, lookup.scriptPath, &host) && !host.empty()) {
            key = "=" + host;
        } else {
            const std::string where = HostPath(name);
            key = "?" + UpperAscii(where.empty() ? name : where);
        }
        return known.emplace(value, std::move(key)).first->second;
    }
};

std::string DosName(const std::string& host) {
    const std::string dos = DosPathOf(host);
    return dos.empty() ? host : dos;
}

std::string LineText(const ScriptLine& l) { return IsQuestionLine(l.first) ? l.first + " / " + l.second : l.first; }

}  // namespace

// Lines count from 1. Every jump is resolved against the unchanged lines, so the order in which
// lines are planned does not matter, and the changed lines come out in ascending order.
LabelRenamePlan PlanLabelRename(const std::vector<ScriptLine>& lines, int labelLine, std::string_view newName,
                                bool fromStart) {
    LabelRenamePlan plan;
    if (labelLine < 1 || labelLine > static_cast<int>(lines.size()) ||
        !IsLabelLine(lines[static_cast<size_t>(labelLine - 1)])) {
        plan.refusal = "Line " + std::to_string(labelLine) + " is no \":\" label line.";
        return plan;
    }
    const ScriptLine& label = lines[static_cast<size_t>(labelLine - 1)];
    plan.oldName = LabelNameOf(label);
    const std::string name = TrimRightBlanksNuls(newName);
    if (std::string fault = LabelNameFault(name); !fault.empty()) {
        plan.refusal = std::move(fault);
        return plan;
    }
    // A change of case alone, such as "start" for START, is refused as no change. This also means
    // that the duplicate search below can only hit a line other than the label's own.
    const std::string upper = UpperAscii(name);
    if (upper == plan.oldName) {
        plan.refusal = "The label is called " + plan.oldName + " already (case does not count in a jump).";
        return plan;
    }
    if (name.size() > static_cast<size_t>(FreeTextWidth)) {
        plan.refusal = "A label's name has room for " + std::to_string(FreeTextWidth) + " characters.";
        return plan;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        if (IsLabelLine(lines[i]) && LabelNameOf(lines[i]) == upper) {
            plan.refusal = "Line " + std::to_string(i + 1) + " is a label called " + upper +
                           " already: the jumps could no longer tell the two apart.";
            return plan;
        }

    for (size_t i = 0; i < lines.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        if (number == labelLine) {
            LineRecord record = OpenLine(label);
            // The label line keeps the case as typed; only the comparisons use the upper-cased
            // name.
            record.freeText = name;
            plan.lines.push_back({number, label, CloseLine(record)});
            continue;
        }
        LineRecord record = OpenLine(lines[i]);
        bool changed = false;
        for (const ScriptUse& use : ScriptUses(record)) {
            if (use.value[0] != '[') continue;
            // The jump's text alone does not decide: when several labels share the old name, only
            // the jumps that land on labelLine are changed.
            const LabelJump jump = FindLabelTarget(lines, number, use.value, fromStart);
            if (jump.kind != LabelJumpKind::Found || jump.line != labelLine) continue;
            // As typing it into the field would give it.
            const std::string jumpTo =
                "[" + ((use.place->mode & InputMode::Upper) ? UpperAscii(name) : name) + "]";
            // The brackets count too: a name of 11 characters needs 13, so a field of width 12
            // refuses it.
            if (jumpTo.size() > static_cast<size_t>(use.place->view.width)) {
                plan.refusal = "The jump on line " + std::to_string(number) + " would not fit its field \"" +
                               FieldName(*use.place) + "\" (" + std::to_string(use.place->view.width) +
                               " characters).";
                // Lines planned before this one are dropped, so that a refusal never carries half
                // a rename.
                plan.lines.clear();
                return plan;
            }
            SetText(record, use.place->record, jumpTo);
            changed = true;
        }
        if (changed) plan.lines.push_back({number, lines[i], CloseLine(record)});
    }
    return plan;
}

// A file reached by several routes is listed once, at its first place in the map. Unreadable
// scripts stay in the list, marked as such, because PlanScriptRename has to refuse when it meets
// one: it could not tell whether they run the script.
std::vector<ReachedScript> ReachedScripts(const ScriptMap& map) {
    std::vector<ReachedScript> reached;
    std::set<std::string> seen;
    for (const MapNode& n : map.nodes) {
        if (n.kind != MapKind::Script || n.host.empty()) continue;
        if (n.mark != MapMark::None && n.mark != MapMark::Unreadable) continue;
        if (!seen.insert(n.host).second) continue;
        reached.push_back({n.host, n.found.empty() ? n.name : n.found, n.mark != MapMark::Unreadable});
    }
    return reached;
}

// Counts the changed script lines only; a change of the configuration is not in it.
int ScriptRenamePlan::lineCount() const {
    int count = 0;
    for (const ScriptRenameFile& f : files) count += static_cast<int>(f.lines.size());
    return count;
}

ScriptRenamePlan PlanScriptRename(const std::vector<ReachedScript>& scripts, const ScriptBufferOf& bufferOf,
                                  const ConfigRecord* config, std::string_view value, std::string_view newName,
                                  const NameLookup& lookup) {
    ScriptRenamePlan plan;
    plan.oldName = TrimRightBlanksNuls(value);
    plan.newName = TrimRightBlanksNuls(newName);
    const std::string& name = plan.newName;
    // Drops all planned changes but leaves the names and host paths already filled in, so the
    // refusal text is what tells a refused plan from a good one.
    auto refuse = [&plan](std::string why) {
        plan.refusal = std::move(why);
        plan.values.clear();
        plan.files.clear();
        plan.configChanges = false;
        return plan;
    };
    if (name.empty()) return refuse("Type the new name of the script.");
    if (name.find_first_of("\\:") != std::string::npos)
        return refuse("Type the name alone, without a drive or directory: the script stays where it is.");
    if (!IsValidPath(name)) {
        const std::string why = ForbiddenInDosName(name);
        return refuse(Quoted(name) + (why.empty() ? " is not a valid file name." : " cannot be a file name: " + why + "."));
    }
    if (!IsValidPath(plan.oldName) || plan.oldName[0] == '[')
        return refuse(Quoted(plan.oldName) + " names no script file.");
    // Serves again below, where the lines past the editor's limit are searched for it as plain
    // text. There "RUN.CNF" also matches inside "PRERUN.CNF", and the plan is then refused.
    const std::string oldBase = plan.oldName.substr(NameStart(plan.oldName));
    if (UpperAscii(oldBase) == UpperAscii(name))
        return refuse("The script is called " + oldBase + " already (DOS names ignore case).");

    FileKeys keys{lookup};
    // A copy, taken while the file still has its old name; every other value is compared with it.
    const std::string target = keys.Of(plan.oldName);
    // Only a script that exists has host paths: "/d/S/OLD.CNF" renamed to "NEW.CNF" goes to
    // "/d/S/NEW.CNF". For a missing one both stay empty, and the plan changes just the values that
    // name it.
    if (target[0] == '=') {
        plan.fromHost = target.substr(1);
        const size_t slash = plan.fromHost.rfind('/');
        plan.toHost = plan.fromHost.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
    }
    // Each value keeps its own directory part: "C:\S\OLD.CNF" becomes "C:\S\NEW.CNF" and "OLD.CNF"
    // becomes "NEW.CNF".
    auto renamed = [&name](const std::string& v) { return v.substr(0, NameStart(v)) + name; };
    // One entry for each spelling. A spelling seen again can be skipped, since the same old value
    // always gives the same new one.
    auto remember = [&plan](const std::string& from, const std::string& to) {
        for (const ValueRename& r : plan.values)
            if (r.from == from) return;
        plan.values.push_back({from, to});
    };
    // A value that would hold too much for its field, or for a DOS path.
    auto valueFault = [](const std::string& to, int width, const std::string& where) -> std::string {
        if (to.size() > static_cast<size_t>(width))
            return to + ", as " + where + " would name it, does not fit its field (" + std::to_string(width) +
                   " characters).";
        if (!IsValidPath(to)) return to + ", as " + where + " would name it, is longer than a DOS path may be.";
        return {};
    };

    for (const ReachedScript& script : scripts) {
        // A null buffer stands for a script that cannot be read, whether the map marked it so or
        // bufferOf gave none.
        const ScriptBuffer* buffer = script.readable ? bufferOf(script.host) : nullptr;
        if (!buffer)
            return refuse(DosName(script.host) + " cannot be read, so its lines that run the script could not be renamed.");
        ScriptRenameFile file{script.host, script.name, {}};
        for (size_t i = 0; i < buffer->lines.size(); ++i) {
            const ScriptLine& line = buffer->lines[i];
            LineRecord record = OpenLine(line);
            bool changed = false;
            for (const ScriptUse& use : ScriptUses(record)) {
                // Jumps to labels and texts that are no DOS path are passed over before any
                // look-up. The rest is compared by key, so "OLD.CNF" and "C:\S\OLD.CNF" both match
                // when they find the same file.
                if (use.value[0] == '[' || !IsValidPath(use.value) || keys.Of(use.value) != target) continue;
                const std::string to = renamed(use.value);
                const std::string where = "line " + std::to_string(i + 1) + " of " + script.name;
                if (std::string fault = valueFault(to, use.place->view.width, where); !fault.empty())
                    return refuse(std::move(fault));
                SetText(record, use.place->record, to);
                remember(use.value, to);
                changed = true;
            }
            if (changed) file.lines.push_back({static_cast<int>(i) + 1, line, CloseLine(record)});
        }
        // The lines past the last one the editor holds are kept as bytes.
        if (!buffer->rest.empty() && UpperAscii(buffer->rest).find(UpperAscii(oldBase)) != std::string::npos)
            return refuse("Lines of " + script.name + " after line " + std::to_string(MaxScriptLines) +
                          ", which the editor cannot change, name " + oldBase + ".");
        if (!file.lines.empty()) plan.files.push_back(std::move(file));
    }

    if (config) {
        FieldView view;
        std::string start = TrimRightBlanksNuls(GetConfigField(ConfigField::ScriptFile, view, *config));
        // Cut before it is compared, so configBefore and the remembered value hold the cut text
        // too.
        if (start.size() > ScriptNameLimit) start.resize(ScriptNameLimit);
        if (IsValidPath(start) && keys.Of(start) == target) {
            const std::string to = renamed(start);
            // The new name has to fit both the field and the limit, so the smaller of the two
            // counts.
            const int width = std::min(static_cast<int>(view.width), static_cast<int>(ScriptNameLimit));
            if (std::string fault = valueFault(to, width, "the configuration"); !fault.empty())
                return refuse(std::move(fault));
            plan.configChanges = true;
            plan.configBefore = start;
            plan.configAfter = to;
            remember(start, to);
        }
    }
    if (plan.files.empty() && !plan.configChanges) return refuse("No line that the configuration reaches runs the script.");

    // The new name must stay the renamed file's: nothing may hold it where
    // the file goes, nor where a renamed value would find a file first.
    if (!plan.toHost.empty()) {
        // A plain file is looked for first; the second test also catches a directory or anything
        // else that already stands at that path.
        std::string taken = PlainFileHost(plan.toHost);
        if (taken.empty() && (StampOf(plan.toHost).exists || DirExists(plan.toHost))) taken = plan.toHost;
        if (!taken.empty()) return refuse("Another file is called " + name + " already: " + DosName(taken) + ".");
    }
    // A free target path is not enough, because FindFile tries several directories in turn. If the
    // old name was found under the script path but the program's directory holds a "NEW.CNF", the
    // renamed value would open that one. The file has not moved yet, so any hit here is a
    // different file.
    for (const ValueRename& r : plan.values) {
        std::string found = r.to;
        std::string host;
        if (FindFile(found, IfNotFound::KeepName, lookup.programDir, lookup.scriptPath, &host))
            return refuse(r.to + " would open " + DosName(host.empty() ? found : host) +
                          ", another file of that name.");
    }
    return plan;
}

// Compares the trimmed value with each old one exactly, case included, which works because a plan
// lists every spelling it met. The first match ends the search, and the value tested is the copy
// read at the start, so with A to B and B to C in the list an A becomes B and not C.
ScriptLine RenameScriptValues(const ScriptLine& line, const std::vector<ValueRename>& values) {
    LineRecord record = OpenLine(line);
    bool changed = false;
    for (const ScriptUse& use : ScriptUses(record))
        for (const ValueRename& r : values)
            if (use.value == r.from) {
                SetText(record, use.place->record, r.to);
                changed = true;
                break;
            }
    return changed ? CloseLine(record) : line;
}

// Gives one line for each line passed in, in the same order, so line numbers stay valid.
std::vector<ScriptLine> RenameScriptValuesIn(const std::vector<ScriptLine>& lines,
                                             const std::vector<ValueRename>& values) {
    std::vector<ScriptLine> out;
    out.reserve(lines.size());
    for (const ScriptLine& line : lines) out.push_back(RenameScriptValues(line, values));
    return out;
}

// Three rows for each changed line; a question's two stored lines are joined by " / " into one
// row.
std::vector<std::string> RenamedLineRows(const std::vector<RenamedLine>& lines) {
    std::vector<std::string> rows;
    for (const RenamedLine& l : lines) {
        rows.push_back("~ line " + std::to_string(l.line) + " changed");
        rows.push_back("    was: " + LineText(l.before));
        rows.push_back("    now: " + LineText(l.after));
    }
    return rows;
}

}  // namespace qs
