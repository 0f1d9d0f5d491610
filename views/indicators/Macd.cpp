/*
 * Tracks the gap between a short and a long exponential average of the close, smooths it into dea,
 * and doubles the remainder as macd. There is no Whole here, so CalculateFast runs Step over every
 * bar.
 */
#include "views/indicators/Macd.h"

#include "views/indicators/IncrementalIndicator.h"

namespace Views::Indicators {

auto MacdCalculation::Start() const -> State { return {}; }

void MacdCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const double s = parameters.shortPeriod;
    const double l = parameters.longPeriod;
    const double m = parameters.signalPeriod;

    const double close = bars[i].close;
    double dif = 0.0;
    double macd = 0.0;
    // Seeding both averages with the first close makes the gap start at 0.
    if (i == 0) {
        state.emaShort = close;
        state.emaLong = close;
        state.dea = 0.0;
    } else {
        // With s = 12 the new close weighs 2/13 and the old average 11/13.
        state.emaShort = 2 * close / (s + 1) + (s - 1) / (s + 1) * state.emaShort;
        state.emaLong = (l - 1) / (l + 1) * state.emaLong + 2 * close / (l + 1);
        dif = state.emaShort - state.emaLong;
        state.dea = (m - 1) / (m + 1) * state.dea + 2 * dif / (m + 1);
        macd = 2 * (dif - state.dea);
    }
    lines.dif.push_back(dif);
    lines.dea.push_back(state.dea);
    lines.macd.push_back(macd);
}

void CalculateMacd(std::span<const PriceBar> bars, const MacdParameters& parameters, MacdLines& lines)
{
    CalculateFast<MacdCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
