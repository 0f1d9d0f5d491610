/*
 * Folds the bars of a span into columns, one for each run of bars with the same left edge, and
 * refolds as few bars as it can. Update decides how much of the last result still holds, CutBefore
 * removes the columns a change touches, and Fold passes the bars from there on to Add in index
 * order. A bar edited in place must be reported through Changed before the next Update, or its old
 * values may stay in a column. Range works from the columns alone, without reading the bars again.
 */
#include "views/kline/KLineColumns.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Views {

namespace {

// The lowest of the values other than NaN; false without one.
bool LowestOf(const Analysis::ValueExtent& extent, double& lowest)
{
    // Tested from the smallest kind of value upwards, so the first kind present holds the minimum.
    // HighestOf runs the other way.
    if (extent.minusInfinity)
        lowest = -std::numeric_limits<double>::infinity();
    else if (extent.finite)
        lowest = extent.low;
    else if (extent.plusInfinity)
        lowest = std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

bool HighestOf(const Analysis::ValueExtent& extent, double& highest)
{
    if (extent.plusInfinity)
        highest = std::numeric_limits<double>::infinity();
    else if (extent.finite)
        highest = extent.high;
    else if (extent.minusInfinity)
        highest = -std::numeric_limits<double>::infinity();
    else
        return false;
    return true;
}

}  // namespace

void KLineColumns::Update(const std::vector<Core::KLineBar>& bars, const BarSlots& slots, float bodyWidth,
                          const VisibleSpan& span)
{
    // Clamped to the bars that exist but never below the start, so an empty span has end equal to
    // first.
    const size_t end = std::max(std::min(span.end, bars.size()), span.first);
    size_t from = span.first;
    if (valid_ && slots == slots_ && bodyWidth == bodyWidth_ && span.first == span_.first) {
        // With bars up to 100 read, bar 99 changed and the span now ending at 101, folding
        // restarts at 99. If nothing changed, this equals end and no bar is folded.
        from = std::min({changedFrom_, span_.end, end});
    } else {
        // A new slot layout or first bar can move every x, so nothing is reusable. The empty span
        // makes CutBefore return the first bar.
        columns_.clear();
        kept_ = Kept{};
        span_ = VisibleSpan{span.first, span.first};
    }
    slots_ = slots;
    bodyWidth_ = bodyWidth;
    // The second test catches a span that only got shorter: there is nothing to add, but columns
    // past the new end must go.
    if (from < end || end != span_.end) {
        // An empty plot will do, because BodyEdges reads only the slots and the widths.
        const KLineGeometry geometry(PlotBox{}, slots, bodyWidth);
        Fold(bars, geometry, CutBefore(from), end);
    }
    span_ = VisibleSpan{span.first, end};
    changedFrom_ = SIZE_MAX;
    valid_ = true;
}

void KLineColumns::Changed(size_t index)
{
    changedFrom_ = std::min(changedFrom_, index);
}

size_t KLineColumns::CutBefore(size_t index)
{
    if (index >= span_.end)
        return span_.end;
    // The state saved before the newest bar can be restored at once. Its last column is put back
    // as well, since the newest bar may have widened it.
    if (kept_.bar < span_.end && index >= kept_.bar) {
        columns_.resize(kept_.columnCount);
        if (!columns_.empty())
            columns_.back() = kept_.back;
        return kept_.bar;
    }
    kept_ = Kept{};
    // The last column that starts at or before the bar is folded again.
    const auto after = std::upper_bound(columns_.begin(), columns_.end(), index,
                                        [](size_t at, const Column& column) { return at < column.firstBar; });
    // Happens when there are no columns, or when the bars up to this one have no time.
    if (after == columns_.begin()) {
        columns_.clear();
        return span_.first;
    }
    // An extent cannot give up one bar, so its whole column is folded again. With columns starting
    // at bars 0, 4 and 8, a change at 6 drops the last two and resumes at 4.
    const size_t from = std::prev(after)->firstBar;
    columns_.erase(std::prev(after), columns_.end());
    return from;
}

void KLineColumns::Fold(const std::vector<Core::KLineBar>& bars, const KLineGeometry& geometry, size_t from,
                        size_t end)
{
    for (size_t i = std::max(from, span_.first); i < end; ++i) {
        // Saved before the time test below, so the state exists even when the last bar is left
        // out.
        if (i + 1 == end) {
            kept_.columnCount = columns_.size();
            if (!columns_.empty())
                kept_.back = columns_.back();
            kept_.bar = i;
        }
        if (bars[i].time == 0)
            continue;
        int left = 0, right = 0;
        geometry.BodyEdges(i - span_.first, left, right);
        Add(bars[i], i, left);
    }
}

void KLineColumns::Add(const Core::KLineBar& bar, size_t index, int x)
{
    const bool rising = bar.open - bar.close < 0.00001;
    // Comparing with the last column is enough only because bars arrive in index order and x does
    // not go back.
    if (columns_.empty() || columns_.back().x != x) {
        Column column;
        column.x = x;
        column.firstBar = index;
        column.lowestVolume = column.highestVolume = bar.volume;
        column.firstLowNaN = std::isnan(bar.low);
        column.firstHighNaN = std::isnan(bar.high);
        columns_.push_back(column);
    }
    Column& column = columns_.back();
    column.lows.Add(bar.low);
    column.highs.Add(bar.high);
    column.lowestVolume = std::min(column.lowestVolume, bar.volume);
    column.highestVolume = std::max(column.highestVolume, bar.volume);
    column.rising = rising;
}

PriceRange KLineColumns::Range() const
{
    if (columns_.empty())
        return PriceRange{};
    // As RangeOf folds the bars: a NaN first low or high stays; otherwise
    // the NaNs after it are passed over.
    double low = 0.0, high = 0.0;
    bool anyLow = false, anyHigh = false;
    for (const Column& column : columns_) {
        double lowest = 0.0, highest = 0.0;
        if (LowestOf(column.lows, lowest)) {
            low = anyLow ? std::min(low, lowest) : lowest;
            anyLow = true;
        }
        if (HighestOf(column.highs, highest)) {
            high = anyHigh ? std::max(high, highest) : highest;
            anyHigh = true;
        }
    }
    // std::min and std::max keep their first argument when a comparison involves NaN, so a NaN in
    // the first bar would survive a bar-by-bar fold. The flag reproduces that.
    if (columns_.front().firstLowNaN || !anyLow)
        low = std::numeric_limits<double>::quiet_NaN();
    if (columns_.front().firstHighNaN || !anyHigh)
        high = std::numeric_limits<double>::quiet_NaN();
    return PriceRange{low - 1.0, high + 1.0};
}

}  // namespace Views
