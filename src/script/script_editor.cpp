#include "script/script_editor.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "model/line_fields.h"
#include "model/paths.h"
#include "model/text.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "script/label_jump.h"
#include "script/script_forms.h"
#include "ui/fieldedit.h"
#include "ui/formfield.h"
#include "ui/helpwin.h"
#include "ui/listwin.h"
#include "ui/map_window.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

std::string SameFileKey(const std::string& name) {
    const std::string host = HostPath(name);
    return host.empty() ? UpperAscii(name) : host;
}

constexpr int ConfigurationHolder = 0;
constexpr int NoHolder = -1;

// What already has the file open: a level (1..current); the configuration
// below the levels (a script level saving over it would leave script lines
// where the engine reads its settings); or nothing.
int FileHolder(const ScriptSession& session, const std::string& name) {
    std::string found = name;
    const ScriptSettings& settings = session.settings;
    FindFile(found, IfNotFound::UnderProgramDir, settings.programDir,
             settings.scriptPath);  // a new file: where it would go
    const std::string key = SameFileKey(found);
    for (int n = 1; n <= session.level; ++n)
        if (SameFileKey(session.levels[static_cast<size_t>(n)].fileName) == key) return n;
    if (!settings.configName.empty() && SameFileKey(settings.configName) == key) return ConfigurationHolder;
    return NoHolder;
}

// True, after telling the user, when something else has the file open.
bool HeldElsewhere(const ScriptSession& session, const std::string& name) {
    const int holder = FileHolder(session, name);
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
    // A binary would show as a few undefined lines, and a save would write
    // them back as text.
    if (!r.notText.empty() && !ConfirmOpenNoText(level.fileName, r.notText, "script")) return false;
    if (r.outcome == ScriptReadOutcome::TooLong)
        MessageBox(" " + std::to_string(r.fileLines) + " lines: only lines 1 to " + std::to_string(MaxScriptLines) +
                       " can be edited.",
                   " The lines after them are kept and written back unchanged.");
    if (r.bareLf)
        MessageBox(" Some lines of this file end in LF alone; they need CR LF ends.",
                   " Such a line runs on into the next one as the engine reads it.");
    return true;
}

bool SaveLevel(EditLevel& level) {
    // Someone else's change since reading is not overwritten without asking.
    if (ChangedSince(level.fileName, level.stamp) && !ConfirmOverwriteChanged(level.fileName)) return false;
    const WriteResult w = WriteScript(level.fileName, level.buffer);
    if (w.ok && !w.notice.empty()) MessageBox(" Saved " + level.fileName, " " + w.notice + ".");
    if (w.ok) {
        level.stamp = StampOf(level.fileName);
        level.linesAsRead = level.buffer.lines;
        level.changes.valid = false;
        return true;
    }
    MessageBox(" Cannot save " + level.fileName, " " + w.reason + " - the changes are kept.");
    return false;
}

// Which record the cursor position stands for.
int RecordAt(const EditLevel& level, const FormDef& form, int flags) {
    if (level.cursor == CursorAt(form, LinePlace::TypeField)) return LineTypeRecord;
    if (level.cursor == CursorAt(form, LinePlace::FreeText))
        return (flags & LineFlag::FreeText) ? FreeTextRecord : NoFieldRecord;
    if ((flags & LineFlag::SkipRecord8) && level.cursor == FileNameRecord) return NoFieldRecord;
    return level.cursor;
}

void NextPosition(EditLevel& level, const FormDef& form) {
    level.cursor = level.cursor >= form.last() ? CursorAt(form, LinePlace::TypeField) : level.cursor + 1;
}

void PreviousPosition(EditLevel& level, const FormDef& form) {
    level.cursor = level.cursor <= CursorAt(form, LinePlace::TypeField) ? form.last() : level.cursor - 1;
}

LinePlace PlaceAfter(RedrawMode mode) {
    switch (mode) {
        case RedrawMode::Fresh: return LinePlace::TypeField;
        case RedrawMode::TypeChanged: return LinePlace::FreeText;
        case RedrawMode::Return: return LinePlace::FirstRecord;
        case RedrawMode::InputTypeChanged: return LinePlace::AfterInputType;
    }
    return LinePlace::TypeField;
}

// Draws the current line's form; a fresh drawing opens the line anew from
// the buffer, the others draw the line record as it stands.
void Draw(const ScriptSession& session, EditLevel& level, RedrawMode mode) {
    if (mode == RedrawMode::Fresh) level.edit = OpenLine(level.buffer.lines[static_cast<size_t>(level.current - 1)]);
    ShowLineForm(level.edit, level.current, static_cast<int>(level.buffer.lines.size()), session.settings.config);
    level.displayed = level.current;
    const FormDef form = FormOf(level.edit);
    level.cursor = std::min(CursorAt(form, PlaceAfter(mode)), form.last());
    if (const std::optional<int> back = std::exchange(level.cursorAfterDraw, std::nullopt);
        back && *back >= CursorAt(form, LinePlace::TypeField) && *back <= form.last())
        level.cursor = *back;
    RedrawNotice();
}

bool IsMovement(KeyCode key) {
    switch (key) {
        case Key::Enter:
        case Key::Tab:
        case Key::Down:
        case Key::ShiftTab:
        case Key::Up:
        case Key::PgUp:
        case Key::PgDn: return true;
        default: return false;
    }
}

// A long session must not take the machine's memory a step at a time: past
// the bound the oldest steps go, an eighth of it at once so that the
// history is not moved for every new step. The latest step always stays.
void KeepHistoryBounded(EditLevel& level) {
    if (level.historyBytes <= MaxHistoryBytes) return;
    size_t drop = 0;
    while (drop + 1 < level.undo.size() && level.historyBytes > MaxHistoryBytes - MaxHistoryBytes / 8)
        level.historyBytes -= HistoryBytesOf(level.undo[drop++]);
    // Half a move or a put cannot be undone: its other steps go too.
    while (drop > 0 && drop + 1 < level.undo.size() && level.undo[drop].group != 0 &&
           level.undo[drop].group == level.undo[drop - 1].group)
        level.historyBytes -= HistoryBytesOf(level.undo[drop++]);
    if (drop == 0) return;
    level.undo.erase(level.undo.begin(), level.undo.begin() + static_cast<long>(drop));
    if (!level.historyCut)
        ShowNotice("Undo keeps " + std::to_string(MaxHistoryBytes >> 20) +
                   " MiB of changes a level: the oldest can no longer be undone.");
    level.historyCut = true;
}

// Keeps what puts a change back, for undo; a new change ends what redo had.
void Remember(EditLevel& level, LineChange change) {
    level.historyBytes += HistoryBytesOf(change);
    level.undo.push_back(std::move(change));
    for (const LineChange& step : level.redo) level.historyBytes -= HistoryBytesOf(step);
    level.redo.clear();
    KeepHistoryBounded(level);
}

// Makes the change and returns what puts it back.
LineChange Apply(EditLevel& level, LineChange change) {
    auto& lines = level.buffer.lines;
    const size_t at = std::min(change.index, lines.size());
    LineChange inverse;
    inverse.index = at;
    switch (change.kind) {
        case LineChange::Kind::Replace:
            if (at >= lines.size()) return inverse;
            inverse.kind = LineChange::Kind::Replace;
            inverse.line = std::exchange(lines[at], std::move(change.line));
            break;
        case LineChange::Kind::Insert:
            lines.insert(lines.begin() + static_cast<long>(at), std::move(change.line));
            level.origins.insert(level.origins.begin() + static_cast<long>(at), change.origin);
            inverse.kind = LineChange::Kind::Remove;
            break;
        case LineChange::Kind::Remove:
            if (at >= lines.size()) return inverse;
            inverse.kind = LineChange::Kind::Insert;
            inverse.line = std::move(lines[at]);
            inverse.origin = level.origins[at];
            lines.erase(lines.begin() + static_cast<long>(at));
            level.origins.erase(level.origins.begin() + static_cast<long>(at));
            break;
    }
    return inverse;
}

