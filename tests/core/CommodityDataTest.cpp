// The current commodity's series: bar keys and merging, ticks folded into
// the detail, minutes, bars and price table, snapshots that overlap ticks,
// and the safe arithmetic behind ratios, averages and price keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

#include "core/BarPadding.h"
#include "core/CommodityData.h"
#include "core/SeriesMath.h"
#include "tests/core/SeriesTestCalendar.h"

namespace {

using Core::CommodityData;
using Core::KLineBar;
using Core::MinutePoint;
using Core::TickRecord;
using MarketDataTesting::SeriesTestCalendar;
using MarketDataTesting::Utc;

// A flat bar with one price throughout. The amount is price times volume, so merged amounts can be
// checked as sums; with the default volume a bar at 10 has an amount of 1000.
KLineBar Bar(int64_t time, double price, uint32_t volume = 100)
{
    KLineBar bar;
    bar.time = time;
    bar.open = bar.high = bar.low = bar.close = price;
    bar.volume = volume;
    bar.amount = price * volume;
    return bar;
}

class SeriesTest : public ::testing::Test {
protected:
    // The default clock stands at the end of 2024, after that day's close, so bars from earlier in
    // the year keep their own period's close. Tests of the cap at today's close set an earlier
    // clock themselves.
    explicit SeriesTest(int64_t now = Utc(2024, 12, 31, 17)) : calendar(now) { data.UseCalendar(calendar.calendar); }

