// Which signals are caught, how the waits wake on them, and what a fatal
// signal leaves on the terminal. Everything that installs handlers or dies
// runs in a child process, so the test runner keeps its own dispositions.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/dosfs.h"
#include "platform/signals.h"
#include "platform/speaker.h"
#include "platform/terminal.h"
#include "support/dos_tempdir.h"

using namespace qs;

namespace {

void NoCoreFiles() {
    rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

// Runs body in a child process and returns its wait status; the child's
// exit code is what body returns.
int InChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        NoCoreFiles();
        std::_Exit(body());
    }
    int status = 0;
    waitpid(pid, &status, WUNTRACED);
    if (WIFSTOPPED(status)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    return status;
}

// The signals a program may install handlers for: the real-time signals
// glibc keeps for itself lie between the classic ones and SIGRTMIN.
std::vector<int> CatchableSignals() {
    std::vector<int> all;
    for (int sig = 1; sig <= SIGRTMAX; ++sig) {
        if (sig == SIGKILL || sig == SIGSTOP) continue;
        if (sig > SIGSYS && sig < SIGRTMIN) continue;
        all.push_back(sig);
    }
    return all;
}

bool EndsTheProcess(SignalRole role) {
    return role == SignalRole::Terminate || role == SignalRole::Fatal || role == SignalRole::Ignore;
}

TEST(SignalRules, EverySignalWhoseDefaultEndsTheProcessIsCaughtAndNoOther) {
    for (int sig : CatchableSignals()) {
        // What the kernel does with the signal left at its default action.
        const int status = InChild([sig] {
            signal(sig, SIG_DFL);
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, sig);
            sigprocmask(SIG_UNBLOCK, &set, nullptr);
            raise(sig);
            return 0;
        });
        const bool ends = WIFSIGNALED(status);
        const SignalRole role = RoleOfSignal(sig);
        EXPECT_EQ(EndsTheProcess(role), ends) << "signal " << sig << " (" << strsignal(sig) << ")";
        if (!ends && role != SignalRole::None) {
            EXPECT_TRUE(role == SignalRole::Resize || role == SignalRole::Suspend || role == SignalRole::Resume)
                << "signal " << sig;
        }
    }
}

TEST(SignalRules, NoSignalIsListedTwice) {
    std::set<int> seen;
    for (const SignalRule& rule : SignalRules()) EXPECT_TRUE(seen.insert(rule.signal).second) << rule.signal;
}

