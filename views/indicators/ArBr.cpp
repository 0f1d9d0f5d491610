/*
 * Turns price bars into two percentage lines, each a ratio of two sums over the last N bars:
 * distance up against distance down, from the open for AR and from the previous close for BR. Step
 * handles one bar with the rolling windows that Start creates. Whole computes the series in array
 * passes and leaves the windows as they stood before bar `at`, for Step to resume there. A change
 * to the arithmetic, or its order, must go into both, as their values have to agree bit for bit.
 */
#include "views/indicators/ArBr.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/WindowSums.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

auto ArBrCalculation::Start() const -> State
{
    const double n = parameters.window;
    return State{RollingWindow(n), RollingWindow(n), RollingWindow(n), RollingWindow(n)};
}

void ArBrCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const double n = parameters.window;

    const PriceBar& bar = bars[i];
    // Bar 0 stands in as its own previous bar; with a whole N its differences have left the window
    // by the first value, at bar N.
    const double previousClose = bars[i == 0 ? 0 : i - 1].close;
    PushRollingWindow(state.highOverOpen, bar.high - bar.open);
    PushRollingWindow(state.openOverLow, bar.open - bar.low);
    PushRollingWindow(state.highOverPreviousClose, bar.high - previousClose);
    PushRollingWindow(state.previousCloseOverLow, previousClose - bar.low);

    double ar = kMissingValue;
    double br = kMissingValue;
    // This bar is not appended yet, so the size equals i: with N = 26, bars 0 to 25 are missing.
    if (static_cast<double>(lines.ar.size()) >= n) {
        const double s2 = state.openOverLow.Sum();
        // Sums of 30 and 20 give 150; a divisor within the tolerance of 0 gives 100.
        ar = std::fabs(s2) > kZeroTolerance ? state.highOverOpen.Sum() / s2 * 100 : 100;
        // The sums are clamped, not the single differences.
        const double s3 = std::max(state.highOverPreviousClose.Sum(), 0.0);
        const double s4 = std::max(state.previousCloseOverLow.Sum(), 0.0);
        // Sums of -4 and 8 give 0, while 5 and -2 give 100, as the clamped divisor is 0.
        br = s4 > kZeroTolerance ? s3 / s4 * 100 : 100;
    }
    lines.ar.push_back(ar);
    lines.br.push_back(br);
}

void ArBrCalculation::Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const
{
    // All eight arrays are in use together, so each needs a store of its own.
    thread_local std::vector<double> store[8];
    const double n = parameters.window;
    const std::size_t count = bars.size();
    const std::span<double> highOverOpen = Scratch(store[0], count);
    const std::span<double> openOverLow = Scratch(store[1], count);
    const std::span<double> highOverPreviousClose = Scratch(store[2], count);
    const std::span<double> previousCloseOverLow = Scratch(store[3], count);
    for (std::size_t i = 0; i < count; ++i) {
        const PriceBar& bar = bars[i];
        const double previousClose = bars[i == 0 ? 0 : i - 1].close;
        highOverOpen[i] = bar.high - bar.open;
        openOverLow[i] = bar.open - bar.low;
        highOverPreviousClose[i] = bar.high - previousClose;
        previousCloseOverLow[i] = previousClose - bar.low;
    }
    const std::size_t window = RollingWindow::LengthFor(n);
    const std::span<double> s1 = Scratch(store[4], count);
    const std::span<double> s2 = Scratch(store[5], count);
    const std::span<double> s3 = Scratch(store[6], count);
    const std::span<double> s4 = Scratch(store[7], count);
    RollingSums(highOverOpen, window, s1);
    RollingSums(openOverLow, window, s2);
    RollingSums(highOverPreviousClose, window, s3);
    RollingSums(previousCloseOverLow, window, s4);

    SizeLines(lines, count);
    for (std::size_t i = 0; i < count; ++i) {
        double ar = kMissingValue;
        double br = kMissingValue;
        if (static_cast<double>(i) >= n) {
            ar = std::fabs(s2[i]) > kZeroTolerance ? s1[i] / s2[i] * 100 : 100;
            const double up = std::max(s3[i], 0.0);
            const double down = std::max(s4[i], 0.0);
            br = down > kZeroTolerance ? up / down * 100 : 100;
        }
        lines.ar[i] = ar;
        lines.br[i] = br;
    }
    // The windows are refilled from the single differences, so those four arrays must stay
    // unchanged until here.
    stateAt = State{WindowAfter(n, highOverOpen, at), WindowAfter(n, openOverLow, at),
                    WindowAfter(n, highOverPreviousClose, at), WindowAfter(n, previousCloseOverLow, at)};
}

void CalculateArBr(std::span<const PriceBar> bars, const ArBrParameters& parameters, ArBrLines& lines)
{
    CalculateFast<ArBrCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
