// What the trade window asks of the main window that hosts it. CMainDlg
// implements it; the tests use a recording fake.
#pragma once

#include <string>

namespace Core {
class MarketDataModel;
}

namespace Views::Trade {

class TradeWindowOwner {
public:
    virtual ~TradeWindowOwner() = default;

    // Shows the trade window (after a login check, with the session copied
    // into the web service client and the panel refreshed; a locked one
    // only with its lock panel) or hides it.
    virtual void ShowTradeWindow(bool show) = 0;
    // Closes the main window: the message loop ends with the exit code.
    virtual void CloseDialog(int exitCode) = 0;
    // Says "quit" to the quote server and closes the connection for good.
    virtual void DisconnectQuoteServer() = 0;
    // Runs the login dialog modally; its result (1: logged in).
    virtual int RunLoginDialog() = 0;
    // The account typed at the last login.
    virtual std::wstring LoginAccount() = 0;
    // The market-data model; null before it exists.
    virtual Core::MarketDataModel* MarketData() = 0;
    // Makes a code the current commodity: the open chart window switches to
    // it, otherwise the quotes board opens it.
    virtual void ShowCommodity(const std::wstring& code) = 0;
};

}  // namespace Views::Trade
