// Typed message-map entries ("crackers"): each calls a handler with the
// message's arguments unpacked. The handler counts as having handled the
// message unless it calls SetMsgHandled(FALSE), which passes the message on
// down the chain. Handler signatures are given with each entry.
#pragma once

#include <windows.h>

#include "windowlayer/Geometry.h"
#include "windowlayer/MessageMap.h"

// Opens an if block that OSTRANE_CRACK_END closes, so the two must be used as a pair. They rely on
// the names uMsg and lResult and on the flag methods that BEGIN_MSG_MAP supplies. The flag is set
// to TRUE before the handler runs because an earlier entry for the same message may have left it
// FALSE, and this entry would then seem unhandled too.
#define OSTRANE_CRACK_BEGIN(msg) \
    if (uMsg == (msg)) {         \
        SetMsgHandled(TRUE);

// The flag is read after the handler has returned and lResult is stored. With two MSG_WM_SIZE
// entries in a map, the second runs only if the first handler called SetMsgHandled(FALSE). A value
// left in lResult by a handler that passed the message on stays there until a later entry
// overwrites it.
#define OSTRANE_CRACK_END()               \
        if (IsMsgHandled()) return TRUE;  \
    }

// int OnCreate(LPCREATESTRUCT)
#define MSG_WM_CREATE(func) \
    OSTRANE_CRACK_BEGIN(WM_CREATE) lResult = static_cast<LRESULT>(func(reinterpret_cast<LPCREATESTRUCT>(lParam))); OSTRANE_CRACK_END()

// BOOL OnInitDialog(HWND focus, LPARAM initParam)
#define MSG_WM_INITDIALOG(func) \
    OSTRANE_CRACK_BEGIN(WM_INITDIALOG) lResult = static_cast<LRESULT>(func(reinterpret_cast<HWND>(wParam), lParam)); OSTRANE_CRACK_END()

// void OnDestroy()
#define MSG_WM_DESTROY(func) \
    OSTRANE_CRACK_BEGIN(WM_DESTROY) func(); lResult = 0; OSTRANE_CRACK_END()

// void OnNcDestroy()
#define MSG_WM_NCDESTROY(func) \
    OSTRANE_CRACK_BEGIN(WM_NCDESTROY) func(); lResult = 0; OSTRANE_CRACK_END()

// void OnClose()
#define MSG_WM_CLOSE(func) \
    OSTRANE_CRACK_BEGIN(WM_CLOSE) func(); lResult = 0; OSTRANE_CRACK_END()

// void OnSize(UINT type, CSize size)
#define MSG_WM_SIZE(func) \
    OSTRANE_CRACK_BEGIN(WM_SIZE) func(static_cast<UINT>(wParam), WTL::CSize(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))); lResult = 0; OSTRANE_CRACK_END()

// void OnMove(CPoint topLeft)
#define MSG_WM_MOVE(func) \
    OSTRANE_CRACK_BEGIN(WM_MOVE) func(WTL::CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))); lResult = 0; OSTRANE_CRACK_END()

// void OnPaint(HDC dcOrNull)
#define MSG_WM_PAINT(func) \
    OSTRANE_CRACK_BEGIN(WM_PAINT) func(reinterpret_cast<HDC>(wParam)); lResult = 0; OSTRANE_CRACK_END()

// void OnPrintClient(HDC dc, UINT flags)
#define MSG_WM_PRINTCLIENT(func) \
    OSTRANE_CRACK_BEGIN(WM_PRINTCLIENT) func(reinterpret_cast<HDC>(wParam), static_cast<UINT>(lParam)); lResult = 0; OSTRANE_CRACK_END()

// BOOL OnEraseBkgnd(HDC dc)
#define MSG_WM_ERASEBKGND(func) \
    OSTRANE_CRACK_BEGIN(WM_ERASEBKGND) lResult = static_cast<LRESULT>(func(reinterpret_cast<HDC>(wParam))); OSTRANE_CRACK_END()

// void OnTimer(UINT_PTR id)
#define MSG_WM_TIMER(func) \
    OSTRANE_CRACK_BEGIN(WM_TIMER) func(static_cast<UINT_PTR>(wParam)); lResult = 0; OSTRANE_CRACK_END()

// HBRUSH OnCtlColor...(HDC dc, HWND control)
#define OSTRANE_MSG_WM_CTLCOLOR(msg, func) \
    OSTRANE_CRACK_BEGIN(msg) lResult = reinterpret_cast<LRESULT>(func(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam))); OSTRANE_CRACK_END()
