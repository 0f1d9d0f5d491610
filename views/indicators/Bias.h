#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct BiasParameters {
    double period1 = 6;
    double period2 = 12;
    double period3 = 24;
};

struct BiasLines {
    std::vector<double> bias1;
    std::vector<double> bias2;
    std::vector<double> bias3;
};

// Distance of the close from its moving average, in percent. BIASk is
// missing (kMissingValue) for the first Nk - 1 bars and wherever the average
// is 0 within the zero tolerance.
// Refills `lines`, reusing their storage.
void CalculateBias(std::span<const PriceBar> bars, const BiasParameters& parameters, BiasLines& lines);

inline BiasLines CalculateBias(std::span<const PriceBar> bars, const BiasParameters& parameters = {})
{
    BiasLines lines;
    CalculateBias(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
