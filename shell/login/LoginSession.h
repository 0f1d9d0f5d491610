// Where the login dialog leaves the session when the web service accepts
// the login: the account typed (the controller part's copy, read by the
// trade window) and the account with both tokens (the market-data model's
// session fields). The main window gives the
// dialog its model and controller through ModelLoginSession; tests give a
// recording fake.
#pragma once

#include <string>

namespace Dialogs {

class LoginSession {
public:
    virtual ~LoginSession() = default;
    virtual void SetLoginAccount(const std::wstring& account) = 0;
    virtual void StoreSession(const std::wstring& account, const std::wstring& oauthToken,
                              const std::wstring& refreshToken) = 0;
};

}  // namespace Dialogs
