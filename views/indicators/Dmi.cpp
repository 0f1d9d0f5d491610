#include "views/indicators/Dmi.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/LineSeries.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

namespace {

struct DirectionalMove {
    double plus = 0.0;
    double minus = 0.0;
};

DirectionalMove MoveBetween(const PriceBar& previous, const PriceBar& bar)
{
    const double up = std::max(bar.high - previous.high, 0.0);
    const double down = std::max(previous.low - bar.low, 0.0);
    // On a tie the down move counts.
    return up > down ? DirectionalMove{up, 0.0} : DirectionalMove{0.0, down};
}

double TrueRange(const PriceBar& previous, const PriceBar& bar)
{
    return std::max({std::fabs(bar.high - previous.close), std::fabs(bar.high - bar.low),
                     std::fabs(bar.low - previous.close)});
}

bool HoldsValues(const std::vector<double>& series, double count)
{
    return static_cast<double>(series.size()) >= count;
}

double Last(const std::vector<double>& series) { return series.empty() ? 0.0 : series.back(); }

}  // namespace

void CalculateDmi(std::span<const PriceBar> bars, const DmiParameters& parameters, DmiLines& lines)
{
    const double m = parameters.smoothing;
    const double n = parameters.window;

    ResetLines(bars.size(), {&lines.pdi, &lines.mdi, &lines.adx, &lines.adxr});

    RollingWindow plusMoves(n);
    RollingWindow minusMoves(n);
    RollingWindow trueRanges(n);
    RollingWindow dxs(n);
    RollingWindow rawAdxs(n);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const PriceBar& bar = bars[i];
        const PriceBar& previous = bars[i == 0 ? 0 : i - 1];

        const DirectionalMove move = i == 0 ? DirectionalMove{} : MoveBetween(previous, bar);
        PushRollingWindow(plusMoves, move.plus);
        PushRollingWindow(minusMoves, move.minus);
        PushRollingWindow(trueRanges, TrueRange(previous, bar));
        const double averagePlus = plusMoves.Mean();
        const double averageMinus = minusMoves.Mean();
        const double averageRange = trueRanges.Mean();

        const double rawPdi = averageRange > kZeroTolerance ? averagePlus * 100 / averageRange : 0;
        const double rawMdi = averageRange > kZeroTolerance ? averageMinus * 100 / averageRange : 0;

        double pdi = rawPdi;
        double mdi = rawMdi;
        if (HoldsValues(lines.pdi, n)) {
            pdi = 2 * rawPdi / (m + 1) + (m - 1) / (m + 1) * Last(lines.pdi);
            mdi = 2 * rawMdi / (m + 1) + (m - 1) / (m + 1) * Last(lines.mdi);
            lines.pdi.push_back(pdi);
            lines.mdi.push_back(mdi);
        } else {
            lines.pdi.push_back(0);
            lines.mdi.push_back(0);
        }

        const double dx = pdi + mdi > kZeroTolerance ? std::fabs(pdi - mdi) * 100 / (pdi + mdi) : 0;
        PushRollingWindow(dxs, dx);
        const double adx = dxs.Mean();
        PushRollingWindow(rawAdxs, adx);

        lines.adx.push_back(HoldsValues(lines.adx, n) ? adx : 0);
        lines.adxr.push_back(HoldsValues(lines.adxr, n) ? (rawAdxs.Oldest() + adx) * 0.5 : 0);
    }
}

}  // namespace Views::Indicators
