// Dialogs::CShortCutBuyDlg: the quick buy dialog "闪电买入" (template IDD_QUICK_BUY) as
// the chart window opens it: built with the commodity code, given the
// suggested price in `price`, run modally and told of every quote and order
// book change of the current commodity while it runs (UpdateQuote). This
// version places no order: it shows the code and the price and writes each
// call into QuickDialogCalls. It is a Dialogs::CDialogBase, so its 500 ms
// pump polls the quote connection while it runs.
#pragma once

#include <windows.h>

#include <string>

#include "resources/resource.h"
#include "ui/CDialogBase.h"
#include "windowlayer/WindowLayer.h"

namespace Dialogs {

class CShortCutBuyDlg : public ATL::CDialogImpl<CShortCutBuyDlg>,
                         public CDialogBase<CShortCutBuyDlg, 0xFFFFFF, 0> {
public:
    enum { IDD = IDD_QUICK_BUY };
    static constexpr int kCodeId = 1126;
    static constexpr int kPriceId = 1125;

    explicit CShortCutBuyDlg(const std::wstring& commodityCode);
    ~CShortCutBuyDlg();

    // Reads nothing yet; counts and notes the call.
    void UpdateQuote();

    std::wstring code;
    double price = 0;
    int quoteUpdates = 0;

    BEGIN_MSG_MAP(CShortCutBuyDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnClose)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnClose)
        CHAIN_MSG_MAP(CDialogBase<CShortCutBuyDlg, 0xFFFFFF, 0>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnClose(UINT code, int id, HWND control);
};

}  // namespace Dialogs
