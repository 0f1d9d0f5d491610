// Message maps.
//
// A window class lists the messages it handles between BEGIN_MSG_MAP and
// END_MSG_MAP. The map becomes the class's ProcessWindowMessage: it returns
// TRUE when an entry handled the message (lResult then holds the result) and
// FALSE to let the message go on down the chain: CHAIN_MSG_MAP hands it to a
// base or mix-in map, and what no map handles gets the default processing
// (the default window procedure, or FALSE from the dialog procedure).
//
// Handler forms:
//   MESSAGE_HANDLER(msg, f)        LRESULT f(UINT msg, WPARAM, LPARAM, BOOL& bHandled)
//   COMMAND_ID_HANDLER(id, f)      LRESULT f(WORD code, WORD id, HWND control, BOOL& bHandled)
//   COMMAND_HANDLER(id, code, f), COMMAND_CODE_HANDLER(code, f),
//   COMMAND_RANGE_HANDLER(first, last, f)            same signature
//   NOTIFY_HANDLER(id, code, f)    LRESULT f(int id, LPNMHDR, BOOL& bHandled)
//   NOTIFY_ID_HANDLER, NOTIFY_CODE_HANDLER, NOTIFY_RANGE_HANDLER     same
// bHandled comes in TRUE; a handler that clears it passes the message on.
// MessageCrackers.h adds typed MSG_WM_* entries that use SetMsgHandled.
//
// Every map keeps its own handled flag (m_bMsgHandled) and saves and
// restores it around each dispatch, so a message sent from inside a handler
// cannot disturb the flag of the message being handled.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace ATL {

class CMessageMap {
public:
    virtual ~CMessageMap() = default;
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID = 0) = 0;
};

// Notifications reflected back to the control that sent them arrive as
// OCM__BASE + the original message.
constexpr UINT OCM__BASE = WM_USER + 0x1c00;
constexpr UINT OCM_COMMAND = OCM__BASE + WM_COMMAND;
constexpr UINT OCM_CTLCOLORBTN = OCM__BASE + WM_CTLCOLORBTN;
constexpr UINT OCM_CTLCOLOREDIT = OCM__BASE + WM_CTLCOLOREDIT;
constexpr UINT OCM_CTLCOLORDLG = OCM__BASE + WM_CTLCOLORDLG;
constexpr UINT OCM_CTLCOLORLISTBOX = OCM__BASE + WM_CTLCOLORLISTBOX;
constexpr UINT OCM_CTLCOLORMSGBOX = OCM__BASE + WM_CTLCOLORMSGBOX;
constexpr UINT OCM_CTLCOLORSCROLLBAR = OCM__BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT OCM_CTLCOLORSTATIC = OCM__BASE + WM_CTLCOLORSTATIC;
constexpr UINT OCM_DRAWITEM = OCM__BASE + WM_DRAWITEM;
constexpr UINT OCM_MEASUREITEM = OCM__BASE + WM_MEASUREITEM;
constexpr UINT OCM_DELETEITEM = OCM__BASE + WM_DELETEITEM;
constexpr UINT OCM_VKEYTOITEM = OCM__BASE + WM_VKEYTOITEM;
constexpr UINT OCM_CHARTOITEM = OCM__BASE + WM_CHARTOITEM;
constexpr UINT OCM_COMPAREITEM = OCM__BASE + WM_COMPAREITEM;
constexpr UINT OCM_HSCROLL = OCM__BASE + WM_HSCROLL;
constexpr UINT OCM_VSCROLL = OCM__BASE + WM_VSCROLL;
constexpr UINT OCM_PARENTNOTIFY = OCM__BASE + WM_PARENTNOTIFY;
constexpr UINT OCM_NOTIFY = OCM__BASE + WM_NOTIFY;
constexpr UINT OCM__LAST = OCM__BASE + 0x0400;

// Sends a child's notification (commands, notifications, scroll, item
// drawing and colour messages) back to the child as OCM_*; returns FALSE
// for other messages and for notifications without a child window.
BOOL ReflectNotificationToChild(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

// Gives a reflected message the control would otherwise ignore the default
// processing of the message it was before reflection.
BOOL DefaultReflectionHandler(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

}  // namespace ATL

#define BEGIN_MSG_MAP(...)                                                                                   \
public:                                                                                                      \
    BOOL m_bMsgHandled = TRUE;                                                                               \
    BOOL IsMsgHandled() const { return m_bMsgHandled; }                                                      \
    void SetMsgHandled(BOOL handled) { m_bMsgHandled = handled; }                                            \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,          \
                              DWORD dwMsgMapID = 0)                                                          \
    {                                                                                                        \
        const BOOL savedMsgHandled = m_bMsgHandled;                                                          \
        const BOOL processed = ProcessWindowMessageEntries(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID); \
        m_bMsgHandled = savedMsgHandled;                                                                     \
        return processed;                                                                                    \
    }                                                                                                        \
    BOOL ProcessWindowMessageEntries(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,   \
                                     DWORD dwMsgMapID)                                                       \
    {                                                                                                        \
        BOOL bHandled = TRUE;                                                                                \
        (void)hWnd;                                                                                          \
        (void)uMsg;                                                                                          \
        (void)wParam;                                                                                        \
        (void)lParam;                                                                                        \
        (void)lResult;                                                                                       \
        (void)bHandled;                                                                                      \
        switch (dwMsgMapID) {                                                                                \
        case 0:

#define ALT_MSG_MAP(msgMapID) \
    break;                    \
    case msgMapID:

#define END_MSG_MAP() \
    break;            \
    default:          \
        break;        \
        }             \
        return FALSE; \
        }

