// What the title bar asks of the main window. CMainDlg implements it; the
// tests use a recording fake.
#pragma once

#include <functional>
#include <string>

namespace Views::Bars {

class TitleBarOwner {
public:
    using MallTokenCallback = std::function<void(int code, const std::wstring& message, const std::wstring& token)>;

    virtual ~TitleBarOwner() = default;

    // "交易": show the trade window when hidden, hide it when shown.
    virtual void ToggleTradeWindow() = 0;
    // Show or hide the tool bar strip and lay the main window out again.
    virtual void ShowToolBar(bool show) = 0;
    // Close: say "quit" to the quote server and close its socket...
    virtual void DisconnectQuoteServer() = 0;
    // ...then clear the page stack, destroy the main window, post WM_QUIT.
    virtual void CloseDialog(int exitCode) = 0;

    // Whether the web service client holds both of its tokens.
    virtual bool HasWebSession() = 0;
    // True when a session is held, otherwise runs the login dialog and
    // tells whether the user logged in.
    virtual bool EnsureLogin() = 0;
    // Asks the web service for a mall token (Networking::RestApi::
    // GetMallToken); the callback runs later on the user-interface thread.
    virtual int RequestMallToken(MallTokenCallback callback) = 0;
};

}  // namespace Views::Bars
