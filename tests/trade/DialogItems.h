// Reading and working the controls of a panel or dialog as the user would,
// by the control's id. The overloads for a window object take its m_hWnd.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cwchar>
#include <string>
#include <utility>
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
        const LRESULT length = ::SendDlgItemMessageW(window, comboId, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring text(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, L'\0');
        ::SendDlgItemMessageW(window, comboId, CB_GETLBTEXT, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(text.data()));
        text.resize(std::wcslen(text.c_str()));
        items.push_back(text);
    }
    return items;
}

// Keys as the message loop hands them to the focused window: key down, the
// character, key up.
inline void TypeKeys(HWND target, const std::wstring& keys)
{
    for (wchar_t key : keys) {
        const SHORT virtualKey = ::VkKeyScanW(key);
        const WPARAM code = virtualKey == -1 ? 0 : static_cast<WPARAM>(virtualKey & 0xFF);
        for (MSG message : {MSG{target, WM_KEYDOWN, code, 1, 0, {}}, MSG{target, WM_CHAR, key, 1, 0, {}},
                            MSG{target, WM_KEYUP, code, static_cast<LPARAM>(0xC0000001), 0, {}}})
            ::DispatchMessageW(&message);
    }
}

// The edit field of a drop-down combo box.
inline HWND ComboEdit(HWND combo)
{
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return ::GetComboBoxInfo(combo, &info) ? info.hwndItem : nullptr;
}

// An edit's selection: start and end (equal for a bare caret).
inline std::pair<DWORD, DWORD> Selection(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

}  // namespace Views::Trade::Testing
