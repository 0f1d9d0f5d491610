#pragma once

#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

// Where the indicator providers read the K-line bars from: the bar series as
// it stands at the moment of the call, oldest bar first.
class BarSource {
public:
    virtual ~BarSource() = default;

    virtual int BarCount() const = 0;
    // Replaces the content of `bars` with every bar, oldest first.
    virtual void CopyBars(std::vector<PriceBar>& bars) const = 0;
};

}  // namespace Views::Indicators
