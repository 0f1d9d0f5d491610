/*
 * Runs the modal login form from set-up to the result code it ends with. Initialisation binds and
 * skins the controls, draws the first captcha and fills the account list. OK copies the controls
 * into the members, checks them, locks the form and sends the request; the reply either unlocks
 * the form for another try or fills the session and ends the dialog. The reply callback captures
 * this, so the request must be withdrawn if the dialog goes first, which is why its id is kept in
 * pendingRequestIds.
 */
#include "shell/login/CLoginDlg.h"

#include <commctrl.h>

#include "core/AppProfile.h"
#include "core/Logger.h"
#include "foundation/TextCut.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/login/CaptchaPicture.h"
#include "shell/login/LoginFormRules.h"
#include "shell/login/LoginSession.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/CComboBox.h"

namespace Dialogs {
namespace {

constexpr COLORREF kLabelGrey = 0x999999;
constexpr COLORREF kWhite = 0xFFFFFF;
// COLORREF holds blue in the high byte and red in the low one: this is red F5, green F8, blue F9.
constexpr COLORREF kBand = 0xF9F8F5;
constexpr COLORREF kBlack = 0x000000;

// The window's own text (the template has none, see shell_login.rc); the
// drawn caption band shows the product title instead.
constexpr wchar_t kWindowText[] = L"登录";

constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 30;
constexpr int kCloseButtonSize = 30;

// The controls a pending login request disables.
constexpr int kFormControls[] = {IDC_LOGIN_ACCOUNT,      IDC_LOGIN_PASSWORD,       IDOK,
                                 IDC_LOGIN_REGISTER,     IDC_LOGIN_BROWSE,         IDC_LOGIN_CAPTCHA_INPUT,
                                 IDC_LOGIN_FORGOT_PASSWORD};

}  // namespace

CLoginDlg::CLoginDlg(Networking::RestApi& webService, LoginSession& session, const Utils::CAppProfile& profile)
    : webService_(webService), session_(session), profile_(profile)
{
    // The constructor runs before the template is turned into windows; a dialog normally fails to
    // open when one of its controls has an unregistered window class.
    Utils::RegisterLinkControl();
}

CLoginDlg::~CLoginDlg()
{
    // A static control does not free a bitmap set with STM_SETIMAGE, so the last picture is the
    // dialog's to delete; null means none was drawn.
    if (captchaBitmap_ != nullptr) {
        ::DeleteObject(captchaBitmap_);
    }
}

// ---- start

BOOL CLoginDlg::OnInitDialog(HWND, LPARAM)
{
    // Must come first: the skinning, the captcha and the account list use the window handles bound
    // here.
    AttachControls();
    CenterWindow();
    SetIcon(::LoadIconW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDI_MAINFRAME)), TRUE);
    SetWindowText(kWindowText);
    SetTitle();
    SetColours();
    SetButtonImages();
    RefreshCaptcha();
    FillAccountList();
    // The login reply arrives through the dialog pump, so this timer has to run for as long as a
    // reply may be due.
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    return TRUE;
}

void CLoginDlg::AttachControls()
{
    // Besides writing the members into the controls, this pass fills captchaPicture and
    // accountList, which stay null until then.
    DoDataExchange(FALSE);
    loginButton.SubclassWindow(GetDlgItem(IDOK));
    registerButton.SubclassWindow(GetDlgItem(IDC_LOGIN_REGISTER));
    browseButton.SubclassWindow(GetDlgItem(IDC_LOGIN_BROWSE));
    tradeOnlyButton.SubclassWindow(GetDlgItem(IDC_LOGIN_TRADE_ONLY));
    quotesTradeButton.SubclassWindow(GetDlgItem(IDC_LOGIN_QUOTES_TRADE));
    settingsButton.SubclassWindow(GetDlgItem(IDC_LOGIN_SETTINGS));
    speedTestButton.SubclassWindow(GetDlgItem(IDC_LOGIN_SPEED_TEST));
    closeButton.SubclassWindow(GetDlgItem(IDC_LOGIN_CLOSE));
}

void CLoginDlg::SetTitle()
{
    std::wstring title = L"Ostrane";
    // Version 2.1 gives "Ostrane - v2.1"; an empty version leaves the bare name, without a
    // dangling " - v".
    if (!profile_.productVersion.empty()) {
        title += L" - v" + profile_.productVersion;
    }
    SetDlgItemText(IDC_LOGIN_TITLE, title.c_str());
}

void CLoginDlg::SetColours()
{
    for (const int id : {IDC_LOGIN_ACCOUNT_LABEL, IDC_LOGIN_PASSWORD_LABEL, IDC_LOGIN_FOOTER, IDC_LOGIN_SAVE_PASSWORD,
                         IDC_LOGIN_REMEMBER_ACCOUNT, IDC_LOGIN_FORGOT_PASSWORD, IDC_LOGIN_CAPTCHA_LABEL}) {
        SetCtlColor(id, kLabelGrey, kWhite, whiteBrush);
    }
    SetCtlColor(IDC_LOGIN_TITLE, kBlack, kBand, bandBrush);
    SetCtlColor(IDC_LOGIN_ICON, kLabelGrey, kBand, bandBrush);
}

