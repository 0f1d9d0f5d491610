// Views::Trade::CTradeOrderSummaryDlg: the five-level order book beside the
// order forms, over the form's hidden placeholder. It shows the current
// commodity's asks and bids, the last price, the change ratio and the limit
// prices coloured against the previous close, keeps the best bid and ask for
// the forms' default price, and sends WM_PRICE_PICKED (with a pointer to the
// price, valid during the call) to its parent when a price is double-clicked.
// A price under the mouse is highlighted.
#pragma once

#include <windows.h>

#include <set>

#include "resources/resource.h"
#include "trade/OrderBookTexts.h"
#include "trade/panels/OrderPanelIds.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Core {
class MarketDataModel;
}

namespace Views::Trade {

// From an order-book box to its order form: lParam points to the double.
inline constexpr UINT WM_PRICE_PICKED = WM_USER + 1000;

class CTradeOrderSummaryDlg : public ATL::CDialogImpl<CTradeOrderSummaryDlg>,
                              public Utils::CComponentDialog<CTradeOrderSummaryDlg, 0xFFFFFF> {
public:
    enum { IDD = IDD_ORDER_SUMMARY };

    CTradeOrderSummaryDlg();
    ~CTradeOrderSummaryDlg() override;

    // The box updates only once the model is set.
    const Core::MarketDataModel* model = nullptr;
    double bestBid = 0;
    double bestAsk = 0;
    double limitUp = 0;
    double limitDown = 0;

    // The current commodity's book and detail.
    void Update();
    // Every level "-", the prices 0.
    void Reset();

    BEGIN_MSG_MAP(CTradeOrderSummaryDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_CODE_HANDLER(STN_DBLCLK, OnPriceDblClick)
        MSG_WM_SETCURSOR(OnSetCursor)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeOrderSummaryDlg, 0xFFFFFF>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnPriceDblClick(WORD code, WORD id, HWND control, BOOL& handled);
    BOOL OnSetCursor(HWND window, UINT hitTest, UINT message);
    void Show(const OrderBookView& view);
    void SetText(int id, const std::wstring& text, COLORREF colour);
    void RestoreHovered();

    std::set<int> clickable_;
    int hovered_ = 0;
    COLORREF hoveredBack_ = 0xFFFFFF;
    HBRUSH hoverBrush_;
};

}  // namespace Views::Trade
