#include "config/config_editor.h"

#include <iterator>
#include <string>

#include "model/cnf_file.h"
#include "model/line_fields.h"
#include "model/paths.h"
#include "model/tables.h"
#include "model/text.h"
#include "platform/cp437.h"
#include "ui/fieldedit.h"
#include "ui/formfield.h"
#include "ui/helpwin.h"
#include "ui/keys.h"
#include "ui/listwin.h"
#include "ui/map_window.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

struct ConfigPage {
    int first;
    int last;
    int current;
};

// The three pages, each remembering the field it was left at.
struct ConfigPages {
    ConfigPage page[4] = {{0, 0, 0}, {1, 5, 1}, {6, 20, 6}, {21, 58, 21}};
};

constexpr uint32_t NameInputMode = 0x934;
constexpr size_t NameRoom = 66;  // row 3 from column 12 to the frame

// A stored value longer than its field ends in a mark, in the field's colour.
void ShowMoreMark(const ConfigSession& s, int field) {
    if (!CnfFieldOverflows(field, s.config, s.source)) return;
    FieldView view;
    GetConfigField(field, view, s.config);
    if (view.col <= 0 || view.width <= 0) return;
    const int col = view.col + view.width - 1;
    PrintAt(view.row, col, std::string(1, MoreMark), static_cast<int>(AttrAt(view.row, col)));
}

void DrawPage(const ConfigSession& s, const ConfigPage& p, int number) {
    ClearBlock(4, 2, 24, 78, Color(ColorRole::Window));
    PrintAt(2, 73, std::string(1, static_cast<char>('0' + number)), Color(ColorRole::Label));
    for (int f = p.first; f <= p.last; ++f) {
        ShowConfigField(f, false, s.config);
        ShowMoreMark(s, f);
    }
    RedrawNotice();
}

std::string FieldText(const ConfigRecord& config, int field) {
    FieldView view;
    return TrimRightBlanksNuls(GetConfigField(field, view, config));
}

// Asks for the name of a new file; false when the user gave none.
bool AskForName(std::string& name) {
    // The field beside "Editing:" alone does not say that a name is wanted;
    // the first page clears the line again.
    PrintAt(4, 3, "Type the name of the new configuration file (.CNF is added) and press Enter", -1);
    std::string draft = name;  // what the prompt shows again after a refusal
    for (;;) {
        PaintAttr(3, 12, 66, Color(ColorRole::Highlight));
        KeySet accept = 0, exitKeys = 0;
        FieldView prompt;
        KeyBar(accept, exitKeys, KeyBarContext::NamePrompt, prompt);
        std::string typed = draft;
        KeyCode key = 0;
        EditField(typed, 66, key, 3, 12, KeyBit::Enter | KeyBit::Esc | KeyBit::FunctionKeys,
                  KeyBit::Enter | KeyBit::FunctionKeys, NameInputMode, ConfigFieldRules);
        if (key == Key::Enter) {
            if (TrimRightBlanksNuls(typed).empty()) return false;
            const std::string forced = ForceExtension(typed, "CNF");
            // The host would take such a name, and the file could then be
            // opened by no DOS program, the engine included.
            if (const std::string why = ForbiddenInDosName(forced); !why.empty()) {
                MessageBox(" " + Utf8ToCp437Display(forced) + " cannot be a file name:", " " + why + ".");
                draft = typed;
                continue;
            }
            name = forced;
            // The whole room of the prompt, so nothing of a longer typed name stays.
            std::string shown = CutKeepingEnd(Utf8ToCp437Display(name), NameRoom);
            shown.resize(NameRoom, ' ');
            PrintAt(3, 12, shown, Color(ColorRole::Label));
            return true;
        }
        if (key == Key::Esc) return false;
        if (key == Key::F1) {
            int help = 212;
            HelpWindow(help, HelpContext{prompt, 0});
        }
    }
}

