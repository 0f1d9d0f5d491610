/*
 * Lets the user reset the login or payment password with a code sent by SMS. OnSendCode asks for
 * the code, and a successful answer starts a timer that counts down on the send button; OnOK
 * checks the fields and sends the reset for the selected kind. Both disable the inputs first and
 * rely on their reply to call EnableInputs, which leaves them disabled while a reset is still out.
 * A change of account drops the countdown and the typed values.
 */
#include "trade/panels/CTradeResetPwdPanel.h"

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/panels/AccountPanelControls.h"
#include "trade/panels/PanelWindow.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {

namespace {

constexpr COLORREF kGrey = 0x999999;
// The send button is not listed, because the countdown also decides whether it may be enabled.
constexpr int kInputs[] = {IDC_PASSWORD_TYPE, IDC_PASSWORD_SMS_CODE, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM, IDOK};

int FocusIdOf(PasswordField field)
{
    switch (field) {
    case PasswordField::kSmsCode:
        return IDC_PASSWORD_SMS_CODE;
    case PasswordField::kNewPassword:
        return IDC_PASSWORD_NEW;
    // Any field without a case of its own puts the focus on the confirmation box.
    default:
        return IDC_PASSWORD_CONFIRM;
    }
}

}  // namespace

CTradeResetPwdPanel::~CTradeResetPwdPanel()
{
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeResetPwdPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"重置密码";
    colour = kGrey;
}

BOOL CTradeResetPwdPanel::OnInitDialog(HWND, LPARAM)
{
    passwordType = GetDlgItem(IDC_PASSWORD_TYPE);
    Utils::SkinBitmapButton(okButton, GetDlgItem(IDOK), IDB_OK_WIDE, 150, 30);
    DoDataExchange(FALSE);
    for (const int id : {IDC_PASSWORD_NEW_LABEL, IDC_PASSWORD_CONFIRM_LABEL, IDC_PASSWORD_SMS_CODE_LABEL,
                         IDC_PASSWORD_TYPE_LABEL}) {
        SetCtlColor(id, kGrey, kResetPanelBackground);
    }
    FillPasswordTypes(passwordType);
    return TRUE;
}

void CTradeResetPwdPanel::ReadFields()
{
    // The members are filled straight from the controls, so callers must run this before using
    // them.
    smsCode = DialogItemText(m_hWnd, IDC_PASSWORD_SMS_CODE).c_str();
    newPassword = DialogItemText(m_hWnd, IDC_PASSWORD_NEW).c_str();
    confirmPassword = DialogItemText(m_hWnd, IDC_PASSWORD_CONFIRM).c_str();
}

void CTradeResetPwdPanel::DisableInputs()
{
    for (const int id : kInputs) {
        ::EnableWindow(GetDlgItem(id), FALSE);
    }
    ::EnableWindow(GetDlgItem(IDC_PASSWORD_SEND_CODE), FALSE);
}

void CTradeResetPwdPanel::EnableInputs()
{
    // A reset still out holds this group. Its own reply calls this again, so returning here does
    // not leave the inputs disabled.
    if (!MayFree(kInputsGroup)) {
        return;
    }
    for (const int id : kInputs) {
        ::EnableWindow(GetDlgItem(id), TRUE);
    }
    // While a countdown runs the button stays disabled even though the other inputs are freed;
    // OnCountdownTick enables it at the end.
    if (countdown.ButtonEnabled()) {
        ::EnableWindow(GetDlgItem(IDC_PASSWORD_SEND_CODE), TRUE);
    }
}

void CTradeResetPwdPanel::OnSendCode(UINT, int, HWND)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    // The client is tested first, so countdown.Request() is not called when there is nothing to
    // send with.
    if (api == nullptr || !countdown.Request()) {
        return;
    }
    ReadFields();
    DisableInputs();
    const std::optional<PasswordKind> kind = SelectedPasswordKind(passwordType);
    // With no kind selected the code is asked for as a payment one; OnOK, by contrast, sends
    // nothing without a selection.
    const int sendFlag = SendFlagOf(kind.value_or(PasswordKind::kPayment));
    // A query: another account withdraws it, so the previous account's
    // answer starts no countdown for the new one.
    requests_.TrackOnce(api->SendLoginModifyPwdSmsCode(
        sendFlag, [this](int code, const std::wstring& message) { OnSendCodeResult(code, message); }));
}

