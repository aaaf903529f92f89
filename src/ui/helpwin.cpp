#include "ui/helpwin.h"

#include "ui/listwin.h"

#include <cstdio>

#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "model/paths.h"
#include "model/text.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "ui/msgbox.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

constexpr char DoubleLine = '\xCD';

const std::string KeyHelpText = " Esc=Exit    Alt-R=Repeat    Alt-I=Insert    Alt-D=Delete    PgUp/PgDn=Line ";

// The three 11-character pieces of the bottom frame line at column 34.
const std::string F1MarkerSource = " F1 = Help " + std::string(11, DoubleLine) + std::string(11, ' ');
constexpr int F1MarkerRow = 25;
constexpr int F1MarkerCol = 34;
constexpr int F1MarkerWidth = 11;

// Where the header writes the file name, and the room it has: that of the
// name prompt of the configuration editor, which types it in the same place.
constexpr int HeaderNameCol = 12;
constexpr std::size_t HeaderNameRoom = 66;

const std::string SaveQuestion = "Save the changes made - [Y]es; [N]o-resume edit; [A]bort-exit, no save) ";

// Help numbers with a fixed meaning for the windows.
constexpr int LineTypeListHelp = 1;
constexpr int InputTypeListHelp = 25;
constexpr int LogOptionListHelp = 81;
constexpr int DefaultFlagsHelp = 182;
constexpr int ControlledTextHelp = 213;
constexpr int GeneralHelp = 215;
constexpr int InputFlagBitsHelp = 224;
constexpr int SpecialActionsHelp = 217;

constexpr int ScriptFieldFlags = 0x84;   // names a script file or a special action
constexpr int ShortCodeListsBit = 0x08;  // LineTypeFlags: short codes, no closing note

std::string HelpFooter(int n, const HelpLayout& layout, const FieldView& field) {
    const std::string f1Double = std::string("F1 ") + DoubleLine;
    if (n > 214) return std::string(30, ' ') + "ESC to exit" + std::string(31, ' ');
    if (field.flags == ScriptFieldFlags) return " ESC to exit" + std::string(32, ' ') + "F1 = Special Script Actions ";
    if (n == InputTypeListHelp) return " F1 = More Help ";
    if (n == DefaultFlagsHelp) return " ESC to exit" + std::string(39, ' ') + f1Double + " Input Flag Bits ";
    if (layout.general) return " ESC to exit" + std::string(42, ' ') + f1Double + " general help ";
    return {};
}

// What F1 in the window of help n leads to.
int FurtherHelp(int n, const FieldView& field) {
    if (n == InputTypeListHelp) return ControlledTextHelp;
    if (n == DefaultFlagsHelp) return InputFlagBitsHelp;
    if (field.flags == ScriptFieldFlags) return SpecialActionsHelp;
    return GeneralHelp;
}

}  // namespace

void EditorHeader(std::string_view fileName, int level) {
    ClearBlock(2, 2, 24, 79, Color(ColorRole::Window));
    std::string kind = "Config";
    std::string position = "  Page   of 3";
    if (level > 0) {
        kind = "Script";
        position = "Line    of   ";
        PrintAt(2, 3, "Level: " + IntToStr(static_cast<int16_t>(level)), Color(ColorRole::Label));
    }
    PrintAt(2, 31, kind + " File Editor", Color(ColorRole::Title));
    // The name has the room of the name prompt; the end of a long path,
    // where the file's own name is, is what stays.
    PrintAt(3, 3, "Editing: ", -1);
    PrintAt(3, HeaderNameCol, CutKeepingEnd(Utf8ToCp437Display(fileName), HeaderNameRoom), -1);
    PaintAttr(3, 10, 1, Color(ColorRole::Label));
    PrintAt(2, 66, position, Color(ColorRole::Label));
}

void ShowEditState(bool changed, bool isNew) {
    std::string mark = isNew && changed ? "[new, changed]" : isNew ? "[new file]" : changed ? "[changed]" : "";
    mark.resize(14, ' ');
    PrintAt(2, 13, mark, Color(ColorRole::Label));
}

namespace {

// A row too long for the window goes on in the rows below it, broken at a
// blank where there is one (that blank is the break), indented under its
// start, so that the new value of a long field is read whole.
void AddWrapped(std::vector<ListRow>& rows, const std::string& row) {
    const size_t indent = std::min(row.find_first_not_of(' '), row.size());
    const std::string lead(indent + 4 < ListRowWidth / 2 ? indent + 4 : 0, ' ');
    constexpr size_t Width = ListRowWidth;
    std::string rest = row;
    size_t keep = indent;  // the blanks a break must not fall into
    while (rest.size() > Width) {
        size_t cut = rest.rfind(' ', Width);
        const bool atBlank = cut != std::string::npos && cut > keep;
        if (!atBlank) cut = Width;
        rows.push_back({rest.substr(0, cut), -1});
        rest.erase(0, atBlank ? cut + 1 : cut);
        rest.insert(0, lead);
        keep = lead.size();
    }
    rows.push_back({rest, -1});
}

}  // namespace

