#include "platform/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace qs {

namespace {

using enum SignalRole;

constexpr SignalRule SignalTable[] = {
    // Asked from outside to end, or ending by a limit: the normal way out,
    // with the screen given back and unsaved edits rescued.
    {SIGTERM, Terminate},
    {SIGHUP, Terminate},
    {SIGINT, Terminate},
    {SIGQUIT, Terminate},
    {SIGUSR1, Terminate},
    {SIGUSR2, Terminate},
    {SIGALRM, Terminate},
    {SIGVTALRM, Terminate},
    {SIGPROF, Terminate},
    {SIGXCPU, Terminate},
    {SIGSYS, Terminate},
    {SIGTRAP, Terminate},
#ifdef SIGIO
    {SIGIO, Terminate},
#endif
#ifdef SIGPWR
    {SIGPWR, Terminate},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, Terminate},
#endif
    // The program itself went wrong and must not run on.
    {SIGSEGV, Fatal},
    {SIGBUS, Fatal},
    {SIGFPE, Fatal},
    {SIGILL, Fatal},
    {SIGABRT, Fatal},
    // A write to a closed pipe, a file over the size limit: the write fails
    // and says why, and a failed save keeps the edits.
    {SIGPIPE, Ignore},
    {SIGXFSZ, Ignore},
    {SIGWINCH, Resize},
    {SIGTSTP, Suspend},
    {SIGCONT, Resume},
};

// Lock-free atomics, so the handlers may use them and a flag taken by the
// program cannot lose a signal arriving in between.
using Flag = std::atomic<int>;
static_assert(Flag::is_always_lock_free);
Flag g_term{0};
Flag g_resize{0};
Flag g_suspend{0};
Flag g_resume{0};
EmergencyHook g_emergency = nullptr;

// The self-pipe: every handler writes a byte, so a wait that started just
// after its flag was looked at still ends at once.
int g_wake[2] = {-1, -1};

// Big enough for the restore and for the sanitizers' bookkeeping; a stack
// overflow leaves no room on the normal stack for any handler.
alignas(16) char g_altStack[64 * 1024];

void Wake() {
    const int saved = errno;
    if (g_wake[1] >= 0) {
        const char byte = 0;
        ssize_t ignored = ::write(g_wake[1], &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

void DrainWake() {
    char buf[64];
    while (::read(g_wake[0], buf, sizeof buf) > 0) {
    }
}

void OnTerminate(int sig) {
    int none = 0;
    g_term.compare_exchange_strong(none, sig);  // the first one is the one the exit shows
    Wake();
}

void OnResize(int) {
    g_resize = 1;
    Wake();
}

void OnSuspend(int) {
    g_suspend = 1;
    Wake();
}

void OnResume(int) {
    g_resume = 1;
    Wake();
}

CrashRescueHook g_crashRescue = nullptr;

// Long enough for a rescue of every level; a rescue stuck on a lock that the
// crash left held ends there.
constexpr unsigned CrashRescueSeconds = 10;

void OnFatal(int sig) {
    if (g_emergency) g_emergency();
    TryCrashRescue();
    signal(sig, SIG_DFL);
    raise(sig);
}

void EachCaught(void (*apply)(int sig, SignalRole role)) {
    for (const SignalRule& rule : SignalTable) apply(rule.signal, rule.role);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) apply(sig, Terminate);
}

void OpenWakePipe() {
    if (g_wake[0] >= 0) return;
    if (pipe2(g_wake, O_CLOEXEC | O_NONBLOCK) != 0) g_wake[0] = g_wake[1] = -1;
}

void UseAltStack() {
    stack_t ss{};
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof g_altStack;
    ss.ss_flags = 0;
    sigaltstack(&ss, nullptr);
}

bool g_jobControl = false;

}  // namespace

std::span<const SignalRule> SignalRules() { return SignalTable; }

SignalRole RoleOfSignal(int sig) {
    for (const SignalRule& rule : SignalTable)
        if (rule.signal == sig) return rule.role;
    if (sig >= SIGRTMIN && sig <= SIGRTMAX) return Terminate;
    return None;
}

void CatchSignals(bool jobControl) {
    OpenWakePipe();
    UseAltStack();
    g_jobControl = jobControl;
    EachCaught([](int sig, SignalRole role) {
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        switch (role) {
            case None: return;
            case Terminate: sa.sa_handler = OnTerminate; break;
            case Fatal:
                sa.sa_handler = OnFatal;
                // The restore sets the terminal's modes even from the background.
                sigaddset(&sa.sa_mask, SIGTTOU);
                // Once only, at once, and on a stack of its own.
                sa.sa_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
                break;
            case Ignore: sa.sa_handler = SIG_IGN; break;
            case Resize: sa.sa_handler = OnResize; break;
            case Suspend: sa.sa_handler = g_jobControl ? OnSuspend : SIG_IGN; break;
            case Resume: sa.sa_handler = OnResume; break;
        }
        sigaction(sig, &sa, nullptr);
    });
}

void ReleaseSignals() {
    EachCaught([](int sig, SignalRole role) {
        if (role != None && role != Ignore) signal(sig, SIG_DFL);
    });
}

int PendingTermination() { return g_term; }

bool TakeResize() { return g_resize.exchange(0) != 0; }
bool TakeSuspend() { return g_suspend.exchange(0) != 0; }
bool TakeResume() { return g_resume.exchange(0) != 0; }

int WaitForOutput(int fd, int timeoutMs) {
    pollfd fds[2] = {{fd, POLLOUT, 0}, {g_wake[0], POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) < 0) return errno == EINTR ? 0 : -1;
    // The flags stay for the key wait; only the wake-up is taken.
    if (fds[1].revents & POLLIN) DrainWake();
    return fds[0].revents;
}

int WaitForInput(int fd, int timeoutMs) {
    // poll skips the negative descriptors.
    pollfd fds[2] = {{fd, POLLIN, 0}, {g_wake[0], POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) < 0) return errno == EINTR ? 0 : -1;
    if (fds[1].revents & POLLIN) DrainWake();
    return fds[0].revents;
}

void EndBySignal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    std::_Exit(128 + sig);  // a signal whose default action does not end the process
}

