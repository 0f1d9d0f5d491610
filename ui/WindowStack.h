// Utils::WindowStack: the main window's stack of pages, bottom first. Only
// the top page is shown, over `area` of the `host` window; a page that leaves
// the stack is made top-level, hidden and its window destroyed (both steps
// can be switched off). The stack owns the page objects only in Clear and
// PopTo, which delete them; Pop hands the page back to the caller, who
// deletes it.
#pragma once

#include <windows.h>

#include <deque>

#include "ui/WindowStackWnd.h"

namespace Utils {

class WindowStack {
public:
    std::deque<WindowStackWnd*> pages;
    HWND host = nullptr;
    RECT area{0, 0, 0, 0};  // in the host's client coordinates
    bool destroyOnPop = true;
    bool hideOnPop = true;

    void Push(WindowStackWnd* page);
    // The removed top page (its window already destroyed unless
    // destroyOnPop is off), or null when empty. The caller deletes it.
    WindowStackWnd* Pop();
    // Every page leaves and is deleted; each page under the top is shown
    // in the area before it leaves in turn.
    void Clear();
    unsigned GetCount() const { return static_cast<unsigned>(pages.size()); }
    // Makes the window a child of host (when it is not), shows it and
    // moves it over the area.
    void ShowInHost(HWND page);
    // After the host changed the area: the top page follows.
    void Relayout();
    // Pops and deletes pages until `page` is on top (or the stack is empty);
    // returns the top page.
    WindowStackWnd* PopTo(WindowStackWnd* page);
    // Pop, then Push(page); returns the popped page (not deleted).
    WindowStackWnd* Replace(WindowStackWnd* page);

private:
    WindowStackWnd* RemoveTop();
};

}  // namespace Utils
