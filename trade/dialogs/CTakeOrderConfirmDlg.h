// Dialogs::CTakeOrderConfirmDlg: confirms the take ("摘牌") of listed orders
// of one commodity: their mean price, listed quantity, the quantity to take
// (at most the listed quantity) and its amount, and "匿名显示". "确定" sends
// the take request and ends with 6 once its reply was shown; "取消", Esc and
// the close box end with 2 and drop a reply still outstanding.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/ListedOrder.h"
#include "resources/resource.h"
#include "trade/dialogs/TakeOrderIds.h"
#include "ui/CDialogBase.h"
#include "windowlayer/WindowLayer.h"

namespace Core {
class MarketDataModel;
}

namespace Dialogs {

class CTakeOrderConfirmDlg : public ATL::CDialogImpl<CTakeOrderConfirmDlg>,
                             public CDialogBase<CTakeOrderConfirmDlg, 0xFFFFFF, 0> {
public:
    enum { IDD = IDD_TAKE_ORDER_CONFIRM };
    static constexpr INT_PTR kTaken = 6;

    CTakeOrderConfirmDlg() = default;

    // Takes the orders of a listed code and computes the totals; a code
    // missing from the master list says "错误：无效的代码" and answers false:
    // the dialog is then not to be run.
    bool SetOrders(const Core::MarketDataModel& model, const std::wstring& code,
                   const std::vector<Core::ListedOrder>& orders);

    std::wstring code;
    std::wstring name;
    std::vector<Core::ListedOrder> orders;
    double price = 0;
    int listedQuantity = 0;
    int takeQuantity = 0;
    int anonymous = 0;
    double amount = 0;

    BEGIN_MSG_MAP(CTakeOrderConfirmDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_HANDLER_EX(IDC_TAKE_QUANTITY, EN_CHANGE, OnTakeQuantityChange)
        CHAIN_MSG_MAP(CDialogBase<CTakeOrderConfirmDlg, 0xFFFFFF, 0>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);
    void OnTakeQuantityChange(UINT code, int id, HWND control);
    bool ReadTakeQuantity();
    void WriteAmount();
    void SetBusy();
    void OnTakeResult(const std::wstring& message);

    bool writing_ = false;
};

}  // namespace Dialogs
