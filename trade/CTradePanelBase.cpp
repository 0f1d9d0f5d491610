/*
 * Carries out the parts of a panel's life that are the same for every panel: placing its window,
 * asking again after an unlock, and wiping the previous account. Panels supply the details through
 * virtual functions.
 */
#include "trade/CTradePanelBase.h"

#include "trade/panels/PanelWindow.h"
#include "ui/CGridCtrl.h"

namespace Views::Trade {
namespace {

void ResetControl(HWND panel, const AccountControl& control)
{
    switch (control.kind) {
    case AccountControl::Kind::Text:
        ::SetDlgItemTextW(panel, control.id, control.text);
        break;
    // The list is emptied first, since that clears the edit text too.
    case AccountControl::Kind::List:
        ::SendDlgItemMessageW(panel, control.id, CB_RESETCONTENT, 0, 0);
        ::SetDlgItemTextW(panel, control.id, control.text);
        break;
    case AccountControl::Kind::Choice:
        ::SendDlgItemMessageW(panel, control.id, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        break;
    case AccountControl::Kind::Grid:
        // A grid whose window does not exist yet has nothing to clear.
        if (control.grid != nullptr && control.grid->m_hWnd != nullptr) {
            control.grid->grid.DeleteAllRows();
            control.grid->UpdateLayout();
            control.grid->Invalidate();
        }
        break;
    }
}

}  // namespace

BOOL CTradePanelBase::MoveWindow(const RECT& rect)
{
    return MoveWindowTo(PanelWindow(), rect);
}

void CTradePanelBase::SessionRestored()
{
    // The panel's own held-back requests go before the owed queries.
    OnSessionRestored();
    requests_.AskOwed();
}

void CTradePanelBase::LeaveAccount()
{
    // Withdrawn first, so that no late reply fills the controls again after they are cleared.
    CancelAccountQueries();
    if (HWND panel = PanelWindow(); panel != nullptr) {
        for (const AccountControl& control : AccountControls())
            ResetControl(panel, control);
    }
    page = 1;
    pageCount = 0;
    ForgetAccountState();
}

}  // namespace Views::Trade
