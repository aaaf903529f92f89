// The signals the program catches and what each means to it. A full-screen
// program ended by a signal's default action would leave the terminal raw,
// with a hidden cursor, on the alternate screen; so every signal whose
// default action ends the process is caught. The handlers only set flags and
// wake the key wait; the program acts on the flags itself.
#pragma once
#include <cstddef>
#include <span>

namespace qs {

enum class SignalRole {
    None,       // left at its default action
    Terminate,  // end through the normal way out, then end by the signal again
    Fatal,      // the program cannot go on: the terminal is given back from the handler
    Ignore,     // the failing call reports it instead (EPIPE, EFBIG)
    Resize,     // the window changed size
    Suspend,    // Ctrl-Z from the job-control shell
    Resume,     // continued after a stop
};

struct SignalRule {
    int signal;
    SignalRole role;
};

// The named signals; the real-time signals, whose numbers are known only at
// run time, all Terminate.
std::span<const SignalRule> SignalRules();
SignalRole RoleOfSignal(int sig);

// Installs the handlers. Suspend is caught only with job control, else
// ignored: without a shell to come back to, a stop would hang the program.
// Safe to call again.
void CatchSignals(bool jobControl);

// Default actions again for every caught signal; the ignored ones stay
// ignored, since the files written after the terminal is given back (the
// rescue of unsaved edits) need them ignored as much.
void ReleaseSignals();

// The first termination signal that arrived since the handlers were
// installed, or 0. It stays set: the program is on its way out.
int PendingTermination();

// Whether the signal arrived since the last call; clears it.
bool TakeResize();
bool TakeSuspend();
bool TakeResume();

// Waits until fd (none when negative) has something to read, a caught signal
// arrives, or timeoutMs pass (negative: no limit). A signal that arrived after
// its flag was last looked at ends the wait at once too. Returns the poll
// events of fd (0 when the wait ended without any), or -1 when the wait
// itself failed.
int WaitForInput(int fd, int timeoutMs);
// The same for room to write to fd.
int WaitForOutput(int fd, int timeoutMs);

// Ends the process by the signal, with its default action, so the exit
// status shows it.
[[noreturn]] void EndBySignal(int sig);

// Called by the fatal-signal handler, on its own stack, before the signal is
// raised again; may use only async-signal-safe calls.
using EmergencyHook = void (*)();
void SetEmergencyHook(EmergencyHook hook);

// Called once by the fatal-signal handler after the emergency hook (the
// terminal is given back by then), to try to save unsaved work: a crash
// need not lose the edits. It may do anything, but it runs after a fault:
// every fatal signal ends the program at once while it runs, and so does a
// rescue that hangs for 10 s. nullptr: none.
using CrashRescueHook = void (*)();
void SetCrashRescueHook(CrashRescueHook hook);
// Runs the hook as the handler does, once; for the other ways a program
// ends on a fault (an exception nobody caught).
void TryCrashRescue();

// --- Writes made while ending ------------------------------------------------
// Whatever the program writes on its way out (the strings that give the
// terminal back, its messages on stderr) must not hold the way out: a
// terminal that stopped reading or a standard error that is a full pipe
// nobody reads would otherwise keep the process from ending. So those
// writes never block, and all of them share one deadline, which starts with
// the first: together they wait at most EndingWritesMs for room, and what
// does not get through by then is dropped.
constexpr int EndingWritesMs = 400;
// Starts the deadline, once; every ending write does so itself.
void StartEndingWrites();
// Milliseconds left until the deadline (0 once it passed); EndingWritesMs
// before it started.
int EndingMsLeft();
// Writes the bytes to fd as far as it takes them by the deadline. The
// description fd shares with other processes stays as it is: a pipe, FIFO
// or terminal is written through a non-blocking description of its own, a
// socket with a non-blocking send, a file directly. Only async-signal-safe
// calls, so the fatal-signal handler may use it. Returns the bytes written.
std::size_t WriteWhileEnding(int fd, const char* bytes, std::size_t len);

}  // namespace qs
