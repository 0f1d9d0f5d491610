// Utils::CComboDialog<T>: lets the host dialog T place modeless child
// dialogs exactly over placeholder controls of its own template, so that the
// host's layout only moves placeholders and then calls RelayoutChildren.
// A child must already be a child window of the host.
#pragma once

#include <windows.h>

#include <map>

namespace Utils {

template <class T>
class CComboDialog {
public:
    std::map<int, HWND> childByPlaceholder;
    std::map<HWND, int> placeholderByChild;

    // Records the child over the placeholder, moves it there and shows it.
    // Returns the child that sat there before (detached: now top-level,
    // neither hidden nor destroyed), or null.
    HWND AttachChild(int placeholderId, HWND child)
    {
        HWND previous = DetachChild(placeholderId);
        childByPlaceholder[placeholderId] = child;
        placeholderByChild[child] = placeholderId;
        PlaceChild(child);
        ::ShowWindow(child, SW_SHOW);
        return previous;
    }

    // Makes the child top-level and forgets it; null when nothing is there.
    HWND DetachChild(int placeholderId)
    {
        const auto found = childByPlaceholder.find(placeholderId);
        if (found == childByPlaceholder.end()) {
            return nullptr;
        }
        HWND child = found->second;
        ::SetParent(child, nullptr);
        placeholderByChild.erase(child);
        childByPlaceholder.erase(found);
        return child;
    }

    // Moves an attached child over its placeholder's rectangle.
    void PlaceChild(HWND child)
    {
        const auto found = placeholderByChild.find(child);
        if (found == placeholderByChild.end()) {
            return;
        }
        HWND host = static_cast<T*>(this)->m_hWnd;
        RECT rect{};
        ::GetWindowRect(::GetDlgItem(host, found->second), &rect);
        ::MapWindowPoints(nullptr, host, reinterpret_cast<POINT*>(&rect), 2);
        ::MoveWindow(child, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }

    // Every attached child over its placeholder again, by placeholder id.
    void RelayoutChildren()
    {
        for (const auto& [placeholderId, child] : childByPlaceholder) {
            (void)placeholderId;
            PlaceChild(child);
        }
    }
};

}  // namespace Utils
