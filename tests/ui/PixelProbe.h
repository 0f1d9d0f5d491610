// Renders what a window paints for WM_ERASEBKGND into a memory bitmap, so
// tests can read its pixels without a visible screen.
#pragma once

#include <windows.h>

// Paints once, in the constructor, by sending the message with a memory DC as wParam; afterwards
// At reads from that picture, so later changes to the window don't show.
class PixelProbe {
public:
    PixelProbe(HWND window, UINT message = WM_ERASEBKGND) : window_(window)
    {
        ::GetClientRect(window, &client_);
        HDC screen = ::GetDC(nullptr);
        dc_ = ::CreateCompatibleDC(screen);
        // Made from the screen DC, because a fresh memory DC would give a monochrome bitmap.
        bitmap_ = ::CreateCompatibleBitmap(screen, client_.right, client_.bottom);
        ::ReleaseDC(nullptr, screen);
        previous_ = ::SelectObject(dc_, bitmap_);
        result_ = ::SendMessageW(window, message, reinterpret_cast<WPARAM>(dc_), 0);
    }
    // The old bitmap goes back first, since a selected one can't be deleted.
    ~PixelProbe()
    {
        ::SelectObject(dc_, previous_);
        ::DeleteObject(bitmap_);
        ::DeleteDC(dc_);
    }
    PixelProbe(const PixelProbe&) = delete;
    PixelProbe& operator=(const PixelProbe&) = delete;

    COLORREF At(int x, int y) const { return ::GetPixel(dc_, x, y); }
    LRESULT result() const { return result_; }
    int width() const { return client_.right; }

private:
    HWND window_;
    RECT client_{};
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    LRESULT result_ = 0;
};
