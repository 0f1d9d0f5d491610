/*
 * Draws one trading day as a price chart above a volume chart, both on the same horizontal time
 * axis. Reset and RefreshData pull the model's minutes into points and derive the value ranges;
 * Layout splits the view's rectangle and sets the row counts and slot width. Axis and Scale are
 * built from these fields on demand, so lines, grid, cursor labels and overlay agree on positions.
 * An overlay, when present, is laid out, refreshed and drawn along with the view and can widen the
 * price scale. Layout has to run before drawing, since the rectangles start out empty.
 */
#include "views/chart/CTimeChartVirtualView.h"

#include <algorithm>

#include "core/CivilCalendar.h"
#include "core/MarketDataModel.h"
#include "core/TradingCalendar.h"
#include "ui/CColorTable.h"
#include "ui/DrawingHelpers.h"
#include "views/chart/ChartDrawing.h"

namespace Views::VirtualViews {

namespace {

using namespace Views::ChartDrawing;
using Utils::CColorTable;

COLORREF Colour(int index)
{
    return CColorTable::Color(static_cast<size_t>(index));
}

// An area that is empty or only touches the clip does not count, so it is not redrawn.
bool Meets(const RECT& a, const RECT& b)
{
    RECT both{};
    return ::IntersectRect(&both, &a, &b) != FALSE;
}

}  // namespace

CTimeChartVirtualView::CTimeChartVirtualView(const Core::MarketDataModel* dataModel)
    : model(dataModel), sessions(TimeShare::DefaultSessions())
{
    // Makes the container take the time cursor label's box from GetXLabelRect instead of working
    // it out from bar slots.
    ownsTimeAxis = true;
    slots = TimeShare::SlotCount(sessions);
    RebuildToday();
}

CTimeChartVirtualView::~CTimeChartVirtualView()
{
    if (font)
        ::DeleteObject(font);
}

void CTimeChartVirtualView::RebuildToday()
{
    today = model ? Core::DateNumber(model->GetServerTime()) : 0;
}

void CTimeChartVirtualView::OnAttach()
{
    if (!font)
        font = CreateChartFont(9);
}

// volumeRect and priceRect share their left edge, so the axis starts at PlotLeft in both areas.
TimeShare::TimeAxis CTimeChartVirtualView::Axis() const
{
    return TimeShare::TimeAxis{sessions, pixelsPerSlot, volumeRect.left + labelColumnWidth};
}

TimeShare::PriceScale CTimeChartVirtualView::Scale() const
{
    TimeShare::PriceScale scale;
    scale.refPrice = refPrice;
    scale.maxDeviation = maxDeviation;
    // The bands drawn over the price line share its scale.
    double low = refPrice, high = refPrice;
    // With a reference of 100, a deviation of 2 and overlay values from 97 to 101, the deviation
    // becomes 3.
    if (overlay && overlay->WidenRange(0, OverlaySlots(), low, high))
        scale.maxDeviation = std::max({scale.maxDeviation, high - refPrice, refPrice - low});
    scale.rows = priceRows;
    scale.rowHeight = PriceRowHeight();
    scale.bottom = priceRect.bottom;
    return scale;
}

// The division drops the remainder: 305 pixels less a legend of 20, over 4 rows, gives 71 and
// leaves one pixel unused. Zero or less means there is no room, and the price area and overlay are
// then not drawn.
int CTimeChartVirtualView::PriceRowHeight() const
{
    return (priceRect.bottom - priceRect.top - legendHeight) / std::max(priceRows, 1);
}

std::optional<double> CTimeChartVirtualView::PriceAtY(int y) const
{
    return TimeShare::PriceAtY(y, priceRect, priceRows, refPrice, Scale().maxDeviation);
}

std::optional<int64_t> CTimeChartVirtualView::CarryTo() const
{
    // An empty result means that the lines end at their last point instead of being carried on.
    if (!model || model->closedDates.count(today) != 0)
        return std::nullopt;
    // Taking off the whole days leaves the second of the day: 09:31 gives 34260.
    const int64_t secondOfDay = model->GetServerTime() - Core::FloorDiv(model->GetServerTime(), Core::kSecondsPerDay) * Core::kSecondsPerDay;
    return ClampToSessions(secondOfDay);
}

std::vector<POINT> CTimeChartVirtualView::PriceLine() const
{
    return TimeShare::LineThrough(points, Axis(), Scale(), TimeShare::LineValue::Price, CarryTo());
}

std::vector<POINT> CTimeChartVirtualView::AverageLine() const
{
    return TimeShare::LineThrough(points, Axis(), Scale(), TimeShare::LineValue::Average, CarryTo());
}

void CTimeChartVirtualView::ComputeScale()
{
    const TimeShare::Extents extents = TimeShare::ComputeExtents(points, refPrice);
    maxDeviation = extents.maxDeviation;
    maxVolume = extents.maxVolume;
}

// Needs a model; both callers check for it. PullPoints gets the count pulled so far and returns
// the new one. refPrice has to be set before ComputeScale, which measures the deviation from it.
void CTimeChartVirtualView::TakeModelData()
{
    pulledPoints = TimeShare::PullPoints(model->currentCommodity.minutes, pulledPoints, points, Axis());
    refPrice = model->currentCommodity.detail.prevClose;
    ComputeScale();
}

void CTimeChartVirtualView::Reset()
{
    if (model) {
        // The copy and its counter go together: with the old counter, PullPoints would be told
        // that minutes no longer in points were already taken.
        points.clear();
        pulledPoints = 0;
        TakeModelData();
    }
    if (overlay)
        overlay->RefreshData();
    Invalidate(nullptr);
}

void CTimeChartVirtualView::RefreshData()
{
    if (model)
        TakeModelData();
    if (overlay)
        overlay->RefreshData();
    Invalidate(nullptr);
}

void CTimeChartVirtualView::Layout()
{
    const int h = rect.bottom - rect.top;
    // The doubling keeps the price rows even, so that a grid line falls in the middle: 600 pixels
    // give 10. Below 120 pixels the clamp leaves a single row.
    priceRows = std::clamp(2 * (h / 120), 1, 14);
    volumeRows = std::clamp(h / 60, 1, 11);
    const int priceBottom = static_cast<int>(rect.top + h * priceAreaFraction);
    // Set before legendRect, which is derived from priceRect and priceRows through PlotLeft and
    // GridTop.
    priceRect = RECT{rect.left, rect.top, rect.right - 60, priceBottom};
    volumeRect = RECT{rect.left, priceBottom, rect.right - 60, rect.bottom};
    // In a view 950 pixels wide, the label column's 90 and the value column's 60 leave 800, so
    // each of 8 slots gets 100.
    pixelsPerSlot = static_cast<float>(rect.right - labelColumnWidth - rect.left - 60) / static_cast<float>(std::max(slots, 1));
    valueColumn = RECT{rect.right - 60, rect.top, rect.right, rect.bottom};
    // The title line and the overlay's legend are drawn on the price grid.
    legendRect = RECT{PlotLeft(), GridTop() - legendHeight, priceRect.right, GridTop()};
    plotRect = RECT{rect.left, legendRect.bottom, valueColumn.left, rect.bottom};
    // Comes after the price rectangle is known; the overlay gets the price area's height but the
    // full width, value column included.
    if (overlay) {
        overlay->visibleBars = OverlaySlots();
        overlay->rect = RECT{rect.left, rect.top, rect.right, priceBottom};
        overlay->Layout();
    }
    Invalidate(nullptr);
}

void CTimeChartVirtualView::GetYLabelRect(RECT& label, POINT point)
{
    // Spans the whole value column at the height of the box in DrawYCursorLabel, so invalidating
    // it covers that box.
    label = RECT{valueColumn.left, point.y - 10, valueColumn.right, point.y + 10};
}

bool CTimeChartVirtualView::UpdateLegend(int bar)
{
    if (overlay)
        overlay->UpdateLegend(bar);
    // True whatever the bar or the overlay's answer, so the container repaints the legend on each
    // call.
    return true;
}

void CTimeChartVirtualView::Draw(HDC dc, const RECT& clip)
{
    Utils::FillSolidRect(dc, clip, Colour(0));
    ::SetBkColor(dc, Colour(0));
    ::SetBkMode(dc, TRANSPARENT);
    Utils::ScopedSelectObject selectFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    if (Meets(clip, priceRect)) {
        // Goes before the overlay: the price fill would cover it, and DrawTitle hands it its
        // legend box.
        DrawPriceArea(dc);
        if (overlay)
            DrawOverlay(dc, clip);
    }
    if (Meets(clip, volumeRect))
        DrawVolumeArea(dc);
}

void CTimeChartVirtualView::DrawOverlay(HDC dc, const RECT& clip)
{
    const TimeShare::PriceScale scale = Scale();
    if (scale.rowHeight <= 0)
        return;
    OverlayFrame frame;
    frame.plotLeft = PlotLeft();
    frame.plotTop = scale.GridTop();
    frame.plotWidth = static_cast<int>(static_cast<float>(slots) * pixelsPerSlot);
    frame.bottom = priceRect.bottom;
    frame.visibleBars = OverlaySlots();
    frame.firstBar = 0;
    // The factor 1.1 leaves a gap between bodies: 480 pixels for 240 bars are 2 per bar and give a
    // body of about 1.82.
    frame.bodyWidth = static_cast<float>(frame.plotWidth) / (static_cast<float>(std::max(frame.visibleBars, 1)) * 1.1f);
    // Holds a reference to the local scale, so the overlay may use it only during this call.
    frame.y = [&scale](double value) { return scale.Y(value); };
    overlay->DrawOverlay(dc, clip, frame);
}

void CTimeChartVirtualView::DrawSlotLines(HDC dc, int top, int bottom)
{
    OwnedPen grid(PS_SOLID, Colour(1)), strong(PS_SOLID, Colour(2)), dotted(PS_DOT, Colour(1));
    const int px0 = PlotLeft();
    for (int u = 0; u <= slots; ++u) {
        // Computed from the left edge for each line, so the truncation does not add up across the
        // slots.
        const int x = static_cast<int>(static_cast<float>(px0) + u * pixelsPerSlot);
        HPEN pen = u == slots / 2 ? strong.get() : (u % 2 == 1 ? dotted.get() : grid.get());
        Line(dc, pen, x, top, x, bottom);
    }
}

void CTimeChartVirtualView::DrawPriceGrid(HDC dc, const TimeShare::PriceScale& scale)
{
    OwnedPen grid(PS_SOLID, Colour(1)), strong(PS_SOLID, Colour(2));
    const int px0 = PlotLeft();
    const int px1 = priceRect.right;
    const int labelWidth = px0 - 10 - priceRect.left;
    for (int t = 0; t <= priceRows; ++t) {
        // t counts from the top but y is measured from the bottom, so the last line lies exactly
        // on the area's lower edge and spare pixels stay above the grid.
        const int y = priceRect.bottom - (priceRows - t) * scale.rowHeight;
        Line(dc, t == priceRows / 2 || t == priceRows ? strong.get() : grid.get(), px0, y, px1, y);
        const double price = scale.LinePrice(t);
        const COLORREF colour = Colour(TimeShare::PriceColourIndex(price, refPrice));
        // One row high and centred on the line: a row of 25 reaches from y - 12 to y + 13.
        RECT box{priceRect.left, y - scale.rowHeight / 2, px0 - 10, y - scale.rowHeight / 2 + scale.rowHeight};
        Text(dc, PriceText(price), box, DT_RIGHT | DT_VCENTER, colour);
        box.left = px1 + 10;
        box.right = box.left + labelWidth;
        Text(dc, PercentText(TimeShare::ChangePercent(price, refPrice)), box, DT_LEFT | DT_VCENTER, colour);
    }
}

void CTimeChartVirtualView::DrawTitle(HDC dc)
{
    RECT box = legendRect;
    ::SetTextColor(dc, Colour(4));
    DrawTextAndAdvance(dc, name, box, 10);
    ::SetTextColor(dc, Colour(8));
    DrawTextAndAdvance(dc, L"代码:", box, 5);
    ::SetTextColor(dc, Colour(4));
    DrawTextAndAdvance(dc, code, box, 20);
    ::SetTextColor(dc, Colour(3));
    DrawTextAndAdvance(dc, L"分时 ", box, 0);
    ::SetTextColor(dc, Colour(4));
    DrawTextAndAdvance(dc, L"均线 成交量", box, 5);
    // The overlay's legend continues on the same line, in the box as the title's texts left it.
    if (overlay)
        overlay->legendRect = box;
}

void CTimeChartVirtualView::DrawPriceFill(HDC dc, const std::vector<POINT>& line, int gridTop)
{
    const std::vector<POINT> polygon = TimeShare::FillPolygon(line, Axis(), priceRect.bottom);
    HRGN region = ::CreatePolygonRgn(polygon.data(), static_cast<int>(polygon.size()), WINDING);
    if (!region)
        return;
    // The region is in client coordinates; a clip region is in device
    // coordinates, which the double buffer moved by the paint origin.
    POINT origin{};
    ::GetViewportOrgEx(dc, &origin);
    ::OffsetRgn(region, origin.x, origin.y);
    ::SelectClipRgn(dc, region);
    // The gradient spans the whole grid and the clip region cuts it to the area under the line, so
    // a given height keeps its colour wherever the price runs.
    TRIVERTEX vertices[2] = {};
    vertices[0].x = PlotLeft();
    vertices[0].y = gridTop;
    vertices[0].Red = 0x1716;
    vertices[0].Green = 0x2767;
    vertices[0].Blue = 0x3D7D;
    vertices[0].Alpha = 0x7FFF;
    vertices[1].x = priceRect.right;
    vertices[1].y = priceRect.bottom;
    vertices[1].Red = 0x1212;
    vertices[1].Green = 0x1212;
    vertices[1].Blue = 0x1212;
    vertices[1].Alpha = 0xFFFF;
    // Indices into vertices: the upper left and the lower right corner.
    GRADIENT_RECT gradient{0, 1};
    ::GradientFill(dc, vertices, 2, &gradient, 1, GRADIENT_FILL_RECT_V);
    ::SelectClipRgn(dc, nullptr);
    ::DeleteObject(region);
}

void CTimeChartVirtualView::DrawPriceArea(HDC dc)
{
    const TimeShare::PriceScale scale = Scale();
    if (scale.rowHeight <= 0)
        return;
    const int gridTop = scale.GridTop();
    // The order matters: the opaque fill hides the grid below the price line, and would hide parts
    // of the lines as well if they were drawn before it.
    DrawPriceGrid(dc, scale);
    DrawSlotLines(dc, gridTop, priceRect.bottom);
    DrawTitle(dc);

    const std::vector<POINT> line = PriceLine();
    DrawPriceFill(dc, line, gridTop);
    OwnedPen pricePen(PS_SOLID, Colour(3));
    // Kept to be selected again at the end, because GDI cannot delete a pen that is still selected
    // into a device context.
    HGDIOBJ previous = ::SelectObject(dc, pricePen.get());
    ::Polyline(dc, line.data(), static_cast<int>(line.size()));
    OwnedPen averagePen(PS_SOLID, Colour(4));
    ::SelectObject(dc, averagePen.get());
    const std::vector<POINT> average = AverageLine();
    ::Polyline(dc, average.data(), static_cast<int>(average.size()));
    ::SelectObject(dc, previous);
}

void CTimeChartVirtualView::DrawVolumeArea(HDC dc)
{
    const int rowHeight = (volumeRect.bottom - volumeRect.top - 1) / std::max(volumeRows, 1);
    if (rowHeight <= 0)
        return;
    const int step = TimeShare::VolumeStep(maxVolume, volumeRows);
    // The baseline lies on the last grid line, not on volumeRect.bottom: 226 pixels and 10 rows
    // give rows of 22 and a baseline 220 down.
    const int base = volumeRect.top + volumeRows * rowHeight;
    const int px0 = PlotLeft();
    OwnedPen grid(PS_SOLID, Colour(1)), strong(PS_SOLID, Colour(2));
    for (int k = 1; k <= volumeRows; ++k) {
        const int y = volumeRect.top + k * rowHeight;
        Line(dc, grid.get(), px0, y, volumeRect.right, y);
        // The lowest line, where k equals volumeRows, stands for zero and gets no label.
        const long long value = static_cast<long long>(volumeRows - k) * step;
        if (value > 0) {
            RECT box{volumeRect.left, y - rowHeight / 2, px0 - 10, y - rowHeight / 2 + rowHeight};
            Text(dc, CountText(value), box, DT_RIGHT | DT_VCENTER, Colour(8));
        }
    }
    Line(dc, strong.get(), rect.left, base, rect.right, base);
    DrawSlotLines(dc, volumeRect.top, base);

    // A step of 100 over a row of 20 pixels is 5 per pixel, so a volume of 730 becomes 146 pixels
    // high.
    const float volumePerPixel = static_cast<float>(step) / static_cast<float>(rowHeight);
    OwnedPen rise(PS_SOLID, Colour(5)), fall(PS_SOLID, Colour(7));
    const TimeShare::TimeAxis axis = Axis();
    // Bars of other times on one pixel (a narrow plot, a session's end and
    // the next one's start) are each drawn, older first: the taller shows.
    for (const TimeShare::VolumeBar& bar : TimeShare::VolumeBars(points)) {
        const int x = axis.TimeToX(bar.time);
        const int height = static_cast<int>(static_cast<float>(bar.volume) / volumePerPixel);
        Line(dc, bar.rising ? rise.get() : fall.get(), x, base, x, base - height);
    }
}

void CTimeChartVirtualView::DrawXAxis(HDC dc, const RECT& axis)
{
    Utils::ScopedSelectObject selectFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    for (const TimeShare::TimeAxis::Label& label : Axis().Labels())
        Text(dc, label.text, RECT{label.x - 100, axis.top, label.x + 100, axis.bottom}, DT_CENTER | DT_VCENTER, Colour(8));
}

void CTimeChartVirtualView::GetXLabelRect(RECT& label, POINT point, const RECT& axis)
{
    label = RECT{point.x - 25, axis.bottom - 21, point.x + 25, axis.bottom};
    // Moved back inside the plot: with its left edge at 0, a pointer at 10 gives -15 to 35, which
    // becomes 0 to 50.
    if (label.left < plotRect.left)
        ::OffsetRect(&label, plotRect.left - label.left, 0);
    else if (label.right > plotRect.right)
        ::OffsetRect(&label, plotRect.right - label.right, 0);
}

void CTimeChartVirtualView::DrawXCursorLabel(HDC dc, POINT point, const RECT& axis)
{
    const int64_t time = XToTime(point.x);
    // Zero or less is taken as no time at this x, and no label is drawn.
    if (time <= 0)
        return;
    RECT box{};
    GetXLabelRect(box, point, axis);
    Utils::FillSolidRect(dc, box, Colour(9));
    Utils::ScopedSelectObject selectFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    Text(dc, TimeShare::ClockText(time), box, DT_CENTER | DT_VCENTER, RGB(255, 255, 255));
}

void CTimeChartVirtualView::DrawYCursorLabel(HDC dc, POINT point)
{
    std::wstring text;
    // PtInRect leaves out the bottom edge, so the row where the two areas meet counts as volume.
    if (::PtInRect(&priceRect, point)) {
        if (const auto price = PriceAtY(point.y))
            text = PriceText(*price);
    } else if (::PtInRect(&volumeRect, point)) {
        if (const auto volume = TimeShare::VolumeAtY(point.y, volumeRect, volumeRows, maxVolume))
            text = CountText(*volume);
    }
    // Empty when the point is outside both areas or no value could be read at its height.
    if (text.empty())
        return;
    const RECT box{priceRect.right + 5, point.y - 10, priceRect.right + 45, point.y + 10};
    Utils::FillSolidRect(dc, box, Colour(9));
    Utils::ScopedSelectObject selectFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    Text(dc, text, box, DT_CENTER | DT_VCENTER, RGB(255, 255, 255));
}

}  // namespace Views::VirtualViews
