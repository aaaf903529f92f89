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
struct DecodedKey {
    enum class Kind { Char, Key } kind = Kind::Key;
    int32_t value = 0;   // code point for Char, KeyCode for Key
    bool operator==(const DecodedKey&) const = default;
};

// A sequence the terminal's terminfo entry names, with the key it means.
struct KeySequence {
    std::string bytes;
    KeyCode key = 0;
};

struct KeyDecoder {
    std::vector<KeySequence> table;   // terminfo sequences, tried first
    std::string pending;              // bytes of an incomplete sequence
    int64_t pendingSinceMs = 0;       // arrival time of pending's first byte
    int escDelayMs = 25;              // a lone Esc is Esc after this long
};

void DecoderInit(KeyDecoder& d, std::vector<KeySequence> terminfoTable, int escDelayMs);

// Feeds bytes that arrived at nowMs; appends every key that is complete.
void DecoderFeed(KeyDecoder& d, const char* bytes, size_t n, int64_t nowMs,
                 std::vector<DecodedKey>& out);

// Called when no byte arrived; resolves a pending prefix whose time is up
// (a lone Esc becomes Esc, an unknown sequence is dropped or split sensibly).
void DecoderTimeout(KeyDecoder& d, int64_t nowMs, std::vector<DecodedKey>& out);

// Milliseconds until DecoderTimeout must be called, or -1 when nothing is pending.
int DecoderWaitMs(const KeyDecoder& d, int64_t nowMs);

}  // namespace qs
