#include "views/indicators/Cr.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

namespace {

double MeanOrMissing(const RollingWindow& window, double length)
{
    return window.Holds(length) ? window.Mean() : kMissingValue;
}

}  // namespace

auto CrCalculation::Start() const -> State
{
    return State{RollingWindow(parameters.window),   RollingWindow(parameters.window),
                 RollingWindow(parameters.average1), RollingWindow(parameters.average2),
                 RollingWindow(parameters.average3), RollingWindow(parameters.average4)};
}

void CrCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const PriceBar& bar = bars[i];
    const PriceBar& previous = bars[i == 0 ? 0 : i - 1];
    const double middle = (2 * previous.close + previous.high + previous.low) * 0.25;
    PushRollingWindow(state.above, bar.high - middle);
    PushRollingWindow(state.below, middle - bar.low);

    const double sumBelow = state.below.Sum();
    const double cr = std::fabs(sumBelow) > kZeroTolerance ? std::max(state.above.Sum() / sumBelow * 100, 0.0) : 0;
    lines.cr.push_back(cr);

    PushRollingWindow(state.average1, cr);
    PushRollingWindow(state.average2, cr);
    PushRollingWindow(state.average3, cr);
    PushRollingWindow(state.average4, cr);
    lines.ma1.push_back(MeanOrMissing(state.average1, parameters.average1));
    lines.ma2.push_back(MeanOrMissing(state.average2, parameters.average2));
    lines.ma3.push_back(MeanOrMissing(state.average3, parameters.average3));
    lines.ma4.push_back(MeanOrMissing(state.average4, parameters.average4));
}

void CalculateCr(std::span<const PriceBar> bars, const CrParameters& parameters, CrLines& lines)
{
    CalculateWhole<CrCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