// The line on screen goes back into the buffer as the form holds it now.
void Store(EditLevel& level) {
    if (level.displayed != level.current) return;
    ScriptLine closed = CloseLine(level.edit);
    ScriptLine& stored = level.buffer.lines[static_cast<size_t>(level.current - 1)];
    if (closed == stored) return;
    LineChange back;
    back.index = static_cast<size_t>(level.current - 1);
    back.line = std::exchange(stored, std::move(closed));
    Remember(level, std::move(back));
}

// PgDn and PgUp. A file of one line stays on its line, and its form is not
// drawn again; the cursor goes back to the type field all the same, or a
// last place without input would take the key again for ever.
void ChangeLine(EditLevel& level, int step) {
    Store(level);
    const int count = static_cast<int>(level.buffer.lines.size());
    const int next = (level.current - 1 + step + count) % count + 1;
    if (next == level.current) level.cursor = CursorAt(FormOf(level.edit), LinePlace::TypeField);
    // Going round past the end looks like any other move: say so, or the
    // next keys would change line 1 unnoticed.
    if (step > 0 && next < level.current) ShowNotice("Back at line 1.");
    if (step < 0 && next > level.current) ShowNotice("Back at the last line, line " + std::to_string(next) + ".");
    level.current = next;
}

// A script in the next level, from `line` on, until Esc ends it; then this
// level again, as it was left.
void OpenNested(ScriptSession& session, const EditLevel& level, std::string name, int line) {
    // The nested level has its own line record; this one waits untouched.
    const int depth = session.level;
    session.openAtLine = line;
    ScriptEditor(session, name);
    EditorHeader(level.fileName, depth);
}

// F2: a nested level for a script name, a jump for a bracketed value.
void FollowField(ScriptSession& session, EditLevel& level, const FieldView& view) {
    Store(level);
    if (!IsScriptField(view.flags)) {
        Beep();
        ShowNotice("F2 opens a script or jumps to a label; this field names neither.");
        return;
    }
    std::string value = ShownValueTrimmed(level.edit, view.record);
    if (!value.empty() && value[0] == '[') {
        const int from = level.current;
        level.current = JumpToLabel(level.buffer.lines, level.current, value, session.settings.searchLabelsFromStart);
        if (level.current != from) level.back.push_back({from, level.cursor});
        return;
    }
    if (!IsValidPath(value)) {
        Beep();
        if (value.empty())
            ShowNotice("The field names no script to open.");
        else
            ShowNameRefused(value);
        return;
    }
    const int cursor = level.cursor;
    if (session.level >= MaxEditLevels) {
        Beep();
        ShowNotice("Five levels are open, as many as there can be; leave one to open another.");
        return;
    }
    OpenNested(session, level, value, 1);
    // Back on the field where F2 was pressed.
    level.cursorAfterDraw = cursor;
    Draw(session, level, RedrawMode::Return);
}

void InsertLine(EditLevel& level, bool repeat) {
    auto& lines = level.buffer.lines;
    if (static_cast<int>(lines.size()) >= MaxScriptLines) {
        Beep();
        ShowNotice("A script holds at most " + std::to_string(MaxScriptLines) +
                   " lines, and this one is full; delete a line first.");
        return;
    }
    Store(level);
    LineChange add;
    add.kind = LineChange::Kind::Insert;
    add.index = static_cast<size_t>(level.current);
    add.line = repeat ? lines[static_cast<size_t>(level.current - 1)] : ScriptLine{};
    add.line.firstEnd = add.line.secondEnd = LineEnding::CrLf;  // a new line, however the copied one ended
    Remember(level, Apply(level, std::move(add)));
    level.displayed = -1;
    ++level.current;
}

void DeleteLine(EditLevel& level) {
    auto& lines = level.buffer.lines;
    if (lines.size() <= 1) {
        Beep();
        ShowNotice("This is the only line, and a script keeps at least one; change it instead.");
        return;
    }
    LineChange drop;
    drop.kind = LineChange::Kind::Remove;
    drop.index = static_cast<size_t>(level.current - 1);
    Remember(level, Apply(level, std::move(drop)));
    level.displayed = -1;
    level.current = std::min(level.current, static_cast<int>(lines.size()));
}

// The bracketed jumps of the lines that find their label or "$" line.
int JumpsFound(EditLevel& level, bool fromStart) {
    const std::vector<ScriptLine>& lines = level.buffer.lines;
    int found = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        for (const std::string& value : FactsOf(level.facts, lines[i]).names)
            if (!value.empty() && value[0] == '[' &&
                FindLabelTarget(lines, static_cast<int>(i) + 1, value, fromStart).kind == LabelJumpKind::Found)
                ++found;
    return found;
}

// Steps of one change, each remembered under the same group number so that
// undo takes them back together.
struct StepGroup {
    EditLevel& level;
    uint32_t number;
    explicit StepGroup(EditLevel& l) : level(l), number(++l.lastGroup) {}
    LineChange Do(LineChange step) {
        LineChange inverse = Apply(level, std::move(step));
        LineChange kept = inverse;
        kept.group = number;
        Remember(level, std::move(kept));
        return inverse;
    }
};

// Alt-Up and Alt-Down: the line changes places with the one above or below
// it. A question moves whole, its second line with it; labels are found by
// name, so a jump still leads to its label unless the move puts the label
// above it, which the notice says.
void MoveLine(const ScriptSession& session, EditLevel& level, int step) {
    Store(level);
    const int count = static_cast<int>(level.buffer.lines.size());
    const int to = level.current + step;
    if (to < 1 || to > count) {
        Beep();
        ShowNotice(step < 0 ? "This is the first line; it cannot move up."
                            : "This is the last line; it cannot move down.");
        return;
    }
    const bool fromStart = session.settings.searchLabelsFromStart;
    const int jumpsBefore = JumpsFound(level, fromStart);
    StepGroup g(level);
    LineChange take;
    take.kind = LineChange::Kind::Remove;
    take.index = static_cast<size_t>(level.current - 1);
    const LineChange taken = g.Do(std::move(take));
    LineChange put;
    put.kind = LineChange::Kind::Insert;
    put.index = static_cast<size_t>(to - 1);
    put.line = taken.line;
    put.origin = taken.origin;
    g.Do(std::move(put));
    level.current = to;
    level.displayed = -1;
    const int lost = jumpsBefore - JumpsFound(level, fromStart);
    if (lost > 0)
        ShowNotice(std::to_string(lost) +
                   (lost == 1 ? " jump no longer finds its label" : " jumps no longer find their labels") +
                   " (a label is looked for below its jump): Alt-Z takes the move back.");
}

// Alt-C copies the line to the clipboard, Alt-X cuts it: the clipboard
// belongs to the session, so its lines can be put in any level.
void CopyLine(ScriptSession& session, EditLevel& level, bool cut) {
    Store(level);
    session.clipboard = {level.buffer.lines[static_cast<size_t>(level.current - 1)]};
    if (!cut) {
        ShowNotice("Line " + std::to_string(level.current) + " is on the clipboard; Alt-V puts it after a line.");
        return;
    }
    if (level.buffer.lines.size() <= 1) {
        ShowNotice("It is on the clipboard; a script keeps one line at least, so it stays too.");
        return;
    }
    DeleteLine(level);
}

// Lines put after line `after` (0: before line 1), as one change; an empty
// line `after` is replaced by the first of them. False when they do not fit.
bool PutLines(EditLevel& level, int after, std::vector<ScriptLine> lines) {
    Store(level);
    auto& buffer = level.buffer.lines;
    const bool intoEmpty = after >= 1 && buffer[static_cast<size_t>(after - 1)].first.empty() &&
                           buffer[static_cast<size_t>(after - 1)].second.empty();
    const size_t room = static_cast<size_t>(MaxScriptLines) - buffer.size() + (intoEmpty ? 1 : 0);
    if (lines.empty() || lines.size() > room) {
        Beep();
        ShowNotice(lines.empty() ? "The clipboard is empty: Alt-C or Alt-X puts a line on it."
                                 : "A script holds at most " + std::to_string(MaxScriptLines) +
                                       " lines: " + std::to_string(lines.size()) + " do not fit here.");
        return false;
    }
    StepGroup g(level);
    int at = after;
    if (intoEmpty) {
        LineChange drop;
        drop.kind = LineChange::Kind::Remove;
        drop.index = static_cast<size_t>(after - 1);
        g.Do(std::move(drop));
        --at;
    }
    for (ScriptLine& line : lines) {
        line.firstEnd = line.secondEnd = LineEnding::CrLf;  // new lines of this file
        LineChange add;
        add.kind = LineChange::Kind::Insert;
        add.index = static_cast<size_t>(at++);
        add.line = std::move(line);
        g.Do(std::move(add));
    }
    level.current = at;
    level.displayed = -1;
    return true;
}

