/*
 * Hands an accepted login to two receivers: the model's fields and a callback.
 */
#include "shell/login/ModelLoginSession.h"

#include <utility>

#include "core/MarketDataModel.h"

namespace Dialogs {

// The model is held by reference and must outlive this object.
ModelLoginSession::ModelLoginSession(Core::MarketDataModel& model, AccountSetter setLoginAccount)
    : model_(model), setLoginAccount_(std::move(setLoginAccount))
{
}

void ModelLoginSession::SetLoginAccount(const std::wstring& account)
{
    // Calling an empty std::function throws; without a setter the account is dropped here.
    if (setLoginAccount_) {
        setLoginAccount_(account);
    }
}

void ModelLoginSession::StoreSession(const std::wstring& account, const std::wstring& oauthToken,
                                     const std::wstring& refreshToken)
{
    model_.loginAccount = account;
    model_.oauthToken = oauthToken;
    model_.refreshToken = refreshToken;
}

}  // namespace Dialogs