    // The series refers to this calendar rather than owning a copy, so it is declared first and
    // destroyed last. SetNow therefore acts on the series at once.
    SeriesTestCalendar calendar;
    CommodityData data;
};

// Keys and storing.

TEST_F(SeriesTest, KeysAreCappedAtTodaysClose)
{
    calendar.SetNow(Utc(2024, 3, 5, 16, 30));
    data.SetBarPeriod(7200);
    // The plain close of the 16:00 to 18:00 slot is not capped. The key used for storing is the
    // smaller of this and today's 16:00, as the stored bar shows.
    EXPECT_EQ(data.BarCloseTime(Utc(2024, 3, 5, 16, 30)), Utc(2024, 3, 5, 18));
    data.PutBar(Bar(Utc(2024, 3, 5, 16, 30), 10));
    ASSERT_EQ(data.bars.size(), 1u);
    EXPECT_EQ(data.bars.begin()->first, Utc(2024, 3, 5, 16));
    EXPECT_EQ(data.bars.begin()->second.time, Utc(2024, 3, 5, 16));

    data.SetBarPeriod(86400);
    EXPECT_EQ(data.BarKey(Utc(2024, 3, 7, 10)), Utc(2024, 3, 5, 16)) << "a later day is held at today's close";
    EXPECT_EQ(data.BarKey(Utc(2024, 3, 4, 10)), Utc(2024, 3, 4, 16));
}

TEST_F(SeriesTest, SetBarPeriodZeroEmptiesTheBarsAndKeepsThePeriod)
{
    data.SetBarPeriod(60);
    data.PutBar(Bar(Utc(2024, 3, 5, 10), 10));
    // Zero clears the bars but is not taken as a period, so ticks that come later are still folded
    // into 1-minute bars.
    data.SetBarPeriod(0);
    EXPECT_TRUE(data.bars.empty());
    EXPECT_EQ(data.barPeriod, 60u);
}

TEST_F(SeriesTest, WithoutAPeriodNoBarIsStored)
{
    data.PutBar(Bar(Utc(2024, 3, 5, 10), 10));
    data.MergeBar(Bar(Utc(2024, 3, 5, 10), 10));
    // With no period there is no slot to put the tick in; the false return tells the caller that
    // no bar changed.
    EXPECT_FALSE(data.AddTickToBars(1, {Utc(2024, 3, 5, 10), 10, 1}));
    EXPECT_TRUE(data.bars.empty());
}

TEST_F(SeriesTest, ResetEmptiesEverythingButThePeriodAndTheCalendar)
{
    data.SetBarPeriod(60);
    data.code = L"A1";
    // One tick fills the detail, minutes, bars and price table and raises their sequences, so the
    // reset has something to undo in each of them.
    data.AddTick(5, {Utc(2024, 3, 5, 10), 10, 1});
    data.updateTimes["exchangeInfo"] = 7;
    data.Reset();
    EXPECT_TRUE(data.code.empty());
    EXPECT_TRUE(data.ticks.empty() && data.minutes.empty() && data.bars.empty() && data.priceTable.empty());
    EXPECT_EQ(data.detail, Core::CommodityDetail{});
    // The sequences are unsigned, so a sum of 0 shows four zeros in one check. They must go back
    // to 0, or the next commodity's low tick numbers would look already counted.
    EXPECT_EQ(data.detailSequence + data.minutesSequence + data.barsSequence + data.priceTableSequence, 0u);
    EXPECT_EQ(data.GetLastUpdate("exchangeInfo"), 0);
    EXPECT_EQ(data.barPeriod, 60u);
    // Compares addresses: the series must still use the very calendar it was given, not an equal
    // one.
    EXPECT_EQ(&data.Calendar(), &calendar.calendar);
}

// Merging the bars the server sends.

TEST_F(SeriesTest, ServerBarsOfOnePeriodMergeIntoOne)
{
    data.SetBarPeriod(60);
    // Keyed at 10:30, this is the bar before the merged pair. Its close of 10 is the base of their
    // change ratio.
    data.MergeBar(Bar(Utc(2024, 3, 5, 10, 29, 10), 10));
    KLineBar first = Bar(Utc(2024, 3, 5, 10, 30, 20), 11, 5);
    first.low = 10.5;
    first.aggregate = 2;
    first.amplitude = 3;
    data.MergeBar(first);
    KLineBar second = Bar(Utc(2024, 3, 5, 10, 30, 50), 12, 7);
    second.high = 13;
    second.low = 10;
    // An open no other bar has, so that it would stand out if the merge took it over.
    second.open = 99;
    second.aggregate = 4;
    second.amplitude = 9;
    data.MergeBar(second);

    ASSERT_EQ(data.bars.size(), 2u);
    const KLineBar& merged = data.bars.at(Utc(2024, 3, 5, 10, 31));
    EXPECT_EQ(merged.time, Utc(2024, 3, 5, 10, 31));
    EXPECT_EQ(merged.open, 11) << "the first bar's open stays";
    EXPECT_EQ(merged.high, 13);
    EXPECT_EQ(merged.low, 10);
    EXPECT_EQ(merged.close, 12);
    EXPECT_EQ(merged.volume, 12u);
    // Amounts add up like volumes: 11 * 5 + 12 * 7 = 139.
    EXPECT_DOUBLE_EQ(merged.amount, 11 * 5 + 12 * 7);
    EXPECT_EQ(merged.aggregate, 6);
    EXPECT_EQ(merged.amplitude, 3) << "amplitude stays";
    // The base is the previous period's close, 10, not the merged bar's own earlier close of 11:
    // (12 - 10) / 10 = 0.2.
    EXPECT_DOUBLE_EQ(merged.changeRatio, (12 - 10) / 10.0) << "against the bar before";
}

TEST_F(SeriesTest, MergingTheOnlyBarTakesTheCloseItsRatioImplies)
{
    data.SetBarPeriod(86400);
    KLineBar first = Bar(Utc(2024, 3, 5, 10), 11);
    // With no bar before it, the close before is worked out from the bar itself: 11 / (1 + 0.1) =
    // 10. The merged close of 12 then gives (12 - 10) / 10 = 0.2.
    first.changeRatio = 0.1; // so the close before was 10
    data.MergeBar(first);
    data.MergeBar(Bar(Utc(2024, 3, 5, 14), 12));
    ASSERT_EQ(data.bars.size(), 1u);
    EXPECT_DOUBLE_EQ(data.bars.begin()->second.changeRatio, 0.2);
}

TEST_F(SeriesTest, AnOlderServerBarKeepsItsOwnPlace)
{
    data.SetBarPeriod(60);
    data.MergeBar(Bar(Utc(2024, 3, 5, 10, 30, 20), 10));
    // Bars may come out of order. This one goes under 10:29 by its own time instead of being
    // merged into whichever bar is newest.
    data.MergeBar(Bar(Utc(2024, 3, 5, 10, 28, 20), 8));
    ASSERT_EQ(data.bars.size(), 2u);
    EXPECT_EQ(data.bars.at(Utc(2024, 3, 5, 10, 31)).close, 10) << "the newest bar is not touched";
    EXPECT_EQ(data.bars.at(Utc(2024, 3, 5, 10, 29)).close, 8);
}

TEST_F(SeriesTest, BarsAfterTheCloseMergeIntoTheClosingBar)
{
    calendar.SetNow(Utc(2024, 3, 5, 16, 30));
    data.SetBarPeriod(60);
    data.MergeBar(Bar(Utc(2024, 3, 5, 15, 59, 30), 10));
    // 16:05 would belong to a bar closing at 16:06; the cap pulls its key back to 16:00, where the
    // 15:59:30 bar already lies, and the two become one.
    data.MergeBar(Bar(Utc(2024, 3, 5, 16, 5), 11));
    ASSERT_EQ(data.bars.size(), 1u);
    EXPECT_EQ(data.bars.begin()->first, Utc(2024, 3, 5, 16));
    EXPECT_EQ(data.bars.begin()->second.close, 11);
}

TEST_F(SeriesTest, RatiosAgainstAZeroCloseAreZero)
{
    data.SetBarPeriod(60);
    // A close of 0 for the 10:01 bar, the base for what follows in the 10:02 bar. The merge and
    // the tick both divide by it and must give 0, not infinity.
    data.MergeBar(Bar(Utc(2024, 3, 5, 10, 0), 0));
    data.MergeBar(Bar(Utc(2024, 3, 5, 10, 1), 5));
    data.MergeBar(Bar(Utc(2024, 3, 5, 10, 1, 30), 6));
    data.AddTickToBars(1, {Utc(2024, 3, 5, 10, 1, 40), 7, 1});
    const KLineBar& newest = data.bars.rbegin()->second;
    EXPECT_EQ(newest.changeRatio, 0);
    EXPECT_EQ(newest.amplitude, 0);

    KLineBar only = Bar(Utc(2024, 3, 6, 10), 5);
    // The close before would be 5 / (1 - 1), a division by zero in the derived base rather than in
    // a stored close. The bar stands alone in a second series, because the base is derived only
    // when there is no earlier bar.
    only.changeRatio = -1; // implies a close of 5 / 0
    CommodityData other;
    other.UseCalendar(calendar.calendar);
    other.SetBarPeriod(60);
    other.MergeBar(only);
    other.MergeBar(Bar(Utc(2024, 3, 6, 10, 0, 30), 6));
    EXPECT_EQ(other.bars.begin()->second.changeRatio, 0);
}

// Folding ticks into the bars, for every period: a tick of the newest bar's
// period updates it, a tick of a later period starts a bar under that
// period's key which the next tick of the same period updates, and a tick of
// an earlier period changes no bar.

struct FoldCase {
    const char* what;
    uint32_t period;
    // In the 1-minute case these are 10:30:20 for the loaded bar, 10:30:59 still in its slot,
    // 10:31:00 and 10:31:40 in the next one, and 10:29:59 before both. The next slot's bar then
    // has the key 10:32.
    int64_t newest, same, next, nextAgain, earlier;
    int64_t nextKey;
};

std::ostream& operator<<(std::ostream& out, const FoldCase& c)
{
    return out << c.what;
}

class TickFoldingTest : public SeriesTest, public ::testing::WithParamInterface<FoldCase> {};

TEST_P(TickFoldingTest, UsesTheKeyOfStoring)
{
    const FoldCase& c = GetParam();
    data.SetBarPeriod(static_cast<int>(c.period));
    data.MergeBar(Bar(c.newest, 10));
    // Read back from the map, so the check is that a tick finds the bar wherever storing put it,
    // not that both match a third calculation.
    const int64_t newestKey = data.bars.begin()->first;

    EXPECT_TRUE(data.AddTickToBars(1, {c.same, 11, 5}));
    ASSERT_EQ(data.bars.size(), 1u);
    EXPECT_EQ(data.bars.at(newestKey).close, 11);
    EXPECT_EQ(data.bars.at(newestKey).high, 11);
    // The loaded bar brings 100, and the tick adds its 5.
    EXPECT_EQ(data.bars.at(newestKey).volume, 105u);

    EXPECT_TRUE(data.AddTickToBars(2, {c.next, 9, 7}));
    ASSERT_EQ(data.bars.size(), 2u);
    ASSERT_EQ(data.bars.rbegin()->first, c.nextKey);
    const KLineBar& started = data.bars.rbegin()->second;
    EXPECT_EQ(started.time, c.nextKey);
    EXPECT_EQ(started.open, 9);
    EXPECT_EQ(started.volume, 7u);
    // Measured from the close that the tick before left in the older bar, 11, not from the 10 it
    // was loaded with.
    EXPECT_DOUBLE_EQ(started.changeRatio, (9 - 11) / 11.0);

    EXPECT_TRUE(data.AddTickToBars(3, {c.nextAgain, 12, 3}));
    ASSERT_EQ(data.bars.size(), 2u) << "the next tick of the new period updates its bar";
    const KLineBar& updated = data.bars.rbegin()->second;
    EXPECT_EQ(updated.open, 9);
    EXPECT_EQ(updated.high, 12);
    EXPECT_EQ(updated.low, 9);
    EXPECT_EQ(updated.close, 12);
    EXPECT_EQ(updated.volume, 10u);
    EXPECT_DOUBLE_EQ(updated.amount, 9 * 7 + 12 * 3);
    EXPECT_DOUBLE_EQ(updated.changeRatio, (12 - 11) / 11.0);
    // Amplitude is a percentage, (12 - 9) * 100 / 11, or about 27.3, while the change ratio beside
    // it is a plain fraction, 1 / 11.
    EXPECT_DOUBLE_EQ(updated.amplitude, (12 - 9) * 100 / 11.0);

    const auto before = data.bars;
    EXPECT_FALSE(data.AddTickToBars(4, {c.earlier, 50, 9}));
    EXPECT_EQ(data.bars, before) << "an older tick changes no bar";
    // The old tick changed nothing but still raised the sequence, so it counts as dealt with and
    // won't be folded in when its number comes again.
    EXPECT_EQ(data.barsSequence, 4u);
}

// 2024-03-05 is a Tuesday; "now" is 2024-12-31 17:00.
INSTANTIATE_TEST_SUITE_P(
    Periods, TickFoldingTest,
    ::testing::Values(
        FoldCase{"1 min", 60, Utc(2024, 3, 5, 10, 30, 20), Utc(2024, 3, 5, 10, 30, 59), Utc(2024, 3, 5, 10, 31),
                 Utc(2024, 3, 5, 10, 31, 40), Utc(2024, 3, 5, 10, 29, 59), Utc(2024, 3, 5, 10, 32)},
        FoldCase{"5 min", 300, Utc(2024, 3, 5, 10, 31), Utc(2024, 3, 5, 10, 34, 59), Utc(2024, 3, 5, 10, 35),
                 Utc(2024, 3, 5, 10, 39, 59), Utc(2024, 3, 5, 10, 29, 59), Utc(2024, 3, 5, 10, 40)},
        FoldCase{"15 min", 900, Utc(2024, 3, 5, 10, 31), Utc(2024, 3, 5, 10, 44), Utc(2024, 3, 5, 10, 45),
                 Utc(2024, 3, 5, 10, 59), Utc(2024, 3, 5, 10, 29), Utc(2024, 3, 5, 11, 0)},
        FoldCase{"30 min", 1800, Utc(2024, 3, 5, 10, 31), Utc(2024, 3, 5, 10, 59), Utc(2024, 3, 5, 11, 0),
                 Utc(2024, 3, 5, 11, 29), Utc(2024, 3, 5, 10, 29), Utc(2024, 3, 5, 11, 30)},
        FoldCase{"60 min", 3600, Utc(2024, 3, 5, 10, 1), Utc(2024, 3, 5, 10, 59), Utc(2024, 3, 5, 11, 0),
                 Utc(2024, 3, 5, 11, 30), Utc(2024, 3, 5, 9, 59), Utc(2024, 3, 5, 12, 0)},
        FoldCase{"120 min", 7200, Utc(2024, 3, 5, 10, 1), Utc(2024, 3, 5, 11, 30), Utc(2024, 3, 5, 13, 0),
                 Utc(2024, 3, 5, 13, 59), Utc(2024, 3, 5, 9, 59), Utc(2024, 3, 5, 14, 0)},
        FoldCase{"day", 86400, Utc(2024, 3, 5, 10), Utc(2024, 3, 5, 15), Utc(2024, 3, 6, 9, 31), Utc(2024, 3, 6, 15),
                 Utc(2024, 3, 4, 15), Utc(2024, 3, 6, 16)},
        FoldCase{"week", 604800, Utc(2024, 3, 6, 10), Utc(2024, 3, 8, 15), Utc(2024, 3, 11, 10),
                 Utc(2024, 3, 14, 10), Utc(2024, 3, 1, 10), Utc(2024, 3, 15, 16)},
        FoldCase{"month", 2592000, Utc(2024, 2, 10, 10), Utc(2024, 2, 29, 15), Utc(2024, 3, 1, 10),
                 Utc(2024, 3, 29, 10), Utc(2024, 1, 31, 10), Utc(2024, 3, 31, 16)},
        FoldCase{"quarter", 7776000, Utc(2024, 5, 6, 10), Utc(2024, 6, 28, 10), Utc(2024, 7, 1, 10),
                 Utc(2024, 9, 30, 10), Utc(2024, 3, 29, 10), Utc(2024, 9, 30, 16)},
        FoldCase{"year", 31104000, Utc(2023, 6, 1, 10), Utc(2023, 12, 29, 10), Utc(2024, 1, 2, 10),
                 Utc(2024, 6, 3, 10), Utc(2022, 5, 4, 10), Utc(2024, 12, 31, 16)}));

TEST_F(SeriesTest, TodaysBarKeepsCollectingTicksAfterTheClose)
{
    calendar.SetNow(Utc(2024, 3, 5, 16, 10));
    data.SetBarPeriod(60);
    data.AddTickToBars(1, {Utc(2024, 3, 5, 15, 59, 50), 10, 1});
    data.AddTickToBars(2, {Utc(2024, 3, 5, 16, 0, 0), 11, 1});
    // 16:05 is past the close, so its key is capped at 16:00 like that of the tick at 16:00:00
    // exactly, whose slot would otherwise end at 16:01. The three ticks share one bar with a
    // volume of 3.
    data.AddTickToBars(3, {Utc(2024, 3, 5, 16, 5, 0), 12, 1});
    ASSERT_EQ(data.bars.size(), 1u);
    EXPECT_EQ(data.bars.begin()->first, Utc(2024, 3, 5, 16));
    EXPECT_EQ(data.bars.begin()->second.volume, 3u);
    // There is no earlier bar to compare with, so the base is the first tick's price: (12 - 10) /
    // 10 = 0.2.
    EXPECT_DOUBLE_EQ(data.bars.begin()->second.changeRatio, (12 - 10) / 10.0) << "derived from its own first price";
}

// A week, month, quarter or year bar of the running period is keyed at
// today's close; on each later day of the period the cap moves, and the
// period still has one bar, whatever the ticks and the padding do. Once the
// next period starts, the bar takes its period's own key.
struct RunningPeriodCase {
    // The clock is set to each of these times in turn, from the loading on, so they have to rise
    // in order. In the week case the bar is loaded on Tuesday, ticks follow on Wednesday and
    // Thursday, padding runs after Friday's close, and the next period starts on Monday.
    const char* what;
    uint32_t period;
    int64_t previous;              // a bar of the period before
    int64_t loaded;                // the running period's bar, loaded that day
    int64_t firstTick, secondTick; // later days of the same period
    int64_t padded;                // after the close of a later day of the period
    int64_t nextPeriod;            // the first tick of the period after
    int64_t periodKey;             // the close of the running period
};

std::ostream& operator<<(std::ostream& out, const RunningPeriodCase& c)
{
    return out << c.what;
}

int64_t CloseOfDayOf(int64_t time)
{
    // Integer division drops the time of day, and the 57600 seconds of 16:00 are added to that
    // midnight. This holds for times from 1970 on; division of a negative time would round towards
    // zero, to the wrong day.
    return time / 86400 * 86400 + 57600;
}

class RunningPeriodTest : public SeriesTest, public ::testing::WithParamInterface<RunningPeriodCase> {
protected:
    // Looks the bar up anew at each call, because a move to another key may replace the map entry
    // that an earlier reference pointed to. The map must not be empty.
    const KLineBar& Newest() const { return data.bars.rbegin()->second; }
};

TEST_P(RunningPeriodTest, KeepsOneBarAsTheDaysPass)
{
    const RunningPeriodCase& c = GetParam();
    calendar.SetNow(c.loaded);
    data.SetBarPeriod(static_cast<int>(c.period));
    // A snapshot at sequence 0 leaves the ticks numbered from 1 as newer than it, so they are
    // folded in.
    data.ReplaceBars({Bar(c.previous, 8, 50), Bar(c.loaded, 10, 5)}, 0);
    ASSERT_EQ(data.bars.size(), 2u);
    // The running week's own close is Friday, but on Tuesday the key is held at Tuesday 16:00,
    // since a bar may not lie after today's close.
    EXPECT_EQ(data.bars.rbegin()->first, CloseOfDayOf(c.loaded));

    // The clock moves before the tick comes, as the key depends on today's close at the time of
    // folding.
    calendar.SetNow(c.firstTick);
    data.AddTick(1, {c.firstTick, 11, 1});
    ASSERT_EQ(data.bars.size(), 2u) << "a tick of the running period updates its bar";
    EXPECT_EQ(data.bars.rbegin()->first, CloseOfDayOf(c.firstTick)) << "and moves it to today's close";
    EXPECT_EQ(Newest().time, CloseOfDayOf(c.firstTick));
    // 5 loaded and 1 from the tick. A bar of its own for the new day would have shown 1 here.
    EXPECT_EQ(Newest().volume, 6u);
    EXPECT_EQ(Newest().high, 11);

    calendar.SetNow(c.secondTick);
    data.AddTick(2, {c.secondTick, 9, 1});
    ASSERT_EQ(data.bars.size(), 2u);
    EXPECT_EQ(data.bars.rbegin()->first, CloseOfDayOf(c.secondTick));
    EXPECT_EQ(Newest().volume, 7u);
    EXPECT_EQ(Newest().low, 9);
    EXPECT_EQ(Newest().close, 9);

    calendar.SetNow(c.padded);
    data.FillMissingBars();
    ASSERT_EQ(data.bars.size(), 2u) << "no flat bar for a period that has its bar";
    // The quarter case needs the minimum: padding runs on Friday 2024-06-28, when the cap is that
    // day's 16:00 and the quarter's own close is still two days off. In the other cases the two
    // are equal.
    EXPECT_EQ(data.bars.rbegin()->first, std::min(c.periodKey, CloseOfDayOf(c.padded)));
    EXPECT_EQ(Newest().volume, 7u);
    EXPECT_EQ(data.bars.begin()->second.volume, 50u);

    calendar.SetNow(c.nextPeriod);
    data.AddTick(3, {c.nextPeriod, 12, 2});
    ASSERT_EQ(data.bars.size(), 3u);
    // The middle one of three bars: the period before, the one just ended, and the new one.
    const KLineBar& ended = std::next(data.bars.begin())->second;
    // In the quarter case the bar moves from 06-28 to 06-30 16:00 with the first tick of July,
    // because the cap has passed the quarter's close and no longer holds the key back.
    EXPECT_EQ(ended.time, c.periodKey) << "the ended period takes its own key";
    EXPECT_EQ(ended.volume, 7u);
    EXPECT_EQ(data.bars.rbegin()->first, CloseOfDayOf(c.nextPeriod));
    EXPECT_EQ(Newest().volume, 2u);
    EXPECT_DOUBLE_EQ(Newest().changeRatio, (12 - 9) / 9.0);

    // Padding once more, now that the ended bar has moved: it must not find a gap where the old
    // key was.
    data.FillMissingBars();
    EXPECT_EQ(data.bars.size(), 3u);
    // Whatever moved a bar must have changed its time along with its map key, since the two are
    // meant to agree.
    for (const auto& [key, bar] : data.bars)
        EXPECT_EQ(bar.time, key);
}

// 2024-03-05 is a Tuesday.
INSTANTIATE_TEST_SUITE_P(
    CalendarPeriods, RunningPeriodTest,
    ::testing::Values(
        RunningPeriodCase{"week", 604800, Utc(2024, 2, 28, 10), Utc(2024, 3, 5, 10), Utc(2024, 3, 6, 10),
                          Utc(2024, 3, 7, 10), Utc(2024, 3, 8, 17), Utc(2024, 3, 11, 10), Utc(2024, 3, 8, 16)},
        RunningPeriodCase{"month", 2592000, Utc(2024, 4, 15, 10), Utc(2024, 5, 10, 10), Utc(2024, 5, 13, 10),
                          Utc(2024, 5, 22, 10), Utc(2024, 5, 31, 17), Utc(2024, 6, 3, 10), Utc(2024, 5, 31, 16)},
        RunningPeriodCase{"quarter", 7776000, Utc(2024, 3, 15, 10), Utc(2024, 4, 15, 10), Utc(2024, 5, 15, 10),
                          Utc(2024, 6, 14, 10), Utc(2024, 6, 28, 17), Utc(2024, 7, 1, 10), Utc(2024, 6, 30, 16)},
        RunningPeriodCase{"year", 31104000, Utc(2023, 6, 1, 10), Utc(2024, 2, 15, 10), Utc(2024, 7, 15, 10),
                          Utc(2024, 11, 15, 10), Utc(2024, 12, 31, 17), Utc(2025, 1, 2, 10),
                          Utc(2024, 12, 31, 16)}));

// Times from the wire may be anything: every period keeps them in range
// (the sanitizers of the host build report any overflow) and pads within its
// bounds.
TEST_F(SeriesTest, AbsurdTimesStayInRange)
{
    const int64_t extremes[] = {std::numeric_limits<int64_t>::min(), -1, 0, std::numeric_limits<int64_t>::max()};
    // The list mixes slots within a day, calendar periods and, with 90000, a length of 25 hours
    // that is neither.
    for (uint32_t period : {60u, 7200u, 86400u, 604800u, 2592000u, 7776000u, 31104000u, 90000u}) {
        data.Reset();
        data.SetBarPeriod(static_cast<int>(period));
        // Rising numbers make each tick newer than the last, so none is skipped as already counted
        // and the extreme times really reach the folding.
        uint32_t sequence = 0;
        for (int64_t time : extremes) {
            data.MergeBar(Bar(time, 10));
            data.AddTick(++sequence, {time, 11, 1});
        }
        data.FillMissingBars();
        // Padding adds a bounded number of slots. The 8 allows for the four bars and four ticks
        // above each leaving a bar of their own.
        EXPECT_LE(data.bars.size(), size_t(Core::kMaxPaddedSlots) + 8) << period;
        for (const auto& [key, bar] : data.bars)
            EXPECT_EQ(bar.time, key);
        // Put straight into the vector, bypassing the conversion that ticks and snapshots go
        // through, so the padding itself has to cope with a time that is no second of the day.
        data.minutes.push_back({std::numeric_limits<int64_t>::max(), 1, 1, 1});
        data.PadMinutes();
        data.RebuildMinutes();
        for (const MinutePoint& point : data.minutes)
            EXPECT_TRUE(point.time >= 0 && point.time < 86400) << point.time;
    }
}

// Minutes.

TEST_F(SeriesTest, MinuteAverageWeighsEveryTradeOfTheDay)
{
    data.AddTick(1, {Utc(2024, 3, 5, 10, 30, 5), 5, 10});
    data.AddTick(2, {Utc(2024, 3, 5, 10, 30, 40), 7, 30});
    ASSERT_EQ(data.minutes.size(), 1u);
    // The time is the start of the minute, 37800, and the price that of the last trade. The
    // average is (10 * 5 + 30 * 7) / 40 = 6.5.
    EXPECT_EQ(data.minutes[0], (MinutePoint{10 * 3600 + 30 * 60, 7, 6.5, 40}));
    EXPECT_EQ(data.detail.open, 5) << "the first trade of the day opens it";

    data.AddTick(3, {Utc(2024, 3, 5, 10, 31, 0), 9, 40});
    ASSERT_EQ(data.minutes.size(), 2u);
    // The volume is this minute's own, but the average covers the day so far: (40 * 6.5 + 40 * 9)
    // / 80 = 7.75.
    EXPECT_EQ(data.minutes[1], (MinutePoint{10 * 3600 + 31 * 60, 9, (40 * 6.5 + 40 * 9) / 80, 40}));
}

// Trades without volume leave a total of 0 to weigh by, whether the detail
// counts the ticks or stands ahead of them.
TEST_F(SeriesTest, MinuteAverageWithoutVolumeIsThePrice)
{
    for (const bool detailAhead : {false, true}) {
        SCOPED_TRACE(detailAhead ? "detail ahead of the ticks" : "detail counting the ticks");
        CommodityData series;
        series.UseCalendar(calendar.calendar);
        if (detailAhead)
            series.ReplaceDetail(Core::CommodityDetail{}, 100);
        series.AddTick(1, {Utc(2024, 3, 5, 10, 30, 5), 5, 0});
        series.AddTick(2, {Utc(2024, 3, 5, 10, 30, 6), 6, 0});
        series.AddTick(3, {Utc(2024, 3, 5, 10, 31, 6), 8, 0});
        ASSERT_EQ(series.minutes.size(), 2u);
        // With a total of 0 there is nothing to weigh by, so the average takes the price of the
        // latest trade, 6, instead of dividing by zero.
        EXPECT_EQ(series.minutes[0].averagePrice, 6);
        EXPECT_EQ(series.minutes[1].averagePrice, 8);
    }
}

// A detail snapshot gives the open of the day; a tick opens it only when the
// snapshot had none, also when ticks held are folded into empty minutes.
TEST_F(SeriesTest, TheFirstTradeOpensTheDayOnlyWhenNoOpenIsKnown)
{
    struct OpenCase {
        double snapshotOpen;
        double open;
    };
    // A snapshot open of 0 stands for not known, and the first tick's 11 takes its place; a known
    // 10.1 must survive the ticks.
    for (const OpenCase c : {OpenCase{10.1, 10.1}, OpenCase{0, 11}}) {
        for (const bool ticksFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "snapshot open " << c.snapshotOpen
                                            << (ticksFirst ? ", ticks, detail, no minutes" : ", detail, ticks"));
            CommodityData series;
            series.UseCalendar(calendar.calendar);
            Core::CommodityDetail snapshot;
            snapshot.open = c.snapshotOpen;
            if (!ticksFirst)
                series.ReplaceDetail(snapshot, 4);
            series.AddTick(5, {Utc(2024, 3, 5, 10, 30, 5), 11, 2});
            series.AddTick(6, {Utc(2024, 3, 5, 10, 30, 9), 12, 3});
            // Here the ticks come first and open the day at 11. The snapshot up to 4 then replaces
            // that detail and takes in ticks 5 and 6 again, and the empty minutes fold them once
            // more. None of these passes may overwrite a known open or let tick 6 set it to 12.
            if (ticksFirst) {
                series.ReplaceDetail(snapshot, 4);
                series.ReplaceMinutes({}, 4);
            }
            ASSERT_EQ(series.minutes.size(), 1u);
            EXPECT_EQ(series.detail.open, c.open);
        }
    }
}