// Lines pasted from the desktop where no text field takes them (the line
// list, the type field of an empty line): offered as comment lines, one a
// pasted line, after line `after`.
void OfferPastedLines(EditLevel& level, int after) {
    const std::vector<std::string>& pasted = LastPastedText();
    std::vector<ScriptLine> lines;
    lines.reserve(pasted.size());
    for (const std::string& text : pasted) lines.push_back({"#" + text.substr(0, FreeTextWidth), ""});
    if (lines.empty() || (lines.size() == 1 && pasted[0].empty())) return;
    const std::string title = std::to_string(lines.size()) +
                              (lines.size() == 1 ? " line was pasted" : " lines were pasted");
    const std::string question = "Insert as \"# = Comment Display\" lines, one a pasted line ";
    if (PromptBox(17, 1, 23, 80, 3, title, 3, question, "Y") != "Y") return;
    PutLines(level, after, std::move(lines));
}

// Undo and redo: the lines go back to what they were before the last change
// (or forward again), the line that changed becomes the current one.
void StepBack(EditLevel& level, bool redo) {
    Store(level);
    std::vector<LineChange>& from = redo ? level.redo : level.undo;
    std::vector<LineChange>& to = redo ? level.undo : level.redo;
    if (from.empty()) {
        Beep();
        ShowNotice(redo ? "Nothing to redo." : "Nothing to undo: the lines are as the file has them.");
        return;
    }
    size_t at = 0;
    bool removed = false;
    // The steps of one change go back together, the latest first.
    const uint32_t group = from.back().group;
    do {
        LineChange step = std::move(from.back());
        from.pop_back();
        at = step.index;
        removed = step.kind == LineChange::Kind::Remove;
        level.historyBytes -= HistoryBytesOf(step);
        LineChange inverse = Apply(level, std::move(step));
        inverse.group = group;
        to.push_back(std::move(inverse));
        level.historyBytes += HistoryBytesOf(to.back());
    } while (group != 0 && !from.empty() && from.back().group == group);
    KeepHistoryBounded(level);
    const int count = static_cast<int>(level.buffer.lines.size());
    // The line the change was on. A removal on undo takes back an insertion:
    // the line it was made from, before it. A removal on redo deletes the
    // line again: where the deletion left the user, the line after it.
    const int line = static_cast<int>(at) + (removed && !redo ? 0 : 1);
    level.current = std::clamp(line, 1, count);
    level.displayed = -1;
}

// Moves to another line of the level, remembering where the jump left from.
void JumpTo(EditLevel& level, int line) {
    if (line < 1 || line > static_cast<int>(level.buffer.lines.size())) return;
    Store(level);
    level.back.push_back({level.current, level.cursor});
    if (line == level.current) level.cursorAfterDraw = CursorAt(FormOf(level.edit), LinePlace::TypeField);
    level.current = line;
    level.displayed = -1;
}

void GoBack(EditLevel& level) {
    if (level.back.empty()) {
        Beep();
        ShowNotice("No jump to go back from.");
        return;
    }
    const JumpOrigin to = level.back.back();
    level.back.pop_back();
    Store(level);
    level.current = std::clamp(to.line, 1, static_cast<int>(level.buffer.lines.size()));
    level.displayed = -1;
    level.cursorAfterDraw = to.cursor;
}

// The lines of a level with the one on screen as the form holds it, read
// where they lie: the windows over the whole script read every line at each
// key, and a copy of them all would cost more than the window.
class LinesShown {
public:
    explicit LinesShown(const EditLevel& level)
        : stored_(level.buffer.lines),
          onScreen_(level.displayed == level.current),
          at_(static_cast<size_t>(level.current - 1)),
          shown_(onScreen_ ? CloseLine(level.edit) : ScriptLine{}) {}
    size_t size() const { return stored_.size(); }
    // Line i, 0-based.
    const ScriptLine& operator[](size_t i) const { return onScreen_ && i == at_ ? shown_ : stored_[i]; }

private:
    const std::vector<ScriptLine>& stored_;
    bool onScreen_;
    size_t at_;
    ScriptLine shown_;
};

// The same, as a copy.
std::vector<ScriptLine> ShownLines(const EditLevel& level) {
    std::vector<ScriptLine> lines = level.buffer.lines;
    if (level.displayed == level.current) lines[static_cast<size_t>(level.current - 1)] = CloseLine(level.edit);
    return lines;
}

// The header's mark follows the line on screen too, before it is stored.
void ShowLevelState(const EditLevel& level) {
    const bool shownDiffers = level.displayed == level.current &&
                              !(CloseLine(level.edit) == level.buffer.lines[static_cast<size_t>(level.current - 1)]);
    ShowEditState(LevelChanged(level) || shownDiffers, level.read.outcome == ScriptReadOutcome::New);
}

// A host name as the header shows it.
std::string Shown(const std::string& fileName) { return Utf8ToCp437Display(fileName); }

ListRow LineRow(EditLevel& level, const ScriptLine& line, int n) {
    const char mark = ChangeMark(level.linesAsRead, line, level.origins, static_cast<size_t>(n));
    const char type = line.first.empty() ? ' ' : line.first[0];
    const std::string& summary = FactsAt(level.facts, static_cast<size_t>(n - 1), line).summary;
    // One string made for the row: the list has a row for every line.
    ListRow row;
    row.text.reserve(8 + summary.size());
    row.text += n == level.current ? '\x10' : ' ';
    if (n < 10) row.text += ' ';
    char digits[12];
    row.text.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
    row.text += mark;
    row.text += ' ';
    row.text += type;
    row.text += "  ";
    row.text += summary;
    if (type == ':') row.attr = Color(ColorRole::Label);
    if (type == '$') row.attr = Color(ColorRole::HelpFrame);
    return row;
}

// Alt-L: every line of the level; Enter goes to one. With a find text, Alt-F
// in the list shows only the lines that hold it, and again all of them.
void LineList(const ScriptSession& session, EditLevel& level) {
    const LinesShown lines(level);
    auto lineAt = [&lines](int n) -> const ScriptLine& { return lines[static_cast<size_t>(n - 1)]; };
    bool narrowed = false;
    int bar = level.current - 1;
    for (;;) {
        std::vector<int> numbers;
        for (int n = 1; n <= static_cast<int>(lines.size()); ++n)
            if (!narrowed || LineHolds(lineAt(n), session.findText)) numbers.push_back(n);
        int start = 0;
        for (size_t i = 0; i < numbers.size(); ++i)
            if (numbers[i] - 1 <= bar) start = static_cast<int>(i);
        // Only the rows that come into sight are made.
        auto row = [&](int i) {
            const int n = numbers[static_cast<size_t>(i)];
            return LineRow(level, lineAt(n), n);
        };
        const std::string title = narrowed ? FitName("Lines holding \"", session.findText, "\"", ListTitleWidth)
                                           : FitName("Lines of ", Shown(level.fileName), "", ListTitleWidth);
        const std::string keys = session.findText.empty()
                                     ? "Enter=Go to the line  Esc=Back   * changed  + new"
                                     : "Enter=Go  Esc=Back  Alt-F=Lines found/all  * changed + new";
        const ListChoice c = ListWindow(title, static_cast<int>(numbers.size()), row, start, true, keys,
                                        {ScriptKey::Find, ScriptKey::List, Key::Paste});
        if (c.key == ScriptKey::Find && !session.findText.empty()) {
            narrowed = !narrowed;
            continue;
        }
        if (c.key == Key::Paste) {
            // Pasted lines go after the line the bar is on.
            OfferPastedLines(level, c.bar >= 0 ? numbers[static_cast<size_t>(c.bar)] : level.current);
            return;
        }
        if (c.index >= 0) JumpTo(level, numbers[static_cast<size_t>(c.index)]);
        return;
    }
}

