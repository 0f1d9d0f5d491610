/*
 * Keeps a stack of chart views on one scroll position, bar width and crosshair, and turns keys,
 * mouse input and data changes into updates of them. The owner supplies bar counts, labels and
 * bars; the surface handles repainting, crosshair lines and data panel. ResetViews starts a series
 * at its newest bars, while RefreshViews takes in changes and keeps the position. ArrangeViews
 * bounds firstBar and hands the shared values to the views; afterwards the legends and panel are
 * matched to the bar under the crosshair. cursorPos must stay the point where the crosshair was
 * last drawn, because drawing it again there erases it.
 */
#include "views/chart/ChartContainerState.h"
#include "views/kline/SaturatedInt.h"

#include <algorithm>
#include <climits>

namespace Views {

namespace {

bool Contains(const RECT& rect, POINT point)
{
    return ::PtInRect(&rect, point) != FALSE;
}

RECT UnionOf(const RECT& a, const RECT& b)
{
    RECT both{};
    ::UnionRect(&both, &a, &b);
    return both;
}

}  // namespace

void ChartContainerState::AddView(VirtualViews::CChartVirtualView* view)
{
    // Set before OnAttach, so that a view can reach the surface from there on.
    view->surface = &surface_;
    view->OnAttach();
    view->visibleBars = visibleBars;
    view->firstBar = firstBar;
    view->barWidth = barWidth;
    views_.emplace_back(view);
    LayoutViews();
    surface_.Invalidate(nullptr);
}

void ChartContainerState::RemoveAllViews()
{
    while (!views_.empty())
        views_.pop_back();
}

void ChartContainerState::LayoutViews()
{
    // Arranging can shift firstBar and so put another bar under an unmoved crosshair; the legends
    // have to follow afterwards.
    ArrangeViews();
    ShowBarUnderCrosshair();
}

void ChartContainerState::ArrangeViews()
{
    const int w = Width();
    const int h = Height();
    visibleBars = SlotsThatFit();
    // Keeps the last slot filled: 500 bars, 120 visible and a first bar of 450 give 380. With only
    // 80 bars the result is -40, which the next step lifts to 0. The 64-bit sums keep large values
    // from overflowing.
    if (static_cast<int64_t>(firstBar) + visibleBars > totalBars)
        firstBar = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(totalBars) - visibleBars, INT_MIN));
    firstBar = std::max(firstBar, 0);

    int free = h - kTimeAxisHeight;
    int viewsLeft = static_cast<int>(views_.size());
    int y = 0;
    for (const auto& view : views_) {
        // The view is offered all the height left and may change it; 0 asks for an equal share.
        // Once a view has taken 300 of 600, two such views get 300 / 2 and 150 / 1, so the last
        // one also picks up any rounding remainder. A view that leaves the offer alone, as the
        // text page does, takes everything.
        SIZE wanted{w, free};
        view->AdjustHeight(wanted);
        view->visibleBars = visibleBars;
        view->firstBar = firstBar;
        view->barWidth = barWidth;
        int height = wanted.cy == 0 ? free / viewsLeft : std::min<int>(free, wanted.cy);
        // A window shorter than the time axis makes free negative.
        height = std::max(height, 0);
        view->rect = RECT{0, y, w, y + height};
        view->Layout();
        y += height;
        free -= height;
        --viewsLeft;
    }
}

int ChartContainerState::SlotsThatFit() const
{
    // 800 pixels of plot at a bar width of 8 hold 100 slots; a window narrower than the value
    // column gives 0.
    return std::max(SaturatedInt(static_cast<float>(Width() - kValueColumnWidth) / barWidth), 0);
}

