/*
 * Joins the model's quote rows, the grid and the category bar into one page and turns the user's
 * choices into model requests. Choosing a tab sets the row layout and asks again for the current
 * group or category; the active tab decides whether the basic or the depth request goes out, and
 * the grid is reset after it. A row is opened from the grid through OpenRow to OpenCommodity,
 * which sets the model's current commodity, has the owner create the chart and pushes it on the
 * stack. Selection changes are passed to the owner, which switches the commodity buttons.
 */
#include "views/CClientRootDlg.h"

#include "core/CommodityDataKind.h"
#include "core/Logger.h"
#include "windowlayer/CImageList.h"

namespace Views {

namespace {

constexpr int kTabImages = 4;
constexpr int kGridFontHeight = 20;
constexpr int kHomeCategoryButton = Bars::kCategoryButtonBase;

}  // namespace

CClientRootDlg::CClientRootDlg(QuotesBoardOwner* owner, Core::MarketDataModel* model)
    : owner_(owner), model_(model), rowSource_(model)
{
    // The bar is given the address of the model's own list, so the model has to outlive the bar's
    // use of it.
    categoryBar.categories = model ? &model->categories : nullptr;
}

CClientRootDlg::~CClientRootDlg()
{
    // DestroyPage reports the same event, so an owner can hear it twice for one board and must
    // accept that.
    if (owner_)
        owner_->OnQuotesBoardGone(this);
}

BOOL CClientRootDlg::OnInitDialog(HWND, LPARAM)
{
    quotesTab.SubclassWindow(GetDlgItem(kQuotesTabId));
    depthTab.SubclassWindow(GetDlgItem(kDepthTabId));
    settingsTab.SubclassWindow(GetDlgItem(kSettingsTabId));
    stub = GetDlgItem(kStubId);
    SkinTabs();
    // SetTab would return at once here, because activeTab already starts as the basic tab; the
    // highlight is therefore set directly.
    ShowTabSelected(kBasicTab, true);

    grid.fontHeight = kGridFontHeight;
    // Owner and source are set before the window exists, so both are in place when ResetGrid runs
    // below.
    grid.SetOwner(this);
    grid.SetSource(&rowSource_);
    // The grid starts with no size; the Layout call at the end of this method gives it and the
    // category bar their real places.
    const RECT empty{0, 0, 0, 0};
    grid.Create(m_hWnd, empty, nullptr, WS_CHILD | WS_TABSTOP | WS_VISIBLE);
    grid.ShowWindow(SW_SHOW);
    grid.UpdateWindow();
    grid.ResetGrid();
    grid.SetFocus();

    categoryBar.Create(m_hWnd);
    categoryBar.ShowWindow(SW_SHOW);
    categoryBar.UpdateWindow();

    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    return TRUE;
}

void CClientRootDlg::SkinTabs()
{
    struct Skin {
        WTL::CBitmapButton* button;
        UINT bitmap;
    };
    for (const Skin& skin : {Skin{&quotesTab, IDB_BOARD_TAB_QUOTES}, Skin{&depthTab, IDB_BOARD_TAB_EXTENDED},
                             Skin{&settingsTab, IDB_BOARD_TAB_SETTINGS}}) {
        skin.button->SetBitmapButtonExtendedStyle(WTL::BMPBTN_HOVER | WTL::BMPBTN_AUTOSIZE);
        skin.button->SetImageList(WTL::LoadImageStrip(skin.bitmap, kTabWidth, kTabHeight, kTabImages));
        skin.button->SetImages(0, 1, 2, 3);
        skin.button->SizeToImage();
    }
}

void CClientRootDlg::ShowTabSelected(int tab, bool selected)
{
    // The order must match the Tab values 0, 1 and 2, since the tab number is the index.
    WTL::CBitmapButton* buttons[] = {&quotesTab, &depthTab, &settingsTab};
    if (tab < 0 || tab > kSettingsTab)
        return;
    WTL::CBitmapButton& button = *buttons[tab];
    // The arguments are the normal, pushed, hover and disabled images. A selected tab takes image
    // 2 as its normal one too, so it keeps its hover look when the mouse is elsewhere.
    button.SetImages(selected ? 2 : 0, 1, 2, 3);
    if (button.m_hWnd)
        button.Invalidate();
}

void CClientRootDlg::Layout(int cx, int cy)
{
    if (!m_hWnd)
        return;
    int y = 0;
    // Each tab keeps the size it already has, and its height sets the top of the next one.
    for (HWND tab : {quotesTab.m_hWnd, depthTab.m_hWnd, settingsTab.m_hWnd}) {
        RECT size{};
        ::GetWindowRect(tab, &size);
        ::MoveWindow(tab, 0, y, size.right - size.left, size.bottom - size.top, TRUE);
        y += size.bottom - size.top;
    }
    // For a client area of 1000 by 700 the grid gets 960 by 670 at (40, 0), and the category bar
    // 960 by 30 at (40, 670).
    const int width = cx - kTabWidth;
    const int gridHeight = cy - kCategoryBarHeight;
    ::MoveWindow(stub, kTabWidth, 0, width, gridHeight, TRUE);
    if (grid.m_hWnd)
        grid.MoveWindow(kTabWidth, 0, width, gridHeight, TRUE);
    if (categoryBar.m_hWnd)
        categoryBar.MoveWindow(kTabWidth, gridHeight, width, kCategoryBarHeight, TRUE);
}

void CClientRootDlg::DestroyPage()
{
    if (m_hWnd)
        DestroyWindow();
    if (owner_)
        owner_->OnQuotesBoardGone(this);
}

// ---- tabs and categories

void CClientRootDlg::OnTabButton(UINT, int id, HWND)
{
    SetTab(id == kDepthTabId ? kDepthTab : kBasicTab);
}

void CClientRootDlg::SetTab(int tab)
{
    // A click on the active tab sends no new request and leaves the selection alone.
    if (tab == activeTab)
        return;
    ShowTabSelected(activeTab, false);
    activeTab = tab;
    // The layout and activeTab have to change before the reload below: the select handlers read
    // activeTab to choose the request, and the reset grid takes its columns from the new layout.
    rowSource_.layout = tab == kBasicTab  ? QuoteRowSource::Layout::Basic
                        : tab == kDepthTab ? QuoteRowSource::Layout::Depth
                                           : QuoteRowSource::Layout::None;
    ShowTabSelected(tab, true);
    if (tab == kSettingsTab) {
        grid.ShowWindow(SW_HIDE);
        return;
    }
    grid.ShowWindow(SW_SHOW);
    grid.SetFocus();
    // What the category bar shows is asked for again in the new layout: the
    // watch list stays the watch list. With nothing shown yet (no category
    // list so far) the grid still takes the new layout's columns.
    BOOL handled = TRUE;
    // A custom group above 0 wins over the current category. The handlers are called directly, as
    // if the category bar had sent its message.
    if (model_ && model_->CustomGroup() > 0)
        OnSelectCustomCategory(Bars::WM_SELECT_CUSTOM_CATEGORY, static_cast<WPARAM>(model_->CustomGroup()), 0, handled);
    else if (const Core::CategoryRecord* category = model_ ? model_->CurrentCategory() : nullptr)
        OnSelectCategory(Bars::WM_SELECT_CATEGORY, category->id, 0, handled);
    else
        ResetGrid();
    g_logger.Write("Quotes board: tab " + std::to_string(tab) + ", " + std::to_string(grid.rows.ColumnCount()) +
                   " columns");
}

LRESULT CClientRootDlg::OnSelectCategory(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    const int id = static_cast<int>(wParam);
    // With the settings tab active neither request goes out, yet the grid is still reset.
    if (model_ && activeTab == kBasicTab)
        model_->SelectCategory(id);
    else if (model_ && activeTab == kDepthTab)
        model_->SelectCategoryDepth(id);
    ResetGrid();
    return 0;
}

LRESULT CClientRootDlg::OnSelectCustomCategory(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    const int group = static_cast<int>(wParam);
    if (model_ && activeTab == kBasicTab)
        model_->SelectCustomGroup(group);
    else if (model_ && activeTab == kDepthTab)
        model_->SelectCustomGroupDepth(group);
    ResetGrid();
    return 0;
}

void CClientRootDlg::SelectHomeCategory()
{
    // Sent as a button click, so the bar runs its own click handling; SendMessage returns only
    // when that is done.
    if (categoryBar.m_hWnd)
        categoryBar.SendMessage(WM_COMMAND, MAKEWPARAM(kHomeCategoryButton, BN_CLICKED), 0);
}

void CClientRootDlg::ShowCustomCategory()
{
    // More than one page means that something lies over the board. That top page goes first, so
    // that the list chosen below can be seen.
    if (owner_ && owner_->PageCount() > 1)
        owner_->PopAndDeleteTopPage();
    if (categoryBar.m_hWnd)
        categoryBar.SendMessage(WM_COMMAND, MAKEWPARAM(Bars::kCustomButtonId, BN_CLICKED),
                                reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- the grid and the tool bar's commodity buttons

void CClientRootDlg::ResetGrid()
{
    grid.ResetGrid();
    // Behind a chart the reset grid must not switch off the buttons that OpenCommodity enabled for
    // that chart.
    if (IsPageShown())
        TellSelection();
}

// The window stack shows only its top page: the board is shown again when
// the page over it leaves.
LRESULT CClientRootDlg::OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // The message comes while the window is only about to be shown, so wParam is asked here and
    // not IsPageShown.
    if (wParam)
        TellSelection();
    // Leaves the message to the chained handlers and the default processing.
    handled = FALSE;
    return 0;
}

bool CClientRootDlg::IsPageShown() const
{
    // Reads the board's own style bit; IsWindowVisible would also depend on the parent windows.
    return m_hWnd && (GetStyle() & WS_VISIBLE) != 0;
}

void CClientRootDlg::TellSelection()
{
    OnSelectionChanged(grid.rows.SelectedVisibleRow());
}

void CClientRootDlg::OnSelectionChanged(const QuotationGridRow* selected)
{
    if (owner_)
        owner_->EnableCommodityButtons(selected != nullptr);
}

void CClientRootDlg::OpenRow(int index)
{
    // An index without a record, or a code the model does not find, opens nothing.
    const Core::QuoteRecord* quote = rowSource_.RecordAt(index);
    if (!quote)
        return;
    if (const Core::CommodityInfo* info = model_->FindCommodity(quote->code))
        OpenCommodity(*info);
}

void CClientRootDlg::AddRowToCustomList(int index)
{
    rowSource_.AddToCustomList(index);
}

// ---- opening a commodity

void CClientRootDlg::OpenSelectedCommodity(int mode)
{
    // The way through the grid and OpenRow has no mode parameter, so the mode waits in startMode
    // until OpenCommodity takes it.
    startMode = mode;
    grid.OpenSelectedRow();
}

void CClientRootDlg::OpenCommodity(const Core::CommodityInfo& info)
{
    if (!model_ || !owner_)
        return;
    // A copy: the info may live in the master list, which requests may touch.
    const Core::CommodityInfo commodity = info;
    // The reset comes first, so that code and name are set on an emptied record.
    model_->currentCommodity.Reset();
    model_->currentCommodity.code = commodity.code;
    model_->currentCommodity.name = commodity.name;
    ChartWindowPage* chart = owner_->CreateChartWindow(m_hWnd);
    // Without a chart nothing is requested or pushed, but the model already names the new
    // commodity.
    if (!chart)
        return;
    if (HWND window = chart->GetHwnd()) {
        ::ShowWindow(window, SW_SHOW);
        ::UpdateWindow(window);
    }
    for (CommodityDataKind kind : {CommodityDataKind::Detail, CommodityDataKind::OrderBook, CommodityDataKind::Ticks,
                                   CommodityDataKind::TextPage})
        model_->RequestCommodityData(commodity.code, kind, 0, -1);
    owner_->PushPage(chart);
    // The mode counts for one opening only: after a quick buy, the next double click opens the
    // time-share page again.
    const int mode = startMode;
    startMode = kTimeShare;
    ShowChartPage(*chart, commodity, mode);
    // After a quick order these calls run only once the modal dialog has closed.
    owner_->EnableCommodityButtons(true);
    owner_->EnableBackButton();
}

void CClientRootDlg::ShowChartPage(ChartWindowPage& chart, const Core::CommodityInfo& info, int mode)
{
    // The quick order modes are no pages. Mode 101 records and shows page 0, then opens the sell
    // dialog; mode 1 records and shows page 1 and opens none.
    const bool quickOrder = mode == kQuickBuy || mode == kQuickSell;
    const int page = quickOrder ? kTimeShare : mode;
    chart.RecordPage(page);
    chart.SwitchMode(page);
    if (mode == kQuickBuy)
        chart.OpenQuickBuy(info, 0);
    else if (mode == kQuickSell)
        chart.OpenQuickSell(info, 0);
}

}  // namespace Views