// The lines of every open level as its host path names it, with the line
// on screen as the form holds it: what the map and the wider find read
// instead of the files.
using OpenLevelLines = std::vector<std::pair<std::string, std::vector<ScriptLine>>>;
OpenLevelLines LinesOfOpenLevels(const ScriptSession& session) {
    OpenLevelLines open;
    for (int n = 1; n <= session.level; ++n) {
        const EditLevel& l = session.levels[static_cast<size_t>(n)];
        open.emplace_back(HostPath(l.fileName), ShownLines(l));
    }
    return open;
}

// The map of what the configuration reaches, or without one what level 1
// reaches, read through the open levels.
ScriptMap MapOfSession(const ScriptSession& session, const OpenLevelLines& open, MapSources sources) {
    sources.programDir = session.settings.programDir;
    sources.openLines = [&open](const std::string& host) -> const std::vector<ScriptLine>* {
        for (const auto& [h, lines] : open)
            if (h == host) return &lines;
        return nullptr;
    };
    return session.settings.config ? MapConfiguration(*session.settings.config, session.settings.configName, sources)
                                   : MapScript(session.levels[1].fileName, session.settings.scriptPath,
                                               session.settings.searchLabelsFromStart, sources);
}

// The map of the scripts: Enter on a script opens it in the next level, as
// F2 does, and Enter on a line goes to it, in this level when it is this
// script's, else with its script opened in the next level.
void ShowMap(ScriptSession& session, EditLevel& level) {
    Store(level);
    const OpenLevelLines open = LinesOfOpenLevels(session);
    const std::string here = HostPath(level.fileName);
    const ScriptMap map = MapOfSession(session, open, {});
    const MapPick pick = PickFromMap(map, here);
    if (pick.kind == MapPick::Kind::Nothing) return;
    if (pick.kind == MapPick::Kind::GoToLine && pick.host == here) {
        JumpTo(level, pick.line);
        return;
    }
    if (session.level >= MaxEditLevels) {
        Beep();
        ShowNotice("Five levels are open, as many as there can be; leave one to open another.");
        return;
    }
    OpenNested(session, level, pick.name, pick.kind == MapPick::Kind::GoToLine ? pick.line : 1);
    level.displayed = -1;
}

// The wider find: every line that holds the text in every script the map
// follows (the open levels as they stand, every other script as on disk),
// and the open levels it does not reach. Enter on a line goes there: in
// this level when it is this script's, else in its script opened in the
// next level. Alt-N shows the list again, searched afresh, the bar on the
// line after the one last chosen.
void FindEverywhere(ScriptSession& session, EditLevel& level) {
    Store(level);
    const std::string& text = session.findText;
    const OpenLevelLines open = LinesOfOpenLevels(session);
    std::vector<FoundLine> found;
    std::vector<std::string> searched;
    MapSources sources;
    sources.followed = [&](const std::string& host, const std::string& name, const std::vector<ScriptLine>& lines) {
        searched.push_back(host);
        FindInScript(lines, text, name, host, found);
    };
    MapOfSession(session, open, sources);
    for (int n = 1; n <= session.level; ++n) {
        const std::string& host = open[static_cast<size_t>(n - 1)].first;
        if (std::find(searched.begin(), searched.end(), host) != searched.end()) continue;
        searched.push_back(host);
        FindInScript(open[static_cast<size_t>(n - 1)].second, text, session.levels[static_cast<size_t>(n)].fileName,
                     host, found);
    }
    const std::string where = session.settings.config ? "the configuration reaches" : "level 1 reaches";
    if (found.empty()) {
        Beep();
        ShowNotice(FitName("\"", text, "\" is in no line of the scripts " + where + ".", NoticeWidth));
        return;
    }
    // As in the list of uses: a long name gives way in its middle, the
    // same in every row, down to half the room it shares with the line.
    // Names shorter than the room are padded to the longest, so that the
    // line numbers stand in one column.
    size_t longest = 0, longestName = 0;
    for (const FoundLine& f : found) {
        longest = std::max(longest, f.text.size());
        longestName = std::max(longestName, Shown(f.script).size());
    }
    constexpr int AtWidth = 12;  // "  line 99:  "
    constexpr int Room = ListRowWidth - AtWidth;
    const int nameRoom = std::min(static_cast<int>(longestName), std::max(Room / 2, Room - static_cast<int>(longest)));
    const std::string here = HostPath(level.fileName);
    std::vector<ListRow> rows;
    int start = 0;
    for (size_t i = 0; i < found.size(); ++i) {
        const FoundLine& f = found[i];
        std::string number = std::to_string(f.line);
        if (number.size() < 2) number.insert(0, " ");
        const std::string at = "  line " + number + ":  ";
        std::string name = FitName("", Shown(f.script), "", nameRoom);
        name.resize(static_cast<size_t>(nameRoom), ' ');
        rows.push_back({name + at + f.text, f.host == here ? -1 : Color(ColorRole::Window)});
        if (f.host == session.foundHost && f.line == session.foundLine)
            start = static_cast<int>(i + 1) % static_cast<int>(found.size());
    }
    const ListChoice c = ListWindow(FitName("Lines holding \"", text, "\" in the scripts " + where, ListTitleWidth),
                                    rows, start, true,
                                    "Enter=Go to the line (another script opens in the next level)  Esc=Back");
    if (c.index < 0) return;
    const FoundLine f = found[static_cast<size_t>(c.index)];
    session.foundHost = f.host;
    session.foundLine = f.line;
    if (f.host == here) {
        JumpTo(level, f.line);
        return;
    }
    for (int n = 1; n < session.level; ++n)
        if (open[static_cast<size_t>(n - 1)].first == f.host) {
            Beep();
            ShowNotice("That line is in level " + std::to_string(n) + "; leave this level to get back to it.");
            return;
        }
    if (session.level >= MaxEditLevels) {
        Beep();
        ShowNotice("Five levels are open, as many as there can be; leave one to open another.");
        return;
    }
    OpenNested(session, level, f.script, f.line);
    level.displayed = -1;
}

// Alt-F asks where to look (this script, or every script the
// configuration reaches) and for a text; Alt-N looks for it again. In this
// script: the next line whose stored text holds it, going round past the
// last line.
void Find(ScriptSession& session, EditLevel& level, bool ask) {
    if (ask || session.findText.empty()) {
        const int scope = AskChoice(" Find ", "Look for a text in:",
                                    {"This script", session.settings.config ? "Every script the configuration reaches"
                                                                            : "Every script that level 1 reaches"});
        if (scope < 0) return;
        std::string text = session.findText;
        if (!AskText(" Find ", "Text to find in the lines (any case):", text) || text.empty()) return;
        session.findText = text;
        session.findEverywhere = scope == 1;
        session.foundHost.clear();
        session.foundLine = 0;
    }
    if (session.findEverywhere) {
        FindEverywhere(session, level);
        return;
    }
    bool wrapped = false;
    const int line = FindLine(ShownLines(level), level.current, session.findText, wrapped);
    if (line == 0) {
        Beep();
        ShowNotice(FitName("\"", session.findText, "\" is in no line of this script.", NoticeWidth));
        return;
    }
    JumpTo(level, line);
    if (wrapped) ShowNotice("The search went on from line 1.");
}

