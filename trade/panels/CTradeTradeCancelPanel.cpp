/*
 * Lists the orders that can still be cancelled and cancels them singly or as a batch. Refresh asks
 * for the list, and OnListReply fills the grid and the orders vector in the same sequence, so a
 * row number is also an index into orders. Ticks are kept by order number instead and so survive a
 * refresh. Both cancel paths check the trading time, ask the user, send through OrderCancelsOut
 * and refresh after the replies. A batch is counted in the static pendingCancelReplies, and while
 * it runs neither the command buttons nor the row buttons start another cancel.
 */
#include "trade/panels/CTradeTradeCancelPanel.h"

#include "core/MarketDataModel.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/OrderTextFormat.h"
#include "trade/datasource/QueryRows.h"
#include "trade/panels/BatchSends.h"
#include "trade/panels/CancelListColumns.h"
#include "trade/panels/OrderCancelsOut.h"
#include "trade/panels/PanelWindow.h"
#include "ui/GridValueText.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {
namespace {

constexpr int kCentred = 1;
constexpr int kGridMargin = 15;
constexpr int kButtonMargin = 5;

// Right to left, packed against the panel's right edge.
constexpr int kCommandButtons[] = {IDC_CANCEL_CHECKED, IDC_CANCEL_FIRST, IDC_CANCEL_SELLS, IDC_CANCEL_BUYS,
                                   IDC_CANCEL_ALL};

}  // namespace

// Shared by every instance of the panel, so a batch started in one also holds back the commands of
// another.
CancelReplyCounter CTradeTradeCancelPanel::pendingCancelReplies;

CTradeTradeCancelPanel::CTradeTradeCancelPanel(TradeWindowOwner* owner) : owner_(owner) {}

// The counter is static and outlives the panel: left running, it would keep blocking cancels in
// the next panel opened.
CTradeTradeCancelPanel::~CTradeTradeCancelPanel()
{
    // The batch's replies are withdrawn with the panel: none will end it.
    if (pendingCancelReplies.Running())
        pendingCancelReplies.Start(0);
    ClosePanelWindow(requests_, m_hWnd);
}

BOOL CTradeTradeCancelPanel::OnInitDialog(HWND, LPARAM)
{
    grid.Create(m_hWnd, ChildRect(::GetDlgItem(m_hWnd, IDC_CANCEL_GRID_PLACE)), nullptr, kPanelGridStyle);
    // The check cells are flipped by OnClick, which records each change in ticks as well.
    grid.grid.flags |= CGridCtrl::kReadOnly;
    grid.grid.listener = this;
    // The column order must agree with kCheckColumn, kButtonColumn and the text columns that
    // FillRow numbers from 1.
    for (const CancelListColumn& column : kCancelListColumns)
        grid.AddColumn(column.title, column.width, column.type, kCentred, VT_BSTR, column.title);
    // Refresh sends this page number, so it is set first.
    page = 1;
    Refresh();
    return TRUE;
}

void CTradeTradeCancelPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"撤单";
    colour = Color(8);
}

void CTradeTradeCancelPanel::Refresh()
{
    // Without a client nothing is asked now; OnSessionRestored calls Refresh again if the gate
    // reports a request owed.
    Networking::RestApi* api = sessionGate_.Client();
    if (!api)
        return;
    requests_.Track(api->GetCanCancelOrder(
        page, [this](int code, const std::wstring&, const std::vector<Networking::OrderItem>& list) {
            OnListReply(code, list);
        }), "list", [this] { Refresh(); });
}

void CTradeTradeCancelPanel::OnSessionRestored()
{
    if (sessionGate_.TakeOwed())
        Refresh();
}