// Writes the file; a failure is shown and the edits stay, so the user can
// remove the cause and save again.
bool SaveConfig(ConfigSession& s) {
    const std::string& name = s.name;
    // Someone else's change since reading is not overwritten without asking.
    if (ChangedSince(name, s.stamp) && !ConfirmOverwriteChanged(name)) return false;
    WriteResult r = WriteCnf(name, s.config, &s.source);
    if (r.ok && !r.notice.empty()) MessageBox(" Saved " + name, " " + r.notice + ".");
    if (r.ok) return true;
    // The message box fits long lines to itself, keeping the file's own name.
    MessageBox(" Cannot save " + name, " " + r.reason + " - the changes are kept.");
    return false;
}

// Caller ID search texts 2 to 5, each followed by its flag. The file's last
// line ends at the first empty one, so every text and flag after an empty
// one would be dropped on saving.
constexpr int SearchTextFields[] = {50, 52, 54, 56};
constexpr int LastSearchFlag = 57;
constexpr int SearchTextPage = 3;

bool HoldsAValue(const ConfigRecord& config, int field) {
    FieldView view;
    const std::string text = TrimRightBlanksNuls(GetConfigField(field, view, config));
    return IsChoiceFlags(view.flags) ? view.value == -1 : !text.empty();
}

// The empty search text that a value follows (0: none), after telling the
// user which one it is. An empty text kept as the file had it is written
// back in its place and ends nothing.
int ReportSearchTextGap(const ConfigSession& s) {
    for (size_t i = 0; i < std::size(SearchTextFields); ++i) {
        const int text = SearchTextFields[i];
        if (HoldsAValue(s.config, text) || CnfFieldAsRead(text, s.config, s.source)) continue;
        for (int later = text + 1; later <= LastSearchFlag; ++later) {
            if (!HoldsAValue(s.config, later)) continue;
            MessageBox(" Caller ID Search Text " + std::to_string(i + 2) + " is empty; the file ends there,",
                       " so the later texts would be lost. Fill it in or clear the later ones.");
            return text;
        }
        return 0;
    }
    return 0;
}

// Says why a file could not be opened; true when it can be edited.
bool ReportRead(CnfReadOutcome outcome, const std::string& name) {
    if (outcome == CnfReadOutcome::WrongTag) {
        MessageBox(WrongTagMessage, "");
        return false;
    }
    if (outcome == CnfReadOutcome::Unreadable) {
        MessageBox(" Cannot read " + name, " It could not be read to its end; nothing was changed.");
        return false;
    }
    if (outcome == CnfReadOutcome::NotAFile) {
        const char* why = NotAPlainFile(name);
        MessageBox(" Cannot open " + name,
                   std::string(" ") + (why ? why : "it is no plain file") + " - it is not opened.");
        return false;
    }
    return true;
}

bool ChoiceIsYes(const ConfigRecord& config, int field) {
    FieldView view;
    GetConfigField(field, view, config);
    return view.value == -1;
}

// A rename of the beginning script, made in a script level: the page takes
// the new name at once; its save writes the file as read with that field
// alone changed. A file not on disk yet is written by the pages' own save.
WriteResult SaveBeginningScript(ConfigSession& s, std::string_view value) {
    WriteResult r;
    if (!s.onDisk) {
        r.ok = true;
        return r;
    }
    if (ChangedSince(s.name, s.stamp) && !ConfirmOverwriteChanged(s.name)) {
        r.reason = "it was changed since it was read, and is kept as it is";
        return r;
    }
    ConfigRecord written = s.snapshot;
    StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, written.bytes, std::string(value));
    r = WriteCnf(s.name, written, &s.source);
    if (r.ok) {
        s.snapshot = written;
        s.stamp = StampOf(s.name);
    }
    return r;
}

// What the scripts of this configuration are opened with.
ScriptSettings SettingsOf(ConfigSession& s) {
    ScriptSettings settings;
    settings.searchLabelsFromStart = ChoiceIsYes(s.config, ConfigField::SearchFromStart);
    settings.programDir = s.programDir;
    settings.scriptPath = ScriptPathOf(s.config);
    settings.config = &s.config;
    settings.configName = s.name;
    settings.setBeginningScript = [&s](std::string_view value) {
        StoreFieldValue(FieldTableKind::Config, ConfigField::ScriptFile, 0, s.config.bytes, std::string(value));
    };
    settings.saveBeginningScript = [&s](std::string_view value) { return SaveBeginningScript(s, value); };
    return settings;
}

