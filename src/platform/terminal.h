// Presents the cell buffer on the user's terminal and reads keys from it,
// with the terminal's modes set through termios and its strings taken from
// the terminfo library. The terminal is always given back as it was found: on a
// normal exit, on a termination signal, on a fatal signal (a stack overflow
// too), on an uncaught exception, and while the program is suspended; after a
// stop from outside it is taken up again, in raw mode and drawn anew.
#pragma once
#include <string>
#include <string_view>

namespace qs {

// Thrown out of the key wait when the terminal went away or a termination
// signal arrived, so the program unwinds and ends cleanly.
struct TerminalGone {
    int signal = 0;  // the signal that ended us, or 0 when the terminal vanished
};

// Both standard input and standard output are terminals.
bool OnTerminal();

// Takes over the terminal (alternate screen, raw keys), using its colours
// when it has them and colours is true. False with a reason when that is not
// possible (not a terminal, an unknown terminal type, one that cannot place
// the cursor); nothing is changed then.
bool TerminalStart(std::string& reason, bool colours);

// Gives the terminal back; safe to call more than once.
void TerminalStop();

// Whether a termination cut an update that the terminal did not take (it
// does not read: a stalled link, a paused terminal). TerminalGiveBackAtOnce
// then sends only the strings that give it back, puts the modes back and
// ends as TerminalStop does. Either way, what they write while the program
// ends never blocks and waits for room only within the one deadline of the
// writes made while ending (see WriteWhileEnding).
bool TerminalOutputCut();
void TerminalGiveBackAtOnce();
// Writes the text to stderr, unbuffered, as a write made while ending: only
// what stderr takes by that deadline.
void TerminalReport(std::string_view text);

bool TerminalActive();

// The terminal shows colours (it has them and they were asked for).
bool TerminalHasColours();

// Draws what changed in the cell buffer since the last call.
void TerminalPresent();

// Forgets what the terminal shows, so the next present draws everything.
void TerminalInvalidate();

// Reads one key from the user's own terminal without taking it over (used
// before the screen is set up); returns at once when not on a terminal. A
// termination signal ends the wait too: the terminal's mode is put back and
// the signal returned (0 when a key ended the wait).
int WaitForAnyKeyRaw();

}  // namespace qs
