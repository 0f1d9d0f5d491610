// Dialogs::CForgotPwdDlg: a user who is not logged in sets a new login
// password with a code sent by SMS to the account's mobile number
// (template IDD_FORGOT_PASSWORD, caption band, no system title bar). The
// login dialog's "忘记密码？" runs it.
//
// Ends with 1 after a successful reset, 2 on "取消" (at once, also while a
// request runs: its reply then reaches nothing, the requests' ids are
// withdrawn when the window goes).
#pragma once

#include <windows.h>

#include <string>

#include "resources/resource.h"
#include "shell/password/PasswordIds.h"
#include "shell/password/SmsCountdown.h"
#include "ui/CColorTable.h"
#include "ui/CDialogBase.h"
#include "windowlayer/WindowLayer.h"

namespace Networking {
class RestApi;
}

namespace Dialogs {

class CForgotPwdDlg : public ATL::CDialogImpl<CForgotPwdDlg>,
                      public WTL::CWinDataExchange<CForgotPwdDlg>,
                      public CDialogBase<CForgotPwdDlg, 0xFFFFFF, 1>,
                      public Utils::CColorTable {
public:
    enum { IDD = IDD_FORGOT_PASSWORD };
    static constexpr int kReset = IDOK;
    static constexpr int kCancelled = IDCANCEL;
    static constexpr UINT_PTR ID_TIMER_COUNTDOWN = 1;
    static constexpr UINT kCountdownIntervalMs = 1000;

    explicit CForgotPwdDlg(Networking::RestApi& webService);

    std::wstring phone;
    std::wstring codePhone;
    std::wstring smsCode;
    std::wstring newPassword;
    std::wstring confirmPassword;
    SmsCountdown countdown;

    BEGIN_MSG_MAP(CForgotPwdDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDC_FORGOT_SEND_CODE, OnSendCode)
        MSG_WM_TIMER(OnTimer)
        CHAIN_MSG_MAP(CDialogBase<CForgotPwdDlg, 0xFFFFFF, 1>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CForgotPwdDlg)
        DDX_TEXT(IDC_FORGOT_PHONE, phone)
        DDX_TEXT(IDC_FORGOT_CODE, smsCode)
        DDX_TEXT(IDC_FORGOT_PASSWORD, newPassword)
        DDX_TEXT(IDC_FORGOT_CONFIRM, confirmPassword)
    END_DDX_MAP()

    // The replies, delivered by the dialog pump.
    void OnSendCodeResult(int code, const std::wstring& message);
    void OnResetResult(int code, const std::wstring& message);

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnCancel(UINT code, int id, HWND control);
    void OnOK(UINT code, int id, HWND control);
    void OnSendCode(UINT code, int id, HWND control);
    void OnTimer(UINT_PTR id);

    void ShowCountdown(const SmsCountdown::Face& face);
    void SetFormEnabled(bool enabled);
    void Tell(const std::wstring& text);

    Networking::RestApi& webService_;
};

}  // namespace Dialogs
