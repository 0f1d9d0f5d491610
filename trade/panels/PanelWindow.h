// What the trade panels do with their windows: place a window at a
// rectangle of its parent, find where a child stands, and close the panel's
// window when the panel goes away.
#pragma once

#include <windows.h>

#include "trade/panels/PanelRequests.h"

namespace Views::Trade {

// The grid a panel lists its records in: a bordered child.
inline constexpr DWORD kPanelGridStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER;

// Moves and sizes the window to the rectangle (in its parent's client
// coordinates) and repaints it.
inline BOOL MoveWindowTo(HWND window, const RECT& rect)
{
    return ::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

// The child window's rectangle in its parent's client coordinates.
inline RECT RectInParent(HWND parent, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Withdraws the panel's outstanding requests first, so that no reply finds
// the panel half gone, then destroys its window if it has one.
inline void ClosePanelWindow(PanelRequests& requests, HWND panel)
{
    requests.CancelAll();
    if (panel != nullptr)
        ::DestroyWindow(panel);
}

}  // namespace Views::Trade
