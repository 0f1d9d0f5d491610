// The totals the commodity's series keep as they change: the volume of the
// minute points, and the price table's total and largest volume with the
// levels ticks opened. After every kind of change they equal what adding up
// the points or levels again gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "core/CommodityData.h"
#include "core/PriceLevels.h"
#include "tests/core/SeriesTestCalendar.h"

namespace {

using Core::CommodityData;
using Core::MinutePoint;
using Core::TickRecord;
using MarketDataTesting::SeriesTestCalendar;
using MarketDataTesting::Utc;

// The sum is 32-bit and wraps, so the kept volume has to wrap with it: 4000000000 + 400000000 in
// the step past 32 bits must give 105032704, the remainder modulo 2^32.
uint32_t SummedVolume(const Core::MinuteSeries& minutes)
{
    uint32_t total = 0;
    for (const MinutePoint& point : minutes)
        total += point.volume;
    return total;
}

// The steps run in order on one CommodityData, each starting from the points the step before left,
// so moving or removing one changes what the later ones exercise.
TEST(SeriesTotalsTest, TheMinutesVolumeFollowsEveryChangeOfThePoints)
{
    SeriesTestCalendar calendar(Utc(2024, 3, 5, 11));
    CommodityData data;
    // PadMinutes takes no time of its own; the calendar handed over here, with its clock at 11:00,
    // has to be in place before the steps run.
    data.UseCalendar(calendar.calendar);
    const int64_t day = Utc(2024, 3, 5);
    const struct {
        const char* name;
        // A plain function pointer holds only lambdas without captures, so the data and the day's
        // midnight come in as arguments.
        void (*change)(CommodityData&, int64_t day);
    } steps[] = {
        {"ticks open minutes",
         [](CommodityData& d, int64_t day) {
             // Ticks carry full server seconds while minute points carry seconds of the day: 37805
             // is 10:30:05, in the minute at 37800, and 37860 is 10:31:00, so the two ticks open
             // separate minutes.
             d.AddTick(1, TickRecord{day + 37805, 10, 5});
             d.AddTick(2, TickRecord{day + 37860, 11, 7});
         }},
        {"a tick in the newest minute", [](CommodityData& d, int64_t day) { d.AddTick(3, TickRecord{day + 37890, 12, 4}); }},
        {"the server's points, the held tick after them folded in",
         [](CommodityData& d, int64_t) { d.ReplaceMinutes({{37800, 10, 10, 100}, {37860, 11, 10.5, 50}}, 2); }},
        {"padded to the present", [](CommodityData& d, int64_t) { d.PadMinutes(); }},
        {"rebuilt from the ticks", [](CommodityData& d, int64_t) { d.RebuildMinutes(); }},
        {"points cut", [](CommodityData& d, int64_t) { d.minutes.resize(1); }},
        {"points added empty", [](CommodityData& d, int64_t) { d.minutes.resize(3); }},
        {"the newest minute's volume corrected",
         [](CommodityData& d, int64_t) { d.minutes.ReplaceBack(MinutePoint{37920, 12, 11, 999}); }},
        {"a point appended", [](CommodityData& d, int64_t) { d.minutes.push_back(MinutePoint{37980, 12, 11, 8}); }},
        {"every point assigned", [](CommodityData& d, int64_t) { d.minutes = {MinutePoint{34200, 9, 9, 30}}; }},
        {"volumes past 32 bits",
         [](CommodityData& d, int64_t) { d.ReplaceMinutes({{34200, 9, 9, 4000000000u}, {34260, 9, 9, 400000000u}}, 9); }},
        {"another commodity", [](CommodityData& d, int64_t) { d.Reset(); }},
        {"a tick after the reset", [](CommodityData& d, int64_t day) { d.AddTick(20, TickRecord{day + 37805, 10, 6}); }},
    };
    for (const auto& step : steps) {
        step.change(data, day);
        EXPECT_EQ(data.minutes.Volume(), SummedVolume(data.minutes)) << step.name;
    }
    // Equality alone would also hold for two zero totals. After the reset only the last tick's
    // volume may remain, so the result is pinned to 6.
    EXPECT_EQ(data.minutes.Volume(), 6u);
}

// A tick in the newest minute weighs its price against the day's volume up
// to it: the points' volume plus its own.
TEST(SeriesTotalsTest, ATickWeighsItsPriceAgainstTheVolumeOfThePoints)
{
    CommodityData data;
    data.ReplaceMinutes({{37800, 10, 10, 100}, {37860, 10, 10, 100}}, 1);
    // Replacing the last point must take its old 100 out of the total and put 300 in, giving 400.
    // With a stale total of 200 the average below would come out near 13.33 instead of 12.
    data.minutes.ReplaceBack(MinutePoint{37860, 10, 10, 300});
    data.AddTickToMinutes(2, TickRecord{37870, 20, 100});
    EXPECT_DOUBLE_EQ(data.minutes.back().averagePrice, (400 * 10 + 100 * 20) / 500.0);
}

// The total is 64-bit because several levels, each up to the 32-bit limit, can add up past it.
struct LevelTotals {
    uint64_t total = 0;
    uint32_t largest = 0;
    bool operator==(const LevelTotals&) const = default;
};

LevelTotals Kept(const Core::PriceLevels& levels)
{
    return {levels.TotalVolume(), levels.MaxVolume()};
}

// Recomputes both figures from the levels themselves; an empty table gives zero for both, which is
// what the kept totals must show after a reset.
LevelTotals Summed(const Core::PriceLevels& levels)
{
    LevelTotals totals;
    for (const auto& [price, volume] : levels.Levels()) {
        totals.total += volume;
        totals.largest = std::max(totals.largest, volume);
    }
    return totals;
}

TEST(SeriesTotalsTest, ThePriceTableTotalsFollowEveryChangeOfTheLevels)
{
    CommodityData data;
    // Added to level 1000, which already holds 9, this passes the 32-bit range. The level stops at
    // the limit, and the kept total may grow only by what the level really took.
    constexpr uint32_t kMost = std::numeric_limits<uint32_t>::max();
    const struct {
        const char* name;
        void (*change)(CommodityData&);
        // Whether the step must change the replacement count. Ticks and Add leave it alone, even
        // when they open a level; a server table, an assignment or a reset changes it.
        bool replaced;
        // The whole list expected after the step, in the order of opening rather than of price,
        // hence 1020 before 990. A replacement empties it, but a newer tick folded back in can
        // open its level again: tick 7 at 10.20 does so after the table that reaches tick 6.
        std::vector<int32_t> opened;
    } steps[] = {
        {"the server's table", [](CommodityData& d) { d.ReplacePriceTable({{1000, 5}, {1010, 3}, {1000, 2}}, 4); },
         true, {}},
        {"a tick at a held level", [](CommodityData& d) { d.AddTick(5, TickRecord{36000, 10.10, 2}); }, false, {}},
        {"a tick opens a level", [](CommodityData& d) { d.AddTick(6, TickRecord{36001, 10.20, 1}); }, false, {1020}},
        {"a new largest volume", [](CommodityData& d) { d.AddTick(7, TickRecord{36002, 10.20, 40}); }, false, {1020}},
        {"the server's table again, the newer ticks folded in",
         [](CommodityData& d) { d.ReplacePriceTable({{1000, 9}}, 6); }, true, {1020}},
        {"a level saturates", [](CommodityData& d) { d.priceTable.Add(1000, kMost), d.priceTable.Add(990, 1); },
         false, {1020, 990}},
        {"assigned", [](CommodityData& d) { d.priceTable = {{700, 3}, {800, 4}}; }, true, {}},
        {"copied from another table",
         [](CommodityData& d) {
             // The level added to this table must not show up as opened in the one it is assigned
             // to.
             Core::PriceLevels other;
             other.Add(600, 11);
             d.priceTable = other;
         },
         true, {}},
        {"another commodity", [](CommodityData& d) { d.Reset(); }, true, {}},
        {"a tick after the reset", [](CommodityData& d) { d.AddTick(20, TickRecord{36003, 9.99, 6}); }, false, {999}},
    };
    for (const auto& step : steps) {
        // Read before the change, since the count runs on across steps; only a difference is
        // checked, not by how much it grew.
        const uint64_t replacements = data.priceTable.Replacements();
        step.change(data);
        EXPECT_EQ(Kept(data.priceTable), Summed(data.priceTable)) << step.name;
        EXPECT_EQ(data.priceTable.Replacements() != replacements, step.replaced) << step.name;
        EXPECT_EQ(data.priceTable.OpenedLevels(), step.opened) << step.name;
    }
}

// The second addition would reach 8000000000, so only 294967295 of it counts.
TEST(SeriesTotalsTest, ALevelStopsAtTheLargestVolume)
{
    Core::PriceLevels levels;
    levels.Add(1000, 4000000000u);
    levels.Add(1000, 4000000000u);
    levels.Add(1010, 7);
    EXPECT_EQ(levels.VolumeAt(1000), std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(levels.MaxVolume(), std::numeric_limits<uint32_t>::max());
    // Widened before the 7 is added, as a 32-bit sum would wrap to 6.
    EXPECT_EQ(levels.TotalVolume(), uint64_t{std::numeric_limits<uint32_t>::max()} + 7);
}

} // namespace
