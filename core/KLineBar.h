#pragma once
// One K-line bar; its time is the close time of its period and its key in the
// bar map. Amplitude is in percent.

#include <cstdint>

namespace Core {

struct KLineBar {
    int64_t time = 0;
    double open = 0;
    double close = 0;
    double high = 0;
    double low = 0;
    uint32_t volume = 0;
    double amount = 0;
    double changeRatio = 0;
    double aggregate = 0;
    double amplitude = 0;

    bool operator==(const KLineBar&) const = default;
};

} // namespace Core
