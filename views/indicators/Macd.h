#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

struct MacdParameters {
    double shortPeriod = 12;
    double longPeriod = 26;
    double signalPeriod = 9;
};

struct MacdLines {
    std::vector<double> dif;
    std::vector<double> dea;
    std::vector<double> macd;

    std::array<std::vector<double>*, 3> All() { return {&dif, &dea, &macd}; }
};

// The arithmetic of one bar at a time, from a state that can be kept and
// resumed (see IncrementalIndicator.h).
class MacdCalculation {
public:
    using Parameters = MacdParameters;
    using Lines = MacdLines;
    struct State {
        double emaShort = 0.0;
        double emaLong = 0.0;
        double dea = 0.0;
    };

    explicit MacdCalculation(const Parameters& parameters) : parameters(parameters) {}

    State Start() const;
    // Appends bar i's values to the lines, which hold those of bars 0 to i - 1.
    void Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const;

private:
    Parameters parameters;
};

// Exponential averages of the close; every bar has a value (the first bar 0).
// Refills `lines`, reusing their storage.
void CalculateMacd(std::span<const PriceBar> bars, const MacdParameters& parameters, MacdLines& lines);

inline MacdLines CalculateMacd(std::span<const PriceBar> bars, const MacdParameters& parameters = {})
{
    MacdLines lines;
    CalculateMacd(bars, parameters, lines);
    return lines;
}

}  // namespace Views::Indicators