TEST_F(SeriesTest, ServerMinutesCarrySecondsOfTheDay)
{
    // The first point carries a full date and is brought down to 10:30 as seconds of the day; the
    // second, 10:31, is on that scale already and passes unchanged.
    data.ReplaceMinutes({{Utc(2024, 3, 5, 10, 30), 5, 5, 1}, {37860, 6, 5.5, 1}}, 0);
    EXPECT_EQ(data.minutes[0].time, 37800);
    EXPECT_EQ(data.minutes[1].time, 37860);
}

// The detail.

TEST_F(SeriesTest, TicksMoveTheDetail)
{
    Core::CommodityDetail snapshot;
    // The low is left at 0, which stands for no low yet. Taken as a real price it would stay the
    // lowest all day.
    snapshot.prevClose = 10;
    snapshot.high = 10.5;
    snapshot.totalVolume = 100;
    snapshot.amount = 1000;
    snapshot.totalQuantity = 1000;
    data.ReplaceDetail(snapshot, 4);

    // The snapshot stands at sequence 4, so a tick with that number is already in its totals and
    // must not be added twice. Its price of 99 would show up in the high.
    EXPECT_FALSE(data.AddTickToDetail(4, {Utc(2024, 3, 5, 10), 99, 1})) << "already in the snapshot";
    EXPECT_TRUE(data.AddTickToDetail(5, {Utc(2024, 3, 5, 10), 11, 20}));
    EXPECT_TRUE(data.AddTickToDetail(6, {Utc(2024, 3, 5, 10), 9.5, 5}));
    EXPECT_EQ(data.detail.high, 11);
    EXPECT_EQ(data.detail.low, 9.5) << "a low of 0 takes the first price";
    EXPECT_EQ(data.detail.last, 9.5);
    EXPECT_EQ(data.detail.totalVolume, 125u);
    EXPECT_EQ(data.detail.curVolume, 5u);
    // The snapshot's 1000 plus 11 * 20 and 9.5 * 5, so 1267.5.
    EXPECT_DOUBLE_EQ(data.detail.amount, 1000 + 220 + 47.5);
    // The last price against the previous close, 9.5 - 10; divided by that close it gives the
    // ratio of -0.05.
    EXPECT_DOUBLE_EQ(data.detail.change, -0.5);
    EXPECT_DOUBLE_EQ(data.detail.changeRatio, -0.05);
    // The total quantity valued at the last price: 1000 * 9.5.
    EXPECT_DOUBLE_EQ(data.detail.totalValue, 9500);
    EXPECT_EQ(data.detailSequence, 6u);
}

