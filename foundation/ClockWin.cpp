#include "PlatformClock.h"

#include <windows.h>

namespace pando::Utility::Platform {

namespace {

// Counts per millisecond (integer division, so on counters that are not a
// multiple of 1000 Hz the clock runs slightly fast).
int64_t CounterDivisor()
{
    static const int64_t divisor = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        const int64_t perMillisecond = frequency.QuadPart / 1000;
        return perMillisecond > 0 ? perMillisecond : 1;
    }();
    return divisor;
}

// Sets the divisor before the entry function; a call from an earlier static
// initialiser sets it on first use instead.
const int64_t g_divisorAtStartUp = CounterDivisor();

} // namespace

int64_t CounterMilliseconds()
{
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart / CounterDivisor();
}

bool LocalBreakdown(int64_t seconds, std::tm& out)
{
    const __time64_t time = seconds;
    return _localtime64_s(&out, &time) == 0;
}

} // namespace pando::Utility::Platform
