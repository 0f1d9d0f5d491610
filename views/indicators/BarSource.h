#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

// The same four prices, bit for bit: equal inputs give equal indicator values.
inline bool SamePrices(const PriceBar& a, const PriceBar& b) { return std::memcmp(&a, &b, sizeof(PriceBar)) == 0; }

// Where the indicator providers read the K-line bars from: the bar series as
// it stands at the moment of the call, oldest bar first.
class BarSource {
public:
    virtual ~BarSource() = default;

    virtual int BarCount() const = 0;
    // Replaces the content of `bars` with every bar, oldest first.
    virtual void CopyBars(std::vector<PriceBar>& bars) const = 0;

    // Brings `bars`, an earlier copy of the series, up to date and answers
    // the index of the first bar that differs from that copy (the new size
    // when none does).
    virtual std::size_t RefreshBars(std::vector<PriceBar>& bars) const
    {
        std::vector<PriceBar> now;
        CopyBars(now);
        const auto differs = std::mismatch(bars.begin(), bars.end(), now.begin(), now.end(), SamePrices);
        const auto first = static_cast<std::size_t>(differs.second - now.begin());
        bars.swap(now);
        return first;
    }
};

}  // namespace Views::Indicators
