// Views::Trade::CTradeQueryTodaysOrderPanel<0>: today's orders (panel 32,
// "当日订单"), with "撤单" for the selected order; <1>: today's deals
// (panel 33, "当日成交"). A page at a time; a failed list changes nothing.
// Withdrawing an order here asks about it but makes no trading-time test;
// an order whose cancel is still out (OrderCancelsOut) is not withdrawn again.
#pragma once

#include <windows.h>

#include <string>
#include <type_traits>
#include <vector>

#include "networking/DealedOrderItem.h"
#include "networking/OrderItem.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/datasource/QueryGrid.h"
#include "trade/datasource/QueryRows.h"
#include "trade/panels/CancelPanelIds.h"
#include "trade/panels/OrderCancelsOut.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "trade/panels/PanelWindow.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "ui/CPagedPanel.h"
#include "windowlayer/MessageBoxes.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kTodaysPanelBackground = 0xFFFFFF;

// OnInitDialog builds the grid and calls Refresh, whose reply fills the grid through OnOrdersReply
// or OnDealsReply. Both instantiations share one dialog resource; kOrders picks the request, the
// columns and whether the cancel button is of use.
template <int deals>
class CTradeQueryTodaysOrderPanel
    : public ATL::CDialogImpl<CTradeQueryTodaysOrderPanel<deals>>,
      public Utils::CComponentDialog<CTradeQueryTodaysOrderPanel<deals>, kTodaysPanelBackground>,
      public Utils::CColorTable,
      public CTradePanel<CTradeQueryTodaysOrderPanel<deals>>,
      public CGridCtrl::CListener,
      public Utils::CPagedPanel<CTradeQueryTodaysOrderPanel<deals>> {
    // The choices below test only deals == 0, so without this a value such as 2 would quietly
    // behave as the deals panel.
    static_assert(deals == 0 || deals == 1);
    using Component = Utils::CComponentDialog<CTradeQueryTodaysOrderPanel<deals>, kTodaysPanelBackground>;
    using Paged = Utils::CPagedPanel<CTradeQueryTodaysOrderPanel<deals>>;
    static constexpr bool kOrders = deals == 0;

public:
    enum { IDD = IDD_TODAYS_ORDERS_PANEL };
    static constexpr int kGridMargin = 15;
    static constexpr int kButtonMargin = 5;

    CGridCtrl grid;
    // Today's orders: element i is the order of grid row i (deals keep none).
    std::vector<Networking::OrderItem> orders;

    CTradeQueryTodaysOrderPanel() = default;
    ~CTradeQueryTodaysOrderPanel() override
    {
        // Called in this destructor's body, while the grid and orders that replies reach through
        // their captured this still exist.
        ClosePanelWindow(requests_, this->m_hWnd);
    }

    // CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override
    {
        text = kOrders ? L"当日订单" : L"当日成交";
        colour = this->Color(8);
    }

    bool LoadsWhenCreated() const override { return true; }

    void Refresh() override
    {
        // Without a client nothing is sent here; OnSessionRestored repeats the refresh when the
        // gate reports one owed.
        Networking::RestApi* api = sessionGate_.Client();
        if (api == nullptr)
            return;
        if constexpr (kOrders) {
            // The page is read when the request goes out, so a repeat through the last lambda asks
            // for the page current by then, not the one first asked for.
            requests_.Track(api->GetTodayOrder(
                this->page, [this](int code, const std::wstring&, const std::vector<Networking::OrderItem>& list) {
                    OnOrdersReply(code, list);
                }), "list", [this] { Refresh(); });
        } else {
            requests_.Track(api->GetTodayTransaction(
                this->page,
                [this](int code, const std::wstring&, const std::vector<Networking::DealedOrderItem>& list) {
                    OnDealsReply(code, list);
                }), "list", [this] { Refresh(); });
        }
    }

    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override
    {
        if (sessionGate_.TakeOwed())
            Refresh();
    }

    // CGridCtrl::CListener
    void OnDblClick(CGridCtrl*, int, int) override {}

    void OnOrdersReply(int code, const std::vector<Networking::OrderItem>& list)
    {
        // A failed reply, or one that finds no grid window, returns before either the rows or
        // orders change, so the two still match.
        if (code != RESCODE_SUCCESS || grid.m_hWnd == nullptr)
            return;
        std::vector<DataSource::QueryRow> rows;
        rows.reserve(list.size());
        for (const Networking::OrderItem& order : list)
            rows.push_back(DataSource::HistoryOrderRow(order));
        DataSource::ShowQueryRows(grid, rows);
        // Copied from the list that gave the rows, in the same order, so that orders[i] belongs to
        // row i. CancelOrderAt relies on this: filtering or sorting the rows alone would make it
        // withdraw a different order.
        orders = list;
    }

    void OnDealsReply(int code, const std::vector<Networking::DealedOrderItem>& list)
    {
        if (code != RESCODE_SUCCESS || grid.m_hWnd == nullptr)
            return;
        std::vector<DataSource::QueryRow> rows;
        rows.reserve(list.size());
        for (const Networking::DealedOrderItem& deal : list)
            rows.push_back(DataSource::HistoryDealRow(deal));
        DataSource::ShowQueryRows(grid, rows);
    }

    // Today's orders: withdraws the order of the row after a question.
    void CancelOrderAt(int row)
    {
        // The row may be no selection or may lie past a shorter new list: with 3 orders, rows 0 to
        // 2 pass, while -1 and 3 return.
        if (row < 0 || row >= static_cast<int>(orders.size()))
            return;
        // A copy, not a reference: the message box below runs a message loop, in which a list
        // reply can replace orders before the user answers.
        const Networking::OrderItem order = orders[static_cast<std::size_t>(row)];
        // Its cancel still out, the order is neither asked about nor sent again.
        if (OrderCancelsOut::Out(order))
            return;
        const std::wstring question = L"是否确定撤销订单" + order.entrustOrderNo + L"？";
        if (ATL::RunMessageBox(this->m_hWnd, question.c_str(), L"确认撤销", MB_YESNO) != IDYES)
            return;
        // No group of controls is locked while the cancel is out; a repeat is stopped per order by
        // the Out test above.
        requests_.TrackAction(OrderCancelsOut::Send(order,
                                                    [this](int code, const std::wstring& message) {
                                                        OnCancelReply(code, message);
                                                    }),
                              PanelRequests::kLocksNothing);
    }

    void OnCancelReply(int code, const std::wstring& message)
    {
        // The code only picks the caption. The list is asked for again after a failure as well, so
        // the grid catches up with the order's state either way.
        ATL::RunMessageBox(this->m_hWnd, message.c_str(), code == RESCODE_SUCCESS ? L"撤销成功" : L"错误", MB_OK);
        Refresh();
    }

    void Layout(int cx, int cy)
    {
        if (grid.m_hWnd == nullptr)
            return;
        // The grid keeps its top left corner and its other edges follow the panel: with cx 800 and
        // left 15 the width is 800 - 15 - 15 = 770.
        const RECT place = ChildRect(grid.m_hWnd);
        ::MoveWindow(grid.m_hWnd, place.left, place.top, cx - kGridMargin - place.left,
                     cy - kGridMargin - place.top, TRUE);
        if constexpr (kOrders) {
            HWND button = ::GetDlgItem(this->m_hWnd, IDC_TODAYS_CANCEL);
            const RECT rect = ChildRect(button);
            // The button keeps its size and top and follows the right edge: with cx 800 and a
            // width of 80 its left is 800 - 5 - 80 = 715.
            const int width = rect.right - rect.left;
            ::MoveWindow(button, cx - kButtonMargin - width, rect.top, width, rect.bottom - rect.top, TRUE);
        }
    }

    BEGIN_MSG_MAP(CTradeQueryTodaysOrderPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_TODAYS_CANCEL, OnCancelButton)
        CHAIN_MSG_MAP(Component)
        CHAIN_MSG_MAP(Paged)
    END_MSG_MAP()

private:
    using CTradePanelBase::requests_;

    // The grid is the control here that shows account data. Its companion below empties orders,
    // after which CancelOrderAt refuses every row.
    std::vector<AccountControl> AccountControls() override { return {AccountControl::Grid(grid)}; }
    // "撤单" takes its order from these.
    void ForgetAccountState() override { orders.clear(); }
    SessionGate sessionGate_;

    BOOL OnInitDialog(HWND, LPARAM)
    {
        // The dialog's placeholder control gives the grid its starting rectangle; Layout stretches
        // it from there.
        grid.Create(this->m_hWnd, ChildRect(::GetDlgItem(this->m_hWnd, IDC_TODAYS_GRID_PLACE)), nullptr,
                    kPanelGridStyle);
        grid.grid.listener = this;
        DataSource::AddQueryColumns(grid, kOrders ? DataSource::HistoryOrderColumns()
                                                  : DataSource::HistoryDealColumns());
        if constexpr (!kOrders)
            ::ShowWindow(::GetDlgItem(this->m_hWnd, IDC_TODAYS_CANCEL), SW_HIDE);
        // Set before Refresh, which sends this page number. The grid and its columns already
        // exist, as the reply handlers drop an answer that finds no grid.
        this->page = 1;
        Refresh();
        return TRUE;
    }

    void OnCancelButton(UINT, int, HWND)
    {
        // The deals panel hides the button and keeps no orders, so for it the command does
        // nothing.
        if constexpr (kOrders)
            CancelOrderAt(grid.grid.selectedRow);
    }

    RECT ChildRect(HWND child) const
    {
        return RectInParent(this->m_hWnd, child);
    }
};

}  // namespace Views::Trade