TEST_F(SeriesTest, NoPreviousCloseGivesARatioOfZero)
{
    // The detail is empty, so the previous close is 0. The change is still the plain difference,
    // 11 - 0, while the ratio would need a division by zero and is set to 0.
    data.AddTickToDetail(1, {Utc(2024, 3, 5, 10), 11, 20});
    EXPECT_EQ(data.detail.changeRatio, 0);
    EXPECT_EQ(data.detail.change, 11);
}

// Ticks and snapshots in any order.

TEST_F(SeriesTest, ASnapshotFoldsInTheHeldTicksNewerThanItself)
{
    calendar.SetNow(Utc(2024, 3, 5, 10, 30, 30));
    data.SetBarPeriod(60);
    // Tick n has the price 10 + n and the volume n, so a sum shows which ticks are in it: tick 11
    // trades 11 at 21, tick 12 trades 12 at 22.
    for (uint32_t sequence = 8; sequence <= 12; ++sequence)
        data.AddTick(sequence, {Utc(2024, 3, 5, 10, 30, int(sequence)), 10.0 + sequence, sequence});

    // Snapshots that include the ticks up to 10 arrive after them.
    Core::CommodityDetail detail;
    detail.totalVolume = 1000;
    // Each snapshot replaces what the ticks had built up and then takes in the held ticks above
    // its own sequence, here 11 and 12. Ticks 8 to 10 are part of its figures already.
    data.ReplaceDetail(detail, 10);
    data.ReplaceMinutes({{37800, 20, 20, 1000}}, 10);
    data.ReplacePriceTable({{2000, 1000}}, 10);
    data.ReplaceBars({Bar(Utc(2024, 3, 5, 10, 30), 20, 1000)}, 10);

    EXPECT_EQ(data.detail.totalVolume, 1000u + 11 + 12);
    EXPECT_EQ(data.detail.last, 22);
    EXPECT_EQ(data.minutes, (std::vector<MinutePoint>{{37800, 22, data.minutes[0].averagePrice, 1023}}));
    // The expected value above copies the computed average so that the exact comparison passes;
    // the average itself is checked here, with a tolerance for rounding.
    EXPECT_DOUBLE_EQ(data.minutes[0].averagePrice, (1000 * 20 + 11 * 21 + 12 * 22) / 1023.0);
    EXPECT_EQ(data.priceTable, (std::map<int32_t, uint32_t>{{2000, 1000}, {2100, 11}, {2200, 12}}));
    ASSERT_EQ(data.bars.size(), 1u);
    EXPECT_EQ(data.bars.begin()->second.volume, 1023u);
    // All four stand at 12 after the folding, so the sum is 4 * 12 = 48. Left at 10, they would
    // let ticks 11 and 12 be counted again.
    EXPECT_EQ(data.detailSequence + data.minutesSequence + data.barsSequence + data.priceTableSequence, 48u);

    // The same ticks again count nothing.
    const CommodityData before = data;
    for (uint32_t sequence = 8; sequence <= 12; ++sequence) {
        // Known numbers with another time, price and volume: the sequence alone decides whether a
        // tick is new, and the contents are not looked at.
        const Core::TickChanges changes = data.AddTick(sequence, {Utc(2024, 3, 5, 10, 31), 50, 50});
        EXPECT_FALSE(changes.detail || changes.minutes || changes.bars || changes.priceTable);
    }
    EXPECT_EQ(data.detail, before.detail);
    EXPECT_EQ(data.minutes, before.minutes);
    EXPECT_EQ(data.bars, before.bars);
    EXPECT_EQ(data.priceTable, before.priceTable);
    EXPECT_EQ(data.ticks.at(9).price, 19) << "the first tick of a sequence stays";
}