// The brush the handler returns becomes the message result. Read-only and disabled edit controls
// ask through this message as well, so a handler that means only labels has to check the control.
#define MSG_WM_CTLCOLORSTATIC(func) OSTRANE_MSG_WM_CTLCOLOR(WM_CTLCOLORSTATIC, func)
// Sent by edit controls that are enabled and not read-only; the others come through
// WM_CTLCOLORSTATIC.
#define MSG_WM_CTLCOLOREDIT(func) OSTRANE_MSG_WM_CTLCOLOR(WM_CTLCOLOREDIT, func)
// Ordinary push buttons do not paint with the returned brush; owner-drawn ones do.
#define MSG_WM_CTLCOLORBTN(func) OSTRANE_MSG_WM_CTLCOLOR(WM_CTLCOLORBTN, func)
// Here the second argument is the dialog's own handle, not that of a child control.
#define MSG_WM_CTLCOLORDLG(func) OSTRANE_MSG_WM_CTLCOLOR(WM_CTLCOLORDLG, func)
// The drop-down list of a combo box asks through this message too.
#define MSG_WM_CTLCOLORLISTBOX(func) OSTRANE_MSG_WM_CTLCOLOR(WM_CTLCOLORLISTBOX, func)
// Sent for scroll bar controls only, not for the standard scroll bars at a window's edge.
#define MSG_WM_CTLCOLORSCROLLBAR(func) OSTRANE_MSG_WM_CTLCOLOR(WM_CTLCOLORSCROLLBAR, func)

// LRESULT OnNcHitTest(CPoint screenPoint)
#define MSG_WM_NCHITTEST(func) \
    OSTRANE_CRACK_BEGIN(WM_NCHITTEST) lResult = static_cast<LRESULT>(func(WTL::CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))); OSTRANE_CRACK_END()

// void OnKeyDown(UINT vk, UINT repeat, UINT flags), likewise the others
#define OSTRANE_MSG_WM_KEY(msg, func) \
    OSTRANE_CRACK_BEGIN(msg) func(static_cast<UINT>(wParam), static_cast<UINT>(lParam & 0xFFFF), static_cast<UINT>((lParam >> 16) & 0xFFFF)); lResult = 0; OSTRANE_CRACK_END()
// The packed lParam is split into its low word, the repeat count, and its high word, the flags.
// For example 0x40210003 gives repeat 3 and flags 0x4021: scan code 0x21, and 0x4000 because the
// key was already down. Bit tests in a handler must therefore use positions 16 lower than those
// documented for lParam.
#define MSG_WM_KEYDOWN(func) OSTRANE_MSG_WM_KEY(WM_KEYDOWN, func)
// A release has the top bit of lParam set, so flags contain 0x8000. The mask after the shift drops
// any copies of the sign bit: 0xC0210001 gives flags 0xC021 and repeat 1.
#define MSG_WM_KEYUP(func) OSTRANE_MSG_WM_KEY(WM_KEYUP, func)
// The first argument is a character code here, not a virtual key. In a Unicode window it is one
// UTF-16 unit, so a character beyond 0xFFFF takes two calls.
#define MSG_WM_CHAR(func) OSTRANE_MSG_WM_KEY(WM_CHAR, func)
// Flag 0x2000 is set when Alt is down and clear when the key came here because no window has the
// focus. A handler should call SetMsgHandled(FALSE) for keys it does not use, or the default
// processing of combinations such as Alt+F4 is lost.
#define MSG_WM_SYSKEYDOWN(func) OSTRANE_MSG_WM_KEY(WM_SYSKEYDOWN, func)

// void OnLButtonDown(UINT flags, CPoint point), likewise the other buttons
#define OSTRANE_MSG_WM_MOUSE(msg, func) \
    OSTRANE_CRACK_BEGIN(msg) func(static_cast<UINT>(wParam), WTL::CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))); lResult = 0; OSTRANE_CRACK_END()
// The point is in client coordinates. Going through short keeps it signed, which matters while the
// mouse is captured: a low word of 0xFFFB is x = -5, not 65531.
#define MSG_WM_MOUSEMOVE(func) OSTRANE_MSG_WM_MOUSE(WM_MOUSEMOVE, func)
// The flags are the MK_ bits for the buttons and for Ctrl and Shift held at that moment.
#define MSG_WM_LBUTTONDOWN(func) OSTRANE_MSG_WM_MOUSE(WM_LBUTTONDOWN, func)
// A release outside the window arrives here only if the window has captured the mouse, so a drag
// started on the press needs SetCapture.
#define MSG_WM_LBUTTONUP(func) OSTRANE_MSG_WM_MOUSE(WM_LBUTTONUP, func)
// Only windows whose class has CS_DBLCLKS get this. It replaces the second press, so the order is
// down, up, double click, up, and a handler for presses alone misses every second fast click.
#define MSG_WM_LBUTTONDBLCLK(func) OSTRANE_MSG_WM_MOUSE(WM_LBUTTONDBLCLK, func)
#define MSG_WM_RBUTTONDOWN(func) OSTRANE_MSG_WM_MOUSE(WM_RBUTTONDOWN, func)
// The default processing of this message produces WM_CONTEXTMENU. A handler that keeps the message
// stops that, so a window that also uses MSG_WM_CONTEXTMENU has to pass this one on with
// SetMsgHandled(FALSE).
#define MSG_WM_RBUTTONUP(func) OSTRANE_MSG_WM_MOUSE(WM_RBUTTONUP, func)

