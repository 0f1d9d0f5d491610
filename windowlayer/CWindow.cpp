/*
 * Implements the window wrapper's longer methods as calls on m_hWnd. Text going to a window or
 * dialog item is first cut by ShownText, while text read back goes through WindowText, which sizes
 * its own buffer. The rest converts rectangles between screen and client coordinates, centres the
 * window, changes its styles and shows message boxes. The handle is the only state used, and
 * DestroyWindow is the one method here that changes it.
 */
#include "windowlayer/CWindow.h"

#include "foundation/TextCut.h"
#include "windowlayer/MessageBoxes.h"

namespace ATL {

std::wstring ShownText(const wchar_t* text)
{
    return pando::Utility::CutText(text ? text : L"", pando::Utility::kShownTextLimit);
}

BOOL CWindow::SetWindowText(const wchar_t* text)
{
    return ::SetWindowTextW(m_hWnd, ShownText(text).c_str());
}

BOOL CWindow::SetDlgItemText(int id, const wchar_t* text)
{
    return ::SetDlgItemTextW(m_hWnd, id, ShownText(text).c_str());
}

BOOL CWindow::DestroyWindow()
{
    if (!::DestroyWindow(m_hWnd)) {
        return FALSE;
    }
    // Cleared only after success, so a failed call keeps the handle.
    m_hWnd = nullptr;
    return TRUE;
}

CWindow CWindow::GetTopLevelParent() const
{
    return CWindow(::GetAncestor(m_hWnd, GA_ROOT));
}

// A RECT is mapped as its two corner points. MapWindowPoints can return 0 for a valid zero offset,
// so the result reports whether the window exists instead.
BOOL CWindow::ScreenToClient(RECT* rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
    return ::IsWindow(m_hWnd);
}

BOOL CWindow::ClientToScreen(RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
    return ::IsWindow(m_hWnd);
}

BOOL CWindow::CenterWindow(HWND center)
{
    // Over the given window, else the owner or parent, else the work area
    // of the monitor the window is on.
    if (center == nullptr) {
        center = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    }
    RECT window{};
    ::GetWindowRect(m_hWnd, &window);
    RECT area{};
    // A child is placed in its parent's client coordinates, so both rectangles are brought into
    // them; other windows stay in screen coordinates.
    if (GetStyle() & WS_CHILD) {
        HWND parent = ::GetParent(m_hWnd);
        ::GetClientRect(parent, &area);
        if (center != nullptr && center != parent) {
            ::GetWindowRect(center, &area);
            ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&area), 2);
        }
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    } else {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ::GetMonitorInfoW(::MonitorFromWindow(center ? center : m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
        area = monitor.rcWork;
        // For a hidden or minimized window the work area of its monitor stays in use.
        if (center != nullptr && ::IsWindowVisible(center) && !::IsIconic(center)) {
            ::GetWindowRect(center, &area);
        }
    }
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // An area from 0 to 800 and a width of 300 give x = 250.
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    return ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, text.data(), length + 1);
    // The length asked for can be larger than the text copied, so the copied count decides.
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

BOOL CWindow::GetWindowText(CStringW& text) const
{
    text = WindowText(m_hWnd).c_str();
    return TRUE;
}

BOOL CWindow::GetDlgItemText(int id, CStringW& text) const
{
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (item == nullptr) {
        text.Empty();
        return FALSE;
    }
    return CWindow(item).GetWindowText(text);
}

BOOL CWindow::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetStyle();
    // Adding comes last, so a bit in both masks ends up set: 0x5 with remove 0x4 and add 0x2 gives
    // 0x3.
    const DWORD changed = (style & ~remove) | add;
    if (style == changed) {
        return FALSE;
    }
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // A flag such as SWP_FRAMECHANGED makes the frame follow the new style; size, position and
    // order stay.
    if (flags != 0) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

BOOL CWindow::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (style == changed) {
        return FALSE;
    }
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (flags != 0) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    }
    return TRUE;
}

int CWindow::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type)
{
    return RunMessageBox(m_hWnd, text, caption, type);
}

}  // namespace ATL
