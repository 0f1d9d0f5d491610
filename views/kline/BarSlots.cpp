#include "views/kline/BarSlots.h"
#include "views/kline/SaturatedInt.h"

#include <algorithm>
#include <climits>

namespace Views {

int BarSlots::BarAt(int x) const
{
    const float slots = static_cast<float>(static_cast<double>(x) - left_) / width_;
    return SaturatedInt(static_cast<double>(slots + static_cast<float>(firstBar_)));
}

int BarSlots::CentreOf(int bar) const
{
    const float offset = static_cast<float>(static_cast<double>(bar) - firstBar_) * width_ + width_ * 0.5f;
    int x = SaturatedInt(static_cast<double>(left_) + SaturatedInt(static_cast<double>(offset)));
    if (width_ < 1.0f)
        return x;
    // A slot of one pixel or more holds a pixel of its own; the middle,
    // truncated, may lie just before it.
    for (int step = 0; step < 2 && x < INT_MAX && BarAt(x) < bar; ++step)
        ++x;
    for (int step = 0; step < 2 && x > INT_MIN && BarAt(x) > bar; ++step)
        --x;
    return x;
}

int BarSlots::SlotsReached(int plotWidth) const
{
    if (plotWidth <= 0 || !(width_ > 0.0f))
        return 0;
    const long long last = static_cast<long long>(BarAt(SaturatedInt(static_cast<double>(left_) + plotWidth - 1)));
    return static_cast<int>(std::clamp<long long>(last - firstBar_ + 1, 0, INT_MAX));
}

}  // namespace Views
