// Views::Trade::CTradeTradeCancelPanel: the investor's cancellable orders
// (panel 15, "撤单"), a page at a time, with a check box per order and a
// "撤单" button per row. One order is withdrawn after a question about it;
// "批量撤单", "全撤", "撤买" and "撤卖" withdraw their rows after one question
// for the batch, one request per order in row order (rows of one order
// number go once), and report when the replies of the requests that went
// are in: "操作完成", or how many went through and why the first refused
// one did not. Every command with rows to act on first makes
// sure the market is in a trading session. An order whose cancel is still
// out (OrderCancelsOut) is neither asked about nor sent again: a single
// cancel of it does nothing, a batch leaves it out.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "networking/OrderItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/TradeWindowOwner.h"
#include "trade/panels/CancelPanelIds.h"
#include "trade/panels/CancelReplyCounter.h"
#include "trade/panels/CancelSelection.h"
#include "trade/panels/OrderTickSet.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "ui/CPagedPanel.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kCancelPanelBackground = 0xFFFFFF;

class CTradeTradeCancelPanel : public ATL::CDialogImpl<CTradeTradeCancelPanel>,
                               public Utils::CComponentDialog<CTradeTradeCancelPanel, kCancelPanelBackground>,
                               public Utils::CColorTable,
                               public CTradePanel<CTradeTradeCancelPanel>,
                               public CGridCtrl::CListener,
                               public Utils::CPagedPanel<CTradeTradeCancelPanel> {
    using Component = Utils::CComponentDialog<CTradeTradeCancelPanel, kCancelPanelBackground>;
    using Paged = Utils::CPagedPanel<CTradeTradeCancelPanel>;

public:
    enum { IDD = IDD_CANCEL_PANEL };
    static constexpr int kCheckColumn = 0;
    static constexpr int kDirectionColumn = 6;
    static constexpr int kButtonColumn = 13;
    // The command buttons, locked while a batch of cancels is out.
    static constexpr int kCommandsGroup = 0;

    explicit CTradeTradeCancelPanel(TradeWindowOwner* owner);
    ~CTradeTradeCancelPanel() override;

    CGridCtrl grid;
    // The orders shown, element i being the order of grid row i.
    std::vector<Networking::OrderItem> orders;
    OrderTickSet ticks;
    // Replies still expected from the last confirmed batch (one count for
    // the whole program, as there is one cancel list).
    static CancelReplyCounter pendingCancelReplies;

    // CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    void Refresh() override;
    bool LoadsWhenCreated() const override { return true; }
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    // CGridCtrl::CListener
    void OnClick(CGridCtrl* grid, int id, int row, int column) override;
    void OnDblClick(CGridCtrl*, int, int) override {}

    // The commands.
    void CancelSelected(CancelSelection selection);
    void CancelFirst();
    void CancelOrderAt(int row);
    void CancelOrders(const std::vector<int>& rows);

    // The replies.
    void OnListReply(int code, const std::vector<Networking::OrderItem>& list);
    void OnCancelReply(int code, const std::wstring& message, const std::wstring& orderNo);
    void OnBatchCancelReply(int code, const std::wstring& message, const std::wstring& orderNo);

    void Layout(int cx, int cy);

    BEGIN_MSG_MAP(CTradeTradeCancelPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_CANCEL_CHECKED, OnCommand)
        COMMAND_ID_HANDLER_EX(IDC_CANCEL_FIRST, OnCommand)
        COMMAND_ID_HANDLER_EX(IDC_CANCEL_ALL, OnCommand)
        COMMAND_ID_HANDLER_EX(IDC_CANCEL_BUYS, OnCommand)
        COMMAND_ID_HANDLER_EX(IDC_CANCEL_SELLS, OnCommand)
        CHAIN_MSG_MAP(Component)
        CHAIN_MSG_MAP(Paged)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnCommand(UINT, int id, HWND);
    bool CheckTradingTime();
    std::vector<Networking::OrderItem> OrdersToCancel(const std::vector<int>& rows) const;
    void FillRow(int row, const Networking::OrderItem& order);
    bool IsRowTicked(int row) const;
    RECT ChildRect(HWND child) const;
    void EnableCommands(bool enable);

    TradeWindowOwner* owner_;
    SessionGate sessionGate_;
};

}  // namespace Views::Trade