// A minute snapshot up to tick 10 (1000 traded at an average of 20), a
// detail snapshot up to tick 10 or 12, and ticks 11 and 12 in the two minutes
// after the minute snapshot, arriving in different orders.
void SendMinutesUpTo10(CommodityData& series)
{
    // 37800 is 10:30, and the one point stands for the 1000 traded up to tick 10.
    series.ReplaceMinutes({{37800, 20, 20, 1000}}, 10);
}

void SendDetailUpTo(CommodityData& series, uint32_t sequence)
{
    Core::CommodityDetail detail;
    // The snapshot at 12 has ticks 11 and 12 in its total, 1023 in place of 1000, so the detail
    // ends at the same figure whichever snapshot is sent.
    detail.totalVolume = sequence == 12 ? 1000 + 11 + 12 : 1000;
    series.ReplaceDetail(detail, sequence);
}

void SendTicks11And12(CommodityData& series)
{
    series.AddTick(11, {Utc(2024, 3, 5, 10, 31, 10), 21, 11});
    series.AddTick(12, {Utc(2024, 3, 5, 10, 32, 20), 22, 12});
}

struct MinuteArrival {
    const char* order;
    // A plain function pointer: the lambdas in the table convert to it because they capture
    // nothing.
    void (*arrive)(CommodityData&);
};

