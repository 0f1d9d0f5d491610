#pragma once

#include <climits>
#include <vector>

#include "views/indicators/BarSource.h"

namespace Views::Indicators {

// Reads the bars of an ordered map from bar time to a bar record with the
// fields open, high, low and close (the model's K-line bar map). The map is
// read anew at every call and must outlive this object.
template <class BarMap>
class BarMapSource final : public BarSource {
public:
    explicit BarMapSource(const BarMap& bars) : bars(bars) {}

    int BarCount() const override
    {
        return bars.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(bars.size());
    }

    void CopyBars(std::vector<PriceBar>& out) const override
    {
        const auto count = static_cast<std::size_t>(BarCount());
        out.clear();
        out.reserve(count);
        for (auto entry = bars.begin(); entry != bars.end() && out.size() < count; ++entry) {
            const auto& bar = entry->second;
            out.push_back(PriceBar{bar.open, bar.high, bar.low, bar.close});
        }
    }

private:
    const BarMap& bars;
};

}  // namespace Views::Indicators
