// Renaming a label or a script everywhere it is named, worked out before
// anything changes: which lines of which files change, and why a new name
// is refused. Pure functions over lines and names (a script's names are
// looked up on disk, as F2 looks them up); the editor carries a plan out as
// one undo step, and its save writes it.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/script_file.h"
#include "model/script_map.h"
#include "model/tables.h"

namespace qs {

// One line a rename changes (1-based), as it is and as it becomes.
struct RenamedLine {
    int line = 0;
    ScriptLine before;
    ScriptLine after;
};

struct LabelRenamePlan {
    std::string refusal;              // why the name cannot be taken, in words for the user; empty: it can
    std::string oldName;              // the label's name as F2 compares it (upper case)
    std::vector<RenamedLine> lines;   // the label line and the lines whose jumps reach it, in line order
};

// The label of ":" line `labelLine` gets `newName`, and so does every
// bracketed value whose jump, made as F2 makes it from the value's own line
// (from line 1 with fromStart), lands on that line. A value that names the
// label but reaches another line of the same name, or none, stays: it does
// not jump to this label. Refused: an empty name, a reserved action name, a
// name with a blank, ";", "[", "]" or a control character in it, the name
// the label has (case does not count, as for F2), a name another label of
// the script has, and a name whose jump would not fit a field it stands in.
LabelRenamePlan PlanLabelRename(const std::vector<ScriptLine>& lines, int labelLine, std::string_view newName,
                                bool fromStart);

// How a script name is looked up: as given, after programDir, after
// scriptPath (FindFile).
struct NameLookup {
    std::string programDir;
    std::string scriptPath;
};

// A script the map reaches and follows: its host path and the name it was
// found by, and whether its lines could be read.
struct ReachedScript {
    std::string host;
    std::string name;
    bool readable = true;
};
// Every script the map follows, each once, in the order the map reaches them.
std::vector<ReachedScript> ReachedScripts(const ScriptMap& map);

// The file of a reached script as the rename is to see it: an open level's
// buffer with its unsaved edits, or the file read from disk. Null when it
// cannot be read.
using ScriptBufferOf = std::function<const ScriptBuffer*(const std::string& host)>;

// A value that names the renamed script, and the value it becomes: its own
// drive and directory, the new name after them.
struct ValueRename {
    std::string from;
    std::string to;
};

struct ScriptRenameFile {
    std::string host;                 // the script's host path
    std::string name;                 // the name it was found by
    std::vector<RenamedLine> lines;   // in line order
};

struct ScriptRenamePlan {
    std::string refusal;              // why not, in words for the user; empty: it can be carried out
    std::string oldName;              // the value the rename started from
    std::string newName;              // the new file name, without a directory
    std::vector<ValueRename> values;  // every value text that names the script
    std::string fromHost;             // the script's file; empty when no file has its name yet
    std::string toHost;               // what the file is renamed to (empty with fromHost)
    std::vector<ScriptRenameFile> files;   // the reached scripts with lines that run it
    bool configChanges = false;       // the configuration's "Beginning Script File:" names it
    std::string configBefore;
    std::string configAfter;
    int lineCount() const;
};

// The script that `value` names (as a script field of a line holds it) is
// to be called `newName`, a file name without a drive or directory: every
// value of every script in `scripts` that names the same file (looked up
// as F2 looks it up, so "d.dat" and "D.DAT" name one file, and a name that
// finds no file names the place where it would be made), and the
// configuration's beginning script when it names it, get the new name in
// place of their own last part. Refused: a name no DOS path can hold, one
// with a drive or directory, the name the script has (DOS names ignore
// case), a value that would not fit its field or no longer be a valid
// path, a new name another file holds already (beside the script, or where
// a renamed value would find it first), a script of `scripts` that cannot
// be read, and one whose lines after the last editable line name the
// script (they cannot be changed).
ScriptRenamePlan PlanScriptRename(const std::vector<ReachedScript>& scripts, const ScriptBufferOf& bufferOf,
                                  const ConfigRecord* config, std::string_view value, std::string_view newName,
                                  const NameLookup& lookup);

// The line with every script value the renames name given its new name;
// the line itself when it has none of them.
ScriptLine RenameScriptValues(const ScriptLine& line, const std::vector<ValueRename>& values);

// The lines as `lines` with every value the renames name renamed: what a
// file holds once a rename is applied to it.
std::vector<ScriptLine> RenameScriptValuesIn(const std::vector<ScriptLine>& lines,
                                             const std::vector<ValueRename>& values);

// What the rename changes in one file, as rows of the changes view: a
// changed line gives its number, its old and its new text.
std::vector<std::string> RenamedLineRows(const std::vector<RenamedLine>& lines);

}  // namespace qs
