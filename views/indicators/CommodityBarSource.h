#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <utility>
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
// Read() serves every reader from one shared copy, so the nine providers of a
// chart walk the bar map once between them after a rewrite; CopyBars and
// RefreshBars keep the caller's copy instead.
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

    std::size_t RefreshBars(std::vector<PriceBar>& out) const override { return RefreshCopy(out, rewritesSeen); }

    std::span<const PriceBar> Read(BarReader& reader, std::size_t& firstChanged) const override
    {
        RefreshShared();
        firstChanged = shared.size();
        if (reader.changesSeen == UINT64_MAX || changes.empty() || reader.changesSeen + 1 < changes.front().first) {
            // A first read, or one older than every change remembered.
            firstChanged = reader.changesSeen == changeCount ? shared.size() : 0;
        } else {
            for (const auto& [count, first] : changes) {
                if (count > reader.changesSeen) {
                    firstChanged = std::min(firstChanged, first);
                }
            }
        }
        reader.changesSeen = changeCount;
        return shared;
    }

private:
    // Brings the shared copy up to date; a change is counted and its first
    // bar remembered.
    void RefreshShared() const
    {
        const std::size_t before = shared.size();
        const std::size_t first = std::min(before, RefreshCopy(shared, sharedRewritesSeen));
        if (first == shared.size() && before == shared.size()) {
            return;
        }
        ++changeCount;
        changes.emplace_back(changeCount, first);
        if (changes.size() > kChangesRemembered) {
            changes.pop_front();
        }
    }

    static constexpr std::size_t kChangesRemembered = 64;

    // Brings `out`, a copy read when the commodity's count of rewrites was
    // `seen`, up to date and answers its first changed bar.
    std::size_t RefreshCopy(std::vector<PriceBar>& out, std::uint64_t& seen) const
    {
        const auto count = static_cast<std::size_t>(BarCount());
        if (seen != commodity.barsRewrites || out.size() > count) {
            seen = commodity.barsRewrites;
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

    const Core::CommodityData& commodity;
    const KLineBarMapSource wholeMap;
    // The commodity's count of rewrites when the copy was last read; none
    // matches at first.
    mutable std::uint64_t rewritesSeen = UINT64_MAX;

    // The copy that Read() shares, with its own count of rewrites seen.
    mutable std::vector<PriceBar> shared;
    mutable std::uint64_t sharedRewritesSeen = UINT64_MAX;
    mutable std::uint64_t changeCount = 0;
    // (change count, first changed bar) of the latest changes, oldest first.
    mutable std::deque<std::pair<std::uint64_t, std::size_t>> changes;
};

}  // namespace Views::Indicators
