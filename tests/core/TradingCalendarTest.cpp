// The server clock and the trading calendar, with the millisecond tick pinned.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "core/TradingCalendar.h"
#include "foundation/Clock.h"

namespace {

using Core::DateNumber;
using Model = Core::ClientCore<Core::NullMarketDataObserver>;

// A whole number of days since 1970 (19723 times 86400), so adding a second of the day gives that
// time on the same UTC date.
constexpr int64_t kJanFirst2024 = 1704067200; // 2024-01-01 00:00:00
// An arbitrary start for the pinned tick. Elapsed time is written as an offset from it, so kTick +
// 1000 means one second later.
constexpr int64_t kTick = 1'000'000;

// Nothing is range-checked or wrapped: At(10, 0, 0) is 1704067200 + 36000 = 1704103200, and hours
// above 23 would run into the next date.
int64_t At(int hours, int minutes, int seconds)
{
    return kJanFirst2024 + hours * 3600 + minutes * 60 + seconds;
}

struct BoundaryCase {
    int hours, minutes, seconds;
    bool trading;
};

// GoogleTest finds this operator by argument-dependent lookup and uses it to show the parameter
// when a case fails. It has to stay in the namespace of BoundaryCase for that.
std::ostream& operator<<(std::ostream& out, const BoundaryCase& c)
{
    return out << c.hours << ":" << c.minutes << ":" << c.seconds;
}

class TradingTimeBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

// The clock is synchronised one second before the case's time and the tick
// then moves on by one second, so the answer comes from the running clock.
TEST_P(TradingTimeBoundaryTest, AnswersFromTheDefaultSessions)
{
    const BoundaryCase& c = GetParam();
    // Pinned before the synchronisation, so that the server time is tied to kTick and the elapsed
    // time is exactly what the test adds.
    pando::Utility::ScopedClockPin pin(kTick, 1700000000);
    Model core;
    // For 9:30:00 this sets 9:29:59, and the next 1000 milliseconds carry the clock into the
    // session. For 0:00:00 it sets the last second of 2023, so that case also crosses a date.
    core.SetServerTime(At(c.hours, c.minutes, c.seconds) - 1);
    pando::Utility::PinMilliseconds(kTick + 1000);

    EXPECT_EQ(core.GetServerTime(), At(c.hours, c.minutes, c.seconds));
    EXPECT_EQ(core.IsTradingTime(), c.trading);
}

// The cases fix sessions of 9:30 to 11:30 and 13:00 to 16:00 with both ends included: 11:30:00 and
// 16:00:00 still count as trading, one second later does not.
INSTANTIATE_TEST_SUITE_P(DefaultSessions, TradingTimeBoundaryTest,
                         ::testing::Values(BoundaryCase{0, 0, 0, false}, BoundaryCase{9, 29, 59, false},
                                           BoundaryCase{9, 30, 0, true}, BoundaryCase{11, 30, 0, true},
                                           BoundaryCase{11, 30, 1, false}, BoundaryCase{11, 45, 0, false},
                                           BoundaryCase{12, 59, 59, false}, BoundaryCase{13, 0, 0, true},
                                           BoundaryCase{16, 0, 0, true}, BoundaryCase{16, 0, 1, false},
                                           BoundaryCase{23, 59, 59, false}));

TEST(TradingTime, ClosedDateIsNeverTradingTime)
{
    pando::Utility::ScopedClockPin pin(kTick, 1700000000);
    Model core;
    core.SetServerTime(At(10, 0, 0));
    EXPECT_TRUE(core.IsTradingTime());
    // Dates are numbers of the form YYYYMMDD. These are the days before and after the server's
    // date, and a closed neighbour must not close the day itself.
    core.closedDates = {20231231, 20240102};
    EXPECT_TRUE(core.IsTradingTime());
    // The server's own date. The time is still 10:00, inside a session, so the closed date alone
    // turns the answer to false.
    core.closedDates.insert(20240101);
    EXPECT_FALSE(core.IsTradingTime());
}

TEST(TradingTime, TheClockMovesWithTheTickUntilTheNextSynchronisation)
{
    pando::Utility::ScopedClockPin pin(kTick, 1700000000);
    Model core;
    core.SetServerTime(At(10, 0, 0));
    EXPECT_EQ(core.GetServerTimeText(), "10:00:00");

    // Less than a full second has passed, so the shown second must not change; the fraction is cut
    // off, not rounded up.
    pando::Utility::PinMilliseconds(kTick + 999);
    EXPECT_EQ(core.GetServerTimeText(), "10:00:00");
    pando::Utility::PinMilliseconds(kTick + 61'000);
    EXPECT_EQ(core.GetServerTimeText(), "10:01:01");

    // A synchronisation an hour ahead of the running clock.
    core.SetServerTime(core.GetServerTime() + 3600);
    // The new synchronisation counts from the tick at which it was made. If the 61 seconds that
    // had already run were added again, this would read 11:02:02.
    EXPECT_EQ(core.GetServerTimeText(), "11:01:01");
    // One second after the second synchronisation, though 62 seconds after the first.
    pando::Utility::PinMilliseconds(kTick + 62'000);
    EXPECT_EQ(core.GetServerTimeText(), "11:01:02");
    EXPECT_EQ(core.GetServerTimeMilliseconds(), At(11, 1, 2) * 1000);
}

TEST(TradingTime, DayCloseIsTheEndOfTheLastSession)
{
    pando::Utility::ScopedClockPin pin(kTick, 1700000000);
    Model core;
    core.SetServerTime(At(10, 0, 0));
    // 57600 is 16 * 3600, the 16:00 end of the default afternoon session, added to midnight of the
    // server's date.
    EXPECT_EQ(core.GetTradingDayClose(), kJanFirst2024 + 57600);
    // Sessions are pairs of start and end in seconds of the day. With one session from 1:00 to
    // 2:00 the close moves to 7200, so it is derived from the list and not fixed.
    core.tradingSessions = {{3600, 7200}};
    EXPECT_EQ(core.GetTradingDayClose(), kJanFirst2024 + 7200);
}

// The second is passed in, so no server time is set here. 34200 is 9:30, 46800 is 13:00 and 41400
// is 11:30. A session start must match to the second, while membership includes the closing
// second.
TEST(TradingTime, SessionTestsTakeTheSecondOfTheDay)
{
    Model core;
    EXPECT_TRUE(core.IsSessionStart(34200));
    EXPECT_TRUE(core.IsSessionStart(46800));
    EXPECT_FALSE(core.IsSessionStart(34201));
    EXPECT_FALSE(core.IsSessionStart(41400));
    EXPECT_TRUE(core.IsInTradingSession(41400));
    EXPECT_FALSE(core.IsInTradingSession(41401));
}

// A server value far outside any date must not overflow the millisecond
// arithmetic; it is held at the clock's limit.
TEST(TradingTime, AbsurdServerTimeIsClamped)
{
    pando::Utility::ScopedClockPin pin(kTick, 1700000000);
    Model core;
    core.SetServerTime(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(core.GetServerTime(), Core::ServerClock::kMaxSeconds);
    // At the limit the text has no meaningful value to compare with; it just has to be produced.
    EXPECT_FALSE(core.GetServerTimeText().empty());
    core.SetServerTime(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(core.GetServerTime(), -Core::ServerClock::kMaxSeconds);
    // The answer is not checked. The call is here so that the date and session arithmetic also
    // runs at the negative limit.
    core.IsTradingTime();
}

TEST(TradingTime, ZeroSetsTheClockTo1970)
{
    pando::Utility::ScopedClockPin pin(kTick, 1700000000);
    Model core;
    // Zero is a valid server time and not a mark for "never synchronised".
    core.SetServerTime(0);
    EXPECT_EQ(core.GetServerTimeText(), "00:00:00");
    core.closedDates = {19700101};
    // Ten hours later it is 10:00, inside the morning session, so the false below comes from the
    // closed date 19700101.
    pando::Utility::PinMilliseconds(kTick + 36000 * 1000LL);
    EXPECT_FALSE(core.IsTradingTime());
}

struct DateCase {
    int64_t seconds;
    int64_t date;
};

std::ostream& operator<<(std::ostream& out, const DateCase& c)
{
    return out << c.seconds << " -> " << c.date;
}

class DateNumberTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateNumberTest, IsTheUtcDate)
{
    EXPECT_EQ(DateNumber(GetParam().seconds), GetParam().date);
}

// The pairs sit on the two sides of a day change. -1 must round down to 1969-12-31, where division
// toward zero would give 1970-01-01. 951868799 is the last second of 29 February 2000, a century
// year that is a leap year, and the last case is the final second with a four-digit year.
INSTANTIATE_TEST_SUITE_P(Dates, DateNumberTest,
                         ::testing::Values(DateCase{0, 19700101}, DateCase{86399, 19700101},
                                           DateCase{-1, 19691231}, DateCase{951868800, 20000301},
                                           DateCase{951868799, 20000229}, DateCase{1709251199, 20240229},
                                           DateCase{kJanFirst2024, 20240101}, DateCase{kJanFirst2024 - 1, 20231231},
                                           DateCase{253402300799, 99991231}));

// Single digits are padded to two. Before 1970 the second of the day must be wrapped to a positive
// value: -1 becomes 86399, which is 23:59:59.
TEST(ClockText, ShowsTheTimeOfDayAlsoBefore1970)
{
    EXPECT_EQ(Core::ClockText(At(9, 5, 7)), "09:05:07");
    EXPECT_EQ(Core::ClockText(-1), "23:59:59");
}

} // namespace
