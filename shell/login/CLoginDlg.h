// Dialogs::CLoginDlg: the modal login form (template IDD_LOGIN). The user
// types a mobile number or trading account, the password and the four digits
// of a locally drawn picture captcha; the form is checked locally, the login
// request goes to the web service, and an accepted login leaves the session
// with the LoginSession it was given.
//
// Ends with 1 (logged in), 1007 ("浏览行情": quotes without a login) or 2
// (cancelled: Esc or the close button, also while a request is pending).
//
// Remembered accounts ("accounts.dat", Utils::CAccountListMgr) fill the
// account drop list; the most recently saved one is preselected. "记住账号"
// keeps the account, "保存密码" also its password.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "resources/resource.h"
#include "shell/CAccountListMgr.h"
#include "shell/login/LoginIds.h"
#include "ui/CColorTable.h"
#include "ui/CDialogBase.h"
#include "windowlayer/WindowLayer.h"

namespace Networking {
class RestApi;
}
namespace Utils {
class CAppProfile;
}

namespace Dialogs {

class LoginSession;

class CLoginDlg : public ATL::CDialogImpl<CLoginDlg>,
                  public WTL::CWinDataExchange<CLoginDlg>,
                  public Utils::CColorTable,
                  public CDialogBase<CLoginDlg, 0xFFFFFF, 1>,
                  public Utils::CAccountListMgr {
public:
    enum { IDD = IDD_LOGIN };
    static constexpr int kLoggedIn = 1;
    static constexpr int kCancelled = 2;
    static constexpr int kBrowseQuotes = IDC_LOGIN_BROWSE;

    using DialogRunner = std::function<void(HWND owner)>;

    CLoginDlg(Networking::RestApi& webService, LoginSession& session, const Utils::CAppProfile& profile);
    ~CLoginDlg() override;

    // The dialogs the form leads to, run modally by whoever owns them: the
    // password reset ("忘记密码？") and, after a login that asks for it, the
    // legacy-user import. Unset: the link does nothing, the import is skipped.
    DialogRunner runForgotPassword;
    DialogRunner runLegacyUserImport;

    // The form.
    std::wstring account;
    std::wstring password;
    std::wstring captchaInput;
    int rememberAccount = 0;
    int savePassword = 0;
    // The four digits of the picture shown.
    std::wstring captchaText;

    HWND captchaPicture = nullptr;
    HWND accountList = nullptr;
    WTL::CBitmapButton loginButton;
    WTL::CBitmapButton registerButton;
    WTL::CBitmapButton browseButton;
    WTL::CBitmapButton tradeOnlyButton;
    WTL::CBitmapButton quotesTradeButton;
    WTL::CBitmapButton settingsButton;
    WTL::CBitmapButton speedTestButton;
    WTL::CBitmapButton closeButton;

    BEGIN_MSG_MAP(CLoginDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_DESTROY(OnDestroy)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_ID_HANDLER_EX(IDC_LOGIN_CLOSE, OnCancel)
        COMMAND_ID_HANDLER_EX(IDC_LOGIN_BROWSE, OnBrowse)
        COMMAND_ID_HANDLER_EX(IDC_LOGIN_REGISTER, OnRegister)
        COMMAND_HANDLER_EX(IDC_LOGIN_ACCOUNT, CBN_SELCHANGE, OnAccountListSelChange)
        NOTIFY_HANDLER_EX(IDC_LOGIN_FORGOT_PASSWORD, NM_CLICK, OnForgotPassword)
        NOTIFY_HANDLER_EX(IDC_LOGIN_FORGOT_PASSWORD, NM_RETURN, OnForgotPassword)
        CHAIN_MSG_MAP(CDialogBase<CLoginDlg, 0xFFFFFF, 1>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CLoginDlg)
        DDX_CONTROL_HANDLE(IDC_LOGIN_CAPTCHA_PICTURE, captchaPicture)
        DDX_CONTROL_HANDLE(IDC_LOGIN_ACCOUNT, accountList)
        DDX_TEXT(IDC_LOGIN_ACCOUNT, account)
        DDX_TEXT(IDC_LOGIN_PASSWORD, password)
        DDX_CHECK(IDC_LOGIN_SAVE_PASSWORD, savePassword)
        DDX_CHECK(IDC_LOGIN_REMEMBER_ACCOUNT, rememberAccount)
        DDX_TEXT(IDC_LOGIN_CAPTCHA_INPUT, captchaInput)
    END_DDX_MAP()

    // The login reply, delivered by the dialog pump.
    void OnLoginResult(int code, const std::wstring& message, const std::wstring& oauthToken,
                       const std::wstring& refreshToken, bool updatePwdFlag, bool needRisk);
    // A new picture into the captcha control.
    void RefreshCaptcha();
    // The remembered account of drop-list entry `index` with its password.
    void OnAccountSelected(int index, bool fillAccountText);

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnDestroy();
    void OnOK(UINT code, int id, HWND control);
    void OnCancel(UINT code, int id, HWND control);
    void OnBrowse(UINT code, int id, HWND control);
    void OnRegister(UINT code, int id, HWND control);
    void OnAccountListSelChange(UINT code, int id, HWND control);
    LRESULT OnForgotPassword(LPNMHDR header);

    void AttachControls();
    void SetTitle();
    void SetColours();
    void SetButtonImages();
    void FillAccountList();
    void Refuse(const std::wstring& message, int focusControlId);
    void RememberOrForgetAccount();
    void SetFormLocked(bool locked);
    void Close(int result);

    Networking::RestApi& webService_;
    LoginSession& session_;
    const Utils::CAppProfile& profile_;
    // The remembered account and password last written into the form, whole.
    std::wstring givenAccount_;
    std::wstring givenPassword_;
    HBITMAP captchaBitmap_ = nullptr;
};

}  // namespace Dialogs
