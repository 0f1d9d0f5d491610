#include "views/indicators/Bias.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

namespace {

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

void CalculateBias(std::span<const PriceBar> bars, const BiasParameters& parameters, BiasLines& lines)
{
    CalculateWhole<BiasCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
