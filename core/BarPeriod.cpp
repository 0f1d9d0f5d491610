/*
 * Maps a time to the slot that holds it and to the close that keys its bar. Calendar periods are
 * worked out in whole day numbers and turned back into seconds at the end, while other periods use
 * plain division. The public functions that take a time clamp it first, and the helpers rely on
 * that.
 */
#include "BarPeriod.h"

#include <algorithm>

#include "CivilCalendar.h"

namespace Core {

namespace {

int64_t StartOfDay(int64_t dayNumber)
{
    return dayNumber * kSecondsPerDay;
}

// The first month of the slot of a month, quarter or year period.
int FirstMonthOfSlot(uint32_t period, int month)
{
    switch (period) {
    case kQuarterPeriod:
        // Integer division drops to the quarter's first month: August gives 7 / 3 * 3 + 1 = 7,
        // July.
        return (month - 1) / 3 * 3 + 1;
    case kYearPeriod:
        return 1;
    default:
        return month;
    }
}

int MonthsInSlot(uint32_t period)
{
    return period == kQuarterPeriod ? 3 : period == kYearPeriod ? 12 : 1;
}

// The first day of the month `months` after year/month.
int64_t FirstDayAfterMonths(int64_t year, int month, int months)
{
    // Months are counted in one running number so that a year end carries over: October 2023 plus
    // 3 is 24288, which gives 2024 and month 1.
    const int64_t index = year * 12 + (month - 1) + months;
    return DayNumberOf(FloorDiv(index, 12), static_cast<int>(index - FloorDiv(index, 12) * 12) + 1, 1);
}

int64_t SlotStartDay(uint32_t period, int64_t day)
{
    if (period == kDayPeriod)
        return day;
    if (period == kWeekPeriod)
        return day - WeekdayOfDay(day);
    const CivilDate date = CivilDateOfDay(day);
    return DayNumberOf(date.year, FirstMonthOfSlot(period, date.month), 1);
}

int64_t SlotEndDay(uint32_t period, int64_t day)
{
    if (period == kDayPeriod)
        return day + 1;
    if (period == kWeekPeriod)
        return SlotStartDay(period, day) + 7;
    const CivilDate date = CivilDateOfDay(day);
    return FirstDayAfterMonths(date.year, FirstMonthOfSlot(period, date.month), MonthsInSlot(period));
}

// The day whose close is the key of the calendar slot holding `day`.
int64_t ClosingDay(uint32_t period, int64_t day)
{
    if (period == kDayPeriod)
        return day;
    // For a Saturday this is the day before, so the close may lie earlier than the time asked
    // about.
    if (period == kWeekPeriod)
        return SlotStartDay(period, day) + 5; // Friday
    return SlotEndDay(period, day) - 1;
}

} // namespace

int64_t ClampSeriesTime(int64_t seconds)
{
    return std::clamp(seconds, -kMaxSeriesTime, kMaxSeriesTime);
}

bool IsCalendarPeriod(uint32_t period)
{
    return period == kDayPeriod || period == kWeekPeriod || period == kMonthPeriod || period == kQuarterPeriod ||
           period == kYearPeriod;
}

int64_t BarCloseTime(uint32_t period, int64_t time, int64_t closeOfDay)
{
    time = ClampSeriesTime(time);
    if (period == 0)
        return time;
    if (IsCalendarPeriod(period))
        return StartOfDay(ClosingDay(period, DayNumber(time))) + closeOfDay;
    // A time on a boundary belongs to the next bar: at period 60, 119 closes at 120 but 120 closes
    // at 180.
    return (FloorDiv(time, period) + 1) * period;
}

int64_t SlotCloseOfKey(uint32_t period, int64_t key, int64_t closeOfDay)
{
    key = ClampSeriesTime(key);
    if (IsCalendarPeriod(period))
        return BarCloseTime(period, key, closeOfDay);
    // A period of 0 also returns here, before the division.
    if (period < kDayPeriod)
        return key;
    // Rounding up leaves a key on a boundary in place: at period 172800, 345600 stays and 259200
    // becomes 345600.
    return CeilDiv(key, period) * period;
}

int64_t CalendarSlotStart(uint32_t period, int64_t time)
{
    return StartOfDay(SlotStartDay(period, DayNumber(ClampSeriesTime(time))));
}

int64_t CalendarSlotEnd(uint32_t period, int64_t time)
{
    return StartOfDay(SlotEndDay(period, DayNumber(ClampSeriesTime(time))));
}

} // namespace Core
