/*
 * Places each close within the range of recent closes and smooths that position twice, giving k
 * and d, with j = 3k - 2d. Step and Whole share the same recurrence and must agree to the bit. The
 * state carries the window of closes and the last real k and d, which can be older than the
 * previous bar.
 */
#include "views/indicators/Kdj.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/WindowSums.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

namespace {

// Neighbouring doubles near 1e20 lie thousands apart, so the tolerance has no effect there and
// only the exact marker is rejected among finite numbers.
bool IsValue(double x) { return std::fabs(x - kMissingValue) > kZeroTolerance; }

}  // namespace

auto KdjCalculation::Start() const -> State { return State{RollingWindow(parameters.window), 0.0, 0.0}; }

void KdjCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const double m1 = parameters.kSmoothing;
    const double m2 = parameters.dSmoothing;

    const double close = bars[i].close;
    // Pushed first so that the close lies within its own extremes, which keeps rsv between 0 and
    // 100.
    PushRollingWindow(state.closes, close);

    double k = 100;
    double d = 100;
    double j = 100;
    if (i > 0) {
        const double lowest = state.closes.Smallest();
        const double highest = state.closes.Largest();
        if (highest - lowest > kZeroTolerance) {
            const double rsv = (close - lowest) * 100 / (highest - lowest);
            // The first bar leaves 100 in both carried values. With smoothing 3 and 3, an rsv of
            // 40 at the second bar gives k = 80, d = 93.3 and j = 53.3.
            k = rsv / m1 + (m1 - 1) / m1 * state.previousK;
            d = k / m2 + (m2 - 1) / m2 * state.previousD;
            j = 3 * k - 2 * d;
        } else {
            k = d = j = kMissingValue;
        }
    }
    lines.k.push_back(k);
    lines.d.push_back(d);
    lines.j.push_back(j);

    // Carrying the marker on would put about 1e20 into the next bar's average, so a flat window
    // leaves the carried value alone.
    if (IsValue(k)) {
        state.previousK = k;
    }
    if (IsValue(d)) {
        state.previousD = d;
    }
}

void KdjCalculation::Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const
{
    thread_local std::vector<double> store[3];
    const double m1 = parameters.kSmoothing;
    const double m2 = parameters.dSmoothing;
    const std::size_t count = bars.size();
    const std::span<double> closes = Scratch(store[0], count);
    for (std::size_t i = 0; i < count; ++i) {
        closes[i] = bars[i].close;
    }
    const std::size_t window = RollingWindow::LengthFor(parameters.window);
    const std::span<double> lowest = Scratch(store[1], count);
    const std::span<double> highest = Scratch(store[2], count);
    RollingExtremes(closes, window, lowest, highest);

    SizeLines(lines, count);
    double previousK = 0.0;
    double previousD = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        // Taken before this bar changes the carried values, since the state must be the one before
        // bar `at`.
        if (i == at) {
            stateAt.previousK = previousK;
            stateAt.previousD = previousD;
        }
        const double close = closes[i];
        double k = 100;
        double d = 100;
        double j = 100;
        if (i > 0) {
            if (highest[i] - lowest[i] > kZeroTolerance) {
                const double rsv = (close - lowest[i]) * 100 / (highest[i] - lowest[i]);
                k = rsv / m1 + (m1 - 1) / m1 * previousK;
                d = k / m2 + (m2 - 1) / m2 * previousD;
                j = 3 * k - 2 * d;
            } else {
                k = d = j = kMissingValue;
            }
        }
        lines.k[i] = k;
        lines.d[i] = d;
        lines.j[i] = j;
        if (IsValue(k)) {
            previousK = k;
        }
        if (IsValue(d)) {
            previousD = d;
        }
    }
    // The loop never reaches such an `at`; the state is then the one after the last bar.
    // CalculateKdj comes this way.
    if (at >= count) {
        stateAt.previousK = previousK;
        stateAt.previousD = previousD;
    }
    stateAt.closes = WindowAfter(parameters.window, closes, at);
}

void CalculateKdj(std::span<const PriceBar> bars, const KdjParameters& parameters, KdjLines& lines)
{
    CalculateFast<KdjCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
