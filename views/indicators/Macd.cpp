#include "views/indicators/Macd.h"

#include "views/indicators/LineSeries.h"

namespace Views::Indicators {

void CalculateMacd(std::span<const PriceBar> bars, const MacdParameters& parameters, MacdLines& lines)
{
    const double s = parameters.shortPeriod;
    const double l = parameters.longPeriod;
    const double m = parameters.signalPeriod;

    ResetLines(bars.size(), {&lines.dif, &lines.dea, &lines.macd});

    double emaShort = 0.0;
    double emaLong = 0.0;
    double dea = 0.0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const double close = bars[i].close;
        double dif = 0.0;
        double macd = 0.0;
        if (i == 0) {
            emaShort = close;
            emaLong = close;
            dea = 0.0;
        } else {
            emaShort = 2 * close / (s + 1) + (s - 1) / (s + 1) * emaShort;
            emaLong = (l - 1) / (l + 1) * emaLong + 2 * close / (l + 1);
            dif = emaShort - emaLong;
            dea = (m - 1) / (m + 1) * dea + 2 * dif / (m + 1);
            macd = 2 * (dif - dea);
        }
        lines.dif.push_back(dif);
        lines.dea.push_back(dea);
        lines.macd.push_back(macd);
    }
}

}  // namespace Views::Indicators
