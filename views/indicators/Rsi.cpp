/*
 * Turns closing prices into three RSI lines in a single pass: each bar's rise and absolute change
 * go into three smoothers, whose answers are appended to the lines. The previous close and the
 * smoothers' averages live in the state, so bars must be stepped in order.
 */
#include "views/indicators/Rsi.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "views/indicators/IncrementalIndicator.h"

namespace Views::Indicators {

double RsiSmoother::Next(double gain, double change)
{
    // The weights add up to n / (n + 1), but both averages share that factor and it cancels in the
    // ratio. With n = 6, a first rise of 2 gives 2/7 and 2/7, hence 100.
    smoothedGain = (n - 1) / (n + 1) * smoothedGain + gain / (n + 1);
    smoothedChange = (n - 1) / (n + 1) * smoothedChange + change / (n + 1);
    // Near 0 the ratio is meaningless (0/0, or subnormals with few bits):
    // hold the last value.
    if (smoothedChange >= std::numeric_limits<double>::min()) {
        value = smoothedGain / smoothedChange * 100;
    }
    return value;
}

auto RsiCalculation::Start() const -> State
{
    return State{RsiSmoother(parameters.period1), RsiSmoother(parameters.period2), RsiSmoother(parameters.period3),
                 0.0};
}

void RsiCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const PriceBar& bar = bars[i];
    const double change = bar.close - state.previousClose;
    const double gain = std::max(change, 0.0);
    const double absoluteChange = std::fabs(change);
    lines.rsi1.push_back(state.smoother1.Next(gain, absoluteChange));
    lines.rsi2.push_back(state.smoother2.Next(gain, absoluteChange));
    lines.rsi3.push_back(state.smoother3.Next(gain, absoluteChange));
    state.previousClose = bar.close;
}

void CalculateRsi(std::span<const PriceBar> bars, const RsiParameters& parameters, RsiLines& lines)
{
    CalculateFast<RsiCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
