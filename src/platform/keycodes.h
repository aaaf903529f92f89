// Key codes as the rest of the program sees them: 1-255 are code page 437
// characters (control keys included), negative values are minus the PC scan
// code of an extended key, 0 is a key with neither (Ctrl-Break).
#pragma once
#include <cstdint>

namespace qs {

using KeyCode = int16_t;

namespace Key {
constexpr KeyCode None = 0;
constexpr KeyCode CtrlC = 3;
constexpr KeyCode CtrlD = 4;
constexpr KeyCode Backspace = 8;
constexpr KeyCode Tab = 9;
constexpr KeyCode Enter = 13;
constexpr KeyCode CtrlX = 24;
constexpr KeyCode CtrlZ = 26;
constexpr KeyCode Esc = 27;
constexpr KeyCode Space = 32;

constexpr KeyCode ShiftTab = -15;
constexpr KeyCode AltQ = -16, AltW = -17, AltE = -18, AltR = -19, AltT = -20, AltY = -21, AltU = -22, AltI = -23,
                  AltO = -24, AltP = -25;
constexpr KeyCode AltA = -30, AltS = -31, AltD = -32, AltF = -33, AltG = -34, AltH = -35, AltJ = -36, AltK = -37,
                  AltL = -38;
constexpr KeyCode AltZ = -44, AltX = -45, AltC = -46, AltV = -47, AltB = -48, AltN = -49, AltM = -50;
constexpr KeyCode F1 = -59, F2 = -60, F3 = -61, F4 = -62, F5 = -63, F6 = -64, F7 = -65, F8 = -66, F9 = -67, F10 = -68;
constexpr KeyCode Home = -71, Up = -72, PgUp = -73, Left = -75, Right = -77, End = -79, Down = -80, PgDn = -81,
                  Ins = -82, Del = -83;
constexpr KeyCode ShiftF1 = -84;  // Shift-F1..F10: -84..-93
constexpr KeyCode CtrlF1 = -94;   // Ctrl-F1..F10: -94..-103
constexpr KeyCode AltF1 = -104;   // Alt-F1..F10: -104..-113
constexpr KeyCode CtrlLeft = -115, CtrlRight = -116, CtrlEnd = -117, CtrlPgDn = -118, CtrlHome = -119;
constexpr KeyCode Alt1 = -120;  // Alt-1..Alt-9, Alt-0: -120..-129
constexpr KeyCode CtrlPgUp = -132;
constexpr KeyCode F11 = -133, F12 = -134;
constexpr KeyCode ShiftF11 = -135, ShiftF12 = -136, CtrlF11 = -137, CtrlF12 = -138, AltF11 = -139, AltF12 = -140;
// Text pasted from the desktop (a bracketed paste): no scan code of the PC
// has this number, so no key the editors act on can be taken for it. Its
// text is had from TakePastedText once the key was read.
constexpr KeyCode Paste = -250;
}  // namespace Key

// Scan codes of the Alt-letter combinations, indexed by letter - 'A'.
constexpr KeyCode AltLetterKey(char upper) {
    constexpr KeyCode table[26] = {Key::AltA, Key::AltB, Key::AltC, Key::AltD, Key::AltE, Key::AltF, Key::AltG,
                                   Key::AltH, Key::AltI, Key::AltJ, Key::AltK, Key::AltL, Key::AltM, Key::AltN,
                                   Key::AltO, Key::AltP, Key::AltQ, Key::AltR, Key::AltS, Key::AltT, Key::AltU,
                                   Key::AltV, Key::AltW, Key::AltX, Key::AltY, Key::AltZ};
    return (upper >= 'A' && upper <= 'Z') ? table[upper - 'A'] : Key::None;
}

}  // namespace qs
