#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct RsiParameters {
    double period1 = 6;
    double period2 = 12;
    double period3 = 24;
};

struct RsiLines {
    std::vector<double> rsi1;
    std::vector<double> rsi2;
    std::vector<double> rsi3;

    std::array<std::vector<double>*, 3> All() { return {&rsi1, &rsi2, &rsi3}; }
};

// The smoothed gain and absolute change of one period.
class RsiSmoother {
public:
    explicit RsiSmoother(double period) : n(period) {}

    // Folds in one change of the close and answers the line's value.
    double Next(double gain, double change);

private:
    double n;
    double smoothedGain = 0.0;
    double smoothedChange = 0.0;
    double value = 0.0;
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class RsiCalculation {
public:
    using Parameters = RsiParameters;
    using Lines = RsiLines;
    struct State {
        RsiSmoother smoother1;
        RsiSmoother smoother2;
        RsiSmoother smoother3;
        double previousClose = 0.0;
    };

    explicit RsiCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;

private:
    Parameters parameters;
};

// Relative strength of the close against the previous close, which is 0
// before the first bar. Every bar has a value: while a line's smoothed
// absolute change is 0 or has decayed below the smallest normal double the
// line keeps its previous value (0 on the first bar).
// Refills `lines`, reusing their storage.
void CalculateRsi(std::span<const PriceBar> bars, const RsiParameters& parameters, RsiLines& lines);

inline RsiLines CalculateRsi(std::span<const PriceBar> bars, const RsiParameters& parameters = {})
{
    RsiLines lines;
    CalculateRsi(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
