// Padding the K-line series: flat bars for the trading slots without a bar,
// up to the present and never past today's close, inside the sessions and
// outside closed dates, and never more than a bounded window.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/BarPadding.h"
#include "core/CommodityData.h"
#include "tests/core/SeriesTestCalendar.h"

namespace {

using Core::KLineBar;
using MarketDataTesting::SeriesTestCalendar;
using MarketDataTesting::Utc;

// Joins a series to a calendar whose clock starts at 10:03:30 on 5 March 2024; tests move it with
// SetNow. A bar's key is the end of its slot, so a time of 9:59:30 with one-minute bars is stored
// under 10:00.
class PaddingTest : public ::testing::Test {
protected:
    PaddingTest() : calendar(Utc(2024, 3, 5, 10, 3, 30)) { data.UseCalendar(calendar.calendar); }

    // A bar stored under the key of a time inside its slot.
    void Hold(int64_t time, double close)
    {
        KLineBar bar;
        bar.time = time;
        bar.open = bar.high = bar.low = bar.close = close;
        // Volume, amount and change ratio are nonzero here so that a padded bar which wrongly
        // copied them would differ from the expected flat one.
        bar.volume = 10;
        bar.amount = close * 10;
        bar.changeRatio = 0.01;
        bar.aggregate = 3;
        bar.amplitude = 2;
        data.PutBar(bar);
    }

    // Keys come in the series' own order, so comparing them checks the order as well as the
    // contents.
    std::vector<int64_t> Keys() const
    {
        std::vector<int64_t> keys;
        for (const auto& [key, bar] : data.bars)
            keys.push_back(key);
        return keys;
    }

    // Declared before data, so it is destroyed after the object that was given its calendar.
    SeriesTestCalendar calendar;
    Core::CommodityData data;
};

TEST_F(PaddingTest, FillsTheMinutesUpToNowWithFlatBars)
{
    data.SetBarPeriod(60);
    Hold(Utc(2024, 3, 5, 9, 59, 30), 10);
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 5, 10, 0), Utc(2024, 3, 5, 10, 1), Utc(2024, 3, 5, 10, 2),
                                            Utc(2024, 3, 5, 10, 3)}))
        << "the slot still running is not padded";
    // A padded bar takes its four prices from the last close and carries over aggregate and
    // amplitude. Volume, amount and change ratio stay at their defaults.
    KLineBar flat;
    flat.time = Utc(2024, 3, 5, 10, 2);
    flat.open = flat.high = flat.low = flat.close = 10;
    flat.aggregate = 3;
    flat.amplitude = 2;
    EXPECT_EQ(data.bars.at(flat.time), flat);
}

TEST_F(PaddingTest, FillsGapsBetweenBarsAndCopiesTheBarBeforeTheGap)
{
    data.SetBarPeriod(60);
    Hold(Utc(2024, 3, 5, 9, 58, 30), 10);
    Hold(Utc(2024, 3, 5, 10, 1, 30), 12);
    data.FillMissingBars();
    // The held bars have the keys 9:59 and 10:02. Filling adds 10:00 and 10:01 at 10, then 10:03
    // at 12, which makes five.
    EXPECT_EQ(data.bars.size(), 5u);
    EXPECT_EQ(data.bars.at(Utc(2024, 3, 5, 10, 0)).close, 10);
    EXPECT_EQ(data.bars.at(Utc(2024, 3, 5, 10, 1)).close, 10);
    EXPECT_EQ(data.bars.at(Utc(2024, 3, 5, 10, 2)).close, 12) << "the held bar stays";
    EXPECT_EQ(data.bars.at(Utc(2024, 3, 5, 10, 3)).close, 12);
}

TEST_F(PaddingTest, SkipsTheBreakAndTheSessionStart)
{
    calendar.SetNow(Utc(2024, 3, 5, 13, 2, 10));
    data.SetBarPeriod(60);
    Hold(Utc(2024, 3, 5, 11, 28, 30), 10);
    data.FillMissingBars();
    // The key 11:30 closes the morning. 13:00 is absent because it would end a minute of the
    // break; the afternoon's first minute ends at 13:01.
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 5, 11, 29), Utc(2024, 3, 5, 11, 30), Utc(2024, 3, 5, 13, 1),
                                            Utc(2024, 3, 5, 13, 2)}));
}

TEST_F(PaddingTest, TwoHourSlotsCountWhenTheyOverlapASession)
{
    calendar.SetNow(Utc(2024, 3, 5, 14, 30));
    data.SetBarPeriod(7200);
    Hold(Utc(2024, 3, 5, 9, 40), 10);
    data.FillMissingBars();
    // 9:40 lies in the slot ending at 10:00. The slot ending at 14:00 counts although the break
    // covers its first hour, and the one ending at 16:00 is still running at 14:30.
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 5, 10), Utc(2024, 3, 5, 12), Utc(2024, 3, 5, 14)}))
        << "10:00 to 12:00 holds the morning's last hour and a half";
}

