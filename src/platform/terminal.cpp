#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <linux/kd.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <clocale>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <exception>
#include <utility>

#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/keydecode.h"
#include "platform/screen_paint.h"
#include "platform/signals.h"
#include "platform/speaker.h"
#include "platform/terminfo_keys.h"
#include "platform/video.h"

// The terminfo library alone: term.h also defines a macro for the long name
// of every capability (lines, columns, bell, ...), so it comes last.
#include <term.h>

namespace qs {

namespace {

struct TermState {
    bool active = false;
    termios original{};
    bool haveOriginal = false;
    termios program{};  // raw keys, no echo, no CR/LF translation
    bool haveProgram = false;
    bool utf8 = false;
    bool colours = false;
    // The screen is drawn by the painter from the terminal's own strings:
    // only changed cells, in one write, the colours left as they are.
    TermCaps caps;
    PaintState paint;
    // The bytes of the last update: kept, so that the next is written into
    // memory already there rather than a fresh allocation for each key.
    std::string paintOut;
    KeyDecoder decoder;
    std::deque<KeyCode> pending;
    int savedStderr = -1;
    int captureFd = -1;
    bool small = false;
    bool linuxConsole = false;
    bool jobControl = false;
    bool suspendKey = false;  // Ctrl-Z read as a key
    // Stopped, and the terminal not yet taken up again: it may belong to the
    // shell, so nothing is drawn and no key is read until it is ours.
    bool away = false;
    // Written by the fatal-signal handler, which may do no more than write().
    // Armed from the first change to the terminal until it is given back.
    volatile sig_atomic_t restoreArmed = 0;
    char restoreSeq[256] = {};
    size_t restoreLen = 0;
    // The terminal opened a second time, non-blocking, so that output the
    // terminal does not take (a stalled link, a paused terminal) is waited
    // for together with the signals; the description the shell shares stays
    // blocking. -1: the output is written to fd 1 itself.
    int outFd = -1;
    // A termination cut an update the terminal did not take: the terminal
    // does not read, and is given back without waiting on it.
    volatile sig_atomic_t outputCut = 0;
    // The terminal is being given back: every write from now on is one of
    // the program's way out, non-blocking and within their one deadline.
    volatile sig_atomic_t ending = 0;
};

TermState g_t;

// The restore after a fatal signal first ends whatever the program was
// cut off in the middle of writing: CAN ends a control sequence, and the
// string terminator ESC backslash ends a device control or command string,
// which some terminals (tmux) do not let CAN end. Both are harmless when
// nothing was half written.
constexpr char CancelSequence[] = "\x18\x1b\\";

void AppendRestore(const char* s) {
    if (!s || reinterpret_cast<std::intptr_t>(s) == -1) return;
    size_t n = std::strlen(s);
    if (g_t.restoreLen + n >= sizeof g_t.restoreSeq) return;
    std::memcpy(g_t.restoreSeq + g_t.restoreLen, s, n);
    g_t.restoreLen += n;
}

const char* Cap(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    // tigetstr gives (char*)-1 for a name that is no string capability.
    if (!s || reinterpret_cast<std::intptr_t>(s) == -1) return nullptr;
    return s;
}

int OutFd() { return g_t.outFd >= 0 ? g_t.outFd : STDOUT_FILENO; }

// To stderr, whatever it is: the writes made while ending never block, and
// share one deadline (see WriteWhileEnding). Only async-signal-safe calls.
void WriteStderr(const char* bytes, size_t len) { WriteWhileEnding(STDERR_FILENO, bytes, len); }

std::string CapString(const char* name);

// Puts stderr back and copies what was written to it while the screen was
// up. Uses only async-signal-safe calls, so the fatal-signal path can use it.
void GiveBackStderr() {
    if (g_t.savedStderr < 0) return;
    dup2(g_t.savedStderr, STDERR_FILENO);
    if (g_t.captureFd < 0) return;
    lseek(g_t.captureFd, 0, SEEK_SET);
    char buf[1024];
    ssize_t n;
    while ((n = ::read(g_t.captureFd, buf, sizeof buf)) > 0) WriteStderr(buf, static_cast<size_t>(n));
}

void ReleaseStderr() {
    GiveBackStderr();
    if (g_t.captureFd >= 0) close(g_t.captureFd);
    if (g_t.savedStderr >= 0) close(g_t.savedStderr);
    g_t.captureFd = -1;
    g_t.savedStderr = -1;
}

void EmergencyRestore() {
    // Only async-signal-safe calls: write, poll, tcsetattr, dup2, read, lseek.
    if (!g_t.restoreArmed) return;
    g_t.restoreArmed = 0;
    g_t.active = false;
    const int saved = errno;
    g_t.ending = 1;
    if (g_t.restoreLen) WriteWhileEnding(OutFd(), g_t.restoreSeq, g_t.restoreLen);
    if (g_t.haveOriginal) tcsetattr(STDIN_FILENO, TCSANOW, &g_t.original);
    GiveBackStderr();
    errno = saved;
}

// Arms the restore of the mode in g_t.original, and catches the signals;
// before any change to the terminal, so that no signal can find it changed
// with nothing to put it back.
void ArmRestore(bool jobControl) {
    // A terminal only: a file or pipe opened afresh would not go on where
    // the output stands.
    if (g_t.outFd < 0 && isatty(STDOUT_FILENO))
        g_t.outFd = open("/proc/self/fd/1", O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    g_t.restoreLen = 0;
    AppendRestore(CancelSequence);
    SetEmergencyHook(EmergencyRestore);
    g_t.restoreArmed = 1;
    CatchSignals(jobControl);
}

void DisarmRestore() {
    ReleaseSignals();
    g_t.restoreArmed = 0;
}

// The terminal is ours: our process group is its foreground one (or it is
// gone, which the next read finds out).
bool InForeground() {
    const pid_t group = tcgetpgrp(STDIN_FILENO);
    return group < 0 || group == getpgrp();
}

// Sends one update in one write call (more only when the terminal takes it
// in parts), so a terminal is not left showing half an update and an idle
// second costs one system call besides the wait.
//
// While the terminal does not take the output, the write waits on it and on
// the signals together: a termination ends the wait at once (the program is
// on its way out, and its rescue must not wait for a terminal that may never
// read again), and from then on nothing more waits for the terminal. The
// writes that give the terminal back wait only within the deadline that all
// the writes made while ending share.
void WriteOut(const std::string& out) {
    const int fd = OutFd();
    if (g_t.ending) {
        WriteWhileEnding(fd, out.data(), out.size());
        return;
    }
    size_t off = 0;
    while (off < out.size()) {
        if (g_t.outputCut) return;
        ssize_t w = ::write(fd, out.data() + off, out.size() - off);
        if (w > 0) {
            off += static_cast<size_t>(w);
        } else if (w < 0 && (errno == EINTR || errno == EAGAIN)) {
            const bool blocked = errno == EAGAIN;
            // A blocking fd 1 ends its write with EINTR when a signal comes.
            if (PendingTermination()) {
                g_t.outputCut = 1;
                return;
            }
            if (blocked && WaitForOutput(fd, -1) < 0) return;
        } else {
            return;  // the terminal is gone; the key wait notices and ends the program
        }
    }
}

// Gives the terminal its own cursor and attributes back, then leaves the
// program's screen (on exit and on suspend): the cursor to the last line's
// start (where a terminal without a screen of its own shows the prompt), the
// shell's screen back, the cursor keys in their normal mode.
void Leave() {
    std::string out;
    PaintLeave(g_t.paint, g_t.caps, out);
    if (!g_t.caps.cup.empty()) out += CapWith(g_t.caps.cup, g_t.paint.rows - 1, 0);
    for (const char* name : {"BD", "rmcup", "rmkx"}) out += CapString(name);
    WriteOut(out);
}

void DrawSmallNotice() {
    static const char* const notice[] = {"qsedit needs a terminal of at least 80 x 25 characters.",
                                         "Please make this window larger."};
    std::string out;
    PaintNotice(g_t.paint, g_t.caps, notice, 2, out);
    WriteOut(out);
}

// The window's size as the terminal says it; else LINES and COLUMNS, else
// the terminal type's own, else 80 x 24.
void TerminalSize(int& rows, int& cols) {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        return;
    }
    auto fromEnv = [](const char* name, const char* cap, int fallback) {
        const char* v = std::getenv(name);
        const int n = v ? std::atoi(v) : 0;
        if (n > 0) return n;
        const int t = tigetnum(const_cast<char*>(cap));
        return t > 0 ? t : fallback;
    };
    rows = fromEnv("LINES", "lines", 24);
    cols = fromEnv("COLUMNS", "cols", 80);
}

// The size alone, before anything is drawn.
void CheckSizeQuietly() { TerminalSize(g_t.paint.rows, g_t.paint.cols); }

void CheckSize() {
    int rows, cols;
    TerminalSize(rows, cols);
    g_t.paint.rows = rows;
    g_t.paint.cols = cols;
    bool small = rows < ScreenRows || cols < ScreenCols;
    // The notice covers the screen, so leaving it means drawing everything again.
    if (small || g_t.small) TerminalInvalidate();
    g_t.small = small;
    if (small) DrawSmallNotice();
}

void HandleResize() {
    TerminalInvalidate();
    CheckSize();
}

void LeaveScreen() {
    Leave();
    if (g_t.haveOriginal) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_t.original);
}

void Suspend() {
    if (!g_t.jobControl) {
        Tone(4096, 1);
        return;
    }
    LeaveScreen();
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    // Continued, by fg or by bg: the screen is taken up again once the
    // terminal is ours.
    CatchSignals(g_t.jobControl);
    g_t.away = true;
}

// Takes the terminal up again after a stop, whether by Ctrl-Z or by a
// SIGSTOP from outside: whoever had it meanwhile (the shell) put it back in
// line mode and wrote over the screen.
void Resume() {
    g_t.away = false;
    // Stopped from outside, the screen was never left; leaving it now lets
    // the next update take it up from a known state (alternate screen,
    // cursor), as after Ctrl-Z.
    if (g_t.paint.onScreen) LeaveScreen();
    if (g_t.haveProgram) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_t.program);
    WriteOut(CapString("BE"));
    HandleResize();
}

