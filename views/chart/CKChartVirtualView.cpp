/*
 * Paints the candles of the current commodity with price scale and legend, and over them either
 * five moving averages or, when `overlay` is set, the overlay's drawing instead. Reset and
 * RefreshData copy the bars from the model and pass the call on to the overlay; Layout does the
 * same with the size and bar width. Draw first settles `range`, the prices the plot spans, because
 * scale, candles, overlay and cursor label all map through it.
 */
#include "views/chart/CKChartVirtualView.h"

#include <algorithm>

#include "core/MarketDataModel.h"
#include "resources/resource.h"
#include "ui/CColorTable.h"
#include "ui/DrawingHelpers.h"
#include "views/chart/ChartDrawing.h"
#include "views/kline/MovingAverageLegends.h"
#include "windowlayer/WindowLayer.h"

namespace Views::VirtualViews {

namespace {

using namespace Views::ChartDrawing;

// DrawLegend spells these windows out in its caption, so a change here needs one there. Entry i of
// the colours belongs to window i.
constexpr std::array<int, 5> kWindows = {5, 10, 20, 30, 60};
constexpr std::array<int, 5> kAverageColours = {12, 16, 17, 18, 19};
constexpr int kValueColumnWidth = 60;
constexpr int kLegendHeight = 20;

COLORREF Colour(int index)
{
    return Utils::CColorTable::Color(static_cast<size_t>(index));
}

PlotBox BoxOf(const RECT& rect)
{
    return PlotBox{rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

CKChartVirtualView::CKChartVirtualView(const Core::MarketDataModel* dataModel)
    : Utils::CDrawMa<CKChartVirtualView, 5>(kWindows, MovingAverages::Source::Close, kAverageColours), model(dataModel)
{
}

CKChartVirtualView::~CKChartVirtualView()
{
    // A bitmap from LoadBitmapW belongs to the caller, here to this view, and has to be deleted
    // once.
    if (maBitmap)
        ::DeleteObject(maBitmap);
}

void CKChartVirtualView::OnAttach()
{
    // Attaching again keeps the bitmap, as a second load would leak the first. After a failed load
    // the handle is null, so the next attach tries again.
    if (maBitmap)
        return;
    maBitmap = ::LoadBitmapW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDB_MA_GLYPH));
    BITMAP info{};
    if (maBitmap && ::GetObjectW(maBitmap, sizeof info, &info))
        maBitmapSize = SIZE{info.bmWidth, info.bmHeight};
}

void CKChartVirtualView::Reset()
{
    if (model) {
        bars.Reset(model->currentCommodity);
        // Columns and averages of the earlier bars are discarded before the averages are computed
        // from bar 0, so nothing of the old history is carried over.
        columns_.Drop();
        averages.Clear();
        CalcAverages(bars.Bars(), 0);
        // Filled again for the newest bar, when there is one.
        maLegends = {};
        Invalidate(nullptr);
    }
    if (overlay)
        overlay->RefreshData();
}

void CKChartVirtualView::RefreshData()
{
    if (model)
        Load(bars.Refresh(model->currentCommodity));
    // Stands outside Load, which returns early when no bar changed: the overlay is refreshed in
    // that case too, and also without a model.
    if (overlay)
        overlay->RefreshData();
}

// Redoes what depends on the bars from `firstChanged` to the last. With 500 bars and a tick in the
// newest, the averages resume at index 499 and the earlier values stay.
void CKChartVirtualView::Load(size_t firstChanged)
{
    // The sentinel is no bar index and must not reach the calls below.
    if (firstChanged == KLineBarCopy::kNothingChanged)
        return;
    columns_.Changed(firstChanged);
    CalcAverages(bars.Bars(), firstChanged);
    Invalidate(nullptr);
}

// Built anew at each call, so it follows `firstBar` at once; the plot rectangle and the candle
// width are those of the last Layout. The price range is not part of it and is passed to each
// price mapping.
KLineGeometry CKChartVirtualView::Geometry() const
{
    return KLineGeometry(BoxOf(plotRect), BarSlots(plotRect.left, firstBar, barWidth), candleWidth);
}

void CKChartVirtualView::Layout()
{
    valueColumn = RECT{rect.right - kValueColumnWidth, rect.top, rect.right, rect.bottom};
    legendRect = RECT{rect.left, rect.top, valueColumn.left, rect.top + kLegendHeight};
    plotRect = RECT{rect.left, legendRect.bottom, valueColumn.left, rect.bottom};
    candleWidth = KLineGeometry::BodyWidthFor(barWidth);
    // One scale row for each 60 pixels of height, between 0 and 15: a view 600 pixels high gets
    // 10, one of 1200 would get 20 and stays at 15. The lower bound keeps the divisor in
    // DrawPriceScale at 1 or more.
    priceRows = std::max(std::min(static_cast<int>(rect.bottom - rect.top) / 60, 15), 0);
    if (overlay) {
        // The overlay's fields are set before its Layout runs, so that it can compute from them.
        // `firstBar` is not among them; Draw hands it over at each paint.
        overlay->visibleBars = visibleBars;
        overlay->barWidth = barWidth;
        overlay->rect = rect;
        overlay->Layout();
    }
}

void CKChartVirtualView::AdjustHeight(SIZE& size)
{
    // Halves the height and drops the fraction: 301 becomes 150.
    size.cy = static_cast<int>(static_cast<float>(size.cy) * 0.5f);
}

bool CKChartVirtualView::UpdateLegend(int bar)
{
    // The overlay's legend follows only when this view's own call succeeded for the bar.
    if (!FillMovingAverageLegends(averages, bar, bars.barCountSeen, maLegends))
        return false;
    if (overlay)
        overlay->UpdateLegend(bar);
    return true;
}

void CKChartVirtualView::GetYLabelRect(RECT& label, POINT point)
{
    label = RECT{valueColumn.left, point.y - 10, valueColumn.right, point.y + 10};
}

void CKChartVirtualView::DrawYCursorLabel(HDC dc, POINT point)
{
    RECT box{};
    GetYLabelRect(box, point);
    Utils::FillSolidRect(dc, box, Colour(9));
    // Uses `range` as the last Draw left it, so the price agrees with the scale on the screen.
    Text(dc, PriceText(Geometry().PriceAt(point.y, range)), box, DT_CENTER | DT_VCENTER, 0xFFFFFF);
}

void CKChartVirtualView::Draw(HDC dc, const RECT& clip)
{
    const KLineGeometry geometry = Geometry();
    const int slots = geometry.SlotsDrawn(visibleBars);
    const VisibleSpan span = geometry.DrawnSpan(bars.Size(), visibleBars);
    // Below one pixel a slot the range is read from the pixel columns. They have to be updated
    // first, and DrawCandleColumns later draws from them without another update.
    if (geometry.SlotWidth() < 1.0f) {
        columns_.Update(bars.Bars(), BarSlots(plotRect.left, firstBar, barWidth), candleWidth, span);
        range = columns_.Range();
    } else {
        range = KLineGeometry::RangeOf(bars.Bars(), span);
    }
    // The bands drawn over the candles share their scale and read the bars
    // of its slots.
    if (overlay)
        overlay->firstBar = firstBar;
    // The overlay's values may lie beyond the highs and lows of the candles, so it may widen the
    // range before anything is drawn; a later change would set the scale apart from the candles.
    // `end` is one past the last bar, and an empty span has no bars to read.
    if (overlay && !span.Empty())
        overlay->WidenRange(static_cast<int>(span.first), static_cast<int>(span.end), range.low, range.high);
    Utils::FillSolidRect(dc, clip, Colour(0));
    ::SetBkMode(dc, TRANSPARENT);
    DrawLegend(dc);
    DrawPriceScale(dc, geometry);
    DrawCandles(dc, geometry, span, clip);
    // The lines to the partial slot's centre stop at the plot's edge.
    const ScopedClip plotColumns(dc, RECT{plotRect.left, rect.top, plotRect.right, rect.bottom});
    if (overlay) {
        OverlayFrame frame;
        frame.plotLeft = plotRect.left;
        frame.plotTop = plotRect.top;
        frame.plotWidth = plotRect.right - plotRect.left;
        frame.bottom = plotRect.bottom;
        frame.visibleBars = visibleBars;
        frame.slotsDrawn = slots;
        frame.firstBar = firstBar;
        frame.bodyWidth = candleWidth;
        frame.barWidth = barWidth;
        // Gives the overlay the candles' own price mapping. It refers to the local `geometry`, so
        // the frame must not be used after this Draw returns.
        frame.y = [this, &geometry](double value) { return geometry.PriceY(value, range); };
        overlay->DrawOverlay(dc, clip, frame);
    } else {
        DrawLines(dc, geometry, firstBar, slots, clip);
    }
}

void CKChartVirtualView::DrawLegend(HDC dc)
{
    const COLORREF previous = ::GetTextColor(dc);
    RECT box = legendRect;
    box.left += 15;
    ::SetTextColor(dc, Colour(10));
    DrawTextAndAdvance(dc, title, box, 15);
    ::SetTextColor(dc, Colour(2));
    DrawTextAndAdvance(dc, L"|", box, 15);
    if (overlay) {
        // The overlay gets what the title left of the legend row, so DrawLegend has to run before
        // DrawOverlay.
        overlay->legendRect = box;
    } else {
        DrawBitmapAndAdvance(dc, maBitmap, box, 15);
        ::SetTextColor(dc, Colour(8));
        DrawTextAndAdvance(dc, L"MA ( 5,10,20,30,60 )", box, 15);
        for (size_t i = 0; i < maLegends.size(); ++i) {
            ::SetTextColor(dc, Colour(kAverageColours[i]));
            DrawTextAndAdvance(dc, maLegends[i], box, 15);
        }
    }
    ::SetTextColor(dc, previous);
}

void CKChartVirtualView::DrawPriceScale(HDC dc, const KLineGeometry& geometry)
{
    const int plotHeight = plotRect.bottom - plotRect.top;
    // A view 600 pixels high has a plot of 580 and 10 rows: 580 / 11 = 52, so the lines lie 0, 52
    // and so on to 520 pixels below the plot's top. The remainder of the division falls to the
    // last row.
    const int rowHeight = plotHeight / (priceRows + 1);
    OwnedPen dotted(PS_DOT, Colour(2));
    // A plot with too little height gives zero or a negative value, and the scale rows are left
    // out.
    if (rowHeight > 0) {
        for (int k = 0; k <= priceRows; ++k) {
            const int y = plotRect.top + k * rowHeight;
            Line(dc, dotted.get(), plotRect.left, y, plotRect.right, y);
            const RECT box{plotRect.right + 5, y - rowHeight / 2, rect.right, y - rowHeight / 2 + rowHeight};
            Text(dc, PriceText(geometry.PriceAt(y, range)), box, DT_LEFT | DT_VCENTER, Colour(8));
        }
    }
    OwnedPen solid(PS_SOLID, Colour(2));
    Line(dc, solid.get(), plotRect.left, plotRect.bottom - 5, rect.right, plotRect.bottom - 5);
    Line(dc, solid.get(), plotRect.right, plotRect.top, plotRect.right, plotRect.bottom - 5);
}

void CKChartVirtualView::DrawCandles(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span, const RECT& clip)
{
    // The candle in the partial slot at the plot's right edge is cut there.
    if (span.Empty())
        return;
    const ScopedClip plot(dc, plotRect);
    // The columns need no span here: Draw has already updated them from the same one.
    if (geometry.SlotWidth() < 1.0f)
        DrawCandleColumns(dc, geometry, clip);
    else
        DrawCandleBodies(dc, geometry, span, clip);
}

void CKChartVirtualView::DrawCandleBodies(HDC dc, const KLineGeometry& geometry, const VisibleSpan& span,
                                          const RECT& clip)
{
    OwnedPen risingPen(PS_SOLID, Colour(5));
    OwnedPen fallingPen(PS_SOLID, Colour(15));
    HBRUSH hollow = ::CreateSolidBrush(Colour(0));
    HBRUSH filled = ::CreateSolidBrush(Colour(15));
    // The previous pen and brush are kept to be selected again at the end, as a GDI object must
    // not be deleted while a device context holds it.
    HGDIOBJ previousPen = ::SelectObject(dc, risingPen.get());
    HGDIOBJ previousBrush = ::SelectObject(dc, hollow);
    // Mirrors what is selected in the device context, so pen and brush change only where the
    // direction does. It starts as true because the rising pair was selected above.
    bool rising = true;
    for (size_t i = span.first; i < span.end; ++i) {
        const Core::KLineBar& bar = bars.Bars()[i];
        const Candle candle = geometry.CandleAt(i - span.first, bar, range);
        if (candle.left > clip.right)
            break;
        // A bar without a time keeps its slot but shows nothing.
        if (candle.right < clip.left || bar.time == 0)
            continue;
        if (candle.rising != rising) {
            rising = candle.rising;
            ::SelectObject(dc, rising ? risingPen.get() : fallingPen.get());
            ::SelectObject(dc, rising ? hollow : filled);
        }
        // The wick is drawn in two parts so that it does not cross a hollow body. The lower part
        // goes up from the low and stops at `bottom - 1`, the rectangle's lower edge: with bottom
        // 100 and lowY 110 it paints y 109 to 100.
        if (candle.flat) {
            ::MoveToEx(dc, candle.left, candle.top, nullptr);
            ::LineTo(dc, candle.right, candle.top);
        } else {
            ::Rectangle(dc, candle.left, candle.top, candle.right, candle.bottom);
        }
        ::MoveToEx(dc, candle.wickX, candle.highY, nullptr);
        ::LineTo(dc, candle.wickX, candle.top);
        ::MoveToEx(dc, candle.wickX, candle.lowY - 1, nullptr);
        ::LineTo(dc, candle.wickX, candle.bottom - 1);
    }
    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousPen);
    ::DeleteObject(filled);
    ::DeleteObject(hollow);
}

void CKChartVirtualView::DrawCandleColumns(HDC dc, const KLineGeometry& geometry, const RECT& clip)
{
    // Several bars share each pixel column: one line per column from the
    // highest high to the lowest low, in the colour of its newest bar, looks
    // the same as every candle drawn over the others and costs one call.
    // The columns hold the extremes' y, as the price mapping is monotone.
    OwnedPen risingPen(PS_SOLID, Colour(5));
    OwnedPen fallingPen(PS_SOLID, Colour(15));
    HGDIOBJ previousPen = ::SelectObject(dc, risingPen.get());
    int bodyLeft = 0, bodyRight = 0;
    geometry.BodyEdges(0, bodyLeft, bodyRight);
    const int bodyWidth = bodyRight - bodyLeft;
    const auto y = [&](double value) { return geometry.PriceY(value, range); };
    for (const KLineColumns::Column& column : columns_.Columns()) {
        if (column.x > clip.right)
            break;
        // `column.x` is the left edge, so the body width is added before a column counts as left
        // of the clip.
        if (column.x + bodyWidth < clip.left)
            continue;
        // Every column holds a bar: both extents hold a value.
        int top = 0, bottom = 0, highTop = 0, highBottom = 0;
        column.lows.YSpan(y, top, bottom);
        column.highs.YSpan(y, highTop, highBottom);
        // A smaller y is a higher price. With lows between y 120 and 150 and highs between 80 and
        // 110, the line covers 80 to 150; it is drawn to 151 because LineTo omits its end point.
        top = std::min(top, highTop);
        bottom = std::max(bottom, highBottom);
        ::SelectObject(dc, column.rising ? risingPen.get() : fallingPen.get());
        ::MoveToEx(dc, column.x, top, nullptr);
        ::LineTo(dc, column.x, bottom + 1);
    }
    ::SelectObject(dc, previousPen);
}

}  // namespace Views::VirtualViews
