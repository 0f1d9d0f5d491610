// The pixels a paint leaves on a 32-bit bitmap of the given size, row by row
// from the top.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "views/chart/CChartVirtualView.h"

namespace Views::Testing {

// Runs the callback on a memory device context and copies the drawn pixels into a vector that
// outlives the GDI objects; the second overload sends a view's Draw down the same path.
inline std::vector<uint32_t> PaintedPixels(int width, int height, const std::function<void(HDC)>& paint)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height stores the rows top-down, so pixel (x, y) is at y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = ::SelectObject(dc, bitmap);
    paint(dc);
    ::GdiFlush();
    const auto* first = static_cast<const uint32_t*>(bits);
    // The pixel memory belongs to the bitmap, so it is copied before DeleteObject; 32-bit rows
    // have no padding between them.
    std::vector<uint32_t> pixels(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
    ::SelectObject(dc, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
    return pixels;
}

inline std::vector<uint32_t> PaintedPixels(VirtualViews::CChartVirtualView& view, int width, int height)
{
    return PaintedPixels(width, height, [&](HDC dc) { view.Draw(dc, view.rect); });
}

}  // namespace Views::Testing
