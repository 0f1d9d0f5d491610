#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

struct ArBrParameters {
    double window = 26;
};

struct ArBrLines {
    std::vector<double> ar;
    std::vector<double> br;

    std::array<std::vector<double>*, 2> All() { return {&ar, &br}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class ArBrCalculation {
public:
    using Parameters = ArBrParameters;
    using Lines = ArBrLines;
    struct State {
        RollingWindow highOverOpen;
        RollingWindow openOverLow;
        RollingWindow highOverPreviousClose;
        RollingWindow previousCloseOverLow;
    };

    explicit ArBrCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;
    // The whole calculation, the same values as the steps bit for bit, and
    // the state before bar `at` (see IncrementalIndicator.h).
    void Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const;

private:
    Parameters parameters;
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
