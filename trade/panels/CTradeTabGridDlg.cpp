/*
 * Shows the account's holdings, orders and deals in one grid, rebuilt for whichever tab is
 * selected. A tab change replaces the columns and sends that tab's request; the reply fills the
 * rows only if it succeeded and its tab is still selected. Holdings replies also refill
 * holdingsCache, which FindHolding and double-clicks read, and they must pass a freshness check
 * against the form's orders first. The request callbacks hold a weak pointer to alive_ and test it
 * before they touch the dialog.
 */
#include "trade/panels/CTradeTabGridDlg.h"

#include <commctrl.h>

#include <cwchar>

#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/TabGridRows.h"

namespace Views::Trade {

namespace {

constexpr int kCentred = 1;
constexpr int kColumnWidth = 100;
constexpr int kTimeColumnWidth = 120;
constexpr wchar_t kProfitColumn[] = L"买卖盈亏";
constexpr wchar_t kProfitRatioColumn[] = L"盈亏比例（%）";

int ColumnWidth(const std::wstring& title)
{
    return title == L"订单时间" || title == L"成交时间" ? kTimeColumnWidth : kColumnWidth;
}

}  // namespace

// Starting from the current time rather than zero makes a freshly built dialog count as just
// reloaded to whoever compares lastHoldingsReload with the clock.
CTradeTabGridDlg::CTradeTabGridDlg() : lastHoldingsReload(pando::Utility::GetMilliseconds()) {}

CTradeTabGridDlg::~CTradeTabGridDlg() = default;

BOOL CTradeTabGridDlg::OnInitDialog(HWND, LPARAM)
{
    tabs_ = GetDlgItem(IDC_TAB_GRID_TABS);
    const wchar_t* titles[] = {L"持仓", L"订单", L"成交"};
    for (int tab = 0; tab < 3; ++tab) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(titles[tab]);
        ::SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&item));
    }
    // The placeholder control marks where the grid goes. GetWindowRect answers in screen
    // coordinates, so the rectangle is mapped to the dialog's client area before it serves as a
    // child position.
    RECT place{};
    HWND placeholder = GetDlgItem(IDC_TAB_GRID_PLACE);
    ::GetWindowRect(placeholder, &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    grid.Create(m_hWnd, place, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    grid.grid.listener = this;
    SetupColumns(kHoldingsTab);
    if (asksWhenCreated)
        ReloadHoldings();
    // FALSE tells the dialog manager not to set the default keyboard focus.
    return FALSE;
}

int CTradeTabGridDlg::SelectedTab() const
{
    // Before OnInitDialog there is no tab control, and the holdings tab is reported as selected.
    return tabs_ != nullptr ? static_cast<int>(::SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)) : kHoldingsTab;
}

void CTradeTabGridDlg::SetupColumns(int tab)
{
    // Rows go before columns, since their cells belong to the previous tab's layout. Only the grid
    // is emptied: holdingsCache stays, so FindHolding still answers while orders or deals are
    // shown.
    grid.grid.DeleteAllRows();
    grid.grid.DeleteAllColumns();
    const std::vector<std::wstring>& titles =
        tab == kOrdersTab ? OrderColumns() : tab == kDealsTab ? DealColumns() : HoldingColumns();
    for (const std::wstring& title : titles)
        grid.AddColumn(title.c_str(), ColumnWidth(title), CGridCtrl::kCellNone, kCentred, VT_BSTR, L"");
}

LRESULT CTradeTabGridDlg::OnTabChanged(LPNMHDR)
{
    // TCN_SELCHANGE is sent after the selection has moved, so this already reads the new tab. The
    // columns must be in place before a reply adds rows to them.
    const int tab = SelectedTab();
    SetupColumns(tab);
    RequestTab(tab);
    return 0;
}

void CTradeTabGridDlg::ReloadSelectedTab()
{
    RequestTab(SelectedTab());
}

void CTradeTabGridDlg::RequestTab(int tab)
{
    if (tab == kOrdersTab)
        RequestOrders();
    else if (tab == kDealsTab)
        RequestDeals();
    else
        ReloadHoldings();
}

