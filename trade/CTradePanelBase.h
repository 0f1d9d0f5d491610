// Views::Trade::CTradePanelBase: what the trade window asks of every panel
// it shows in its panel area. The trade window knows its panels only through
// this interface: it places, shows and hides them, asks them to load their
// data and passes them the market-data notifications.
//
// A panel derives from CTradePanel<Panel> (below), which finds its window;
// the window forwarders and the withdrawal of its queries are done here, so
// that a panel states only its controls, its requests and what it shows of
// the account (AccountControls, ForgetAccountState).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "trade/panels/PanelRequests.h"
#include "windowlayer/CStringW.h"

class CGridCtrl;

namespace Views::Trade {

// A control that shows something of the account, and what it shows before
// the first reply: a text (a template, "0.00", "--", or nothing), a combo
// whose list is emptied, a combo whose list stays but none of it is chosen,
// or a grid without rows.
struct AccountControl {
    enum class Kind { Text, List, Choice, Grid };

    Kind kind;
    int id;
    const wchar_t* text;
    CGridCtrl* grid;

    static AccountControl Text(int id, const wchar_t* text = L"") { return {Kind::Text, id, text, nullptr}; }
    static AccountControl List(int id, const wchar_t* text = L"") { return {Kind::List, id, text, nullptr}; }
    static AccountControl Choice(int id) { return {Kind::Choice, id, nullptr, nullptr}; }
    static AccountControl Grid(CGridCtrl& grid) { return {Kind::Grid, 0, nullptr, &grid}; }
};

class CTradePanelBase {
public:
    virtual ~CTradePanelBase() = default;

    // The title the trade window shows above the panel, and its colour.
    virtual void GetTitle(ATL::CStringW& text, COLORREF& colour) = 0;
    // The panel's own window, the parent of its controls.
    virtual HWND PanelWindow() const = 0;
    // In screen coordinates.
    virtual BOOL GetWindowRect(RECT* rect) { return ::GetWindowRect(PanelWindow(), rect); }
    // In the trade window's client coordinates.
    virtual BOOL MoveWindow(const RECT& rect);
    virtual BOOL DestroyWindow() { return ::DestroyWindow(PanelWindow()); }
    // SW_SHOW or SW_HIDE.
    virtual void Show(int showCommand) { ::ShowWindow(PanelWindow(), showCommand); }
    // The panel loads its data (it was shown, paged, or acted on).
    virtual void Refresh() {}
    // Whether the panel loads its data as its window is created: its first
    // showing then asks nothing more.
    virtual bool LoadsWhenCreated() const { return false; }
    // The user asked for fresh data ("刷新", another account).
    virtual void Reload() { Refresh(); }
    // The session now belongs to another account and the panel was cleared
    // (LeaveAccount): everything is asked for again.
    virtual void OnAccountChanged() { Reload(); }
    // The previous account's queries still out are withdrawn, so that none
    // of their replies reaches the panel.
    virtual void CancelAccountQueries() { requests_.CancelQueries(); }
    // The same account's session is back after the window's lock: what the
    // panel could not send meanwhile, and what was answered with a
    // session-lost code, is asked now. Every unlock passes here.
    void SessionRestored();
    // The trade window is visible again: what the panel owes and could not
    // ask while hidden is asked now.
    void AskOwed() { requests_.AskOwed(); }
    // The current commodity's quote, exchange information or order book
    // changed.
    virtual void OnQuoteUpdated() {}

    // Whether the busy group may be freed now. An action the panel sent
    // (TrackAction) holds the group it locked until its own reply comes:
    // until then no query's reply, no showing, no "刷新", no unlock and no
    // account change frees it, so that the action cannot go a second time.
    // Every way a panel frees a busy group asks this first.
    bool MayFree(int busyGroup) const { return !requests_.ActionOut(busyGroup); }

    // At the moment the session passes to another account, whether the
    // panel is shown or not, before it asks anything again: the previous
    // account's queries are withdrawn, everything the panel shows of the
    // account goes back to what it showed before its first reply, and the
    // state those figures came from is forgotten.
    void LeaveAccount();

    // The page a paged list of the panel shows (1-based) and how many there
    // are (0 or less: not known). Another account starts at its first page.
    int page = 1;
    int pageCount = 0;

protected:
    // The requests the panel could not send while the window was locked
    // (SessionGate) are made now.
    virtual void OnSessionRestored() {}
    // The controls that show the account, typed secrets and personal
    // fields included; what the user typed of an order and the market data
    // are not among them.
    virtual std::vector<AccountControl> AccountControls() { return {}; }
    // Forgets what the shown figures were computed from, and the rows an
    // action would take.
    virtual void ForgetAccountState() {}

    PanelRequests requests_;
};

// The panel's window is Panel's m_hWnd.
template <class Panel>
class CTradePanel : public CTradePanelBase {
public:
    HWND PanelWindow() const override { return static_cast<const Panel*>(this)->m_hWnd; }
};

}  // namespace Views::Trade
