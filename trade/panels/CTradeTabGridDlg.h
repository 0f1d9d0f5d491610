// Views::Trade::CTradeTabGridDlg: the tabs "持仓", "订单" and "成交" over
// one grid, under the order forms. The holdings tab doubles as the forms'
// cache of the account's holdings (the sell form reads its sellable quantity
// there); double-clicking a holding hands its code to the form. Only page 0
// of today's orders and deals is ever asked for. A reply that arrives while
// another tab is shown is dropped, so the cache keeps older data; so is a
// holdings reply that the form's order made stale (the grid then owes the
// form its holdings).
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "networking/StockCollectionItem.h"
#include "resources/resource.h"
#include "trade/panels/OrderFigureReplies.h"
#include "trade/panels/OrderPanelIds.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "windowlayer/WindowLayer.h"

namespace Core {
class MarketDataModel;
}

namespace Views::Trade {

class CTradeTabGridDlg : public ATL::CDialogImpl<CTradeTabGridDlg>,
                         public Utils::CComponentDialog<CTradeTabGridDlg, 0xFFFFFF>,
                         public CGridCtrl::CListener {
public:
    enum { IDD = IDD_TAB_GRID };
    enum Tab { kHoldingsTab = 0, kOrdersTab = 1, kDealsTab = 2 };

    CTradeTabGridDlg();
    ~CTradeTabGridDlg() override;

    // Set by the form after creation: the model (its master list prices
    // the holdings; a reload also asks the quote server for "index3") and
    // what a double-clicked holding's code goes to.
    Core::MarketDataModel* model = nullptr;
    std::function<void(const std::wstring& code)> onHoldingPicked;
    // The form's orders, which make holdings replies stale; none: never.
    const OrderFigureReplies* figures = nullptr;
    // Whether the holdings are asked as the dialog is created; a form that
    // asks its tab each time it is shown says no, or its first showing
    // would ask them twice.
    bool asksWhenCreated = true;

    CGridCtrl grid;
    std::map<std::wstring, Networking::StockCollectionItem> holdingsCache;
    // Counts the holdings replies that replaced holdingsCache.
    int holdingsGeneration = 0;
    int64_t lastHoldingsReload;
    // Every tab's request needs the session.
    SessionGate sessionGate;

    int SelectedTab() const;
    void ReloadSelectedTab();
    void ReloadHoldings();
    const Networking::StockCollectionItem* FindHolding(const std::wstring& code) const;
    // Whether a holdings reply was dropped as stale since the last request.
    bool HoldingsOwed() const { return holdingsOwed_; }
    // The session passed to another account: its queries are withdrawn.
    void CancelQueries() { requests_->CancelQueries(); }
    // The tabs' queries are kept among the form's, which asks them again
    // when their answer said the session was lost.
    void ShareRequests(PanelRequests& formRequests) { requests_ = &formRequests; }

    BEGIN_MSG_MAP(CTradeTabGridDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        NOTIFY_HANDLER_EX(IDC_TAB_GRID_TABS, TCN_SELCHANGE, OnTabChanged)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeTabGridDlg, 0xFFFFFF>)
    END_MSG_MAP()

    void Layout(int width, int height);

    // CGridCtrl::CListener
    COLORREF GetCellTextColor(CGridCtrl* grid, int id, int row, const wchar_t* columnName) override;
    void OnDblClick(CGridCtrl* grid, int id, int row) override;

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnTabChanged(LPNMHDR header);
    void SetupColumns(int tab);
    void RequestTab(int tab);
    void RequestOrders();
    void RequestDeals();
    void OnHoldingsResult(int code, const std::vector<Networking::StockCollectionItem>& items, int stamp);
    void AddRowOfTexts(const std::vector<std::wstring>& cells);

    HWND tabs_ = nullptr;
    PanelRequests ownRequests_;
    PanelRequests* requests_ = &ownRequests_;
    bool holdingsOwed_ = false;
    // Replies check it: a reply that outlives the dialog does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Views::Trade