void CTradeTradeCancelPanel::OnListReply(int code, const std::vector<Networking::OrderItem>& list)
{
    // A failed reply leaves both the grid and orders untouched, so they still match each other.
    if (code != RESCODE_SUCCESS || grid.m_hWnd == nullptr)
        return;
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    grid.grid.DeleteAllRows();
    // Cleared and refilled together with the rows. If the two got out of step, a row's cancel
    // button would act on a different order.
    orders.clear();
    for (const Networking::OrderItem& order : list) {
        FillRow(grid.AddRow(), order);
        orders.push_back(order);
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.UpdateLayout();
    grid.Invalidate();
}

void CTradeTradeCancelPanel::FillRow(int row, const Networking::OrderItem& order)
{
    // The tick comes from the set kept by order number, so an order that moved to another row in
    // the new list keeps its tick.
    grid.SetCellValue(row, kCheckColumn, ATL::CComVariant(ticks.IsTicked(order.entrustOrderNo)));
    const DataSource::QueryRow texts = DataSource::HistoryOrderRow(order);
    // The check box takes the first column, so text 0 goes to column 1, text 1 to column 2 and so
    // on.
    for (std::size_t i = 0; i < texts.size(); ++i)
        grid.SetCellValue(row, static_cast<int>(i) + 1, ATL::CComVariant(texts[i].c_str()));
    grid.SetCellValue(row, kButtonColumn, ATL::CComVariant(L"撤单"));
}

bool CTradeTradeCancelPanel::IsRowTicked(int row) const
{
    return GridValueText::IsTicked(grid.GetCellValue(row, kCheckColumn));
}

void CTradeTradeCancelPanel::OnClick(CGridCtrl*, int, int row, int column)
{
    if (row < 0 || row >= grid.grid.GetRowCount())
        return;
    if (column == kCheckColumn) {
        // The new state is written twice: to the cell, which is what the user sees and what the
        // next click reads, and to ticks, which RowsToCancel works from. Ticking stays possible
        // while a batch runs; only the row's cancel button is held back.
        const bool ticked = !IsRowTicked(row);
        grid.SetCellValue(row, kCheckColumn, ATL::CComVariant(ticked));
        grid.grid.RedrawCell(row, kCheckColumn);
        if (row < static_cast<int>(orders.size()))
            ticks.SetTicked(orders[static_cast<std::size_t>(row)].entrustOrderNo, ticked);
    } else if (column == kButtonColumn && !pendingCancelReplies.Running()) {
        CancelOrderAt(row);
    }
}

void CTradeTradeCancelPanel::OnCommand(UINT, int id, HWND)
{
    // A batch still out holds its orders: none of them goes twice.
    if (pendingCancelReplies.Running())
        return;
    switch (id) {
    case IDC_CANCEL_CHECKED:
        CancelSelected(CancelSelection::Ticked);
        break;
    case IDC_CANCEL_ALL:
        CancelSelected(CancelSelection::All);
        break;
    case IDC_CANCEL_BUYS:
        CancelSelected(CancelSelection::Buys);
        break;
    case IDC_CANCEL_SELLS:
        CancelSelected(CancelSelection::Sells);
        break;
    case IDC_CANCEL_FIRST:
        CancelFirst();
        break;
    default:
        break;
    }
}

void CTradeTradeCancelPanel::CancelSelected(CancelSelection selection)
{
    // These are row numbers into the present orders list. With nothing selected, no question is
    // shown.
    const std::vector<int> rows = RowsToCancel(selection, orders, ticks);
    if (!rows.empty())
        CancelOrders(rows);
}

void CTradeTradeCancelPanel::CancelFirst()
{
    if (!orders.empty())
        CancelOrderAt(0);
}

bool CTradeTradeCancelPanel::CheckTradingTime()
{
    // Without an owner or a model the trading time cannot be confirmed, and the cancel is refused
    // with the same message.
    const Core::MarketDataModel* model = owner_ ? owner_->MarketData() : nullptr;
    if (model && model->IsTradingTime())
        return true;
    ATL::RunMessageBox(m_hWnd, L"非交易时间不能撤单", L"", MB_OK);
    return false;
}

void CTradeTradeCancelPanel::CancelOrderAt(int row)
{
    if (!CheckTradingTime())
        return;
    if (row < 0 || row >= static_cast<int>(orders.size()))
        return;
    // A copy, not a reference: the message box runs its own message loop, so a list reply can
    // clear and refill orders while the question is open.
    const Networking::OrderItem order = orders[static_cast<std::size_t>(row)];
    // Its cancel still out, the order is neither asked about nor sent again.
    if (OrderCancelsOut::Out(order))
        return;
    const std::wstring question = L"是否确定撤销订单" + order.entrustOrderNo + L"？";
    if (ATL::RunMessageBox(m_hWnd, question.c_str(), L"确认撤销", MB_YESNO) != IDYES)
        return;
    // The reply unticks the order it cancelled, wherever the list has moved
    // it since.
    const std::wstring orderNo = order.entrustOrderNo;
    // A single cancel disables no buttons. A second one for the same order is stopped by the
    // OrderCancelsOut::Out test above.
    requests_.TrackAction(OrderCancelsOut::Send(order,
                                                [this, orderNo](int code, const std::wstring& message) {
                                                    OnCancelReply(code, message, orderNo);
                                                }),
                          PanelRequests::kLocksNothing);
}

void CTradeTradeCancelPanel::OnCancelReply(int code, const std::wstring& message, const std::wstring& orderNo)
{
    const bool cancelled = code == RESCODE_SUCCESS;
    ATL::RunMessageBox(m_hWnd, message.c_str(), cancelled ? L"撤销成功" : L"消息", MB_OK);
    if (cancelled)
        ticks.SetTicked(orderNo, false);
    // The list is asked again after a refusal too, since the order may have changed state. The
    // order's tick is then still set.
    Refresh();
}

void CTradeTradeCancelPanel::CancelOrders(const std::vector<int>& rows)
{
    if (!CheckTradingTime())
        return;
    // The orders the question names: a list that comes while it is up must
    // not turn the rows into other orders.
    const std::vector<Networking::OrderItem> batch = OrdersToCancel(rows);
    if (batch.empty())
        return;
    const std::wstring question = FormatOrderText(L"将要撤销%d个订单，是否确定？", static_cast<int>(batch.size()));
    if (ATL::RunMessageBox(m_hWnd, question.c_str(), L"确认撤销", MB_YESNO) != IDYES)
        return;
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    // Disabled before the first send, so the buttons are already locked when replies begin to
    // arrive.
    EnableCommands(false);
    // An order cancelled elsewhere while the question was up does not go
    // (its send returns 0) and is not waited for.
    const int answered = SendBatch(pendingCancelReplies, batch, [this](const Networking::OrderItem& order) {
        // Each order is unticked by its own successful reply: a refused one
        // stays ticked for another try.
        const std::wstring orderNo = order.entrustOrderNo;
        const int requestId = OrderCancelsOut::Send(order, [this, orderNo](int code, const std::wstring& message) {
            OnBatchCancelReply(code, message, orderNo);
        });
        requests_.TrackAction(requestId, kCommandsGroup);
        return requestId;
    });
    // With no reply to wait for, OnBatchCancelReply will not run, so the cursor and the buttons
    // are restored here.
    if (answered == 0) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        EnableCommands(true);
    }
}