// Each tick folded into the minutes weighs against the volume traded up to
// it: 1011 after tick 11, 1023 after tick 12, never a detail's total that
// counts later ticks or only the held ones.
TEST_F(SeriesTest, TicksFoldedIntoMinutesWeighTheVolumeUpToThem)
{
    const MinuteArrival arrivals[] = {
        {"detail and minutes, then ticks",
         [](CommodityData& s) {
             SendDetailUpTo(s, 10);
             SendMinutesUpTo10(s);
             SendTicks11And12(s);
         }},
        {"detail up to 12, minutes, then ticks",
         [](CommodityData& s) {
             // The detail's total is 1023 before tick 11 arrives. Weighing that tick by it would
             // give 20231 / 1023 instead of 20231 / 1011.
             SendDetailUpTo(s, 12);
             SendMinutesUpTo10(s);
             SendTicks11And12(s);
         }},
        {"detail, ticks, minutes",
         [](CommodityData& s) {
             SendDetailUpTo(s, 10);
             // No minutes are loaded yet, so the ticks first build points of their own. The
             // snapshot that follows replaces those and folds both ticks in again on top of the
             // 1000.
             SendTicks11And12(s);
             SendMinutesUpTo10(s);
         }},
        {"ticks, minutes, detail",
         [](CommodityData& s) {
             // With neither snapshot there, the ticks know of 11 and then 23 traded. The minutes
             // must then be weighed by the snapshot's volume, not by the volume of the held ticks.
             SendTicks11And12(s);
             SendMinutesUpTo10(s);
             SendDetailUpTo(s, 10);
         }},
    };
    const double afterTick11 = 20231.0 / 1011; // (1000 * 20 + 11 * 21) / 1011 = 20.01088...
    const double afterTick12 = 20495.0 / 1023; // (20231 + 12 * 22) / 1023 = 20.03421...

    for (const MinuteArrival& arrival : arrivals) {
        SCOPED_TRACE(arrival.order);
        CommodityData series;
        series.UseCalendar(calendar.calendar);
        arrival.arrive(series);

        // The snapshot's 10:30 point plus one for each tick, at 10:31 and 10:32.
        ASSERT_EQ(series.minutes.size(), 3u);
        EXPECT_EQ(series.minutes[0], (MinutePoint{37800, 20, 20, 1000}));
        EXPECT_EQ(series.minutes[1].time, 37860);
        EXPECT_EQ(series.minutes[1].volume, 11u);
        EXPECT_DOUBLE_EQ(series.minutes[1].averagePrice, afterTick11);
        EXPECT_EQ(series.minutes[2].time, 37920);
        EXPECT_EQ(series.minutes[2].volume, 12u);
        EXPECT_DOUBLE_EQ(series.minutes[2].averagePrice, afterTick12);
        EXPECT_EQ(series.minutesSequence, 12u);
        // Reached in each order, either by counting the ticks onto 1000 or straight from the
        // snapshot at 12.
        EXPECT_EQ(series.detail.totalVolume, 1023u);
    }
}

