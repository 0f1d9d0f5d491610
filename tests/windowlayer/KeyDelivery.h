// A key pressed and released, posted the way the system delivers it: to the
// window holding the focus as WM_KEYDOWN/WM_KEYUP; with Alt held, or when no
// window holds the focus (the control that had it was disabled), as
// WM_SYSKEYDOWN/WM_SYSKEYUP, the latter to the active window: the window the
// user types into, which the caller names (on a shared test display another
// program may hold the activation meanwhile). The messages then take the
// receiving thread's own loop, a modal dialog's included.
#pragma once

#include <windows.h>

namespace Testing {

// The window the key went to.
inline HWND PostKeyAsTheSystemDoes(HWND activeWindow, WORD key, bool altHeld = false)
{
    HWND focus = ::GetFocus();
    HWND target = focus != nullptr ? focus : activeWindow;
    if (target == nullptr) {
        return nullptr;
    }
    const bool systemKey = altHeld || focus == nullptr;
    const LPARAM scanCode = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    const LPARAM alt = altHeld ? (static_cast<LPARAM>(KF_ALTDOWN) << 16) : 0;
    const LPARAM released = (static_cast<LPARAM>(KF_REPEAT | KF_UP) << 16);
    ::PostMessageW(target, systemKey ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | scanCode | alt);
    ::PostMessageW(target, systemKey ? WM_SYSKEYUP : WM_KEYUP, key, 1 | scanCode | alt | released);
    return target;
}

}  // namespace Testing
