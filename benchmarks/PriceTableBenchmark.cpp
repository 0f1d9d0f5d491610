// One-tick frames with the detail pane's price-volume table shown over a
// table of 2,000,000 price levels (what one large reply can hold), scrolled
// to its middle: each frame folds the tick into the commodity's series and
// the table view follows it as the detail pane does (twice: the frame's
// ticks and its price-table notice) and lists the rows on screen. A second
// figure folds one-tick frames into a frame of 500,000 minute points (the
// series keeps what a day can hold of them).
//
// Usage: pricetable_benchmark

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/CommodityData.h"
#include "views/detail/PriceVolumeTable.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLevels = 2'000'000;
constexpr int kFrames = 200;
constexpr int kMinutePoints = 500'000;
constexpr int kMinuteTicks = 2000;
constexpr int kViewHeight = 600;

double Seconds(Clock::duration elapsed)
{
    return std::chrono::duration<double>(elapsed).count();
}

Core::TickRecord Tick(int frame)
{
    // Every fourth tick opens a level of its own, the others add to held ones.
    const int32_t hundredths = frame % 4 == 0 ? 10 * kLevels + frame : 100 + (frame * 7919) % kLevels;
    return Core::TickRecord{36000 + frame, hundredths / 100.0, static_cast<uint32_t>(1 + frame % 50)};
}

void FollowAsTheDetailPaneDoes(Views::PriceVolumeTable& table, const Core::CommodityData& data)
{
    const int shown = table.FirstRow();
    table.Follow(data.priceTable);
    table.ScrollTo(std::min(shown, table.ScrollMax(kViewHeight)));
}

double PriceTableFrameSeconds(size_t& rowsListed)
{
    Core::CommodityData data;
    std::vector<std::pair<int32_t, uint32_t>> levels;
    levels.reserve(kLevels);
    for (int i = 0; i < kLevels; ++i)
        levels.emplace_back(100 + i, static_cast<uint32_t>(1 + i % 997));
    data.ReplacePriceTable(levels, 1);
    Views::PriceVolumeTable table;
    table.TakeAnswer(data.priceTable);
    table.ScrollTo(kLevels / 2);

    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kFrames; ++frame) {
        data.AddTick(static_cast<uint32_t>(2 + frame), Tick(frame));
        FollowAsTheDetailPaneDoes(table, data);
        FollowAsTheDetailPaneDoes(table, data);
        rowsListed += table.VisibleRows(kViewHeight).size();
    }
    return Seconds(Clock::now() - start);
}

double MinuteTickSeconds(size_t& pointsHeld)
{
    Core::CommodityData data;
    std::vector<Core::MinutePoint> points(kMinutePoints, Core::MinutePoint{34200, 10, 10, 3});
    data.ReplaceMinutes(std::move(points), 1);
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kMinuteTicks; ++i)
        data.AddTickToMinutes(static_cast<uint32_t>(2 + i), Core::TickRecord{36000 + i, 10.5, 2});
    const double seconds = Seconds(Clock::now() - start);
    pointsHeld = data.minutes.size();
    return seconds;
}

} // namespace

int main()
{
    size_t rowsListed = 0;
    const double tableSeconds = PriceTableFrameSeconds(rowsListed);
    std::printf("price table of %d levels shown: %d one-tick frames in %.3f s, %.3f ms a frame (%zu rows listed)\n",
                kLevels, kFrames, tableSeconds, tableSeconds * 1000 / kFrames, rowsListed);
    size_t pointsHeld = 0;
    const double minuteSeconds = MinuteTickSeconds(pointsHeld);
    std::printf("frame of %d minute points (%zu held): %d ticks folded in %.3f s, %.4f ms a tick\n", kMinutePoints,
                pointsHeld, kMinuteTicks, minuteSeconds, minuteSeconds * 1000 / kMinuteTicks);
    return 0;
}
