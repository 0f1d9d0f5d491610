/*
 * Paints the volume bars of the current commodity with a scale, a legend and three moving
 * averages. Reset and RefreshData copy the bars from the model and bring the maximum, the averages
 * and the pixel columns in line with them. Draw works on that copy, with the rectangles, body
 * width and row count that Layout stored, so Layout has to follow a change of size or bar width.
 * Bars, scale, averages and cursor label share one geometry and `maxVolume`, which keeps them
 * aligned.
 */
#include "views/chart/CKChartQuantityVirtualView.h"

#include <algorithm>

#include "core/MarketDataModel.h"
#include "ui/CColorTable.h"
#include "ui/DrawingHelpers.h"
#include "views/chart/ChartDrawing.h"
#include "views/kline/MovingAverageLegends.h"

namespace Views::VirtualViews {

namespace {

using namespace Views::ChartDrawing;

// DrawLegend spells these windows out in its caption, so a change here needs one there. Entry i of
// the colours belongs to window i.
constexpr std::array<int, 3> kWindows = {5, 10, 20};
constexpr std::array<int, 3> kAverageColours = {16, 17, 18};
constexpr int kValueColumnWidth = 60;
constexpr int kLegendHeight = 20;

COLORREF Colour(int index)
{
    return Utils::CColorTable::Color(static_cast<size_t>(index));
}

}  // namespace

CKChartQuantityVirtualView::CKChartQuantityVirtualView(const Core::MarketDataModel* dataModel)
    : Utils::CDrawMa<CKChartQuantityVirtualView, 3>(kWindows, MovingAverages::Source::Volume, kAverageColours),
      model(dataModel)
{
}

// Rebuilds everything derived from the bars, with the averages computed from bar 0. Unlike
// RefreshData it does not stop when nothing changed, and it asks for no repaint itself.
void CKChartQuantityVirtualView::Reset()
{
    if (!model)
        return;
    const size_t firstChanged = bars.Reset(model->currentCommodity);
    columns_.Drop();
    maxVolume = volumeMaximum.Update(bars.Bars(), firstChanged);
    averages.Clear();
    CalcAverages(bars.Bars(), 0);
    // Filled again for the newest bar, when there is one.
    maLegends = {};
}

void CKChartQuantityVirtualView::RefreshData()
{
    if (!model)
        return;
    const size_t firstChanged = bars.Refresh(model->currentCommodity);
    // The sentinel is no bar index and must not reach the calls below. Returning here also spares
    // a repaint when the model brought nothing new.
    if (firstChanged == KLineBarCopy::kNothingChanged)
        return;
    // Bars before `firstChanged` are as they were, so columns, maximum and averages are told where
    // to resume: with 500 bars and only the last one changed, that is index 499.
    columns_.Changed(firstChanged);
    maxVolume = volumeMaximum.Update(bars.Bars(), firstChanged);
    CalcAverages(bars.Bars(), firstChanged);
    Invalidate(nullptr);
}

// Built anew at each call, so it follows `firstBar` at once; the plot rectangle and the body width
// are those of the last Layout.
KLineGeometry CKChartQuantityVirtualView::Geometry() const
{
    return KLineGeometry(PlotBox{plotRect.left, plotRect.top, plotRect.right, plotRect.bottom},
                         BarSlots(plotRect.left, firstBar, barWidth), barBodyWidth);
}

void CKChartQuantityVirtualView::Layout()
{
    valueColumn = RECT{rect.right - kValueColumnWidth, rect.top, rect.right, rect.bottom};
    legendRect = RECT{rect.left, rect.top, valueColumn.left, rect.top + kLegendHeight};
    plotRect = RECT{rect.left, legendRect.bottom, valueColumn.left, rect.bottom};
    barBodyWidth = KLineGeometry::BodyWidthFor(barWidth);
    // One scale row for each 60 pixels of height, between 0 and 5: a view 200 pixels high gets 3,
    // one of 400 would get 6 and stays at 5. The lower bound keeps the divisor in DrawScale at 1
    // or more.
    volumeRows = std::max(std::min(static_cast<int>(rect.bottom - rect.top) / 60, 5), 0);
}

bool CKChartQuantityVirtualView::UpdateLegend(int bar)
{
    return FillMovingAverageLegends(averages, bar, bars.barCountSeen, maLegends);
}

void CKChartQuantityVirtualView::GetYLabelRect(RECT& label, POINT point)
{
    label = RECT{valueColumn.left, point.y - 10, valueColumn.right, point.y + 10};
}

void CKChartQuantityVirtualView::DrawYCursorLabel(HDC dc, POINT point)
{
    RECT box{};
    GetYLabelRect(box, point);
    Utils::FillSolidRect(dc, box, Colour(9));
    // Reads the volume back from y with the maximum the bars are drawn by, so the label agrees
    // with the scale beside it.
    Text(dc, CountText(Geometry().VolumeAt(point.y, maxVolume)), box, DT_CENTER | DT_VCENTER, 0xFFFFFF);
}

void CKChartQuantityVirtualView::Draw(HDC dc, const RECT& clip)
{
    // The order is the stacking: the scale lines lie under the bars, and the averages come last so
    // that no bar hides them.
    Utils::FillSolidRect(dc, clip, Colour(0));
    ::SetBkMode(dc, TRANSPARENT);
    const KLineGeometry geometry = Geometry();
    DrawLegend(dc);
    DrawScale(dc, geometry);
    DrawBars(dc, geometry, clip);
    // The partial slot at the plot's right edge is a whole bar, as the
    // candles': the averages reach it and stop at the plot's edge.
    const ScopedClip plotColumns(dc, RECT{plotRect.left, rect.top, plotRect.right, rect.bottom});
    DrawLines(dc, geometry, firstBar, geometry.SlotsDrawn(visibleBars), clip);
}

void CKChartQuantityVirtualView::DrawLegend(HDC dc)
{
    RECT box = legendRect;
    box.left += 15;
    ::SetTextColor(dc, Colour(11));
    DrawTextAndAdvance(dc, L"VOL(5,10,20):", box, 10);
    // Each legend takes the colour its line is drawn in; `box` is handed on from text to text.
    for (size_t i = 0; i < maLegends.size(); ++i) {
        ::SetTextColor(dc, Colour(kAverageColours[i]));
        DrawTextAndAdvance(dc, maLegends[i], box, 10);
    }
    ::SetTextColor(dc, Colour(10));
}

void CKChartQuantityVirtualView::DrawScale(HDC dc, const KLineGeometry& geometry)
{
    const int plotHeight = plotRect.bottom - plotRect.top;
    const int rowHeight = plotHeight / (volumeRows + 1);
    OwnedPen dotted(PS_DOT, Colour(2));
    // A plot with too little height gives zero or a negative value; the rows would then fall on
    // one y or run upwards, so they are left out.
    if (rowHeight > 0) {
        for (int k = 0; k <= volumeRows; ++k) {
            const int y = plotRect.top + k * rowHeight;
            Line(dc, dotted.get(), plotRect.left, y, plotRect.right, y);
            const RECT box{plotRect.right + 5, y - rowHeight / 2, rect.right, y - rowHeight / 2 + rowHeight};
            Text(dc, CountText(geometry.VolumeAt(y, maxVolume)), box, DT_LEFT | DT_VCENTER, Colour(10));
        }
    }
    OwnedPen solid(PS_SOLID, Colour(2));
    // The base line the bars stand on; DrawBarBoxes and DrawBarColumns compute the same y and must
    // stay in step.
    const int foot = plotRect.bottom - KLineGeometry::kVolumeFoot;
    Line(dc, solid.get(), plotRect.left, foot, rect.right, foot);
    Line(dc, solid.get(), plotRect.right, plotRect.top, plotRect.right, foot);
}

void CKChartQuantityVirtualView::DrawBars(HDC dc, const KLineGeometry& geometry, const RECT& clip)
{
    // The partial slot at the plot's right edge included, as the candles.
    const VisibleSpan span = geometry.DrawnSpan(bars.Size(), visibleBars);
    if (span.Empty())
        return;
    const ScopedClip plot(dc, plotRect);
    if (geometry.SlotWidth() < 1.0f)
        DrawBarColumns(dc, geometry, span, clip);
    else
        DrawBarBoxes(dc, geometry, span, clip);
}

void CKChartQuantityVirtualView::DrawBarBoxes(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span,
                                              const RECT& clip)
{
    const int foot = plotRect.bottom - KLineGeometry::kVolumeFoot;
    OwnedPen risingPen(PS_SOLID, Colour(5));
    OwnedPen fallingPen(PS_SOLID, Colour(15));
    HBRUSH hollow = ::CreateSolidBrush(Colour(0));
    HBRUSH filled = ::CreateSolidBrush(Colour(15));
    // The previous pen and brush are kept to be selected again at the end, as a GDI object must
    // not be deleted while a device context holds it.
    HGDIOBJ previousPen = ::SelectObject(dc, risingPen.get());
    HGDIOBJ previousBrush = ::SelectObject(dc, hollow);
    // Mirrors what is selected in the device context, so pen and brush change only where the
    // direction does. It has to start as true because the rising pair was selected above.
    bool rising = true;
    for (size_t i = span.first; i < span.end; ++i) {
        const Core::KLineBar& bar = bars.Bars()[i];
        int left = 0, right = 0;
        geometry.BodyEdges(i - span.first, left, right);
        // Slots run from left to right, so no later bar can reach the clip either.
        if (left > clip.right)
            break;
        // A bar without a time keeps its slot but shows nothing.
        if (right < clip.left || bar.time == 0)
            continue;
        // An unchanged price counts as rising: open 10.00 and close 10.00 differ by 0, which is
        // below the tolerance.
        const bool barRising = bar.open - bar.close < 0.00001;
        if (barRising != rising) {
            rising = barRising;
            ::SelectObject(dc, rising ? risingPen.get() : fallingPen.get());
            ::SelectObject(dc, rising ? hollow : filled);
        }
        const int top = geometry.VolumeTop(bar.volume, maxVolume);
        // A volume too small for one pixel would give a rectangle without height, so a line on the
        // base marks the bar.
        if (top == foot) {
            ::MoveToEx(dc, left, top, nullptr);
            ::LineTo(dc, right, top);
        } else {
            ::Rectangle(dc, left, top, right, foot);
        }
    }
    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousPen);
    ::DeleteObject(filled);
    ::DeleteObject(hollow);
}