TEST_F(PaddingTest, SkipsClosedDates)
{
    calendar.SetNow(Utc(2024, 3, 5, 9, 32, 30)); // Tuesday
    // Saturday to Monday are closed, so Friday's last key, 16:00, is followed directly by Tuesday
    // 9:31, the end of that day's first minute.
    calendar.closedDates = {20240302, 20240303, 20240304};
    data.SetBarPeriod(60);
    Hold(Utc(2024, 3, 1, 15, 59, 10), 10); // Friday
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 1, 16), Utc(2024, 3, 5, 9, 31), Utc(2024, 3, 5, 9, 32)}));
}

TEST_F(PaddingTest, DaysArePaddedOnceTheyHaveClosed)
{
    calendar.closedDates = {20240302, 20240303, 20240304};
    data.SetBarPeriod(86400);
    Hold(Utc(2024, 3, 1, 10), 10);

    // A day's key is its 16:00 close. At 10:00 on Wednesday only Tuesday can be added; the second
    // call, at 17:00, adds Wednesday and leaves the rest alone.
    calendar.SetNow(Utc(2024, 3, 6, 10)); // Wednesday morning
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 1, 16), Utc(2024, 3, 5, 16)}));

    calendar.SetNow(Utc(2024, 3, 6, 17));
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 1, 16), Utc(2024, 3, 5, 16), Utc(2024, 3, 6, 16)}));
}

TEST_F(PaddingTest, NeverPastTodaysClose)
{
    calendar.SetNow(Utc(2024, 3, 5, 23, 30));
    data.SetBarPeriod(60);
    Hold(Utc(2024, 3, 5, 15, 55, 30), 10);
    data.FillMissingBars();
    // The held bar has the key 15:56, and 15:57 to 16:00 make five, although the clock stands at
    // 23:30.
    EXPECT_EQ(data.bars.size(), 5u);
    EXPECT_EQ(data.bars.rbegin()->first, Utc(2024, 3, 5, 16));
}

TEST_F(PaddingTest, MonthsWithSomeTradingDayArePadded)
{
    calendar.SetNow(Utc(2024, 5, 10, 17));
    // March must still get its bar: a slot is judged by whether some day in it trades, not by the
    // date of its key.
    calendar.closedDates = {20240331}; // a Sunday, the key of March
    data.SetBarPeriod(2592000);
    Hold(Utc(2024, 1, 15), 10);
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 1, 31, 16), Utc(2024, 2, 29, 16), Utc(2024, 3, 31, 16),
                                            Utc(2024, 4, 30, 16), Utc(2024, 5, 10, 16)}))
        << "May is held at today's close";
}

TEST_F(PaddingTest, WeeksQuartersAndYearsFollowTheirSlots)
{
    // Weeks are keyed on Friday, so 28 February goes to 1 March. The week ending on 22 March is
    // still running and gets no bar.
    calendar.SetNow(Utc(2024, 3, 20, 10)); // a Wednesday
    data.SetBarPeriod(604800);
    Hold(Utc(2024, 2, 28), 10);
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 1, 16), Utc(2024, 3, 8, 16), Utc(2024, 3, 15, 16)}));

    calendar.SetNow(Utc(2024, 11, 20, 10));
    // The periods are nominal: 90 days selects calendar quarters and, further down, 360 days
    // calendar years. The expected keys hold no weekly bars, so changing the period must also
    // empty the series.
    data.SetBarPeriod(7776000);
    Hold(Utc(2024, 2, 28), 10);
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2024, 3, 31, 16), Utc(2024, 6, 30, 16), Utc(2024, 9, 30, 16)}));

    data.SetBarPeriod(31104000);
    Hold(Utc(2021, 2, 28), 10);
    data.FillMissingBars();
    EXPECT_EQ(Keys(), (std::vector<int64_t>{Utc(2021, 12, 31, 16), Utc(2022, 12, 31, 16), Utc(2023, 12, 31, 16)}));
}

TEST_F(PaddingTest, ADormantCommodityGetsABoundedWindow)
{
    calendar.SetNow(Utc(2024, 3, 5, 10, 0, 30));
    data.SetBarPeriod(60);
    Hold(Utc(2023, 6, 1, 10), 10);
    data.FillMissingBars();

    // The extra one is the held bar. The window lies at the recent end: the last key is the
    // present minute although the held bar is nine months old.
    ASSERT_EQ(data.bars.size(), size_t(Core::kMaxPaddedSlots) + 1);
    EXPECT_EQ(data.bars.rbegin()->first, Utc(2024, 3, 5, 10, 0));
    EXPECT_EQ(data.bars.rbegin()->second.close, 10);

    const auto padded = data.bars;
    data.FillMissingBars();
    EXPECT_EQ(data.bars, padded) << "padding again changes nothing";

    // The bound limits how far back one call fills, not the length of the series, so a new minute
    // is added without dropping the oldest bar.
    calendar.SetNow(Utc(2024, 3, 5, 10, 1, 30));
    data.FillMissingBars();
    EXPECT_EQ(data.bars.size(), padded.size() + 1) << "a minute later, one more bar";
}

TEST_F(PaddingTest, NothingWithoutAPeriodOrABar)
{
    // The first call has neither period nor bar. The second has a period, but with no held bar
    // there is no close to copy.
    data.FillMissingBars();
    EXPECT_TRUE(data.bars.empty());
    data.SetBarPeriod(60);
    data.FillMissingBars();
    EXPECT_TRUE(data.bars.empty());
}

} // namespace
