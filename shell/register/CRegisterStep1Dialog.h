// Dialogs::CRegisterStep1Dialog: registration of a new investor in three
// pages of one modal dialog (template IDD_REGISTER_STEP1): page 1 takes the
// mobile number, the password twice, the picture code and the agreement;
// page 2 the SMS code, the broker and an optional mediator, and sends the
// registration; page 3 confirms it. Ends with 1 when the user chooses to log
// in after registering, with 2 otherwise. Nothing in the program opens it
// yet (the login dialog's "注册" opens the web registration page).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "shell/register/RegisterFormRules.h"
#include "shell/register/RegisterIds.h"
#include "ui/CColorTable.h"
#include "ui/CDialogBase.h"
#include "ui/ComboRows.h"
#include "windowlayer/WindowLayer.h"

namespace Networking {
class RestApi;
}

namespace Dialogs {

class LoginSession;

class CRegisterStep1Dialog : public ATL::CDialogImpl<CRegisterStep1Dialog>,
                             public CDialogBase<CRegisterStep1Dialog, 0xFFFFFF, 1>,
                             public Utils::CColorTable,
                             public WTL::CWinDataExchange<CRegisterStep1Dialog> {
public:
    enum { IDD = IDD_REGISTER_STEP1 };
    static constexpr int kLogIn = 1;
    static constexpr int kClosed = 2;
    static constexpr UINT_PTR kCountdownTimer = 1;
    // The operator's agreement page (a placeholder of the deployment).
    static constexpr const wchar_t* kAgreementUrl = L"http://127.0.0.1/agreement.html";

    // A registration leaves the account and its tokens with the session, as
    // a login does.
    CRegisterStep1Dialog(Networking::RestApi& webService, LoginSession& session);
    ~CRegisterStep1Dialog() override;

    HWND captchaPicture = nullptr;
    WTL::CBitmapButton closeButton;
    WTL::CBitmapButton nextButton;
    WTL::CBitmapButton registerButton;
    WTL::CBitmapButton logInButton;
    WTL::CBitmapButton doneLogInButton;
    HWND brokerBox = nullptr;
    HWND mediatorBox = nullptr;
    std::wstring phone;
    std::wstring password;
    std::wstring confirmPassword;
    std::wstring captchaInput;
    std::wstring captchaText;
    int agreed = 1;
    std::wstring smsCode;
    BrokerMap brokers;
    std::map<std::wstring, std::wstring> mediators;
    RegistrationCountdown countdown;

    static const std::vector<int> kPage1;
    static const std::vector<int> kPage2;
    static const std::vector<int> kPage3;

    BEGIN_MSG_MAP(CRegisterStep1Dialog)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_REGISTER_NEXT, OnNextPage)
        COMMAND_ID_HANDLER_EX(IDC_REGISTER_SEND_CODE, OnSendCode)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnRegister)
        COMMAND_ID_HANDLER_EX(IDC_REGISTER_CLOSE, OnClose)
        COMMAND_ID_HANDLER_EX(IDC_REGISTER_LOG_IN, OnClose)
        COMMAND_ID_HANDLER_EX(IDC_REGISTER_DONE_LOG_IN, OnDoneLogIn)
        COMMAND_HANDLER_EX(IDC_REGISTER_BROKER, CBN_SELCHANGE, OnBrokerSelected)
        COMMAND_HANDLER_EX(IDC_REGISTER_BROKER, CBN_EDITCHANGE, OnBrokerTyped)
        MSG_WM_TIMER(OnTimer)
        NOTIFY_HANDLER_EX(IDC_REGISTER_AGREEMENT, NM_CLICK, OnAgreementLink)
        NOTIFY_HANDLER_EX(IDC_REGISTER_AGREEMENT, NM_RETURN, OnAgreementLink)
        CHAIN_MSG_MAP(CDialogBase<CRegisterStep1Dialog, 0xFFFFFF, 1>)
    END_MSG_MAP()

    BEGIN_DDX_MAP(CRegisterStep1Dialog)
        DDX_TEXT(IDC_REGISTER_PHONE, phone)
        DDX_TEXT(IDC_REGISTER_PASSWORD, password)
        DDX_TEXT(IDC_REGISTER_PASSWORD_AGAIN, confirmPassword)
        DDX_TEXT(IDC_REGISTER_CAPTCHA_INPUT, captchaInput)
        DDX_CHECK(IDC_REGISTER_AGREED, agreed)
        DDX_TEXT(IDC_REGISTER_SMS_CODE, smsCode)
    END_DDX_MAP()

    void MakeCaptcha();
    void ShowPage(int page);

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnNextPage(UINT code, int id, HWND control);
    void OnSendCode(UINT code, int id, HWND control);
    void OnRegister(UINT code, int id, HWND control);
    void OnClose(UINT code, int id, HWND control);
    void OnDoneLogIn(UINT code, int id, HWND control);
    void OnBrokerSelected(UINT code, int id, HWND control);
    void OnBrokerTyped(UINT code, int id, HWND control);
    void OnTimer(UINT_PTR id);
    LRESULT OnAgreementLink(LPNMHDR header);

    void SetColours();
    void SetButtonImages();
    void SetPageTwoLocked(bool locked);
    std::wstring TypedBrokerNumber() const;
    void AskMediators(const std::wstring& broker);
    void Say(const std::wstring& message);
    void Close(int result);

    Networking::RestApi& webService_;
    LoginSession& session_;
    HBITMAP captchaBitmap_ = nullptr;
    // The broker and mediator boxes' rows, each with its number.
    Utils::ComboRows brokerRows_;
    Utils::ComboRows mediatorRows_;
    // The broker number the mediator rows were asked for; empty: none.
    std::wstring mediatorBroker_;
    HBITMAP donePicture_ = nullptr;
};

}  // namespace Dialogs
