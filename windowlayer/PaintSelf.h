// WM_PAINT and WM_PRINTCLIENT of a control that paints its whole client
// area itself: `draw` paints into the device context the message brings (a
// print, or a paint with a given context), else between BeginPaint and
// EndPaint.
#pragma once

#include <windows.h>

namespace WTL {

template <class Draw>
void PaintSelf(HWND window, UINT message, WPARAM wParam, Draw draw)
{
    if (message == WM_PRINTCLIENT || wParam != 0) {
        draw(reinterpret_cast<HDC>(wParam));
        return;
    }
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(window, &paint);
    draw(dc);
    ::EndPaint(window, &paint);
}

}  // namespace WTL
