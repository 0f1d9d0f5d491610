// Dialogs::CQueryCommodityDlg: the popup that completes a commodity code
// typed into an order form. It lies over the caller's code box with the
// text typed so far, the caret after it so that typing goes on, lists
// "code - name" for every listed code containing the text (case-sensitive)
// and ends with 1 and the code as soon as a row is picked, or on Enter when
// the text is exactly a listed code; Esc ends it with 2. Rows keep copies of
// their codes, since the quote connection, which the pump keeps polling, may
// replace the master list meanwhile.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "trade/CommodityPickerRows.h"
#include "trade/panels/OrderPanelIds.h"
#include "ui/CDialogBase.h"
#include "windowlayer/WindowLayer.h"

namespace Core {
class MarketDataModel;
}

namespace Dialogs {

class CQueryCommodityDlg : public ATL::CDialogImpl<CQueryCommodityDlg>,
                           public CDialogBase<CQueryCommodityDlg, 0xFFFFFF, 0> {
public:
    enum { IDD = IDD_QUERY_COMMODITY };

    // Only the anchor's left and top count: the popup's top-left corner goes
    // there (screen coordinates). The text may be null.
    CQueryCommodityDlg(const RECT& anchor, const wchar_t* text, const Core::MarketDataModel& model);

    // The chosen code once the popup ended with 1.
    std::wstring resultText;

    BEGIN_MSG_MAP(CQueryCommodityDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_HANDLER_EX(IDC_PICKER_CODE, EN_CHANGE, OnCodeChange)
        COMMAND_HANDLER_EX(IDC_PICKER_LIST, LBN_SELCHANGE, OnListSelChange)
        CHAIN_MSG_MAP(CDialogBase<CQueryCommodityDlg, 0xFFFFFF, 0>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);
    void OnCodeChange(UINT code, int id, HWND control);
    void OnListSelChange(UINT code, int id, HWND control);
    std::wstring EditText() const;

    POINT anchor_;
    std::wstring initialText_;
    const Core::MarketDataModel& model_;
    HWND list_ = nullptr;
    std::vector<Views::Trade::PickerRow> rows_;
};

}  // namespace Dialogs
