// Views::ChartSurface: what the chart container's logic and its views need of
// the window they are shown in: invalidation, and the XOR crosshair drawn
// straight on the window. The container window implements it; tests record
// the calls.
#pragma once

#include <windows.h>

#include "core/KLineBar.h"

namespace Views {

class ChartSurface {
public:
    virtual ~ChartSurface() = default;
    // Null: the whole window.
    virtual void Invalidate(const RECT* rect) = 0;
    // Draws the crosshair at the point with R2_XORPEN: drawn twice at the
    // same place it disappears.
    virtual void XorCrosshair(POINT point) = 0;

    // The K-line page's data panel: shown or hidden, and the bar it shows
    // with the bar before it (null for the first bar).
    virtual void ShowDataPanel(bool) {}
    virtual bool DataPanelVisible() const { return false; }
    virtual void UpdateDataPanel(const Core::KLineBar&, const Core::KLineBar*) {}
    // No bar to show: the panel's fields blank, as when it was created.
    virtual void ClearDataPanel() {}
};

}  // namespace Views
