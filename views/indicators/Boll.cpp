/*
 * Builds a middle line from recent closes and two bands around it whose width comes from a chain
 * of means: closes give averages, and averages give averages of averages. Step pushes one bar
 * through the three windows in that order; Whole runs the same chain as array passes, each reading
 * the finished result of the one before. Both start pushing at bar 0, long before the first value
 * is shown.
 */
#include "views/indicators/Boll.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/WindowSums.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

auto BollCalculation::Start() const -> State
{
    const double n = parameters.window;
    return State{RollingWindow(n), RollingWindow(n), RollingWindow(n)};
}

void BollCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const double n = parameters.window;

    const double close = bars[i].close;
    PushRollingWindow(state.closes, close);
    // Each push reads the mean of the window filled just above, this bar included; another order
    // would feed in the previous bar's mean.
    PushRollingWindow(state.averages, state.closes.Mean());
    PushRollingWindow(state.averagesOfAverages, state.averages.Mean());

    double middle = kMissingValue;
    double upper = kMissingValue;
    double lower = kMissingValue;
    // Strictly greater: with N = 20 the first value is at bar 21.
    if (static_cast<double>(i) > n) {
        middle = state.closes.MeanWithoutOldest();
        if (std::fabs(middle) < kZeroTolerance) {
            middle = close;
        }
        // Each average is paired with the average of averages of its own bar. With N = 20, squares
        // summing to 76 give 76 / 19 = 4, a deviation of 2 and bands 4 above and below the middle.
        const double deviation =
            std::sqrt(SumOfSquaredDifferences(state.averagesOfAverages, state.averages) / (n - 1));
        upper = middle + 2 * deviation;
        lower = middle - 2 * deviation;
    }
    lines.boll.push_back(middle);
    lines.upper.push_back(upper);
    lines.lower.push_back(lower);
}

void BollCalculation::Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const
{
    thread_local std::vector<double> store[6];
    const double n = parameters.window;
    const std::size_t count = bars.size();
    const std::span<double> closes = Scratch(store[0], count);
    for (std::size_t i = 0; i < count; ++i) {
        closes[i] = bars[i].close;
    }
    const std::size_t window = RollingWindow::LengthFor(n);
    const std::span<double> averages = Scratch(store[1], count);
    const std::span<double> averagesOfAverages = Scratch(store[2], count);
    RollingMeans(closes, window, averages);
    RollingMeans(averages, window, averagesOfAverages);
    // Only full windows are read below: the closes without the oldest are
    // the newest window - 1 closes.
    const std::span<double> newerSums = Scratch(store[3], count);
    // The test keeps the unsigned subtraction from wrapping round when the window is 0.
    RollingSums(closes, window < 2 ? 0 : window - 1, newerSums);
    const std::span<double> squares = Scratch(store[4], count);
    for (std::size_t i = 0; i < count; ++i) {
        // Squared per bar first, so that a rolling sum over these gives the window's sum of
        // squared differences.
        const double difference = averagesOfAverages[i] - averages[i];
        squares[i] = difference * difference;
    }
    const std::span<double> squareSums = Scratch(store[5], count);
    RollingSums(squares, window, squareSums);

    SizeLines(lines, count);
    for (std::size_t i = 0; i < count; ++i) {
        double middle = kMissingValue;
        double upper = kMissingValue;
        double lower = kMissingValue;
        if (static_cast<double>(i) > n) {
            const std::size_t held = HeldAfter(i + 1, window);
            // With N = 20 this divides the 19 newest closes by 19. A window of one close has
            // nothing left without its oldest, so 0 stands in and the test below replaces it with
            // the close.
            middle = held < 2 ? 0.0 : newerSums[i] / static_cast<double>(held - 1);
            if (std::fabs(middle) < kZeroTolerance) {
                middle = bars[i].close;
            }
            const double deviation = std::sqrt(squareSums[i] / (n - 1));
            upper = middle + 2 * deviation;
            lower = middle - 2 * deviation;
        }
        lines.boll[i] = middle;
        lines.upper[i] = upper;
        lines.lower[i] = lower;
    }
    stateAt = State{WindowAfter(n, closes, at), WindowAfter(n, averages, at), WindowAfter(n, averagesOfAverages, at)};
}

void CalculateBoll(std::span<const PriceBar> bars, const BollParameters& parameters, BollLines& lines)
{
    CalculateFast<BollCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
