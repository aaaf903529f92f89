/*
 * Turns key presses, live or scripted, into one stream of codes, with all state in a single shared
 * object that the free functions reach through K(). A read takes its key from the script or the
 * backend, updates the Insert toggle and the current paste text, then runs the key-event hooks
 * before returning. Paste texts wait in their own queue and are matched to Key::Paste codes purely
 * by order, so each text must be queued along with its key.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <deque>

#include "platform/terminal.h"

namespace qs {

namespace {

struct KeyboardState {
    bool scriptMode = false;
    std::deque<KeyCode> script;
    std::vector<Hook> idleHooks;
    std::vector<Hook> keyHooks;
    KeyBackend backend = nullptr;
    std::deque<WorkStep> work;
    LockReader lockReader = nullptr;
    bool insToggle = false;
    int endSignal = 0;  // the script ends as if this signal had arrived
    // The texts of the pastes queued with their Key::Paste, and the one of
    // the paste read last.
    std::deque<PastedText> pastes;
    PastedText pasted;
};

// Built on the first call, so code that registers hooks during static initialization already finds
// a live object.
KeyboardState& K() {
    static KeyboardState state;
    return state;
}

void AddHook(std::vector<Hook>& list, Hook h) {
    if (std::find(list.begin(), list.end(), h) == list.end()) list.push_back(h);
}
void RemoveHook(std::vector<Hook>& list, Hook h) { list.erase(std::remove(list.begin(), list.end(), h), list.end()); }

}  // namespace

KeyCode ReadKey() {
    KeyboardState& k = K();
    KeyCode key = Key::None;
    // With no backend set the script is used even when script mode is off, so a null pointer is
    // never called.
    if (k.scriptMode || !k.backend) {
        if (k.script.empty()) {
            if (k.endSignal) throw TerminalGone{k.endSignal};
            throw KeysExhausted{};
        }
        while (BackgroundWorkPending()) RunBackgroundStep();
        RunIdleHooks();
        key = k.script.front();
        k.script.pop_front();
    } else {
        key = k.backend();
    }
    // Flipped before the key-event hooks run, so that CurrentLockStates gives them the new state.
    if (key == Key::Ins) k.insToggle = !k.insToggle;
    if (key == Key::Paste) {
        // Cleared first, so a Key::Paste with no queued text yields an empty paste, not the
        // previous one.
        k.pasted.clear();
        if (!k.pastes.empty()) {
            k.pasted = std::move(k.pastes.front());
            k.pastes.pop_front();
        }
    }
    RunKeyEventHooks();
    return key;
}

void SetScriptMode(bool on) { K().scriptMode = on; }

void ScriptKeys(const std::vector<KeyCode>& keys) {
    for (KeyCode key : keys) K().script.push_back(key);
}

void ScriptText(std::string_view cp437) {
    // Without the uint8_t step a signed char would turn byte 0xE9 into -23, which is Key::AltI,
    // instead of 233.
    for (char c : cp437) K().script.push_back(static_cast<KeyCode>(static_cast<uint8_t>(c)));
}

void ClearScriptedKeys() {
    K().script.clear();
    K().pastes.clear();
}

void QueuePastedText(PastedText lines) { K().pastes.push_back(std::move(lines)); }

void ScriptPaste(PastedText lines) {
    K().script.push_back(Key::Paste);
    QueuePastedText(std::move(lines));
}

const PastedText& LastPastedText() { return K().pasted; }
void ScriptEndBySignal(int signal) { K().endSignal = signal; }
size_t ScriptedKeysLeft() { return K().script.size(); }

void AddIdleHook(Hook hook) { AddHook(K().idleHooks, hook); }

void AddBackgroundWork(WorkStep step) {
    std::deque<WorkStep>& work = K().work;
    if (std::find(work.begin(), work.end(), step) == work.end()) work.push_back(step);
}
bool BackgroundWorkPending() { return !K().work.empty(); }
void RunBackgroundStep() {
    std::deque<WorkStep>& work = K().work;
    if (work.empty()) return;
    // Off the queue while it runs, so that work it adds goes after the rest.
    const WorkStep step = work.front();
    work.pop_front();
    // An unfinished step returns to the front: with A and B queued, an A that adds C and returns
    // true leaves A, B, C.
    if (step() && std::find(work.begin(), work.end(), step) == work.end()) work.push_front(step);
}
void RemoveIdleHook(Hook hook) { RemoveHook(K().idleHooks, hook); }
void RunIdleHooks() {
    auto hooks = K().idleHooks;  // a hook may remove itself
    for (Hook h : hooks) h();
}
void AddKeyEventHook(Hook hook) { AddHook(K().keyHooks, hook); }
void RemoveKeyEventHook(Hook hook) { RemoveHook(K().keyHooks, hook); }
void RunKeyEventHooks() {
    // Iterates over a copy, so hooks added or removed meanwhile count only from the next run.
    auto hooks = K().keyHooks;
    for (Hook h : hooks) h();
}

void SetKeyBackend(KeyBackend backend) { K().backend = backend; }
void SetLockReader(LockReader reader) { K().lockReader = reader; }

LockStates CurrentLockStates() {
    LockStates s;
    if (K().lockReader) K().lockReader(s);
    // Set after the reader has run, so the toggle kept here overrides whatever it stored in ins.
    s.ins = K().insToggle;
    return s;
}

void ResetKeyboardState() {
    KeyboardState& k = K();
    k.script.clear();
    k.pastes.clear();
    k.pasted.clear();
    k.endSignal = 0;
    k.idleHooks.clear();
    k.keyHooks.clear();
    k.insToggle = false;
}

}  // namespace qs
