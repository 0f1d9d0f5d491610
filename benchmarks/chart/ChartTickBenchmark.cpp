// The K-line page of 700,000 daily bars (or the count given) in the chart
// container: milliseconds per tick from the bars notification to the state
// the next paint reads (the views' copies, the bar labels, the legends), for
// a tick that opens a bar and for one on the newest bar (mean, median and
// slowest: a copy of the bars that outgrows its room is moved once). No window and no
// paint: what a tick costs before anything is drawn. Prints figures,
// asserts nothing.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "KLinePageBench.h"
#include "benchmarks/MillisecondsSince.h"
#include "core/MarketDataModel.h"
#include "views/chart/CommodityPages.h"

namespace {

int kBars = 700000;
constexpr int kWidth = 1600;
constexpr int kHeight = 900;
constexpr int kTicks = 20;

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

// Each tick changes the newest bar or, with `newBar`, opens the next one, as
// folding a trade into the bars does; then the chart is told.
TickFigures TickMilliseconds(Core::MarketDataModel& model, Views::CommodityPages& pages, bool newBar)
{
    Core::CommodityData& data = model.currentCommodity;
    std::vector<double> times;
    for (int i = 0; i < kTicks; ++i) {
        Core::KLineBar newest = std::prev(data.bars.end())->second;
        if (newBar) {
            newest.time += 86400;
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
        pages.OnMarketDataUpdated(data, ChartUpdateKind::Bars);
        times.push_back(MillisecondsSince(start));
    }
    TickFigures figures;
    for (double time : times)
        figures.mean += time / kTicks;
    std::sort(times.begin(), times.end());
    figures.median = times[times.size() / 2];
    figures.slowest = times.back();
    return figures;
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
    ChartBenchmarks::KLinePageBench bench(kBars, 54000, ScatteredClose, kWidth, kHeight);

    std::printf("K-line page, %d daily bars, K-line and volume views, mean of %d ticks\n", kBars, kTicks);
    Print("a tick opening a bar:    ", TickMilliseconds(bench.model, bench.pages, true));
    Print("a tick on the newest bar:", TickMilliseconds(bench.model, bench.pages, false));
    return 0;
}
