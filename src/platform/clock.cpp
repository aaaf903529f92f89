#include "platform/clock.h"

#include <ctime>
#include <optional>

namespace qs {

namespace {
std::optional<TimeOfDay> g_pinnedTime;
std::optional<CalendarDate> g_pinnedDate;

std::tm LocalNow() {
    // clock_gettime rather than time(): time() reads a coarse clock that can
    // lag the second boundary the idle wait sleeps until.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::time_t now = ts.tv_sec;
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}
}  // namespace

TimeOfDay CurrentTimeOfDay() {
    if (g_pinnedTime) return *g_pinnedTime;
    std::tm tm = LocalNow();
    return {tm.tm_hour, tm.tm_min, tm.tm_sec};
}

CalendarDate CurrentDate() {
    if (g_pinnedDate) return *g_pinnedDate;
    std::tm tm = LocalNow();
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void PinClock(const TimeOfDay* time, const CalendarDate* date) {
    g_pinnedTime = time ? std::optional<TimeOfDay>(*time) : std::nullopt;
    g_pinnedDate = date ? std::optional<CalendarDate>(*date) : std::nullopt;
}

}  // namespace qs
