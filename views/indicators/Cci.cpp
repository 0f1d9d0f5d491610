#include "views/indicators/Cci.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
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
    PushRollingWindow(state.differences, average - bar.close);

    double cci = kMissingValue;
    if (state.differences.Holds(parameters.window)) {
        const double meanDifference = state.differences.Mean();
        if (std::fabs(meanDifference) >= kZeroTolerance) {
            cci = (typical - average) / meanDifference / parameters.factor;
        }
    }
    lines.cci.push_back(cci);
}

void CalculateCci(std::span<const PriceBar> bars, const CciParameters& parameters, CciLines& lines)
{
    CalculateWhole<CciCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
