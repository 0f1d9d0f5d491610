#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct DmiParameters {
    double smoothing = 6;  // M: smooths PDI and MDI
    double window = 14;    // N
};

struct DmiLines {
    std::vector<double> pdi;
    std::vector<double> mdi;
    std::vector<double> adx;
    std::vector<double> adxr;
};

// Directional movement. The first N bars hold 0 in every line (the DMI
// provider's baseline); the previous bar of the first bar is the bar itself.
// Refills `lines`, reusing their storage.
void CalculateDmi(std::span<const PriceBar> bars, const DmiParameters& parameters, DmiLines& lines);

inline DmiLines CalculateDmi(std::span<const PriceBar> bars, const DmiParameters& parameters = {})
{
    DmiLines lines;
    CalculateDmi(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