void ChartContainerState::ResetViews()
{
    if (!owner)
        return;
    barLabels.clear();
    // Has to be set before SlotsThatFit divides by it.
    barWidth = std::max(owner->GetBarWidth(), kMinBarWidth);
    totalBars = std::max(owner->GetTotalBars(), 0);
    // The slots of the reset width, not of the last layout (zoomed in or
    // out): the newest bar then lands in the rightmost slot.
    visibleBars = SlotsThatFit();
    firstBar = std::max(totalBars - visibleBars, 0);
    owner->FillBarLabels(barLabels);
    // A page without a period shows none.
    if (!owner->GetPeriodText(periodText, periodSeconds))
        periodText.clear();
    const int newest = owner->NewestLegendBar(totalBars);
    for (const auto& view : views_) {
        view->periodSeconds = periodSeconds;
        view->firstBar = firstBar;
        // With the crosshair on, the legends are left to ShowBarUnderCrosshair, which runs once
        // the views are arranged.
        if (!crosshairShown && view->UpdateLegend(newest))
            surface_.Invalidate(&view->legendRect);
    }
    ArrangeViews();
    // Whatever the panel showed belongs to the series just replaced.
    ShowBarUnderCrosshair();
    InvalidateSeries();
}

void ChartContainerState::RefreshViews()
{
    if (!owner)
        return;
    for (const auto& view : views_)
        view->RefreshData();
    // Also at an unchanged count: the newest bar may have moved to a later
    // close, the day or the bars may have changed under the labels.
    ReadLabels();
    const int newTotal = std::max(owner->GetTotalBars(), 0);
    if (newTotal != totalBars) {
        // Judged by the old count, before it is replaced. With 500 bars, a first bar of 380 and
        // 120 visible, two new bars move the first to 382; a view scrolled back to older bars
        // keeps its place.
        const bool newestInView = static_cast<int64_t>(firstBar) + visibleBars >= totalBars;
        const int growth = newTotal - totalBars;
        totalBars = newTotal;
        if (newestInView && growth > 0)
            firstBar += growth;
        // Also corrects the step just made: a series growing from 50 to 51 bars in 120 slots gets
        // a first bar of 1, which goes back to 0. A shorter series is pulled back the same way.
        ArrangeViews();
    }
    const int newest = owner->NewestLegendBar(totalBars);
    for (const auto& view : views_) {
        if (!crosshairShown && view->UpdateLegend(newest))
            surface_.Invalidate(&view->legendRect);
    }
    // The bar under the crosshair may have changed, moved under it with
    // the first bar, or gone with a shorter series.
    ShowBarUnderCrosshair();
    InvalidateSeries();
}

void ChartContainerState::ReadLabels()
{
    // Needs an owner; RefreshViews has checked for it.
    owner->RefreshBarLabels(barLabels);
}

void ChartContainerState::InvalidateSeries()
{
    // When no view draws bars, as with the text page, only the time axis strip is repainted, which
    // spares wrapping the text again. Without views the whole surface is repainted.
    const bool drawn = views_.empty() || std::any_of(views_.begin(), views_.end(), [](const auto& view) {
        return view->DrawsSeries();
    });
    if (drawn) {
        surface_.Invalidate(nullptr);
        return;
    }
    const RECT axis = TimeAxisRect();
    surface_.Invalidate(&axis);
}

void ChartContainerState::ScrollBy(int delta)
{
    // Scrolling stops when the newest bar is in the last slot: 500 bars with 120 visible allow
    // first bars from 0 to 380.
    const int64_t lastFirst = std::max<int64_t>(static_cast<int64_t>(totalBars) - visibleBars, 0);
    const int64_t wanted = std::max<int64_t>(static_cast<int64_t>(firstBar) + delta, 0);
    const int previous = firstBar;
    // Changed before the legends are updated, since the bar found at a given x depends on it.
    firstBar = static_cast<int>(std::min(wanted, lastFirst));
    for (const auto& view : views_)
        view->firstBar = firstBar;
    if (crosshairShown) {
        ShowBarUnderCrosshair();
    } else {
        // The new leftmost bar, unless the page keeps its legends on the bar
        // at the cursor's x (its slots are not the container's).
        const int legendBar = owner ? owner->LegendBarAt(cursorPos.x, firstBar) : firstBar;
        for (const auto& view : views_)
            view->UpdateLegend(legendBar);
    }
    if (firstBar != previous)
        surface_.Invalidate(nullptr);
}

