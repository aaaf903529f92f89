// Keys as the forms see them: GetKey, key sets, and the lock-key indicators.
#pragma once
#include <cstdint>
#include <string>

#include "platform/keycodes.h"
#include "platform/speaker.h"

namespace qs {

// A set of 24 named keys (bits 0-23) and four classes of the other codes.
using KeySet = uint32_t;

namespace KeyBit {
// clang-format off
constexpr KeySet Home = 1u << 0, End = 1u << 1, CtrlHome = 1u << 2, CtrlEnd = 1u << 3,
                 PgUp = 1u << 4, PgDn = 1u << 5, CtrlPgUp = 1u << 6, CtrlPgDn = 1u << 7,
                 Left = 1u << 8, Right = 1u << 9, CtrlLeft = 1u << 10, CtrlRight = 1u << 11,
                 Up = 1u << 12, Down = 1u << 13, Tab = 1u << 14, ShiftTab = 1u << 15,
                 Ins = 1u << 16, Del = 1u << 17, NoKey = 1u << 18, CtrlC = 1u << 19,
                 Backspace = 1u << 20, Enter = 1u << 21, CtrlX = 1u << 22, Esc = 1u << 23,
                 OtherControl = 1u << 24, FunctionKeys = 1u << 25, OtherExtended = 1u << 26,
                 Letters = 1u << 27;
// clang-format on
}  // namespace KeyBit

// True when the key belongs to the set (the first matching named key decides;
// otherwise its class does; codes in no class are never members).
bool KeyInSet(KeyCode key, KeySet set);

// Empty for 0, the character for 1..255, NUL + scan code for an extended key.
std::string KeyToString(KeyCode key);

// Waits for the next key press.
KeyCode GetKey();

// The three lock indicators ("ON  "/"OFF ") at col, col+10, col+20; switch
// 1 starts them, 0 stops the updates and leaves the last words.
void LockKeyDisplay(int row, int col, int attr, int on);

// The short refusal click used everywhere.
inline void Beep() { Tone(4096, 1); }

}  // namespace qs
