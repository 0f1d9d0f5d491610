/*
 * Fills a funds grid and a holdings grid from two separate web service replies. Refresh asks for
 * the funds, the market index and the holdings. Each reply puts its figures into book, the state
 * the two share, and writes its own grid; the holdings reply also rewrites the total assets in the
 * funds row. Prices come from the owner's market data model through a lookup handed to book. The
 * request lambdas check alive_ before they touch the panel.
 */
#include "trade/panels/CTradeQueryInStockPanel.h"

#include "core/MarketDataModel.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/panels/PanelWindow.h"

namespace Views::Trade {
namespace {

constexpr int kColumnWidth = 100;
constexpr int kCentred = 1;
constexpr int kRightMargin = 15;
constexpr int kButtonMargin = 5;
constexpr double kFundsShare = 0.4;

// Takes a pointer and a count because the two grids have cell arrays of their own types. Cell i
// goes to column i, so the cells must follow the order of the column titles, and the row must
// already exist.
void SetRowCells(CGridCtrl& grid, int row, const std::wstring* cells, std::size_t count)
{
    for (std::size_t column = 0; column < count; ++column)
        grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(cells[column].c_str()));
}

}  // namespace

// The owner may be null: Refresh then skips the index and PriceLookup finds no prices.
CTradeQueryInStockPanel::CTradeQueryInStockPanel(TradeWindowOwner* owner) : owner_(owner) {}

// The replies test whether alive_ has expired, which happens when the last shared pointer goes
// with the members.
CTradeQueryInStockPanel::~CTradeQueryInStockPanel()
{
    *alive_ = false;
}

BOOL CTradeQueryInStockPanel::OnInitDialog(HWND, LPARAM)
{
    CreateGrid(fundsGrid, IDC_FUNDS_GRID_PLACE, kFundsColumns.data(), kFundsColumns.size());
    CreateGrid(holdingsGrid, IDC_HOLDINGS_GRID_PLACE, kHoldingsColumns.data(), kHoldingsColumns.size());
    // Only the holdings grid needs the listener, as GetCellTextColor colours no other.
    holdingsGrid.grid.listener = this;
    const Networking::RestApi* api = Networking::RestApi::Instance();
    if (api && api->HoldsSession())
        Refresh();
    return TRUE;
}

void CTradeQueryInStockPanel::CreateGrid(CGridCtrl& grid, int placeholder, const wchar_t* const* titles,
                                         std::size_t count)
{
    const RECT rect = PlaceholderRect(placeholder);
    grid.Create(m_hWnd, rect, nullptr, kPanelGridStyle);
    // The title is also passed as the last argument. GetCellTextColor picks out profit columns by
    // name, so check IsProfitColumn when a title changes.
    for (std::size_t i = 0; i < count; ++i)
        grid.AddColumn(titles[i], kColumnWidth, CGridCtrl::kCellNone, kCentred, VT_BSTR, titles[i]);
}

RECT CTradeQueryInStockPanel::PlaceholderRect(int id) const
{
    return RectInParent(m_hWnd, ::GetDlgItem(m_hWnd, id));
}

void CTradeQueryInStockPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"资金持仓";
    colour = Color(8);
}

// Imitates a click on the trade window's own button: WM_COMMAND with BN_CLICKED and that button's
// handle. SendMessage returns once the trade window has handled it.
void CTradeQueryInStockPanel::OnRefreshButton(UINT, int, HWND)
{
    HWND tradeWindow = ::GetParent(m_hWnd);
    if (tradeWindow == nullptr)
        return;
    ::SendMessageW(tradeWindow, WM_COMMAND, MAKEWPARAM(IDC_TRADE_REFRESH, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(tradeWindow, IDC_TRADE_REFRESH)));
}

void CTradeQueryInStockPanel::Refresh()
{
    // Checked here as well as in the two requests, so that the index is not asked for without a
    // client either.
    if (sessionGate_.Client() == nullptr)
        return;
    RequestFunds();
    if (Core::MarketDataModel* model = owner_ ? owner_->MarketData() : nullptr)
        model->RequestIndex();
    RequestHoldings();
}

// Kept apart from Refresh so that repeating the funds request does not ask for the index and
// holdings again.
void CTradeQueryInStockPanel::RequestFunds()
{
    Networking::RestApi* api = sessionGate_.Client();
    if (!api)
        return;
    std::weak_ptr<bool> alive = alive_;
    requests_.Track(api->GetCash([this, alive](int code, const std::wstring&, double available, double total,
                                               double exchange, double lock, double) {
        if (!alive.expired())
            OnCashReply(code, FundsFigures{available, total, exchange, lock});
    }), "funds", [this] { RequestFunds(); });
}

void CTradeQueryInStockPanel::RequestHoldings()
{
    Networking::RestApi* api = sessionGate_.Client();
    if (!api)
        return;
    std::weak_ptr<bool> alive = alive_;
    requests_.Track(api->GetStocks(
        [this, alive](int code, const std::wstring&, const std::vector<Networking::StockCollectionItem>& items) {
            if (!alive.expired())
                OnStocksReply(code, items);
        }), "holdings", [this] { RequestHoldings(); });
}

void CTradeQueryInStockPanel::OnSessionRestored()
{
    // One Refresh covers both requests, whichever of them was held back.
    if (sessionGate_.TakeOwed())
        Refresh();
}

