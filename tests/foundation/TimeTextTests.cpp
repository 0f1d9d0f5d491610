/*
 * Checks the formatting of local times, both for given seconds and for the current time, which a
 * scoped pin holds at a known noon. Expected dates are fixed texts, while the time of day depends
 * on the zone and is checked by its shape.
 */
#include "foundation/TimeText.h"

#include <string>

#include <gtest/gtest.h>

#include "foundation/Clock.h"

using namespace pando::Utility;

namespace {

// Noon UTC, so the local date is the same in every zone from UTC-11 to UTC+11.
constexpr int64_t kNoon5March2024 = 1709640000;

struct DateCase {
    int64_t seconds;
    const char* date;
};

} // namespace

TEST(TimeText, LocalDateIsZeroPaddedYearMonthDay)
{
    // Each value is noon UTC on its date, for the same reason as the constant above.
    const DateCase cases[] = {
        {kNoon5March2024, "2024.03.05"},
        {946728000, "2000.01.01"},
        {1704024000, "2023.12.31"},
        {1709208000, "2024.02.29"},
    };
    for (const DateCase& c : cases)
        EXPECT_EQ(FormatLocalTime(c.seconds, "%Y.%m.%d"), c.date) << c.seconds;
}

TEST(TimeText, CurrentTextsFollowTheWallClock)
{
    ScopedClockPin pin(0, kNoon5March2024);
    EXPECT_EQ(CurrentDateText(), "2024.03.05");

    // The hour varies with the zone, so the length and the two colons are checked, and the text is
    // reused below.
    const std::string time = CurrentTimeText();
    ASSERT_EQ(time.size(), 8u);
    EXPECT_EQ(time[2], ':');
    EXPECT_EQ(time[5], ':');
    EXPECT_EQ(CurrentDateTimeText(), "2024.03.05 " + time);
}

TEST(TimeText, OffsetMovesFromNow)
{
    ScopedClockPin pin(0, kNoon5March2024);
    EXPECT_EQ(FormatTimeOffset("%Y.%m.%d", 86400), "2024.03.06");
    // Five days back from 5 March crosses the leap day: 4, 3, 2, 1 March, 29 February.
    EXPECT_EQ(FormatTimeOffset("%Y.%m.%d", -5 * 86400), "2024.02.29");
}

TEST(TimeText, LongFormatsAreNotCut)
{
    ScopedClockPin pin(0, kNoon5March2024);
    // Longer than the ten characters a fixed buffer would have held.
    EXPECT_EQ(FormatTimeOffset("%Y.%m.%d %H:%M:%S", 0), CurrentDateTimeText());

    std::string format;
    std::string expected;
    // The 1500 characters of format grow to 2500 of output.
    for (int i = 0; i < 500; ++i) {
        format += "%Y-";
        expected += "2024-";
    }
    EXPECT_EQ(FormatLocalTime(kNoon5March2024, format.c_str()), expected);
}

TEST(TimeText, EmptyFormatGivesEmptyText)
{
    EXPECT_EQ(FormatLocalTime(kNoon5March2024, ""), "");
    EXPECT_EQ(FormatLocalTime(kNoon5March2024, nullptr), "");
}
