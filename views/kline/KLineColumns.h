// Views::KLineColumns: the bars of a K-line page view zoomed out below a
// pixel a slot, reduced to what each pixel column draws: the extent of the
// highs and lows and of the volumes of its bars, whether its newest bar
// rose, and what the price range of the bars needs. The columns are kept
// while the slots stay: a change of the bars from some index on refolds
// from there, and the state before the newest bar is kept, so that a tick
// on the newest bar refolds one bar. Bars without a time are not drawn and
// are left out.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/KLineBar.h"
#include "views/analysis/ValueExtent.h"
#include "views/kline/BarSlots.h"
#include "views/kline/KLineGeometry.h"

namespace Views {

class KLineColumns {
public:
    struct Column {
        // The left edge of its bars' bodies.
        int x = 0;
        // The first bar folded into it.
        size_t firstBar = 0;
        Analysis::ValueExtent lows;
        Analysis::ValueExtent highs;
        uint32_t lowestVolume = 0;
        uint32_t highestVolume = 0;
        bool rising = true;
        // Its first bar's low and high are NaN (a range folded from it is).
        bool firstLowNaN = false;
        bool firstHighNaN = false;
    };

    // Makes the columns those of `bars` over `span` in the slots and body
    // width given; what was read before is kept while the slots and body
    // width are the same, but for the bars from the first marked Changed on
    // and those past the span read before.
    void Update(const std::vector<Core::KLineBar>& bars, const BarSlots& slots, float bodyWidth,
                const VisibleSpan& span);
    // The bars from the index on may differ from those read.
    void Changed(size_t index);
    void Drop() { valid_ = false; }

    const std::vector<Column>& Columns() const { return columns_; }
    // KLineGeometry::RangeOf over the span read.
    PriceRange Range() const;

private:
    struct Kept {
        size_t columnCount = 0;
        Column back;
        size_t bar = SIZE_MAX;
    };

    // Cuts the columns back to a state before bar `index`; answers the bar
    // to fold again from.
    size_t CutBefore(size_t index);
    void Fold(const std::vector<Core::KLineBar>& bars, const KLineGeometry& geometry, size_t from, size_t end);
    void Add(const Core::KLineBar& bar, size_t index, int x);

    std::vector<Column> columns_;
    Kept kept_;
    BarSlots slots_{0, 0, 0.0f};
    float bodyWidth_ = 0.0f;
    VisibleSpan span_;
    size_t changedFrom_ = SIZE_MAX;
    bool valid_ = false;
};

}  // namespace Views
