#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct ArBrParameters {
    double window = 26;
};

struct ArBrLines {
    std::vector<double> ar;
    std::vector<double> br;
};

// Popularity (AR) and willingness (BR) over a window of N bars; the first N
// bars are missing (kMissingValue). The previous bar of the first bar is the
// bar itself.
// Refills `lines`, reusing their storage.
void CalculateArBr(std::span<const PriceBar> bars, const ArBrParameters& parameters, ArBrLines& lines);

inline ArBrLines CalculateArBr(std::span<const PriceBar> bars, const ArBrParameters& parameters = {})
{
    ArBrLines lines;
    CalculateArBr(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
