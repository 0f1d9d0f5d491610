// Dialogs::CTransactionTipsDlg: the delivery reminder. One row per filled
// buy deal with its deliverable quantity and a "提货" button that applies
// for the delivery of that quantity to the receiver, telephone and address
// typed above, after a Yes to "是否确定交割选中仓单？". A successful
// application sets the row's deliverable quantity to 0; while a row's
// application is on its way, its "提货" does nothing. "X" ends it with 1
// (disabled while an application runs), Esc with 2; Enter does nothing. An
// application still outstanding when the dialog ends is dropped.
#pragma once

#include <windows.h>

#include <list>
#include <vector>

#include "networking/TransactionTipItem.h"
#include "resources/resource.h"
#include "trade/dialogs/TransactionTipsIds.h"
#include "ui/CDialogBase.h"
#include "ui/CGridCtrl.h"
#include "windowlayer/WindowLayer.h"

namespace Dialogs {

class CTransactionTipsDlg : public ATL::CDialogImpl<CTransactionTipsDlg>,
                            public CDialogBase<CTransactionTipsDlg, 0xFFFFFF, 1>,
                            public CGridCtrl::CListener {
public:
    enum { IDD = IDD_DELIVERY_REMINDER };
    static constexpr int kDeliverColumn = 5;

    CTransactionTipsDlg() = default;
    ~CTransactionTipsDlg() override;

    void SetTips(const std::list<Networking::TransactionTipItem>& tips);

    std::vector<Networking::TransactionTipItem> items;
    std::vector<int> deliverable;
    // Rows whose application is on its way: their "提货" does nothing.
    std::vector<bool> applying;
    CGridCtrl grid;

    BEGIN_MSG_MAP(CTransactionTipsDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_ID_HANDLER_EX(IDC_TIPS_CLOSE, OnClose)
        CHAIN_MSG_MAP(CDialogBase<CTransactionTipsDlg, 0xFFFFFF, 1>)
    END_MSG_MAP()

    // CGridCtrl::CListener
    void OnClick(CGridCtrl* source, int id, int row, int column) override;
    bool IsCellEnabled(CGridCtrl* source, int id, int row, const wchar_t* columnName) override;

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);
    void OnClose(UINT code, int id, HWND control);
    void FillGrid();
    void OnDeliverClick(int row);
    void OnDeliverResult(int row, int code, const std::wstring& message);
    std::wstring ControlText(int id) const;

    WTL::CBitmapButton closeButton_;
    HBRUSH titleBrush_ = nullptr;
};

}  // namespace Dialogs
