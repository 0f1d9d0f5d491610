#include "views/indicators/Kdj.h"

#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

namespace {

bool IsValue(double x) { return std::fabs(x - kMissingValue) > kZeroTolerance; }

}  // namespace

auto KdjCalculation::Start() const -> State { return State{RollingWindow(parameters.window), 0.0, 0.0}; }

void KdjCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const double m1 = parameters.kSmoothing;
    const double m2 = parameters.dSmoothing;

    const double close = bars[i].close;
    PushRollingWindow(state.closes, close);

    double k = 100;
    double d = 100;
    double j = 100;
    if (i > 0) {
        const double lowest = state.closes.Smallest();
        const double highest = state.closes.Largest();
        if (highest - lowest > kZeroTolerance) {
            const double rsv = (close - lowest) * 100 / (highest - lowest);
            k = rsv / m1 + (m1 - 1) / m1 * state.previousK;
            d = k / m2 + (m2 - 1) / m2 * state.previousD;
            j = 3 * k - 2 * d;
        } else {
            k = d = j = kMissingValue;
        }
    }
    lines.k.push_back(k);
    lines.d.push_back(d);
    lines.j.push_back(j);

    if (IsValue(k)) {
        state.previousK = k;
    }
    if (IsValue(d)) {
        state.previousD = d;
    }
}

void CalculateKdj(std::span<const PriceBar> bars, const KdjParameters& parameters, KdjLines& lines)
{
    CalculateWhole<KdjCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