// Price keys and the price table.

struct PriceKeyCase {
    double price;
    // Empty when the price has no key: it is not finite, or its hundredths don't fit in 32 bits.
    std::optional<int32_t> key;
};

std::ostream& operator<<(std::ostream& out, const PriceKeyCase& c)
{
    return out << c.price;
}

class PriceKeyTest : public ::testing::TestWithParam<PriceKeyCase> {};

TEST_P(PriceKeyTest, IsTheTruncatedHundredths)
{
    // Digits past the hundredths are cut off, not rounded, so 12.349 gives 1234. Plain truncation
    // of price * 100 is not enough, though: 0.29 * 100 is slightly below 29 in binary and would
    // give 28. The largest key is 2147483647, for 21474836.47; one hundredth more has none.
    EXPECT_EQ(Core::PriceKey(GetParam().price), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(Prices, PriceKeyTest,
                         ::testing::Values(PriceKeyCase{12.345, 1234}, PriceKeyCase{10.07, 1007},
                                           PriceKeyCase{0.29, 29}, PriceKeyCase{1.005, 100},
                                           PriceKeyCase{100, 10000}, PriceKeyCase{12.349, 1234},
                                           PriceKeyCase{-1.5, -150}, PriceKeyCase{0, 0},
                                           PriceKeyCase{21474836.47, 2147483647},
                                           PriceKeyCase{21474836.48, std::nullopt},
                                           PriceKeyCase{-21474836.49, std::nullopt},
                                           PriceKeyCase{std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                                           PriceKeyCase{std::numeric_limits<double>::infinity(), std::nullopt}));

TEST_F(SeriesTest, PriceTableSumsTheVolumesOfALevel)
{
    // 12.345 and 12.34 both have the key 1234, so their volumes of 10 and 5 meet in one level.
    data.AddTick(1, {Utc(2024, 3, 5, 10), 12.345, 10});
    data.AddTick(2, {Utc(2024, 3, 5, 10), 12.34, 5});
    const Core::TickChanges changes = data.AddTick(3, {Utc(2024, 3, 5, 10), std::nan(""), 5});
    EXPECT_FALSE(changes.priceTable) << "a price that is not a number has no level";
    EXPECT_EQ(data.priceTable, (std::map<int32_t, uint32_t>{{1234, 15}}));
}

// Safe arithmetic.

TEST(SeriesMath, RatiosAndAveragesAreAlwaysNumbers)
{
    EXPECT_EQ(Core::SafeRatio(1, 0), 0);
    // A divisor this close to zero counts as zero, since the quotient would be huge and
    // meaningless.
    EXPECT_EQ(Core::SafeRatio(1, 0.000001), 0);
    EXPECT_EQ(Core::SafeRatio(1, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Core::SafeRatio(std::numeric_limits<double>::infinity(), 2), 0);
    EXPECT_DOUBLE_EQ(Core::SafeRatio(1, 4), 0.25);
    // The test for a divisor near zero goes by its size and not its sign, so a negative one still
    // divides.
    EXPECT_DOUBLE_EQ(Core::SafeRatio(-1, -0.5), 2);

    EXPECT_EQ(Core::RunningAverage(5, 0, 0, 7), 7);
    // The arguments are the average so far, the total including this trade, the trade's volume and
    // its price. Here the trade is the whole total, so the old average has no weight.
    EXPECT_EQ(Core::RunningAverage(5, 10, 10, 7), 7) << "the first volume";
    // A total smaller than the trade would leave a negative volume for the old average, so the
    // price is returned instead.
    EXPECT_EQ(Core::RunningAverage(5, 5, 10, 7), 7) << "a total below the trade";
    // The 10 traded before the trade weigh the old average: (10 * 5 + 30 * 7) / 40 = 6.5.
    EXPECT_DOUBLE_EQ(Core::RunningAverage(5, 40, 30, 7), 6.5);
    // A trade without volume leaves an existing average as it is.
    EXPECT_EQ(Core::RunningAverage(5, 40, 0, 7), 5);
}

// Rebuilding from the held ticks.

TEST_F(SeriesTest, RebuildingFoldsEveryHeldTickOnce)
{
    data.SetBarPeriod(60);
    data.AddTick(1, {Utc(2024, 3, 5, 10, 30, 5), 5, 10});
    data.AddTick(2, {Utc(2024, 3, 5, 10, 30, 40), 7, 30});
    data.AddTick(3, {Utc(2024, 3, 5, 10, 35, 1), 8, 5});
    const auto minutes = data.minutes;

    // Ticks 1 and 2 share the slot that closes at 10:35, with 10 + 30 = 40; tick 3 at 10:35:01
    // starts the one closing at 10:40. The bars are made from the ticks, since 1-minute bars of
    // another period can't be reused.
    data.RebuildBars(300);
    EXPECT_EQ(data.barPeriod, 300u);
    ASSERT_EQ(data.bars.size(), 2u);
    EXPECT_EQ(data.bars.begin()->first, Utc(2024, 3, 5, 10, 35));
    EXPECT_EQ(data.bars.begin()->second.volume, 40u);
    EXPECT_EQ(data.bars.rbegin()->first, Utc(2024, 3, 5, 10, 40));

    // The points must be emptied before the ticks are folded in again; added onto the old ones,
    // the volumes would double.
    data.RebuildMinutes();
    EXPECT_EQ(data.minutes, minutes);
    // The rebuild leaves the sequence at the last held tick, so tick 3 is still refused when it is
    // offered again.
    EXPECT_FALSE(data.AddTickToMinutes(3, {Utc(2024, 3, 5, 10, 36), 1, 1}));
}

// Padding the minute points.

TEST_F(SeriesTest, MinutePaddingFillsSessionMinutesUpToNow)
{
    calendar.SetNow(Utc(2024, 3, 5, 13, 2, 30));
    // Points at 11:27 and 11:29, leaving a gap of one minute between them and the rest of the day
    // open after them.
    data.minutes = {{11 * 3600 + 27 * 60, 5, 5, 1}, {11 * 3600 + 29 * 60, 6, 5.5, 2}};
    data.PadMinutes();
    std::vector<int64_t> times;
    for (const MinutePoint& point : data.minutes)
        times.push_back(point.time);
    // 11:28 fills the gap, 11:30 ends the morning, and 13:00 to 13:02 follow up to the clock's
    // current minute. The break from 11:31 to 12:59 gets no points.
    EXPECT_EQ(times, (std::vector<int64_t>{41220, 41280, 41340, 41400, 46800, 46860, 46920}));
    // A filled minute repeats the price and average of the point before it and has no volume, so
    // it adds nothing to the day's total.
    EXPECT_EQ(data.minutes[1], (MinutePoint{41280, 5, 5, 0}));
    EXPECT_EQ(data.minutes.back(), (MinutePoint{46920, 6, 5.5, 0}));
}

TEST_F(SeriesTest, MinutePaddingOnAClosedDateRunsToTheClose)
{
    calendar.SetNow(Utc(2024, 3, 5, 10));
    // Dates are packed as year, month and day digits. On a closed date the points come from a
    // session that has ended, so the clock's 10:00 doesn't bound the padding.
    calendar.closedDates = {20240305};
    data.minutes = {{15 * 3600 + 58 * 60, 5, 5, 1}};
    data.PadMinutes();
    // 15:58 itself, 15:59 and the closing minute 16:00.
    EXPECT_EQ(data.minutes.size(), 3u);
    EXPECT_EQ(data.minutes.back().time, 57600);
}

} // namespace
