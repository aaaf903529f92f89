// The keyboard service: one blocking read per key press. Keys come from the
// terminal, or from a script of keys that tests load. While it waits, the
// service runs the idle hooks (the live clock) and lets the terminal present
// the screen; after every key it runs the key-event hooks (lock indicators).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keycodes.h"

namespace qs {

KeyCode ReadKey();

// Scripted keys. While script mode is on, ReadKey takes keys only from the
// script and throws KeysExhausted when it runs dry, so a test can never hang.
struct KeysExhausted {};
void SetScriptMode(bool on);
void ScriptKeys(const std::vector<KeyCode>& keys);
void ScriptText(std::string_view cp437);  // each byte one character key
void ClearScriptedKeys();
// From now on a script that runs dry ends the program from outside, as that
// signal would (TerminalGone), instead of throwing KeysExhausted.
void ScriptEndBySignal(int signal);
size_t ScriptedKeysLeft();

// A bracketed paste arrives as one Key::Paste. Its text, in code page 437,
// one string a pasted line, without the line ends and with nothing in it
// that could act as a key, is queued with it, and is had once the key is
// read: whoever reads a Key::Paste and does not take it loses nothing else.
using PastedText = std::vector<std::string>;
void QueuePastedText(PastedText lines);
void ScriptPaste(PastedText lines);  // tests: the key and its text
const PastedText& LastPastedText();

using Hook = void (*)();
void AddIdleHook(Hook hook);
void RemoveIdleHook(Hook hook);
void RunIdleHooks();
// Work that may wait until the screen is up and nobody types: one step does
// a bounded piece and returns true while more is left. The terminal runs a
// step only when no key is waiting, so a key never waits for more than one
// step; scripted keys (tests) run all of it before the next key. Pieces of
// work added while others are pending run after them, in turn; one that is
// pending already is not added twice.
using WorkStep = bool (*)();
void AddBackgroundWork(WorkStep step);
bool BackgroundWorkPending();
void RunBackgroundStep();
void AddKeyEventHook(Hook hook);
void RemoveKeyEventHook(Hook hook);
void RunKeyEventHooks();

// The terminal registers its reader here.
using KeyBackend = KeyCode (*)();
void SetKeyBackend(KeyBackend backend);

// Lock-key states. Insert is the keyboard's own toggle, flipped by Ins.
struct LockStates {
    bool caps = false;
    bool num = false;
    bool ins = false;
    bool operator==(const LockStates&) const = default;
};
// A backend that can read the real Caps/Num states (the Linux console) sets this.
using LockReader = bool (*)(LockStates& states);
void SetLockReader(LockReader reader);
LockStates CurrentLockStates();
void ResetKeyboardState();

}  // namespace qs
