// What the quotes board asks of the main window: its page stack, the tool
// bar's commodity and back buttons, the chart window it creates for a row
// and the controller's pointer to the board. CMainDlg implements it; the
// tests use a recording fake.
#pragma once

#include <windows.h>

#include "views/ChartWindowPage.h"

namespace Views {

class CClientRootDlg;

class QuotesBoardOwner {
public:
    virtual ~QuotesBoardOwner() = default;

    virtual unsigned PageCount() = 0;
    // Pops the top page and deletes it.
    virtual void PopAndDeleteTopPage() = 0;
    virtual void PushPage(Utils::WindowStackWnd* page) = 0;
    // A new chart window, created as a child of `parent`, registered as the
    // controller's chart window; null when it could not be created.
    virtual ChartWindowPage* CreateChartWindow(HWND parent) = 0;
    virtual void EnableCommodityButtons(bool enable) = 0;
    virtual void EnableBackButton() = 0;
    // The board's window is going: the controller lets go of it.
    virtual void OnQuotesBoardGone(CClientRootDlg* board) = 0;
};

}  // namespace Views
