#include "views/indicators/Kdj.h"

#include <cmath>

#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/LineSeries.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

namespace {

bool IsValue(double x) { return std::fabs(x - kMissingValue) > kZeroTolerance; }

}  // namespace

void CalculateKdj(std::span<const PriceBar> bars, const KdjParameters& parameters, KdjLines& lines)
{
    const double m1 = parameters.kSmoothing;
    const double m2 = parameters.dSmoothing;

    ResetLines(bars.size(), {&lines.k, &lines.d, &lines.j});

    RollingWindow closes(parameters.window);
    double previousK = 0.0;
    double previousD = 0.0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double close = bars[i].close;
        PushRollingWindow(closes, close);

        double k = 100;
        double d = 100;
        double j = 100;
        if (i > 0) {
            const double lowest = closes.Smallest();
            const double highest = closes.Largest();
            if (highest - lowest > kZeroTolerance) {
                const double rsv = (close - lowest) * 100 / (highest - lowest);
                k = rsv / m1 + (m1 - 1) / m1 * previousK;
                d = k / m2 + (m2 - 1) / m2 * previousD;
                j = 3 * k - 2 * d;
            } else {
                k = d = j = kMissingValue;
            }
        }
        lines.k.push_back(k);
        lines.d.push_back(d);
        lines.j.push_back(j);

        if (IsValue(k)) {
            previousK = k;
        }
        if (IsValue(d)) {
            previousD = d;
        }
    }
}

}  // namespace Views::Indicators
