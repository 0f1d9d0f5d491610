// How many pixels of a window's client area (every second one across and
// down) painting it with `message` (WM_PRINTCLIENT, or WM_PAINT with a
// context) changes on a memory canvas filled with magenta, a colour the
// controls tested never paint.
#pragma once

#include <windows.h>

namespace Testing {

inline int PixelsPaintedBy(HWND window, UINT message)
{
    constexpr COLORREF kUntouched = RGB(255, 0, 255);
    RECT client{};
    ::GetClientRect(window, &client);
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    HBRUSH marker = ::CreateSolidBrush(kUntouched);
    ::FillRect(dc, &client, marker);
    ::DeleteObject(marker);
    ::SendMessageW(window, message, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    int painted = 0;
    for (int y = 0; y < client.bottom; y += 2) {
        for (int x = 0; x < client.right; x += 2) {
            painted += ::GetPixel(dc, x, y) != kUntouched ? 1 : 0;
        }
    }
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return painted;
}

}  // namespace Testing
