#pragma once

namespace Views::Indicators {

// The prices of one K-line bar that the indicators read.
struct PriceBar {
    double open = 0.0;
    double high = 0.0;
    double low = 0.0;
    double close = 0.0;
};

}  // namespace Views::Indicators