// F2 on "Beginning Script File:" opens that script at level 1.
bool EditBeginningScript(ConfigSession& s) {
    std::string value = FieldText(s.config, ConfigField::ScriptFile);
    if (!IsValidPath(value)) {
        if (!value.empty()) ShowNameRefused(value);
        return false;
    }
    if (value.size() > ScriptNameLimit) value.resize(ScriptNameLimit);
    if (s.editScript) s.editScript(SettingsOf(s), value);
    EditorHeader(s.name, 0);
    return true;
}

// The map of the scripts the configuration reaches: Enter opens a script at
// level 1, or goes to a line of one.
void ShowMap(ConfigSession& s) {
    MapSources sources;
    sources.programDir = s.programDir;
    const MapPick pick = PickFromMap(MapConfiguration(s.config, s.name, sources), "");
    if (pick.kind == MapPick::Kind::Nothing || !s.editScript) return;
    ScriptSettings settings = SettingsOf(s);
    settings.startLine = pick.kind == MapPick::Kind::GoToLine ? pick.line : 1;
    std::string name = pick.name;
    s.editScript(settings, name);
    EditorHeader(s.name, 0);
}

}  // namespace

ConfigRecord ShownConfig(const ConfigSession& s) {
    ConfigRecord shown = s.config;
    const FieldInProgress& field = s.field;
    if (field.active && field.Changed())
        StoreFieldValue(FieldTableKind::Config, field.record, field.value, shown.bytes, field.text);
    return shown;
}

