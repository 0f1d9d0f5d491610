/*
 * Resets a password in two server calls: the first has a code sent to the phone, the second
 * submits that code with the new password. codePhone links them, keeping the number the code was
 * requested for while the phone box stays editable. The countdown is shared by the sending, the
 * timer and both reply handlers, and governs when another code may be requested. Both callbacks
 * capture this, so their ids go into pendingRequestIds.
 */
#include "shell/password/CForgotPwdDlg.h"

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/password/PasswordFormRules.h"

namespace Dialogs {
namespace {

constexpr COLORREF kLabelGrey = 0x999999;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBand = 0xF9F8F5;
constexpr COLORREF kBlack = 0x000000;
constexpr int kSendCodeFlag = 1;

// The window's own text: the template has no system title bar, the band
// shows the title.
constexpr wchar_t kWindowText[] = L"重置密码";

// What a pending reset disables (and a refused one enables again, the send
// button only when no countdown runs).
constexpr int kFormControls[] = {IDC_FORGOT_PHONE, IDC_FORGOT_CODE, IDC_FORGOT_PASSWORD,
                                 IDC_FORGOT_CONFIRM, IDOK, IDCANCEL};

}  // namespace

CForgotPwdDlg::CForgotPwdDlg(Networking::RestApi& webService) : webService_(webService) {}

BOOL CForgotPwdDlg::OnInitDialog(HWND, LPARAM)
{
    SetWindowText(kWindowText);
    DoDataExchange(FALSE);
    SetCtlColor(IDC_FORGOT_TITLE, kBlack, kBand, bandBrush);
    for (const int id : {IDC_FORGOT_PHONE_LABEL, IDC_FORGOT_CODE_LABEL, IDC_FORGOT_PASSWORD_LABEL,
                         IDC_FORGOT_CONFIRM_LABEL}) {
        SetCtlColor(id, kLabelGrey, kWhite, whiteBrush);
    }
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    CenterWindow(GetParent());
    return TRUE;
}

void CForgotPwdDlg::OnCancel(UINT, int, HWND)
{
    EndDialog(kCancelled);
}

// ---- the code

void CForgotPwdDlg::OnSendCode(UINT, int, HWND)
{
    // The button's state alone is not relied on: a running countdown refuses a second code by
    // itself.
    if (countdown.Running()) {
        return;
    }
    DoDataExchange(TRUE);
    if (phone.empty()) {
        Tell(L"请输入手机号");
        return;
    }
    // Started before the request, so that a failure reply finds a countdown to abort.
    ShowCountdown(countdown.Start());
    SetTimer(ID_TIMER_COUNTDOWN, kCountdownIntervalMs);
    // The reset uses this copy, and the form check gets it beside the current phone text, so a
    // number edited after the sending can be noticed.
    codePhone = phone;
    pendingRequestIds.push_back(webService_.SendModifyPwdPhoneCode(
        kSendCodeFlag, phone, [this](int code, const std::wstring& message) { OnSendCodeResult(code, message); }));
}

void CForgotPwdDlg::OnSendCodeResult(int code, const std::wstring& message)
{
    if (code == RESCODE_SUCCESS) {
        // Nothing to do: the countdown runs on, and OnTimer updates the button.
        return;
    }
    Tell(message);
    countdown.Abort();  // the next tick frees the button
}

void CForgotPwdDlg::OnTimer(UINT_PTR id)
{
    if (id != ID_TIMER_COUNTDOWN) {
        SetMsgHandled(FALSE);  // the pump's timer goes to the base
        return;
    }
    const SmsCountdown::Face face = countdown.Tick();
    ShowCountdown(face);
    // The last face is shown before the timer stops, since no later tick would put the button
    // right.
    if (face.finished) {
        KillTimer(ID_TIMER_COUNTDOWN);
    }
}

void CForgotPwdDlg::ShowCountdown(const SmsCountdown::Face& face)
{
    SetDlgItemText(IDC_FORGOT_SEND_CODE, face.text.c_str());
    GetDlgItem(IDC_FORGOT_SEND_CODE).EnableWindow(face.enabled ? TRUE : FALSE);
}

// ---- the reset

void CForgotPwdDlg::OnOK(UINT, int, HWND)
{
    if (!GetDlgItem(IDOK).IsWindowEnabled()) {
        return;  // Enter while the reset is pending
    }
    DoDataExchange(TRUE);
    const std::wstring problem =
        CheckForgotPasswordForm({phone, codePhone, smsCode, newPassword, confirmPassword});
    if (!problem.empty()) {
        Tell(problem);
        return;
    }
    // Handled apart from kFormControls because its return depends on the countdown, not only on
    // the reply.
    GetDlgItem(IDC_FORGOT_SEND_CODE).EnableWindow(FALSE);
    SetFormEnabled(false);
    pendingRequestIds.push_back(webService_.SmsModifyPwd(
        codePhone, smsCode, newPassword,
        [this](int code, const std::wstring& message) { OnResetResult(code, message); }));
}

void CForgotPwdDlg::OnResetResult(int code, const std::wstring& message)
{
    if (code == RESCODE_SUCCESS) {
        Tell(L"设置成功！");
        // Reached only after the user has closed the success message, as MessageBox blocks until
        // then.
        EndDialog(kReset);
        return;
    }
    Tell(message);
    SetFormEnabled(true);
    // While a countdown runs the button is left to OnTimer; enabling it here would offer a new
    // code too early.
    if (!countdown.Running()) {
        GetDlgItem(IDC_FORGOT_SEND_CODE).EnableWindow(TRUE);
    }
}

void CForgotPwdDlg::SetFormEnabled(bool enabled)
{
    for (const int id : kFormControls) {
        GetDlgItem(id).EnableWindow(enabled ? TRUE : FALSE);
    }
}

void CForgotPwdDlg::Tell(const std::wstring& text)
{
    MessageBox(text.c_str(), L"", MB_OK);
}

}  // namespace Dialogs
