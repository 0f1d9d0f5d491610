#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"
#include "views/indicators/RollingWindow.h"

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

    std::array<std::vector<double>*, 4> All() { return {&pdi, &mdi, &adx, &adxr}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class DmiCalculation {
public:
    using Parameters = DmiParameters;
    using Lines = DmiLines;
    struct State {
        RollingWindow plusMoves;
        RollingWindow minusMoves;
        RollingWindow trueRanges;
        RollingWindow dxs;
        RollingWindow rawAdxs;
    };

    explicit DmiCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;
    // The whole calculation, the same values as the steps bit for bit, and
    // the state before bar `at` (see IncrementalIndicator.h).
    void Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const;

private:
    Parameters parameters;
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
