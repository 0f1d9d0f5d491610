#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"
#include "views/indicators/RollingWindow.h"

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

    std::array<std::vector<double>*, 3> All() { return {&k, &d, &j}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class KdjCalculation {
public:
    using Parameters = KdjParameters;
    using Lines = KdjLines;
    struct State {
        RollingWindow closes;
        double previousK = 0.0;
        double previousD = 0.0;
    };

    explicit KdjCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;
    // The whole calculation, the same values as the steps bit for bit, and
    // the state before bar `at` (see IncrementalIndicator.h).
    void Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const;

private:
    Parameters parameters;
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
