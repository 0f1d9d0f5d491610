// Views::Trade::CEnterKeyCommand: makes Enter in a text box of a form run
// one of the form's commands. A child form inside the main window never sees
// Enter by itself: the main window's dialog navigation takes the key and
// sends IDOK to the main window. The text box (or the edit inside a drop-down
// combo box) is subclassed to ask for the key and to send the form the
// command as a click of the button. While a combo box's list is dropped
// Enter keeps closing the list.
#pragma once

#include <windows.h>

#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

class CEnterKeyCommand : public ATL::CWindowImpl<CEnterKeyCommand> {
public:
    // Subclasses the control (an edit, or a combo box whose edit is meant);
    // Enter in it sends WM_COMMAND with commandId and BN_CLICKED to form.
    // False when there is no edit to subclass.
    bool Attach(HWND control, HWND form, int commandId);

    BEGIN_MSG_MAP(CEnterKeyCommand)
        MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
        MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
        MESSAGE_HANDLER(WM_CHAR, OnChar)
    END_MSG_MAP()

private:
    LRESULT OnGetDlgCode(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnKeyDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    bool ListDropped() const;

    HWND combo_ = nullptr;
    HWND form_ = nullptr;
    int commandId_ = 0;
};

}  // namespace Views::Trade
