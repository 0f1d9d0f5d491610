#include "views/indicators/ArBr.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/LineSeries.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

void CalculateArBr(std::span<const PriceBar> bars, const ArBrParameters& parameters, ArBrLines& lines)
{
    const double n = parameters.window;

    ResetLines(bars.size(), {&lines.ar, &lines.br});

    RollingWindow highOverOpen(n);
    RollingWindow openOverLow(n);
    RollingWindow highOverPreviousClose(n);
    RollingWindow previousCloseOverLow(n);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PriceBar& bar = bars[i];
        const double previousClose = bars[i == 0 ? 0 : i - 1].close;
        PushRollingWindow(highOverOpen, bar.high - bar.open);
        PushRollingWindow(openOverLow, bar.open - bar.low);
        PushRollingWindow(highOverPreviousClose, bar.high - previousClose);
        PushRollingWindow(previousCloseOverLow, previousClose - bar.low);

        double ar = kMissingValue;
        double br = kMissingValue;
        if (static_cast<double>(lines.ar.size()) >= n) {
            const double s2 = openOverLow.Sum();
            ar = std::fabs(s2) > kZeroTolerance ? highOverOpen.Sum() / s2 * 100 : 100;
            // The sums are clamped, not the single differences.
            const double s3 = std::max(highOverPreviousClose.Sum(), 0.0);
            const double s4 = std::max(previousCloseOverLow.Sum(), 0.0);
            br = s4 > kZeroTolerance ? s3 / s4 * 100 : 100;
        }
        lines.ar.push_back(ar);
        lines.br.push_back(br);
    }
}

}  // namespace Views::Indicators