// Alt-U: on a label line, the lines of every open level whose bracketed
// values name it; on a script name, the lines of the open levels that run
// that script. Enter goes to a line of this level.
void Uses(ScriptSession& session, EditLevel& level, const FieldView& view) {
    const ScriptLine shown = CloseLine(level.edit);
    std::string what;
    bool label = false;
    if (!shown.first.empty() && shown.first[0] == ':') {
        what = LabelNameOf(shown);
        label = true;
    } else if (IsScriptField(view.flags)) {
        what = ShownValueTrimmed(level.edit, view.record);
        if (!what.empty() && what[0] == '[') what.clear();
    }
    if (what.empty() && !label) {
        Beep();
        ShowNotice("Alt-U works on a \":\" label line, or on a field that names a script.");
        return;
    }
    struct Use {
        int level, line;
        std::string summary;
    };
    std::vector<Use> uses;
    size_t longestSummary = 0;
    for (int n = 1; n <= session.level; ++n) {
        EditLevel& other = session.levels[static_cast<size_t>(n)];
        const LinesShown lines(other);
        for (size_t i = 0; i < lines.size(); ++i) {
            const LineFactsMemo::AtPlace& at = PlaceFacts(other.facts, i, lines[i]);
            if (label && !at.namesLabel) continue;
            const LineFacts& facts = *at.facts;
            if (!(label ? NamesLabel(facts.names, what) : NamesScript(facts.names, what))) continue;
            const int line = static_cast<int>(i) + 1;
            uses.push_back({n, line, facts.summary});
            longestSummary = std::max(longestSummary, uses.back().summary.size());
        }
    }
    // A long path gives way in its middle to the line it names, the same in
    // every row, down to half the room it shares with the line's summary; a
    // summary longer than the rest is cut at the end.
    constexpr int LeadWidth = 9, AtWidth = 12;  // "Level 1  ", "  line 99:  "
    constexpr int Room = ListRowWidth - LeadWidth - AtWidth;
    const int pathRoom = std::max(Room / 2, Room - static_cast<int>(longestSummary));
    std::vector<std::string> names;  // each level's file name as shown, made once
    for (int n = 0; n <= session.level; ++n) names.push_back(Shown(session.levels[static_cast<size_t>(n)].fileName));
    std::vector<ListRow> rows;
    rows.reserve(uses.size());
    for (const Use& u : uses) {
        std::string number = std::to_string(u.line);
        if (number.size() < 2) number.insert(0, " ");
        const std::string lead = "Level " + std::to_string(u.level) + "  ";
        const std::string at = "  line " + number + ":  ";
        const int width = pathRoom + static_cast<int>(lead.size() + at.size());
        rows.push_back({FitName(lead, names[static_cast<size_t>(u.level)], at, width) + u.summary,
                        u.level == session.level ? -1 : Color(ColorRole::Window)});
    }
    const std::string title = label ? FitName("Lines that jump to [", what, "]", ListTitleWidth)
                                    : FitName("Lines that run ", what, "", ListTitleWidth);
    const ListChoice c = ListWindow(title, rows, 0, true, "Enter=Go to a line of this level  Esc=Back");
    if (c.index < 0) return;
    const Use u = uses[static_cast<size_t>(c.index)];
    if (u.level == session.level) {
        JumpTo(level, u.line);
        return;
    }
    Beep();
    ShowNotice("That line is in level " + std::to_string(u.level) + "; leave this level to get back to it.");
}

// What a save of the level would change: worked out again only once the
// lines or where they came from differ from the last time.
const std::vector<std::string>& LevelChanges(EditLevel& level) {
    ScriptChangesMemo& memo = level.changes;
    // Compared where they lie: a copy of them all is made only when they differ.
    const LinesShown lines(level);
    bool same = memo.valid && memo.lines.size() == lines.size() && memo.origins == level.origins;
    for (size_t i = 0; same && i < lines.size(); ++i) same = memo.lines[i] == lines[i];
    if (!same) {
        std::vector<ScriptLine> copy = ShownLines(level);
        memo.rows = ScriptChanges(level.linesAsRead, copy, level.origins);
        memo.lines = std::move(copy);
        memo.origins = level.origins;
        memo.valid = true;
    }
    return memo.rows;
}

// --- Alt-E: a label or a script renamed, and every line that names it ------

// The session's rename, let go once nothing can bring it back: its level
// has ended, or it was taken back and a new change has since ended redo.
PendingRename& LiveRename(ScriptSession& session) {
    PendingRename& r = session.rename;
    if (!r.made) return r;
    bool live = r.level >= 1 && r.level <= session.level;
    if (live && r.takenBack) {
        const std::vector<LineChange>& redo = session.levels[static_cast<size_t>(r.level)].redo;
        live = std::any_of(redo.begin(), redo.end(), [&r](const LineChange& c) { return c.group == r.group; });
    }
    if (!live) r = PendingRename{};
    return r;
}

bool RenameWaitsAt(ScriptSession& session, int level) {
    const PendingRename& r = LiveRename(session);
    return r.made && !r.takenBack && r.level == level;
}

// The open level that holds the file (by its host path), or 0.
int LevelHolding(const ScriptSession& session, const std::string& host) {
    for (int n = 1; n <= session.level; ++n)
        if (HostPath(session.levels[static_cast<size_t>(n)].fileName) == host) return n;
    return 0;
}

// Where a value's file name begins, after its drive and directory.
size_t FileNameStart(std::string_view value) {
    const size_t cut = value.find_last_of("\\:");
    return cut == std::string_view::npos ? 0 : cut + 1;
}

bool Holds(const std::vector<std::string>& hosts, const std::string& host) {
    return std::find(hosts.begin(), hosts.end(), host) != hosts.end();
}

// A line of a waiting level changed from outside it: the line record on
// its screen follows, or its next store would put the old line back.
void SetLevelLine(EditLevel& level, int line, const ScriptLine& text) {
    if (line < 1 || line > static_cast<int>(level.buffer.lines.size())) return;
    level.buffer.lines[static_cast<size_t>(line - 1)] = text;
    if (level.displayed == line && level.current == line) level.edit = OpenLine(text);
}

// The rename in the levels below the one it was made in, and in the
// configuration: made (again), or taken back. What a save has written
// already stays as written.
void RenameOutside(ScriptSession& session, bool made) {
    const PendingRename& r = session.rename;
    for (const ScriptRenameFile& f : r.plan.files) {
        const int n = LevelHolding(session, f.host);
        if (n == 0 || n == r.level || Holds(r.writtenHosts, f.host)) continue;
        for (const RenamedLine& l : f.lines)
            SetLevelLine(session.levels[static_cast<size_t>(n)], l.line, made ? l.after : l.before);
    }
    if (r.plan.configChanges && !r.configWritten && session.settings.setBeginningScript)
        session.settings.setBeginningScript(made ? r.plan.configAfter : r.plan.configBefore);
}

// The map of everything the configuration reaches, the open levels read
// as they stand (`open` keeps their lines while the map is used).
ScriptMap MapOfSession(const ScriptSession& session, OpenLevelLines& open) {
    open = LinesOfOpenLevels(session);
    return MapOfSession(session, open, {});
}

void RenameLabel(const ScriptSession& session, EditLevel& level, int labelLine) {
    const ScriptLine& label = level.buffer.lines[static_cast<size_t>(labelLine - 1)];
    const std::string old = LabelNameOf(label);
    std::string name = TrimRightBlanksNuls(FreeTextOf(label));
    const std::string asItIs = name;
    if (!AskText(" Rename a label ", FitName("New name for the label ", old, "; every jump to it follows:", 70), name))
        return;
    name = TrimRightBlanksNuls(name);
    if (name.empty() || name == asItIs) return;
    const LabelRenamePlan plan = PlanLabelRename(level.buffer.lines, labelLine, name,
                                                 session.settings.searchLabelsFromStart);
    if (!plan.refusal.empty()) {
        MessageBox(" The label " + old + " is not renamed:", " " + plan.refusal);
        return;
    }
    StepGroup g(level);
    for (const RenamedLine& l : plan.lines) {
        LineChange change;
        change.index = static_cast<size_t>(l.line - 1);
        change.line = l.after;
        g.Do(std::move(change));
    }
    level.cursorAfterDraw = level.cursor;
    level.displayed = -1;
    const size_t jumps = plan.lines.size() - 1;
    ShowNotice(FitName(
        "Label ", old + " is now " + name,
        ", with " + std::to_string(jumps) + (jumps == 1 ? " jump" : " jumps") + ": F5 lists them, Alt-Z undoes it.",
        NoticeWidth));
}

