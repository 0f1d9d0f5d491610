#include "views/indicators/Boll.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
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
    PushRollingWindow(state.averages, state.closes.Mean());
    PushRollingWindow(state.averagesOfAverages, state.averages.Mean());

    double middle = kMissingValue;
    double upper = kMissingValue;
    double lower = kMissingValue;
    if (static_cast<double>(i) > n) {
        middle = state.closes.MeanWithoutOldest();
        if (std::fabs(middle) < kZeroTolerance) {
            middle = close;
        }
        const double deviation =
            std::sqrt(SumOfSquaredDifferences(state.averagesOfAverages, state.averages) / (n - 1));
        upper = middle + 2 * deviation;
        lower = middle - 2 * deviation;
    }
    lines.boll.push_back(middle);
    lines.upper.push_back(upper);
    lines.lower.push_back(lower);
}

void CalculateBoll(std::span<const PriceBar> bars, const BollParameters& parameters, BollLines& lines)
{
    CalculateWhole<BollCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
