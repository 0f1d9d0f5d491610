// The close time of the bar that holds a time, for every K-line period, and
// the calendar arithmetic it rests on.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

#include "core/BarPeriod.h"
#include "core/CivilCalendar.h"
#include "tests/core/SeriesTestCalendar.h"

namespace {

using MarketDataTesting::Utc;

// 16 * 3600 seconds after midnight. It is handed to BarCloseTime as the daily close, and it sets
// the hour of the expected results for periods of a day and longer; the intraday cases ignore it,
// as 16:30 with a 120-minute period gives 18:00.
constexpr int64_t kClose = 57600; // 16:00

TEST(CivilCalendar, DayNumbersMatchKnownDates)
{
    // Day numbers count from 1970-01-01 as day 0, so the day before it is -1 rather than an error.
    EXPECT_EQ(Core::DayNumberOf(1970, 1, 1), 0);
    // A day number times the seconds of a day is the Unix time of that midnight: 19723 * 86400 =
    // 1704067200.
    EXPECT_EQ(Core::DayNumberOf(2024, 1, 1) * Core::kSecondsPerDay, 1704067200);
    EXPECT_EQ(Core::DayNumberOf(2000, 3, 1) * Core::kSecondsPerDay, 951868800);
    EXPECT_EQ(Core::DayNumberOf(1969, 12, 31), -1);
    const Core::CivilDate date = Core::CivilDateOfDay(Core::DayNumberOf(2024, 2, 29));
    // Packing the three fields into one decimal number lets a single comparison check them all:
    // 2024 * 10000 + 2 * 100 + 29 = 20240229.
    EXPECT_EQ(date.year * 10000 + date.month * 100 + date.day, 20240229);
}

TEST(CivilCalendar, LeapYearsAndMonthLengths)
{
    EXPECT_TRUE(Core::IsLeapYear(2024));
    EXPECT_FALSE(Core::IsLeapYear(2023));
    // A year divisible by 100 is a leap year only when 400 divides it too, so 1900 is common and
    // 2000 is leap. The same rule gives February 2100 its 28 days.
    EXPECT_FALSE(Core::IsLeapYear(1900));
    EXPECT_TRUE(Core::IsLeapYear(2000));
    EXPECT_EQ(Core::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(Core::DaysInMonth(2100, 2), 28);
    EXPECT_EQ(Core::DaysInMonth(2023, 4), 30);
    EXPECT_EQ(Core::DaysInMonth(2023, 12), 31);
    // Weekdays run from 0 for Sunday, so Thursday is 4. The week slots below start on Sunday and
    // rest on this numbering.
    EXPECT_EQ(Core::WeekdayOfDay(0), 4) << "1970-01-01 was a Thursday";
    EXPECT_EQ(Core::WeekdayOfDay(Core::DayNumberOf(2024, 3, 3)), 0) << "a Sunday";
    // Four days before the Thursday numbered 4 lies a Sunday, 0. Day numbers below zero must give
    // a weekday from 0 to 6 as well, since times before 1970 are accepted.
    EXPECT_EQ(Core::WeekdayOfDay(-4), 0) << "1969-12-28, a Sunday";
}

// One input and its expected result. Both times are whole seconds since 1970 as Utc builds them,
// and the label is there for the failure message.
struct CloseCase {
    const char* what;
    uint32_t period;
    int64_t time;
    int64_t close;
};

// GoogleTest finds this operator through the type's namespace and prints the label for a failing
// case; without it the report would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const CloseCase& c)
{
    return out << c.what;
}

class BarCloseTimeTest : public ::testing::TestWithParam<CloseCase> {};

// A slot takes in its start and leaves out its end, so 10:30:00 with a 1-minute period closes at
// 10:31. A week runs Sunday to Saturday but closes on Friday, so Saturday 2024-03-09 gives a close
// before the time itself, 2024-03-08 16:00. A period outside the known ones is cut into equal
// slots from time 0: 100 / 45 is 2, and (2 + 1) * 45 = 135.
TEST_P(BarCloseTimeTest, IsTheCloseOfThePeriodHoldingTheTime)
{
    EXPECT_EQ(Core::BarCloseTime(GetParam().period, GetParam().time, kClose), GetParam().close);
}

// 2024-03-01 is a Friday; 2024-02 has 29 days, 2023-02 and 1900-02 have 28.
INSTANTIATE_TEST_SUITE_P(
    Periods, BarCloseTimeTest,
    ::testing::Values(
        CloseCase{"1 min inside", 60, Utc(2024, 3, 5, 10, 30, 20), Utc(2024, 3, 5, 10, 31)},
        CloseCase{"1 min on the boundary opens the next bar", 60, Utc(2024, 3, 5, 10, 30), Utc(2024, 3, 5, 10, 31)},
        CloseCase{"1 min last second", 60, Utc(2024, 3, 5, 10, 30, 59), Utc(2024, 3, 5, 10, 31)},
        CloseCase{"5 min", 300, Utc(2024, 3, 5, 10, 32, 10), Utc(2024, 3, 5, 10, 35)},
        CloseCase{"15 min last second", 900, Utc(2024, 3, 5, 10, 44, 59), Utc(2024, 3, 5, 10, 45)},
        CloseCase{"15 min boundary", 900, Utc(2024, 3, 5, 10, 45), Utc(2024, 3, 5, 11, 0)},
        CloseCase{"30 min at the opening", 1800, Utc(2024, 3, 5, 9, 30), Utc(2024, 3, 5, 10, 0)},
        CloseCase{"60 min", 3600, Utc(2024, 3, 5, 11, 15), Utc(2024, 3, 5, 12, 0)},
        CloseCase{"120 min after the close", 7200, Utc(2024, 3, 5, 16, 30), Utc(2024, 3, 5, 18, 0)},
        CloseCase{"120 min across midnight", 7200, Utc(2024, 3, 5, 23, 0), Utc(2024, 3, 6, 0, 0)},
        CloseCase{"day", 86400, Utc(2024, 3, 5, 10, 15), Utc(2024, 3, 5, 16, 0)},
        CloseCase{"day, midnight", 86400, Utc(2024, 3, 5), Utc(2024, 3, 5, 16, 0)},
        CloseCase{"day, after the close", 86400, Utc(2024, 3, 5, 23, 59, 59), Utc(2024, 3, 5, 16, 0)},
        CloseCase{"week, Wednesday", 604800, Utc(2024, 3, 6, 10), Utc(2024, 3, 8, 16)},
        CloseCase{"week, Sunday opens the week", 604800, Utc(2024, 3, 3, 10), Utc(2024, 3, 8, 16)},
        CloseCase{"week, Saturday closes it", 604800, Utc(2024, 3, 9, 23, 59, 59), Utc(2024, 3, 8, 16)},
        CloseCase{"week, Friday evening", 604800, Utc(2024, 3, 8, 20), Utc(2024, 3, 8, 16)},
        CloseCase{"week across the new year", 604800, Utc(2023, 12, 31, 10), Utc(2024, 1, 5, 16)},
        CloseCase{"week across a month", 604800, Utc(2024, 2, 29, 10), Utc(2024, 3, 1, 16)},
        CloseCase{"month, leap February", 2592000, Utc(2024, 2, 10, 10), Utc(2024, 2, 29, 16)},
        CloseCase{"month, February 1st", 2592000, Utc(2024, 2, 1), Utc(2024, 2, 29, 16)},
        CloseCase{"month, last second of January", 2592000, Utc(2024, 1, 31, 23, 59, 59), Utc(2024, 1, 31, 16)},
        CloseCase{"month, common February", 2592000, Utc(2023, 2, 10, 10), Utc(2023, 2, 28, 16)},
        CloseCase{"month, February 2000", 2592000, Utc(2000, 2, 15), Utc(2000, 2, 29, 16)},
        CloseCase{"month, February 1900", 2592000, Utc(1900, 2, 15), Utc(1900, 2, 28, 16)},
        CloseCase{"month, April", 2592000, Utc(2024, 4, 30, 17), Utc(2024, 4, 30, 16)},
        CloseCase{"month, December", 2592000, Utc(2024, 12, 15), Utc(2024, 12, 31, 16)},
        CloseCase{"quarter, May", 7776000, Utc(2024, 5, 5, 10), Utc(2024, 6, 30, 16)},
        CloseCase{"quarter, last day of March", 7776000, Utc(2024, 3, 31, 10), Utc(2024, 3, 31, 16)},
        CloseCase{"quarter, first of April", 7776000, Utc(2024, 4, 1), Utc(2024, 6, 30, 16)},
        CloseCase{"quarter, August", 7776000, Utc(2024, 8, 20), Utc(2024, 9, 30, 16)},
        CloseCase{"quarter, November", 7776000, Utc(2023, 11, 2), Utc(2023, 12, 31, 16)},
        CloseCase{"year", 31104000, Utc(2024, 5, 5, 10), Utc(2024, 12, 31, 16)},
        CloseCase{"year, New Year's Day", 31104000, Utc(2024, 1, 1), Utc(2024, 12, 31, 16)},
        CloseCase{"year, New Year's Eve", 31104000, Utc(2023, 12, 31, 23), Utc(2023, 12, 31, 16)},
        CloseCase{"other period: equal slots", 45, 100, 135}));

// Times from the wire may be anything; the result stays a time near the
// server clock's limit, with no overflow on the way.
TEST(BarCloseTime, AbsurdTimesAreHeldAtTheLimit)
{
    for (uint32_t period : {60u, 7200u, 86400u, 604800u, 2592000u, 7776000u, 31104000u}) {
        // Adding even one period to the largest int64_t would overflow, so the time has to be held
        // at the limit before the slot arithmetic, not after it.
        const int64_t high = Core::BarCloseTime(period, std::numeric_limits<int64_t>::max(), kClose);
        const int64_t low = Core::BarCloseTime(period, std::numeric_limits<int64_t>::min(), kClose);
        // The slot of a held time may end later than the limit itself, for a year up to 365 days
        // later. The 400 days leave room for that in both directions.
        EXPECT_LE(high, Core::kMaxSeriesTime + 400 * Core::kSecondsPerDay) << period;
        EXPECT_GE(low, -Core::kMaxSeriesTime - 400 * Core::kSecondsPerDay) << period;
    }
}

TEST(CalendarSlot, RunsFromTheFirstDayToTheFirstDayAfter)
{
    // A midweek, mid-morning time, so that a start or end that kept the hour or the weekday of its
    // input would show.
    const int64_t wednesday = Utc(2024, 3, 6, 10);
    EXPECT_EQ(Core::CalendarSlotStart(Core::kWeekPeriod, wednesday), Utc(2024, 3, 3));
    // The end is the first midnight outside the slot, here the next Sunday. It differs from the
    // bar's close, which for the same week is Friday 2024-03-08 16:00.
    EXPECT_EQ(Core::CalendarSlotEnd(Core::kWeekPeriod, wednesday), Utc(2024, 3, 10));
    EXPECT_EQ(Core::CalendarSlotStart(Core::kMonthPeriod, wednesday), Utc(2024, 3, 1));
    // December is the month where stepping to the next one must also step the year.
    EXPECT_EQ(Core::CalendarSlotEnd(Core::kMonthPeriod, Utc(2024, 12, 6)), Utc(2025, 1, 1));
    // May belongs to the quarter that starts in April: 5 - (5 - 1) % 3 = 4.
    EXPECT_EQ(Core::CalendarSlotStart(Core::kQuarterPeriod, Utc(2024, 5, 6)), Utc(2024, 4, 1));
    EXPECT_EQ(Core::CalendarSlotEnd(Core::kQuarterPeriod, Utc(2024, 11, 6)), Utc(2025, 1, 1));
    EXPECT_EQ(Core::CalendarSlotStart(Core::kYearPeriod, wednesday), Utc(2024, 1, 1));
    EXPECT_EQ(Core::CalendarSlotEnd(Core::kDayPeriod, wednesday), Utc(2024, 3, 7));
}

} // namespace
