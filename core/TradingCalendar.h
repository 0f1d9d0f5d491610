#pragma once
// The trading calendar's rules, on plain data. Server times are the
// exchange's wall-clock seconds handled as if they were UTC: the date of a
// time is its UTC breakdown and its time of day the seconds modulo 86400.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "CivilCalendar.h"
#include "TradingSession.h"

namespace Core {

// The two sessions of a default day: 09:30 to 11:30 and 13:00 to 16:00.
std::vector<TradingSession> DefaultTradingSessions();

// Seconds of the day, 0 to 86399 (also for times before 1970).
int64_t SecondOfDay(int64_t seconds);
// The first second of the day of `seconds`.
int64_t DayStart(int64_t seconds);
// The UTC date of `seconds` as the decimal number YYYYMMDD.
int64_t DateNumber(int64_t seconds);
// "%H:%M:%S" of the time of day.
std::string ClockText(int64_t seconds);

// True when some session has start <= secondOfDay <= end.
bool IsInTradingSession(const std::vector<TradingSession>& sessions, int64_t secondOfDay);
// True when some session starts exactly at secondOfDay.
bool IsSessionStart(const std::vector<TradingSession>& sessions, int64_t secondOfDay);
// The day's close of `seconds`: its day start plus the end of the last
// session (the day start itself when there is no session).
int64_t TradingDayClose(const std::vector<TradingSession>& sessions, int64_t seconds);
// False on a closed date; otherwise whether the time of day is in a session.
bool IsTradingTime(const std::vector<TradingSession>& sessions, const std::set<int64_t>& closedDates, int64_t seconds);

} // namespace Core
