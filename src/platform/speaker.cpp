#include "platform/speaker.h"

#include <ctime>

#include "platform/keyboard.h"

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
    long long ns = static_cast<long long>(count) * 1000000000LL * 10 / 182;
    timespec ts{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
    while (nanosleep(&ts, &ts) != 0) {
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
