/*
 * Stacks pages inside one host window and shows the top one across area. Push hides the page it
 * covers, and RemoveTop, which all removals go through, shows the page beneath again. Pop and
 * Replace hand the removed object to the caller, while Clear and PopTo delete it, so pages they
 * reach must come from new.
 */
#include "ui/WindowStack.h"

namespace Utils {

void WindowStack::ShowInHost(HWND page)
{
    if (page == nullptr) {
        return;
    }
    if (::GetParent(page) != host) {
        ::SetParent(page, host);
    }
    if (!::IsWindowVisible(page)) {
        ::ShowWindow(page, SW_SHOW);
    }
    ::MoveWindow(page, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
}

void WindowStack::Push(WindowStackWnd* page)
{
    if (page == nullptr) {
        return;
    }
    if (!pages.empty() && pages.back() != nullptr) {
        ::ShowWindow(pages.back()->GetHwnd(), SW_HIDE);
    }
    pages.push_back(page);
    ShowInHost(page->GetHwnd());
}

WindowStackWnd* WindowStack::RemoveTop()
{
    // The stack must not be empty here; each caller checks first.
    WindowStackWnd* top = pages.back();
    pages.pop_back();
    HWND window = top->GetHwnd();
    if (window != nullptr && ::IsWindow(window)) {
        // Hidden before it leaves the host, so it never flashes on the
        // desktop as a top-level window.
        if (hideOnPop) {
            ::ShowWindow(window, SW_HIDE);
        }
        ::SetParent(window, nullptr);
        if (destroyOnPop) {
            ::DestroyWindow(window);
        }
    }
    if (!pages.empty()) {
        // Relayout places only the top page, so one that was covered takes up the current area
        // now.
        ShowInHost(pages.back()->GetHwnd());
    }
    return top;
}

WindowStackWnd* WindowStack::Pop()
{
    if (pages.empty()) {
        return nullptr;
    }
    return RemoveTop();
}

void WindowStack::Clear()
{
    while (!pages.empty()) {
        WindowStackWnd* page = RemoveTop();
        // With destroyOnPop set, RemoveTop has already destroyed the window; otherwise the page
        // must do so before its object goes.
        if (!destroyOnPop) {
            page->DestroyPage();
        }
        delete page;
    }
}

void WindowStack::Relayout()
{
    if (!pages.empty()) {
        ShowInHost(pages.back()->GetHwnd());
    }
}

WindowStackWnd* WindowStack::PopTo(WindowStackWnd* page)
{
    // For A, B, C, PopTo(A) deletes C, then B. A page not on the stack empties it and gives null.
    while (!pages.empty() && pages.back() != page) {
        WindowStackWnd* popped = RemoveTop();
        if (!destroyOnPop) {
            popped->DestroyPage();
        }
        delete popped;
    }
    return pages.empty() ? nullptr : pages.back();
}

WindowStackWnd* WindowStack::Replace(WindowStackWnd* page)
{
    // A null page makes this a plain Pop, as Push ignores it.
    WindowStackWnd* popped = Pop();
    Push(page);
    return popped;
}

}  // namespace Utils
