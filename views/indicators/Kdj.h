#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct KdjParameters {
    double window = 9;
    double kSmoothing = 3;
    double dSmoothing = 3;
};

struct KdjLines {
    std::vector<double> k;
    std::vector<double> d;
    std::vector<double> j;
};

// Stochastics over a window of closes (highs and lows are not read). The
// first bar is 100 in every line; a bar whose window is flat is missing
// (kMissingValue), and the smoothing resumes from the last real K and D.
// Refills `lines`, reusing their storage.
void CalculateKdj(std::span<const PriceBar> bars, const KdjParameters& parameters, KdjLines& lines);

inline KdjLines CalculateKdj(std::span<const PriceBar> bars, const KdjParameters& parameters = {})
{
    KdjLines lines;
    CalculateKdj(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