void ChartContainerState::EnableDataPanel(bool enabled)
{
    dataPanelEnabled = enabled;
    const bool shown = enabled && crosshairShown;
    if (shown == surface_.DataPanelVisible())
        return;
    surface_.ShowDataPanel(shown);
    // The page shown again with the crosshair on: the panel comes back
    // with the bar under it, not with what it held when it was hidden.
    if (shown)
        ShowBarUnderCrosshair();
}

void ChartContainerState::SetBarWidth(float width)
{
    barWidth = std::max(width, kMinBarWidth);
    LayoutViews();
    surface_.Invalidate(nullptr);
}

void ChartContainerState::SetClientSize(int width, int height)
{
    clientRect = RECT{0, 0, width, height};
    LayoutViews();
    // Every view was laid out afresh: the picture of the old size is stale
    // everywhere, not only where the window grew.
    surface_.Invalidate(nullptr);
}

void ChartContainerState::OnKeyDown(UINT key)
{
    // A key taken by one view reaches neither the later views nor the handling below.
    for (const auto& view : views_) {
        if (view->OnKey(key))
            return;
    }
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT: {
        if (!crosshairShown)
            return;
        if (key == VK_LEFT) {
            // In the leftmost slot the bars scroll instead of the crosshair: with bars 10 wide, a
            // cursor at 15 would land at 5, so the view goes back one bar and the cursor stays.
            const int nx = SaturatedInt(static_cast<float>(cursorPos.x) - barWidth);
            if (barWidth > static_cast<float>(nx))
                ScrollBy(-1);
            else
                MoveCursor(nx, cursorPos.y);
        } else {
            // The same at the right edge: with 800 pixels of plot and bars 10 wide, a cursor at
            // 785 would land at 795, beyond 790, so the bars scroll.
            const int nx = SaturatedInt(static_cast<float>(cursorPos.x) + barWidth);
            if (static_cast<float>(nx) > static_cast<float>(clientRect.right - kValueColumnWidth) - barWidth)
                ScrollBy(1);
            else
                MoveCursor(nx, cursorPos.y);
        }
        return;
    }
    case VK_UP:
        // Doubles the width up to a tenth of the window: at 900 pixels, 60 becomes 90 and not 120.
        // The minimum is applied last and wins in a very narrow window.
        barWidth = std::max(std::min(static_cast<float>(Width() / 10), 2 * barWidth), kMinBarWidth);
        break;
    case VK_DOWN:
        barWidth = std::max(barWidth * 0.5f, kMinBarWidth);
        break;
    default:
        return;
    }
    // firstBar is kept, so zooming in holds the leftmost bar in place and drops bars on the right.
    // Zooming out moves it back only when slots at the end would stay empty.
    LayoutViews();
    surface_.Invalidate(nullptr);
}

void ChartContainerState::InvalidateLegends(int bar)
{
    for (const auto& view : views_) {
        if (view->UpdateLegend(bar))
            surface_.Invalidate(&view->legendRect);
    }
}

void ChartContainerState::AddYLabelRects(POINT point, RECT& dirty, bool snap)
{
    for (const auto& view : views_) {
        if (!Contains(view->rect, point))
            continue;
        // Changes this method's copy of the point, not the caller's; later views are tested with
        // the snapped one.
        if (snap && snapToBar)
            view->SnapCursorY(point);
        RECT label{};
        view->GetYLabelRect(label, point);
        dirty = UnionOf(dirty, label);
    }
}

void ChartContainerState::InvalidateNonEmpty(const RECT& rect)
{
    if (!::IsRectEmpty(&rect))
        surface_.Invalidate(&rect);
}

