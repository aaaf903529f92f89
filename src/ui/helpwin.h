// Header and key bar of the editors, help windows, the save prompt and the
// small display operations used while forms are drawn.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/tables.h"
#include "ui/keys.h"

namespace qs {

// Rows 2 and 3 of an editor screen (kind, level, file name, position text)
// over a freshly cleared work area. Level 0 is the configuration editor,
// 1..5 the script levels.
void EditorHeader(std::string_view fileName, int level);

// What the key bar is drawn for: a field of a script form (its F2 hint says
// the script is opened, or, for a value that names a bracketed label, that
// F2 jumps to it), a configuration field, the name prompt or the main menu.
// The last two have help of their own.
enum class KeyBarContext { ScriptField, ScriptLabel, ConfigField, NamePrompt, MainMenu };

// The key help line, the F2 hint, the F1 marker and the free-memory figure;
// gives the key sets that end a field's input (acceptKeys keeps the edited
// value, exitKeys adds Esc). `field` is the field being edited; the name
// prompt and the main menu overwrite its help number and flags.
void KeyBar(KeySet& acceptKeys, KeySet& exitKeys, KeyBarContext context, FieldView& field);

// What a help window needs to know of the field it was opened on: where the
// field stands (value lists open beside it), its flags (a script-or-label
// field offers the special actions) and the LineTypeFlags of its form (the
// short-code lists of "R" and "B").
struct HelpContext {
    FieldView field;
    int lineTypeFlags = 0;
};

// Shows help text or value list `helpNumber` until a key is pressed; F1
// there opens the further help of that window. On return helpNumber holds
// the number at which the window's run of entries stopped, so callers that
// keep their help numbers pass a copy. The cells under the window are put
// back when it closes.
void HelpWindow(int& helpNumber, const HelpContext& context);

// The answer to the save prompt: "N" goes back to editing, "Y" saves and
// leaves, Esc or "A" leaves without saving.
enum class SaveAnswer : int { Resume = 0, Save = -1, Discard = 1 };
SaveAnswer SavePrompt(std::string_view editorKind, const std::vector<std::string>* changes = nullptr);

// The file changed on disk, or was deleted, since it was read: true when the
// user answers "Y" to writing it anyway (the preset answer is "N").
bool ConfirmOverwriteChanged(std::string_view fileName);

// The file does not look like text (`reason` says what it looks like): true
// when the user answers "Y" to opening it as a `kind` ("script",
// "configuration") all the same (the preset answer is "N").
bool ConfirmOpenNoText(std::string_view fileName, std::string_view reason, std::string_view kind);

// Asks the question in a framed box, with `preset` as the answer shown
// first, and returns the answer ("Y", "N", "A", or empty after Esc). The
// cells under the box are as they were.
// With `changes`, F5 lists them over the box (what a save would change) and
// the question comes back with the answer it had.
std::string PromptBox(int top, int left, int bottom, int right, int titleCol, std::string_view title, int promptCol,
                      std::string_view question, std::string_view preset,
                      const std::vector<std::string>* changes = nullptr);

// The key that shows what a save would change, in the editors and in the
// save prompt.
constexpr KeyCode ChangesKey = Key::F5;
// The list of what a save would change, read-only.
void ShowChanges(std::string_view title, const std::vector<std::string>& changes);
// Row 2 of an editor's header: whether the file shown differs from the file
// on disk, and whether there is none yet.
void ShowEditState(bool changed, bool isNew);

// Before a file is opened: when a save that did not finish left its backup
// beside it, says so, names the backup and asks whether to put its bytes
// back first (the file as it is is kept under a numbered name) or to open
// the file as it is (the preset). The name is looked up as the open does.
void OfferLeftBackup(std::string_view name, std::string_view programDir, std::string_view scriptPath);

// Writes the lines of a text (separated by TextLineBreak) one below the other
// from (row, col); row ends below the last line. attr is a screen attribute
// as for PrintAt (callers pass Color(role)); a negative one keeps the colours.
void PrintLines(std::string_view text, int& row, int col, int attr);

// The description of a coded value (ValueDisplayText) drawn at the record's place, the rest of its row cleared; never
// past column 78 nor onto another row.
void ShowValueDisplay(const FieldView& record, std::string_view codedValue);

// Configuration field n shown read-only: its label, colon and value, in
// the value colour, or 4 rows lower in the label colour when shifted.
void ShowConfigField(int fieldNumber, bool shifted, const ConfigRecord& config);

// The figure KeyBar shows as free memory: megabytes still available (0..99999).
int FreeMemoryFigure();

// Where a help window of a given number opens, and how its run is read;
// exposed so that callers and tests can find the window on the screen.
struct HelpLayout {
    int top = 0, left = 0, bottom = 0, right = 0;
    int entryLimit = 255;  // entries above it are taken one further on
    bool inputTypePrefix = false;
    int stopMark = 1;      // the run ends after an entry whose byte0 equals it
    bool general = false;  // an ordinary help text (not a value list)
    int lines = 0;         // stored line count of a help text
};
HelpLayout HelpWindowLayout(int helpNumber, const HelpContext& context);

}  // namespace qs