bool ReadLocks(LockStates& s) {
    unsigned char flags = 0;
    if (ioctl(STDIN_FILENO, KDGKBLED, &flags) != 0) return false;
    s.caps = (flags & K_CAPSLOCK) != 0;
    s.num = (flags & K_NUMLOCK) != 0;
    return true;
}

void QueueDecoded(const std::vector<DecodedKey>& keys) {
    for (const DecodedKey& k : keys) {
        if (PendingTermination()) return;  // no beeps for keys that will never act
        if (g_t.small) continue;           // nothing can be seen: keys would act blind
        if (k.kind == DecodedKey::Kind::Paste) {
            QueuePastedText(PastedLinesOf(k.text));
            g_t.pending.push_back(Key::Paste);
        } else if (k.kind == DecodedKey::Kind::Key) {
            if (k.value == Key::CtrlZ) {
                g_t.suspendKey = true;
                continue;
            }
            g_t.pending.push_back(static_cast<KeyCode>(k.value));
        } else {
            int c = UnicodeToCp437(static_cast<char32_t>(k.value));
            if (c <= 0) {
                Tone(4096, 1);  // a character code page 437 lacks is refused
                continue;
            }
            g_t.pending.push_back(static_cast<KeyCode>(c));
        }
    }
}

KeyCode TerminalReadKey() {
    std::vector<DecodedKey> decoded;
    for (;;) {
        // Before any queued key: an end asked for from outside must not wait
        // for keys still to come, each maybe refused with a beep.
        if (int sig = PendingTermination()) throw TerminalGone{sig};
        if (TakeResume()) g_t.away = true;
        if (g_t.away) {
            // In the background after a stop: only a signal (SIGCONT with
            // fg) can give the terminal back.
            if (!InForeground()) {
                WaitForInput(-1, 1000);
                continue;
            }
            Resume();
        }
        if (!g_t.pending.empty()) {
            KeyCode k = g_t.pending.front();
            g_t.pending.pop_front();
            return k;
        }
        const bool suspendSignal = TakeSuspend();  // both taken: one stop for the two
        if (std::exchange(g_t.suspendKey, false) || suspendSignal) {
            Suspend();
            continue;
        }
        if (TakeResize()) HandleResize();
        RunIdleHooks();
        TerminalPresent();
        // Left-over work goes on only while no key is waiting, one short
        // step at a time, and the screen is brought up to date after each.
        if (BackgroundWorkPending() && WaitForInput(STDIN_FILENO, 0) == 0) {
            // The update's bytes reach the terminal through a kernel worker
            // that may wait for this CPU: it goes before the work does.
            sched_yield();
            RunBackgroundStep();
            continue;
        }

        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        int timeout = 1000 - static_cast<int>(now.tv_nsec / 1000000) + 5;
        int64_t mono = MonotonicMs();
        DecoderWatchFrom(g_t.decoder, mono);
        int dw = DecoderWaitMs(g_t.decoder, mono);
        if (dw >= 0 && dw < timeout) timeout = dw;
        if (g_t.linuxConsole && timeout > 200) timeout = 200;

        // Also ends when a signal arrives, even one that came since the
        // flags were looked at above.
        const int events = WaitForInput(STDIN_FILENO, timeout);
        if (events < 0) throw TerminalGone{0};
        decoded.clear();
        if (!(events & POLLIN)) {
            if (events & (POLLHUP | POLLERR | POLLNVAL)) throw TerminalGone{0};
            DecoderTimeout(g_t.decoder, MonotonicMs(), decoded);
            QueueDecoded(decoded);
            continue;
        }
        char buf[512];
        ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) throw TerminalGone{0};
        DecoderFeed(g_t.decoder, buf, static_cast<size_t>(n), MonotonicMs(), decoded);
        QueueDecoded(decoded);
    }
}

