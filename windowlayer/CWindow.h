// ATL::CWindow: a window handle with the operations the windows call on it.
// It owns nothing; copying it copies the handle.
#pragma once

#include <windows.h>

#include <string>

#include "windowlayer/CStringW.h"
#include "windowlayer/Geometry.h"

namespace ATL {

// The window's whole text; empty for a window that is gone.
std::wstring WindowText(HWND window);

// A text as the layer's setters give it to a control: past
// pando::Utility::kShownTextLimit cut, ending in "…"; null is empty.
std::wstring ShownText(const wchar_t* text);

// Turns a raw window handle into an object whose methods are window calls. The inline operations
// pass m_hWnd straight to the Win32 function, and the leading :: keeps a call from resolving to
// the method of the same name. The handle is not tested first, so what a null or stale one does is
// up to the function called. Conversion from and to HWND is implicit, so an object can stand where
// a raw handle is expected, and a handle result that comes back wrapped can still be compared with
// nullptr.
class CWindow {
public:
    HWND m_hWnd = nullptr;

    CWindow(HWND hwnd = nullptr) : m_hWnd(hwnd) {}  // NOLINT
    CWindow& operator=(HWND hwnd)
    {
        m_hWnd = hwnd;
        return *this;
    }
    operator HWND() const { return m_hWnd; }  // NOLINT

    void Attach(HWND hwnd) { m_hWnd = hwnd; }
    // The window itself lives on; only this object forgets it, and later calls here act on a null
    // handle until another is attached.
    HWND Detach()
    {
        HWND hwnd = m_hWnd;
        m_hWnd = nullptr;
        return hwnd;
    }

    // A non-null m_hWnd does not prove that the window still exists, since nothing here clears the
    // handle when the window is destroyed; this asks the system.
    BOOL IsWindow() const { return ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL DestroyWindow();

    // Without a child of that id the result wraps a null handle, so test it before use.
    CWindow GetDlgItem(int id) const { return CWindow(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWindow GetParent() const { return CWindow(::GetParent(m_hWnd)); }
    // Returns the previous parent, not the new one.
    CWindow SetParent(HWND parent) { return CWindow(::SetParent(m_hWnd, parent)); }
    CWindow GetTopLevelParent() const;

    // The result tells whether the window was visible before the call, not whether the call
    // succeeded.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    // Nonzero means the window was disabled before the call, so FALSE is no sign of failure.
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, x, y, width, height, repaint);
    }
    // A RECT holds edges while the system call takes a size: {10, 20, 110, 70} becomes position
    // 10, 20 with width 100 and height 50. The pointer is dereferenced, so it must not be null.
    BOOL MoveWindow(const RECT* rect, BOOL repaint = TRUE)
    {
        return ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    BOOL SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter, x, y, cx, cy, flags);
    }
    // Converts edges to a size as MoveWindow does. The rectangle is read even when flags tell the
    // system to ignore position or size, so it must not be null.
    BOOL SetWindowPos(HWND insertAfter, const RECT* rect, UINT flags)
    {
        return ::SetWindowPos(m_hWnd, insertAfter, rect->left, rect->top, rect->right - rect->left,
                              rect->bottom - rect->top, flags);
    }
    BOOL GetWindowRect(RECT* rect) const { return ::GetWindowRect(m_hWnd, rect); }
    BOOL GetClientRect(RECT* rect) const { return ::GetClientRect(m_hWnd, rect); }
    BOOL ScreenToClient(POINT* point) const { return ::ScreenToClient(m_hWnd, point); }
    BOOL ScreenToClient(RECT* rect) const;
    BOOL ClientToScreen(POINT* point) const { return ::ClientToScreen(m_hWnd, point); }
    BOOL ClientToScreen(RECT* rect) const;
    int MapWindowPoints(HWND to, POINT* points, UINT count) const
    {
        return ::MapWindowPoints(m_hWnd, to, points, count);
    }
    // A RECT is four LONGs in the order left, top, right, bottom, which is the layout of two
    // POINTs. The count of 2 therefore maps both corners in place.
    int MapWindowPoints(HWND to, RECT* rect) const
    {
        return ::MapWindowPoints(m_hWnd, to, reinterpret_cast<POINT*>(rect), 2);
    }
    BOOL CenterWindow(HWND center = nullptr);

    // The text setters cut a text past pando::Utility::kShownTextLimit, ending
    // it in "…": a control lays out its whole text at every paint.
    BOOL SetWindowText(const wchar_t* text);
    // size counts the terminating null, while the returned length does not.
    int GetWindowText(wchar_t* buffer, int size) const { return ::GetWindowTextW(m_hWnd, buffer, size); }
    BOOL GetWindowText(CStringW& text) const;
    // The terminating null is not counted, so a buffer for the text needs one character more.
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    BOOL SetDlgItemText(int id, const wchar_t* text);
    BOOL GetDlgItemText(int id, CStringW& text) const;
    BOOL SetDlgItemInt(int id, UINT value, BOOL isSigned = TRUE) { return ::SetDlgItemInt(m_hWnd, id, value, isSigned); }
    // A result of 0 can be a real zero or a failed conversion; only translated tells them apart.
    UINT GetDlgItemInt(int id, BOOL* translated = nullptr, BOOL isSigned = TRUE) const
    {
        return ::GetDlgItemInt(m_hWnd, id, translated, isSigned);
    }
    BOOL CheckDlgButton(int id, UINT check) { return ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

    BOOL Invalidate(BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, nullptr, erase); }
    BOOL InvalidateRect(const RECT* rect, BOOL erase = TRUE) { return ::InvalidateRect(m_hWnd, rect, erase); }
    BOOL UpdateWindow() { return ::UpdateWindow(m_hWnd); }
    // With the default flags the window is repainted before the call returns, whereas Invalidate
    // only marks the area for a later WM_PAINT.
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    // Turning redraw on again does not by itself paint what changed meanwhile; follow it with
    // Invalidate or RedrawWindow.
    void SetRedraw(BOOL redraw = TRUE) { ::SendMessageW(m_hWnd, WM_SETREDRAW, static_cast<WPARAM>(redraw), 0); }

    // Returns the icon that was set before for that size, or null when there was none.
    HICON SetIcon(HICON icon, BOOL big = TRUE)
    {
        return reinterpret_cast<HICON>(
            ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
    }
    void SetFont(HFONT font, BOOL redraw = TRUE)
    {
        ::SendMessageW(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), MAKELPARAM(redraw, 0));
    }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)); }

    // With a null proc the timer arrives as WM_TIMER at the window. Using an id already running on
    // this window replaces that timer.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr)
    {
        return ::SetTimer(m_hWnd, id, elapse, proc);
    }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // The result is the window that had the focus before, which may be null.
    CWindow SetFocus() { return CWindow(::SetFocus(m_hWnd)); }
    CWindow SetCapture() { return CWindow(::SetCapture(m_hWnd)); }
    BOOL BringWindowToTop() { return ::BringWindowToTop(m_hWnd); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }

    // Returns only after the window has processed the message, so pointers to locals may go in
    // lParam.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    // Returns before the message is processed, so whatever lParam points to must outlive this
    // call.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }

    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);

    // Goes through ATL::RunMessageBox, so tests can record and answer it.
    int MessageBox(const wchar_t* text, const wchar_t* caption = L"", UINT type = MB_OK);
};

}  // namespace ATL
