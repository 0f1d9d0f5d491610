/*
 * Builds the chart window from its child windows and passes the page logic's calls on to the child
 * concerned. OnInitDialog creates the children, then sets initialised_, and until then Layout does
 * nothing. The quick order dialogs run modally inside RunQuickDialog, so this object can be
 * destroyed while that call is still on the stack; the shared flag alive_ tells the call when it
 * resumes. Calls to the detail pane are dropped while it has no window.
 */
#include "views/chart/CCommidityRootDlg.h"

#include "views/chart/ChartWindowLayout.h"

namespace Views {

namespace {

// Indexed by page number, in the same order as the button control ids and the layout's button
// rectangles.
constexpr UINT kPageBitmaps[5] = {IDB_PAGE_TIMESHARE, IDB_PAGE_ANALYSIS, IDB_PAGE_F10, IDB_PAGE_TICKS,
                                  IDB_PAGE_PRICE_TABLE};
constexpr int kImagesPerButton = 4;

void MoveTo(HWND window, const RECT& rect)
{
    if (window)
        ::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace

// The base receives *this while the object is still being built, so it may keep the reference but
// not yet call through it.
CCommidityRootDlg::CCommidityRootDlg(Core::MarketDataModel& model, CCommidityRootDlg** registration)
    : CommodityPages(model, chartContainer, *this), infoPanel(model), detailPane(model), registration_(registration)
{
}

CCommidityRootDlg::~CCommidityRootDlg()
{
    *alive_ = false;
    // alive_ is already false here, so a RunQuickDialog still on the stack will return without
    // touching this object.
    EndQuickOrderRun();
    Unregister();
    Clear();
}

void CCommidityRootDlg::Unregister()
{
    // Clears the slot only while it still names this window, so another window registered there in
    // the meantime is kept. A second call, as from DestroyPage and then the destructor, does
    // nothing.
    if (registration_ && *registration_ == this)
        *registration_ = nullptr;
}

BOOL CCommidityRootDlg::OnInitDialog(HWND, LPARAM)
{
    for (int i = 0; i < 5; ++i) {
        WTL::CBitmapButton& button = pageButtons[static_cast<size_t>(i)];
        // The five button ids must be consecutive, starting at the time-share button;
        // OnPageCommand relies on the same order.
        button.SubclassWindow(GetDlgItem(IDC_CHART_PAGE_TIMESHARE + i));
        button.SetBitmapButtonExtendedStyle(WTL::BMPBTN_HOVER | WTL::BMPBTN_AUTOSIZE);
        button.SetImageList(WTL::LoadImageStrip(kPageBitmaps[i], ChartWindowLayout::kButtonWidth,
                                                ChartWindowLayout::kButtonHeight, kImagesPerButton));
        button.SizeToImage();
    }
    SelectPageButton(kPageTimeShare);

    // Created empty and without WS_VISIBLE: LayoutParts gives it its place before ShowWindow shows
    // it.
    chartContainer.Create(m_hWnd, RECT{0, 0, 0, 0}, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_TABSTOP);
    chartContainer.owner = this;
    chartContainer.commodity = &model_.currentCommodity;
    toolBar.owner = this;
    infoPanel.owner = this;
    infoPanel.Create(m_hWnd);
    infoPanel.SetCode(model_.currentCommodity.code, model_.currentCommodity.name,
                      model_.currentCommodity.detail.prevClose);
    toolBar.Create(m_hWnd);
    indicatorBar.Create(m_hWnd);
    detailPane.Create(m_hWnd);
    // From here on Layout takes effect; a call during the creation above returned at once, as some
    // children had no window yet.
    initialised_ = true;

    LayoutParts();
    // Overrides the visibility Layout has just given the pane: the window opens with it hidden.
    detailPane.ShowWindow(SW_HIDE);
    toolBar.ShowWindow(SW_SHOW);
    indicatorBar.ShowWindow(SW_SHOW);
    infoPanel.ShowWindow(SW_SHOW);
    chartContainer.ShowWindow(SW_SHOW);

    // Registered only now, so whoever finds the window through the slot finds its children created
    // and placed.
    if (registration_)
        *registration_ = this;
    SetTimer(ID_TIMER_CHART_MINUTE, kMinuteTimerMs);
    return TRUE;
}

void CCommidityRootDlg::Layout(int cx, int cy)
{
    if (!initialised_)
        return;
    const ChartWindowLayout layout = ChartWindowLayout::For(cx, cy, detailPaneShown);
    for (size_t i = 0; i < pageButtons.size(); ++i)
        MoveTo(pageButtons[i].m_hWnd, layout.pageButtons[i]);
    const struct {
        int holder;
        HWND window;
        const RECT& rect;
    } parts[] = {
        {IDC_CHART_CHART_HOLDER, chartContainer.m_hWnd, layout.chart},
        {IDC_CHART_INFO_HOLDER, infoPanel.m_hWnd, layout.infoPanel},
        {IDC_CHART_TOOLBAR_HOLDER, toolBar.m_hWnd, layout.toolBar},
        {IDC_CHART_INDICATOR_HOLDER, indicatorBar.m_hWnd, layout.indicatorBar},
        {IDC_CHART_DETAIL_HOLDER, detailPane.m_hWnd, layout.detailPane},
    };
    // The template's placeholder moves together with the window that covers it; MoveTo skips
    // whichever of the two is absent.
    for (const auto& part : parts) {
        MoveTo(GetDlgItem(part.holder), part.rect);
        MoveTo(part.window, part.rect);
    }
    // The computed rectangle decides: an empty one hides the pane.
    if (detailPane.m_hWnd)
        detailPane.ShowWindow(::IsRectEmpty(&layout.detailPane) ? SW_HIDE : SW_SHOW);
}

void CCommidityRootDlg::LayoutParts()
{
    if (!m_hWnd)
        return;
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
}

void CCommidityRootDlg::SelectPageButton(int page)
{
    for (int i = 0; i < 5; ++i) {
        WTL::CBitmapButton& button = pageButtons[static_cast<size_t>(i)];
        // The arguments are the normal, pressed, hover and disabled images. The current page's
        // button takes the hover image as its normal one, so it stays lit.
        button.SetImages(i == page ? 2 : 0, 1, 2, 3);
        if (button.m_hWnd)
            ::InvalidateRect(button.m_hWnd, nullptr, FALSE);
    }
}

void CCommidityRootDlg::InvalidateWindow()
{
    // The chart is a child window: it must be repainted with the dialog.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CCommidityRootDlg::FocusChart()
{
    if (chartContainer.m_hWnd)
        ::SetFocus(chartContainer.m_hWnd);
}

void CCommidityRootDlg::OnPageCommand(UINT, int id, HWND)
{
    OnPageButton(id - IDC_CHART_PAGE_TIMESHARE);
}

void CCommidityRootDlg::ShowChartPeriod(int seconds)
{
    // Zero selects the time-share page; any other value is a bar length, such as 300 for
    // five-minute bars.
    if (seconds == 0)
        SwitchMode(kPageTimeShare);
    else
        ShowPeriod(seconds);
}

void CCommidityRootDlg::DestroyPage()
{
    // The quick order dialogs are told to close while this window still exists, and DestroyWindow
    // comes last, so no member is touched after it.
    EndQuickOrderRun();
    Unregister();
    if (m_hWnd)
        DestroyWindow();
}

void CCommidityRootDlg::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    // Rebuilds the message's lParam, with the repeat count in the low word and the flags in the
    // high word: 1 and 0x14D give 0x014D0001. A hidden chart gets no keys.
    if (chartContainer.m_hWnd && ::IsWindowVisible(chartContainer.m_hWnd))
        ::SendMessageW(chartContainer.m_hWnd, WM_KEYDOWN, vk, static_cast<LPARAM>(repeat | (flags << 16)));
}

// ---- the information panel and the detail pane

void CCommidityRootDlg::ShowTickList()
{
    if (detailPane.m_hWnd)
        detailPane.ShowTickList();
}

void CCommidityRootDlg::ShowPriceTable()
{
    if (detailPane.m_hWnd)
        detailPane.ShowAskedPriceTable();
}

void CCommidityRootDlg::InfoSetCode(const std::wstring& code, const std::wstring& name, double previousClose)
{
    infoPanel.SetCode(code, name, previousClose);
    if (detailPane.m_hWnd)
        detailPane.SetReferencePrice(previousClose);
}

void CCommidityRootDlg::InfoUpdateAll()
{
    infoPanel.UpdateAll();
}

void CCommidityRootDlg::InfoUpdateTrades()
{
    infoPanel.UpdateTrades();
}

void CCommidityRootDlg::InfoUpdateBook()
{
    infoPanel.UpdateBook();
}

void CCommidityRootDlg::DetailTicksChanged()
{
    if (detailPane.m_hWnd)
        detailPane.OnTicksChanged();
}

void CCommidityRootDlg::DetailPriceTableChanged()
{
    if (detailPane.m_hWnd)
        detailPane.OnPriceTableChanged();
}

void CCommidityRootDlg::DetailPriceTableReplaced()
{
    if (detailPane.m_hWnd)
        detailPane.OnPriceTableReplaced();
}

bool CCommidityRootDlg::DetailShowsPriceTable() const
{
    return detailPane.m_hWnd && detailPane.PriceTableShown();
}

void CCommidityRootDlg::DetailStartAfresh()
{
    if (detailPane.m_hWnd)
        detailPane.StartAfresh();
}

void CCommidityRootDlg::DetailAwaitPriceTable()
{
    if (detailPane.m_hWnd)
        detailPane.AwaitPriceTable();
}

int CCommidityRootDlg::GetLatestTicks(int count, std::vector<InfoPanel::PanelTrade>& trades)
{
    int taken = 0;
    const auto& ticks = model_.currentCommodity.ticks;
    // Walks back from the last entry and appends, so trades already in the vector stay and the
    // result counts only those added. A count of zero or less adds none.
    for (auto tick = ticks.rbegin(); tick != ticks.rend() && taken < count; ++tick, ++taken) {
        // Second of the day, also for times before the epoch: 90000 gives 3600, and -1 gives -1,
        // then 86399, where a single remainder would stay negative.
        const int64_t second = ((tick->second.time % 86400) + 86400) % 86400;
        trades.push_back({tick->first, static_cast<int>(second), tick->second.price, tick->second.volume});
    }
    return taken;
}

// ---- the quick order dialogs

void CCommidityRootDlg::QuickBuyAt(double price)
{
    if (quickOrders)
        quickOrders->QuickBuy(price);
}

void CCommidityRootDlg::QuickSellAt(double price)
{
    if (quickOrders)
        quickOrders->QuickSell(price);
}

void CCommidityRootDlg::ForwardQuoteToQuickDialogs()
{
    // Each pointer is set only while its dialog runs in RunQuickDialog.
    if (quickBuyDialog)
        quickBuyDialog->UpdateQuote();
    if (quickSellDialog)
        quickSellDialog->UpdateQuote();
}

void CCommidityRootDlg::OpenQuickBuy(const std::wstring& code, double price)
{
    RunQuickDialog(quickBuyDialog, code, price, &QuickOrderCommands::QuickBuy);
}

void CCommidityRootDlg::OpenQuickSell(const std::wstring& code, double price)
{
    RunQuickDialog(quickSellDialog, code, price, &QuickOrderCommands::QuickSell);
}

// The dialog lives on this stack frame, and `running` points to it so that quotes and
// EndQuickOrderRun can reach it. `quickOrder` is the command to repeat if the dialog closes for
// want of a session.
template <class Dialog>
void CCommidityRootDlg::RunQuickDialog(Dialog*& running, const std::wstring& code, double price,
                                       void (QuickOrderCommands::*quickOrder)(double))
{
    // A copy of the shared pointer, so the flag can still be read after this object is gone.
    const std::shared_ptr<bool> alive = alive_;
    Dialog dialog(code);
    dialog.model = &model_;
    dialog.price = price;
    running = &dialog;
    // Messages keep being handled inside this call, so the chart window may be destroyed before it
    // returns.
    const INT_PTR result = dialog.DoModal(::GetActiveWindow());
    // Must come before any use of a member, and `running` refers to one.
    if (!*alive)
        return;
    // Cleared before the command below, which may open a new dialog and set the pointer again.
    running = nullptr;
    // The session went while the dialog was open: the quick order's own
    // path brings up what gives it back (the lock, or the login).
    if (result == Dialog::kClosedWithoutSession && quickOrders)
        (quickOrders->*quickOrder)(price);
}

void CCommidityRootDlg::EndQuickOrderRun()
{
    // The pointer is set before DoModal creates the window, so the handle is tested too.
    if (quickBuyDialog && quickBuyDialog->m_hWnd)
        quickBuyDialog->CloseDialog(IDCANCEL);
    if (quickSellDialog && quickSellDialog->m_hWnd)
        quickSellDialog->CloseDialog(IDCANCEL);
}

}  // namespace Views
