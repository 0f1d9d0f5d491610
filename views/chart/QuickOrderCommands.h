// The controller's quick order commands as the chart window reaches them:
// a quick buy or sell at a price, which checks the session and the trading
// time and then has the chart window run the dialog. The main window
// implements it; tests record the calls.
#pragma once

namespace Views {

class QuickOrderCommands {
public:
    virtual ~QuickOrderCommands() = default;

    virtual void QuickBuy(double price) = 0;
    virtual void QuickSell(double price) = 0;
};

}  // namespace Views