// A signal raised before the wait begins stands for one that arrives just
// after the program looked at its flags: the wait must still end at once.
TEST(SignalWait, ACaughtSignalEndsTheWaitEvenWhenItCameFirst) {
    struct Case {
        int sig;
        bool wakes;       // the wait ends before its time
        bool terminates;  // PendingTermination reports it
    };
    const Case cases[] = {
        {SIGTERM, true, true},   {SIGHUP, true, true},    {SIGUSR1, true, true},   {SIGUSR2, true, true},
        {SIGALRM, true, true},   {SIGXCPU, true, true},   {SIGTRAP, true, true},   {SIGSYS, true, true},
        {SIGRTMIN, true, true},  {SIGRTMAX, true, true},  {SIGWINCH, true, false}, {SIGCONT, true, false},
        {SIGXFSZ, false, false}, {SIGPIPE, false, false}, {SIGTSTP, false, false},
    };
    for (const Case& c : cases) {
        const int status = InChild([&c] {
            CatchSignals(false);  // no job control: Ctrl-Z from outside is ignored
            raise(c.sig);
            const int64_t start = MonotonicMs();
            const int limit = c.wakes ? 3000 : 150;
            WaitForInput(-1, limit);
            const int64_t took = MonotonicMs() - start;
            if (c.wakes && took > 500) return 1;
            if (!c.wakes && took < limit - 20) return 2;
            if (PendingTermination() != (c.terminates ? c.sig : 0)) return 3;
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << c.sig << " ended the child";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "signal " << c.sig;
    }
}

TEST(SignalWait, OnlyTheFirstTerminationSignalCountsAndEachWakeIsUsedOnce) {
    const int status = InChild([] {
        CatchSignals(false);
        raise(SIGUSR1);
        raise(SIGTERM);
        WaitForInput(-1, 1000);
        if (PendingTermination() != SIGUSR1) return 1;
        // The wake was taken: the next wait runs its full time.
        const int64_t start = MonotonicMs();
        WaitForInput(-1, 120);
        if (MonotonicMs() - start < 100) return 2;
        raise(SIGWINCH);
        if (!TakeResize() || TakeResize()) return 3;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SignalWait, ATonesWaitEndsWhenTheProgramIsToEnd) {
    const int status = InChild([] {
        SetInstantWaits(false);
        CatchSignals(false);
        int64_t start = MonotonicMs();
        Tone(4096, 2);
        if (MonotonicMs() - start < 100) return 1;  // about 110 ms when nothing ends it
        raise(SIGHUP);
        start = MonotonicMs();
        Tone(4096, 40);  // over two seconds
        WaitTicks(40);
        if (MonotonicMs() - start > 300) return 2;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A save over the file-size limit fails with a reason and the program lives
// on, also once the terminal is given back (the rescue writes files then).
TEST(SignalRules, AWriteOverTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    qstest::TempDir dir;
    for (const bool released : {false, true}) {
        const std::string target = dir / (released ? "after.txt" : "during.txt");
        const int status = InChild([&] {
            CatchSignals(false);
            if (released) ReleaseSignals();
            rlimit zero{0, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &zero);
            const WriteResult w = WriteFileSafely(target, "some bytes\r\n");
            if (w.ok) return 1;
            return w.reason == "the file would be too large" ? 0 : 2;
        });
        ASSERT_TRUE(WIFEXITED(status)) << (released ? "after release" : "while caught");
        EXPECT_EQ(WEXITSTATUS(status), 0) << (released ? "after release" : "while caught");
    }
}

// Fills the write end until it takes no more, leaving it blocking as it was.
void Fill(int fd) {
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const std::string chunk(4096, 'f');
    while (write(fd, chunk.data(), chunk.size()) > 0) {
    }
    fcntl(fd, F_SETFL, flags);
}

// The writes made while ending never block, and share one deadline: a pipe
// or socket that takes nothing costs that deadline once, and nothing more
// afterwards. The shared description is left blocking; a reader that comes
// within the deadline gets every byte; a file is written where it stands.
TEST(EndingWrites, NeverBlockAndShareOneDeadline) {
    struct Case {
        const char* what;
        bool socket;
    };
    for (const Case c : {Case{"a pipe", false}, Case{"a socket", true}}) {
        const int status = InChild([&c] {
            int fds[2];
            if ((c.socket ? socketpair(AF_UNIX, SOCK_STREAM, 0, fds) : pipe(fds)) != 0) return 1;
            const int out = c.socket ? fds[0] : fds[1];
            Fill(out);
            if (EndingMsLeft() != EndingWritesMs) return 2;
            int64_t start = MonotonicMs();
            if (WriteWhileEnding(out, "lost", 4) != 0) return 3;
            const int64_t took = MonotonicMs() - start;
            if (took < EndingWritesMs - 50 || took > EndingWritesMs + 300) return 4;
            if (fcntl(out, F_GETFL) & O_NONBLOCK) return 5;
            start = MonotonicMs();
            WriteWhileEnding(out, "later", 5);
            if (MonotonicMs() - start > 50 || EndingMsLeft() != 0) return 6;
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    }

    const int status = InChild([] {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        Fill(fds[1]);
        const pid_t reader = fork();
        if (reader == 0) {
            usleep(100 * 1000);
            char buf[65536];
            while (read(fds[0], buf, sizeof buf) > 0) {
            }
            std::_Exit(0);
        }
        close(fds[0]);
        const std::string said(100000, 's');
        const size_t took = WriteWhileEnding(fds[1], said.data(), said.size());
        kill(reader, SIGKILL);
        waitpid(reader, nullptr, 0);
        if (took != said.size()) return 2;

        qstest::TempDir dir;
        const std::string log = dir / "log";
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT, 0600);
        if (write(fd, "before ", 7) != 7) return 3;
        if (WriteWhileEnding(fd, "after", 5) != 5) return 4;
        close(fd);
        return qstest::Slurp(log) == "before after" ? 0 : 5;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

volatile int g_depthLimit = INT_MAX;

// Deep enough to run out of stack; the limit only keeps the compiler from
// seeing a recursion without end.
int Overflow(int depth) {
    volatile char frame[1024];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    if (depth >= g_depthLimit) return frame[0];
    return Overflow(depth + 1) + frame[depth % sizeof frame];
}

// A stack overflow leaves no stack for a handler, so only one on a stack of
// its own can give the terminal back. What it writes must first end any
// sequence that was cut off, then reset the attributes, show the cursor and
// leave the alternate screen; and the terminal's modes are put back.
TEST(FatalSignal, AStackOverflowStillGivesTheTerminalBack) {
    int master = -1;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        NoCoreFiles();
        setenv("TERM", "xterm", 1);
        std::string reason;
        if (!TerminalStart(reason, false)) std::_Exit(3);
        std::_Exit(Overflow(0) == 42 ? 4 : 5);
    }
    std::string out;
    char buf[4096];
    for (;;) {
        pollfd pfd{master, POLLIN, 0};
        if (poll(&pfd, 1, 10000) <= 0) break;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;  // EIO once the child is gone
        out.append(buf, static_cast<size_t>(n));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    termios after{};
    const bool haveModes = tcgetattr(master, &after) == 0;
    close(master);

    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    const size_t cancel = out.rfind("\x18\x1b\\");
    ASSERT_NE(cancel, std::string::npos) << "no restore was written";
    const std::string restore = out.substr(cancel);
    const size_t reset = restore.find("\x1b[m");
    const size_t shown = restore.find("\x1b[?25h");
    const size_t left = restore.find("\x1b[?1049l");
    EXPECT_NE(reset, std::string::npos);
    EXPECT_NE(shown, std::string::npos);
    EXPECT_NE(left, std::string::npos);
    EXPECT_LT(reset, left);
    EXPECT_LT(shown, left);
    ASSERT_TRUE(haveModes);
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
}

}  // namespace
