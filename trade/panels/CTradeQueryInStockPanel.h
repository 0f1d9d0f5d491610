// Views::Trade::CTradeQueryInStockPanel: the investor's money and goods
// (panel 31, "资金持仓"). A funds grid with one row of balances and a
// holdings grid with one row per holding, valued at the master list's
// latest price, and a "合计" row; floating profits are red or green by sign.
// It asks for nothing while the web service client holds no session.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "networking/StockCollectionItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/TradeWindowIds.h"
#include "trade/TradeWindowOwner.h"
#include "trade/panels/FundsHoldingsBook.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kWhitePanelBackground = 0xFFFFFF;

class CTradeQueryInStockPanel : public ATL::CDialogImpl<CTradeQueryInStockPanel>,
                                public WTL::CWinDataExchange<CTradeQueryInStockPanel>,
                                public Utils::CComponentDialog<CTradeQueryInStockPanel, kWhitePanelBackground>,
                                public Utils::CColorTable,
                                public CTradePanel<CTradeQueryInStockPanel>,
                                public CGridCtrl::CListener {
public:
    enum { IDD = IDD_FUNDS_HOLDINGS_PANEL };

    explicit CTradeQueryInStockPanel(TradeWindowOwner* owner);
    ~CTradeQueryInStockPanel() override;

    CGridCtrl fundsGrid;
    CGridCtrl holdingsGrid;
    FundsHoldingsBook book;

    // CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    void Refresh() override;
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    // CGridCtrl::CListener
    COLORREF GetCellTextColor(CGridCtrl* grid, int id, int row, const wchar_t* columnName) override;

    void Layout(int cx, int cy);

    // The replies, also called by tests.
    void OnCashReply(int code, const FundsFigures& funds);
    void OnStocksReply(int code, const std::vector<Networking::StockCollectionItem>& holdings);

    BEGIN_MSG_MAP(CTradeQueryInStockPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_FUNDS_REFRESH, OnRefreshButton)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeQueryInStockPanel, kWhitePanelBackground>)
    END_MSG_MAP()

private:
    void RequestFunds();
    void RequestHoldings();
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    // The panel's "刷新" is the trade window's: one reload limit for both.
    void OnRefreshButton(UINT, int, HWND);
    void CreateGrid(CGridCtrl& grid, int placeholder, const wchar_t* const* titles, std::size_t count);
    RECT PlaceholderRect(int id) const;
    LatestPriceLookup PriceLookup() const;

    TradeWindowOwner* owner_;
    // Replies that arrive after the panel is gone find it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    SessionGate sessionGate_;
};

}  // namespace Views::Trade