void CTradeQueryInStockPanel::OnCashReply(int code, const FundsFigures& funds)
{
    // Tested before book is touched, so a failed reply changes neither the figures nor the grid.
    if (code != RESCODE_SUCCESS || !fundsGrid.m_hWnd)
        return;
    const FundsCells cells = book.ApplyFunds(funds);
    fundsGrid.SendMessage(WM_SETREDRAW, FALSE, 0);
    // The first reply adds the row and later ones overwrite it, which keeps the grid at one row.
    const int row = fundsGrid.grid.GetRowCount() > 0 ? 0 : fundsGrid.AddRow();
    SetRowCells(fundsGrid, row, cells.data(), cells.size());
    fundsGrid.SendMessage(WM_SETREDRAW, TRUE, 0);
    fundsGrid.Invalidate();
}

LatestPriceLookup CTradeQueryInStockPanel::PriceLookup() const
{
    // The lookup keeps this plain pointer, so it must not outlive the model.
    const Core::MarketDataModel* model = owner_ ? owner_->MarketData() : nullptr;
    return [model](const std::wstring& code) -> std::optional<double> {
        const Core::CommodityInfo* info = model ? model->FindCommodity(code) : nullptr;
        // An empty result means that no price is known, which book can tell from a price of 0.
        if (!info)
            return std::nullopt;
        return info->lastPrice();
    };
}

void CTradeQueryInStockPanel::OnStocksReply(int code, const std::vector<Networking::StockCollectionItem>& holdings)
{
    if (code != RESCODE_SUCCESS || !holdingsGrid.m_hWnd)
        return;
    const std::vector<HoldingsRow> rows = book.ApplyHoldings(holdings, PriceLookup());
    holdingsGrid.SendMessage(WM_SETREDRAW, FALSE, 0);
    holdingsGrid.grid.DeleteAllRows();
    for (const HoldingsRow& content : rows) {
        const int row = holdingsGrid.AddRow();
        SetRowCells(holdingsGrid, row, content.cells.data(), content.cells.size());
        // Rows without a profit keep an empty value, which GetCellTextColor treats as 0.
        if (content.profit)
            holdingsGrid.SetRowItemValue(row, ATL::CComVariant(*content.profit));
    }
    holdingsGrid.SendMessage(WM_SETREDRAW, TRUE, 0);
    holdingsGrid.Invalidate();
    // The total depends on the holdings just applied. If they arrive before the funds there is no
    // row yet, and OnCashReply later writes it whole from the same book.
    if (fundsGrid.m_hWnd && fundsGrid.grid.GetRowCount() > 0)
        fundsGrid.SetCellValue(0, 3, ATL::CComVariant(book.TotalAssetsText().c_str()));
}

COLORREF CTradeQueryInStockPanel::GetCellTextColor(CGridCtrl* grid, int, int row, const wchar_t* columnName)
{
    if (grid != &holdingsGrid || !columnName || !IsProfitColumn(columnName))
        return CGridCtrl::kDefaultColor;
    ATL::CComVariant value = holdingsGrid.GetRowItemValue(row);
    double profit = 0;
    // Converted in place to a double; an empty or unconvertible value leaves the profit at 0.
    if (value.vt != VT_EMPTY && SUCCEEDED(::VariantChangeType(&value, &value, 0, VT_R8)))
        profit = value.dblVal;
    const uint32_t colour = ProfitColour(profit);
    // The book's default colour is a marker of its own and has to be translated into the grid's.
    return colour == kProfitDefaultColour ? CGridCtrl::kDefaultColor : static_cast<COLORREF>(colour);
}

void CTradeQueryInStockPanel::Layout(int cx, int cy)
{
    if (!fundsGrid.m_hWnd || !holdingsGrid.m_hWnd)
        return;
    RECT funds{};
    ::GetWindowRect(fundsGrid.m_hWnd, &funds);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&funds), 2);
    const int right = cx - kRightMargin;
    // The funds grid ends at 40% of the height, rounded down: cy = 501 gives 200.4, so 200.
    const int fundsBottom = static_cast<int>(cy * kFundsShare);
    ::MoveWindow(fundsGrid.m_hWnd, funds.left, funds.top, right - funds.left, fundsBottom - funds.top, TRUE);
    // The grids overlap by one pixel. With fundsBottom = 200 the holdings start at 199 and take
    // the remaining 501 - 199 = 302, down to the panel's lower edge.
    const int holdingsTop = fundsBottom - 1;
    ::MoveWindow(holdingsGrid.m_hWnd, funds.left, holdingsTop, right - funds.left, cy - holdingsTop, TRUE);

    HWND button = ::GetDlgItem(m_hWnd, IDC_FUNDS_REFRESH);
    RECT place{};
    ::GetWindowRect(button, &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    // The button keeps its size and top, and its right edge stays 5 from the panel's. With cx =
    // 600 and a width of 60 its left edge is 535.
    const int width = place.right - place.left;
    ::MoveWindow(button, cx - kButtonMargin - width, place.top, width, place.bottom - place.top, TRUE);
}

std::vector<AccountControl> CTradeQueryInStockPanel::AccountControls()
{
    return {AccountControl::Grid(fundsGrid), AccountControl::Grid(holdingsGrid)};
}

// "资产总值" adds the market value to the balance: neither may be the
// previous account's.
void CTradeQueryInStockPanel::ForgetAccountState()
{
    // Replacing the whole book drops funds and holdings together, so it does not matter which
    // reply comes first for the next account.
    book = FundsHoldingsBook{};
}

}  // namespace Views::Trade
