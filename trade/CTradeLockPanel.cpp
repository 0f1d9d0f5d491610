/*
 * Signs the user in again while the trade window is locked. Activate prepares the fields and keeps
 * the callback, OnUnlock sends the login, and its reply arrives later in OnLoginResult. Only a
 * successful reply stores the session, hides the panel and runs the callback, in that order.
 */
#include "trade/CTradeLockPanel.h"

#include <vector>

#include "core/AppProfile.h"
#include "core/MarketDataModel.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/TradeWindowRules.h"

namespace Views::Trade {

BOOL CTradeLockPanel::OnInitDialog(HWND, LPARAM)
{
    // This exchange fills in accountCombo, which is null until then, so the rows can be attached
    // only after it.
    DoDataExchange(FALSE);
    accountRows_.Attach(accountCombo);
    return TRUE;
}

void CTradeLockPanel::Activate(UnlockedCallback callback)
{
    // Filling clears the rows, so the last account is written in afterwards.
    FillAccounts();
    const std::wstring lastAccount = owner_ ? owner_->LoginAccount() : std::wstring();
    accountRows_.SetText(lastAccount);
    ::SetDlgItemTextW(m_hWnd, IDC_LOCK_PASSWORD, L"");
    ShowWindow(SW_SHOW);
    onUnlocked = std::move(callback);
}

void CTradeLockPanel::FillAccounts()
{
    // Stays empty without a profile; the old rows are cleared all the same.
    std::vector<std::wstring> lines;
    if (const Utils::CAppProfile* profile = Utils::CAppProfile::Instance())
        profile->ReadLines("accounts.dat", lines);
    accountRows_.Clear();
    for (const std::wstring& account : AccountsOfLines(lines))
        accountRows_.Add(account, account);
}

std::wstring CTradeLockPanel::TypedAccount() const
{
    return accountRows_.Text();
}

void CTradeLockPanel::OnUnlock(UINT, int, HWND)
{
    // Copies the typed password from its edit box into the member read below.
    DoDataExchange(TRUE);
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (!api)
        return;
    // A second press while the first login is out would sign in twice, the
    // second session replacing the first under the window it restores.
    if (api->IsWaitedFor(unlockRequest_))
        return;
    // Captured by value for the reply: the user may change the box meanwhile, and the model must
    // receive the account that was sent.
    const std::wstring account = TypedAccount();
    std::weak_ptr<bool> alive = alive_;
    unlockRequest_ = api->Login(account, std::wstring(password),
               [this, alive, account](int code, const std::wstring& message, const std::wstring& oauthToken,
                                      const std::wstring& refreshToken, bool, bool) {
                   if (!alive.expired())
                       OnLoginResult(account, code, message, oauthToken, refreshToken);
               });
}

void CTradeLockPanel::OnLoginResult(const std::wstring& account, int code, const std::wstring& message,
                                    const std::wstring& oauthToken, const std::wstring& refreshToken)
{
    // On failure the panel stays open for another try, and neither the model nor the callback is
    // touched.
    if (code != RESCODE_SUCCESS) {
        ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
        Unlock(0);
        return;
    }
    // Stored before the callback runs, because the trade window's restore reads loginAccount from
    // the model.
    if (Core::MarketDataModel* model = owner_ ? owner_->MarketData() : nullptr) {
        model->loginAccount = account;
        model->oauthToken = oauthToken;
        model->refreshToken = refreshToken;
    }
    Unlock(0);
    ShowWindow(SW_HIDE);
    // A copy: the unlock may lock again (a dialog the panel shown runs),
    // which hands this panel a new callback while the old one runs.
    if (const UnlockedCallback unlocked = onUnlocked)
        unlocked(1);
}

void CTradeLockPanel::OnClose(UINT, int, HWND)
{
    if (owner_)
        owner_->ShowTradeWindow(false);
}

}  // namespace Views::Trade
