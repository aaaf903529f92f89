#include "shell/startup.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "model/paths.h"
#include "model/tables.h"
#include "model/text.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "platform/keyboard.h"
#include "platform/signals.h"
#include "platform/terminal.h"
#include "shell/cmdline.h"
#include "shell/dirops.h"
#include "shell/edit_session.h"
#include "shell/rescue.h"
#include "shell/shell_state.h"
#include "shell/title.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

// The colour set: the colour file found at start, else the built-in one.
void LoadColours(const std::string& colourFile) {
    std::string colours(23, '\x70');
    if (!colourFile.empty()) {
        std::string bytes = ReadBytesAt(colourFile, Ui().monoMode ? 23 : 0, 23);
        colours.replace(0, bytes.size(), bytes);
    } else {
        colours = DefaultColors(Ui().monoMode);
    }
    SetColorScheme(colours);
}

// What is being edited, for the rescue after a crash, which cannot be
// handed it.
const EditSession* g_crashSession = nullptr;

// After a fault the program's state may be damaged, but the edits are
// most likely whole: they are written as on a termination, and said so.
void RescueAfterCrash() {
    if (!g_crashSession) return;
    for (const std::string& line : RescueUnsavedEdits(g_crashSession->config, g_crashSession->scripts))
        TerminalReport(Cp437ToUtf8(line) + "\n");
}

// What start-up left until the first frame, done between keys.
StartFiles g_later;
bool g_laterColoursApplied = false;

bool LaterStartStep() {
    // A few thousand names: well under a millisecond, so a key typed
    // meanwhile is not kept waiting.
    const bool more = StartFilesStep(g_later, 4096);
    if (g_later.colourChanged && !g_laterColoursApplied) {
        g_laterColoursApplied = true;
        const ColorSchemeTable before = Colors();
        LoadColours(g_later.colourFile);
        RecolourScreen(before);
    }
    return more;
}

}  // namespace

StartFiles FindStartFiles(const std::string& cnfName, const std::string& programDir, const std::string& binaryDir) {
    LookupBatch batch;
    StartFiles found;
    if (!cnfName.empty()) {
        std::string name = cnfName;
        found.cnfFound = FindFile(name, IfNotFound::KeepName, programDir, "");
    }
    // Beside the binary too: a colour file installed with the program is
    // found even when the program's directory is elsewhere.
    const std::string dirs[] = {"", programDir, binaryDir};
    size_t hit = std::size(dirs);
    for (size_t i = 0; i < std::size(dirs) && hit == std::size(dirs); ++i) {
        if (i > 0 && dirs[i].empty()) continue;
        for (const char* spelling : {"DIVUR.CLR", "divur.clr"})
            if (PlainFileAsWritten(dirs[i] + spelling)) {
                found.colourFile = dirs[i] + spelling;
                hit = i;
                break;
            }
    }
    // The rest waits for the first frame: the same directory (usually the
    // current one is the program's) is gone through once for both.
    for (size_t i = 0; i < std::size(dirs); ++i) {
        if (i > 0 && dirs[i].empty()) continue;
        LaterDir d;
        d.dosDir = dirs[i];
        d.host = HostPath(i == 0 ? CurrentDir("") : dirs[i]);
        d.colours = i < hit;
        d.sweep = i < 2;
        if (d.host.empty() || !(d.colours || d.sweep)) continue;
        bool merged = false;
        for (LaterDir& seen : found.later)
            if (seen.host == d.host) {
                seen.sweep = seen.sweep || d.sweep;
                merged = true;
            }
        if (!merged) found.later.push_back(std::move(d));
    }
    return found;
}

bool StartFilesStep(StartFiles& files, size_t names) {
    while (files.at < files.later.size()) {
        const LaterDir& d = files.later[files.at];
        // A colour file found in an earlier directory ends the search in the later ones.
        const bool colours = d.colours && !files.colourChanged;
        if ((!colours && !d.sweep) || (!files.scan.dir && !OpenDirScan(files.scan, d.host))) {
            ++files.at;
            continue;
        }
        // Each part is dealt with as it is read: a large directory's names
        // are never all held at once.
        std::vector<std::string> part;
        const bool more = ReadDirScan(files.scan, names, part);
        if (colours)
            for (const std::string& name : part)
                if (UpperAscii(name) == "DIVUR.CLR") {
                    files.colourFile = d.dosDir + name;
                    files.colourChanged = true;
                    break;
                }
        if (d.sweep) RemoveStaleAmong(d.host, part);
        if (!more) ++files.at;
        return files.at < files.later.size();
    }
    return false;
}

