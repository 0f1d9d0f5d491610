/*
 * Answers the series' calendar questions by handing borrowed sessions, closed dates and the
 * clock's reading to the free functions of TradingCalendar. Only pointers are kept, so a change
 * the owner makes to that data shows in the next call.
 */
#include "SeriesCalendar.h"

#include "TradingCalendar.h"

namespace Core {

SeriesCalendar::SeriesCalendar(const std::vector<TradingSession>& sessions, const std::set<int64_t>& closedDates,
                               const ServerClock& clock)
    : sessions_(&sessions), closedDates_(&closedDates), clock_(&clock)
{
}

const SeriesCalendar& SeriesCalendar::Standalone()
{
    static const std::vector<TradingSession> sessions = DefaultTradingSessions();
    static const std::set<int64_t> noClosedDates;
    static const ServerClock clock = [] {
        ServerClock started;
        started.StartFromComputerClock();
        return started;
    }();
    // Built last because it keeps the addresses of the three statics above, which live as long as
    // it does.
    static const SeriesCalendar calendar(sessions, noClosedDates, clock);
    return calendar;
}

int64_t SeriesCalendar::CloseOfDay() const
{
    return sessions_->empty() ? 0 : sessions_->back().end;
}

int64_t SeriesCalendar::TodayClose() const
{
    return TradingDayClose(*sessions_, Now());
}

bool SeriesCalendar::IsClosedDay(int64_t seconds) const
{
    // The set holds YYYYMMDD numbers, so the seconds are converted before the lookup.
    return closedDates_->count(DateNumber(seconds)) != 0;
}

bool SeriesCalendar::IsInSession(int64_t secondOfDay) const
{
    return IsInTradingSession(*sessions_, secondOfDay);
}

} // namespace Core
