#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"
#include "views/indicators/RollingWindow.h"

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

    std::array<std::vector<double>*, 3> All() { return {&boll, &upper, &lower}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class BollCalculation {
public:
    using Parameters = BollParameters;
    using Lines = BollLines;
    struct State {
        RollingWindow closes;
        RollingWindow averages;
        RollingWindow averagesOfAverages;
    };

    explicit BollCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;
    // The whole calculation, the same values as the steps bit for bit, and
    // the state before bar `at` (see IncrementalIndicator.h).
    void Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const;

private:
    Parameters parameters;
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