// void OnMouseLeave()
#define MSG_WM_MOUSELEAVE(func) \
    OSTRANE_CRACK_BEGIN(WM_MOUSELEAVE) func(); lResult = 0; OSTRANE_CRACK_END()

// BOOL OnMouseWheel(UINT flags, short delta, CPoint screenPoint)
#define MSG_WM_MOUSEWHEEL(func) \
    OSTRANE_CRACK_BEGIN(WM_MOUSEWHEEL) lResult = static_cast<LRESULT>(func(static_cast<UINT>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)), WTL::CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))); OSTRANE_CRACK_END()

// BOOL OnSetCursor(HWND window, UINT hitTest, UINT message)
#define MSG_WM_SETCURSOR(func) \
    OSTRANE_CRACK_BEGIN(WM_SETCURSOR) lResult = static_cast<LRESULT>(func(reinterpret_cast<HWND>(wParam), static_cast<UINT>(LOWORD(lParam)), static_cast<UINT>(HIWORD(lParam)))); OSTRANE_CRACK_END()

// void OnSetFocus(HWND previous) / void OnKillFocus(HWND next)
#define MSG_WM_SETFOCUS(func) \
    OSTRANE_CRACK_BEGIN(WM_SETFOCUS) func(reinterpret_cast<HWND>(wParam)); lResult = 0; OSTRANE_CRACK_END()
// The argument is the window that gains the focus and can be null, for instance when the focus
// goes to another program.
#define MSG_WM_KILLFOCUS(func) \
    OSTRANE_CRACK_BEGIN(WM_KILLFOCUS) func(reinterpret_cast<HWND>(wParam)); lResult = 0; OSTRANE_CRACK_END()

// void OnHScroll(int code, short position, HWND scrollBar), likewise vertical
#define MSG_WM_HSCROLL(func) \
    OSTRANE_CRACK_BEGIN(WM_HSCROLL) func(static_cast<int>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)); lResult = 0; OSTRANE_CRACK_END()
// The position has a meaning only for SB_THUMBPOSITION and SB_THUMBTRACK and spans -32768 to
// 32767. The window handle is null when the message comes from the window's own standard scroll
// bar instead of a control.
#define MSG_WM_VSCROLL(func) \
    OSTRANE_CRACK_BEGIN(WM_VSCROLL) func(static_cast<int>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)), reinterpret_cast<HWND>(lParam)); lResult = 0; OSTRANE_CRACK_END()

// UINT OnGetDlgCode(LPMSG msg)
#define MSG_WM_GETDLGCODE(func) \
    OSTRANE_CRACK_BEGIN(WM_GETDLGCODE) lResult = static_cast<LRESULT>(func(reinterpret_cast<LPMSG>(lParam))); OSTRANE_CRACK_END()

// void OnDrawItem(int id, LPDRAWITEMSTRUCT) / void OnMeasureItem(int id, LPMEASUREITEMSTRUCT)
#define MSG_WM_DRAWITEM(func) \
    OSTRANE_CRACK_BEGIN(WM_DRAWITEM) func(static_cast<int>(wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); lResult = TRUE; OSTRANE_CRACK_END()
// The handler answers by writing the item's size into the structure; lResult is TRUE to tell the
// system that the message was processed. An id of 0 means that a menu is asking.
#define MSG_WM_MEASUREITEM(func) \
    OSTRANE_CRACK_BEGIN(WM_MEASUREITEM) func(static_cast<int>(wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); lResult = TRUE; OSTRANE_CRACK_END()

// void OnContextMenu(HWND window, CPoint screenPoint)
#define MSG_WM_CONTEXTMENU(func) \
    OSTRANE_CRACK_BEGIN(WM_CONTEXTMENU) func(reinterpret_cast<HWND>(wParam), WTL::CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)))); lResult = 0; OSTRANE_CRACK_END()