void ChartContainerState::MoveCursor(int x, int y)
{
    if (!crosshairShown)
        return;
    // Starts empty, which UnionRect ignores, so the result spans just the labels added.
    RECT dirty{};
    AddYLabelRects(cursorPos, dirty, false);
    POINT next{x, y};
    for (const auto& view : views_) {
        if (!Contains(view->rect, next))
            continue;
        if (snapToBar)
            view->SnapCursorY(next);
        RECT label{};
        view->GetYLabelRect(label, next);
        dirty = UnionOf(dirty, label);
    }
    // The lines are drawn by XOR, so a second drawing at cursorPos restores the pixels beneath.
    // The old crosshair goes first, then the new one is drawn.
    surface_.XorCrosshair(cursorPos);
    // Capped before drawing, so that the position stored below is exactly the one to erase next
    // time.
    next.x = std::min<LONG>(next.x, Width() - kValueColumnWidth);
    surface_.XorCrosshair(next);
    InvalidateNonEmpty(dirty);
    InvalidateNonEmpty(UnionOf(CursorTimeLabelRect(cursorPos), CursorTimeLabelRect(next)));
    cursorPos = next;
    ShowBarUnderCrosshair();
}

void ChartContainerState::ShowBarUnderCrosshair()
{
    if (!crosshairShown)
        return;
    const int bar = ClampedBarAt(cursorPos.x);
    // The owner may choose another bar for the legends; the data panel keeps to the container's
    // own bar.
    InvalidateLegends(owner ? owner->LegendBarAt(cursorPos.x, bar) : bar);
    if (DataPanelShown())
        UpdateDataPanel(bar);
}

void ChartContainerState::UpdateDataPanel(int bar)
{
    if (!owner)
        return;
    Core::KLineBar shown, previous;
    // An empty series arrives here as -1 from ClampedBarAt and clears the panel.
    if (bar < 0 || !owner->GetBar(bar, shown)) {
        surface_.ClearDataPanel();
        return;
    }
    // When this read fails the panel gets null instead of an unfilled bar.
    const bool hasPrevious = owner->GetBar(bar - 1, previous);
    surface_.UpdateDataPanel(shown, hasPrevious ? &previous : nullptr);
}

void ChartContainerState::OnMouseMove(int x, int y)
{
    // Windows can repeat a mouse move at an unchanged position; acting on it would pull a
    // crosshair moved by the arrow keys back to the pointer.
    if (crosshairShown && x == lastMousePos.x && y == lastMousePos.y)
        return;
    lastMousePos = POINT{x, y};
    if (crosshairShown) {
        MoveCursor(x, y);
        return;
    }
    // Without the crosshair the legends follow the pointer.
    const int bar = ClampedBarAt(x);
    InvalidateLegends(owner ? owner->LegendBarAt(x, bar) : bar);
}

void ChartContainerState::OnLButtonDown(int x, int y)
{
    if (!cursorEnabled)
        return;
    const POINT click{x, y};
    crosshairShown = !crosshairShown;
    if (crosshairShown)
        lastMousePos = click;
    // crosshairShown already has its new value: turning it on draws the lines at the click,
    // turning it off erases them where they were last drawn.
    surface_.XorCrosshair(crosshairShown ? click : cursorPos);
    RECT dirty{};
    // The labels of both the last position and the click are repainted, whichever way the toggle
    // went.
    AddYLabelRects(cursorPos, dirty, false);
    AddYLabelRects(click, dirty, false);
    InvalidateNonEmpty(dirty);
    InvalidateNonEmpty(UnionOf(CursorTimeLabelRect(cursorPos), CursorTimeLabelRect(click)));
    cursorBar = BarAt(x);
    cursorPos = click;
    if (dataPanelEnabled)
        surface_.ShowDataPanel(crosshairShown);
    ShowBarUnderCrosshair();
}

void ChartContainerState::OnLButtonDblClk(int x, int y)
{
    // A double-click outside the first view does nothing; with no views the switch still goes
    // ahead.
    const VirtualViews::CChartVirtualView* first = FirstView();
    if (first && !Contains(first->rect, POINT{x, y}))
        return;
    // The first click of the pair has already toggled the crosshair. The full repaint removes any
    // lines left, so none are erased by XOR here.
    crosshairShown = false;
    surface_.Invalidate(nullptr);
    if (owner)
        owner->SwitchToOtherChart();
}

