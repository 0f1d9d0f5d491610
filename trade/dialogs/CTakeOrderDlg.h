// Dialogs::CTakeOrderDlg: pages of 20 orders that others listed for one
// commodity, asked over the quote connection: kind 2 the listed buy orders
// ("买入摘牌"), kind 1 the listed sell orders ("卖出摘牌"). Timer 1 shows a
// page when one of the code with a new receive time arrived. "摘牌" (or a
// double click on a row) confirms the take of the order shown in the chosen
// row, from the copy kept with the rows: the model's page may already be
// cleared for, or replaced by, the next page. Ends with 1 after a take.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/ListedOrder.h"
#include "resources/resource.h"
#include "trade/ListingRules.h"
#include "trade/dialogs/TakeOrderIds.h"
#include "ui/CDialogBase.h"
#include "ui/CGridCtrl.h"
#include "windowlayer/WindowLayer.h"

namespace Core {
class MarketDataModel;
}

namespace Dialogs {

class CTakeOrderDlg : public ATL::CDialogImpl<CTakeOrderDlg>,
                      public CDialogBase<CTakeOrderDlg, 0xFFFFFF, 0>,
                      public CGridCtrl::CListener {
public:
    enum { IDD = IDD_TAKE_ORDER };
    static constexpr UINT_PTR kRefreshTimer = 1;

    CTakeOrderDlg(Core::MarketDataModel& model, std::wstring code, int kind);
    ~CTakeOrderDlg() override;

    CGridCtrl grid;
    int offset = 0;
    // The orders the grid shows, row by row.
    std::vector<Core::ListedOrder> shownOrders;

    BEGIN_MSG_MAP(CTakeOrderDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_TIMER(OnTimer)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_ID_HANDLER_EX(IDC_TAKE_LIST_FIRST, OnPageButton)
        COMMAND_ID_HANDLER_EX(IDC_TAKE_LIST_PREVIOUS, OnPageButton)
        COMMAND_ID_HANDLER_EX(IDC_TAKE_LIST_NEXT, OnPageButton)
        COMMAND_ID_HANDLER_EX(IDC_TAKE_LIST_LAST, OnPageButton)
        CHAIN_MSG_MAP(CDialogBase<CTakeOrderDlg, 0xFFFFFF, 0>)
    END_MSG_MAP()

    // CGridCtrl::CListener
    void OnRowChanged(CGridCtrl* source, int id, int row) override;
    void OnDblClick(CGridCtrl* source, int id, int row) override;

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnTimer(UINT_PTR id);
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);
    void OnPageButton(UINT code, int id, HWND control);
    void RequestPage();
    void ShowPage();
    void TakeRow(int row);

    Core::MarketDataModel& model_;
    std::wstring code_;
    std::wstring name_;
    int kind_;
    int64_t shownReceiveTime_ = 0;
};

}  // namespace Dialogs