void ShowChanges(std::string_view title, const std::vector<std::string>& changes) {
    std::vector<ListRow> rows;
    rows.reserve(changes.size());
    for (const std::string& c : changes) AddWrapped(rows, c);
    if (rows.empty()) rows.push_back({"Nothing: a save would write the file as it is.", -1});
    ListWindow(title, rows, 0, false, "Arrows, PgUp/PgDn, Home/End scroll; any other key closes");
}

namespace {

int ReadFreeMemoryFigure() {
    // Texts here live in ordinary memory, so what limits them is the memory
    // still available to programs: MemAvailable, in megabytes (kilobytes
    // would read 99999 on any machine of today), cut to the five places.
    // Every field shows the figure, and reading /proc/meminfo costs more
    // than the rest of a key's work: it is read again once a second at most.
    static int64_t readAt = 0;
    static int figure = -1;
    const int64_t now = MonotonicMs();
    if (figure >= 0 && now - readAt < 1000 && now >= readAt) return figure;
    unsigned long long mb = 0;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[128];
        while (std::fgets(line, sizeof line, f)) {
            unsigned long long kb = 0;
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                mb = kb / 1024ULL;
                break;
            }
        }
        std::fclose(f);
    }
    if (mb == 0) {
        struct sysinfo info {};
        if (sysinfo(&info) == 0)
            mb = static_cast<unsigned long long>(info.freeram) * info.mem_unit / (1024ULL * 1024ULL);
    }
    readAt = now;
    figure = static_cast<int>(std::min<unsigned long long>(mb, 99999ULL));
    return figure;
}

}  // namespace

int FreeMemoryFigure() { return ReadFreeMemoryFigure(); }

void KeyBar(KeySet& acceptKeys, KeySet& exitKeys, KeyBarContext context, FieldView& field) {
    KeySet accept = KeyBit::PgUp | KeyBit::PgDn | KeyBit::Up | KeyBit::Down | KeyBit::Tab | KeyBit::ShiftTab |
                    KeyBit::Enter;
    int figureRow = 24;
    int figureCol = 74;

    const bool script = context == KeyBarContext::ScriptField || context == KeyBarContext::ScriptLabel;
    if (script) {
        PrintAt(24, 3, KeyHelpText, Color(ColorRole::KeyBar));
        accept |= KeyBit::OtherExtended;
        figureRow = 23;
    }
    if (context == KeyBarContext::NamePrompt || context == KeyBarContext::MainMenu) {
        // The menu and the name prompt have help of their own; the marker
        // must say so whatever field was edited last.
        field.help = 1;
        field.flags = 0;
        if (context == KeyBarContext::MainMenu) {
            figureRow = 23;
            figureCol = 69;
        }
    } else {
        ClearBlock(figureRow, 23, figureRow, 56, Color(ColorRole::Window));
        if (IsScriptField(field.flags)) {
            if (context == KeyBarContext::ScriptLabel)
                PrintAt(figureRow, 25, " Press F2 to Jump to the Label ", Color(ColorRole::KeyBar));
            else
                PrintAt(figureRow, 23, " Press F2 to edit the Script file ", Color(ColorRole::KeyBar));
            accept |= KeyBit::FunctionKeys;
        }
    }

    if (field.help > 0) {
        PrintAt(F1MarkerRow, F1MarkerCol, F1MarkerSource.substr(0, F1MarkerWidth), Color(ColorRole::HelpMarker));
        accept |= KeyBit::FunctionKeys;
    } else {
        size_t from = Ui().framesOn ? F1MarkerWidth : 2 * F1MarkerWidth;
        PrintAt(F1MarkerRow, F1MarkerCol, F1MarkerSource.substr(from, F1MarkerWidth), Color(ColorRole::Frame));
    }

    exitKeys = accept | KeyBit::Esc;
    acceptKeys = accept;

    std::string figure = "     " + std::to_string(FreeMemoryFigure());
    PrintAt(figureRow, figureCol, figure.substr(figure.size() - 5), -1);
    Ui().figureRow = figureRow;
    Ui().figureCol = figureCol;
}

