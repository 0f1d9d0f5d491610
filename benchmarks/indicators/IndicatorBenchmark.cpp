// The nine indicators on a K-line series of 50,000 bars: after each simulated
// K-line update (a tick moves the newest bar, and the bars count as rewritten,
// as after a reset) every indicator recomputes all its lines from the first
// bar and every value is read back. The nine read the bars through one
// source, as the chart window's providers do. Prints the time per full recomputation of all nine and
// the share of each indicator; the chart paint benchmark measures the
// recalculation after a tick, which starts at the changed bar.
//
// Usage: indicator_benchmark [bars] [rounds]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "RecomputeJobs.h"
#include "core/CommodityData.h"
#include "core/KLineBar.h"
#include "views/indicators/CommodityBarSource.h"

namespace {

using Clock = std::chrono::steady_clock;
using BarMap = std::map<int64_t, Core::KLineBar>;

// A random walk of one-minute bars around 20, with flat stretches.
BarMap MakeBars(int count)
{
    BarMap bars;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    };
    double close = 20.0;
    for (int i = 0; i < count; ++i) {
        Core::KLineBar bar;
        bar.time = 1700000040 + 60LL * i;
        bar.open = close;
        if (i % 500 >= 480) {
            bar.high = bar.low = bar.close = close;  // no trade: a padded bar
        } else {
            close = std::max(0.5, close + (next() - 0.5) * 0.2);
            bar.close = std::round(close * 100) / 100;
            bar.high = std::max(bar.open, bar.close) + std::round(next() * 10) / 100;
            bar.low = std::min(bar.open, bar.close) - std::round(next() * 10) / 100;
            close = bar.close;
        }
        bars[bar.time] = bar;
    }
    return bars;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int barCount = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;

    Core::CommodityData commodity;
    commodity.bars = MakeBars(barCount);
    BarMap& bars = commodity.bars;
    const Views::Indicators::CommodityBarSource source(commodity);
    const std::vector<RecomputeJob> jobs = MakeRecomputeJobs(source);

    std::vector<std::vector<double>> perJob(jobs.size());
    std::vector<double> perRound;
    double checksum = 0;
    for (int round = 0; round < rounds; ++round) {
        // A tick moves the newest bar, then the router recalculates.
        Core::KLineBar& newest = bars.rbegin()->second;
        newest.close += round % 2 == 0 ? 0.01 : -0.01;
        newest.high = std::max(newest.high, newest.close);
        newest.low = std::min(newest.low, newest.close);
        commodity.NoteBarsRewritten();

        const auto roundStart = Clock::now();
        for (std::size_t j = 0; j < jobs.size(); ++j) {
            const auto start = Clock::now();
            checksum += jobs[j].run();
            perJob[j].push_back(Milliseconds(Clock::now() - start));
        }
        perRound.push_back(Milliseconds(Clock::now() - roundStart));
    }

    std::printf("%d bars, %d rounds (checksum %.6g)\n", barCount, rounds, checksum);
    std::printf("all nine, per full recomputation: median %.2f ms, best %.2f ms\n", Median(perRound),
                *std::min_element(perRound.begin(), perRound.end()));
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        std::printf("  %-5s median %7.2f ms\n", jobs[j].name.c_str(), Median(perJob[j]));
    }
    return 0;
}
