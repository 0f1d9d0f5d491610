// Views::TimeShare::MinuteBarSlots: where the time-share page draws its
// one-minute bars (the indicators computed over them): each bar in the slot
// of its minute on the time axis, the slot the price line draws that minute
// in. A bar's key is the end of its minute; the minute opened by a trade in
// a session's last second (key one minute past the end) shares the slot of
// the session's last minute. Only the bars of the newest bar's day have
// slots; quiet minutes and the midday break leave slots without a bar.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "core/KLineBar.h"
#include "views/chart/TimeShareGeometry.h"

namespace Views::TimeShare {

class MinuteBarSlots {
public:
    MinuteBarSlots() = default;
    MinuteBarSlots(const std::map<int64_t, Core::KLineBar>& bars, const TimeAxis& axis);

    // The slot of the bar (its index in time order); -1 when it is not drawn.
    int SlotOf(int bar) const;
    // The bar of the minute in the slot, else the newest bar before it; the
    // first bar when none is older; -1 without bars.
    int BarAt(int slot) const;
    // The bars that may have a slot: [FirstBar(), EndBar()).
    int FirstBar() const { return firstBar_; }
    int EndBar() const { return firstBar_ + static_cast<int>(slots_.size()); }

private:
    int firstBar_ = 0;
    std::vector<int> slots_;  // of the bars from firstBar_ on
};

}  // namespace Views::TimeShare
