#pragma once
// The platform halves of the clocks (ClockWin.cpp, ClockPosix.cpp); the rest
// of the program uses Clock.h and TimeText.h.

#include <cstdint>
#include <ctime>

namespace pando::Utility::Platform {

// The unpinned millisecond tick.
int64_t CounterMilliseconds();

// Local-time breakdown of seconds since 1970, thread-safe; false when the
// time cannot be represented.
bool LocalBreakdown(int64_t seconds, std::tm& out);

} // namespace pando::Utility::Platform
