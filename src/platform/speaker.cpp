#include "platform/speaker.h"

#include <cstdint>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/signals.h"

namespace qs {

namespace {
SpeakerLog g_log;
bool g_instant = false;
BellBackend g_bell = nullptr;
}  // namespace

SpeakerLog& Speaker() { return g_log; }
void SetInstantWaits(bool on) { g_instant = on; }
void SetBellBackend(BellBackend backend) { g_bell = backend; }

void WaitTicks(int count) {
    if (count <= 0 || g_instant) return;
    // 1/18.2 s per tick, i.e. about 54.9 ms.
    const int64_t end = MonotonicMs() + static_cast<int64_t>(count) * 10000 / 182;
    // A program asked to end does not first sit out its beeps.
    while (!PendingTermination()) {
        const int64_t left = end - MonotonicMs();
        if (left <= 0) return;
        WaitForInput(-1, static_cast<int>(left));
    }
}

void Tone(int frequency, int ticks) {
    if (frequency < 37) return;
    ++g_log.tones;
    g_log.lastFrequency = frequency;
    g_log.lastTicks = ticks;
    if (g_bell) g_bell();
    WaitTicks(ticks);
}

}  // namespace qs
