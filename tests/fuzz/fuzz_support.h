// What every fuzz target shares: a clean program state with scripted keys,
// a key stream decoded from the fuzzer's bytes, and a hard stop on a broken
// invariant (so libFuzzer keeps the input that shows it).
#pragma once
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "model/tables.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qsfuzz {

inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void ResetState() {
    qs::ResetVideo();
    qs::ResetUiState();
    qs::ResetKeyboardState();
    qs::SetScriptMode(true);
    qs::SetInstantWaits(true);
    qs::SetColorScheme(qs::DefaultColors(false));
}

// The keys a user of the forms presses most, so that short inputs reach
// deep states; any other byte value types itself.
inline const std::vector<qs::KeyCode>& KeyAlphabet() {
    using namespace qs;
    static const std::vector<KeyCode> keys = {
        Key::Enter, Key::Esc, Key::Tab, Key::ShiftTab, Key::Up, Key::Down, Key::Left, Key::Right, Key::PgUp, Key::PgDn,
        Key::Home, Key::End, Key::Ins, Key::Del, Key::Backspace, Key::CtrlX, Key::CtrlD, Key::CtrlLeft, Key::CtrlRight,
        Key::F1, Key::F2, Key::AltR, Key::AltI, Key::AltD,
        // The keys that work on a whole script, and the changes view.
        Key::AltL, Key::AltF, Key::AltN, Key::AltU, Key::AltB, Key::AltZ, Key::AltY, Key::F5};
    return keys;
}

inline std::vector<qs::KeyCode> DecodeKeys(const uint8_t* data, size_t size) {
    std::vector<qs::KeyCode> keys;
    const auto& alphabet = KeyAlphabet();
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        if (b < alphabet.size())
            keys.push_back(alphabet[b]);
        else
            keys.push_back(static_cast<qs::KeyCode>(b));
    }
    return keys;
}

}  // namespace qsfuzz
