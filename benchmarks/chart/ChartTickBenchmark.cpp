// The K-line page of 700,000 daily bars (or the count given) in the chart
// container: milliseconds per tick from the bars notification to the state
// the next paint reads (the views' copies, the bar labels, the legends, the
// indicators' lines), for a tick that opens a bar and for one on the newest
// bar (mean, median and slowest: a copy of the bars that outgrows its room is
// moved once). Then the volume view's own refresh alone, the page with the
// BOLL overlay and a MACD pane, and the time-share page over as many
// one-minute bars with a MACD pane (a bars tick and a minutes tick). No
// window and no paint: what a tick costs before anything is drawn. Prints
// figures, asserts nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <vector>

#include "KLinePageBench.h"
#include "benchmarks/MillisecondsSince.h"
#include "core/MarketDataModel.h"
#include "views/IndicatorKind.h"
#include "views/chart/CKChartQuantityVirtualView.h"
#include "views/chart/CommodityPages.h"

namespace {

int kBars = 700000;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kTicks = 20;

constexpr int64_t kFirstBarTime = 54000;

using Benchmarks::MillisecondsSince;

// Between 50 and 100, unrelated to the close before.
double ScatteredClose(int index, double)
{
    return 50.0 + (static_cast<int64_t>(index) * 7919 % 101) * 0.5;
}

struct TickFigures {
    double mean = 0;
    double median = 0;
    double slowest = 0;
};

using Step = std::function<void()>;

TickFigures FiguresOf(std::vector<double> times)
{
    TickFigures figures;
    for (double time : times)
        figures.mean += time / static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    figures.slowest = times.back();
    return figures;
}

// Each tick changes the newest bar or, with `newBar`, opens the next one, as
// folding a trade into the bars does; then `timed` runs (the chart told, or
// one step of it) and `untimed` brings the rest of the chart along.
TickFigures TickMilliseconds(Core::CommodityData& data, bool newBar, const Step& timed, const Step& untimed = {})
{
    std::vector<double> times;
    for (int i = 0; i < kTicks; ++i) {
        Core::KLineBar newest = std::prev(data.bars.end())->second;
        if (newBar) {
            newest.time += data.barPeriod;
            newest.open = newest.high = newest.low = newest.close;
            newest.volume = 1;
        } else {
            newest.close += i % 2 == 0 ? 0.01 : -0.01;
            newest.high = std::max(newest.high, newest.close);
            newest.low = std::min(newest.low, newest.close);
            ++newest.volume;
        }
        data.bars[newest.time] = newest;
        const auto start = std::chrono::steady_clock::now();
        timed();
        times.push_back(MillisecondsSince(start));
        if (untimed)
            untimed();
    }
    return FiguresOf(std::move(times));
}

// The whole chart told of each tick.
TickFigures ChartTicks(Core::MarketDataModel& model, Views::CommodityPages& pages, bool newBar)
{
    return TickMilliseconds(model.currentCommodity, newBar,
                            [&] { pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars); });
}

// The volume view's own refresh at each tick; the rest of the chart follows
// untimed.
TickFigures VolumeViewTicks(Core::MarketDataModel& model, Views::CommodityPages& pages, bool newBar)
{
    return TickMilliseconds(
        model.currentCommodity, newBar, [&] { pages.VolumeView()->RefreshData(); },
        [&] { pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars); });
}

// A trade in the newest minute, or with `newMinute` in the next one, told to
// the time-share page.
TickFigures MinuteTicks(Core::MarketDataModel& model, Views::CommodityPages& pages, bool newMinute)
{
    Core::CommodityData& data = model.currentCommodity;
    std::vector<double> times;
    for (int i = 0; i < kTicks; ++i) {
        Core::MinutePoint point = data.minutes.back();
        ++point.volume;
        if (newMinute) {
            point.time += 60;
            data.minutes.push_back(point);
        } else {
            data.minutes.ReplaceBack(point);
        }
        const auto start = std::chrono::steady_clock::now();
        pages.OnMarketDataUpdated(data, ChartUpdateKind::Minutes);
        times.push_back(MillisecondsSince(start));
    }
    return FiguresOf(std::move(times));
}

void FillMinutes(Core::CommodityData& data)
{
    std::vector<Core::MinutePoint> points;
    for (int minute = 0; minute < 120; ++minute)
        points.push_back({9 * 3600 + 30 * 60 + minute * 60, 100.0 + minute % 7, 100.0, 10u + minute});
    data.minutes = std::move(points);
    data.detail.prevClose = 100.0;
}

void Print(const char* what, const TickFigures& figures)
{
    std::printf("  %s  mean %.3f ms, median %.3f ms, slowest %.3f ms\n", what, figures.mean, figures.median,
                figures.slowest);
}

}  // namespace

// An argument: another number of bars.
int main(int argc, char** argv)
{
    if (argc > 1)
        kBars = std::max(std::atoi(argv[1]), 1);
    ChartBenchmarks::KLinePageBench bench(kBars, kFirstBarTime, ScatteredClose, kWidth, kHeight);
    Core::MarketDataModel& model = bench.model;
    Views::CommodityPages& pages = bench.pages;

    std::printf("K-line page, %d daily bars, K-line and volume views, mean of %d ticks\n", kBars, kTicks);
    Print("a tick opening a bar:    ", ChartTicks(model, pages, true));
    Print("a tick on the newest bar:", ChartTicks(model, pages, false));

    std::printf("the volume view's own refresh at each tick\n");
    Print("a tick opening a bar:    ", VolumeViewTicks(model, pages, true));
    Print("a tick on the newest bar:", VolumeViewTicks(model, pages, false));

    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
    std::printf("the same page with BOLL over the candles and a MACD pane\n");
    Print("a tick opening a bar:    ", ChartTicks(model, pages, true));
    Print("a tick on the newest bar:", ChartTicks(model, pages, false));

    // The time-share page empties the bars it is shown over; its one-minute
    // bars then come.
    pages.SwitchMode(Views::kPageTimeShare);
    model.currentCommodity.bars.clear();
    bench.FillBars(kBars, kFirstBarTime, 60, ScatteredClose);
    FillMinutes(model.currentCommodity);
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Minutes);
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
    std::printf("time-share page, %d one-minute bars, a MACD pane\n", kBars);
    Print("a tick opening a bar:    ", ChartTicks(model, pages, true));
    Print("a tick on the newest bar:", ChartTicks(model, pages, false));
    Print("a trade in a new minute: ", MinuteTicks(model, pages, true));
    Print("a trade in the minute:   ", MinuteTicks(model, pages, false));
    return 0;
}