HelpLayout HelpWindowLayout(int n, const HelpContext& context) {
    const FieldView& field = context.field;
    HelpLayout w;
    w.top = field.fieldRow + 1;
    w.bottom = 24;
    w.left = field.fieldCol + 3;
    w.right = 78;
    switch (n) {
        case LineTypeListHelp:
            w.top = 3;
            w.right = 72;
            w.left -= 1;
            w.entryLimit = 17;
            break;
        case InputTypeListHelp:
            w.inputTypePrefix = true;
            w.bottom = w.top + 13;
            w.right = w.left + 19;
            break;
        case UserFieldListHelp:
        case UserFieldListFromZeroHelp:
            w.top = n - 35;
            w.right = w.left + 44;
            break;
        case ConditionListHelp:
        case TestTypeListHelp:
            if (context.lineTypeFlags & ShortCodeListsBit) w.stopMark = 5;
            w.left -= 9 - w.stopMark;
            if (n == TestTypeListHelp) w.right = 74;
            if (w.stopMark == 5) {
                w.bottom -= 3;
                if (n == TestTypeListHelp) w.bottom -= 5;
            }
            break;
        case LogOptionListHelp:
            w.left -= 5;
            w.right = 40;
            w.bottom = w.top + 4;
            break;
        default:
            w.lines = GetHelpEntry(n).byte1;
            w.top = 11 - (w.lines + 1) / 2;
            w.bottom = w.lines / 2 + 15;
            w.left = 3;
            w.right = 78;
            w.general = true;
            break;
    }
    return w;
}

void HelpWindow(int& helpNumber, const HelpContext& context) {
    int n = helpNumber;
    if (n <= 0 || n >= HelpEntryCount) return;  // 0: the field has no help
    const int first = n;
    const HelpLayout w = HelpWindowLayout(n, context);
    const SavedBlock save = SaveCells(w.top, w.left, w.bottom, w.right);

    ClearBlock(w.top, w.left, w.bottom, w.right, Color(ColorRole::HelpBackground));
    if (Ui().framesOn) DrawFrame(w.top, w.left, w.bottom, w.right, 3, Color(ColorRole::HelpFrame));

    int row = w.top + 1;
    if (n > 82 && w.lines < 19) ++row;
    const int col = w.left + 2;

    std::string footer = HelpFooter(n, w, context.field);
    if (!footer.empty()) PrintAt(w.bottom - 1, col, footer, Color(ColorRole::HelpText));

    for (;;) {
        int entryNumber = n > w.entryLimit ? n + 1 : n;
        if (entryNumber >= HelpEntryCount) break;  // no run goes past the table
        HelpInfo entry = GetHelpEntry(entryNumber);
        std::string text = EntryTextFrom(entry, w.stopMark);
        if (w.inputTypePrefix) {
            size_t pos = static_cast<size_t>(n - 24);
            if (pos >= 1 && pos <= InputTypeLetters.size())
                text.insert(0, std::string(1, InputTypeLetters[pos - 1]) + " = ");
        }
        PrintLines(text, row, col, -1);
        if (entry.byte0 == w.stopMark) break;
        ++n;
    }
    if (first == GeneralHelp)
        for (std::string_view line : GeneralHelpKeyLines) PrintAt(row++, col, line, -1);
    helpNumber = n;

    KeyCode key = GetKey();
    RestoreCells(save);
    // The texts from 215 on are where every chain of F1 ends.
    if (key == Key::F1 && first < 215) {
        int further = FurtherHelp(first, context.field);
        HelpWindow(further, context);
    }
}

std::string PromptBox(int top, int left, int bottom, int right, int titleCol, std::string_view title, int promptCol,
                      std::string_view question, std::string_view preset, const std::vector<std::string>* changes) {
    const SavedBlock save = SaveCells(top, left, bottom, right);
    ClearBlock(top, left, bottom, right, Color(ColorRole::Window));
    if (Ui().framesOn) DrawFrame(top, left, bottom, right, 1, Color(ColorRole::Frame));
    if (!title.empty()) PrintAt(top + 2, titleCol, title, -1);

    std::string answer(preset);
    const int promptRow = bottom - 2;
    const int answerCol = promptCol + static_cast<int>(question.size());
    PrintAt(promptRow, promptCol, question, -1);
    PrintAt(promptRow, answerCol, "? " + answer, Color(ColorRole::Value));
    PaintAttr(promptRow, answerCol + 2, 1, Color(ColorRole::Highlight));
    if (changes) PrintAt(bottom - 1, right - 28, "F5 = what a save changes", -1);

    for (;;) {
        KeyCode key = GetKey();
        if (key == Key::Enter) break;
        if (key == Key::Esc) {
            answer.clear();
            break;
        }
        if (key == ChangesKey && changes) {
            // What a save would change; the question comes back as it was.
            ShowChanges("What a save would change", *changes);
            continue;
        }
        if (key == 'N' || key == 'n')
            answer = "N";
        else if (key == 'Y' || key == 'y')
            answer = "Y";
        else if (key == 'A' || key == 'a')
            answer = "A";
        PrintAt(promptRow, answerCol + 2, answer, -1);
    }

    RestoreCells(save);
    if (answer == "Y") ++Ui().yesAnswers;
    return answer;
}

