// Utils::CUILock<T, n>: busy groups of controls of window T (not a thread
// lock). While a request runs the window locks a group: every control of the
// group is disabled and the wait cursor shown; the request's callback
// unlocks it again. Groups 0 to n; an unknown group or control id does
// nothing.
#pragma once

#include <windows.h>

#include <set>
#include <vector>

namespace Utils {

template <class T, int n>
class CUILock {
public:
    std::vector<std::set<int>> groups;

    CUILock() : groups(static_cast<std::size_t>(n) + 1) {}

    void AddControl(int group, int controlId)
    {
        if (Valid(group)) {
            groups[static_cast<std::size_t>(group)].insert(controlId);
        }
    }

    void Lock(int group)
    {
        Enable(group, FALSE);
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    }

    void Unlock(int group)
    {
        Enable(group, TRUE);
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    }

private:
    bool Valid(int group) const { return group >= 0 && static_cast<std::size_t>(group) < groups.size(); }

    void Enable(int group, BOOL enable)
    {
        if (!Valid(group)) {
            return;
        }
        HWND owner = static_cast<T*>(this)->m_hWnd;
        for (const int id : groups[static_cast<std::size_t>(group)]) {
            if (HWND control = ::GetDlgItem(owner, id)) {
                ::EnableWindow(control, enable);
            }
        }
    }
};

}  // namespace Utils
