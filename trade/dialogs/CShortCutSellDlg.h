// Dialogs::CShortCutSellDlg: the quick sell dialog "闪电卖出" (template IDD_QUICK_SELL) as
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

class CShortCutSellDlg : public ATL::CDialogImpl<CShortCutSellDlg>,
                         public CDialogBase<CShortCutSellDlg, 0xFFFFFF, 0> {
public:
    enum { IDD = IDD_QUICK_SELL };
    static constexpr int kCodeId = 1126;
    static constexpr int kPriceId = 1125;

    explicit CShortCutSellDlg(const std::wstring& commodityCode);
    ~CShortCutSellDlg();

    // Reads nothing yet; counts and notes the call.
    void UpdateQuote();

    std::wstring code;
    double price = 0;
    int quoteUpdates = 0;

    BEGIN_MSG_MAP(CShortCutSellDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnClose)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnClose)
        CHAIN_MSG_MAP(CDialogBase<CShortCutSellDlg, 0xFFFFFF, 0>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnClose(UINT code, int id, HWND control);
};

}  // namespace Dialogs
