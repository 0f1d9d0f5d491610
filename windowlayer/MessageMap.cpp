/*
 * Sends notifications that reach a parent window back to the child that raised them, and gives
 * reflected messages their default processing on the child's side. The first step finds the child
 * where each message carries it and sends OCM__BASE plus the message with unchanged arguments; the
 * second subtracts the same offset again.
 */
#include "windowlayer/MessageMap.h"

namespace ATL {

BOOL ReflectNotificationToChild(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    HWND child = nullptr;
    switch (uMsg) {
    case WM_COMMAND:
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_NOTIFY:
        child = lParam != 0 ? reinterpret_cast<LPNMHDR>(lParam)->hwndFrom : nullptr;
        break;
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY) {
            child = reinterpret_cast<HWND>(lParam);
        } else {
            child = ::GetDlgItem(hWnd, HIWORD(wParam));
        }
        break;
    case WM_DRAWITEM:
        // A zero id means a menu item, whose hwndItem is a menu handle and not a window.
        if (wParam != 0) {
            child = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
        }
        break;
    case WM_MEASUREITEM:
        if (wParam != 0) {
            // MEASUREITEMSTRUCT holds no window handle, so the control is looked up by its id.
            child = ::GetDlgItem(hWnd, static_cast<int>(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)->CtlID));
        }
        break;
    case WM_COMPAREITEM:
        if (wParam != 0) {
            child = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem;
        }
        break;
    case WM_DELETEITEM:
        if (wParam != 0) {
            child = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem;
        }
        break;
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        child = reinterpret_cast<HWND>(lParam);
        break;
    default:
        return FALSE;
    }
    // Menu commands leave child null, and WM_CTLCOLORDLG names the dialog itself, which must not
    // get its own message back.
    if (child == nullptr || child == hWnd || !::IsWindow(child)) {
        return FALSE;
    }
    lResult = ::SendMessageW(child, OCM__BASE + uMsg, wParam, lParam);
    return TRUE;
}

BOOL DefaultReflectionHandler(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    if (uMsg >= OCM__BASE && uMsg <= OCM__LAST) {
        // OCM_COMMAND, 0x2111, becomes WM_COMMAND, 0x0111, again.
        lResult = ::DefWindowProcW(hWnd, uMsg - OCM__BASE, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

}  // namespace ATL
