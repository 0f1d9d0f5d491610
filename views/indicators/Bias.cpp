/*
 * Measures how far each close lies from the mean of the latest closes, in percent, for three
 * independent periods. Step pushes the close into one window per period and lets BiasOf do the
 * division; Whole takes the closes into one array and runs a mean pass over it for each period,
 * then derives the state before bar `at` from the same array.
 */
#include "views/indicators/Bias.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/WindowSums.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

namespace {

// The window must already contain `close`, so Step pushes first. A close of 105 against a mean of
// 100 gives 5; a window still short of the period gives a missing value.
double BiasOf(double close, const RollingWindow& closes, double period)
{
    if (!closes.Holds(period)) {
        return kMissingValue;
    }
    const double average = closes.Mean();
    if (std::fabs(average) < kZeroTolerance) {
        return kMissingValue;
    }
    return (close - average) / average * 100;
}

}  // namespace

auto BiasCalculation::Start() const -> State
{
    return State{RollingWindow(parameters.period1), RollingWindow(parameters.period2),
                 RollingWindow(parameters.period3)};
}

void BiasCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const PriceBar& bar = bars[i];
    PushRollingWindow(state.closes1, bar.close);
    PushRollingWindow(state.closes2, bar.close);
    PushRollingWindow(state.closes3, bar.close);
    lines.bias1.push_back(BiasOf(bar.close, state.closes1, parameters.period1));
    lines.bias2.push_back(BiasOf(bar.close, state.closes2, parameters.period2));
    lines.bias3.push_back(BiasOf(bar.close, state.closes3, parameters.period3));
}

void BiasCalculation::Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const
{
    thread_local std::vector<double> closeStore, meanStore;
    const std::size_t count = bars.size();
    const std::span<double> closes = Scratch(closeStore, count);
    for (std::size_t i = 0; i < count; ++i) {
        closes[i] = bars[i].close;
    }
    SizeLines(lines, count);
    // One array of means serves the three periods in turn: each pass overwrites it after the
    // previous line is finished.
    const std::span<double> means = Scratch(meanStore, count);
    const std::pair<double, std::vector<double>*> periods[] = {
        {parameters.period1, &lines.bias1}, {parameters.period2, &lines.bias2}, {parameters.period3, &lines.bias3}};
    for (const auto& [period, line] : periods) {
        const std::size_t window = RollingWindow::LengthFor(period);
        RollingMeans(closes, window, means);
        for (std::size_t i = 0; i < count; ++i) {
            double bias = kMissingValue;
            // With period 6, bar 5 is the first to hold enough closes. The negated comparison lets
            // a NaN mean through to the division, just as BiasOf does; writing it as >= would turn
            // that case into a missing value.
            if (static_cast<double>(HeldAfter(i + 1, window)) >= period && !(std::fabs(means[i]) < kZeroTolerance)) {
                bias = (closes[i] - means[i]) / means[i] * 100;
            }
            (*line)[i] = bias;
        }
    }
    stateAt = State{WindowAfter(parameters.period1, closes, at), WindowAfter(parameters.period2, closes, at),
                    WindowAfter(parameters.period3, closes, at)};
}

void CalculateBias(std::span<const PriceBar> bars, const BiasParameters& parameters, BiasLines& lines)
{
    CalculateFast<BiasCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
