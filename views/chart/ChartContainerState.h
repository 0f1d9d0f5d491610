// Views::ChartContainerState: the chart container without its window: the
// stacked views, the horizontal state they share (bar slots, first bar, bar
// width, bar labels), the crosshair cursor and the keys and mouse actions
// that move, scroll and zoom. Invalidation and the XOR crosshair go through
// the ChartSurface; the series through the ChartDataSource.
//
// The right 60 pixels are the value column of every view, the bottom 20 the
// time axis. Bar slots are counted only over the bars present, so a fully
// zoomed-out container (bar width 0.00001, about 10^8 slots) costs nothing
// more than a full one.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "views/chart/CChartVirtualView.h"
#include "views/chart/ChartDataSource.h"
#include "views/chart/ChartSurface.h"
#include "views/kline/BarSlots.h"

namespace Views {

class ChartContainerState {
public:
    static constexpr int kValueColumnWidth = 60;
    static constexpr int kTimeAxisHeight = 20;
    static constexpr float kMinBarWidth = 0.00001f;

    // A label of the bar axis and where it is drawn.
    struct AxisLabel {
        int x = 0;
        int bar = 0;
    };
    // The two lines of the crosshair at a point.
    struct CrosshairLines {
        POINT horizontalFrom{}, horizontalTo{};
        POINT verticalFrom{}, verticalTo{};
    };

    explicit ChartContainerState(ChartSurface& surface) : surface_(surface) {}
    virtual ~ChartContainerState() = default;
    ChartContainerState(const ChartContainerState&) = delete;
    ChartContainerState& operator=(const ChartContainerState&) = delete;

    // ---- views
    // Takes the view, lays out and repaints.
    void AddView(VirtualViews::CChartVirtualView* view);
    void RemoveAllViews();
    // Slots, first bar and the views' rectangles for the size and bar
    // width; then the bar under the crosshair is shown again.
    void LayoutViews();
    // A new series: count, labels, period and first bar afresh, and the
    // data panel from the new series' bar under the crosshair (blank
    // without one).
    void ResetViews();
    // The series grew or its last bar changed.
    void RefreshViews();
    void ScrollBy(int delta);
    void SetBarWidth(float width);
    // The window took a new size: the views are laid out and repainted.
    void SetClientSize(int width, int height);
    void Repaint() { surface_.Invalidate(nullptr); }
    // The page's data panel: shown with the crosshair while enabled (the
    // K-line page), hidden otherwise.
    void EnableDataPanel(bool enabled);

    // ---- input
    void OnKeyDown(UINT key);
    void OnMouseMove(int x, int y);
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    // The point in client coordinates.
    void OnMouseWheel(POINT point, int delta);
    void MoveCursor(int x, int y);

    // While the crosshair is shown, the legends and the shown data panel
    // take the bar under it, ClampedBarAt(cursorPos.x). Every move of the
    // crosshair and every change of the chart under it (scroll, zoom,
    // resize, a new or grown series, the page shown again, an indicator
    // shown) ends here.
    void ShowBarUnderCrosshair();

    // ---- geometry
    // The slots the views draw their bars in and x maps back to.
    BarSlots Slots() const;
    // Bar under x, not clamped.
    int BarAt(int x) const;
    // Bar under x; outside the series the last bar (-1 without bars).
    int ClampedBarAt(int x) const;
    // The x the bar is drawn at (BarSlots::CentreOf).
    int SlotCentre(int bar) const;
    // The time label box of the bar's slot, kept inside the client area.
    RECT TimeLabelRect(int bar) const;
    // The box the time label of the crosshair at the point is drawn in: the
    // first view's own when it owns the time axis, else TimeLabelRect.
    RECT CursorTimeLabelRect(POINT point) const;
    RECT TimeAxisRect() const;
    CrosshairLines CrosshairAt(POINT point) const;
    bool InsideClient(POINT point) const;
    // The labels of the bar axis: about one per 200 pixels, over the bars
    // present and labelled only.
    std::vector<AxisLabel> BarAxisLabels() const;

    const std::vector<std::unique_ptr<VirtualViews::CChartVirtualView>>& Views() const { return views_; }
    VirtualViews::CChartVirtualView* FirstView() const { return views_.empty() ? nullptr : views_.front().get(); }

    ChartDataSource* owner = nullptr;
    std::vector<std::wstring> barLabels;
    RECT clientRect{};
    int visibleBars = 160;
    int totalBars = 0;
    int cursorBar = -1;
    int firstBar = 0;
    float barWidth = 11.0f;
    std::wstring periodText;
    uint64_t periodSeconds = 1;
    bool crosshairShown = false;
    POINT cursorPos{-1, -1};
    bool cursorEnabled = true;
    bool dataPanelEnabled = false;
    bool snapToBar = false;
    POINT lastMousePos{0, 0};

protected:
    ChartSurface& surface_;

private:
    int Width() const { return clientRect.right - clientRect.left; }
    int Height() const { return clientRect.bottom - clientRect.top; }
    // Bar slots of the plot width at the current bar width.
    int SlotsThatFit() const;
    void InvalidateLegends(int bar);
    // Union of the value-label boxes of the views holding the point.
    void AddYLabelRects(POINT point, RECT& dirty, bool snap);
    void InvalidateNonEmpty(const RECT& rect);
    // The labels brought up to date with the series.
    void ReadLabels();
    // A new or changed series repaints the views that draw it and the time
    // axis; a view that shows something else (the text page) is left alone.
    void InvalidateSeries();
    // Slots, first bar and the views' rectangles, nothing else.
    void ArrangeViews();
    bool DataPanelShown() const { return dataPanelEnabled && surface_.DataPanelVisible(); }
    // The data panel shows the bar, or blank fields when the series holds
    // no such bar.
    void UpdateDataPanel(int bar);

    std::vector<std::unique_ptr<VirtualViews::CChartVirtualView>> views_;
};

}  // namespace Views
