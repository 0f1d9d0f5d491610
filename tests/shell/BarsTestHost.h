// A hidden top-level window to host a bar in the tests, and the helpers to
// press its buttons and read its controls.
#pragma once

#include <windows.h>

#include <string>

namespace BarsTest {

class HostWindow {
public:
    explicit HostWindow(int width = 1000, int height = 200)
    {
        handle = ::CreateWindowExW(0, L"STATIC", L"bars test host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, width, height,
                                   nullptr, nullptr, nullptr, nullptr);
    }
    ~HostWindow()
    {
        if (::IsWindow(handle))
            ::DestroyWindow(handle);
    }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    HWND handle = nullptr;
};

// Presses a button as a click does (BM_CLICK: WM_COMMAND BN_CLICKED to its
// dialog).
inline void Click(HWND dialog, int id)
{
    ::SendMessageW(::GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

inline std::wstring TextOf(HWND control)
{
    wchar_t buffer[256] = {};
    ::GetWindowTextW(control, buffer, 256);
    return buffer;
}

inline RECT RectIn(HWND parent, HWND control)
{
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace BarsTest