// void OnShowWindow(BOOL show, UINT status)
#define MSG_WM_SHOWWINDOW(func) \
    OSTRANE_CRACK_BEGIN(WM_SHOWWINDOW) func(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)); lResult = 0; OSTRANE_CRACK_END()

// void OnCaptureChanged(HWND newCapture)
#define MSG_WM_CAPTURECHANGED(func) \
    OSTRANE_CRACK_BEGIN(WM_CAPTURECHANGED) func(reinterpret_cast<HWND>(lParam)); lResult = 0; OSTRANE_CRACK_END()

// void OnCommand(UINT code, int id, HWND control)
#define MSG_WM_COMMAND(func) \
    OSTRANE_CRACK_BEGIN(WM_COMMAND) func(static_cast<UINT>(HIWORD(wParam)), static_cast<int>(LOWORD(wParam)), reinterpret_cast<HWND>(lParam)); lResult = 0; OSTRANE_CRACK_END()

// LRESULT OnNotify(int id, LPNMHDR header)
#define MSG_WM_NOTIFY(func) \
    OSTRANE_CRACK_BEGIN(WM_NOTIFY) lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam)); OSTRANE_CRACK_END()

// LRESULT func(UINT msg, WPARAM, LPARAM)
#define MESSAGE_HANDLER_EX(msg, func) \
    OSTRANE_CRACK_BEGIN(msg) lResult = func(uMsg, wParam, lParam); OSTRANE_CRACK_END()

// void func(UINT code, int id, HWND control)
#define COMMAND_ID_HANDLER_EX(id, func)                                                                  \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id)) {                                 \
        SetMsgHandled(TRUE);                                                                             \
        func(static_cast<UINT>(HIWORD(wParam)), static_cast<int>(LOWORD(wParam)), reinterpret_cast<HWND>(lParam)); \
        lResult = 0;                                                                                     \
        if (IsMsgHandled()) return TRUE;                                                                 \
    }

// Needs both the id and the code to match: wParam 0x030003E9 is id 1001 with EN_CHANGE (0x0300).
// Place it above a COMMAND_ID_HANDLER_EX for the same id, because that entry accepts every code
// and would normally end the search first. The casts to WORD let an id of -1 match 0xFFFF.
#define COMMAND_HANDLER_EX(id, code, func)                                                               \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id) &&                                 \
        HIWORD(wParam) == static_cast<WORD>(code)) {                                                     \
        SetMsgHandled(TRUE);                                                                             \
        func(static_cast<UINT>(HIWORD(wParam)), static_cast<int>(LOWORD(wParam)), reinterpret_cast<HWND>(lParam)); \
        lResult = 0;                                                                                     \
        if (IsMsgHandled()) return TRUE;                                                                 \
    }

// Both ends belong to the range, and the handler tells the commands apart by the id it receives:
// with 100 to 109, id 103 is the fourth. The bounds are compared without a cast to WORD, so they
// must be given as 0 to 65535; -1 does not stand for 0xFFFF here.
#define COMMAND_RANGE_HANDLER_EX(idFirst, idLast, func)                                                  \
    if (uMsg == WM_COMMAND && LOWORD(wParam) >= (idFirst) && LOWORD(wParam) <= (idLast)) {               \
        SetMsgHandled(TRUE);                                                                             \
        func(static_cast<UINT>(HIWORD(wParam)), static_cast<int>(LOWORD(wParam)), reinterpret_cast<HWND>(lParam)); \
        lResult = 0;                                                                                     \
        if (IsMsgHandled()) return TRUE;                                                                 \
    }

// LRESULT func(LPNMHDR header)
#define NOTIFY_HANDLER_EX(id, cd, func)                                                                  \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->idFrom == static_cast<UINT_PTR>(id) &&   \
        reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(cd)) {                              \
        SetMsgHandled(TRUE);                                                                             \
        lResult = func(reinterpret_cast<LPNMHDR>(lParam));                                               \
        if (IsMsgHandled()) return TRUE;                                                                 \
    }

// Takes the code from any control, so the handler must look at hwndFrom or idFrom in the header if
// the sender matters. The message is tested first because lParam points to an NMHDR only for
// WM_NOTIFY. Common codes count down from zero, such as NM_CLICK at 0xFFFFFFFE, and the cast to
// UINT makes both sides of the comparison unsigned.
#define NOTIFY_CODE_HANDLER_EX(cd, func)                                                                 \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(cd)) {         \
        SetMsgHandled(TRUE);                                                                             \
        lResult = func(reinterpret_cast<LPNMHDR>(lParam));                                               \
        if (IsMsgHandled()) return TRUE;                                                                 \
    }
