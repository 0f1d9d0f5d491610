/*
 * Relates the distance of a bar's typical price from the mean close to the mean gap between that
 * average and the close. Two windows are chained: the first averages the closes, the second
 * averages the gaps that result. Step advances both by one bar, and Whole does the same in array
 * passes before setting up the state before bar `at`.
 */
#include "views/indicators/Cci.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/WindowSums.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

auto CciCalculation::Start() const -> State
{
    return State{RollingWindow(parameters.window), RollingWindow(parameters.window)};
}

void CciCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const PriceBar& bar = bars[i];
    const double typical = (bar.low + bar.high + bar.close) / 3;
    PushRollingWindow(state.closes, bar.close);
    const double average = state.closes.Mean();
    // The gap is fixed with the average of its own bar and is not measured again when the average
    // moves later. It keeps its sign, so gaps above and below cancel out.
    PushRollingWindow(state.differences, average - bar.close);

    double cci = kMissingValue;
    // Both windows get one value per bar and have the same length, so this one being full means
    // the closes are too: from bar 13 on with a window of 14.
    if (state.differences.Holds(parameters.window)) {
        const double meanDifference = state.differences.Mean();
        if (std::fabs(meanDifference) >= kZeroTolerance) {
            // With a distance of 2, a mean gap of 0.5 and a factor of 0.015 this is about 266.7; a
            // mean gap of -0.5 turns it to -266.7.
            cci = (typical - average) / meanDifference / parameters.factor;
        }
    }
    lines.cci.push_back(cci);
}

void CciCalculation::Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const
{
    thread_local std::vector<double> store[4];
    const std::size_t count = bars.size();
    const std::span<double> closes = Scratch(store[0], count);
    for (std::size_t i = 0; i < count; ++i) {
        closes[i] = bars[i].close;
    }
    const std::size_t window = RollingWindow::LengthFor(parameters.window);
    const std::span<double> averages = Scratch(store[1], count);
    RollingMeans(closes, window, averages);
    const std::span<double> differences = Scratch(store[2], count);
    for (std::size_t i = 0; i < count; ++i) {
        differences[i] = averages[i] - closes[i];
    }
    const std::span<double> meanDifferences = Scratch(store[3], count);
    RollingMeans(differences, window, meanDifferences);

    SizeLines(lines, count);
    for (std::size_t i = 0; i < count; ++i) {
        const PriceBar& bar = bars[i];
        const double typical = (bar.low + bar.high + bar.close) / 3;
        double cci = kMissingValue;
        // A NaN mean gap fails the >= test, here as in Step, and leaves the value missing.
        if (static_cast<double>(HeldAfter(i + 1, window)) >= parameters.window &&
            std::fabs(meanDifferences[i]) >= kZeroTolerance) {
            cci = (typical - averages[i]) / meanDifferences[i] / parameters.factor;
        }
        lines.cci[i] = cci;
    }
    stateAt = State{WindowAfter(parameters.window, closes, at), WindowAfter(parameters.window, differences, at)};
}

void CalculateCci(std::span<const PriceBar> bars, const CciParameters& parameters, CciLines& lines)
{
    CalculateFast<CciCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