SaveAnswer SavePrompt(std::string_view editorKind, const std::vector<std::string>* changes) {
    const std::string title = "Exit " + std::string(editorKind) + " Editor";
    const std::string answer = PromptBox(17, 1, 23, 80, 29, title, 3, SaveQuestion, "Y", changes);
    if (answer == "N") return SaveAnswer::Resume;
    if (answer == "Y") return SaveAnswer::Save;
    return SaveAnswer::Discard;
}

bool ConfirmOverwriteChanged(std::string_view fileName) {
    // Shown as the header shows it: host names in their glyphs, the end kept.
    const std::string title = CutKeepingEnd(Utf8ToCp437Display(fileName), 60);
    const char* question = FileExists(fileName) ? "It was changed on disk since it was read. Overwrite it anyway "
                                                : "It was deleted on disk since it was read. Write it again ";
    return PromptBox(17, 1, 23, 80, 3, title, 3, question, "N") == "Y";
}

bool ConfirmOpenNoText(std::string_view fileName, std::string_view reason, std::string_view kind) {
    const std::string title = FitName("", Utf8ToCp437Display(fileName),
                                      " does not look like text: " + std::string(reason), 76);
    const std::string question = "Open it as a " + std::string(kind) + " all the same ";
    return PromptBox(17, 1, 23, 80, 3, title, 3, question, "N") == "Y";
}

void OfferLeftBackup(std::string_view name, std::string_view programDir, std::string_view scriptPath) {
    std::string found(name);
    FindFile(found, IfNotFound::KeepName, programDir, scriptPath);
    // Only the backup of a save that did not finish: numbered ones were put
    // aside by later saves that did, and --check lists them. One look at one
    // name: opening a file in a large directory reads none of it.
    const std::string left = UnfinishedBackupOf(found);
    if (left.empty()) return;
    auto shown = [](std::string_view hostPath) { return Utf8ToCp437Display(hostPath.substr(hostPath.rfind('/') + 1)); };
    const std::string backup = shown(left);
    const std::string title = CutKeepingEnd("A save that did not finish left its backup " + backup, 76);
    if (PromptBox(17, 1, 23, 80, 3, title, 3, "Put the backup's bytes back first (the file as it is is kept) ", "N") !=
        "Y")
        return;
    std::string keptAs;
    const WriteResult r = RestoreLeftBackup(found, keptAs);
    if (!r.ok)
        MessageBox(" Cannot restore " + Utf8ToCp437Display(found), " " + r.reason + " - the file is opened as it is.");
    else
        MessageBox(" Restored from " + backup + ".",
                   keptAs.empty() ? std::string() : " The file as it was is kept as " + shown(keptAs) + ".");
}

void PrintLines(std::string_view text, int& row, int col, int attr) {
    const int a = attr < 0 ? -1 : attr;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(TextLineBreak, start);
        if (end == std::string_view::npos) end = text.size();
        PrintAt(row, col, text.substr(start, end - start), a);
        ++row;
        start = end + 1;
    }
}

void ShowValueDisplay(const FieldView& record, std::string_view codedValue) {
    if (record.row < 1 || record.row > 24 || record.col < 1 || record.col > 78) return;
    // The display has the rest of its row up to the frame, and no more.
    const auto room = static_cast<size_t>(78 - record.col + 1);
    ClearBlock(record.row, record.col, record.row, 78, -1);
    PrintAt(record.row, record.col, ValueDisplayText(record, codedValue).substr(0, room), Color(ColorRole::Label));
}

void ShowConfigField(int fieldNumber, bool shifted, const ConfigRecord& config) {
    const int colour = shifted ? Color(ColorRole::Label) : Color(ColorRole::Value);
    const int offset = shifted ? 4 : 0;
    LabelInfo label = GetConfigLabel(fieldNumber);
    PrintAt(label.row + offset, label.col, label.text, -1);
    FieldView view;
    std::string value = GetConfigField(fieldNumber, view, config);
    if (view.col == 0) return;
    if (!label.text.empty())
        PrintAt(label.row + offset, label.col + static_cast<int>(label.text.size()) - 1, ":", Color(ColorRole::Label));
    PrintAt(view.row + offset, view.col, value, colour);
}

}  // namespace qs
