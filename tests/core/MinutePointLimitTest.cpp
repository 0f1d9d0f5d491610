// The minute points held for the time-share chart stay within a day's
// minutes whatever the server sends: every frame and every tick walks them
// all, so a frame bounded in bytes must not leave more to walk.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/CommodityData.h"
#include "tests/core/SeriesTestCalendar.h"

namespace {

using Core::CommodityData;
using Core::MinutePoint;
using Core::MinuteSeries;
using Core::TickRecord;
using MarketDataTesting::SeriesTestCalendar;
using MarketDataTesting::Utc;

constexpr size_t kLimit = MinuteSeries::kPointLimit;

std::vector<MinutePoint> PointsOfOneSecondEach(size_t count)
{
    std::vector<MinutePoint> points;
    for (size_t i = 0; i < count; ++i)
        points.push_back(MinutePoint{static_cast<int64_t>(i % 86400), 10, 10, 1});
    return points;
}

TEST(MinutePointLimitTest, NoChangeLeavesMorePointsThanADayHasMinutes)
{
    EXPECT_EQ(kLimit, 1440u);
    SeriesTestCalendar calendar(Utc(2024, 3, 5, 11));
    const int64_t day = Utc(2024, 3, 5);
    const struct {
        const char* name;
        void (*change)(CommodityData&, int64_t day);
        size_t held;
    } cases[] = {
        {"a frame at the bound", [](CommodityData& d, int64_t) { d.ReplaceMinutes(PointsOfOneSecondEach(kLimit), 1); },
         kLimit},
        {"a frame one past it", [](CommodityData& d, int64_t) { d.ReplaceMinutes(PointsOfOneSecondEach(kLimit + 1), 1); },
         kLimit},
        {"a frame of ten days' points",
         [](CommodityData& d, int64_t) { d.ReplaceMinutes(PointsOfOneSecondEach(10 * kLimit), 1); }, kLimit},
        {"ticks going back and forth between two minutes",
         [](CommodityData& d, int64_t day) {
             for (uint32_t sequence = 1; sequence <= 2 * kLimit; ++sequence)
                 d.AddTick(sequence, TickRecord{day + 36000 + 60 * (sequence % 2), 10, 1});
         },
         kLimit},
        {"points assigned past the bound", [](CommodityData& d, int64_t) { d.minutes = PointsOfOneSecondEach(kLimit + 5); },
         kLimit},
        {"points added empty past the bound", [](CommodityData& d, int64_t) { d.minutes.resize(kLimit + 5); }, kLimit},
        {"the full series padded", [](CommodityData& d, int64_t) {
             d.ReplaceMinutes(PointsOfOneSecondEach(kLimit), 1);
             d.PadMinutes();
         }, kLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CommodityData data;
        data.UseCalendar(calendar.calendar);
        c.change(data, day);
        EXPECT_EQ(data.minutes.size(), c.held);
        uint32_t total = 0;
        for (const MinutePoint& point : data.minutes)
            total += point.volume;
        EXPECT_EQ(data.minutes.Volume(), total);
    }
}

TEST(MinutePointLimitTest, TheFirstPointsStayAndTheNewestStillTakesItsMinutesTrades)
{
    SeriesTestCalendar calendar(Utc(2024, 3, 5, 11));
    const int64_t day = Utc(2024, 3, 5);
    CommodityData data;
    data.UseCalendar(calendar.calendar);
    data.ReplaceMinutes(PointsOfOneSecondEach(kLimit + 3), 1);
    ASSERT_EQ(data.minutes.size(), kLimit);
    EXPECT_EQ(data.minutes.front().time, 0);
    EXPECT_EQ(data.minutes.back().time, static_cast<int64_t>(kLimit - 1));

    // The newest point's minute (second 1439 is minute 23) trades again.
    data.AddTick(2, TickRecord{day + 23 * 60 + 30, 12, 6});
    ASSERT_EQ(data.minutes.size(), kLimit);
    EXPECT_EQ(data.minutes.back().volume, 7u);
    EXPECT_DOUBLE_EQ(data.minutes.back().price, 12);
}

} // namespace
