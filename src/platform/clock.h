// Time of day and date, re-read from the system each time so the clock
// never drifts. Tests may pin them.
#pragma once
#include <cstdint>

namespace qs {

struct TimeOfDay {
    int hours = 0, minutes = 0, seconds = 0;
};
struct CalendarDate {
    int year = 0, month = 0, day = 0;
};

TimeOfDay CurrentTimeOfDay();
CalendarDate CurrentDate();

// Monotonic milliseconds, for waits and key timing.
int64_t MonotonicMs();

// Tests: pin the clock (pass nullptr to release it).
void PinClock(const TimeOfDay* time, const CalendarDate* date);

}  // namespace qs