namespace {

// Where the editor stands: the page shown, the field of each page, and the
// key that acts next.
struct PageCursor {
    ConfigPages pages;
    int current = 1;
    int lastDrawn = 0;
    KeyCode previous = Key::Enter;
};

// Reads the file (asking for a name first when there is none) into the
// session; false when there is nothing to edit.
bool OpenConfiguration(ConfigSession& s, std::string& name, CnfState& state) {
    if (state == CnfState::None && !AskForName(name)) return false;
    OfferLeftBackup(name, s.programDir, EnsureTrailing(s.programDir, "\\"));
    const CnfReadOutcome outcome = ReadCnf(name, s.programDir, state, s.config, &s.source);
    if (!ReportRead(outcome, name) || state != CnfState::Loaded) return false;
    if (!s.source.notText.empty() && !ConfirmOpenNoText(name, s.source.notText, "configuration")) {
        state = CnfState::None;
        return false;
    }
    s.snapshot = s.config;
    s.stamp = StampOf(name);
    s.name = name;
    // A new file is written only by a save, so leaving it asks even when
    // every value is still the default.
    s.onDisk = outcome != CnfReadOutcome::New;
    s.open = true;
    return true;
}

// One visit of field f; returns the key that ended it (a place without
// input passes the previous key on).
KeyCode VisitConfigField(ConfigSession& s, int f, FieldView& view, KeyCode previous) {
    FieldVisit visit;
    visit.text = GetConfigField(f, visit.field, s.config);
    view = visit.field;
    if (view.width <= 0 || view.col <= 0) return previous;
    visit.keyBarContext = KeyBarContext::ConfigField;
    visit.table = FieldTableKind::Config;
    visit.buffer = s.config.bytes;
    if (IsChoiceFlags(view.flags)) {
        visit.choiceSelector = f;
        visit.choiceValue = view.value;
    } else {
        visit.mode = static_cast<uint32_t>(Started().inputModeTable[view.value & 15]);
        visit.rules = ConfigFieldRules;
        visit.rules.refuseSeparator = CnfValueIsSeparated(f);
    }
    visit.progress = &s.field;
    VisitField(visit);
    if (visit.changed && visit.choiceSelector == 0) {
        const std::string kept = CnfValueAsTyped(f, visit.text);
        if (kept != visit.text) {
            StoreFieldValue(FieldTableKind::Config, f, 0, s.config.bytes, kept);
            ShowConfigField(f, false, s.config);
        }
    }
    ShowMoreMark(s, f);
    return visit.key;
}

// What a save would change: every field whose value differs from the file,
// by its label, the old value and the new.
std::vector<std::string> ConfigChanges(const ConfigSession& s) {
    std::vector<std::string> rows;
    if (!s.onDisk) rows.push_back("The file does not exist yet: a save creates it.");
    const std::vector<std::string> fields = DescribeConfigChange(s.snapshot, s.config);
    rows.insert(rows.end(), fields.begin(), fields.end());
    return rows;
}

// Esc: true when the editor ends (nothing to save, saved, or left unsaved).
bool Leave(ConfigSession& s, PageCursor& c) {
    if (!(s.onDisk && s.config == s.snapshot)) {
        const std::vector<std::string> changes = ConfigChanges(s);
        const SaveAnswer answer = SavePrompt("Config", &changes);
        c.previous = Key::None;
        if (answer == SaveAnswer::Resume) return false;
        if (answer == SaveAnswer::Save) {
            if (const int gap = ReportSearchTextGap(s)) {
                c.current = SearchTextPage;
                c.pages.page[c.current].current = gap;
                return false;
            }
            if (!SaveConfig(s)) return false;
        }
    }
    s.open = false;
    return true;
}

// Every key but Esc: a move between fields or pages, help, or F2.
void ActOnKey(ConfigSession& s, PageCursor& c, KeyCode key, const FieldView& view) {
    ConfigPage& page = c.pages.page[c.current];
    const int f = page.current;
    switch (key) {
        case Key::Down: page.current = view.down; break;
        case Key::Up: page.current = view.up; break;
        case Key::Enter:
            if (f < page.last) {
                page.current = f + 1;
            } else {
                c.current = c.current == 3 ? 1 : c.current + 1;
                c.pages.page[c.current].current = c.pages.page[c.current].first;
            }
            break;
        case Key::Tab: page.current = f < page.last ? f + 1 : page.first; break;
        case Key::ShiftTab: page.current = f > page.first ? f - 1 : page.last; break;
        case Key::PgDn: c.current = c.current == 3 ? 1 : c.current + 1; break;
        case Key::PgUp: c.current = c.current == 1 ? 3 : c.current - 1; break;
        case Key::F1: {
            int help = view.help;
            HelpWindow(help, HelpContext{view, 0});
            break;
        }
        case Key::F2:
            if (f == ConfigField::ScriptFile && EditBeginningScript(s))
                c.lastDrawn = 0;
            else
                Beep();
            break;
        case MapKey:
            ShowMap(s);
            c.lastDrawn = 0;
            break;
        case ChangesKey:
            ShowChanges(FitName("What a save of ", Utf8ToCp437Display(s.name), " would change", ListTitleWidth),
                        ConfigChanges(s));
            break;
        default: Beep(); break;
    }
}

}  // namespace

void ConfigEditor(ConfigSession& s, std::string& name, CnfState& state) {
    // What the caller handed in outlives the file that was open before.
    ConfigSession fresh;
    fresh.programDir = std::move(s.programDir);
    fresh.editScript = std::move(s.editScript);
    s = std::move(fresh);
    EditorHeader(name, 0);
    if (!OpenConfiguration(s, name, state)) return;
    PageCursor c;
    for (;;) {
        const ConfigPage& page = c.pages.page[c.current];
        if (c.current != c.lastDrawn) {
            DrawPage(s, page, c.current);
            c.lastDrawn = c.current;
        }
        ShowEditState(!(s.config == s.snapshot), !s.onDisk);
        FieldView view;
        const KeyCode key = VisitConfigField(s, page.current, view, c.previous);
        c.previous = key;
        if (key == Key::Esc) {
            if (Leave(s, c)) return;
            continue;
        }
        ActOnKey(s, c, key, view);
    }
}

}  // namespace qs
