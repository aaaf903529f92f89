// The script editor: one script file per editing level, one line at a time
// shown as the form of its type; levels nest through F2 on a script field.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "script/line_edit.h"
#include "script/script_file.h"
#include "ui/formfield.h"
#include "ui/tables.h"

namespace qs {

constexpr int MaxEditLevels = 5;

// What a script needs of the world around it, handed down by whoever opens
// level 1 (the script layer knows nothing of .CNF files).
struct ScriptSettings {
    bool searchLabelsFromStart = false;   // "Search for Label from Start"
    std::string programDir;               // where new scripts go, and the second place looked in
    std::string scriptPath;               // the third place looked in
    // The configuration whose script this is: a Message line shows two of
    // its fields, and its file is never opened as a script.
    const ConfigRecord* config = nullptr;
    std::string configName;
};

// How the next drawing of a line's form places the cursor.
enum class RedrawMode : int { Fresh = 2, TypeChanged = 1, Return = 0, InputTypeChanged = -1 };

struct EditLevel {
    std::string fileName;             // as ReadScript left it
    ScriptBuffer buffer;
    std::vector<ScriptLine> linesAsRead;   // what "changed" is measured against
    ScriptReadResult read;
    FileStamp stamp;                  // the file as it was read, to notice others' changes
    int current = 1;                  // the line being shown
    int displayed = -1;               // the line whose form is on screen; -1: draw again
    int cursor = 0;                   // a record of the form, or first-2 / first-1
    LineEdit edit;                    // the line being edited
};

// Everything the script editor works on: the open levels and their
// settings. Owned by whoever runs the editor, for as long as it runs, so
// that an end from outside finds what to rescue.
struct ScriptSession {
    int level = 0;                    // 0 while no script is open
    std::array<EditLevel, MaxEditLevels + 1> levels;   // [1..5]
    ScriptSettings settings;
    FieldInProgress field;            // the field being edited in the innermost level
};

// True when the level's lines differ from its file as read.
bool LevelChanged(const EditLevel& level);
// The level's lines with the line on screen joined in, as leaving it would,
// with what the field being edited shows (may be null).
ScriptBuffer LevelWithShownLine(const EditLevel& level, const FieldInProgress* field);

// Opens `name` in the next level (nothing at level 5) and edits it until Esc
// ends the level. `name` may be replaced by the path found.
void ScriptEditor(ScriptSession& session, std::string& name);

}  // namespace qs
