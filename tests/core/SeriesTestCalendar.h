#pragma once
// A trading calendar for the commodity-series tests: the default sessions,
// closed dates of the test's choice and a server clock standing at a chosen
// time (the millisecond tick is pinned while the object lives).

#include <cstdint>
#include <set>
#include <vector>

#include "core/CivilCalendar.h"
#include "core/SeriesCalendar.h"
#include "core/ServerClock.h"
#include "core/TradingCalendar.h"
#include "foundation/Clock.h"

namespace MarketDataTesting {

// Server seconds of a UTC date and time of day.
inline int64_t Utc(int64_t year, int month, int day, int hours = 0, int minutes = 0, int seconds = 0)
{
    return Core::DayNumberOf(year, month, day) * Core::kSecondsPerDay + hours * 3600 + minutes * 60 + seconds;
}

class SeriesTestCalendar {
public:
    explicit SeriesTestCalendar(int64_t now) : pin_(kTick, 1700000000) { SetNow(now); }

    void SetNow(int64_t now) { clock.Synchronise(now); }

    std::vector<Core::TradingSession> sessions = Core::DefaultTradingSessions();
    std::set<int64_t> closedDates;
    Core::ServerClock clock;
    Core::SeriesCalendar calendar{sessions, closedDates, clock};

private:
    static constexpr int64_t kTick = 5'000'000;
    pando::Utility::ScopedClockPin pin_;
};

} // namespace MarketDataTesting
