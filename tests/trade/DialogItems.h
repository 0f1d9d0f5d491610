// Reading and working the controls of a panel or dialog as the user would,
// by the control's id. The overloads for a window object take its m_hWnd.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace Views::Trade::Testing {

inline std::wstring Text(HWND window, int id)
{
    wchar_t text[256] = {};
    ::GetDlgItemTextW(window, id, text, 256);
    return text;
}

template <class Window>
std::wstring Text(const Window& window, int id)
{
    return Text(window.m_hWnd, id);
}

inline bool Enabled(HWND window, int id)
{
    return ::IsWindowEnabled(::GetDlgItem(window, id)) != FALSE;
}

inline void Click(HWND window, int id)
{
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(window, id)));
}

template <class Window>
void Click(const Window& window, int id)
{
    Click(window.m_hWnd, id);
}

// The texts of a combo box's list, top first.
inline std::vector<std::wstring> ComboItems(HWND window, int comboId)
{
    std::vector<std::wstring> items;
    const int count = static_cast<int>(::SendDlgItemMessageW(window, comboId, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        ::SendDlgItemMessageW(window, comboId, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

}  // namespace Views::Trade::Testing