void CTradeTabGridDlg::ReloadHoldings()
{
    // The time is noted and the index asked for even when there is no session client and the
    // holdings request below is not sent.
    lastHoldingsReload = pando::Utility::GetMilliseconds();
    if (model != nullptr)
        model->RequestIndex();
    Networking::RestApi* api = sessionGate.Client();
    if (api == nullptr)
        return;
    std::weak_ptr<int> alive = alive_;
    // The stamp is taken before the request goes out, so that OnHoldingsResult can tell whether an
    // order has made the reply stale in the meantime.
    const int stamp = figures != nullptr ? figures->Ask() : 0;
    // Cleared only once a client exists: without a session the debt stays on record.
    holdingsOwed_ = false;
    requests_->Track(api->GetStocks(
        [this, alive, stamp](int code, const std::wstring&, const std::vector<Networking::StockCollectionItem>& items) {
            if (!alive.expired())
                OnHoldingsResult(code, items, stamp);
        }), "tab holdings", [this] { ReloadHoldings(); });
}

void CTradeTabGridDlg::RequestOrders()
{
    Networking::RestApi* api = sessionGate.Client();
    if (api == nullptr)
        return;
    std::weak_ptr<int> alive = alive_;
    requests_->Track(api->GetTodayOrder(
        0, [this, alive](int code, const std::wstring&, const std::vector<Networking::OrderItem>& items) {
            // The alive test must come first, because SelectedTab() reads a member of a dialog
            // that may be gone. A failed reply leaves the rows as they are.
            if (alive.expired() || code != RESCODE_SUCCESS || SelectedTab() != kOrdersTab)
                return;
            grid.SendMessage(WM_SETREDRAW, FALSE, 0);
            grid.grid.DeleteAllRows();
            for (const Networking::OrderItem& item : items)
                AddRowOfTexts(OrderRow(item));
            grid.SendMessage(WM_SETREDRAW, TRUE, 0);
            grid.UpdateLayout();
        }), "tab orders", [this] { RequestOrders(); });
}

void CTradeTabGridDlg::RequestDeals()
{
    Networking::RestApi* api = sessionGate.Client();
    if (api == nullptr)
        return;
    std::weak_ptr<int> alive = alive_;
    requests_->Track(api->GetTodayTransaction(
        0, [this, alive](int code, const std::wstring&, const std::vector<Networking::DealedOrderItem>& items) {
            if (alive.expired() || code != RESCODE_SUCCESS || SelectedTab() != kDealsTab)
                return;
            grid.SendMessage(WM_SETREDRAW, FALSE, 0);
            grid.grid.DeleteAllRows();
            for (const Networking::DealedOrderItem& item : items)
                AddRowOfTexts(DealRow(item));
            grid.SendMessage(WM_SETREDRAW, TRUE, 0);
            grid.UpdateLayout();
        }), "tab deals", [this] { RequestDeals(); });
}

void CTradeTabGridDlg::OnHoldingsResult(int code, const std::vector<Networking::StockCollectionItem>& items,
                                        int stamp)
{
    // SelectedTab() also answers holdings when no tab control exists, so the window handle needs
    // its own test before the grid is used.
    if (code != RESCODE_SUCCESS || SelectedTab() != kHoldingsTab || m_hWnd == nullptr)
        return;
    if (figures != nullptr && !figures->Fresh(stamp)) {
        // Asked again once no order is out any more.
        if (figures->Fresh(figures->Ask()))
            ReloadHoldings();
        else
            holdingsOwed_ = true;
        return;
    }
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    grid.grid.DeleteAllRows();
    // Pointers handed out earlier by FindHolding end here.
    holdingsCache.clear();
    static const std::map<std::wstring, Core::CommodityInfo> kNoList;
    for (const HoldingRow& row : HoldingRows(items, model != nullptr ? model->commodities : kNoList)) {
        AddRowOfTexts(row.cells);
        // The code is attached to the row just added, the last one, for OnDblClick to read. A row
        // without a code gets no value, and double-clicking it does nothing.
        if (!row.code.empty())
            grid.SetRowItemValue(grid.grid.GetRowCount() - 1, ATL::CComVariant(row.code.c_str()));
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    // A code listed twice counts by its first entry, as the sell form reads
    // a holdings reply of its own.
    for (const Networking::StockCollectionItem& item : items)
        holdingsCache.try_emplace(item.collectionCode, item);
    ++holdingsGeneration;
    grid.UpdateLayout();
}

void CTradeTabGridDlg::AddRowOfTexts(const std::vector<std::wstring>& cells)
{
    // Cells are placed by position, so their order must match the column titles SetupColumns used
    // for the tab.
    const int row = grid.AddRow();
    for (size_t column = 0; column < cells.size(); ++column)
        grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(cells[column].c_str()));
}

