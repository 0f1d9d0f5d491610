// The benchmarks' clock: milliseconds from a point of the steady clock.
#pragma once

#include <chrono>

namespace Benchmarks {

inline double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace Benchmarks
