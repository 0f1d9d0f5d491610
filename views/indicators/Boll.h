#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct BollParameters {
    double window = 20;
    // Shown in the title only: the bands are always two deviations wide.
    double width = 2;
};

struct BollLines {
    std::vector<double> boll;
    std::vector<double> upper;
    std::vector<double> lower;
};

// Bollinger bands. The middle band is the mean of the N - 1 newest closes;
// the band width measures how far the moving average of the close moved from
// its own moving average over N bars. Bars 0 to N are missing (kMissingValue).
// Refills `lines`, reusing their storage.
void CalculateBoll(std::span<const PriceBar> bars, const BollParameters& parameters, BollLines& lines);

inline BollLines CalculateBoll(std::span<const PriceBar> bars, const BollParameters& parameters = {})
{
    BollLines lines;
    CalculateBoll(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