void Bell() {
    if (g_t.active && !g_t.away) {
        // What the beep is about (a message box, say) shows before the tone's wait.
        TerminalPresent();
        // The bell, or a flash of the screen where the terminal has none.
        const std::string ring = CapString("bel");
        WriteOut(ring.empty() ? CapString("flash") : ring);
    }
}

// Ready to send: parameters are filled in by the painter, padding dropped.
std::string CapString(const char* name) {
    const char* s = Cap(name);
    if (!s) return "";
    return std::strchr(s, '%') ? std::string(s) : WithoutPadding(s);
}

void LoadCaps(TermCaps& c, bool utf8, bool colours) {
    ForgetCapStrings();
    c = TermCaps{};
    c.cup = CapString("cup");
    c.hpa = CapString("hpa");
    c.vpa = CapString("vpa");
    c.cr = CapString("cr");
    c.cub1 = CapString("cub1");
    c.cub = CapString("cub");
    c.cuf = CapString("cuf");
    c.clear = CapString("clear");
    c.ech = CapString("ech");
    c.el = CapString("el");
    c.sgr0 = CapString("sgr0");
    c.bold = CapString("bold");
    c.dim = CapString("dim");
    c.rev = CapString("rev");
    c.smul = CapString("smul");
    c.invis = CapString("invis");
    c.smacs = CapString("smacs");
    c.rmacs = CapString("rmacs");
    c.acsc = CapString("acsc");
    c.enacs = CapString("enacs");
    c.civis = CapString("civis");
    c.cnorm = CapString("cnorm");
    c.cvvis = CapString("cvvis");
    c.ss = CapString("Ss");
    c.se = CapString("Se");
    c.smcup = CapString("smcup");
    c.rmam = CapString("rmam");
    c.smam = CapString("smam");
    c.csr = CapString("csr");
    c.ind = CapString("ind");
    c.ri = CapString("ri");
    c.indn = CapString("indn");
    c.rin = CapString("rin");
    c.il1 = CapString("il1");
    c.dl1 = CapString("dl1");
    c.il = CapString("il");
    c.dl = CapString("dl");
    c.autoMargin = tigetflag(const_cast<char*>("am")) > 0;
    c.eatNewline = tigetflag(const_cast<char*>("xenl")) > 0;
    c.backColourErase = tigetflag(const_cast<char*>("bce")) > 0;
    c.utf8 = utf8;
    if (colours) {
        c.op = CapString("op");
        c.setaf = CapString("setaf");
        c.setab = CapString("setab");
        c.setf = CapString("setf");
        c.setb = CapString("setb");
        c.colours = tigetnum(const_cast<char*>("colors")) >= 16 ? 16 : 8;
    }
}