void SetEmergencyHook(EmergencyHook hook) { g_emergency = hook; }

void SetCrashRescueHook(CrashRescueHook hook) { g_crashRescue = hook; }

void TryCrashRescue() {
    const CrashRescueHook rescue = g_crashRescue;
    if (!rescue) return;
    g_crashRescue = nullptr;
    // A second fault during the rescue ends the program at once.
    for (const SignalRule& rule : SignalTable)
        if (rule.role == Fatal) signal(rule.signal, SIG_DFL);
    signal(SIGALRM, SIG_DFL);
    alarm(CrashRescueSeconds);
    rescue();
    alarm(0);
}

namespace {

// The deadline of the writes made while ending, in monotonic nanoseconds;
// 0 until the first of them.
std::atomic<long long> g_endingBy{0};
static_assert(std::atomic<long long>::is_always_lock_free);

long long NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// "/proc/self/fd/N" without the formatting functions, which a signal
// handler may not call.
void FdPath(int fd, char (&path)[32]) {
    constexpr char prefix[] = "/proc/self/fd/";
    std::size_t n = 0;
    for (; prefix[n]; ++n) path[n] = prefix[n];
    char digits[12];
    std::size_t k = 0;
    unsigned value = static_cast<unsigned>(fd);
    do {
        digits[k++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value && k < sizeof digits);
    while (k) path[n++] = digits[--k];
    path[n] = '\0';
}

}  // namespace

void StartEndingWrites() {
    long long none = 0;
    g_endingBy.compare_exchange_strong(none, NowNs() + EndingWritesMs * 1000000LL);
}

int EndingMsLeft() {
    const long long by = g_endingBy;
    if (by == 0) return EndingWritesMs;
    const long long left = by - NowNs();
    return left <= 0 ? 0 : static_cast<int>((left + 999999) / 1000000);
}

std::size_t WriteWhileEnding(int fd, const char* bytes, std::size_t len) {
    const int saved = errno;
    StartEndingWrites();
    struct stat sb;
    if (len == 0 || fstat(fd, &sb) != 0) {
        errno = saved;
        return 0;
    }
    const bool socket = S_ISSOCK(sb.st_mode);
    // A pipe, a FIFO or a terminal can hold a blocking write for ever. It is
    // opened once more, non-blocking, rather than switched: the description
    // is shared with the shell and whoever else writes to it.
    int out = fd;
    int own = -1;
    int flagsBack = -1;
    if (S_ISFIFO(sb.st_mode) || S_ISCHR(sb.st_mode)) {
        const int flags = fcntl(fd, F_GETFL);
        if (flags >= 0 && !(flags & O_NONBLOCK)) {
            char path[32];
            FdPath(fd, path);
            own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (own >= 0) {
                out = own;
            } else if (errno != ENXIO && fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
                flagsBack = flags;  // no /proc: switched for this write only
            } else {
                errno = saved;  // ENXIO: a FIFO nobody reads any more; else no way not to block
                return 0;
            }
        }
    }
    std::size_t done = 0;
    while (done < len) {
        const ssize_t n = socket ? send(out, bytes + done, len - done, MSG_DONTWAIT | MSG_NOSIGNAL)
                                 : ::write(out, bytes + done, len - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            const int left = EndingMsLeft();
            if (left == 0) break;
            pollfd pfd{out, POLLOUT, 0};
            if (poll(&pfd, 1, left) < 0 && errno != EINTR) break;
            continue;
        }
        break;  // gone (EPIPE, EIO), or full for good
    }
    if (own >= 0) close(own);
    if (flagsBack >= 0) fcntl(fd, F_SETFL, flagsBack);
    errno = saved;
    return done;
}

}  // namespace qs
