// Views::Trade::CTradeResetPwdPanel: the trade panel that sets a new login
// or payment password with a code sent by SMS ("重置密码"). The code button
// counts down 120 s after a code was sent; the panel enables and disables
// its controls itself.
#pragma once

#include <windows.h>

#include <string>

#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/AccountPanelIds.h"
#include "trade/panels/AccountPanelRules.h"
#include "trade/panels/PanelRequests.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kResetPanelBackground = 0xFFFFFF;

class CTradeResetPwdPanel : public ATL::CDialogImpl<CTradeResetPwdPanel>,
                            public WTL::CWinDataExchange<CTradeResetPwdPanel>,
                            public Utils::CComponentDialog<CTradeResetPwdPanel, kResetPanelBackground>,
                            public Utils::CColorTable,
                            public CTradePanel<CTradeResetPwdPanel> {
public:
    enum { IDD = IDD_PASSWORD_RESET_PANEL };
    static constexpr UINT_PTR kCountdownTimer = 1;
    static constexpr UINT kCountdownPeriodMs = 1000;
    // The inputs, disabled while a code request or a reset is out.
    static constexpr int kInputsGroup = 0;

    HWND passwordType = nullptr;
    ATL::CStringW smsCode;
    ATL::CStringW newPassword;
    ATL::CStringW confirmPassword;
    WTL::CBitmapButton okButton;
    SmsCodeCountdown countdown;

    CTradeResetPwdPanel() = default;
    ~CTradeResetPwdPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;

    void OnSendCodeResult(int code, const std::wstring& message);
    void OnResetResult(int code, const std::wstring& message);
    // One second of the countdown (the timer's tick; tests call it).
    void OnCountdownTick();

    BEGIN_DDX_MAP(CTradeResetPwdPanel)
        DDX_TEXT(IDC_PASSWORD_SMS_CODE, smsCode)
        DDX_TEXT(IDC_PASSWORD_NEW, newPassword)
        DDX_TEXT(IDC_PASSWORD_CONFIRM, confirmPassword)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeResetPwdPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDC_PASSWORD_SEND_CODE, OnSendCode)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeResetPwdPanel, kResetPanelBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void OnSendCode(UINT code, int id, HWND control);
    LRESULT OnTimer(UINT message, WPARAM timerId, LPARAM, BOOL& handled);
    void ReadFields();
    void DisableInputs();
    // Not while a reset is out: only its reply frees the inputs.
    void EnableInputs();
};

}  // namespace Views::Trade