void TerminateHandler() {
    TerminalStop();
    TryCrashRescue();
    std::abort();
}

}  // namespace

bool OnTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }

namespace {

// The screen is drawn by moving the cursor about, so a terminal that cannot
// be told where to put it ("dumb", a printing terminal) would only scroll
// garbage. Asked before anything on the terminal is changed.
bool KnowTerminalType(std::string& reason) {
    const char* term = std::getenv("TERM");
    // Shown as glyphs: the value may hold escape sequences of its own.
    const std::string termName = term && *term ? HostTextForMessage(term) : "(TERM is not set)";
    int setupError = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &setupError) != 0) {
        reason = "this terminal type is not known: " + termName;
        return false;
    }
    if (Cap("cup") == nullptr) {
        del_curterm(cur_term);
        cur_term = nullptr;
        reason = "this terminal type cannot place the cursor: " + termName;
        return false;
    }
    return true;
}

// Every key as it comes (Ctrl-C, Ctrl-Z, Ctrl-S and Ctrl-Q included),
// nothing echoed, CR and LF left as they are both ways, and a key typed
// while the screen is drawn is not thrown away by an interrupt.
void TakeKeyboardModes() {
    g_t.haveOriginal = tcgetattr(STDIN_FILENO, &g_t.original) == 0;
    g_t.program = g_t.original;
    g_t.program.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL | BRKINT | PARMRK));
    g_t.program.c_oflag &= static_cast<tcflag_t>(~ONLCR);
    g_t.program.c_lflag &= static_cast<tcflag_t>(~(ICANON | ISIG | IEXTEN | ECHO | ECHONL));
    g_t.program.c_lflag |= NOFLSH;
    g_t.program.c_cc[VMIN] = 1;
    g_t.program.c_cc[VTIME] = 0;
    g_t.haveProgram = g_t.haveOriginal;

    struct sigaction old {};
    sigaction(SIGTSTP, nullptr, &old);
    g_t.jobControl = old.sa_handler != SIG_IGN && tcgetpgrp(STDIN_FILENO) == getpgrp();
    // Before the first change to the terminal's modes.
    ArmRestore(g_t.jobControl);
    if (g_t.haveProgram) tcsetattr(STDIN_FILENO, TCSADRAIN, &g_t.program);
}

