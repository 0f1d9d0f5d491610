// What an order panel needs of the window that owns it (the trade window):
// the market-data model whose current commodity the panel follows, and the
// command that makes a code the current commodity (the chart window or the
// quotes board opens it). The panels are templates over their owner, which
// offers these two members; a class may derive from this interface to say so.
#pragma once

#include <string>

namespace Core {
class MarketDataModel;
}

namespace Views::Trade {

class OrderPanelOwner {
public:
    virtual Core::MarketDataModel* MarketModel() = 0;
    virtual void ShowCommodity(const std::wstring& code) = 0;

protected:
    ~OrderPanelOwner() = default;
};

}  // namespace Views::Trade
