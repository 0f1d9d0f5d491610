// Views::KLineGeometry: where the K-line and volume views put things: the
// price range of the visible bars, values to y, the slots and bodies of the
// bars, and which bars are visible at all. Plain integers, no window.
//
// Slot k (counted from the first visible bar) is the container's bar width
// wide (BarSlots); a body is bar width / 1.1 wide and centred on the x the
// container maps back to its bar.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/KLineBar.h"
#include "views/kline/BarSlots.h"

namespace Views {

struct PlotBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct PriceRange {
    double low = 0.0;
    double high = 1.0;
};

// The bars of the slots shown: [first, end) of the copy.
struct VisibleSpan {
    size_t first = 0;
    size_t end = 0;
    bool Empty() const { return first >= end; }
};

// One candle as drawn: the body box (top <= bottom; flat when open and close
// map to one y, drawn as a line), the wick's x and its ends.
struct Candle {
    int left = 0, right = 0, top = 0, bottom = 0;
    int wickX = 0, highY = 0, lowY = 0;
    bool rising = true;  // rising or flat: hollow; falling: filled
    bool flat = false;
};

class KLineGeometry {
public:
    // Space left below a volume bar's plot for the axis line.
    static constexpr int kVolumeFoot = 5;

    // `slots` starts at the plot's left edge.
    KLineGeometry(const PlotBox& plot, const BarSlots& slots, float bodyWidth);

    // The bars present among the slots from `firstBar`.
    static VisibleSpan Visible(size_t barCount, int firstBar, int visibleBars);
    // Highest high + 1 and lowest low - 1 over the visible bars with a time;
    // 0 to 1 without such a bar.
    static PriceRange RangeOf(const std::vector<Core::KLineBar>& bars, const VisibleSpan& span);
    // The largest volume of all bars, at least 10.
    static int MaxVolume(const std::vector<Core::KLineBar>& bars);
    // The top of the volume scale over bars whose largest volume is given:
    // at least 10, at most INT_MAX.
    static int VolumeScaleTop(uint32_t largestVolume);
    // slot width / 1.1, computed in double.
    static float BodyWidthFor(float slotWidth);

    float SlotWidth() const { return slots_.Width(); }
    // The slots a K-line page view draws bars in: the visible ones and the
    // partial one at the plot's right edge, whose bar the crosshair
    // reaches. That bar is a whole one: the scales and the lines take it.
    int SlotsDrawn(int visibleBars) const;
    VisibleSpan DrawnSpan(size_t barCount, int visibleBars) const
    {
        return Visible(barCount, slots_.FirstBar(), SlotsDrawn(visibleBars));
    }
    // Left and right edge of the body in slot k, around its centre.
    void BodyEdges(size_t slot, int& left, int& right) const;
    // The centre of slot k: BarSlots::CentreOf its bar.
    int SlotCentre(size_t slot) const;
    // Slot k of the average line segment ending at slot k: from the centre
    // of slot k - 1 to that of k (x truncated).
    int SegmentStart(size_t slot) const;
    int SegmentEnd(size_t slot) const;

    Candle CandleAt(size_t slot, const Core::KLineBar& bar, const PriceRange& range) const;

    int PriceY(double value, const PriceRange& range) const;
    double PriceAt(int y, const PriceRange& range) const;
    int VolumeTop(uint32_t volume, int maxVolume) const;
    int VolumeY(float average, int maxVolume) const;
    int VolumeAt(int y, int maxVolume) const;

private:
    PlotBox plot_;
    BarSlots slots_;
    float slotWidth_;
    float bodyWidth_;
};

}  // namespace Views
