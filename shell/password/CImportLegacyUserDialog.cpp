/*
 * Drives the renewal dialog from filled edits to a stored new password. Sending a code and
 * confirming both lock the edits, start a web request and keep its id in pendingRequestIds; the
 * reply shows the service's message and unlocks them again. A successful renewal reply or a
 * confirmed cancel ends the dialog.
 */
#include "shell/password/CImportLegacyUserDialog.h"

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/password/PasswordFormRules.h"

namespace Dialogs {
namespace {

constexpr COLORREF kLabelGrey = 0x999999;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kSendCodeFlag = 1;

}  // namespace

CImportLegacyUserDialog::CImportLegacyUserDialog(Networking::RestApi& webService) : webService_(webService) {}

BOOL CImportLegacyUserDialog::OnInitDialog(HWND, LPARAM)
{
    // The edits start from the public fields, which a caller may fill before DoModal; OnOK writes
    // the typed text back to them.
    SetDlgItemText(IDC_LEGACY_CODE, smsCode.c_str());
    SetDlgItemText(IDC_LEGACY_PASSWORD, newPassword.c_str());
    SetDlgItemText(IDC_LEGACY_CONFIRM, confirmPassword.c_str());
    // Set, as the template keeps it hidden.
    SetDlgItemText(IDC_LEGACY_HINT, SmsCodeHint(webService_.bussinessAccount).c_str());
    for (const int id : {IDC_LEGACY_HINT, IDC_LEGACY_PASSWORD_LABEL, IDC_LEGACY_CONFIRM_LABEL, IDC_LEGACY_CODE_LABEL}) {
        SetCtlColor(id, kLabelGrey, kWhite);
    }
    for (const int id : {IDC_LEGACY_CODE, IDC_LEGACY_PASSWORD, IDC_LEGACY_CONFIRM}) {
        AddControl(kEditGroup, id);
    }
    // Replies reach the callbacks through this pump, so without the timer the edits would stay
    // locked after the first request.
    SetTimer(ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS);
    CenterWindow(GetParent());
    return TRUE;
}

void CImportLegacyUserDialog::OnSendCode(UINT, int, HWND)
{
    Lock(kEditGroup);
    pendingRequestIds.push_back(webService_.SendLoginModifyPwdSmsCode(
        kSendCodeFlag, [this](int code, const std::wstring& message) { OnSendCodeResult(code, message); }));
}

// The code is ignored: success and refusal alike show the message and give the edits back.
void CImportLegacyUserDialog::OnSendCodeResult(int, const std::wstring& message)
{
    Tell(message);
    Unlock(kEditGroup);
}

void CImportLegacyUserDialog::OnOK(UINT, int, HWND)
{
    smsCode = TextOf(IDC_LEGACY_CODE);
    newPassword = TextOf(IDC_LEGACY_PASSWORD);
    confirmPassword = TextOf(IDC_LEGACY_CONFIRM);
    // Checked before Lock, so a rejected form leaves the edits usable and sends nothing.
    const std::wstring problem = CheckLegacyPasswordForm(smsCode, newPassword, confirmPassword);
    if (!problem.empty()) {
        Tell(problem);
        return;
    }
    Lock(kEditGroup);
    pendingRequestIds.push_back(webService_.SmsLoginModifyPwd(
        smsCode, newPassword, [this](int code, const std::wstring& message) { OnRenewResult(code, message); }));
}

void CImportLegacyUserDialog::OnRenewResult(int code, const std::wstring& message)
{
    Tell(message);
    Unlock(kEditGroup);
    // Any other code leaves the dialog open with the typed text, ready for another try.
    if (code == RESCODE_SUCCESS) {
        EndDialog(kRenewed);
    }
}

void CImportLegacyUserDialog::OnCancel(UINT, int, HWND)
{
    if (Tell(L"确定先不重置密码吗？", MB_YESNO) == IDYES) {
        EndDialog(kPostponed);
    }
}

std::wstring CImportLegacyUserDialog::TextOf(int id) const
{
    ATL::CStringW text;
    GetDlgItemText(id, text);
    return std::wstring(text.GetString());
}

// Returns the button pressed, which OnCancel compares with IDYES.
int CImportLegacyUserDialog::Tell(const std::wstring& text, UINT type)
{
    return MessageBox(text.c_str(), L"", type);
}

}  // namespace Dialogs
