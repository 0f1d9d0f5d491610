// Views::VirtualViews::CChartVirtualView: one band of the chart container.
// Not a window: a rectangle inside the container, the operations the
// container calls, and a copy of the series the view shows. Views always
// start at x = 0 and span the container's width.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "views/chart/ChartSurface.h"

namespace Views::VirtualViews {

// Where an overlay draws: its host's plot, slots and value-to-y mapping.
struct OverlayFrame {
    int plotLeft = 0;
    int plotTop = 0;
    int plotWidth = 0;
    int bottom = 0;
    int visibleBars = 0;
    // Slots drawn from firstBar: on the K-line page the visible ones and
    // the partial one at the right edge; 0: visibleBars.
    int slotsDrawn = 0;
    int firstBar = 0;
    float bodyWidth = 0.0f;
    // The container's slots (the K-line page); without them the slots are
    // plotWidth / visibleBars wide (the time-share page's minutes).
    float barWidth = 0.0f;
    std::function<int(double)> y;
};

class CChartVirtualView {
public:
    CChartVirtualView() = default;
    virtual ~CChartVirtualView() = default;
    CChartVirtualView(const CChartVirtualView&) = delete;
    CChartVirtualView& operator=(const CChartVirtualView&) = delete;

    // Once, when the container takes the view.
    virtual void OnAttach() = 0;
    // `clip` is the part of the paint area inside the view.
    virtual void Draw(HDC dc, const RECT& clip) = 0;
    // Inner rectangles from `rect`.
    virtual void Layout() = 0;
    // In: (container width, height still free); out in cy: the height
    // wanted, 0 for an equal share.
    virtual void AdjustHeight(SIZE& size) { size.cy = 0; }
    virtual void DrawYCursorLabel(HDC, POINT) {}
    // The rectangle the value label at the point covers.
    virtual void GetYLabelRect(RECT&, POINT) {}
    // True when the legend texts were rebuilt for the bar.
    virtual bool UpdateLegend(int) { return false; }
    // Wheel or key delta.
    virtual void Scroll(int) {}
    virtual void DrawXAxis(HDC, const RECT&) {}
    // The rectangle the time label at the point covers, for a view that
    // owns the time axis; `axis` is the container's time axis.
    virtual void GetXLabelRect(RECT&, POINT, const RECT& /*axis*/) {}
    virtual void DrawXCursorLabel(HDC, POINT, const RECT&) {}
    // Take the new data from the market-data model.
    virtual void RefreshData() {}
    // Whether the view draws the series, so that it changes with the bars.
    virtual bool DrawsSeries() const { return true; }
    virtual void SnapCursorY(POINT&) {}
    // True when the view consumed the key.
    virtual bool OnKey(UINT) { return false; }
    // As an overlay: widens low and high to its values over the bars;
    // false (nothing changed) without values.
    virtual bool WidenRange(int /*firstBar*/, int /*endBar*/, double& /*low*/, double& /*high*/) { return false; }
    // As an overlay: its lines through the host's frame, then its legend
    // in `legendBox`.
    virtual void DrawOverlay(HDC, const RECT& /*clip*/, const OverlayFrame&) {}

    RECT rect{};
    // The box the view draws its title and legends in (an overlay's legend
    // included): what the container repaints when they change.
    RECT legendRect{};
    int visibleBars = 0;
    int firstBar = 0;
    // Pixels per bar slot; copied from the container like the two above.
    float barWidth = 0.0f;
    uint64_t periodSeconds = 0;
    ChartSurface* surface = nullptr;  // the container's window, set when added
    bool ownsTimeAxis = false;
    bool leftLabelColumn = false;
    // Drawn inside this view's price area; owned.
    std::unique_ptr<CChartVirtualView> overlay;

protected:
    void Invalidate(const RECT* area)
    {
        if (surface)
            surface->Invalidate(area);
    }
    // Draws the text single-line and vertically centred at the box's left
    // edge, then moves the left edge past it and the gap.
    static void DrawTextAndAdvance(HDC dc, const std::wstring& text, RECT& box, int gap);
    // Draws the bitmap vertically centred at the box's left edge, then moves
    // the left edge past it and the gap.
    static void DrawBitmapAndAdvance(HDC dc, HBITMAP bitmap, RECT& box, int gap);
};

}  // namespace Views::VirtualViews
