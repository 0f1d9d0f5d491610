/*
 * Keeps two sibling views, the tick list and the price table, behind a single scroll bar, with
 * three owner-drawn buttons below them. Which page is current is not stored: it is read from each
 * view's visible style, so the ShowWindow calls are the state change. New data, a new size or a
 * page switch updates the view first and then rewrites the bar from it through SetScroll. User
 * scrolling runs the other way, from bar or wheel to a target position and on to ScrollShownTo.
 * OnInitDialog has to run before any of this, because it finds the bar and creates both views.
 */
#include "views/detail/CCommidityDetailDlg.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>

#include "core/CommodityDataKind.h"
#include "ui/DrawingHelpers.h"
#include "views/detail/DetailScrolling.h"
#include "views/detail/TickListPage.h"

namespace Views {

namespace {

constexpr int kCaptionHeight = 30;
constexpr int kButtonHeight = 30;

// Takes edges, not a size. A pane too small for its parts yields negative differences, which
// become 0, and a control that does not exist is skipped.
void MoveTo(HWND window, int left, int top, int right, int bottom)
{
    if (window)
        ::MoveWindow(window, left, top, std::max(0, right - left), std::max(0, bottom - top), TRUE);
}

}  // namespace

CCommidityDetailDlg::CCommidityDetailDlg(Core::MarketDataModel& model) : model_(model) {}

CCommidityDetailDlg::~CCommidityDetailDlg()
{
    for (HBRUSH brush : {captionBrush_, scrollBarBrush_})
        if (brush)
            ::DeleteObject(brush);
}

BOOL CCommidityDetailDlg::OnInitDialog(HWND, LPARAM)
{
    // Layout does nothing until this handle is set.
    scrollBar_ = GetDlgItem(kScrollBarId);
    captionBrush_ = ::CreateSolidBrush(Color(0));
    scrollBarBrush_ = ::CreateSolidBrush(kScrollBarColor);
    SetCtlColor(kCaptionId, Color(12), Color(0), captionBrush_);
    SetCtlColor(kScrollBarId, Color(12), kScrollBarColor, scrollBarBrush_);

    priceTable.model = &model_;
    priceTable.Follow();
    // Both views start empty and get their size from the Layout call below. Only this one has
    // WS_VISIBLE, so the pane opens on the price table.
    priceTable.Create(m_hWnd, RECT{0, 0, 0, 0}, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    tickList.Create(m_hWnd, RECT{0, 0, 0, 0}, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    tickList.model = &model_;
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    return TRUE;
}

void CCommidityDetailDlg::Layout(int cx, int cy)
{
    if (!scrollBar_)
        return;
    MoveTo(GetDlgItem(kCaptionId), 0, 0, cx, kCaptionHeight);
    RECT bar{};
    ::GetWindowRect(scrollBar_, &bar);
    // The window rectangle is in screen coordinates, so only its width is used; the bar keeps that
    // width at the right edge.
    const int barWidth = bar.right - bar.left;
    MoveTo(scrollBar_, cx - barWidth, kCaptionHeight, cx, cy - kButtonHeight);
    MoveTo(GetDlgItem(kAreaId), 0, kCaptionHeight, cx - barWidth, cy - kButtonHeight);
    MoveTo(priceTable.m_hWnd, 0, kCaptionHeight, cx - barWidth, cy - kButtonHeight);
    MoveTo(tickList.m_hWnd, 0, kCaptionHeight, cx - barWidth, cy - kButtonHeight);
    // Two one-pixel gaps separate the buttons. With cx = 300 a third is 99: the buttons span 0-99,
    // 100-199 and 200-300, the last one taking the remainder of the division.
    const int third = (cx - 2) / 3;
    MoveTo(GetDlgItem(kTicksButtonId), 0, cy - kButtonHeight, third, cy);
    MoveTo(GetDlgItem(kNewsButtonId), third + 1, cy - kButtonHeight, 2 * third + 1, cy);
    MoveTo(GetDlgItem(kPricesButtonId), 2 * third + 2, cy - kButtonHeight, cx, cy);

    // The new size may hold more or fewer rows and cells: the thumb stays on
    // what the view now shows.
    if (PriceTableShown()) {
        priceTable.ScrollTo(std::min(priceTable.table.FirstRow(), priceTable.ScrollMax()));
        SetScroll(priceTable.ScrollMax(), priceTable.table.FirstRow());
    } else if (TickListShown()) {
        // MoveWindow sends WM_SIZE before it returns, so the list's page has already been fitted
        // to the new size here.
        SetScroll(tickList.page.ScrollMax(), tickList.page.firstCell);
    }
}

// ---- pages

void CCommidityDetailDlg::ShowTickList()
{
    // Comes before SetScroll, which reads the page's range and first cell. It also catches up on
    // ticks that arrived while the price table was shown, since OnTicksChanged does not pass those
    // on to the list.
    tickList.Refresh();
    priceTable.ShowWindow(SW_HIDE);
    tickList.ShowWindow(SW_SHOW);
    RepaintButtons();
    SetScroll(tickList.page.ScrollMax(), tickList.page.firstCell);
    UpdateTickCaption();
}

void CCommidityDetailDlg::ShowPriceTable()
{
    // The request does not hold up the display: the page is shown at once, and the answer arrives
    // later through OnPriceTableReplaced.
    if (priceTable.table.NeedsAsking(model_.currentCommodity.priceTable))
        model_.RequestCommodityData(model_.currentCommodity.code, CommodityDataKind::PriceTable, 0, -1);
    ShowAskedPriceTable();
}

void CCommidityDetailDlg::ShowAskedPriceTable()
{
    // Opening the page starts at the top row, unlike the change handlers below, which keep the
    // user's position.
    priceTable.Follow();
    priceTable.ScrollTo(0);
    priceTable.ShowWindow(SW_SHOW);
    tickList.ShowWindow(SW_HIDE);
    priceTable.Invalidate(FALSE);
    RepaintButtons();
    SetScroll(priceTable.ScrollMax(), 0);
    SetDlgItemText(kCaptionId, L"分价表");
}

void CCommidityDetailDlg::OnTicksChanged()
{
    if (PriceTableShown()) {
        // The model's table already counts each tick once: follow it and
        // stay where the user scrolled to.
        const int shown = ScrollPosition();
        priceTable.Follow();
        // A table that became shorter pulls the position back: shown 40 with a new maximum of 30
        // gives 30.
        priceTable.ScrollTo(std::min(shown, priceTable.ScrollMax()));
        SetScroll(priceTable.ScrollMax(), priceTable.table.FirstRow());
    } else {
        tickList.OnTicksChanged();
        if (TickListShown()) {
            SetScroll(tickList.page.ScrollMax(), tickList.page.firstCell);
            UpdateTickCaption();
        }
    }
}

void CCommidityDetailDlg::OnPriceTableChanged()
{
    // A hidden table can miss the change, because ShowAskedPriceTable follows the model again when
    // the page is opened.
    if (!PriceTableShown())
        return;
    const int shown = ScrollPosition();
    priceTable.Follow();
    priceTable.ScrollTo(std::min(shown, priceTable.ScrollMax()));
    SetScroll(priceTable.ScrollMax(), priceTable.table.FirstRow());
}

void CCommidityDetailDlg::OnPriceTableReplaced()
{
    // The bar belongs to whichever view is shown, so this value is used only after the check that
    // the price table is the one.
    const int shown = ScrollPosition();
    // Done for a hidden table too, since it is the counterpart of AwaitPriceTable.
    priceTable.TakeAnswer();
    if (!PriceTableShown())
        return;
    priceTable.ScrollTo(std::min(shown, priceTable.ScrollMax()));
    SetScroll(priceTable.ScrollMax(), priceTable.table.FirstRow());
}

void CCommidityDetailDlg::StartAfresh()
{
    // The list is renewed even when hidden; the bar and the caption then belong to the other page
    // and stay untouched.
    tickList.Refresh();
    if (!TickListShown())
        return;
    SetScroll(tickList.page.ScrollMax(), tickList.page.firstCell);
    UpdateTickCaption();
}

void CCommidityDetailDlg::AwaitPriceTable()
{
    priceTable.AwaitAnswer();
    if (PriceTableShown())
        SetScroll(priceTable.ScrollMax(), 0);
}

void CCommidityDetailDlg::SetReferencePrice(double previousClose)
{
    // Both views are compared because the tick list also takes the previous close from the model
    // by itself, so it can hold the new value while the price table still has the old one.
    if (tickList.page.referencePrice == previousClose && priceTable.table.referencePrice == previousClose)
        return;
    tickList.page.referencePrice = previousClose;
    priceTable.table.referencePrice = previousClose;
    for (HWND view : {tickList.m_hWnd, priceTable.m_hWnd})
        if (view)
            ::InvalidateRect(view, nullptr, FALSE);
}

void CCommidityDetailDlg::RequestOlderTicks()
{
    // The page size requested follows the cells the list can show. An empty result means there is
    // nothing to ask for.
    const auto request = TickListPage::OlderTicksRequest(model_.currentCommodity.ticks, tickList.page.grid.cellCount);
    if (request)
        model_.RequestCommodityData(model_.currentCommodity.code, CommodityDataKind::Ticks, request->first,
                                    request->second);
}

void CCommidityDetailDlg::UpdateTickCaption()
{
    const auto& ticks = model_.currentCommodity.ticks;
    char text[64];
    // Shows the last key of the tick map, not the number of ticks held: if only ticks 801 to 1000
    // are loaded, the caption says 1000.
    std::snprintf(text, sizeof text, "%u", ticks.empty() ? 0u : ticks.rbegin()->first);
    // Widening char by char works because the text holds only ASCII digits.
    const std::wstring caption = L"分时成交列表（共" + std::wstring(text, text + strlen(text)) + L"笔）";
    SetDlgItemText(kCaptionId, caption.c_str());
}

std::wstring CCommidityDetailDlg::Caption() const
{
    wchar_t text[128] = {};
    ::GetDlgItemTextW(m_hWnd, kCaptionId, text, 128);
    return text;
}

// ---- scrolling

int CCommidityDetailDlg::ScrollPosition() const
{
    // Zeroed first, so a failed query reports position 0.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS;
    ::GetScrollInfo(scrollBar_, SB_CTL, &info);
    return info.nPos;
}

int CCommidityDetailDlg::ScrollMaximum() const
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    ::GetScrollInfo(scrollBar_, SB_CTL, &info);
    return info.nMax;
}

void CCommidityDetailDlg::SetScroll(int max, int position)
{
    const DetailScrolling::Range range = DetailScrolling::Range::UpTo(max);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_DISABLENOSCROLL greys the bar when there is nothing to scroll instead of hiding it, so
    // the layout keeps its column. No page size is set here, as one would lower the highest
    // position the thumb can reach.
    info.fMask = SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = range.min;
    info.nMax = range.max;
    info.nPos = range.Clamp(position);
    ::SetScrollInfo(scrollBar_, SB_CTL, &info, TRUE);
}

void CCommidityDetailDlg::ScrollShownTo(int position)
{
    if (PriceTableShown()) {
        priceTable.ScrollTo(position);
        SetScroll(priceTable.ScrollMax(), position);
    } else if (TickListShown()) {
        tickList.ScrollTo(position);
        // The thumb takes the cell the page actually settled on, not the position asked for.
        SetScroll(tickList.page.ScrollMax(), tickList.page.firstCell);
    }
}

LRESULT CCommidityDetailDlg::OnVScroll(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    // The null test matters because a window's own scroll bar sends lParam 0, which would equal a
    // scrollBar_ not yet set.
    if (reinterpret_cast<HWND>(lParam) != scrollBar_ || !scrollBar_) {
        handled = FALSE;
        return 0;
    }
    const int code = LOWORD(wParam);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // SIF_ALL includes nTrackPos, the full 32-bit drag position; the message itself carries only
    // 16 bits of it.
    info.fMask = SIF_ALL;
    ::GetScrollInfo(scrollBar_, SB_CTL, &info);
    // Older ticks are requested when the gesture ends with the thumb at 0, so dragging along the
    // top does not send a request for each tracking message.
    if (code == DetailScrolling::kEndScroll) {
        if (TickListShown() && info.nPos == 0)
            RequestOlderTicks();
        return 0;
    }
    // A page is one screenful of cells in the tick list and a fixed 10 rows in the price table.
    const int page = TickListShown() ? tickList.page.grid.cellCount : 10;
    const auto target = DetailScrolling::ScrollTarget(static_cast<uint32_t>(wParam), info.nPos, info.nTrackPos, page,
                                                      {info.nMin, std::max(info.nMin, info.nMax)});
    if (target)
        ScrollShownTo(*target);
    return 0;
}

LRESULT CCommidityDetailDlg::OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (delta == 0) {
        handled = FALSE;
        return 0;
    }
    const auto target = DetailScrolling::WheelTarget(ScrollPosition(), delta,
                                                     DetailScrolling::Range::UpTo(ScrollMaximum()));
    if (!target)
        return 0;
    ScrollShownTo(*target);
    // The wheel produces no end-of-scroll message, so reaching the top is checked right here.
    if (TickListShown() && *target == 0)
        RequestOlderTicks();
    return 0;
}

LRESULT CCommidityDetailDlg::OnCtlColorScrollBar(UINT, WPARAM, LPARAM, BOOL&)
{
    // The system does not take ownership of the returned brush; the destructor deletes it.
    return reinterpret_cast<LRESULT>(scrollBarBrush_);
}

// ---- the buttons

void CCommidityDetailDlg::OnTicksButton(UINT, int, HWND)
{
    // Clicking the current page's button must not reload it, which would lose the user's scroll
    // position.
    if (!TickListShown())
        ShowTickList();
}

void CCommidityDetailDlg::OnPricesButton(UINT, int, HWND)
{
    if (!PriceTableShown())
        ShowPriceTable();
}

// OnDrawItem derives the highlighted button from the visible view, so each page switch has to
// redraw them.
void CCommidityDetailDlg::RepaintButtons()
{
    for (int id : {kPricesButtonId, kNewsButtonId, kTicksButtonId})
        if (HWND button = GetDlgItem(id))
            ::InvalidateRect(button, nullptr, FALSE);
}

LRESULT CCommidityDetailDlg::OnDrawItem(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled)
{
    const int id = static_cast<int>(wParam);
    // The range test relies on the three button ids being consecutive, 1118 to 1120.
    if (id < kTicksButtonId || id > kPricesButtonId) {
        handled = FALSE;
        return 0;
    }
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    const RECT& rect = item->rcItem;
    // A button looks selected while pressed or while its page is shown; the news button has no
    // page, so only pressing lights it.
    const bool selected = (item->itemState & ODS_SELECTED) || (id == kTicksButtonId && TickListShown()) ||
                          (id == kPricesButtonId && PriceTableShown());
    Utils::MemoryCanvas canvas(item->hDC, rect.right - rect.left, rect.bottom - rect.top);
    if (!canvas.IsValid())
        return TRUE;
    // The canvas starts at 0,0, so drawing uses this shifted rectangle and the final copy puts it
    // back at the item's place.
    const RECT area{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    Utils::FillSolidRect(canvas.dc(), area, Color(selected ? 0 : 20));
    // Holds 16 characters and the terminator; a longer caption is cut.
    wchar_t caption[17] = {};
    ::GetWindowTextW(item->hwndItem, caption, 17);
    Utils::ScopedSelectObject font(canvas.dc(), reinterpret_cast<HGDIOBJ>(::SendMessageW(item->hwndItem, WM_GETFONT, 0, 0)));
    ::SetBkMode(canvas.dc(), TRANSPARENT);
    ::SetTextColor(canvas.dc(), Color(8));
    RECT text = area;
    ::DrawTextW(canvas.dc(), caption, -1, &text, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    ::BitBlt(item->hDC, rect.left, rect.top, area.right, area.bottom, canvas.dc(), 0, 0, SRCCOPY);
    return TRUE;
}

}  // namespace Views