// The program's screen, from a known state: line drawing on, the whole
// screen scrolling, no attributes, no insert mode, wrapping at the margin,
// the cursor keys in their normal mode (the key table knows both forms).
void EnterProgramScreen(bool colours) {
    setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    g_t.utf8 = codeset && std::strcmp(codeset, "UTF-8") == 0;

    // Colours as curses would have them: a count of them, and a way to set both.
    const bool hasColours = tigetnum(const_cast<char*>("colors")) >= 0 && tigetnum(const_cast<char*>("pairs")) >= 0 &&
                            ((Cap("setaf") && Cap("setab")) || (Cap("setf") && Cap("setb")) || Cap("scp"));
    g_t.colours = hasColours && colours;
    LoadCaps(g_t.caps, g_t.utf8, g_t.colours);
    g_t.paint = PaintState{};
    CheckSizeQuietly();
    std::string out = g_t.caps.smcup + g_t.caps.enacs;
    const std::string csr = CapString("csr");
    if (!csr.empty()) out += CapWith(csr, 0, g_t.paint.rows - 1);
    // Pasted text comes marked as such where the terminal offers it (its
    // terminfo names the marks), so none of it is taken for keys.
    for (const char* name : {"sgr0", "rmir", "smam", "rmkx", "BE"}) out += CapString(name);
    WriteOut(out);
    // After the cancel that ArmRestore put first; without their padding,
    // which a terminal would show as text.
    for (const char* name : {"BD", "Se", "sgr0", "cnorm", "rmcup"}) AppendRestore(CapString(name).c_str());
}

void StartKeyDecoder() {
    int escDelay = 25;
    if (const char* e = std::getenv("ESCDELAY")) {
        int v = std::atoi(e);
        if (v >= 1 && v <= 1000) escDelay = v;
    }
    DecoderInit(g_t.decoder, BuildTerminfoKeyTable(), escDelay);
    LockStates probe;
    g_t.linuxConsole = ReadLocks(probe);
    if (g_t.linuxConsole) SetLockReader(ReadLocks);
}

