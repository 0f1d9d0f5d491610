/*
 * Lays out and paints one indicator's lines on a GDI device context, either in a pane of its own
 * with legend and scale or as an overlay in a frame handed in by the container. The numbers come
 * from the provider the lookup holds for this view; Rescale takes over its description, and
 * RefreshData its counts after a tick. Layout must have set the rectangles before Draw, which
 * takes the range of the bars in view, builds the mapping from it and then paints. DrawLines
 * chooses between drawing bar by bar, by pixel column, or from the cached pieces.
 */
#include "views/chart/CAnalysisVirtualView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <tuple>

#include "ui/CColorTable.h"
#include "ui/DrawingHelpers.h"
#include "views/chart/ChartDrawing.h"
#include "views/kline/KLineGeometry.h"

namespace Views::VirtualViews {

namespace {

using namespace Views::ChartDrawing;

// In pixels. Layout cuts this column off the right edge for the scale values and the cursor label,
// so the plot loses it whether or not the labels stand on the left.
constexpr int kValueColumnWidth = 60;
constexpr int kLegendHeight = 20;
constexpr int kLeftLabelWidth = 90;

COLORREF Colour(int index)
{
    return Utils::CColorTable::Color(static_cast<size_t>(index));
}

// The provider seen as the lines the range reads.
class ProviderLines : public Analysis::LineValues {
public:
    // Holds references only, so the provider and both vectors must outlive the object. The callers
    // build it as a temporary inside the call that reads it.
    ProviderLines(DataProviders::CAnalysisDataProvider& provider, const std::vector<int>& counts,
                  const std::vector<int>& kinds)
        : provider_(provider), counts_(counts), kinds_(kinds)
    {
    }
    // The smaller size keeps a line number valid for both vectors, which KindOf and CountOf index
    // without a check.
    int LineCount() const override { return static_cast<int>(std::min(counts_.size(), kinds_.size())); }
    int KindOf(int line) const override { return kinds_[static_cast<size_t>(line)]; }
    int CountOf(int line) const override { return counts_[static_cast<size_t>(line)]; }
    double ValueOf(int line, int index) const override { return provider_.GetValue(line, index); }

private:
    DataProviders::CAnalysisDataProvider& provider_;
    const std::vector<int>& counts_;
    const std::vector<int>& kinds_;
};

// The slot the bar is drawn in counted from the frame's first slot; -1
// when it has none there.
int SlotOfBar(int bar, const OverlayFrame& frame, const TimeShare::MinuteBarSlots* minutes)
{
    // No upper check here: the caller's loop ends at the last bar to draw and starts no earlier
    // than the frame's first bar. With first bar 100, bar 104 is in slot 4.
    if (!minutes)
        return bar - frame.firstBar;
    const int slot = minutes->SlotOf(bar) - frame.firstBar;
    return slot >= 0 && slot < frame.visibleBars ? slot : -1;
}

// The body box and centre of slot k: in the container's slots on the
// K-line page, so that a bar's point is drawn where its candle is.
Analysis::SlotBox BoxOfSlot(int slot, const OverlayFrame& frame)
{
    // Without a slot width from the container the plot is divided evenly among the visible bars.
    // Written as a negated comparison so that a NaN width takes this path too.
    if (!(frame.barWidth > 0.0f))
        return Analysis::SlotAt(slot, frame.plotLeft, frame.plotTop, frame.plotWidth, frame.bottom, frame.visibleBars,
                                frame.bodyWidth);
    const PlotBox plot{frame.plotLeft, frame.plotTop, frame.plotLeft + frame.plotWidth, frame.bottom};
    const KLineGeometry geometry(plot, BarSlots(frame.plotLeft, frame.firstBar, frame.barWidth), frame.bodyWidth);
    Analysis::SlotBox box;
    // A negative slot is raised to 0 before the cast, which would otherwise turn it into a huge
    // size_t.
    geometry.BodyEdges(static_cast<size_t>(std::max(slot, 0)), box.left, box.right);
    box.top = frame.plotTop;
    box.bottom = frame.bottom;
    box.centreX = geometry.SlotCentre(static_cast<size_t>(std::max(slot, 0)));
    return box;
}

}  // namespace

CAnalysisVirtualView::CAnalysisVirtualView(const AnalysisProviderLookup* lookup) : owner(lookup) {}

// Looked up afresh at each use and not kept, because the router deletes the old provider when
// another is set for the view. Null without a lookup or an entry, and the callers test for that.
DataProviders::CAnalysisDataProvider* CAnalysisVirtualView::Provider() const
{
    return owner ? owner->ProviderOf(this) : nullptr;
}

// Takes over everything the provider describes, for use after a full calculation. Without a
// provider the view keeps what it had.
void CAnalysisVirtualView::Rescale()
{
    DataProviders::CAnalysisDataProvider* provider = Provider();
    if (!provider)
        return;
    baseline = provider->baseline;
    lineKinds = provider->lineKinds;
    // Sized before TakeCounts, which walks this vector and would find no lines in an empty one.
    // The legend texts get the same size, empty until UpdateLegend fills them.
    lineCounts.assign(lineKinds.size(), 0);
    legendTexts.assign(lineKinds.size(), std::wstring());
    TakeCounts(*provider);
    title = provider->title;
    symmetric = provider->symmetric;
    range = RangeOver(0, maxCount);
    // The cached pieces were made from the previous values, so none of them may survive.
    pieces_.Drop();
}

// Rereads the counts but not the kinds, baseline or title, so a provider whose set of lines
// changes needs Rescale instead.
void CAnalysisVirtualView::RefreshData()
{
    DataProviders::CAnalysisDataProvider* provider = Provider();
    if (!provider)
        return;
    TakeCounts(*provider);
    // The cap comes before the cast: a size_t above INT_MAX would become a negative or wrong bar
    // number.
    pieces_.Changed(static_cast<int>(std::min<size_t>(provider->FirstChangedBar(), INT_MAX)));
    // After a tick: the bars in view only, as a paint reads them, so that
    // an update costs nothing in proportion to the history.
    const std::optional<TimeShare::MinuteBarSlots> minutes = Minutes();
    const auto [from, end] = DrawnBars(minutes ? &*minutes : nullptr);
    range = DrawsPieces() ? RangeOfPieces(BarSlots(plotRect.left, FirstBar(), barWidth), end) : RangeOver(from, end);
}

// True when the container sets the slot width, the slots are not the day's minutes and there are
// more slots than pixels, such as 1500 slots on a plot 600 wide. DrawLines makes the same choice
// from the frame, so range and drawing share the cached pieces.
bool CAnalysisVirtualView::DrawsPieces() const
{
    return OwnSlotWidth() > 0.0f && !minuteSlots &&
           static_cast<float>(plotRect.right - plotRect.left) < static_cast<float>(Slots());
}

// Must run before the pieces are read, for the slots and end bar about to be used. The changes
// noted by RefreshData since the last update are taken in here.
void CAnalysisVirtualView::UpdatePieces(const BarSlots& slots, int end)
{
    if (DataProviders::CAnalysisDataProvider* provider = Provider())
        pieces_.Update(ProviderLines(*provider, lineCounts, lineKinds), maxCount, baseline, slots, end);
}

Analysis::ValueRange CAnalysisVirtualView::RangeOfPieces(const BarSlots& slots, int end)
{
    if (!Provider())
        return {};
    UpdatePieces(slots, end);
    return pieces_.Range(symmetric);
}

void CAnalysisVirtualView::TakeCounts(DataProviders::CAnalysisDataProvider& provider)
{
    // From the lines as they are now, never kept from before: a series
    // replaced by fewer bars (the newest page of a second answer) has fewer
    // values, and the value of bar b is found from the newest bar back.
    maxCount = 0;
    // Lines may differ in length and are aligned at their newest value. If the longest has 100
    // values and another 81, the shorter one starts at bar 19, which is where the drawing loops
    // begin it.
    for (size_t line = 0; line < lineCounts.size(); ++line) {
        lineCounts[line] = provider.GetCount(static_cast<int>(line));
        maxCount = std::max(maxCount, lineCounts[line]);
    }
}

// Returned by value. Callers keep the result in a local, since the pointer they pass on points
// into it.
std::optional<TimeShare::MinuteBarSlots> CAnalysisVirtualView::Minutes() const
{
    if (!minuteSlots)
        return std::nullopt;
    return minuteSlots();
}

// A half-open range: the second number is one past the last bar. It may lie beyond the newest bar,
// so DrawLines cuts it to maxCount.
std::pair<int, int> CAnalysisVirtualView::DrawnBars(const TimeShare::MinuteBarSlots* minutes) const
{
    if (minutes)
        return {minutes->FirstBar(), minutes->EndBar()};
    return {FirstBar(), FirstBar() + SlotsDrawn()};
}

// With the container's slot width this can include a slot cut by the plot's right edge, so that
// lines run on to the edge.
int CAnalysisVirtualView::SlotsDrawn() const
{
    if (!(OwnSlotWidth() > 0.0f))
        return Slots();
    const PlotBox plot{plotRect.left, plotRect.top, plotRect.right, plotRect.bottom};
    return KLineGeometry(plot, BarSlots(plotRect.left, firstBar, barWidth), barBodyWidth).SlotsDrawn(visibleBars);
}

Analysis::ValueRange CAnalysisVirtualView::RangeOver(int from, int end) const
{
    DataProviders::CAnalysisDataProvider* provider = Provider();
    if (!provider)
        return {};
    return Analysis::RangeOver(ProviderLines(*provider, lineCounts, lineKinds), maxCount, from, end, baseline,
                               symmetric);
}

// Uses the range as it stands, so the range has to be brought up to date before this call.
Analysis::ValueMapping CAnalysisVirtualView::Mapping() const
{
    return Analysis::ValueMapping(range, symmetric, baseY, scaleHeight);
}

// Must run again whenever the rectangle, the slot width or the number of slots changes, as the
// results are stored. For a rectangle of 800 by 300 at the origin without a left column, the plot
// is 0 to 740 across and 20 to 300 down.
void CAnalysisVirtualView::Layout()
{
    const int labelWidth = leftLabelColumn ? kLeftLabelWidth : 0;
    valueColumn = RECT{rect.right - kValueColumnWidth, rect.top, rect.right, rect.bottom};
    legendRect = RECT{rect.left + labelWidth, rect.top, valueColumn.left, rect.top + kLegendHeight};
    plotRect = RECT{rect.left + labelWidth, legendRect.bottom, valueColumn.left, rect.bottom};
    // The body takes the slot width divided by 1.1, leaving a gap between neighbours: a slot of 11
    // pixels has a body of about 10.
    barBodyWidth = OwnSlotWidth() > 0.0f ? OwnSlotWidth() / 1.1f
                                         : Analysis::BodyWidthFor(plotRect.right - plotRect.left, Slots());
    // One row per 60 pixels of height, at most 5. The floor of 0 keeps the divisor in DrawScale at
    // 1 or more even for a rectangle of negative height.
    scaleRows = std::max(std::min(static_cast<int>(rect.bottom - rect.top) / 60, 5), 0);
    // Five pixels stay free below the base and, with the height on the next line, five above the
    // top. A plot from 20 to 300 has its base at 295 and a scale height of 270, so the top value
    // is at 25.
    baseY = plotRect.bottom - 5;
    scaleHeight = plotRect.bottom - plotRect.top - 10;
}

void CAnalysisVirtualView::Draw(HDC dc, const RECT& clip)
{
    const std::optional<TimeShare::MinuteBarSlots> minutes = Minutes();
    const auto [from, end] = DrawnBars(minutes ? &*minutes : nullptr);
    // Taken again at each paint, since scrolling or zooming changes the bars in view without any
    // call to RefreshData.
    range = DrawsPieces() ? RangeOfPieces(BarSlots(plotRect.left, FirstBar(), barWidth), end) : RangeOver(from, end);
    Utils::FillSolidRect(dc, clip, Colour(0));
    ::SetBkMode(dc, TRANSPARENT);
    // A copy, so that the indent of 15 pixels does not add up in legendRect from paint to paint.
    RECT legendBox = legendRect;
    legendBox.left += 15;
    DrawLegend(dc, legendBox);
    // With no slots or no height for the scale, the background and legend are all that is painted.
    if (Slots() <= 0 || scaleHeight <= 0)
        return;
    const Analysis::ValueMapping mapping = Mapping();
    DrawScale(dc, mapping);
    OverlayFrame frame;
    frame.plotLeft = plotRect.left;
    frame.plotTop = plotRect.top;
    frame.plotWidth = plotRect.right - plotRect.left;
    // The base line and not the plot's bottom, so that bars and sticks stand on the line DrawScale
    // draws there.
    frame.bottom = baseY;
    frame.visibleBars = Slots();
    frame.slotsDrawn = SlotsDrawn();
    frame.firstBar = FirstBar();
    frame.bodyWidth = barBodyWidth;
    frame.barWidth = OwnSlotWidth();
    // Captures the mapping by reference, so the frame must not be used after this function
    // returns.
    frame.y = [&mapping](double value) { return mapping.Y(value); };
    // Over the container's slots, the lines to the partial slot's centre
    // stop at the plot's edge.
    std::optional<ScopedClip> plotColumns;
    // The clip lasts until plotColumns is destroyed at the end of the function. It limits the
    // columns alone: top and bottom are those of the whole view.
    if (OwnSlotWidth() > 0.0f)
        plotColumns.emplace(dc, RECT{plotRect.left, rect.top, plotRect.right, rect.bottom});
    DrawLines(dc, clip, frame, symmetric, minutes ? &*minutes : nullptr);
}

// Lets a container fit several views to one scale: low and high are only ever moved apart. They
// stay untouched when this view has no values in the range, and the result is then false.
bool CAnalysisVirtualView::WidenRange(int from, int end, double& low, double& high)
{
    // Over the day's minutes the host's slots hold the bars that have one.
    const std::optional<TimeShare::MinuteBarSlots> minutes = Minutes();
    if (minutes)
        std::tie(from, end) = DrawnBars(&*minutes);
    // The pieces are laid out from the caller's first bar here. Over the day's minutes the values
    // are read directly, because the pieces know nothing of minute slots.
    const Analysis::ValueRange own = !minutes && DrawsPieces()
                                         ? RangeOfPieces(BarSlots(plotRect.left, from, barWidth), end)
                                         : RangeOver(from, end);
    if (!own.hasValues)
        return false;
    low = std::min(low, own.low);
    high = std::max(high, own.high);
    return true;
}

// Paints over the container's chart, so it neither fills the background nor draws a scale, and it
// maps values with the frame's own function.
void CAnalysisVirtualView::DrawOverlay(HDC dc, const RECT& clip, const OverlayFrame& frame)
{
    DrawLegend(dc, legendRect);
    const std::optional<TimeShare::MinuteBarSlots> minutes = Minutes();
    // Passes false for the symmetric base: in an overlay bars and sticks stand on the bottom, even
    // for an indicator that has them rise from zero in its own pane.
    if (frame.visibleBars > 0 && frame.y)
        DrawLines(dc, clip, frame, false, minutes ? &*minutes : nullptr);
}

// The box is taken by value, so moving it along from text to text leaves the caller's rectangle
// alone. The texts are those UpdateLegend stored; this method formats no values.
void CAnalysisVirtualView::DrawLegend(HDC dc, RECT box)
{
    DataProviders::CAnalysisDataProvider* provider = Provider();
    ::SetTextColor(dc, Colour(11));
    DrawTextAndAdvance(dc, title, box, 10);
    for (size_t line = 0; provider && line < legendTexts.size(); ++line) {
        std::wstring format;
        // Set anew for each line, so a provider that leaves the colour alone gives the title's
        // colour and not that of the line before.
        COLORREF colour = Colour(11);
        provider->GetLegend(static_cast<int>(line), format, colour);
        ::SetTextColor(dc, colour);
        DrawTextAndAdvance(dc, legendTexts[line], box, 10);
    }
    ::SetTextColor(dc, Colour(10));
}

std::wstring CAnalysisVirtualView::FormatValue(double value) const
{
    wchar_t text[64] = {};
    // The format must contain a single conversion for a double, such as %.2f, since the call
    // cannot check what it is given.
    std::swprintf(text, 64, valueFormat.c_str(), value);
    return text;
}

void CAnalysisVirtualView::DrawScale(HDC dc, const Analysis::ValueMapping& mapping)
{
    // One more line than scaleRows is drawn, the first at the plot's top. A plot 280 high from 20
    // with 5 rows has steps of 46 and lines at 20, 66, 112, 158, 204 and 250.
    const int rowHeight = (plotRect.bottom - plotRect.top) / (scaleRows + 1);
    OwnedPen dotted(PS_DOT, Colour(2));
    if (rowHeight > 0) {
        for (int k = 0; k <= scaleRows; ++k) {
            const int y = plotRect.top + k * rowHeight;
            Line(dc, dotted.get(), plotRect.left, y, plotRect.right, y);
            // Centres a label one row high on its line. Its value is read back from the line's
            // pixel, so the two agree whatever the range is.
            const int top = y - rowHeight / 2;
            if (leftLabelColumn)
                Text(dc, FormatValue(mapping.ValueAt(y)), RECT{rect.left, top, plotRect.left - 10, top + rowHeight},
                     DT_RIGHT | DT_VCENTER, Colour(10));
            else
                Text(dc, FormatValue(mapping.ValueAt(y)), RECT{plotRect.right + 5, top, rect.right, top + rowHeight},
                     DT_LEFT | DT_VCENTER, Colour(10));
        }
    }
    OwnedPen solid(PS_SOLID, Colour(2));
    Line(dc, solid.get(), plotRect.left, baseY, plotRect.left, plotRect.top);
    Line(dc, solid.get(), rect.left, baseY, rect.right, baseY);
    Line(dc, solid.get(), plotRect.right, plotRect.top, plotRect.right, baseY);
    if (symmetric) {
        const int zero = mapping.Y(0.0);
        Line(dc, solid.get(), plotRect.left, zero, plotRect.right, zero);
    }
}

// Draws the lines bar by bar, unless the bars outnumber the pixels. With symmetricBase bars and
// sticks start at the value zero, otherwise at the slot's bottom.
void CAnalysisVirtualView::DrawLines(HDC dc, const RECT& clip, const OverlayFrame& frame, bool symmetricBase,
                                     const TimeShare::MinuteBarSlots* minutes)
{
    DataProviders::CAnalysisDataProvider* provider = Provider();
    if (!provider || frame.visibleBars <= 0)
        return;
    const int first = minutes ? minutes->FirstBar() : std::max(frame.firstBar, 0);
    const int slots = std::max(frame.slotsDrawn, frame.visibleBars);
    // Added as long long so that a large first bar cannot overflow an int. The minimum with
    // maxCount brings the result back into range.
    const int end = minutes ? std::min(minutes->EndBar(), maxCount)
                            : std::min<long long>(static_cast<long long>(frame.firstBar) + slots, maxCount);
    if (static_cast<float>(frame.plotWidth) < static_cast<float>(frame.visibleBars)) {
        // The pieces need the container's slot width. Minute slots and evenly divided plots go
        // through the columns, which read the values at each paint.
        if (!minutes && frame.barWidth > 0.0f)
            DrawPieces(dc, clip, frame, symmetricBase, end);
        else
            DrawColumns(dc, clip, frame, symmetricBase, first, end, minutes);
        return;
    }
    const int zeroY = frame.y(0.0);
    // The provider's pens and brushes get selected below. Putting the previous ones back at the
    // end keeps the device context from holding objects the provider may delete.
    HGDIOBJ previousPen = ::GetCurrentObject(dc, OBJ_PEN);
    HGDIOBJ previousBrush = ::GetCurrentObject(dc, OBJ_BRUSH);
    for (size_t line = 0; line < lineCounts.size(); ++line) {
        const int count = lineCounts[line];
        const int kind = lineKinds[line];
        // A new trace for each line, so that the first point of one is not joined to the last of
        // another.
        Analysis::PolylineTrace trace;
        // Bars before maxCount - count have no value in this line. With 81 of 100 values and a
        // first bar of 10, the loop starts at 19.
        for (int bar = std::max(first, maxCount - count); bar < end; ++bar) {
            const int slot = SlotOfBar(bar, frame, minutes);
            if (slot < 0)
                continue;
            const Analysis::SlotBox box = BoxOfSlot(slot, frame);
            if (box.left > clip.right)
                break;
            const int index = Analysis::ValueIndex(count, maxCount, bar);
            if (index < 0)
                continue;
            const double value = provider->GetValue(static_cast<int>(line), index);
            const bool missing = Analysis::IsMissing(kind, value, baseline);
            // A missing value is not mapped, as it may be no number at all; the trace is told it
            // is missing and the 0 is not drawn.
            const int y = missing ? 0 : frame.y(value);
            if (kind == Analysis::kLine || kind == Analysis::kBrokenLine) {
                int fromX = 0, fromY = 0;
                // The trace must be asked before the clip test, even for bars left of the clip.
                // Otherwise the first segment inside would lack its starting point.
                if (trace.Next(box.centreX, y, missing, fromX, fromY) && box.right >= clip.left) {
                    ::SelectObject(dc, provider->GetPen(static_cast<int>(line), bar));
                    ::MoveToEx(dc, fromX, fromY, nullptr);
                    ::LineTo(dc, box.centreX, y);
                }
                continue;
            }
            if (box.right < clip.left)
                continue;
            if (HPEN pen = provider->GetPen(static_cast<int>(line), bar))
                ::SelectObject(dc, pen);
            if (HBRUSH brush = provider->GetBrush(static_cast<int>(line), bar))
                ::SelectObject(dc, brush);
            const int base = symmetricBase ? zeroY : box.bottom;
            switch (kind) {
            case Analysis::kBars: {
                const int top = std::min(y, base);
                const int bottom = std::max(y, base);
                // GDI's Rectangle shows nothing at height 0, so a bar whose value falls on the
                // base is drawn as a flat line.
                if (top == bottom) {
                    ::MoveToEx(dc, box.left, top, nullptr);
                    ::LineTo(dc, box.right, top);
                } else {
                    ::Rectangle(dc, box.left, top, box.right, bottom);
                }
                break;
            }
            case Analysis::kSticks:
                ::MoveToEx(dc, box.centreX, base, nullptr);
                ::LineTo(dc, box.centreX, y);
                break;
            case Analysis::kDiamonds: {
                const int s = Analysis::DiamondHalfSize(box.left, box.right);
                // The first corner is repeated as the fifth point because Polyline does not close
                // the figure.
                const POINT points[] = {{box.centreX, y - s}, {box.centreX + s, y}, {box.centreX, y + s},
                                        {box.centreX - s, y}, {box.centreX, y - s}};
                ::Polyline(dc, points, 5);
                break;
            }
            default:
                break;
            }
        }
    }
    ::SelectObject(dc, previousBrush);
    ::SelectObject(dc, previousPen);
}

// Reads all the values in view but keeps the output small. It depends on bars coming in order from
// left to right, as a column is finished once a bar with another centre arrives.
void CAnalysisVirtualView::DrawColumns(HDC dc, const RECT& clip, const OverlayFrame& frame, bool symmetricBase,
                                       int first, int end, const TimeShare::MinuteBarSlots* minutes)
{
    // Several bars share each pixel column: a line's points of one column
    // become the column's first, lowest, highest and last point, which
    // looks the same and costs a few points per column. Bars, sticks and
    // markers become one line per column from the base to their extremes.
    DataProviders::CAnalysisDataProvider* provider = Provider();
    HGDIOBJ previousPen = ::GetCurrentObject(dc, OBJ_PEN);
    const int zeroY = frame.y(0.0);
    std::vector<POINT> points;
    for (size_t line = 0; line < lineCounts.size(); ++line) {
        const int count = lineCounts[line];
        const int kind = lineKinds[line];
        const bool polyline = kind == Analysis::kLine || kind == Analysis::kBrokenLine;
        // A range test on the kind numbers: a new kind has to be numbered between these two to be
        // drawn here.
        if (kind < Analysis::kBars || kind > Analysis::kBrokenLine)
            continue;
        // One pen for the whole line, that of the last bar drawn, so colours that differ from bar
        // to bar are not shown at this density.
        HPEN pen = provider->GetPen(static_cast<int>(line), end - 1);
        if (pen)
            ::SelectObject(dc, pen);
        points.clear();
        bool open = false;
        int columnX = INT_MIN, firstY = 0, lowY = 0, highY = 0, lastY = 0;
        const auto flushColumn = [&]() {
            if (!open)
                return;
            // For y values 50, 40, 70 and 60 in one column the points are 50, 40, 70 and 60: the
            // stroke covers 40 to 70, joins the previous column at 50 and the next at 60. Low and
            // high are pixel rows, so lowY is the upper one.
            if (polyline) {
                points.push_back(POINT{columnX, firstY});
                points.push_back(POINT{columnX, lowY});
                points.push_back(POINT{columnX, highY});
                points.push_back(POINT{columnX, lastY});
            } else {
                // The stroke covers the base and both extremes. The 1 added below is needed
                // because LineTo leaves out its end point.
                const int base = symmetricBase ? zeroY : frame.bottom;
                ::MoveToEx(dc, columnX, std::min(lowY, base), nullptr);
                ::LineTo(dc, columnX, std::max(highY, base) + 1);
            }
            open = false;
        };
        const auto flushLine = [&]() {
            flushColumn();
            if (points.size() > 1)
                ::Polyline(dc, points.data(), static_cast<int>(points.size()));
            points.clear();
        };
        for (int bar = std::max(first, maxCount - count); bar < end; ++bar) {
            const int slot = SlotOfBar(bar, frame, minutes);
            if (slot < 0)
                continue;
            const Analysis::SlotBox box = BoxOfSlot(slot, frame);
            if (box.left > clip.right)
                break;
            const int index = Analysis::ValueIndex(count, maxCount, bar);
            if (index < 0 || box.right < clip.left)
                continue;
            const double value = provider->GetValue(static_cast<int>(line), index);
            if (Analysis::IsMissing(kind, value, baseline)) {
                // Draws what has been gathered and starts over, so that no segment bridges the
                // missing value.
                flushLine();
                continue;
            }
            const int y = frame.y(value);
            if (open && box.centreX == columnX) {
                lowY = std::min(lowY, y);
                highY = std::max(highY, y);
                lastY = y;
                continue;
            }
            // Closes the column before its variables are overwritten with the new bar's.
            flushColumn();
            open = true;
            columnX = box.centreX;
            firstY = lowY = highY = lastY = y;
        }
        // The last column is still open when the loop ends and would be lost without this.
        flushLine();
    }
    ::SelectObject(dc, previousPen);
}

void CAnalysisVirtualView::DrawPieces(HDC dc, const RECT& clip, const OverlayFrame& frame, bool symmetricBase,
                                      int end)
{
    // As DrawColumns draws every value: a line's values of one pixel column
    // become the column's first, highest, lowest and last point (its piece
    // after each break kept apart); bars, sticks and markers one line per
    // column from the base to their extremes. The pieces hold what the
    // values map to, as the mapping is monotone.
    DataProviders::CAnalysisDataProvider* provider = Provider();
    const BarSlots slots(frame.plotLeft, frame.firstBar, frame.barWidth);
    // Comes before any piece is read, and may find nothing to do if the range was taken from the
    // same slots just before.
    UpdatePieces(slots, end);
    // Every body is as wide around its centre: the clip tests of a bar by
    // its body hold for every bar of its column.
    const PlotBox plot{frame.plotLeft, frame.plotTop, frame.plotLeft + frame.plotWidth, frame.bottom};
    const KLineGeometry geometry(plot, slots, frame.bodyWidth);
    int bodyLeft = 0, bodyRight = 0;
    geometry.BodyEdges(0, bodyLeft, bodyRight);
    // Measured on slot 0 and then added to the centre of each piece, which spares working out the
    // body of each bar.
    const int leftOfCentre = bodyLeft - geometry.SlotCentre(0);
    const int rightOfCentre = bodyRight - geometry.SlotCentre(0);
    HGDIOBJ previousPen = ::GetCurrentObject(dc, OBJ_PEN);
    const int zeroY = frame.y(0.0);
    std::vector<POINT> points;
    for (size_t line = 0; line < lineCounts.size() && line < pieces_.LineCount(); ++line) {
        const int kind = lineKinds[line];
        const bool polyline = kind == Analysis::kLine || kind == Analysis::kBrokenLine;
        if (kind < Analysis::kBars || kind > Analysis::kBrokenLine)
            continue;
        HPEN pen = provider->GetPen(static_cast<int>(line), end - 1);
        if (pen)
            ::SelectObject(dc, pen);
        points.clear();
        const auto flushLine = [&]() {
            if (points.size() > 1)
                ::Polyline(dc, points.data(), static_cast<int>(points.size()));
            points.clear();
        };
        for (const Analysis::LineColumns::Piece& piece : pieces_.Pieces(line)) {
            // The pieces come from left to right, so the rest lie beyond the clip as well.
            if (piece.x + leftOfCentre > clip.right)
                break;
            // A break on a piece skipped here can be ignored: the pieces before it were left of
            // the clip too, so no points are waiting.
            if (piece.x + rightOfCentre < clip.left)
                continue;
            if (piece.breakBefore)
                flushLine();
            int top = 0, bottom = 0;
            // The piece holds values, and the extent turns them into rows with the frame's
            // mapping, so a change of scale needs no new pieces.
            piece.extent.YSpan(frame.y, top, bottom);
            if (polyline) {
                points.push_back(POINT{piece.x, frame.y(piece.first)});
                points.push_back(POINT{piece.x, top});
                points.push_back(POINT{piece.x, bottom});
                points.push_back(POINT{piece.x, frame.y(piece.last)});
            } else {
                const int base = symmetricBase ? zeroY : frame.bottom;
                ::MoveToEx(dc, piece.x, std::min(top, base), nullptr);
                ::LineTo(dc, piece.x, std::max(bottom, base) + 1);
            }
        }
        flushLine();
    }
    ::SelectObject(dc, previousPen);
}

// Stores the texts for the bar under inspection; they appear at the next DrawLegend. For a bar
// outside 0 to maxCount - 1 the texts stay as they were and the result is false.
bool CAnalysisVirtualView::UpdateLegend(int bar)
{
    DataProviders::CAnalysisDataProvider* provider = Provider();
    if (!provider || bar < 0 || bar >= maxCount)
        return false;
    for (size_t line = 0; line < legendTexts.size() && line < lineCounts.size(); ++line) {
        const int index = Analysis::ValueIndex(lineCounts[line], maxCount, bar);
        // NAN stands for a line that does not reach back to this bar, so it shares the path of a
        // value that is itself not a number.
        const double value = index < 0 ? NAN : provider->GetValue(static_cast<int>(line), index);
        // The break of a broken line keeps the text of the value before it;
        // a line that has no value at the bar shows none, not another bar's.
        if (!std::isnan(value) && Analysis::IsMissing(lineKinds[line], value, baseline))
            continue;
        if (std::isnan(value)) {
            legendTexts[line].clear();
            continue;
        }
        std::wstring format;
        COLORREF colour = 0;
        provider->GetLegend(static_cast<int>(line), format, colour);
        wchar_t text[128] = {};
        // A line whose provider gives no format gets an empty text. A format given has to take one
        // double.
        if (!format.empty())
            std::swprintf(text, 128, format.c_str(), value);
        legendTexts[line] = text;
    }
    return true;
}

void CAnalysisVirtualView::GetYLabelRect(RECT& label, POINT point)
{
    // Twenty pixels high around the cursor: at row 150 the label runs from 140 to 160.
    label = RECT{valueColumn.left, point.y - 10, valueColumn.right, point.y + 10};
}

void CAnalysisVirtualView::DrawYCursorLabel(HDC dc, POINT point)
{
    RECT box{};
    GetYLabelRect(box, point);
    Utils::FillSolidRect(dc, box, Colour(9));
    // Goes through the range of the last paint or refresh and the scale's own format, so the
    // number agrees with the labels beside it.
    Text(dc, FormatValue(Mapping().ValueAt(point.y)), box, DT_CENTER | DT_VCENTER, 0xFFFFFF);
}

}  // namespace Views::VirtualViews
