// Views::Trade::CTradeModifyPwdPanel: the trade panel that changes the login
// or the payment password with the old one ("更改密码"). The web service
// judges the new password; the panel checks only that the fields are given
// and that the confirmation matches, and shows whatever the reply says.
#pragma once

#include <windows.h>

#include <string>

#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/AccountPanelIds.h"
#include "trade/panels/PanelRequests.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kPasswordPanelBackground = 0xFFFFFF;

class CTradeModifyPwdPanel : public ATL::CDialogImpl<CTradeModifyPwdPanel>,
                             public WTL::CWinDataExchange<CTradeModifyPwdPanel>,
                             public Utils::CComponentDialog<CTradeModifyPwdPanel, kPasswordPanelBackground>,
                             public Utils::CColorTable,
                             public CTradePanel<CTradeModifyPwdPanel>,
                             public CTradePanelLock<CTradeModifyPwdPanel, 1> {
public:
    enum { IDD = IDD_PASSWORD_CHANGE_PANEL };
    static constexpr int kBusyGroup = 0;

    HWND passwordType = nullptr;
    ATL::CStringW oldPassword;
    ATL::CStringW newPassword;
    ATL::CStringW confirmPassword;
    WTL::CBitmapButton okButton;

    CTradeModifyPwdPanel() = default;
    ~CTradeModifyPwdPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;

    void OnModifyResult(int code, const std::wstring& message);

    BEGIN_DDX_MAP(CTradeModifyPwdPanel)
        DDX_TEXT(IDC_PASSWORD_OLD, oldPassword)
        DDX_TEXT(IDC_PASSWORD_NEW, newPassword)
        DDX_TEXT(IDC_PASSWORD_CONFIRM, confirmPassword)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeModifyPwdPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeModifyPwdPanel, kPasswordPanelBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void ClearFields();
};

}  // namespace Views::Trade
