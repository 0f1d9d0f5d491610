#include "views/indicators/ArBr.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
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
    const double previousClose = bars[i == 0 ? 0 : i - 1].close;
    PushRollingWindow(state.highOverOpen, bar.high - bar.open);
    PushRollingWindow(state.openOverLow, bar.open - bar.low);
    PushRollingWindow(state.highOverPreviousClose, bar.high - previousClose);
    PushRollingWindow(state.previousCloseOverLow, previousClose - bar.low);

    double ar = kMissingValue;
    double br = kMissingValue;
    if (static_cast<double>(lines.ar.size()) >= n) {
        const double s2 = state.openOverLow.Sum();
        ar = std::fabs(s2) > kZeroTolerance ? state.highOverOpen.Sum() / s2 * 100 : 100;
        // The sums are clamped, not the single differences.
        const double s3 = std::max(state.highOverPreviousClose.Sum(), 0.0);
        const double s4 = std::max(state.previousCloseOverLow.Sum(), 0.0);
        br = s4 > kZeroTolerance ? s3 / s4 * 100 : 100;
    }
    lines.ar.push_back(ar);
    lines.br.push_back(br);
}

void CalculateArBr(std::span<const PriceBar> bars, const ArBrParameters& parameters, ArBrLines& lines)
{
    CalculateWhole<ArBrCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
