/*
 * Changes either the login password or the other password kind offered by the type combo. OnOK
 * reads and checks the three boxes, locks the form and sends the request for the selected kind.
 * Both requests answer through OnModifyResult, which shows the message, unlocks the form and
 * empties the boxes.
 */
#include "trade/panels/CTradeModifyPwdPanel.h"

#include "networking/RestApi.h"
#include "trade/panels/AccountPanelControls.h"
#include "trade/panels/AccountPanelRules.h"
#include "trade/panels/PanelWindow.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {

namespace {

constexpr COLORREF kGrey = 0x999999;

int FocusIdOf(PasswordField field)
{
    switch (field) {
    case PasswordField::kOldPassword:
        return IDC_PASSWORD_OLD;
    case PasswordField::kNewPassword:
        return IDC_PASSWORD_NEW;
    // Any other field leads to the confirmation box, so OnOK has a control to focus after every
    // refusal.
    default:
        return IDC_PASSWORD_CONFIRM;
    }
}

}  // namespace

CTradeModifyPwdPanel::~CTradeModifyPwdPanel()
{
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeModifyPwdPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"更改密码";
    colour = kGrey;
}

BOOL CTradeModifyPwdPanel::OnInitDialog(HWND, LPARAM)
{
    passwordType = GetDlgItem(IDC_PASSWORD_TYPE);
    Utils::SkinBitmapButton(okButton, GetDlgItem(IDOK), IDB_OK_WIDE, 150, 30);
    DoDataExchange(FALSE);
    for (const int id : {IDC_PASSWORD_NEW_LABEL, IDC_PASSWORD_CONFIRM_LABEL, IDC_PASSWORD_OLD_LABEL,
                         IDC_PASSWORD_TYPE_LABEL}) {
        SetCtlColor(id, kGrey, kPasswordPanelBackground);
    }
    // Needs the handle fetched above; SelectedPasswordKind later reads the choice back from the
    // same combo.
    FillPasswordTypes(passwordType);
    for (const int id : {IDC_PASSWORD_TYPE, IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM, IDOK}) {
        AddControl(kBusyGroup, id);
    }
    return TRUE;
}

void CTradeModifyPwdPanel::OnOK(UINT, int, HWND)
{
    // Read straight from the controls, because the members hold only what the panel last stored in
    // them.
    oldPassword = DialogItemText(m_hWnd, IDC_PASSWORD_OLD).c_str();
    newPassword = DialogItemText(m_hWnd, IDC_PASSWORD_NEW).c_str();
    confirmPassword = DialogItemText(m_hWnd, IDC_PASSWORD_CONFIRM).c_str();
    const PasswordRefusal refusal =
        CheckPasswordChange(oldPassword.GetStdString(), newPassword.GetStdString(), confirmPassword.GetStdString());
    if (refusal.message != nullptr) {
        ATL::RunMessageBox(m_hWnd, refusal.message, L"", MB_OK);
        ::SetFocus(GetDlgItem(FocusIdOf(refusal.field)));
        return;
    }
    const std::optional<PasswordKind> kind = SelectedPasswordKind(passwordType);
    Networking::RestApi* api = Networking::RestApi::Instance();
    // With no kind selected or no client, it returns before Lock; no reply would come to unlock
    // the form.
    if (!kind || api == nullptr) {
        return;
    }
    Lock(kBusyGroup);
    // One handler serves both calls, so the two kinds end in the same way.
    auto reply = [this](int code, const std::wstring& message) { OnModifyResult(code, message); };
    if (*kind == PasswordKind::kLogin) {
        requests_.TrackAction(api->ModifyPwd(oldPassword.GetStdString(), newPassword.GetStdString(), reply),
                              kBusyGroup);
    } else {
        requests_.TrackAction(api->ModifyPayPwd(oldPassword.GetStdString(), newPassword.GetStdString(), reply),
                              kBusyGroup);
    }
}

// The result code is ignored: a refused change also shows the service's message and empties the
// boxes, and the user types all three again.
void CTradeModifyPwdPanel::OnModifyResult(int, const std::wstring& message)
{
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    Unlock(kBusyGroup);
    ClearFields();
}

void CTradeModifyPwdPanel::ClearFields()
{
    oldPassword = L"";
    newPassword = L"";
    confirmPassword = L"";
    // Copies the emptied members to the boxes; without it the typed passwords would stay in the
    // controls.
    DoDataExchange(FALSE);
}

std::vector<AccountControl> CTradeModifyPwdPanel::AccountControls()
{
    // The type combo is left out, since the kind of password does not belong to an account.
    return {AccountControl::Text(IDC_PASSWORD_OLD), AccountControl::Text(IDC_PASSWORD_NEW),
            AccountControl::Text(IDC_PASSWORD_CONFIRM)};
}

void CTradeModifyPwdPanel::ForgetAccountState()
{
    // Emptied so that a later DoDataExchange(FALSE) cannot bring back the previous account's
    // passwords.
    oldPassword.Empty();
    newPassword.Empty();
    confirmPassword.Empty();
}

}  // namespace Views::Trade
