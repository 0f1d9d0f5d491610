#include "BarPadding.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

#include "BarPeriod.h"
#include "CivilCalendar.h"
#include "TradingCalendar.h"

namespace Core {

namespace {

// Walks the trading slots from the newest down to the oldest bar and adds
// the missing bars.
class BarSeriesPadder {
public:
    BarSeriesPadder(std::map<int64_t, KLineBar>& bars, uint32_t period, const SeriesCalendar& calendar)
        : bars_(bars), period_(period), calendar_(calendar), todayClose_(calendar.TodayClose()),
          closeOfDay_(calendar.CloseOfDay())
    {
    }

    // Answers the lowest key whose bar it added or moved, INT64_MAX when none.
    int64_t Run()
    {
        if (period_ == 0 || bars_.empty())
            return lowestTouched_;
        oldest_ = ClampSeriesTime(bars_.begin()->first);
        const int64_t newest = ClampSeriesTime(bars_.rbegin()->first);
        upper_ = std::min(todayClose_, std::max(ClampSeriesTime(calendar_.Now()), newest));
        horizon_ = upper_ - kMaxPaddingDays * kSecondsPerDay;
        if (upper_ <= oldest_)
            return lowestTouched_;
        if (IsCalendarPeriod(period_))
            WalkCalendarSlots();
        else if (period_ < kDayPeriod)
            WalkIntradaySlots();
        else
            WalkLongSlots();
        return lowestTouched_;
    }

private:
    int64_t Key(int64_t closeTime) const { return std::min(closeTime, todayClose_); }

    // A slot inside the window: pads it when it has no bar. False once the
    // window is full.
    bool Visit(int64_t key)
    {
        if (!bars_.count(key))
            AddFlatBar(key);
        return ++visited_ < kMaxPaddedSlots;
    }

    // A slot of a day or more: its bar may be held under the close of an
    // earlier day of the slot (the cap of the day it was stored on); that
    // bar moves to the slot's key instead of a flat bar being added.
    bool VisitSlot(int64_t slotStart, int64_t key)
    {
        if (!bars_.count(key)) {
            const auto after = bars_.lower_bound(key);
            if (after != bars_.begin() && std::prev(after)->first > slotStart)
                MoveBar(std::prev(after), key);
            else
                AddFlatBar(key);
        }
        return ++visited_ < kMaxPaddedSlots;
    }

    void MoveBar(std::map<int64_t, KLineBar>::iterator bar, int64_t key)
    {
        lowestTouched_ = std::min({lowestTouched_, bar->first, key});
        auto node = bars_.extract(bar);
        node.key() = key;
        node.mapped().time = key;
        bars_.insert(std::move(node));
    }

    void AddFlatBar(int64_t key)
    {
        auto next = bars_.lower_bound(key);
        if (next == bars_.begin())
            return;
        lowestTouched_ = std::min(lowestTouched_, key);
        const KLineBar& before = std::prev(next)->second;
        KLineBar flat;
        flat.time = key;
        flat.open = flat.high = flat.low = flat.close = before.close;
        flat.aggregate = before.aggregate;
        flat.amplitude = before.amplitude;
        bars_.emplace_hint(next, key, flat);
    }

    // Whether some day in [from, to) is a trading date.
    bool HasTradingDay(int64_t from, int64_t to) const
    {
        if (calendar_.Sessions().empty())
            return false;
        int64_t day = DayStart(from);
        for (int64_t checked = 0; day < to && checked < kMaxPaddingDays; ++checked, day += kSecondsPerDay) {
            if (!calendar_.IsClosedDay(day))
                return true;
        }
        return false;
    }

    // Day, week, month, quarter, year: one slot after another, backwards.
    void WalkCalendarSlots()
    {
        int64_t probe = upper_;
        int64_t key = Key(BarCloseTime(period_, probe, closeOfDay_));
        if (key > upper_) {
            probe = CalendarSlotStart(period_, probe) - 1;
            key = Key(BarCloseTime(period_, probe, closeOfDay_));
        }
        while (key > oldest_ && key >= horizon_) {
            const int64_t slotStart = CalendarSlotStart(period_, probe);
            const int64_t slotEnd = std::min(CalendarSlotEnd(period_, probe), DayStart(key) + kSecondsPerDay);
            if (HasTradingDay(slotStart, slotEnd) && !VisitSlot(slotStart, key))
                return;
            probe = slotStart - 1;
            key = Key(BarCloseTime(period_, probe, closeOfDay_));
        }
    }

    // Periods under a day: the slots (key - period, key] that overlap a
    // session, day by day backwards, skipping closed dates whole.
    void WalkIntradaySlots()
    {
        int64_t previousKey = std::numeric_limits<int64_t>::max();
        const int64_t firstDay = DayStart(std::max(oldest_, horizon_)) - kSecondsPerDay;
        for (int64_t day = DayStart(upper_); day >= firstDay; day -= kSecondsPerDay) {
            if (calendar_.IsClosedDay(day))
                continue;
            for (int64_t key : SessionSlotKeys(day)) {
                if (key > upper_ || key >= previousKey)
                    continue;
                if (key <= oldest_)
                    return;
                previousKey = key;
                if (!Visit(key))
                    return;
            }
        }
    }

    // The keys of the day's slots that overlap a session, newest first.
    std::vector<int64_t> SessionSlotKeys(int64_t day) const
    {
        std::vector<int64_t> keys;
        for (const TradingSession& session : calendar_.Sessions()) {
            if (session.end < session.start)
                continue;
            const int64_t first = FloorDiv(day + session.start, period_) + 1;
            const int64_t last = CeilDiv(day + session.end, period_);
            for (int64_t slot = first; slot <= last; ++slot)
                keys.push_back(Key(slot * period_));
        }
        std::sort(keys.begin(), keys.end(), std::greater<>());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        return keys;
    }

    // Equal slots of a day or more that do not follow the calendar.
    void WalkLongSlots()
    {
        int64_t slot = CeilDiv(upper_, period_);
        if (Key(slot * period_) > upper_)
            --slot;
        for (int64_t key = Key(slot * period_); key > oldest_ && key >= horizon_; key = Key(--slot * period_)) {
            const int64_t slotStart = slot * period_ - period_;
            if (HasTradingDay(slotStart, std::min(slot * period_, DayStart(key) + kSecondsPerDay)) &&
                !VisitSlot(slotStart, key))
                return;
        }
    }

    std::map<int64_t, KLineBar>& bars_;
    const uint32_t period_;
    const SeriesCalendar& calendar_;
    const int64_t todayClose_;
    const int64_t closeOfDay_;
    int64_t oldest_ = 0;
    int64_t upper_ = 0;
    int64_t horizon_ = 0;
    int visited_ = 0;
    int64_t lowestTouched_ = std::numeric_limits<int64_t>::max();
};

} // namespace

int64_t PadBarSeries(std::map<int64_t, KLineBar>& bars, uint32_t period, const SeriesCalendar& calendar)
{
    return BarSeriesPadder(bars, period, calendar).Run();
}

} // namespace Core
