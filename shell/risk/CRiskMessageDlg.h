// Dialogs::CRiskMessageDlg: the modal risk notice (template
// IDD_RISK_MESSAGE) with "今日不再提醒". "确定" and "X" both store the box's
// choice in the per-user "config" store (RiskNoticeRules) and end with 1.
// Nothing in the program opens it yet; CMainDlg::ShouldShowRiskWarning holds
// the matching test.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "resources/resource.h"
#include "shell/risk/RiskIds.h"
#include "ui/CColorTable.h"
#include "ui/CDialogBase.h"
#include "windowlayer/WindowLayer.h"

namespace Utils {
class CIniFile;
}

namespace Dialogs {

class CRiskMessageDlg : public ATL::CDialogImpl<CRiskMessageDlg>,
                        public CDialogBase<CRiskMessageDlg, 0xFFFFFF, 1>,
                        public Utils::CColorTable {
public:
    enum { IDD = IDD_RISK_MESSAGE };
    using DateSource = std::function<std::string()>;

    // The store is the profile's "config" (Utils::CAppProfile::settings);
    // the date source gives today's "%Y.%m.%d" (the clock unless replaced).
    explicit CRiskMessageDlg(Utils::CIniFile& settings, DateSource today = nullptr);
    ~CRiskMessageDlg() override;

    WTL::CBitmapButton closeButton;
    WTL::CBitmapButton okButton;
    HFONT noticeFont = nullptr;
    int remindNotToday = 1;

    BEGIN_MSG_MAP(CRiskMessageDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDC_RISK_CLOSE, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnOK)
        CHAIN_MSG_MAP(CDialogBase<CRiskMessageDlg, 0xFFFFFF, 1>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);

    Utils::CIniFile& settings_;
    DateSource today_;
};

}  // namespace Dialogs
