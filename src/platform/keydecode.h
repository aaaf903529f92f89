// Turns the bytes a terminal sends into keys. A pure function of the bytes
// and the time they arrived, so tables of real sequences can test it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keycodes.h"

namespace qs {

// What one decoded key press is: a Unicode character (still to be mapped to
// code page 437 by the caller) or a PC key code (negative extended keys, and
// the control characters Enter, Esc, Tab, Backspace, Ctrl-letters as 1..31).
// PC scan codes of further extended keys that terminals can report: the
// decoder gives them so that such a key stays "some other extended key"
// instead of passing for a key the editor acts on.
namespace Key {
constexpr KeyCode CtrlAt = -3;  // Ctrl-2 / Ctrl-Space: the NUL byte
constexpr KeyCode AltBackspace = -14;
constexpr KeyCode AltMinus = -130, AltEquals = -131;
constexpr KeyCode CtrlUp = -141, CtrlDown = -145, CtrlIns = -146, CtrlDel = -147;
constexpr KeyCode AltHome = -151, AltUp = -152, AltPgUp = -153, AltLeft = -155, AltRight = -157, AltEnd = -159,
                  AltDown = -160, AltPgDn = -161, AltIns = -162, AltDel = -163;
}  // namespace Key

struct DecodedKey {
    enum class Kind { Char, Key, Paste } kind = Kind::Key;
    int32_t value = 0;      // code point for Char, KeyCode for Key
    std::string text = {};  // Paste: the bytes between the paste's marks, as sent (UTF-8)
    bool operator==(const DecodedKey&) const = default;
};

// A sequence the terminal's terminfo entry names, with the key it means.
struct KeySequence {
    std::string bytes;
    KeyCode key = 0;
};

struct KeyDecoder {
    std::vector<KeySequence> table;  // terminfo sequences, tried first
    std::string pending;             // bytes of an incomplete sequence
    int64_t pendingSinceMs = 0;      // arrival time of pending's first byte
    int64_t unwatchedSinceMs = -1;   // the last feed, until the reader looks again
    int escDelayMs = 25;             // a lone Esc is Esc after this long
    // A bracketed paste between its start and its end mark: every byte is
    // text, none a key. Cut short when the end mark does not come.
    bool inPaste = false;
    std::string pasted;
    int64_t pasteLastMs = 0;
};

// Longest paste taken whole, and how long a paste may pause before what came
// is taken as all of it (a terminal that lost the end mark must not swallow
// every key that follows).
constexpr size_t MaxPasteBytes = 1 << 20;
constexpr int PasteGapMs = 1000;

void DecoderInit(KeyDecoder& d, std::vector<KeySequence> terminfoTable, int escDelayMs);

// Feeds bytes that arrived at nowMs; appends every key that is complete.
void DecoderFeed(KeyDecoder& d, const char* bytes, size_t n, int64_t nowMs, std::vector<DecodedKey>& out);

// The reader looks at the input again at nowMs, after keys of the last
// feed were acted on. The time spent on them does not count against what is
// pending: bytes that come next may have been waiting all along, and an
// escape sequence cut by a full read must not become a lone Esc.
void DecoderWatchFrom(KeyDecoder& d, int64_t nowMs);

// Called when no byte arrived; resolves a pending prefix whose time is up
// (a lone Esc becomes Esc, an unknown sequence is dropped or split sensibly).
void DecoderTimeout(KeyDecoder& d, int64_t nowMs, std::vector<DecodedKey>& out);

// The PC code of a key pressed with the modifiers of an xterm modifier
// parameter (1 none, 2 Shift, 3 Alt, 5 Ctrl, sums of their bits + 1). Like
// the PC BIOS, Alt wins over Ctrl and Ctrl over Shift; a key without such a
// form (Shift-Left, Ctrl-Tab) stays the plain key.
KeyCode ApplyKeyModifier(KeyCode base, int xtermModifier);

// Milliseconds until DecoderTimeout must be called, or -1 when nothing is pending.
int DecoderWaitMs(const KeyDecoder& d, int64_t nowMs);

}  // namespace qs
