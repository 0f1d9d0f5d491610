/*
 * Turns seconds into days, dates and times of day, and tests them against session lists. The day
 * functions build on SecondOfDay, so times before 1970 fall in the right day everywhere.
 */
#include "TradingCalendar.h"

#include <cstdio>

namespace Core {

std::vector<TradingSession> DefaultTradingSessions()
{
    return {{34200, 41400}, {46800, 57600}};
}

int64_t SecondOfDay(int64_t seconds)
{
    // The remainder takes the sign of the dividend: -1 gives -1, which becomes 86399, the last
    // second of the day before.
    const int64_t remainder = seconds % kSecondsPerDay;
    return remainder < 0 ? remainder + kSecondsPerDay : remainder;
}

int64_t DayStart(int64_t seconds)
{
    return seconds - SecondOfDay(seconds);
}

int64_t DateNumber(int64_t seconds)
{
    const CivilDate date = CivilDateOfDay(DayNumber(seconds));
    // Year 1970, month 1, day 2 gives 19700000 + 100 + 2 = 19700102.
    return date.year * 10000 + date.month * 100 + date.day;
}

std::string ClockText(int64_t seconds)
{
    const int64_t secondOfDay = SecondOfDay(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(secondOfDay / 3600), int(secondOfDay / 60 % 60),
                  int(secondOfDay % 60));
    return text;
}

bool IsInTradingSession(const std::vector<TradingSession>& sessions, int64_t secondOfDay)
{
    for (const TradingSession& session : sessions) {
        // Both ends count, so with the default sessions 41400 is inside and 41401 is not.
        if (session.start <= secondOfDay && secondOfDay <= session.end)
            return true;
    }
    return false;
}

bool IsSessionStart(const std::vector<TradingSession>& sessions, int64_t secondOfDay)
{
    for (const TradingSession& session : sessions) {
        if (session.start == secondOfDay)
            return true;
    }
    return false;
}

int64_t TradingDayClose(const std::vector<TradingSession>& sessions, int64_t seconds)
{
    // Takes the last element, not the largest end, so sessions must be listed in time order.
    return DayStart(seconds) + (sessions.empty() ? 0 : sessions.back().end);
}

bool IsTradingTime(const std::vector<TradingSession>& sessions, const std::set<int64_t>& closedDates, int64_t seconds)
{
    if (closedDates.count(DateNumber(seconds)))
        return false;
    return IsInTradingSession(sessions, SecondOfDay(seconds));
}

} // namespace Core
