/*
 * Answers the clock questions of PlatformClock.h with POSIX calls: the monotonic clock for ticks,
 * localtime_r for local time.
 */
#include "PlatformClock.h"

#include <time.h>

namespace pando::Utility::Platform {

int64_t CounterMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Truncates to whole milliseconds: 2 s and 5999999 ns give 2005.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool LocalBreakdown(int64_t seconds, std::tm& out)
{
    const time_t time = static_cast<time_t>(seconds);
    return localtime_r(&time, &out) != nullptr;
}

} // namespace pando::Utility::Platform
