#pragma once

#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct CrParameters {
    double window = 26;
    double average1 = 10;
    double average2 = 20;
    double average3 = 40;
    double average4 = 62;
};

struct CrLines {
    std::vector<double> cr;
    std::vector<double> ma1;
    std::vector<double> ma2;
    std::vector<double> ma3;
    std::vector<double> ma4;
};

// Energy against the previous bar's weighted middle price. CR has a value from
// the first bar on; MAk, the plain mean of the last Pk values of CR, is
// missing (kMissingValue) for the first Pk - 1 bars.
// Refills `lines`, reusing their storage.
void CalculateCr(std::span<const PriceBar> bars, const CrParameters& parameters, CrLines& lines);

inline CrLines CalculateCr(std::span<const PriceBar> bars, const CrParameters& parameters = {})
{
    CrLines lines;
    CalculateCr(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
