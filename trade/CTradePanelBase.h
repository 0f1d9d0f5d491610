// Views::Trade::CTradePanelBase: what the trade window and the main window
// ask of every panel of the trade window. The base does nothing.
#pragma once

namespace Views::Trade {

class CTradePanelBase {
public:
    virtual ~CTradePanelBase() = default;
    // The panel loads its content again (the trade window was shown).
    virtual void Refresh() {}
    // The current commodity's quote or order book changed.
    virtual void OnQuoteUpdated() {}
};

}  // namespace Views::Trade
