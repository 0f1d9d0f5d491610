// Views::Trade::CTradePanelBase: what the trade window asks of every panel
// it shows in its panel area. The trade window knows its panels only through
// this interface: it places, shows and hides them, asks them to load their
// data and passes them the market-data notifications.
#pragma once

#include <windows.h>

#include "windowlayer/CStringW.h"

namespace Views::Trade {

class CTradePanelBase {
public:
    virtual ~CTradePanelBase() = default;

    // The title the trade window shows above the panel, and its colour.
    virtual void GetTitle(ATL::CStringW& text, COLORREF& colour) = 0;
    // In screen coordinates.
    virtual BOOL GetWindowRect(RECT* rect) = 0;
    virtual BOOL MoveWindow(const RECT& rect) = 0;
    virtual BOOL DestroyWindow() = 0;
    // SW_SHOW or SW_HIDE.
    virtual void Show(int showCommand) = 0;
    // The panel loads its data (it was shown, paged, or acted on).
    virtual void Refresh() {}
    // The user asked for fresh data ("刷新", another account).
    virtual void Reload() { Refresh(); }
    // The session now belongs to another account: nothing of the previous
    // account's may stay on show, everything is asked for again.
    virtual void OnAccountChanged() { Reload(); }
    // At the moment the session passes to another account, whether the
    // panel is shown or not: the previous account's queries still out are
    // withdrawn, so that none of their replies reaches the panel.
    virtual void CancelAccountQueries() {}
    // The same account's session is back after the window's lock: the
    // requests the panel could not send meanwhile are made now.
    virtual void OnSessionRestored() {}
    // The current commodity's quote, exchange information or order book
    // changed.
    virtual void OnQuoteUpdated() {}
};

}  // namespace Views::Trade