void RenameScript(ScriptSession& session, EditLevel& level, const std::string& value, const FieldView& view) {
    if (const PendingRename& waiting = LiveRename(session); waiting.made && !waiting.takenBack) {
        const std::string what = " The rename of " + waiting.plan.oldName + " to " + waiting.plan.newName +
                                 " is not saved yet.";
        MessageBox(what, waiting.level == session.level
                             ? " Save it first (Esc, Y) or take it back (Alt-Z); then rename again."
                             : " Save it at level " + std::to_string(waiting.level) +
                                   " first (Esc, Y there), or take it back there (Alt-Z).");
        return;
    }
    const std::string oldBase = value.substr(FileNameStart(value));
    std::string name = oldBase;
    if (!AskText(" Rename a script ", FitName("New name for ", value, "; every line that runs it follows:", 70), name))
        return;
    name = TrimRightBlanksNuls(name);
    // As the field would take it when typed.
    if (const FormPlace* p = ValuePlaceOf(level.edit.form, view.record); p && (p->mode & InputMode::Upper))
        name = UpperAscii(name);
    if (name.empty() || name == oldBase) return;
    if (name.find_first_of("\\:") == std::string::npos && !IsValidPath(name)) {
        Beep();
        ShowNameRefused(name);
        return;
    }

    // Every script the configuration reaches, the open levels among them
    // with their unsaved lines; the others are read once, here.
    std::vector<std::pair<std::string, std::vector<ScriptLine>>> open;
    const ScriptMap map = MapOfSession(session, open);
    std::vector<ReachedScript> scripts = ReachedScripts(map);
    // A line may name the configuration as a script: its place in the
    // rename is its beginning script, never its lines.
    const std::string configHost = session.settings.configName.empty() ? "" : SameFileKey(session.settings.configName);
    std::erase_if(scripts, [&configHost](const ReachedScript& s) { return s.host == configHost; });
    for (int n = 1; n <= session.level; ++n) {
        const std::string host = HostPath(session.levels[static_cast<size_t>(n)].fileName);
        if (std::none_of(scripts.begin(), scripts.end(), [&host](const ReachedScript& s) { return s.host == host; }))
            scripts.push_back({host, session.levels[static_cast<size_t>(n)].fileName, true});
    }
    std::map<std::string, RenamedFile> read;
    const ScriptBufferOf bufferOf = [&session, &read](const std::string& host) -> const ScriptBuffer* {
        if (const int n = LevelHolding(session, host)) return &session.levels[static_cast<size_t>(n)].buffer;
        if (const auto it = read.find(host); it != read.end()) return &it->second.asRead;
        RenamedFile file;
        file.host = host;
        file.stamp = StampOf(host);
        if (ReadFoundScript(host, file.asRead).outcome == ScriptReadOutcome::Unreadable) return nullptr;
        return &read.emplace(host, std::move(file)).first->second.asRead;
    };
    const ScriptSettings& settings = session.settings;
    ScriptRenamePlan plan = PlanScriptRename(scripts, bufferOf, settings.config, value, name,
                                             NameLookup{settings.programDir, settings.scriptPath});
    if (plan.refusal.empty() && plan.configChanges && (!settings.setBeginningScript || !settings.saveBeginningScript))
        plan.refusal = "The configuration runs it, and cannot be changed from here.";
    if (plan.refusal.empty() && FileHolder(session, value) == ConfigurationHolder)
        plan.refusal = "That is the configuration being edited, no script.";
    if (plan.refusal.empty()) {
        const std::string newValue = value.substr(0, FileNameStart(value)) + name;
        const int holder = FileHolder(session, newValue);
        if (holder == ConfigurationHolder) plan.refusal = "That is the name of the configuration being edited.";
        if (holder > 0) plan.refusal = "A file of that name is open at level " + std::to_string(holder) + ".";
    }
    const std::string here = HostPath(level.fileName);
    const auto own = std::find_if(plan.files.begin(), plan.files.end(),
                                  [&here](const ScriptRenameFile& f) { return f.host == here; });
    if (plan.refusal.empty() && own == plan.files.end())
        plan.refusal = "This line does not name the script as the look-up finds it.";
    if (!plan.refusal.empty()) {
        MessageBox(" " + value + " is not renamed:", " " + plan.refusal);
        return;
    }

    PendingRename r;
    r.made = true;
    r.level = session.level;
    for (const ScriptRenameFile& f : plan.files) {
        if (LevelHolding(session, f.host)) continue;
        RenamedFile file = std::move(read.at(f.host));
        file.name = f.name;
        file.now = file.asRead;
        for (const RenamedLine& l : f.lines) file.now.lines[static_cast<size_t>(l.line - 1)] = l.after;
        r.files.push_back(std::move(file));
    }
    StepGroup g(level);
    r.group = g.number;
    for (const RenamedLine& l : own->lines) {
        LineChange change;
        change.index = static_cast<size_t>(l.line - 1);
        change.line = l.after;
        g.Do(std::move(change));
    }
    r.plan = std::move(plan);
    session.rename = std::move(r);
    RenameOutside(session, true);
    level.cursorAfterDraw = level.cursor;
    level.displayed = -1;
    const ScriptRenamePlan& done = session.rename.plan;
    const int lines = done.lineCount();
    ShowNotice("Renamed in " + std::to_string(lines) + (lines == 1 ? " line of " : " lines of ") +
               std::to_string(done.files.size()) + (done.files.size() == 1 ? " script" : " scripts") +
               (done.configChanges ? " and in the configuration" : "") + ": F5 lists them.");
}

// Alt-E on a ":" line, or on a bracketed value that jumps to one: the label
// and every jump to it. On a field that names a script: the script, in
// every script the configuration reaches and in the configuration.
void Rename(ScriptSession& session, EditLevel& level, const FieldView& view) {
    Store(level);
    const std::vector<ScriptLine>& lines = level.buffer.lines;
    const ScriptLine& here = lines[static_cast<size_t>(level.current - 1)];
    if (!here.first.empty() && here.first[0] == ':') {
        RenameLabel(session, level, level.current);
        return;
    }
    const std::string value = IsScriptField(view.flags) ? ShownValueTrimmed(level.edit, view.record) : "";
    if (!value.empty() && value[0] == '[') {
        const LabelJump jump = FindLabelTarget(lines, level.current, value, session.settings.searchLabelsFromStart);
        if (jump.kind == LabelJumpKind::Found && lines[static_cast<size_t>(jump.line - 1)].first[0] == ':') {
            RenameLabel(session, level, jump.line);
            return;
        }
        Beep();
        ShowNotice("Alt-E renames a label, and this value jumps to no \":\" line.");
        return;
    }
    if (!value.empty()) {
        RenameScript(session, level, value, view);
        return;
    }
    Beep();
    ShowNotice("Alt-E renames on a \":\" line, or on a field naming a script or label.");
}

// What a rename waiting in this level changes besides the level's own
// lines: the changes view and the save prompt list it after them.
std::vector<std::string> RenameChangeRows(ScriptSession& session) {
    std::vector<std::string> rows;
    if (!RenameWaitsAt(session, session.level)) return rows;
    const PendingRename& r = session.rename;
    const ScriptRenamePlan& plan = r.plan;
    rows.emplace_back("");
    rows.push_back("Rename of " + plan.oldName + " to " + plan.newName + ", one step (Alt-Z takes all of it back):");
    if (plan.fromHost.empty())
        rows.push_back("= no file is called " + plan.oldName + " yet: only the names change");
    else if (!r.fileRenamed)
        rows.push_back(
            FitName("= the save renames ", Shown(DosPathOf(plan.fromHost)), " to " + plan.newName, ListRowWidth));
    for (const ScriptRenameFile& f : plan.files) {
        const int n = LevelHolding(session, f.host);
        if (n == r.level || Holds(r.writtenHosts, f.host)) continue;
        const auto pending = std::find_if(r.files.begin(), r.files.end(),
                                          [&f](const RenamedFile& p) { return p.host == f.host; });
        if (pending != r.files.end() && pending->written) continue;
        rows.push_back((n ? "Level " + std::to_string(n) + ": " : "Not open: ") + Shown(f.name));
        for (std::string& row : RenamedLineRows(f.lines)) rows.push_back(std::move(row));
    }
    if (plan.configChanges && !r.configWritten && session.settings.config) {
        rows.push_back("Configuration: " + Shown(session.settings.configName));
        ConfigRecord was = *session.settings.config, now = was;
        StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, was.bytes, plan.configBefore);
        StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, now.bytes, plan.configAfter);
        for (const std::string& field : DescribeConfigChange(was, now)) rows.push_back("    " + field);
    }
    return rows;
}

