// The script editor: one script file per editing level, one line at a time
// shown as the form of its type; levels nest through F2 on a script field.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "script/script_file.h"
#include "ui/tables.h"

namespace qs {

constexpr int MaxEditLevels = 5;

// What the script forms read of the open configuration, handed down by the
// configuration editor (the script layer knows nothing of .CNF files).
struct ScriptSettings {
    bool searchLabelsFromStart = false;   // "Search for Label from Start"
};

// How the next drawing of a line's form proceeds (and where the cursor goes).
enum class RedrawMode : int { Fresh = 2, TypeChanged = 1, Return = 0, InputTypeChanged = -1 };

struct EditLevel {
    std::string fileName;             // as ReadScript left it
    ScriptBuffer buffer;
    ScriptReadResult read;
    FileStamp stamp;                  // the file as it was read, to notice others' changes
    int current = 1;                  // the line being shown
    int displayed = -1;               // the line whose form is on screen; -1: draw again
    int cursor = 0;                   // a record of the form, or first-2 / first-1
    std::string typeChar;             // 0 or 1 character
    std::string freeText;
    int inputTypeCode = 0;            // a question's input type letter, 0 otherwise
    std::array<uint8_t, LineFormSize> lineSnapshot{};
    std::array<uint8_t, QuestionFormSize> questionSnapshot{};
    bool force = false;               // the type, free text or input type changed
    bool changed = false;             // the file differs from what was read
};

// The script editing levels, shared by all levels: one record with one
// owner (ScriptEditor); tests reset it.
struct ScriptLevels {
    int level = 0;                    // 0 while the configuration editor runs
    std::array<EditLevel, MaxEditLevels + 1> levels;   // [1..5]
    FormDef form;                     // the form on screen
    RedrawMode mode = RedrawMode::Fresh;
    ScriptSettings settings;
};
ScriptLevels& Levels();
void ResetScriptLevels();
// Joins the form on screen into the innermost level's line, as leaving the
// line would: for an end from outside, whose rescue must have what the form
// shows. Nothing when no level shows a line.
void StoreShownLine();

// Opens `name` in the next level (nothing at level 5) and edits it until Esc
// ends the level. `name` may be replaced by the path found.
void ScriptEditor(std::string& name, const ScriptSettings& settings);

}  // namespace qs
