#include "script/script_editor.h"

#include <algorithm>

#include "platform/dosfs.h"
#include "platform/terminal.h"
#include "script/labels.h"
#include "script/script_forms.h"
#include "ui/fieldedit.h"
#include "ui/formfield.h"
#include "ui/helpwin.h"
#include "ui/msgbox.h"
#include "ui/paths.h"
#include "ui/screen.h"
#include "ui/state.h"
#include "ui/text.h"

namespace qs {

namespace {

ScriptLevels g_levels;

std::string SameFileKey(const std::string& name) {
    const std::string host = HostPath(name);
    return host.empty() ? UpperAscii(name) : host;
}

constexpr int ConfigurationHolder = 0;
constexpr int NoHolder = -1;

// What already has the file open: a level (1..current); the configuration
// editor below the levels (a script level saving over it would leave script
// lines where the engine reads its settings); or nothing.
int FileHolder(const std::string& name) {
    std::string found = name;
    const SharedPaths& paths = Paths();
    FindFile(found, 2, paths.programDir, paths.scriptPath);   // a new file: where it would go
    const std::string key = SameFileKey(found);
    for (int n = 1; n <= g_levels.level; ++n)
        if (SameFileKey(g_levels.levels[static_cast<size_t>(n)].fileName) == key) return n;
    const FormBuffers& forms = Forms();
    if (forms.configOpen && SameFileKey(forms.configName) == key) return ConfigurationHolder;
    return NoHolder;
}

// True, after telling the user, when something else has the file open.
bool HeldElsewhere(const std::string& name) {
    const int holder = FileHolder(name);
    if (holder == ConfigurationHolder)
        MessageBox(" " + name + " is the configuration being edited.",
                   " Saved as a script it would no longer be one; it is not opened.");
    else if (holder != NoHolder)
        MessageBox(" " + name + " is open at level " + std::to_string(holder) + " already.",
                   " Leave that level first; two levels must not save the same file.");
    return holder != NoHolder;
}

// Tells the user what was found on opening; false when the level cannot be
// edited (a file that could not be read whole is never saved over).
bool ReportOpening(const EditLevel& level) {
    const ScriptReadResult& r = level.read;
    if (r.outcome == ScriptReadOutcome::Unreadable) {
        MessageBox(" Cannot read " + level.fileName, " " + r.reason + " - it is not opened.");
        return false;
    }
    if (r.outcome == ScriptReadOutcome::TooLong)
        MessageBox(" " + std::to_string(r.fileLines) + " lines: only lines 1 to " +
                       std::to_string(MaxScriptLines) + " can be edited.",
                   " The lines after them are kept and written back unchanged.");
    if (r.bareLf)
        MessageBox(" Some lines of this file end in LF alone; they need CR LF ends.",
                   " Such a line runs on into the next one as the engine reads it.");
    return true;
}

bool SaveLevel(EditLevel& level) {
    // Someone else's change since reading is not overwritten without asking.
    if (ChangedSince(level.fileName, level.stamp) && !ConfirmOverwriteChanged(level.fileName))
        return false;
    const WriteResult w = WriteScript(level.fileName, level.buffer);
    if (w.ok) {
        level.stamp = StampOf(level.fileName);
        return true;
    }
    MessageBox(" Cannot save " + level.fileName, " " + w.reason + " - the changes are kept.");
    return false;
}

// Which record the cursor position stands for.
int RecordAt(const EditLevel& level, const FormDef& form, int flags) {
    if (level.cursor == form.first - 2) return LineTypeRecord;
    if (level.cursor == form.first - 1)
        return (flags & LineFlag::FreeText) ? FreeTextRecord : NoFieldRecord;
    if ((flags & LineFlag::SkipRecord8) && level.cursor == FileNameRecord) return NoFieldRecord;
    return level.cursor;
}

void NextPosition(EditLevel& level, const FormDef& form) {
    level.cursor = level.cursor >= form.last() ? form.first - 2 : level.cursor + 1;
}

void PreviousPosition(EditLevel& level, const FormDef& form) {
    level.cursor = level.cursor <= form.first - 2 ? form.last() : level.cursor - 1;
}

void Draw(EditLevel& level) {
    const RedrawMode mode = g_levels.mode;
    ShowLineForm(level, mode);
    level.displayed = level.current;
    const FormDef& form = g_levels.form;
    level.cursor = std::min(form.first - static_cast<int>(mode), form.last());
    if (mode == RedrawMode::Fresh) {
        level.lineSnapshot = Forms().line;
        level.questionSnapshot = Forms().question;
    }
    g_levels.mode = RedrawMode::Fresh;
}

bool IsMovement(KeyCode key) {
    switch (key) {
        case Key::Enter: case Key::Tab: case Key::Down: case Key::ShiftTab: case Key::Up:
        case Key::PgUp: case Key::PgDn:
            return true;
        default:
            return false;
    }
}

void Store(EditLevel& level) {
    if (StoreLineForm(level)) level.changed = true;
}

// PgDn and PgUp. A file of one line stays on its line, and its form is not
// drawn again; the cursor goes back to the type field all the same, or a
// last place without input would take the key again for ever.
void ChangeLine(EditLevel& level, int step) {
    Store(level);
    const int count = static_cast<int>(level.buffer.lines.size());
    const int next = (level.current - 1 + step + count) % count + 1;
    if (next == level.current) level.cursor = g_levels.form.first - 2;
    level.current = next;
}

// F2: a nested level for a script name, a jump for a bracketed value.
void FollowField(EditLevel& level, const FieldView& view) {
    Store(level);
    if (!IsScriptField(view.flags)) {
        Beep();
        return;
    }
    FormBuffers& forms = Forms();
    const std::span<const uint8_t> buffer =
        g_levels.form.question ? std::span<const uint8_t>(forms.question) : std::span<const uint8_t>(forms.line);
    std::string value = TrimRightBlanksNuls(CurrentFieldText(view, buffer));
    if (!value.empty() && value[0] == '[') {
        level.current = JumpToLabel(level.buffer.lines, level.current, value,
                                    g_levels.settings.searchLabelsFromStart);
        return;
    }
    if (!IsValidPath(value)) return;
    const auto lineCopy = forms.line;
    const auto questionCopy = forms.question;
    ScriptEditor(value, g_levels.settings);
    forms.line = lineCopy;
    forms.question = questionCopy;
    EditorHeader(level.fileName, g_levels.level);
    g_levels.mode = RedrawMode::Return;
    Draw(level);
}

void InsertLine(EditLevel& level, const ScriptLine& line) {
    auto& lines = level.buffer.lines;
    if (static_cast<int>(lines.size()) >= MaxScriptLines) {
        Beep();
        return;
    }
    Store(level);
    lines.insert(lines.begin() + level.current, line);
    level.displayed = -1;
    level.changed = true;
    ++level.current;
}

void DeleteLine(EditLevel& level) {
    auto& lines = level.buffer.lines;
    if (lines.size() <= 1) {
        Beep();
        return;
    }
    lines.erase(lines.begin() + (level.current - 1));
    level.displayed = -1;
    level.changed = true;
    level.current = std::min(level.current, static_cast<int>(lines.size()));
    level.force = false;
}

// One visit of the record at the cursor. Returns false when the line's form
// must be drawn anew before any key is acted on (its type changed).
// The free text lives outside the form buffers; the line is joined anew.
void KeepFreeText(EditLevel& level, const std::string& text) {
    level.freeText = text;
    level.force = true;
}

bool VisitRecord(EditLevel& level, int record, const FieldView& view, int flags, KeyCode& last) {
    const FormDef& form = g_levels.form;
    FormBuffers& forms = Forms();
    const std::span<uint8_t> buffer =
        form.question ? std::span<uint8_t>(forms.question) : std::span<uint8_t>(forms.line);

    FieldVisit visit;
    visit.field = view;
    visit.rules.firstCharSet = record == LineTypeRecord ? LineTypeChars
                               : form.question          ? InputTypeLetters
                                                        : std::string_view();
    if (IsCodedField(view.flags)) visit.rules.rangeHigh = GetHelpEntry(view.help).byte0;
    visit.rules.rangeLow = (flags & LineFlag::MinusOne) ? -1 : 0;
    // Every value of a line stands between ";" separators, except the free
    // text and the command line of C, S and E, which run to the line's end.
    const bool restOfLine = (flags & LineFlag::RestOfLine) && view.slot == CommandLineSlot;
    visit.rules.refuseSeparator = record != LineTypeRecord && record != FreeTextRecord && !restOfLine;
    if (record == LineTypeRecord) {
        visit.text = level.typeChar;
    } else if (record == FreeTextRecord) {
        visit.text = level.freeText;
    } else {
        visit.text = CurrentFieldText(view, buffer);
        visit.table = FieldTableKind::Script;
        visit.buffer = buffer;
    }
    visit.keyBarContext = visit.text.empty() ? 0 : static_cast<uint8_t>(visit.text[0]);
    if (record != LineTypeRecord && record != FreeTextRecord &&
        PrepareChoice(visit.choiceSelector, visit.choiceValue, visit.text, view)) {
        // A choice field: the selector and value are set.
    } else {
        visit.mode = static_cast<uint32_t>(Started().inputModeTable[(8 + view.value) & 15]);
    }
    // A new input type reshapes the form; left half-done by an end from
    // outside it is not stored.
    visit.storeWhenEnded = !(form.question && level.cursor == form.first);
    try {
        VisitField(visit);
    } catch (const TerminalGone&) {
        if (visit.changed && record == FreeTextRecord) KeepFreeText(level, visit.text);
        throw;
    }
    last = visit.key;
    if (!visit.changed) return true;

    // A new type redraws the line before the next key; Esc (the user is
    // leaving, the change kept) is acted on once the new form is drawn.
    const bool leaving = last == Key::Esc;
    if (record == LineTypeRecord) {
        if (!leaving) last = Key::Enter;
        level.typeChar = visit.text;
        level.force = true;
        level.displayed = -1;
        g_levels.mode = RedrawMode::TypeChanged;
        return false;
    }
    if (record == FreeTextRecord) {
        KeepFreeText(level, visit.text);
        return true;
    }
    if (form.question && level.cursor == form.first && forms.question[0] != level.inputTypeCode) {
        if (!leaving) last = Key::Enter;
        level.inputTypeCode = forms.question[0];
        level.force = true;
        level.displayed = -1;
        g_levels.mode = RedrawMode::InputTypeChanged;
        return false;
    }
    return true;
}

// The loop of one level; returns when Esc ends it.
void EditLoop(EditLevel& level) {
    KeyCode last = Key::Enter;
    bool escPending = false;   // Esc ended a change of type: act on it after the redraw
    g_levels.mode = RedrawMode::Fresh;
    for (;;) {
        if (level.current != level.displayed) Draw(level);
        const FormDef& form = g_levels.form;
        const int flags = FormFlags(form.entry);
        const int record = RecordAt(level, form, flags);
        FieldView view;
        GetFormField(record, view);

        if (escPending) {
            escPending = false;
        } else if (view.width > 0 && view.row > 0) {
            if (!VisitRecord(level, record, view, flags, last)) {
                escPending = last == Key::Esc;
                continue;
            }
        } else {
            if (IsValueDisplay(view)) ShowValueDisplay(view, Forms().line);
            // Only a movement carries the cursor over a place without input.
            if (!IsMovement(last)) last = Key::Tab;
        }

        switch (last) {
            case Key::Esc: {
                Store(level);
                if (!level.changed) return;
                const int answer = SavePrompt("Script");
                if (answer == 0) break;
                if (answer < 0 && !SaveLevel(level)) break;
                return;
            }
            case Key::Enter:
                if (level.cursor == form.last()) {
                    ChangeLine(level, 1);
                } else {
                    NextPosition(level, form);
                }
                break;
            case Key::Tab:
            case Key::Down:
                NextPosition(level, form);
                break;
            case Key::PgDn:
                ChangeLine(level, 1);
                break;
            case Key::ShiftTab:
            case Key::Up:
                PreviousPosition(level, form);
                break;
            case Key::PgUp:
                ChangeLine(level, -1);
                break;
            case Key::F1: {
                int help = view.help;
                HelpWindow(help, HelpContext{view, flags});
                break;
            }
            case Key::F2:
                FollowField(level, view);
                break;
            case Key::AltR:
                InsertLine(level, level.buffer.lines[static_cast<size_t>(level.current - 1)]);
                break;
            case Key::AltI:
                InsertLine(level, ScriptLine{});
                break;
            case Key::AltD:
                DeleteLine(level);
                break;
            default:
                Beep();
                break;
        }
        // These keys act once. The next field visited reads a new key; should
        // it be one that takes no input, the cursor moves on from it.
        if (last == Key::Esc || last == Key::F1 || last == Key::F2) last = Key::Tab;
    }
}

}  // namespace

ScriptLevels& Levels() { return g_levels; }

void StoreShownLine() {
    if (g_levels.level < 1 || g_levels.level > MaxEditLevels) return;
    EditLevel& top = g_levels.levels[static_cast<size_t>(g_levels.level)];
    if (top.displayed == top.current && top.current >= 1 &&
        top.current <= static_cast<int>(top.buffer.lines.size()))
        Store(top);
}
void ResetScriptLevels() { g_levels = ScriptLevels{}; }

void ScriptEditor(std::string& name, const ScriptSettings& settings) {
    if (g_levels.level >= MaxEditLevels) return;
    // Both ways in (F2 in a script, F2 on the configuration's beginning
    // script) pass here.
    if (HeldElsewhere(name)) return;
    ++g_levels.level;
    g_levels.settings = settings;
    EditLevel& level = g_levels.levels[static_cast<size_t>(g_levels.level)];
    level = EditLevel{};
    EditorHeader(name, g_levels.level);
    const SharedPaths& paths = Paths();
    level.read = ReadScript(name, level.buffer, paths.programDir, paths.scriptPath);
    level.fileName = name;
    level.stamp = StampOf(name);
    if (ReportOpening(level)) EditLoop(level);
    level = EditLevel{};
    --g_levels.level;
}

}  // namespace qs
