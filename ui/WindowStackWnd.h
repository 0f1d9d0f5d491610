// Utils::WindowStackWnd: a page of the main window's page stack, a full-size
// child window (the quotes board, a chart window).
#pragma once

#include <windows.h>

namespace Utils {

class WindowStackWnd {
public:
    virtual ~WindowStackWnd() = default;

    virtual HWND GetHwnd() = 0;
    // Destroys the page's window and clears the controller's pointer to the
    // page; used only by a stack that does not destroy pages on pop.
    virtual void DestroyPage() = 0;
    // A key the main window forwards to the top page.
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags) = 0;
};

}  // namespace Utils