namespace {

constexpr int GoOn = -1;

// What the command line alone answers: its errors, --help, --version, and
// a program that is not on a terminal. GoOn when the editor is to start.
int AnswerCommandLine(const CommandLine& cl) {
    if (!cl.error.empty()) {
        std::fprintf(stderr, "qsedit: %s\n", cl.error.c_str());
        if (cl.usage) std::fprintf(stderr, "\n%s", UsageText().c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("qsedit %s\n", QS_VERSION);
        return 0;
    }
    if (!OnTerminal()) {
        std::fprintf(stderr, "qsedit: must be started on a terminal (standard input and output)\n");
        return 1;
    }
    return GoOn;
}

// The drives, the backups and the program's directory from the
// environment; GoOn, or the exit status of a setting that cannot be used.
int TakeEnvironment(ShellState& sh) {
    DosInit();
    // A drive map that cannot be used would put files where nobody expects
    // them; better to say which entry is wrong and not start.
    std::string problem;
    if (!CheckDriveMap(problem)) {
        // The problem quotes the environment and the working directory: host bytes.
        std::fprintf(stderr, "qsedit: %s\n", HostTextForMessage(problem).c_str());
        return 2;
    }
    // A mistyped backup kind would leave the sysop without the backups he
    // asked for, or with ones he did not want; say so before editing.
    BackupKind backups = BackupKind::Simple;
    if (!BackupKindFromText(std::getenv("QSEDIT_BACKUP"), backups)) {
        std::fprintf(stderr, "qsedit: QSEDIT_BACKUP is \"%s\"; it must be none, simple or numbered\n",
                     HostTextForMessage(std::getenv("QSEDIT_BACKUP")).c_str());
        return 2;
    }
    KeepBackups(backups);

    const char* box = std::getenv("BOX");
    Ui().framesOn = !(box && (box[0] == 'N' || box[0] == 'n'));
    sh.programDir = ProgramDir();
    if (sh.programDir.find('/') != std::string::npos) {
        std::fprintf(stderr, "qsedit: the program's directory %s lies outside every drive of QSEDIT_DRIVES\n",
                     HostTextForMessage(sh.programDir).c_str());
        return 2;
    }
    return GoOn;
}

// The menu's state at start: where the file listing starts and whether the
// file named on the command line (".CNF" when none) opens at once.
MenuState PlaceBrowser(const std::string& cnfName) {
    MenuState menu;
    if (cnfName == ".CNF") {
        menu.browse = {std::string(1, CurrentDriveLetter()) + ":", CurrentDir("")};
        return menu;
    }
    menu.cnfName = cnfName;
    // The listing starts where the named file is; a host path is split in
    // its DOS form, since only ":" and "\\" separate DOS path parts.
    std::string dosName = DosPathOf(HostPath(cnfName));
    PathParts parts = SplitPath(dosName.find('/') == std::string::npos && !dosName.empty() ? dosName : cnfName);
    menu.browse = {parts.drive, parts.dir};
    menu.cnfState = CnfState::CommandLine;
    return menu;
}

// The menu and the editors until Esc, or until an end from outside; then
// the rescue of what was not saved and the terminal given back.
void RunSession(const ShellState& sh, MenuState menu) {
    int exitSignal = 0;
    bool endedFromOutside = false;
    // What is being edited lives here, where the rescue can still read it
    // after an end from outside has unwound every editor.
    EditSession session;
    session.menu = std::move(menu);
    WireEditSession(session, sh.programDir);
    // A crash gives the terminal back, then tries to keep the edits too.
    g_crashSession = &session;
    SetCrashRescueHook(RescueAfterCrash);
    try {
        MainLoop(session);
    } catch (const TerminalGone& gone) {
        exitSignal = gone.signal;
        endedFromOutside = true;
    }
    SetCrashRescueHook(nullptr);
    g_crashSession = nullptr;
    // Ended from outside (a signal, or the terminal gone): what the user had
    // not saved goes beside its file. While the signals are still caught: a
    // closed window sends its hang-up more than once, and the next one would
    // otherwise end the program before anything is written.
    std::vector<std::string> rescued;
    if (endedFromOutside) rescued = RescueUnsavedEdits(session.config, session.scripts);
    RemoveSupersededBackups();
    StatusIndicators(false);
    RestoreBlock(1, 1, 25, 80, sh.screenSave);
    SetCursor(sh.savedCursorRow, Video().cursor.col, true, 6, 7);
    // A terminal that stopped reading would hold the way out for as long as
    // it is stuck.
    if (TerminalOutputCut())
        TerminalGiveBackAtOnce();
    else
        TerminalStop();
    for (const std::string& line : rescued) TerminalReport(Cp437ToUtf8(line) + "\n");
    if (exitSignal) EndBySignal(exitSignal);
}

}  // namespace

int RunProgram(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLine cl = ParseCommandLine(args);
    if (const int status = AnswerCommandLine(cl); status != GoOn) return status;
    ShellState sh;
    if (const int status = TakeEnvironment(sh); status != GoOn) return status;

    const std::string cnfName = ForceExtension(cl.name, "CNF");
    StartFiles files = FindStartFiles(cnfName == ".CNF" ? "" : cnfName, sh.programDir, BinaryDir());
    // A named file that does not exist: say so on the user's own screen,
    // before the program's screen is ever shown.
    if (!files.cnfFound) {
        std::string shown = Cp437ToUtf8(cnfName);
        std::fprintf(stderr, "\"%s\" not found!\n\nPress any key to Terminate\n", shown.c_str());
        std::fflush(stderr);
        if (int sig = WaitForAnyKeyRaw()) EndBySignal(sig);
        return 0;
    }

    std::string reason;
    if (!TerminalStart(reason, WantTerminalColours(cl, std::getenv("NO_COLOR")))) {
        std::fprintf(stderr, "qsedit: %s\n", reason.c_str());
        return 1;
    }
    bool colourTerminal = TerminalHasColours();
    SetDetectedAdapter(colourTerminal ? AdapterVgaColour : AdapterMonoText);
    Ui().monoMode = MonoModeFor(cl, colourTerminal);
    LoadColours(files.colourFile);
    g_later = std::move(files);
    AddBackgroundWork(LaterStartStep);

    sh.savedCursorRow = Video().cursor.row;
    SaveBlock(1, 1, 25, 80, sh.screenSave);
    ClearBlock(1, 1, 25, 80, 0x07);
    SetCursor(1, 1, false, 6, 7);
    RunSession(sh, PlaceBrowser(cnfName));
    return 0;
}

}  // namespace qs
