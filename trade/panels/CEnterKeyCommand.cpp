/*
 * Routes Enter from a subclassed edit to a form's command. WM_GETDLGCODE claims the key from
 * dialog navigation, WM_KEYDOWN then sends the command, and WM_CHAR swallows the character that
 * follows. All three step aside while the combo box's list is down.
 */
#include "trade/panels/CEnterKeyCommand.h"

namespace Views::Trade {

namespace {

bool IsEnter(const MSG* msg)
{
    return msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && msg->wParam == VK_RETURN;
}

HWND EditOf(HWND control, HWND& combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    // GetComboBoxInfo fails for a plain edit, which is then subclassed itself.
    if (::GetComboBoxInfo(control, &info) && info.hwndItem != nullptr) {
        combo = control;
        return info.hwndItem;
    }
    combo = nullptr;
    return control;
}

}  // namespace

bool CEnterKeyCommand::Attach(HWND control, HWND form, int commandId)
{
    // One object serves one window; a second Attach is refused while the first subclassing lasts.
    if (control == nullptr || m_hWnd != nullptr)
        return false;
    HWND edit = EditOf(control, combo_);
    form_ = form;
    commandId_ = commandId;
    return SubclassWindow(edit) != FALSE;
}

bool CEnterKeyCommand::ListDropped() const
{
    return combo_ != nullptr && ::SendMessageW(combo_, CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

LRESULT CEnterKeyCommand::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // The edit's own answer is kept and only extended. The lParam may be null, which IsEnter
    // accepts.
    const LRESULT code = DefWindowProc();
    if (IsEnter(reinterpret_cast<const MSG*>(lParam)) && !ListDropped())
        return code | DLGC_WANTMESSAGE;
    return code;
}

LRESULT CEnterKeyCommand::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    if (wParam != VK_RETURN || ListDropped()) {
        // Unhandled keys go on to the edit.
        handled = FALSE;
        return 0;
    }
    ::SendMessageW(form_, WM_COMMAND, MAKEWPARAM(commandId_, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(form_, commandId_)));
    return 0;
}

// The edit would beep at the carriage return that follows the key.
LRESULT CEnterKeyCommand::OnChar(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    handled = wParam == VK_RETURN && !ListDropped();
    return 0;
}

}  // namespace Views::Trade
