#pragma once

#include <climits>
#include <vector>

#include "views/indicators/BarSource.h"

namespace Views::Indicators {

// The four prices of a bar record with the fields open, high, low and close.
template <class Bar>
PriceBar PricesOf(const Bar& bar)
{
    return PriceBar{bar.open, bar.high, bar.low, bar.close};
}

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
        out.clear();
        out.reserve(static_cast<std::size_t>(BarCount()));
        AppendFrom(bars.begin(), out);
    }

    // One walk of the map: the unchanged bars are compared, the rest copied.
    std::size_t RefreshBars(std::vector<PriceBar>& out) const override
    {
        const auto count = static_cast<std::size_t>(BarCount());
        auto entry = bars.begin();
        std::size_t first = 0;
        while (entry != bars.end() && first < count && first < out.size() &&
               SamePrices(out[first], PricesOf(entry->second))) {
            ++entry;
            ++first;
        }
        out.resize(first);
        AppendFrom(entry, out);
        return first;
    }

private:
    void AppendFrom(typename BarMap::const_iterator entry, std::vector<PriceBar>& out) const
    {
        const auto count = static_cast<std::size_t>(BarCount());
        for (; entry != bars.end() && out.size() < count; ++entry) {
            out.push_back(PricesOf(entry->second));
        }
    }

    const BarMap& bars;
};

}  // namespace Views::Indicators