// The rows' orders, each order number once, without those whose cancel is
// still out.
std::vector<Networking::OrderItem> CTradeTradeCancelPanel::OrdersToCancel(const std::vector<int>& rows) const
{
    std::vector<Networking::OrderItem> chosen;
    for (const int row : rows) {
        // The bounds test drops row numbers that have no order behind them.
        if (row >= 0 && row < static_cast<int>(orders.size()) &&
            !OrderCancelsOut::Out(orders[static_cast<std::size_t>(row)]))
            chosen.push_back(orders[static_cast<std::size_t>(row)]);
    }
    return OncePerKey(chosen, [](const Networking::OrderItem& order) { return order.entrustOrderNo; });
}

void CTradeTradeCancelPanel::OnBatchCancelReply(int code, const std::wstring& message, const std::wstring& orderNo)
{
    const bool cancelled = code == RESCODE_SUCCESS;
    if (cancelled)
        ticks.SetTicked(orderNo, false);
    // Replies before the last one stop here. With three orders out, the first two only update the
    // count and their ticks; the third restores the cursor and the buttons, shows one report for
    // the batch and refreshes the list.
    if (!pendingCancelReplies.OnReply(cancelled, message))
        return;
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    EnableCommands(true);
    ATL::RunMessageBox(m_hWnd, pendingCancelReplies.Report().c_str(), L"消息", MB_OK);
    Refresh();
}

void CTradeTradeCancelPanel::EnableCommands(bool enable)
{
    // Disabling is unconditional, but enabling waits until MayFree allows the command group to be
    // released.
    if (enable && !MayFree(kCommandsGroup))
        return;
    for (const int id : kCommandButtons)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

RECT CTradeTradeCancelPanel::ChildRect(HWND child) const
{
    return RectInParent(m_hWnd, child);
}

void CTradeTradeCancelPanel::Layout(int cx, int cy)
{
    if (grid.m_hWnd == nullptr)
        return;
    // The grid keeps its top left corner and stretches: at left 15 and cx 600 its width becomes
    // 600 - 15 - 15 = 570.
    const RECT place = ChildRect(grid.m_hWnd);
    ::MoveWindow(grid.m_hWnd, place.left, place.top, cx - kGridMargin - place.left, cy - kGridMargin - place.top,
                 TRUE);
    // Only the horizontal position of a button changes. With cx 600 the first button ends at 595;
    // if it is 80 wide it starts at 515, and the next one ends at 595 - 80 - 5 = 510.
    int right = cx - kButtonMargin;
    for (const int id : kCommandButtons) {
        HWND button = ::GetDlgItem(m_hWnd, id);
        const RECT rect = ChildRect(button);
        const int width = rect.right - rect.left;
        ::MoveWindow(button, right - width, rect.top, width, rect.bottom - rect.top, TRUE);
        right = right - width - kButtonMargin;
    }
}

std::vector<AccountControl> CTradeTradeCancelPanel::AccountControls()
{
    // The grid is the control that shows account data; ForgetAccountState drops the orders and
    // ticks held behind it.
    return {AccountControl::Grid(grid)};
}

// "撤单" takes its orders from these, and the ticks name orders of the
// account that ticked them: another account may hold orders of the same
// numbers.
void CTradeTradeCancelPanel::ForgetAccountState()
{
    orders.clear();
    ticks = OrderTickSet{};
}

}  // namespace Views::Trade
