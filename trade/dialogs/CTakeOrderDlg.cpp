/*
 * Shows listed orders page by page and hands a chosen one to CTakeOrderConfirmDlg. RequestPage
 * clears the page held by the model and asks for another; the reply is not delivered here but
 * noticed by OnTimer, which polls the model once a second. ShowPage then copies the orders into
 * shownOrders and rebuilds the grid, so that a grid row is also an index into that copy. A double
 * click and the OK button both end in TakeRow.
 */
#include "trade/dialogs/CTakeOrderDlg.h"

#include <ctime>

#include "core/MarketDataModel.h"
#include "trade/OrderTextFormat.h"
#include "trade/dialogs/CTakeOrderConfirmDlg.h"
#include "ui/CColorTable.h"

namespace Dialogs {

namespace {

constexpr int kCentred = 1;
constexpr UINT kRefreshMs = 1000;

struct Column {
    const wchar_t* title;
    int width;
};
// ShowPage fills its cells by position, so the order and number of these columns must match its
// array.
constexpr Column kColumns[] = {{L"商品代码", 100}, {L"商品名称", 100}, {L"挂单价格", 100},
                               {L"数量", 100},     {L"方向", 51},      {L"操作", 50}};

}  // namespace

// The model is held by reference and must outlive the dialog.
CTakeOrderDlg::CTakeOrderDlg(Core::MarketDataModel& model, std::wstring code, int kind)
    : model_(model), code_(std::move(code)), kind_(kind)
{
}

CTakeOrderDlg::~CTakeOrderDlg() = default;

BOOL CTakeOrderDlg::OnInitDialog(HWND, LPARAM)
{
    SetWindowText(Views::Trade::TakeOrderCaption(kind_).c_str());
    SetDlgItemText(IDC_TAKE_LIST_PRICE_FROM, L"0.00");
    SetDlgItemText(IDC_TAKE_LIST_PRICE_TO, L"0.00");
    SetDlgItemText(IDC_TAKE_LIST_JUMP_PAGE, L"1");
    for (int id : {IDC_TAKE_LIST_PRICE_LABEL, IDC_TAKE_LIST_DASH, IDC_TAKE_LIST_JUMP_LABEL, IDC_TAKE_LIST_PAGES,
                   IDC_TAKE_LIST_PAGE_LABEL})
        SetCtlColor(id, Utils::CColorTable::colors[8], 0xFFFFFF, whiteBrush);
    // For an unknown code the name stays empty and the list still works.
    if (const Core::CommodityInfo* info = model_.FindCommodity(code_))
        name_ = info->name;
    // The placeholder control marks where the grid goes. Its rectangle comes in screen coordinates
    // and is mapped to the dialog's client area.
    RECT place{};
    ::GetWindowRect(GetDlgItem(IDC_TAKE_LIST_GRID_PLACE), &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    grid.Create(m_hWnd, place, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    grid.grid.listener = this;
    for (const Column& column : kColumns)
        grid.AddColumn(column.title, column.width, CGridCtrl::kCellNone, kCentred, VT_BSTR, L"");
    // Two timers run: this one is left to the base class, while kRefreshTimer is handled in
    // OnTimer.
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    SetTimer(kRefreshTimer, kRefreshMs);
    offset = 0;
    RequestPage();
    CenterWindow(GetParent());
    return TRUE;
}

void CTakeOrderDlg::RequestPage()
{
    // The old page is dropped first, so its orders cannot be taken for the answer to the new
    // request. The grid keeps its rows until that answer is shown.
    model_.listedOrders = Core::ListedOrdersPage{};
    model_.listedOrders.receiveTime = static_cast<int64_t>(std::time(nullptr));
    // A kind other than 1 or 2 asks for nothing.
    if (kind_ == 2)
        model_.RequestAvailableBuyOrders(code_, offset, Views::Trade::kTakeOrderPageSize);
    else if (kind_ == 1)
        model_.RequestAvailableSellOrders(code_, offset, Views::Trade::kTakeOrderPageSize);
}

void CTakeOrderDlg::OnTimer(UINT_PTR id)
{
    if (id != kRefreshTimer) {
        // Marking the message unhandled lets the message map pass it on to CDialogBase; otherwise
        // the pump timer would end here.
        SetMsgHandled(FALSE);
        return;
    }
    const Core::ListedOrdersPage& page = model_.listedOrders;
    // A page of another code, or one already shown, is ignored. Times are compared only for being
    // different, not for being later.
    if (page.code != code_ || page.receiveTime == shownReceiveTime_)
        return;
    ShowPage();
}

void CTakeOrderDlg::ShowPage()
{
    const Core::ListedOrdersPage& page = model_.listedOrders;
    // Remembered so that the next tick does not rebuild the same rows.
    shownReceiveTime_ = page.receiveTime;
    shownOrders = Views::Trade::PageShown(page.orders);
    // One layout and one paint for the page, whatever the frame held.
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    grid.grid.DeleteAllRows();
    for (const Core::ListedOrder& order : shownOrders) {
        const std::wstring cells[] = {code_,
                                      name_,
                                      Views::Trade::MoneyText(order.price),
                                      std::to_wstring(order.quantity),
                                      order.flag == 1 ? L"买" : order.flag == 2 ? L"卖" : L"",
                                      L"摘牌"};
        const int row = grid.AddRow();
        for (int column = 0; column < 6; ++column)
            grid.SetCellValue(row, column, ATL::CComVariant(cells[column].c_str()));
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.UpdateLayout();
    grid.Invalidate();
    // The selection is checked against the new row count, since a page may be shorter than the one
    // before: row 15 is valid among 20 orders but not among 8.
    const int row = grid.grid.selectedRow;
    ::EnableWindow(GetDlgItem(IDOK), row >= 0 && row < static_cast<int>(shownOrders.size()));
}

void CTakeOrderDlg::OnPageButton(UINT, int id, HWND)
{
    const Views::Trade::PageStep step = id == IDC_TAKE_LIST_FIRST      ? Views::Trade::PageStep::First
                                        : id == IDC_TAKE_LIST_PREVIOUS ? Views::Trade::PageStep::Previous
                                        : id == IDC_TAKE_LIST_NEXT     ? Views::Trade::PageStep::Next
                                                                       : Views::Trade::PageStep::Last;
    // The new offset follows from the step and the current offset alone, and must be stored before
    // RequestPage reads it.
    offset = Views::Trade::PageOffset(step, offset);
    RequestPage();
}

void CTakeOrderDlg::OnRowChanged(CGridCtrl*, int, int row)
{
    ::EnableWindow(GetDlgItem(IDOK), row >= 0 && row < static_cast<int>(shownOrders.size()));
}

void CTakeOrderDlg::OnDblClick(CGridCtrl*, int, int row)
{
    if (row >= 0 && row < static_cast<int>(shownOrders.size()))
        TakeRow(row);
}

void CTakeOrderDlg::OnOK(UINT, int, HWND)
{
    const int row = grid.grid.selectedRow;
    if (row < 0 || row >= static_cast<int>(shownOrders.size())) {
        ATL::RunMessageBox(m_hWnd, L"请选择需要摘牌的订单", L"", MB_OK);
        return;
    }
    TakeRow(row);
}

void CTakeOrderDlg::TakeRow(int row)
{
    // There is no range check here, so callers test the row first. The order is copied because the
    // refresh timer keeps running under the modal dialog, and ShowPage may replace shownOrders
    // meanwhile.
    const Core::ListedOrder order = shownOrders[static_cast<size_t>(row)];
    // The confirm dialog runs its own pump timer. This one stops for that time and is started
    // again below unless the take ends this dialog.
    KillTimer(ID_TIMER_DIALOG_PUMP);
    // If SetOrders fails, this value makes the case count as a cancel, and the list stays open.
    INT_PTR result = IDCANCEL;
    {
        CTakeOrderConfirmDlg confirm;
        if (confirm.SetOrders(model_, code_, {order}))
            result = confirm.DoModal(::GetActiveWindow());
    }
    if (result == CTakeOrderConfirmDlg::kTaken) {
        CloseDialog(IDOK);
        return;
    }
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
}

void CTakeOrderDlg::OnCancel(UINT, int, HWND)
{
    CloseDialog(IDCANCEL);
}

}  // namespace Dialogs
