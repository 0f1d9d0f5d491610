// Views::KLineBarCopy: a chart view's own copy of the model's bar map as an
// array in time order, so that painting and the cursor reach any bar by
// index without walking the map. Loading tells a grown map (new bars
// appended) from a changed newest bar (overwritten in place) and reports
// from which index the derived values must be computed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/CommodityData.h"
#include "core/KLineBar.h"

namespace Views {

class KLineBarCopy {
public:
    using BarMap = std::map<int64_t, Core::KLineBar>;
    static constexpr size_t kNothingChanged = static_cast<size_t>(-1);

    // Copies the whole map afresh; returns 0.
    size_t Reset(const BarMap& model);
    // Takes what changed since the last load: returns the first index whose
    // bar changed, kNothingChanged when none did. A map that shrank (its
    // bars were replaced by another period's) is copied afresh.
    size_t Refresh(const BarMap& model);
    // The same over a commodity's bars; after a change further back than
    // the newest bar (CommodityData::barsRewrites) the copy is taken afresh.
    size_t Reset(const Core::CommodityData& commodity);
    size_t Refresh(const Core::CommodityData& commodity);

    const std::vector<Core::KLineBar>& Bars() const { return bars_; }
    size_t Size() const { return bars_.size(); }
    // The bar at the index, null past either end.
    const Core::KLineBar* At(int index) const;
    // The model's bar count at the last load.
    int barCountSeen = 0;

private:
    std::vector<Core::KLineBar> bars_;
    uint64_t rewritesSeen_ = 0;
};

}  // namespace Views
