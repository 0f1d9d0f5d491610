/*
 * Gives the newest day's one-minute bars their minute slots once, at construction; lookups then go
 * from bar to slot by offset and from slot to bar by searching that list, without touching the map
 * again.
 */
#include "views/chart/MinuteBarSlots.h"

#include <algorithm>
#include <iterator>

#include "core/CivilCalendar.h"

namespace Views::TimeShare {

MinuteBarSlots::MinuteBarSlots(const std::map<int64_t, Core::KLineBar>& bars, const TimeAxis& axis)
{
    if (bars.empty())
        return;
    const int64_t day = Core::FloorDiv(bars.rbegin()->first, Core::kSecondsPerDay);
    auto first = bars.end();
    while (first != bars.begin() && Core::FloorDiv(std::prev(first)->first, Core::kSecondsPerDay) == day)
        --first;
    firstBar_ = static_cast<int>(bars.size()) - static_cast<int>(std::distance(first, bars.end()));
    // With a first session of 34200 to 41400, the key 41460 is clamped to 41400 and gets slot 119.
    for (auto bar = first; bar != bars.end(); ++bar)
        slots_.push_back(axis.MinuteSlotEndingAt(axis.ClampToSessions(bar->first - day * Core::kSecondsPerDay)));
}

int MinuteBarSlots::SlotOf(int bar) const
{
    if (bar < firstBar_ || bar >= EndBar())
        return -1;
    return slots_[static_cast<size_t>(bar - firstBar_)];
}

int MinuteBarSlots::BarAt(int slot) const
{
    if (slots_.empty())
        return -1;
    // Searched from the newest, so of bars sharing a slot the last wins.
    for (size_t i = slots_.size(); i-- > 0;) {
        if (slots_[i] >= 0 && slots_[i] <= slot)
            return firstBar_ + static_cast<int>(i);
    }
    // No bar of the day at or before the slot: the day before ends with the
    // newest older one.
    return std::max(firstBar_ - 1, 0);
}

}  // namespace Views::TimeShare
