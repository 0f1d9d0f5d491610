#include "views/indicators/Cci.h"

#include <cmath>

#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/LineSeries.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

void CalculateCci(std::span<const PriceBar> bars, const CciParameters& parameters, CciLines& lines)
{
    ResetLines(bars.size(), {&lines.cci});

    RollingWindow closes(parameters.window);
    RollingWindow differences(parameters.window);
    for (const PriceBar& bar : bars) {
        const double typical = (bar.low + bar.high + bar.close) / 3;
        PushRollingWindow(closes, bar.close);
        const double average = closes.Mean();
        PushRollingWindow(differences, average - bar.close);

        double cci = kMissingValue;
        if (differences.Holds(parameters.window)) {
            const double meanDifference = differences.Mean();
            if (std::fabs(meanDifference) >= kZeroTolerance) {
                cci = (typical - average) / meanDifference / parameters.factor;
            }
        }
        lines.cci.push_back(cci);
    }
}

}  // namespace Views::Indicators