void CLoginDlg::SetButtonImages()
{
    const struct {
        // A reference, so that the loop below skins the member buttons themselves and not copies.
        WTL::CBitmapButton& button;
        int id;
        UINT bitmap;
    } skins[] = {
        {loginButton, IDOK, IDB_LOGIN_LOGIN},
        {registerButton, IDC_LOGIN_REGISTER, IDB_LOGIN_REGISTER},
        {browseButton, IDC_LOGIN_BROWSE, IDB_LOGIN_BROWSE},
        {tradeOnlyButton, IDC_LOGIN_TRADE_ONLY, IDB_LOGIN_TRADE_ONLY},
        {quotesTradeButton, IDC_LOGIN_QUOTES_TRADE, IDB_LOGIN_QUOTES_TRADE},
        {settingsButton, IDC_LOGIN_SETTINGS, IDB_LOGIN_SETTINGS},
        {speedTestButton, IDC_LOGIN_SPEED_TEST, IDB_LOGIN_SPEED_TEST},
    };
    for (const auto& skin : skins) {
        Utils::SkinBitmapButton(skin.button, skin.button.m_hWnd, skin.bitmap, kButtonWidth, kButtonHeight);
    }
    Utils::SkinBitmapButton(closeButton, closeButton.m_hWnd, IDB_DIALOG_CLOSE, kCloseButtonSize, kCloseButtonSize);

    // Only "行情+交易" works: it stays lit as the current mode.
    tradeOnlyButton.EnableWindow(FALSE);
    settingsButton.EnableWindow(FALSE);
    speedTestButton.EnableWindow(FALSE);
    quotesTradeButton.EnableWindow(TRUE);
    // The arguments are the normal, pushed, hover and disabled images; normal and hover share
    // image 2, so the button looks the same with or without the mouse over it.
    quotesTradeButton.SetImages(2, 1, 2, 3);
    registerButton.ShowWindow(SW_SHOW);
}

void CLoginDlg::FillAccountList()
{
    // A failed read is only logged, and the form still opens for typing by hand.
    if (!ReadAccountFile(profile_)) {
        g_logger.Write("login: the remembered accounts cannot be read");
    }
    // Entries are added in index order because a selection's list position is later passed
    // straight to GetAccount; a list that sorted itself would pair names with the wrong accounts.
    for (int index = 0; index < AccountCount(); ++index) {
        std::wstring remembered;
        std::wstring ignored;
        GetAccount(index, remembered, ignored);
        WTL::CComboBox(accountList).AddString(remembered.c_str());
    }
    // With three accounts, index 2 is selected; with none, the fields stay as they are.
    if (AccountCount() > 0) {
        OnAccountSelected(AccountCount() - 1, true);
    }
}

// ---- the captcha

void CLoginDlg::RefreshCaptcha()
{
    CaptchaPicture::ShowNew(captchaPicture, captchaText, captchaBitmap_);
}

// ---- remembered accounts

void CLoginDlg::OnAccountListSelChange(UINT, int, HWND)
{
    // The drop list puts the picked entry into its own text field, hence false. CB_GETCURSEL gives
    // -1 when nothing is selected, and the index is passed on unchecked.
    OnAccountSelected(static_cast<int>(::SendMessageW(accountList, CB_GETCURSEL, 0, 0)), false);
}

