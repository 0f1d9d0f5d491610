#pragma once
// Bar series for the indicator tests.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace IndicatorTests {

using Views::Indicators::PriceBar;

// Bars whose four prices all equal the close.
inline std::vector<PriceBar> FromCloses(std::initializer_list<double> closes)
{
    std::vector<PriceBar> bars;
    for (double close : closes) {
        bars.push_back(PriceBar{close, close, close, close});
    }
    return bars;
}

inline std::vector<PriceBar> ConstantCloses(double close, int count)
{
    return std::vector<PriceBar>(static_cast<std::size_t>(count), PriceBar{close, close, close, close});
}

// A deterministic, irregular series with non-round prices: swings of
// different lengths, a gap down, and a flat run (bars 70 to 89, high = low =
// close) in the middle, so that every guard and warm-up gets exercised.
inline std::vector<PriceBar> VariedBars(int count = 160)
{
    std::vector<PriceBar> bars;
    double previousClose = 10.07;
    for (int i = 0; i < count; ++i) {
        const double x = i;
        double close = 10.07 + 1.3 * std::sin(x * 0.37) + 0.45 * std::cos(x * 1.9) + 0.013 * (i % 11);
        if (i >= 40) {
            close -= 2.2;  // a gap down
        }
        if (i >= 70 && i < 90) {
            bars.push_back(PriceBar{previousClose, previousClose, previousClose, previousClose});
            continue;
        }
        const double open = previousClose + 0.07 * std::sin(x * 2.3);
        const double high = std::max(open, close) + 0.11 + 0.05 * std::cos(x * 0.7);
        const double low = std::min(open, close) - 0.09 - 0.04 * std::sin(x * 1.1);
        bars.push_back(PriceBar{open, high, low, close});
        previousClose = close;
    }
    return bars;
}

}  // namespace IndicatorTests
