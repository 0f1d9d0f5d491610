#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct CciParameters {
    double window = 14;
    double factor = 0.015;
};

struct CciLines {
    std::vector<double> cci;
};

// Commodity channel index over the close: (typical price - MA) divided by the
// signed mean of MA - close and by the factor. The first N - 1 bars are
// missing (kMissingValue), and so is every bar whose divisor is 0 within the
// zero tolerance (on flat prices it is rounding noise rather than exactly 0).
// Refills `lines`, reusing their storage.
void CalculateCci(std::span<const PriceBar> bars, const CciParameters& parameters, CciLines& lines);

inline CciLines CalculateCci(std::span<const PriceBar> bars, const CciParameters& parameters = {})
{
    CciLines lines;
    CalculateCci(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