std::vector<std::string> WithRenameRows(ScriptSession& session, std::vector<std::string> rows) {
    for (std::string& row : RenameChangeRows(session)) rows.push_back(std::move(row));
    return rows;
}

// Esc and Y in the level a rename waits in: this level's file, every file
// the rename changed, the configuration, and then the script's file takes
// its new name. A file that fails does not stop the others; the user
// learns which were written, and what was not stays for the next save.
bool SaveRename(ScriptSession& session, EditLevel& level) {
    PendingRename& r = session.rename;
    std::vector<std::string> written, failed;
    auto note = [&written, &failed](const std::string& what, const WriteResult& w) {
        if (w.ok)
            written.push_back("  " + Shown(what));
        else
            failed.push_back("  " + Shown(what) + ": " + w.reason);
        return w.ok;
    };
    auto write = [](const std::string& name, const FileStamp& stamp, const ScriptBuffer& buffer) {
        if (ChangedSince(name, stamp) && !ConfirmOverwriteChanged(name)) {
            WriteResult kept;
            kept.reason = "it was changed since it was read, and is kept as it is";
            return kept;
        }
        return WriteScript(name, buffer);
    };
    if (LevelChanged(level) && note(level.fileName, write(level.fileName, level.stamp, level.buffer))) {
        level.stamp = StampOf(level.fileName);
        level.linesAsRead = level.buffer.lines;
        level.changes.valid = false;
    }
    // A level below keeps its own unsaved edits: its file gets the renamed
    // lines alone, as read with the rename applied.
    for (int n = 1; n < session.level; ++n) {
        EditLevel& other = session.levels[static_cast<size_t>(n)];
        const std::string host = HostPath(other.fileName);
        if (Holds(r.writtenHosts, host)) continue;
        ScriptBuffer file = other.buffer;
        file.lines = RenameScriptValuesIn(other.linesAsRead, r.plan.values);
        // Lines added in this session alone: nothing of the file changes.
        if (file.lines == other.linesAsRead || !note(other.fileName, write(other.fileName, other.stamp, file)))
            continue;
        other.stamp = StampOf(other.fileName);
        other.linesAsRead = file.lines;
        other.changes.valid = false;
        r.writtenHosts.push_back(host);
    }
    for (RenamedFile& f : r.files)
        if (!f.written && note(f.name, write(f.name, f.stamp, f.now))) f.written = true;
    if (r.plan.configChanges && !r.configWritten &&
        note(session.settings.configName, session.settings.saveBeginningScript(r.plan.configAfter)))
        r.configWritten = true;
    if (!r.plan.fromHost.empty() && !r.fileRenamed) {
        std::vector<int> holders;
        for (int n = 1; n <= session.level; ++n)
            if (HostPath(session.levels[static_cast<size_t>(n)].fileName) == r.plan.fromHost) holders.push_back(n);
        const std::string what = DosPathOf(r.plan.fromHost) + " renamed " + r.plan.newName;
        if (note(what, RenameFileTo(r.plan.fromHost, r.plan.newName))) {
            r.fileRenamed = true;
            for (int n : holders) {
                EditLevel& l = session.levels[static_cast<size_t>(n)];
                l.fileName = l.fileName.substr(0, FileNameStart(l.fileName)) + r.plan.newName;
                l.stamp = StampOf(l.fileName);
            }
        }
    }
    if (failed.empty()) {
        session.rename = PendingRename{};
        return true;
    }
    r.partlySaved = r.partlySaved || !written.empty();
    std::vector<std::string> rows;
    rows.emplace_back(written.empty() ? "Nothing was written." : "Written:");
    rows.insert(rows.end(), written.begin(), written.end());
    rows.emplace_back("Not written:");
    rows.insert(rows.end(), failed.begin(), failed.end());
    rows.emplace_back("");
    rows.emplace_back("The edits not written are kept: Esc and Y tries them again.");
    ShowChanges("The rename was not saved whole", rows);
    return false;
}

// Leaving the level a rename waits in without saving: the rename is taken
// back wherever a save has not written it.
void DropRename(ScriptSession& session) {
    RenameOutside(session, false);
    session.rename = PendingRename{};
}

// Alt-Z and Alt-Y. A rename's step takes the rename back, or makes it
// again, outside this level too.
void UndoOrRedo(ScriptSession& session, EditLevel& level, bool redo) {
    Store(level);
    PendingRename& r = LiveRename(session);
    const std::vector<LineChange>& from = redo ? level.redo : level.undo;
    const bool renameStep = r.made && r.level == session.level && r.takenBack == redo && !from.empty() &&
                            from.back().group == r.group;
    if (renameStep && r.partlySaved) {
        Beep();
        ShowNotice("Part of the rename is saved and cannot be taken back; Esc, Y saves the rest.");
        return;
    }
    StepBack(level, redo);
    if (!renameStep) return;
    r.takenBack = !redo;
    RenameOutside(session, redo);
    ShowNotice(FitName(redo ? "The rename of " : "Taken back: the rename of ", r.plan.oldName + " to " + r.plan.newName,
                       redo ? " is made again, in every file." : ", in every file it changed.", NoticeWidth));
}

// True, after telling the user, when the file holds lines of a rename that
// waits to be saved, or is to take the renamed script's name: a level of
// its own would read it from disk without them.
bool HeldByRename(ScriptSession& session, const std::string& name) {
    const PendingRename& r = LiveRename(session);
    if (!r.made) return false;
    std::string found = name;
    FindFile(found, IfNotFound::UnderProgramDir, session.settings.programDir, session.settings.scriptPath);
    const std::string key = SameFileKey(found);
    bool held = !r.plan.toHost.empty() && !r.fileRenamed && SameFileKey(r.plan.toHost) == key;
    for (const RenamedFile& f : r.files) held = held || (!f.written && SameFileKey(f.host) == key);
    if (!held) return false;
    MessageBox(" " + name + " waits for the rename of " + r.plan.oldName + " to " + r.plan.newName + ".",
               " Save the level it was made in (Esc, Y) or take it back (Alt-Z) first.");
    return true;
}

// One visit of the record at the cursor. True when the visit reshaped the
// form (a new line type or input type): it is drawn anew before the key that
// ended the visit acts, and the cursor stays on the field where it was
// pressed, so that the key acts from there.
bool VisitRecord(ScriptSession& session, EditLevel& level, int record, const FieldView& view, int flags,
                 KeyCode& last) {
    LineRecord& edit = level.edit;
    const FormDef form = FormOf(edit);

    FieldVisit visit;
    visit.field = view;
    visit.rules = RulesOfRecord(record, view, form, flags);
    const ScriptLine& here = level.buffer.lines[static_cast<size_t>(level.current - 1)];
    visit.rules.pasteEnds = record == LineTypeRecord && here.first.empty() && here.second.empty();
    const bool formRecord = record != LineTypeRecord && record != FreeTextRecord;
    if (record == LineTypeRecord) {
        visit.text = edit.typeChar;
    } else if (record == FreeTextRecord) {
        visit.text = edit.freeText;
    } else {
        visit.text = ShownValue(edit, record);
    }
    const bool choice = formRecord && IsChoiceFlags(view.flags);
    visit.keyBarContext = !visit.text.empty() && visit.text[0] == '[' ? KeyBarContext::ScriptLabel
                                                                      : KeyBarContext::ScriptField;
    if (choice) {
        visit.choiceSelector = ChoiceSelectorOf(view.flags);
        visit.choiceValue = ChoiceValue(edit, record);
    } else {
        visit.mode = static_cast<uint32_t>(Started().inputModeTable[(8 + view.value) & 15]);
    }
    // A new input type reshapes the form; left half-done by an end from
    // outside it is not stored.
    const bool inputTypeField = form.question && level.cursor == CursorAt(form, LinePlace::FirstRecord);
    visit.storeWhenEnded = !inputTypeField && record != LineTypeRecord;
    visit.progress = &session.field;
    VisitField(visit);
    last = visit.key;
    if (formRecord) ShowFieldValue(edit, view, Color(ColorRole::Value));
    if (!visit.changed) {
        if (record == FreeTextRecord) ShowFreeText(edit, Color(ColorRole::Value));
        return false;
    }

    // A new type shows its form at once; the key that ended the field (a
    // move, a line operation, Esc) is acted on after that.
    if (record == LineTypeRecord) {
        ChangeLineType(edit, visit.text);
        Draw(session, level, RedrawMode::TypeChanged);
        level.cursor = CursorAt(FormOf(edit), LinePlace::TypeField);
        return true;
    }
    if (record == FreeTextRecord) {
        edit.freeText = visit.text;
        ShowFreeText(edit, Color(ColorRole::Value));
        return false;
    }
    if (choice)
        SetChoice(edit, record, visit.choiceValue);
    else
        SetText(edit, record, visit.text);
    ShowFieldValue(edit, view, Color(ColorRole::Value));
    if (inputTypeField && FollowInputType(edit)) {
        Draw(session, level, RedrawMode::InputTypeChanged);
        level.cursor = CursorAt(FormOf(edit), LinePlace::FirstRecord);
        return true;
    }
    return false;
}