void CKChartQuantityVirtualView::DrawBarColumns(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span,
                                                const RECT& clip)
{
    // Several bars share each pixel column: one line from the largest volume
    // down, in the colour of the column's newest bar. The columns hold the
    // extremes' y, as the volume mapping is monotone.
    columns_.Update(bars.Bars(), BarSlots(plotRect.left, firstBar, barWidth), barBodyWidth, span);
    const int foot = plotRect.bottom - KLineGeometry::kVolumeFoot;
    OwnedPen risingPen(PS_SOLID, Colour(5));
    OwnedPen fallingPen(PS_SOLID, Colour(15));
    HGDIOBJ previousPen = ::SelectObject(dc, risingPen.get());
    int bodyLeft = 0, bodyRight = 0;
    geometry.BodyEdges(0, bodyLeft, bodyRight);
    const int bodyWidth = bodyRight - bodyLeft;
    for (const KLineColumns::Column& column : columns_.Columns()) {
        if (column.x > clip.right)
            break;
        if (column.x + bodyWidth < clip.left)
            continue;
        // The larger volume has the smaller y. Including `foot` keeps the line from starting below
        // the base; with top and foot both 195 it runs to 196, and as LineTo omits its end point,
        // one pixel remains.
        const int top = std::min({geometry.VolumeTop(column.lowestVolume, maxVolume),
                                  geometry.VolumeTop(column.highestVolume, maxVolume), foot});
        ::SelectObject(dc, column.rising ? risingPen.get() : fallingPen.get());
        ::MoveToEx(dc, column.x, top, nullptr);
        ::LineTo(dc, column.x, foot + 1);
    }
    ::SelectObject(dc, previousPen);
}

}  // namespace Views::VirtualViews
