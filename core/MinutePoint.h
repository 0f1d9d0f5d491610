#pragma once
// One point of the time-share chart. Points built from ticks carry the
// seconds of the day at which their minute starts.

#include <cstdint>

namespace Core {

struct MinutePoint {
    int64_t time = 0;
    double price = 0;
    double averagePrice = 0;
    uint32_t volume = 0;

    bool operator==(const MinutePoint&) const = default;
};

} // namespace Core
