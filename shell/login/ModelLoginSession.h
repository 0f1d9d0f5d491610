// The program's LoginSession: the session goes into the market-data model's
// session fields; the account typed goes to the controller part through the
// function it is given (Controllers::RootViewController::SetLoginAccount).
#pragma once

#include <functional>
#include <string>

#include "shell/login/LoginSession.h"

namespace Core {
class MarketDataModel;
}

namespace Dialogs {

class ModelLoginSession : public LoginSession {
public:
    using AccountSetter = std::function<void(const std::wstring& account)>;

    ModelLoginSession(Core::MarketDataModel& model, AccountSetter setLoginAccount);

    void SetLoginAccount(const std::wstring& account) override;
    void StoreSession(const std::wstring& account, const std::wstring& oauthToken,
                      const std::wstring& refreshToken) override;

private:
    Core::MarketDataModel& model_;
    AccountSetter setLoginAccount_;
};

}  // namespace Dialogs
