#pragma once
// The program's millisecond clock and wall clock.
//
// GetMilliseconds is the time base of the server clock, the heartbeat, request
// time stamps and every refresh limit. Tests can pin it (and the wall clock)
// to a value of their own; nothing else ever sets them.

#include <cstdint>

namespace pando::Utility {

// 64-bit millisecond tick of the performance counter (monotonic).
int64_t GetMilliseconds();

// Seconds since 1970 from the computer clock.
int64_t CurrentTime();

// Test hooks: while pinned, the clocks return the pinned values.
void PinMilliseconds(int64_t milliseconds);
void UnpinMilliseconds();
void PinCurrentTime(int64_t seconds);
void UnpinCurrentTime();

// Pins both clocks for the lifetime of the object (tests only).
class ScopedClockPin {
public:
    ScopedClockPin(int64_t milliseconds, int64_t seconds);
    ~ScopedClockPin();
    ScopedClockPin(const ScopedClockPin&) = delete;
    ScopedClockPin& operator=(const ScopedClockPin&) = delete;
};

} // namespace pando::Utility
