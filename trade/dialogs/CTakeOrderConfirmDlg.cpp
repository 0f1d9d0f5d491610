/*
 * Confirms and sends the take of one or more listed orders of a commodity. SetOrders must succeed
 * before the dialog is run, since OnInitDialog only displays the totals it computed. Edits of the
 * quantity pass through ReadTakeQuantity and the clamp before the amount is rewritten. OnOK then
 * either sends one request and waits for its reply, or sends one per order and closes at once.
 */
#include "trade/dialogs/CTakeOrderConfirmDlg.h"

#include <cwchar>

#include "core/MarketDataModel.h"
#include "networking/RestApi.h"
#include "trade/ListingRules.h"
#include "trade/OrderTextFormat.h"
#include "ui/CColorTable.h"

namespace Dialogs {

namespace {

constexpr int kLargestTakeQuantity = 100000000;
constexpr int kGreyIds[] = {IDC_TAKE_CODE_LABEL, IDC_TAKE_CODE,        IDC_TAKE_NAME_LABEL,    IDC_TAKE_NAME,
                            IDC_TAKE_PRICE_LABEL, IDC_TAKE_PRICE,      IDC_TAKE_LISTED_LABEL,  IDC_TAKE_LISTED,
                            IDC_TAKE_QUANTITY_LABEL, IDC_TAKE_AMOUNT_LABEL, IDC_TAKE_AMOUNT, IDC_TAKE_QUANTITY,
                            IDC_TAKE_ANONYMOUS};

}  // namespace

bool CTakeOrderConfirmDlg::SetOrders(const Core::MarketDataModel& model, const std::wstring& listedCode,
                                     const std::vector<Core::ListedOrder>& taken)
{
    const Core::CommodityInfo* info = model.FindCommodity(listedCode);
    if (info == nullptr) {
        ATL::RunMessageBox(::GetActiveWindow(), L"错误：无效的代码", L"", MB_OK);
        return false;
    }
    // The code and name come from the entry found, not from the argument. The failure path above
    // returns before any member is changed.
    code = info->code;
    name = info->name;
    orders = taken;
    const Views::Trade::TakeOrderTotals totals = Views::Trade::TotalsOf(orders);
    price = totals.meanPrice;
    listedQuantity = totals.quantity;
    takeQuantity = listedQuantity;
    amount = price * takeQuantity;
    return true;
}

BOOL CTakeOrderConfirmDlg::OnInitDialog(HWND, LPARAM)
{
    // Setting the text of an edit control sends EN_CHANGE at once. The flag makes
    // OnTakeQuantityChange ignore the writes made here.
    writing_ = true;
    SetDlgItemText(IDC_TAKE_CODE, code.c_str());
    SetDlgItemText(IDC_TAKE_NAME, name.c_str());
    SetDlgItemText(IDC_TAKE_PRICE, Views::Trade::MoneyText(price).c_str());
    SetDlgItemText(IDC_TAKE_LISTED, std::to_wstring(listedQuantity).c_str());
    SetDlgItemText(IDC_TAKE_QUANTITY, std::to_wstring(takeQuantity).c_str());
    writing_ = false;
    // The value is used directly as a button state, where 0 is unchecked, 1 checked and 2
    // indeterminate; anything else falls back to unchecked.
    if (anonymous < 0 || anonymous > 2)
        anonymous = 0;
    CheckDlgButton(IDC_TAKE_ANONYMOUS, static_cast<UINT>(anonymous));
    WriteAmount();
    for (int id : kGreyIds)
        SetCtlColor(id, Utils::CColorTable::colors[8], 0xFFFFFF, whiteBrush);
    SetTimer(ID_TIMER_DIALOG_PUMP, 500);
    CenterWindow(GetParent());
    return TRUE;
}

bool CTakeOrderConfirmDlg::ReadTakeQuantity()
{
    wchar_t text[32] = {};
    ::GetDlgItemTextW(m_hWnd, IDC_TAKE_QUANTITY, text, 32);
    wchar_t* end = nullptr;
    const long long value = std::wcstoll(text, &end, 10);
    // The whole text must be one number: an empty field leaves end at text, and "12a" stops at the
    // "a", so both are refused. A number too long for long long comes back as its limit and fails
    // the range test. Zero passes here; OnOK refuses it later.
    if (end == text || *end != L'\0' || value < 0 || value > kLargestTakeQuantity) {
        ::MessageBeep(MB_OK);
        ::SetFocus(GetDlgItem(IDC_TAKE_QUANTITY));
        return false;
    }
    takeQuantity = static_cast<int>(value);
    return true;
}

void CTakeOrderConfirmDlg::WriteAmount()
{
    amount = takeQuantity * price;
    SetDlgItemText(IDC_TAKE_AMOUNT, Views::Trade::MoneyText(amount).c_str());
}

void CTakeOrderConfirmDlg::OnTakeQuantityChange(UINT, int, HWND)
{
    // Refused input keeps the last valid takeQuantity, and the amount on screen still belongs to
    // that number.
    if (writing_ || !ReadTakeQuantity())
        return;
    const int clamped = Views::Trade::ClampTakeQuantity(takeQuantity, listedQuantity);
    if (clamped != takeQuantity) {
        takeQuantity = clamped;
        // Writing the clamped number back would otherwise enter this handler again through
        // EN_CHANGE.
        writing_ = true;
        SetDlgItemText(IDC_TAKE_QUANTITY, std::to_wstring(takeQuantity).c_str());
        writing_ = false;
    }
    WriteAmount();
}

void CTakeOrderConfirmDlg::SetBusy()
{
    // Nothing enables these again, because both callers go on to close the dialog. Until then the
    // request cannot be sent twice.
    for (int id : {int(IDC_TAKE_ANONYMOUS), int(IDC_TAKE_QUANTITY), int(IDOK), int(IDCANCEL)})
        ::EnableWindow(GetDlgItem(id), FALSE);
}

void CTakeOrderConfirmDlg::OnOK(UINT, int, HWND)
{
    if (!ReadTakeQuantity())
        return;
    anonymous = IsDlgButtonChecked(IDC_TAKE_ANONYMOUS) == BST_CHECKED ? 1 : 0;
    const int realNameType = Views::Trade::RealNameType(anonymous);
    if (takeQuantity < 1) {
        ATL::RunMessageBox(m_hWnd, L"请输入有效摘牌数量", L"", MB_OK);
        return;
    }
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr)
        return;
    if (orders.size() == 1) {
        const Core::ListedOrder& order = orders.front();
        // The flag decides the order type of the request, so a single order with another flag is
        // refused before the controls are disabled.
        if (order.flag != 1 && order.flag != 2) {
            ATL::RunMessageBox(m_hWnd, L"无效的订单", L"", MB_OK);
            return;
        }
        SetBusy();
        // The callback uses this dialog, so the request id is kept while the reply is outstanding.
        pendingRequestIds.push_back(api->DelistEntrust(
            code, takeQuantity, order.price, Views::Trade::TakeOrderType(order.flag), order.text1, realNameType,
            [this](int, const std::wstring& message) { OnTakeResult(message); }));
        return;
    }
    SetBusy();
    for (const Core::ListedOrder& order : orders) {
        // Several orders go out as one request each, with the order's own quantity and price; one
        // with another flag is passed over. These callbacks capture nothing, so the dialog may
        // close before the replies arrive.
        if (order.flag == 1 || order.flag == 2)
            api->DelistEntrust(code, static_cast<int>(order.quantity), order.price,
                               Views::Trade::TakeOrderType(order.flag), order.text1, realNameType,
                               [](int, const std::wstring&) {});
    }
    ATL::RunMessageBox(m_hWnd, L"摘牌申请已提交。", L"", MB_OK);
    CloseDialog(kTaken);
}

void CTakeOrderConfirmDlg::OnTakeResult(const std::wstring& message)
{
    // The one tracked request has been answered, so no id is left to drop when the dialog closes.
    // The message tells the user the outcome; the caller gets kTaken after any reply.
    pendingRequestIds.clear();
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    CloseDialog(kTaken);
}

void CTakeOrderConfirmDlg::OnCancel(UINT, int, HWND)
{
    CloseDialog(IDCANCEL);
}

}  // namespace Dialogs
