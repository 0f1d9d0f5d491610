#pragma once
// The K-line periods and the close time of the bar that holds a time. A bar
// is keyed by the close time of its period: sub-day periods close at the
// next multiple of the period, a day at the day's close, a week at the
// Friday close of its Sunday-to-Saturday week, a month, a quarter and a year
// at the close of their last calendar day.

#include <cstdint>

namespace Core {

constexpr uint32_t kMinutePeriod = 60;
constexpr uint32_t kDayPeriod = 86400;
constexpr uint32_t kWeekPeriod = 604800;
constexpr uint32_t kMonthPeriod = 2592000;
constexpr uint32_t kQuarterPeriod = 7776000;
constexpr uint32_t kYearPeriod = 31104000;

// Times beyond this many seconds from 1970 are taken as this value (the
// server clock's own limit), so that no bar arithmetic can overflow.
constexpr int64_t kMaxSeriesTime = 1'000'000'000'000;
int64_t ClampSeriesTime(int64_t seconds);

// Day, week, month, quarter and year bars follow the calendar; every other
// period cuts time into equal slots counted from 1970.
bool IsCalendarPeriod(uint32_t period);

// The close time of the bar of `period` seconds that holds `time`;
// closeOfDay is the end of the day's last session in seconds of the day.
// A period of 0 has no bars: the time itself is returned.
int64_t BarCloseTime(uint32_t period, int64_t time, int64_t closeOfDay);

// The close time of the slot a stored key belongs to. A key is the slot's
// close, or for periods of a day or more it may be the close of an earlier
// day inside the slot (the cap of the day the bar was stored on); keys of
// shorter periods are their own slot's close.
int64_t SlotCloseOfKey(uint32_t period, int64_t key, int64_t closeOfDay);

// For calendar periods: the first second of the slot (day, Sunday-to-Saturday
// week, month, quarter, year) that holds `time`, and the first second after it.
int64_t CalendarSlotStart(uint32_t period, int64_t time);
int64_t CalendarSlotEnd(uint32_t period, int64_t time);

} // namespace Core