// The pointer leads into holdingsCache and lasts until the next accepted holdings reply; an
// unknown code gives null.
const Networking::StockCollectionItem* CTradeTabGridDlg::FindHolding(const std::wstring& code) const
{
    const auto found = holdingsCache.find(code);
    return found == holdingsCache.end() ? nullptr : &found->second;
}

COLORREF CTradeTabGridDlg::GetCellTextColor(CGridCtrl* source, int id, int row, const wchar_t* columnName)
{
    if (SelectedTab() != kHoldingsTab || columnName == nullptr ||
        (std::wcscmp(columnName, kProfitColumn) != 0 && std::wcscmp(columnName, kProfitRatioColumn) != 0))
        return CGridCtrl::CListener::GetCellTextColor(source, id, row, columnName);
    // The listener is given a column title but GetCellValue needs an index. SetupColumns adds the
    // columns in HoldingColumns() order, so a title's position there is its grid column.
    const std::vector<std::wstring>& columns = HoldingColumns();
    int column = 0;
    while (column < static_cast<int>(columns.size()) && columns[static_cast<size_t>(column)] != columnName)
        ++column;
    const ATL::CComVariant value = grid.GetCellValue(row, column);
    const std::wstring text = value.vt == VT_BSTR && value.bstrVal != nullptr ? value.bstrVal : L"";
    const std::optional<uint32_t> colour = ProfitColour(text);
    return colour ? static_cast<COLORREF>(*colour) : CGridCtrl::CListener::GetCellTextColor(source, id, row, columnName);
}

void CTradeTabGridDlg::OnDblClick(CGridCtrl*, int, int row)
{
    if (SelectedTab() != kHoldingsTab)
        return;
    const ATL::CComVariant value = grid.GetRowItemValue(row);
    if (value.vt != VT_BSTR || value.bstrVal == nullptr)
        return;
    // The row's code is looked up in the cache, so a code that is not cached picks nothing.
    const Networking::StockCollectionItem* holding = FindHolding(value.bstrVal);
    if (holding != nullptr && onHoldingPicked)
        onHoldingPicked(holding->collectionCode);
}

void CTradeTabGridDlg::Layout(int width, int height)
{
    if (tabs_ == nullptr || grid.m_hWnd == nullptr)
        return;
    RECT tabRect{};
    ::GetWindowRect(tabs_, &tabRect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&tabRect), 2);
    // With width 400, height 300 and the tabs at (10, 10), the tabs end at (390, 290). If a tab
    // header is 20 high, the grid starts at 10 + 20 + 8 = 38, with left 11, width 390 - 3 - 11 =
    // 376 and height 252.
    tabRect.right = width - 10;
    tabRect.bottom = height - 10;
    ::MoveWindow(tabs_, tabRect.left, tabRect.top, tabRect.right - tabRect.left, tabRect.bottom - tabRect.top, TRUE);
    RECT item{};
    ::SendMessageW(tabs_, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const int top = tabRect.top + (item.bottom - item.top) + 8;
    ::SetWindowPos(grid.m_hWnd, HWND_TOP, tabRect.left + 1, top, tabRect.right - 3 - (tabRect.left + 1),
                   tabRect.bottom - top, 0);
}

}  // namespace Views::Trade