// Esc: true when the level ends (nothing changed, saved, or left unsaved).
// A rename waiting here is saved, or taken back, with the level.
bool LeaveLevel(ScriptSession& session, EditLevel& level) {
    Store(level);
    const bool renaming = RenameWaitsAt(session, session.level);
    if (!LevelChanged(level) && !renaming) return true;
    const std::vector<std::string> changes = WithRenameRows(session, LevelChanges(level));
    const SaveAnswer answer = SavePrompt("Script", &changes);
    if (answer == SaveAnswer::Resume) return false;
    if (answer == SaveAnswer::Discard) {
        if (renaming) DropRename(session);
        return true;
    }
    return renaming ? SaveRename(session, level) : SaveLevel(level);
}

// Every key but Esc: moves within the line and between lines, help, F2 and
// the line operations. Keys without an action beep.
void ActOnKey(ScriptSession& session, EditLevel& level, KeyCode key, const FieldView& view, int flags) {
    const FormDef shown = FormOf(level.edit);
    switch (key) {
        case Key::Enter:
            if (level.cursor == shown.last())
                ChangeLine(level, 1);
            else
                NextPosition(level, shown);
            break;
        case Key::Tab:
        case Key::Down: NextPosition(level, shown); break;
        case Key::PgDn: ChangeLine(level, 1); break;
        case Key::ShiftTab:
        case Key::Up: PreviousPosition(level, shown); break;
        case Key::PgUp: ChangeLine(level, -1); break;
        case Key::F1: {
            int help = view.help;
            HelpWindow(help, HelpContext{view, flags});
            break;
        }
        case Key::F2: FollowField(session, level, view); break;
        case Key::AltR: InsertLine(level, true); break;
        case Key::AltI: InsertLine(level, false); break;
        case Key::AltD: DeleteLine(level); break;
        case ScriptKey::MoveUp: MoveLine(session, level, -1); break;
        case ScriptKey::MoveDown: MoveLine(session, level, 1); break;
        case ScriptKey::Copy: CopyLine(session, level, false); break;
        case ScriptKey::Cut: CopyLine(session, level, true); break;
        case ScriptKey::Put: PutLines(level, level.current, session.clipboard); break;
        case Key::Paste: OfferPastedLines(level, level.current); break;
        case ScriptKey::Undo: UndoOrRedo(session, level, false); break;
        case ScriptKey::Redo: UndoOrRedo(session, level, true); break;
        case ScriptKey::Rename: Rename(session, level, view); break;
        case ScriptKey::List: LineList(session, level); break;
        case ScriptKey::Find: Find(session, level, true); break;
        case ScriptKey::FindNext: Find(session, level, false); break;
        case ScriptKey::Uses: Uses(session, level, view); break;
        case ScriptKey::Back: GoBack(level); break;
        case MapKey: ShowMap(session, level); break;
        case ChangesKey:
            ShowChanges(FitName("What a save of ", Shown(level.fileName), " would change", ListTitleWidth),
                        WithRenameRows(session, LevelChanges(level)));
            break;
        default: Beep(); break;
    }
}

// The loop of one level; returns when Esc ends it.
void EditLoop(ScriptSession& session, EditLevel& level) {
    KeyCode last = Key::Enter;
    for (;;) {
        if (level.current != level.displayed) Draw(session, level, RedrawMode::Fresh);
        ShowLevelState(level);
        FormDef form = FormOf(level.edit);
        int flags = FormFlags(form.entry);
        int record = RecordAt(level, form, flags);
        FieldView view;
        GetFormField(record, view);

        if (view.width > 0 && view.row > 0) {
            if (VisitRecord(session, level, record, view, flags, last)) {
                // The key acts on the new form, from the same field of it.
                form = FormOf(level.edit);
                flags = FormFlags(form.entry);
                record = RecordAt(level, form, flags);
                GetFormField(record, view);
            }
        } else {
            if (IsValueDisplay(view)) ShowLineValueDisplay(level.edit, view);
            // Only a movement carries the cursor over a place without input.
            if (!IsMovement(last)) last = Key::Tab;
        }
        if (last == Key::Esc) {
            if (LeaveLevel(session, level)) return;
        } else {
            ActOnKey(session, level, last, view, flags);
        }
        // A key acts once: the next field visited reads a new one, and a
        // place without input passes on only a movement.
    }
}

}  // namespace

size_t HistoryBytesOf(const LineChange& step) {
    static const size_t inPlace = std::string().capacity();
    auto heap = [](const std::string& s) { return s.capacity() > inPlace ? s.capacity() + 1 : 0; };
    return sizeof(LineChange) + heap(step.line.first) + heap(step.line.second);
}

bool LevelChanged(const EditLevel& level) { return level.buffer.lines != level.linesAsRead; }

ScriptBuffer LevelWithShownLine(const EditLevel& level, const FieldInProgress* field) {
    ScriptBuffer buffer = level.buffer;
    if (level.displayed != level.current || level.current < 1 || level.current > static_cast<int>(buffer.lines.size()))
        return buffer;
    LineRecord edit = level.edit;
    if (field && field->active && field->store && field->Changed()) {
        if (field->record == FreeTextRecord)
            edit.freeText = field->text;
        else if (field->choice)
            SetChoice(edit, field->record, field->value);
        else
            SetText(edit, field->record, field->text);
    }
    buffer.lines[static_cast<size_t>(level.current - 1)] = CloseLine(edit);
    return buffer;
}

void ScriptEditor(ScriptSession& session, std::string& name) {
    const int startLine = std::exchange(session.openAtLine, 0);
    if (session.level >= MaxEditLevels) return;
    // Both ways in (F2 in a script, F2 on the configuration's beginning
    // script) pass here.
    if (HeldElsewhere(session, name) || HeldByRename(session, name)) return;
    ++session.level;
    EditLevel& level = session.levels[static_cast<size_t>(session.level)];
    level = EditLevel{};
    EditorHeader(name, session.level);
    const ScriptSettings& settings = session.settings;
    OfferLeftBackup(name, settings.programDir, settings.scriptPath);
    level.read = ReadScript(name, level.buffer, settings.programDir, settings.scriptPath);
    level.linesAsRead = level.buffer.lines;
    level.origins = OriginsAsRead(level.buffer.lines.size());
    level.fileName = name;
    level.stamp = StampOf(name);
    // Opened at a line of its own (from the map): there, once it is read.
    if (startLine > 1) level.current = std::min(startLine, static_cast<int>(level.buffer.lines.size()));
    if (ReportOpening(level)) EditLoop(session, level);
    level = EditLevel{};
    --session.level;
}

}  // namespace qs
