#include "views/indicators/Boll.h"

#include <cmath>

#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/LineSeries.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

void CalculateBoll(std::span<const PriceBar> bars, const BollParameters& parameters, BollLines& lines)
{
    const double n = parameters.window;

    ResetLines(bars.size(), {&lines.boll, &lines.upper, &lines.lower});

    RollingWindow closes(n);
    RollingWindow averages(n);
    RollingWindow averagesOfAverages(n);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double close = bars[i].close;
        PushRollingWindow(closes, close);
        PushRollingWindow(averages, closes.Mean());
        PushRollingWindow(averagesOfAverages, averages.Mean());

        double middle = kMissingValue;
        double upper = kMissingValue;
        double lower = kMissingValue;
        if (static_cast<double>(i) > n) {
            middle = closes.MeanWithoutOldest();
            if (std::fabs(middle) < kZeroTolerance) {
                middle = close;
            }
            const double deviation = std::sqrt(SumOfSquaredDifferences(averagesOfAverages, averages) / (n - 1));
            upper = middle + 2 * deviation;
            lower = middle - 2 * deviation;
        }
        lines.boll.push_back(middle);
        lines.upper.push_back(upper);
        lines.lower.push_back(lower);
    }
}

}  // namespace Views::Indicators
