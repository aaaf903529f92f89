// The PC speaker, realised as the terminal bell.
#pragma once

namespace qs {

// Sounds a tone for a number of timer ticks (1/18.2 s each); frequencies
// below 37 Hz make no sound and return at once. Rings the bell at most once.
void Tone(int frequency, int ticks);

// Waits real time: count timer ticks of 1/18.2 s.
void WaitTicks(int count);

// What the speaker did, for tests; and a switch that makes waits instant.
struct SpeakerLog {
    int tones = 0;
    int lastFrequency = 0;
    int lastTicks = 0;
};
SpeakerLog& Speaker();
void SetInstantWaits(bool on);

using BellBackend = void (*)();
void SetBellBackend(BellBackend backend);

}  // namespace qs
