#include "views/indicators/Rsi.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "views/indicators/LineSeries.h"

namespace Views::Indicators {

namespace {

// The smoothed gain and absolute change of one period.
class RsiSmoother {
public:
    explicit RsiSmoother(double period) : n(period) {}

    // Folds in one change of the close and answers the line's value.
    double Next(double gain, double change)
    {
        smoothedGain = (n - 1) / (n + 1) * smoothedGain + gain / (n + 1);
        smoothedChange = (n - 1) / (n + 1) * smoothedChange + change / (n + 1);
        // Near 0 the ratio is meaningless (0/0, or subnormals with few bits):
        // hold the last value.
        if (smoothedChange >= std::numeric_limits<double>::min()) {
            value = smoothedGain / smoothedChange * 100;
        }
        return value;
    }

private:
    double n;
    double smoothedGain = 0.0;
    double smoothedChange = 0.0;
    double value = 0.0;
};

}  // namespace

void CalculateRsi(std::span<const PriceBar> bars, const RsiParameters& parameters, RsiLines& lines)
{
    ResetLines(bars.size(), {&lines.rsi1, &lines.rsi2, &lines.rsi3});

    RsiSmoother smoother1(parameters.period1);
    RsiSmoother smoother2(parameters.period2);
    RsiSmoother smoother3(parameters.period3);
    double previousClose = 0.0;
    for (const PriceBar& bar : bars) {
        const double change = bar.close - previousClose;
        const double gain = std::max(change, 0.0);
        const double absoluteChange = std::fabs(change);
        lines.rsi1.push_back(smoother1.Next(gain, absoluteChange));
        lines.rsi2.push_back(smoother2.Next(gain, absoluteChange));
        lines.rsi3.push_back(smoother3.Next(gain, absoluteChange));
        previousClose = bar.close;
    }
}

}  // namespace Views::Indicators
