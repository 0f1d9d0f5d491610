#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"
#include "views/indicators/RollingWindow.h"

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

    std::array<std::vector<double>*, 5> All() { return {&cr, &ma1, &ma2, &ma3, &ma4}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class CrCalculation {
public:
    using Parameters = CrParameters;
    using Lines = CrLines;
    struct State {
        RollingWindow above;
        RollingWindow below;
        RollingWindow average1;
        RollingWindow average2;
        RollingWindow average3;
        RollingWindow average4;
    };

    explicit CrCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;
    // The whole calculation, the same values as the steps bit for bit, and
    // the state before bar `at` (see IncrementalIndicator.h).
    void Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const;

private:
    Parameters parameters;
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
