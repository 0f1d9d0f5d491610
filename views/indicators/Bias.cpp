#include "views/indicators/Bias.h"

#include <cmath>

#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/LineSeries.h"
#include "views/indicators/RollingWindow.h"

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

void CalculateBias(std::span<const PriceBar> bars, const BiasParameters& parameters, BiasLines& lines)
{
    ResetLines(bars.size(), {&lines.bias1, &lines.bias2, &lines.bias3});

    RollingWindow closes1(parameters.period1);
    RollingWindow closes2(parameters.period2);
    RollingWindow closes3(parameters.period3);
    for (const PriceBar& bar : bars) {
        PushRollingWindow(closes1, bar.close);
        PushRollingWindow(closes2, bar.close);
        PushRollingWindow(closes3, bar.close);
        lines.bias1.push_back(BiasOf(bar.close, closes1, parameters.period1));
        lines.bias2.push_back(BiasOf(bar.close, closes2, parameters.period2));
        lines.bias3.push_back(BiasOf(bar.close, closes3, parameters.period3));
    }
}

}  // namespace Views::Indicators