void ChartContainerState::OnMouseWheel(POINT point, int delta)
{
    for (const auto& view : views_) {
        if (Contains(view->rect, point))
            view->Scroll(delta);
    }
}

BarSlots ChartContainerState::Slots() const
{
    return BarSlots(clientRect.left, firstBar, barWidth);
}

int ChartContainerState::BarAt(int x) const
{
    return Slots().BarAt(x);
}

int ChartContainerState::ClampedBarAt(int x) const
{
    // With 50 bars, an x over the empty slot 70 gives bar 49, as would one before bar 0; without
    // bars the result is -1.
    const int bar = BarAt(x);
    return bar < 0 || bar >= totalBars ? totalBars - 1 : bar;
}

int ChartContainerState::SlotCentre(int bar) const
{
    return Slots().CentreOf(bar);
}

RECT ChartContainerState::TimeLabelRect(int bar) const
{
    const int centre = SlotCentre(bar);
    const int h = Height();
    RECT box{centre - 60, h - kTimeAxisHeight, centre + 60, h};
    // A centre of 30 gives -30 to 90, which is moved to 0 to 120 so that the label is not cut off.
    if (box.left < clientRect.left)
        ::OffsetRect(&box, clientRect.left - box.left, 0);
    else if (box.right > clientRect.right)
        ::OffsetRect(&box, clientRect.right - box.right, 0);
    return box;
}

RECT ChartContainerState::CursorTimeLabelRect(POINT point) const
{
    VirtualViews::CChartVirtualView* first = FirstView();
    if (!first || !first->ownsTimeAxis)
        return TimeLabelRect(BarAt(point.x));
    RECT label{};
    // The view's own label box is not the bar slots' one: it follows the
    // pointer's x and reaches a row above the time axis.
    first->GetXLabelRect(label, point, TimeAxisRect());
    return label;
}

RECT ChartContainerState::TimeAxisRect() const
{
    return RECT{0, Height() - 19, Width(), Height()};
}

ChartContainerState::CrosshairLines ChartContainerState::CrosshairAt(POINT point) const
{
    CrosshairLines lines;
    lines.horizontalFrom = POINT{0, point.y};
    lines.horizontalTo = POINT{Width() - kValueColumnWidth, point.y};
    // The vertical line snaps to the middle of the slot, while the horizontal one stays at the
    // point's own y.
    const int x = SlotCentre(BarAt(point.x));
    lines.verticalFrom = POINT{x, 0};
    lines.verticalTo = POINT{x, Height() - kTimeAxisHeight};
    return lines;
}

bool ChartContainerState::InsideClient(POINT point) const
{
    return point.x >= 0 && point.y >= 0 && point.x < Width() && point.y < Height();
}

std::vector<ChartContainerState::AxisLabel> ChartContainerState::BarAxisLabels() const
{
    std::vector<AxisLabel> labels;
    if (!owner)
        return labels;
    // barLabels may be shorter than the series; bars beyond its end get no entry.
    const int64_t end = std::min<int64_t>({totalBars, static_cast<int64_t>(firstBar) + visibleBars,
                                           static_cast<int64_t>(barLabels.size())});
    // Holds how many labels fit at one per 200 pixels: a width of 1000 gives 5, and 120 visible
    // bars then make a stride of 24. Below 200 pixels the stride is the whole view, which leaves
    // one label at the left.
    const int perLabel = Width() / 200;
    const int stride = std::max(perLabel > 0 ? visibleBars / perLabel : visibleBars, 1);
    float x = 0;
    // k counts from the first visible bar, so the labels keep their places on screen while the
    // bars scroll under them.
    for (int64_t bar = firstBar, k = 0; bar < end; ++bar, ++k, x += barWidth) {
        if (k % stride == 0)
            labels.push_back(AxisLabel{SaturatedInt(x), static_cast<int>(bar)});
    }
    return labels;
}

}  // namespace Views
