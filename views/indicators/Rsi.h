#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct RsiParameters {
    double period1 = 6;
    double period2 = 12;
    double period3 = 24;
};

struct RsiLines {
    std::vector<double> rsi1;
    std::vector<double> rsi2;
    std::vector<double> rsi3;
};

// Relative strength of the close against the previous close, which is 0
// before the first bar. Every bar has a value: while a line's smoothed
// absolute change is 0 or has decayed below the smallest normal double the
// line keeps its previous value (0 on the first bar).
// Refills `lines`, reusing their storage.
void CalculateRsi(std::span<const PriceBar> bars, const RsiParameters& parameters, RsiLines& lines);

inline RsiLines CalculateRsi(std::span<const PriceBar> bars, const RsiParameters& parameters = {})
{
    RsiLines lines;
    CalculateRsi(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
