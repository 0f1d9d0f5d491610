#pragma once
// The trading calendar as the commodity series read it: the day's sessions,
// the closed dates and the server clock. It refers to data the market-data
// model owns and must not outlive it.

#include <cstdint>
#include <set>
#include <vector>

#include "ServerClock.h"
#include "TradingSession.h"

namespace Core {

class SeriesCalendar {
public:
    SeriesCalendar(const std::vector<TradingSession>& sessions, const std::set<int64_t>& closedDates,
                   const ServerClock& clock);

    // The default sessions, no closed date and a clock started from the
    // computer's: what a series has before a model attaches its own.
    static const SeriesCalendar& Standalone();

    // Server time in seconds.
    int64_t Now() const { return clock_->NowSeconds(); }
    // The end of the day's last session, in seconds of the day.
    int64_t CloseOfDay() const;
    // The close of the current trading day: no bar is keyed after it.
    int64_t TodayClose() const;
    const std::vector<TradingSession>& Sessions() const { return *sessions_; }
    // Whether the date of `seconds` is a closed date.
    bool IsClosedDay(int64_t seconds) const;
    bool IsInSession(int64_t secondOfDay) const;

private:
    const std::vector<TradingSession>* sessions_;
    const std::set<int64_t>* closedDates_;
    const ServerClock* clock_;
};

} // namespace Core
