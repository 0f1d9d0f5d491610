#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

struct CciParameters {
    double window = 14;
    double factor = 0.015;
};

struct CciLines {
    std::vector<double> cci;

    std::array<std::vector<double>*, 1> All() { return {&cci}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class CciCalculation {
public:
    using Parameters = CciParameters;
    using Lines = CciLines;
    struct State {
        RollingWindow closes;
        RollingWindow differences;
    };

    explicit CciCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;
    // The whole calculation, the same values as the steps bit for bit, and
    // the state before bar `at` (see IncrementalIndicator.h).
    void Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const;

private:
    Parameters parameters;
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