void CTradeResetPwdPanel::OnSendCodeResult(int code, const std::wstring& message)
{
    const bool succeeded = code == RESCODE_SUCCESS;
    if (!succeeded) {
        ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    }
    // The countdown has to learn the result before EnableInputs runs, since that asks it whether
    // the send button may be enabled.
    if (countdown.Answered(succeeded)) {
        SetTimer(kCountdownTimer, kCountdownPeriodMs);
    }
    EnableInputs();
}

LRESULT CTradeResetPwdPanel::OnTimer(UINT, WPARAM timerId, LPARAM, BOOL&)
{
    if (timerId == kCountdownTimer) {
        OnCountdownTick();
    }
    return 0;
}

void CTradeResetPwdPanel::OnCountdownTick()
{
    // Tick comes before the text is read, so the button shows the state after this tick.
    const bool ended = countdown.Tick();
    ::SetDlgItemTextW(m_hWnd, IDC_PASSWORD_SEND_CODE, countdown.ButtonText().c_str());
    if (ended) {
        // The button is one of the inputs a reset still out keeps locked;
        // its reply offers it.
        if (MayFree(kInputsGroup)) {
            ::EnableWindow(GetDlgItem(IDC_PASSWORD_SEND_CODE), TRUE);
        }
        // The timer stops even when the button stays locked; EnableInputs finds the countdown over
        // when the reset's reply arrives.
        KillTimer(kCountdownTimer);
    }
}

void CTradeResetPwdPanel::OnOK(UINT, int, HWND)
{
    ReadFields();
    const PasswordRefusal refusal =
        CheckPasswordReset(smsCode.GetStdString(), newPassword.GetStdString(), confirmPassword.GetStdString());
    // The check runs before anything is disabled, so a refusal leaves the form open with the focus
    // on the field to correct.
    if (refusal.message != nullptr) {
        ATL::RunMessageBox(m_hWnd, refusal.message, L"", MB_OK);
        ::SetFocus(GetDlgItem(FocusIdOf(refusal.field)));
        return;
    }
    DisableInputs();
    const std::optional<PasswordKind> kind = SelectedPasswordKind(passwordType);
    Networking::RestApi* api = Networking::RestApi::Instance();
    // No request goes out in this case, so no reply would free the inputs that were just disabled.
    if (!kind || api == nullptr) {
        EnableInputs();
        return;
    }
    auto reply = [this](int code, const std::wstring& message) { OnResetResult(code, message); };
    // The login and payment passwords have separate services, which take the same code, new
    // password and reply.
    if (*kind == PasswordKind::kLogin) {
        requests_.TrackAction(api->SmsLoginModifyPwd(smsCode.GetStdString(), newPassword.GetStdString(), reply),
                              kInputsGroup);
    } else {
        requests_.TrackAction(
            api->SmsLoginModifyPayPwd(smsCode.GetStdString(), newPassword.GetStdString(), reply), kInputsGroup);
    }
}

void CTradeResetPwdPanel::OnResetResult(int, const std::wstring& message)
{
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    EnableInputs();
    // The fields are emptied after a failure too, so another attempt needs them typed again. The
    // exchange below writes the empty members to the controls.
    smsCode = L"";
    newPassword = L"";
    confirmPassword = L"";
    DoDataExchange(FALSE);
}

std::vector<AccountControl> CTradeResetPwdPanel::AccountControls()
{
    // The send button is listed because the countdown writes its text there; it gets its first
    // caption back.
    return {AccountControl::Text(IDC_PASSWORD_SMS_CODE), AccountControl::Text(IDC_PASSWORD_NEW),
            AccountControl::Text(IDC_PASSWORD_CONFIRM),
            AccountControl::Text(IDC_PASSWORD_SEND_CODE, L"获取验证码")};
}

// A code sent to the previous account's phone neither counts down nor
// keeps the button from asking one for the new account.
void CTradeResetPwdPanel::ForgetAccountState()
{
    // A timer left running would go on ticking the fresh countdown set on the next line.
    KillTimer(kCountdownTimer);
    countdown = SmsCodeCountdown{};
    smsCode.Empty();
    newPassword.Empty();
    confirmPassword.Empty();
    // A code request withdrawn will not free the inputs with its answer; a
    // reset of the previous account's still out keeps them.
    EnableInputs();
}

}  // namespace Views::Trade
