/*
 * Sorts key codes into sets, turns them into strings and keeps the three lock indicators on the
 * screen current. KeyInSet tries the named keys before the classes. The indicators share one
 * state, g_locks: LockKeyDisplay fills it and hooks DrawLocks into key events and idle time, and
 * DrawLocks does nothing until that has happened.
 */
#include "ui/keys.h"

#include "ui/listwin.h"

#include "platform/keyboard.h"
#include "ui/screen.h"

namespace qs {

namespace {

// The index in this table is the bit number in KeyBit, so both must keep the same order:
// Key::Enter at index 21 answers to 1u << 21.
constexpr KeyCode NamedKeys[24] = {
    Key::Home, Key::End,   Key::CtrlHome, Key::CtrlEnd,   Key::PgUp,      Key::PgDn,  Key::CtrlPgUp, Key::CtrlPgDn,
    Key::Left, Key::Right, Key::CtrlLeft, Key::CtrlRight, Key::Up,        Key::Down,  Key::Tab,      Key::ShiftTab,
    Key::Ins,  Key::Del,   Key::None,     Key::CtrlC,     Key::Backspace, Key::Enter, Key::CtrlX,    Key::Esc};

bool IsFunctionKey(KeyCode key) {
    return (key <= -59 && key >= -68) || (key <= -84 && key >= -113) || (key <= -133 && key >= -140);
}

struct LockDisplay {
    bool running = false;
    int row = 25, col = 55, attr = 0x07;
    bool drawn = false;
    LockStates last;
};
LockDisplay g_locks;

void DrawLocks() {
    if (!g_locks.running) return;
    LockStates now = CurrentLockStates();
    if (g_locks.drawn && now == g_locks.last) return;
    g_locks.last = now;
    g_locks.drawn = true;
    auto word = [](bool on) { return on ? "ON  " : "OFF "; };
    PrintAt(g_locks.row, g_locks.col, word(now.caps), g_locks.attr);
    PrintAt(g_locks.row, g_locks.col + 10, word(now.num), g_locks.attr);
    PrintAt(g_locks.row, g_locks.col + 20, word(now.ins), g_locks.attr);
}

}  // namespace

bool KeyInSet(KeyCode key, KeySet set) {
    for (int bit = 0; bit < 24; ++bit)
        if (NamedKeys[bit] == key) return (set >> bit) & 1u;
    // Only keys without a bit of their own get this far. Function keys are negative too, so they
    // must be tested before the OtherExtended class. A digit such as '5' fits no class and is
    // refused whatever the set holds.
    int cls = -1;
    if (key >= 1 && key <= 31)
        cls = 24;
    else if (IsFunctionKey(key))
        cls = 25;
    else if (key < 0)
        cls = 26;
    else if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z'))
        cls = 27;
    if (cls < 0) return false;
    return (set >> cls) & 1u;
}

std::string KeyToString(KeyCode key) {
    if (key == 0) return {};
    if (key > 0) return std::string(1, static_cast<char>(key & 0xFF));
    // The braces build the string from two characters, so the NUL is kept: -59 gives NUL and ';'.
    return std::string{'\0', static_cast<char>(-key)};
}

KeyCode GetKey() {
    const KeyCode key = ReadKey();
    // A notice says why the last key did nothing; the next one ends it.
    ClearNotice();
    return key;
}

void LockKeyDisplay(int row, int col, int attr, int on) {
    if (on == 1) {
        g_locks.row = row;
        g_locks.col = col;
        g_locks.attr = attr;
        g_locks.running = true;
        // Makes DrawLocks print at the new place even when the lock states equal those last drawn.
        g_locks.drawn = false;
        DrawLocks();
        AddKeyEventHook(&DrawLocks);
        // The Linux console's lock keys change without a key reaching us.
        AddIdleHook(&DrawLocks);
    } else if (on == 0) {
        g_locks.running = false;
        RemoveKeyEventHook(&DrawLocks);
        RemoveIdleHook(&DrawLocks);
    }
}

}  // namespace qs
