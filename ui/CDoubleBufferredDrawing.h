// Utils::CDoubleBufferredDrawing<T>: flicker-free painting for the custom-drawn
// views. WM_ERASEBKGND answers 1 without erasing; WM_PAINT paints the paint
// rectangle on a memory device context whose origin is shifted so that client
// coordinates apply, by calling T::DoPaint(HDC dc, const RECT& paintRect),
// and copies it back with SRCCOPY. Chain it from the view's map.
#pragma once

#include <windows.h>

#include "ui/DrawingHelpers.h"
#include "windowlayer/MessageMap.h"

namespace Utils {

template <class T>
class CDoubleBufferredDrawing {
public:
    BEGIN_MSG_MAP(CDoubleBufferredDrawing)
        MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
        MESSAGE_HANDLER(WM_PAINT, OnPaintMessage)
    END_MSG_MAP()

private:
    LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, BOOL&) { return 1; }

    LRESULT OnPaintMessage(UINT, WPARAM, LPARAM, BOOL&)
    {
        HWND hwnd = static_cast<T*>(this)->m_hWnd;
        PAINTSTRUCT paint{};
        HDC dc = ::BeginPaint(hwnd, &paint);
        const RECT area = paint.rcPaint;
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        if (width > 0 && height > 0) {
            MemoryCanvas canvas(dc, width, height);
            if (canvas.IsValid()) {
                ::SetViewportOrgEx(canvas.dc(), -area.left, -area.top, nullptr);
                static_cast<T*>(this)->DoPaint(canvas.dc(), area);
                ::SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
                ::BitBlt(dc, area.left, area.top, width, height, canvas.dc(), 0, 0, SRCCOPY);
            }
        }
        ::EndPaint(hwnd, &paint);
        return 0;
    }
};

}  // namespace Utils