// Hold whatever a library writes to stderr until the screen is given back.
void HoldStderr() {
    char tmpl[] = "/tmp/qsedit-stderr-XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) return;
    unlink(tmpl);
    g_t.savedStderr = dup(STDERR_FILENO);
    g_t.captureFd = fd;
    dup2(fd, STDERR_FILENO);
}

}  // namespace

bool TerminalStart(std::string& reason, bool colours) {
    if (g_t.active) return true;
    if (!OnTerminal()) {
        reason = "qsedit must be started on a terminal";
        return false;
    }
    if (!KnowTerminalType(reason)) return false;
    TakeKeyboardModes();
    EnterProgramScreen(colours);
    StartKeyDecoder();
    HoldStderr();

    g_t.active = true;
    g_t.ending = 0;
    g_t.away = false;
    g_t.suspendKey = false;
    std::set_terminate(TerminateHandler);
    SetKeyBackend(TerminalReadKey);
    SetBellBackend(Bell);
    CheckSize();
    return true;
}

namespace {

// Ended while in the background (Ctrl-Z, then bg, then kill): the terminal
// is given back all the same instead of stopping on SIGTTOU. Returns the
// mask to put back.
sigset_t BlockTtou() {
    sigset_t ttou, mask;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    sigprocmask(SIG_BLOCK, &ttou, &mask);
    return mask;
}

// The keyboard, the bell and the lock keys no longer go through the terminal.
void DropBackends() {
    g_t.active = false;
    SetKeyBackend(nullptr);
    SetBellBackend(nullptr);
    SetLockReader(nullptr);
}

}  // namespace

void TerminalStop() {
    if (!g_t.active) return;
    const sigset_t mask = BlockTtou();
    g_t.ending = 1;
    if (g_t.paint.onScreen) Leave();
    DropBackends();
    fflush(stdout);
    // At once, not once the output has drained: a line that does not take
    // it would hold the way out. What was written is already processed.
    if (g_t.haveOriginal) tcsetattr(STDIN_FILENO, TCSANOW, &g_t.original);
    if (cur_term) {
        del_curterm(cur_term);
        cur_term = nullptr;
    }
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    DisarmRestore();
    ReleaseStderr();
}

bool TerminalOutputCut() { return g_t.outputCut != 0; }

void TerminalReport(std::string_view text) { WriteStderr(text.data(), text.size()); }

void TerminalGiveBackAtOnce() {
    if (!g_t.active) return;
    const sigset_t mask = BlockTtou();
    g_t.ending = 1;
    EmergencyRestore();
    DropBackends();
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    DisarmRestore();
    ReleaseStderr();
}

bool TerminalActive() { return g_t.active; }
bool TerminalHasColours() { return g_t.colours; }

void TerminalInvalidate() { g_t.paint.shownValid = false; }

void TerminalPresent() {
    if (!g_t.active) return;
    if (g_t.small) {
        CheckSize();
        if (g_t.small) return;
    }
    g_t.paintOut.clear();
    PaintUpdate(g_t.paint, g_t.caps, Video(), g_t.paintOut);
    WriteOut(g_t.paintOut);
}

int WaitForAnyKeyRaw() {
    if (!isatty(STDIN_FILENO)) return 0;
    termios saved{};
    if (tcgetattr(STDIN_FILENO, &saved) != 0) return 0;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_t.original = saved;
    g_t.haveOriginal = true;
    ArmRestore(false);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char buf[64];
    int ended = 0;
    for (;;) {
        if ((ended = PendingTermination())) break;
        // Stopped and continued: the shell had the terminal in line mode meanwhile.
        if (TakeResume() && InForeground()) tcsetattr(STDIN_FILENO, TCSANOW, &raw);
        const int events = WaitForInput(STDIN_FILENO, -1);
        if (events < 0) break;
        if (events == 0) continue;
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        break;  // a key, or the terminal gone
    }
    // Swallow the rest of an escape sequence so it does not reach the shell.
    pollfd pfd{STDIN_FILENO, POLLIN, 0};
    while (!ended && poll(&pfd, 1, 30) > 0 && ::read(STDIN_FILENO, buf, sizeof buf) > 0) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    DisarmRestore();
    return ended;
}

}  // namespace qs
