/*
 * Converts slots, prices and volumes to pixels of one plot, and y positions back to prices and
 * volumes. Candle positions come from BarSlots, so they agree with its hit test, while segment
 * edges are computed from the plot's left side. Heights scale linearly up from the plot's bottom,
 * with y growing downwards. The static helpers prepare the visible span, the price range and the
 * volume top, which callers then pass to the instance methods.
 */
#include "views/kline/KLineGeometry.h"
#include "views/kline/SaturatedInt.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace Views {

KLineGeometry::KLineGeometry(const PlotBox& plot, const BarSlots& slots, float bodyWidth)
    : plot_(plot), slots_(slots), slotWidth_(slots.Width()), bodyWidth_(bodyWidth)
{
}

VisibleSpan KLineGeometry::Visible(size_t barCount, int firstBar, int visibleBars)
{
    VisibleSpan span;
    // A negative first bar must be turned away before the cast, which would make it a huge index.
    if (firstBar < 0 || visibleBars <= 0 || static_cast<size_t>(firstBar) >= barCount)
        return span;
    span.first = static_cast<size_t>(firstBar);
    // Limits the count rather than the sum: 100 bars, first bar 90 and 20 visible give the span 90
    // to 100.
    span.end = span.first + std::min(barCount - span.first, static_cast<size_t>(visibleBars));
    return span;
}

// The span must end within the bars, as one from Visible does for the same bar count.
PriceRange KLineGeometry::RangeOf(const std::vector<Core::KLineBar>& bars, const VisibleSpan& span)
{
    bool any = false;
    double low = 0.0, high = 0.0;
    for (size_t i = span.first; i < span.end; ++i) {
        const Core::KLineBar& bar = bars[i];
        if (bar.time == 0)
            continue;
        // The first bar with a time seeds both ends, so the initial 0 never enters the range.
        low = any ? std::min(low, bar.low) : bar.low;
        high = any ? std::max(high, bar.high) : bar.high;
        any = true;
    }
    if (!any)
        return PriceRange{};
    // The margin keeps the range open when all prices are equal: 10 alone gives 9 to 11, which
    // PriceY can divide by.
    return PriceRange{low - 1.0, high + 1.0};
}

int KLineGeometry::MaxVolume(const std::vector<Core::KLineBar>& bars)
{
    uint32_t largest = 0;
    for (const Core::KLineBar& bar : bars)
        largest = std::max(largest, bar.volume);
    return VolumeScaleTop(largest);
}

int KLineGeometry::VolumeScaleTop(uint32_t largestVolume)
{
    // The floor keeps the scale above zero, and the cap keeps the unsigned volume within int.
    return static_cast<int>(std::clamp<uint32_t>(largestVolume, 10, INT_MAX));
}

float KLineGeometry::BodyWidthFor(float slotWidth)
{
    return static_cast<float>(slotWidth / 1.1);
}

int KLineGeometry::SlotsDrawn(int visibleBars) const
{
    return std::max(slots_.SlotsReached(plot_.Width()), visibleBars);
}

void KLineGeometry::BodyEdges(size_t slot, int& left, int& right) const
{
    const float margin = (slotWidth_ - bodyWidth_) * 0.5f;
    // Every body keeps the width the first one has from its margin to the
    // body width, and is centred on its bar's x so that the wick,
    // (left + right) / 2, is that x.
    const int width = std::max(SaturatedInt(std::max(bodyWidth_, 1.0f)) - SaturatedInt(margin), 1);
    // With a slot of 22 and a body of 20 the margin is 1 and the width 19, so the edges are x - 9
    // and x + 10; their halved sum truncates back to x.
    left = SlotCentre(slot) - width / 2;
    right = left + width;
}

int KLineGeometry::SlotCentre(size_t slot) const
{
    // Added as doubles, so a large slot number cannot overflow int before the conversion.
    return slots_.CentreOf(SaturatedInt(static_cast<double>(slots_.FirstBar()) + static_cast<double>(slot)));
}

int KLineGeometry::SegmentStart(size_t slot) const
{
    return plot_.left + SaturatedInt(static_cast<float>(slot) * slotWidth_ - slotWidth_ / 2);
}

int KLineGeometry::SegmentEnd(size_t slot) const
{
    // The extra pixel makes neighbours overlap: at 10 pixels a slot, slot 3 runs from 25 to 36 and
    // slot 4 starts at 35.
    return plot_.left + SaturatedInt(static_cast<float>(slot) * slotWidth_ + slotWidth_ / 2 + 1);
}

Candle KLineGeometry::CandleAt(size_t slot, const Core::KLineBar& bar, const PriceRange& range) const
{
    Candle candle;
    BodyEdges(slot, candle.left, candle.right);
    candle.rising = bar.open - bar.close < 0.00001;
    candle.top = PriceY(bar.open, range);
    candle.bottom = PriceY(bar.close, range);
    // A rising bar opens lower on the screen, at the larger y, so the edges are swapped to keep
    // top above bottom.
    if (candle.top > candle.bottom)
        std::swap(candle.top, candle.bottom);
    // Decided in pixels: different prices that land on the same y are flat too.
    candle.flat = candle.top == candle.bottom;
    candle.wickX = (candle.left + candle.right) / 2;
    candle.highY = PriceY(bar.high, range);
    candle.lowY = PriceY(bar.low, range);
    return candle;
}

int KLineGeometry::PriceY(double value, const PriceRange& range) const
{
    const double span = range.high - range.low;
    // Catches an empty, reversed or NaN range before the division.
    if (!(span > 0.0))
        return plot_.bottom;
    // With bottom 200, height 100 and a range of 9 to 11, a price of 10.5 lies at 200 - 0.75 * 100
    // = 125.
    return SaturatedInt(plot_.bottom - (value - range.low) / span * plot_.Height());
}

double KLineGeometry::PriceAt(int y, const PriceRange& range) const
{
    if (plot_.Height() <= 0)
        return range.low;
    return static_cast<double>(plot_.bottom - y) / plot_.Height() * (range.high - range.low) + range.low;
}

int KLineGeometry::VolumeTop(uint32_t volume, int maxVolume) const
{
    const double share = static_cast<double>(static_cast<float>(volume)) / std::max(maxVolume, 1);
    // Volume 0 sits kVolumeFoot above the bottom, and the largest volume reaches the top of the
    // plot.
    return SaturatedInt(plot_.bottom - kVolumeFoot - static_cast<float>(share) * (plot_.Height() - kVolumeFoot));
}

int KLineGeometry::VolumeY(float average, int maxVolume) const
{
    // The average loses its fraction before scaling, unlike the volume in VolumeTop.
    const double share = SaturatedInt(average) / static_cast<double>(std::max(maxVolume, 1));
    return SaturatedInt(plot_.bottom - kVolumeFoot - static_cast<float>(share) * (plot_.Height() - kVolumeFoot));
}

int KLineGeometry::VolumeAt(int y, int maxVolume) const
{
    const int height = plot_.Height() - kVolumeFoot;
    if (height <= 0)
        return 0;
    // Inverts VolumeTop without clamping, so a y inside the foot gives a negative volume.
    return SaturatedInt(static_cast<float>(plot_.bottom - y - kVolumeFoot) / height * maxVolume);
}

}  // namespace Views