#define MESSAGE_HANDLER(msg, func)                              \
    if (uMsg == (msg)) {                                        \
        bHandled = TRUE;                                        \
        lResult = func(uMsg, wParam, lParam, bHandled);         \
        if (bHandled) return TRUE;                              \
    }

#define MESSAGE_RANGE_HANDLER(msgFirst, msgLast, func)          \
    if (uMsg >= (msgFirst) && uMsg <= (msgLast)) {              \
        bHandled = TRUE;                                        \
        lResult = func(uMsg, wParam, lParam, bHandled);         \
        if (bHandled) return TRUE;                              \
    }

#define COMMAND_HANDLER(id, code, func)                                                                    \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id) &&                                   \
        HIWORD(wParam) == static_cast<WORD>(code)) {                                                       \
        bHandled = TRUE;                                                                                   \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);          \
        if (bHandled) return TRUE;                                                                         \
    }

#define COMMAND_ID_HANDLER(id, func)                                                                       \
    if (uMsg == WM_COMMAND && LOWORD(wParam) == static_cast<WORD>(id)) {                                   \
        bHandled = TRUE;                                                                                   \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);          \
        if (bHandled) return TRUE;                                                                         \
    }

#define COMMAND_CODE_HANDLER(code, func)                                                                   \
    if (uMsg == WM_COMMAND && HIWORD(wParam) == static_cast<WORD>(code)) {                                 \
        bHandled = TRUE;                                                                                   \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);          \
        if (bHandled) return TRUE;                                                                         \
    }

#define COMMAND_RANGE_HANDLER(idFirst, idLast, func)                                                       \
    if (uMsg == WM_COMMAND && LOWORD(wParam) >= (idFirst) && LOWORD(wParam) <= (idLast)) {                 \
        bHandled = TRUE;                                                                                   \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);          \
        if (bHandled) return TRUE;                                                                         \
    }

#define COMMAND_RANGE_CODE_HANDLER(idFirst, idLast, code, func)                                            \
    if (uMsg == WM_COMMAND && HIWORD(wParam) == static_cast<WORD>(code) && LOWORD(wParam) >= (idFirst) &&  \
        LOWORD(wParam) <= (idLast)) {                                                                      \
        bHandled = TRUE;                                                                                   \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled);          \
        if (bHandled) return TRUE;                                                                         \
    }

#define NOTIFY_HANDLER(id, cd, func)                                                                       \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->idFrom == static_cast<UINT_PTR>(id) &&     \
        reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(cd)) {                                \
        bHandled = TRUE;                                                                                   \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);             \
        if (bHandled) return TRUE;                                                                         \
    }

#define NOTIFY_ID_HANDLER(id, func)                                                                        \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->idFrom == static_cast<UINT_PTR>(id)) {     \
        bHandled = TRUE;                                                                                   \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);             \
        if (bHandled) return TRUE;                                                                         \
    }

#define NOTIFY_CODE_HANDLER(cd, func)                                                                      \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->code == static_cast<UINT>(cd)) {           \
        bHandled = TRUE;                                                                                   \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);             \
        if (bHandled) return TRUE;                                                                         \
    }

#define NOTIFY_RANGE_HANDLER(idFirst, idLast, func)                                                        \
    if (uMsg == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->idFrom >= static_cast<UINT_PTR>(idFirst) && \
        reinterpret_cast<LPNMHDR>(lParam)->idFrom <= static_cast<UINT_PTR>(idLast)) {                      \
        bHandled = TRUE;                                                                                   \
        lResult = func(static_cast<int>(wParam), reinterpret_cast<LPNMHDR>(lParam), bHandled);             \
        if (bHandled) return TRUE;                                                                         \
    }

// Variadic so that a template base with several arguments can be named.
#define CHAIN_MSG_MAP(...)                                                             \
    if (__VA_ARGS__::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) {      \
        return TRUE;                                                                   \
    }

#define CHAIN_MSG_MAP_ALT(theChainClass, msgMapID)                                               \
    if (theChainClass::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, msgMapID)) {    \
        return TRUE;                                                                             \
    }

#define CHAIN_MSG_MAP_MEMBER(theChainMember)                                            \
    if ((theChainMember).ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult)) {   \
        return TRUE;                                                                    \
    }

#define REFLECT_NOTIFICATIONS()                                                                 \
    if (ATL::ReflectNotificationToChild(hWnd, uMsg, wParam, lParam, lResult)) {                 \
        return TRUE;                                                                            \
    }

#define DEFAULT_REFLECTION_HANDLER()                                                   \
    if (ATL::DefaultReflectionHandler(hWnd, uMsg, wParam, lParam, lResult)) {          \
        return TRUE;                                                                   \
    }
