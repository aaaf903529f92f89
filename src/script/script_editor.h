// The script editor: one script file per editing level, one line at a time
// shown as the form of its type; levels nest through F2 on a script field.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/line_record.h"
#include "model/rename_plan.h"
#include "model/script_file.h"
#include "model/script_views.h"
#include "model/tables.h"
#include "platform/keydecode.h"
#include "ui/formfield.h"

namespace qs {

constexpr int MaxEditLevels = 5;
// The memory a level's undo history may hold; past it the oldest steps go.
constexpr size_t MaxHistoryBytes = size_t{8} << 20;

// Where the cursor of a line stands, counted from the form's first record:
// the line type field and the free text (a place without input on a type
// that has none) come before the records.
enum class LinePlace : int { TypeField = -2, FreeText = -1, FirstRecord = 0, AfterInputType = 1 };
// The cursor value of a place on a line of the form.
constexpr int CursorAt(const FormDef& form, LinePlace place) { return form.first + static_cast<int>(place); }

// How the next drawing of a line's form proceeds: whether it opens the line
// from the buffer (Fresh) or draws the line record as it stands, and where
// the cursor goes (the type field, the free text, the first record, or the
// record after a question's input type).
enum class RedrawMode : int { Fresh = 2, TypeChanged = 1, Return = 0, InputTypeChanged = -1 };

// One step of undo or redo: what puts one change to the lines back. Only
// the line concerned is kept, so a long session's history stays small.
struct LineChange {
    enum class Kind : uint8_t { Replace, Insert, Remove } kind = Kind::Replace;
    size_t index = 0;  // 0-based place of the line
    ScriptLine line;   // Replace: the line to put back; Insert: the line to insert
    int origin = 0;    // Insert: where that line came from
    // Steps of one change that undo and redo together (a move, a put): the
    // same number, not 0, on each of them.
    uint32_t group = 0;
};

// Where a jump (to a label, from the line list, by a find) left from.
struct JumpOrigin {
    int line = 1;
    int cursor = 0;
};

// What a save of the level would change, kept with the lines it was worked
// out from: F5 over lines that did not change shows it again as it is.
struct ScriptChangesMemo {
    bool valid = false;
    std::vector<ScriptLine> lines;
    LineOrigins origins;
    std::vector<std::string> rows;
};

struct EditLevel {
    std::string fileName;  // as ReadScript left it
    ScriptBuffer buffer;
    std::vector<ScriptLine> linesAsRead;  // what "changed" is measured against
    LineOrigins origins;                  // which line of the file each line was read as (0: new)
    std::vector<LineChange> undo;         // what puts each change back, the latest last
    std::vector<LineChange> redo;         // what puts back what undo took back
    size_t historyBytes = 0;              // the memory undo and redo hold (HistoryBytesOf)
    bool historyCut = false;              // the oldest steps have been let go once
    uint32_t lastGroup = 0;               // the group number the last change of several steps took
    std::vector<JumpOrigin> back;         // where the jumps of this level came from
    std::optional<int> cursorAfterDraw;   // the cursor the next drawing of the line restores
    ScriptReadResult read;
    FileStamp stamp;            // the file as it was read, to notice others' changes
    int current = 1;            // the line being shown
    int displayed = -1;         // the line whose form is on screen; -1: draw again
    int cursor = 0;             // a record of the form, or a LinePlace before them
    LineRecord edit;            // the line being edited
    LineFactsMemo facts;        // what the line list and the uses show of each line
    ScriptChangesMemo changes;  // what a save would change, as last worked out
};

// A script a rename changed that no level holds: its lines live here until
// the rename is saved or taken back.
struct RenamedFile {
    std::string name;  // as the look-up found it
    std::string host;
    ScriptBuffer asRead;
    ScriptBuffer now;
    FileStamp stamp;  // the file as it was read, to notice others' changes
    bool written = false;
};

// A rename of a script, made and not yet saved. It belongs to the level it
// was made in: one undo step there takes all of it back and makes it again,
// leaving that level unsaved takes it back, and saving that level writes
// every file it changed. One at a time: a second waits until it is saved.
struct PendingRename {
    bool made = false;         // made, neither saved whole nor left unsaved
    bool takenBack = false;    // undone; redo makes it again
    bool partlySaved = false;  // a save wrote some of its files but not all
    int level = 0;             // where it was made
    uint32_t group = 0;        // its undo step there
    ScriptRenamePlan plan;
    std::vector<RenamedFile> files;         // the scripts it changed that no level holds
    std::vector<std::string> writtenHosts;  // open levels' files a save wrote already
    bool configWritten = false;
    bool fileRenamed = false;
};

// Everything the script editor works on: the open levels and their
// settings. Owned by whoever runs the editor, for as long as it runs, so
// that an end from outside finds what to rescue.
struct ScriptSession {
    int level = 0;                                    // 0 while no script is open
    std::array<EditLevel, MaxEditLevels + 1> levels;  // [1..5]
    ScriptSettings settings;
    FieldInProgress field;        // the field being edited in the innermost level
    std::string findText;         // what the last find looked for
    bool findEverywhere = false;  // ... and whether in every script the configuration reaches
    std::string foundHost;        // the line the wider find went to last (its script's host path)
    int foundLine = 0;
    int openAtLine = 0;                 // the line the next level opened starts on (0: line 1)
    std::vector<ScriptLine> clipboard;  // lines cut or copied, to be put in any level
    PendingRename rename;               // a rename of a script not yet saved
};

// The keys that work on the whole script (none of them has a meaning in the
// forms themselves).
namespace ScriptKey {
constexpr KeyCode List = Key::AltL;      // the line list
constexpr KeyCode Find = Key::AltF;      // find a text
constexpr KeyCode FindNext = Key::AltN;  // find it again
constexpr KeyCode Uses = Key::AltU;      // where this label is used, who runs this script
constexpr KeyCode Back = Key::AltB;      // back to where the last jump left from
constexpr KeyCode Undo = Key::AltZ;
constexpr KeyCode Redo = Key::AltY;
constexpr KeyCode MoveUp = Key::AltUp;      // the line (a question with its second line) one up
constexpr KeyCode MoveDown = Key::AltDown;  // ... one down
constexpr KeyCode Cut = Key::AltX;          // the line to the clipboard, and out of the script
constexpr KeyCode Copy = Key::AltC;         // the line to the clipboard
constexpr KeyCode Put = Key::AltV;          // the clipboard's lines after this one
constexpr KeyCode Rename = Key::AltE;       // rename a label or a script, and every line that names it
}  // namespace ScriptKey

// The memory one step of the history holds: its record and the texts of its
// line beyond what a string holds in itself.
size_t HistoryBytesOf(const LineChange& step);

// True when the level's lines differ from its file as read.
bool LevelChanged(const EditLevel& level);
// The level's lines with the line on screen joined in, as leaving it would,
// with what the field being edited shows (may be null).
ScriptBuffer LevelWithShownLine(const EditLevel& level, const FieldInProgress* field);

// Opens `name` in the next level (nothing at level 5) and edits it until Esc
// ends the level. `name` may be replaced by the path found.
void ScriptEditor(ScriptSession& session, std::string& name);

}  // namespace qs
