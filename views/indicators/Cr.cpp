#include "views/indicators/Cr.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/LineSeries.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

namespace {

double MeanOrMissing(const RollingWindow& window, double length)
{
    return window.Holds(length) ? window.Mean() : kMissingValue;
}

}  // namespace

void CalculateCr(std::span<const PriceBar> bars, const CrParameters& parameters, CrLines& lines)
{
    ResetLines(bars.size(), {&lines.cr, &lines.ma1, &lines.ma2, &lines.ma3, &lines.ma4});

    RollingWindow above(parameters.window);
    RollingWindow below(parameters.window);
    RollingWindow average1(parameters.average1);
    RollingWindow average2(parameters.average2);
    RollingWindow average3(parameters.average3);
    RollingWindow average4(parameters.average4);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PriceBar& bar = bars[i];
        const PriceBar& previous = bars[i == 0 ? 0 : i - 1];
        const double middle = (2 * previous.close + previous.high + previous.low) * 0.25;
        PushRollingWindow(above, bar.high - middle);
        PushRollingWindow(below, middle - bar.low);

        const double sumBelow = below.Sum();
        const double cr = std::fabs(sumBelow) > kZeroTolerance ? std::max(above.Sum() / sumBelow * 100, 0.0) : 0;
        lines.cr.push_back(cr);

        PushRollingWindow(average1, cr);
        PushRollingWindow(average2, cr);
        PushRollingWindow(average3, cr);
        PushRollingWindow(average4, cr);
        lines.ma1.push_back(MeanOrMissing(average1, parameters.average1));
        lines.ma2.push_back(MeanOrMissing(average2, parameters.average2));
        lines.ma3.push_back(MeanOrMissing(average3, parameters.average3));
        lines.ma4.push_back(MeanOrMissing(average4, parameters.average4));
    }
}

}  // namespace Views::Indicators
