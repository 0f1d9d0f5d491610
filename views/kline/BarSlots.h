// Views::BarSlots: the horizontal geometry every chart view of bars shares
// with the chart container: slots exactly `width` pixels wide from `left`,
// bar `firstBar` in the leftmost. The container's hit test (BarAt) and the
// views' drawing (CentreOf) both come from here, so the candle, volume bar
// or indicator point drawn at a bar's centre is the bar the container maps
// that x back to.
#pragma once

namespace Views {

class BarSlots {
public:
    BarSlots(int left, int firstBar, float width) : left_(left), firstBar_(firstBar), width_(width) {}

    // Bar under x: (int)((float)(x - left) / width + firstBar), not clamped.
    int BarAt(int x) const;
    // The x a bar is drawn at and the crosshair sits on: the middle of its
    // slot, moved onto a pixel BarAt maps back to the bar when the slot is
    // narrower than two pixels. Slots under a pixel share pixels, and the
    // plain middle is kept.
    int CentreOf(int bar) const;
    // The slots x from left to left + plotWidth - 1 map to: the full ones
    // and a last partial one, whose bar the hit test reaches too.
    int SlotsReached(int plotWidth) const;
    float Width() const { return width_; }
    int FirstBar() const { return firstBar_; }
    bool operator==(const BarSlots&) const = default;

private:
    int left_;
    int firstBar_;
    float width_;
};

}  // namespace Views
