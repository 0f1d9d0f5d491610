#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"
#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

struct BiasParameters {
    double period1 = 6;
    double period2 = 12;
    double period3 = 24;
};

struct BiasLines {
    std::vector<double> bias1;
    std::vector<double> bias2;
    std::vector<double> bias3;

    std::array<std::vector<double>*, 3> All() { return {&bias1, &bias2, &bias3}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class BiasCalculation {
public:
    using Parameters = BiasParameters;
    using Lines = BiasLines;
    struct State {
        RollingWindow closes1;
        RollingWindow closes2;
        RollingWindow closes3;
    };

    explicit BiasCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;
    // The whole calculation, the same values as the steps bit for bit, and
    // the state before bar `at` (see IncrementalIndicator.h).
    void Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const;

private:
    Parameters parameters;
};

// Distance of the close from its moving average, in percent. BIASk is
// missing (kMissingValue) for the first Nk - 1 bars and wherever the average
// is 0 within the zero tolerance.
// Refills `lines`, reusing their storage.
void CalculateBias(std::span<const PriceBar> bars, const BiasParameters& parameters, BiasLines& lines);

inline BiasLines CalculateBias(std::span<const PriceBar> bars, const BiasParameters& parameters = {})
{
    BiasLines lines;
    CalculateBias(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