// Fills the form from one remembered account and records what it filled in, so that OnOK can tell
// an untouched value from an edited one. An index that GetAccount refuses changes nothing.
void CLoginDlg::OnAccountSelected(int index, bool fillAccountText)
{
    std::wstring chosen;
    std::wstring ignored;
    if (!GetAccount(index, chosen, ignored)) {
        return;
    }
    std::wstring remembered;
    FindPassword(chosen, remembered);
    // Both values must be recorded with every fill: OnOK compares the boxes with them, and stale
    // ones would belong to another account.
    givenAccount_ = chosen;
    givenPassword_ = remembered;
    rememberAccount = 1;
    CheckDlgButton(IDC_LOGIN_REMEMBER_ACCOUNT, BST_CHECKED);
    if (fillAccountText) {
        ::SendMessageW(accountList, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SetDlgItemText(IDC_LOGIN_ACCOUNT, chosen.c_str());
    }
    // Written even when empty, so that the password of the account picked before does not stay
    // beside the new name.
    SetDlgItemText(IDC_LOGIN_PASSWORD, remembered.c_str());
    // A stored password ticks "保存密码"; without one the box keeps what the
    // user set, since it decides whether the password typed is kept.
    if (!remembered.empty()) {
        savePassword = 1;
        CheckDlgButton(IDC_LOGIN_SAVE_PASSWORD, BST_CHECKED);
    }
}

// Works on the members OnOK has just read. It runs before the server answers, so an account whose
// login is then refused has already been added or removed.
void CLoginDlg::RememberOrForgetAccount()
{
    if (rememberAccount != 0) {
        // With "保存密码" clear, an empty string is handed over in place of the password.
        AddAccount(account, savePassword != 0 ? password : std::wstring());
    } else {
        RemoveAccount(account);
    }
    if (!WriteAccountFile(profile_)) {
        g_logger.Write("login: the remembered accounts cannot be written");
    }
}

// ---- login

void CLoginDlg::OnOK(UINT, int, HWND)
{
    if (!loginButton.IsWindowEnabled()) {
        return;  // Enter while the login request is pending
    }
    DoDataExchange(TRUE);
    // A remembered account or password past what its box shows is sent,
    // and remembered, whole.
    account = pando::Utility::WholeIfUnchanged(account, givenAccount_);
    password = pando::Utility::WholeIfUnchanged(password, givenPassword_);
    // Checked before anything is locked or stored, so a refused form stays usable and leaves the
    // account file alone.
    const LoginFormCheck check = CheckLoginForm(account, password, captchaInput, captchaText);
    if (check.problem != LoginFormProblem::None) {
        Refuse(check.message, check.focusControlId);
        return;
    }
    // Disabling the login button also marks the request as pending: the test at the top of OnOK
    // relies on it to stop a second request.
    SetFormLocked(true);
    RememberOrForgetAccount();
    const int requestId = webService_.Login(
        account, password,
        [this](int code, const std::wstring& message, const std::wstring& oauthToken, const std::wstring& refreshToken,
               bool updatePwdFlag, bool needRisk) {
            OnLoginResult(code, message, oauthToken, refreshToken, updatePwdFlag, needRisk);
        });
    pendingRequestIds.push_back(requestId);
}

// Any refusal draws a new picture, even one for a missing account, so digits already typed are
// next compared with a new set.
void CLoginDlg::Refuse(const std::wstring& message, int focusControlId)
{
    MessageBox(message.c_str(), L"", MB_OK);
    GetDlgItem(focusControlId).SetFocus();
    RefreshCaptcha();
}

void CLoginDlg::OnLoginResult(int code, const std::wstring& message, const std::wstring& oauthToken,
                              const std::wstring& refreshToken, bool updatePwdFlag, bool)
{
    // Unlocked before the result is looked at, so that after a refusal the user returns to a
    // working form.
    SetFormLocked(false);
    if (code != RESCODE_SUCCESS) {
        MessageBox(message.c_str(), L"", MB_OK);
        RefreshCaptcha();
        return;
    }
    // Only now: a login given up or refused names no account anywhere.
    session_.SetLoginAccount(account);
    // The account is still the one sent: only OnOK reads the controls into it, and OnOK returns
    // early while the form is locked.
    session_.StoreSession(account, oauthToken, refreshToken);
    // Stopped before the import dialog, whose modal loop would otherwise go on dispatching this
    // timer.
    KillTimer(ID_TIMER_DIALOG_PUMP);
    // The runner is optional, and calling an empty std::function throws.
    if (updatePwdFlag && runLegacyUserImport) {
        runLegacyUserImport(::GetActiveWindow());
    }
    EndDialog(kLoggedIn);
}

// The close button is not in kFormControls and OnCancel makes no check, so a pending login can
// still be given up.
void CLoginDlg::SetFormLocked(bool locked)
{
    for (const int id : kFormControls) {
        GetDlgItem(id).EnableWindow(locked ? FALSE : TRUE);
    }
    ::SetCursor(::LoadCursorW(nullptr, locked ? IDC_WAIT : IDC_ARROW));
}

// ---- the other ways out

void CLoginDlg::OnCancel(UINT, int, HWND)
{
    Close(kCancelled);
}

void CLoginDlg::OnBrowse(UINT, int, HWND)
{
    Close(kBrowseQuotes);
}

void CLoginDlg::Close(int result)
{
    CloseDialog(result);
}

void CLoginDlg::OnRegister(UINT, int, HWND)
{
    // Only opens the page; the login form stays up.
    Networking::RestApi::OpenUrl(webService_.GetWebIndexUrl());
}

LRESULT CLoginDlg::OnForgotPassword(LPNMHDR)
{
    // Not while the login is out: its reply would end this dialog under the
    // reset dialog.
    if (!runForgotPassword || !GetDlgItem(IDC_LOGIN_FORGOT_PASSWORD).IsWindowEnabled()) {
        return 0;
    }
    // The runner is modal, so the form stays hidden until the reset dialog has closed.
    ShowWindow(SW_HIDE);
    runForgotPassword(::GetActiveWindow());
    ShowWindow(SW_SHOW);
    return 0;
}

void CLoginDlg::OnDestroy()
{
    // Covers the exits that bypass a successful login; after one, the timer is already gone and
    // this call merely fails.
    KillTimer(ID_TIMER_DIALOG_PUMP);
    SetMsgHandled(FALSE);  // the base withdraws the pending requests
}

}  // namespace Dialogs
