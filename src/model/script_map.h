// The shape of a questionnaire: the configuration, the script it begins
// with, and under each script the scripts its lines run, the labels its
// jumps reach and the "$" lines its skips stop at. What is missing, what is
// never used and what loops back is marked, so the sysop sees at a glance
// what a rename would break and where a branch leads nowhere.
//
// The map reads every file once and follows each script once: a script
// named again is marked, not followed again, and one that leads back to a
// script above it is a loop, shown once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/script_file.h"
#include "model/tables.h"

namespace qs {

enum class MapKind : uint8_t {
    Config,  // the configuration at the top
    Script,  // a script, named by the configuration or by a line
    Label,   // a ":" line, with the lines that jump to it
    Skip,    // a "$" line that a skip action reaches, with the lines that skip to it
    Jump,    // a bracketed value whose label or "$" line is missing
};

enum class MapMark : uint8_t {
    None,
    Missing,     // no such script, or no such label below the jump
    Loop,        // the script is already open above: following it would go round
    Again,       // the script was followed earlier in the map
    Unused,      // a label no line jumps to
    Unreadable,  // the script exists but cannot be read
    NotAName,    // the value cannot name a file
};

struct MapNode {
    MapKind kind = MapKind::Script;
    MapMark mark = MapMark::None;
    std::string name;       // a script as named, a label's name, "$"
    std::string host;       // a script found: its host path
    std::string found;      // a script found: the DOS name the look-up gave
    int line = 0;           // the line of the parent it stands on (a label: its own line)
    std::string field;      // the field that names it ("Script to run if Yes")
    std::vector<int> from;  // a label or a "$" line: the lines that lead to it
    int parent = -1;        // index in the map's nodes; -1 for the top
    std::vector<int> children;
};

// The nodes of the map, the top first, each child after its parent. Flat,
// so that a chain thousands of scripts deep is built, walked and freed
// without a call per level.
struct ScriptMap {
    std::vector<MapNode> nodes;
    const MapNode& Top() const { return nodes.front(); }
};

// A script or label field of a line: which field, and what it holds.
struct FieldUse {
    int record = 0;
    std::string field;  // the field's label, without its colon
    std::string value;  // as stored, blanks and NULs at its end dropped
};
std::vector<FieldUse> ScriptFieldUses(const ScriptLine& line);

struct MapSources {
    std::string programDir;  // the second place a name is looked for
    // Lines that stand for a file instead of what is on disk: the levels
    // open in the editor, with their unsaved edits. May be empty.
    std::function<const std::vector<ScriptLine>*(const std::string& host)> openLines;
    // Told of each script the map follows, once, in the order it follows
    // them, with the lines it follows it by: what walks every script the
    // configuration reaches reads none of them again. May be empty.
    std::function<void(const std::string& host, const std::string& found, const std::vector<ScriptLine>& lines)>
        followed;
};

// The map of a configuration read from `config` (as ReadCnf gave it under
// the name `configName`), down from its beginning script.
ScriptMap MapConfiguration(const ConfigRecord& config, const std::string& configName, const MapSources& sources);
// The map down from one script, for a script checked on its own.
ScriptMap MapScript(const std::string& name, const std::string& scriptPath, bool fromStart, const MapSources& sources);

// Whether the map holds something --check calls an error: a missing or
// unreadable script, a missing label.
bool MapHasErrors(const ScriptMap& map);

// The map as indented text, in the manner of `tree`, in UTF-8.
std::string MapAsText(const ScriptMap& map);
// The map as a Graphviz graph (`dot -Tsvg` draws it), in UTF-8.
std::string MapAsDot(const ScriptMap& map);

// One row of the map for a list window: its text in CP437 (the tree's
// lines drawn with the PC's box characters) and the node it stands for.
struct MapRow {
    std::string text;
    const MapNode* node = nullptr;
    const MapNode* script = nullptr;  // the script whose line the row names
};
std::vector<MapRow> MapRows(const ScriptMap& map);

}  // namespace qs
