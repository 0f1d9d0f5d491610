#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct MacdParameters {
    double shortPeriod = 12;
    double longPeriod = 26;
    double signalPeriod = 9;
};

struct MacdLines {
    std::vector<double> dif;
    std::vector<double> dea;
    std::vector<double> macd;
};

// Exponential averages of the close; every bar has a value (the first bar 0).
// Refills `lines`, reusing their storage.
void CalculateMacd(std::span<const PriceBar> bars, const MacdParameters& parameters, MacdLines& lines);

inline MacdLines CalculateMacd(std::span<const PriceBar> bars, const MacdParameters& parameters = {})
{
    MacdLines lines;
    CalculateMacd(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
