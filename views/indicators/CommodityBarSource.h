#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "core/CommodityData.h"
#include "views/indicators/BarMapSource.h"

namespace Views::Indicators {

// A bare K-line bar map read as a bar source.
using KLineBarMapSource = BarMapSource<decltype(Core::CommodityData::bars)>;

// The K-line bars of a commodity (the model's current one) as the providers
// read them. While the commodity's count of rewrites stays, a refresh looks
// only at the bars from the copy's newest one on, so a tick costs a few bars,
// not a walk of the whole history; after a rewrite it compares every bar.
// A source keeps one copy up to date: each provider has its own.
class CommodityBarSource final : public BarSource {
public:
    // The commodity must outlive the source.
    explicit CommodityBarSource(const Core::CommodityData& commodity) : commodity(commodity), wholeMap(commodity.bars)
    {
    }

    int BarCount() const override { return wholeMap.BarCount(); }

    void CopyBars(std::vector<PriceBar>& out) const override
    {
        rewritesSeen = commodity.barsRewrites;
        wholeMap.CopyBars(out);
    }

    std::size_t RefreshBars(std::vector<PriceBar>& out) const override
    {
        const auto count = static_cast<std::size_t>(BarCount());
        if (rewritesSeen != commodity.barsRewrites || out.size() > count) {
            rewritesSeen = commodity.barsRewrites;
            return wholeMap.RefreshBars(out);
        }
        std::size_t first = out.empty() ? 0 : out.size() - 1;
        auto entry = std::prev(commodity.bars.end(), static_cast<std::ptrdiff_t>(count - first));
        if (first < out.size() && SamePrices(out[first], PricesOf(entry->second))) {
            ++first;
            ++entry;
        }
        out.resize(first);
        for (; entry != commodity.bars.end() && out.size() < count; ++entry) {
            out.push_back(PricesOf(entry->second));
        }
        return first;
    }

private:
    const Core::CommodityData& commodity;
    const KLineBarMapSource wholeMap;
    // The commodity's count of rewrites when the copy was last read; none
    // matches at first.
    mutable std::uint64_t rewritesSeen = UINT64_MAX;
};

}  // namespace Views::Indicators
