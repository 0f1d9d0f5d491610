#include "views/kline/VolumeMaximum.h"

#include <algorithm>

namespace Views {

int VolumeMaximum::Update(const std::vector<Core::KLineBar>& bars, size_t firstChanged)
{
    if (firstChanged < settledCount_ || bars.size() < settledCount_) {
        settled_ = 0;
        settledCount_ = 0;
    }
    // The newest bar may still change: it stays out of the settled maximum.
    const size_t settling = bars.empty() ? 0 : bars.size() - 1;
    for (; settledCount_ < settling; ++settledCount_) {
        settled_ = std::max(settled_, bars[settledCount_].volume);
        ++barsRead;
    }
    uint32_t largest = settled_;
    if (!bars.empty()) {
        largest = std::max(largest, bars.back().volume);
        ++barsRead;
    }
    value_ = KLineGeometry::VolumeScaleTop(largest);
    return value_;
}

}  // namespace Views
