/*
 * Fills rectangles, sizes owner-drawn items and builds an off-screen bitmap with plain GDI calls.
 * MemoryCanvas acquires its device context, bitmap and selection in that order and releases them
 * in reverse.
 */
#include "ui/DrawingHelpers.h"

namespace Utils {

void FillSolidRect(HDC dc, const RECT& rect, COLORREF colour)
{
    // ETO_OPAQUE fills the rectangle with the background colour, so no brush is created.
    const COLORREF previous = ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(dc, previous);
}

void MeasureOwnerDrawnItem(HWND dialog, MEASUREITEMSTRUCT& item)
{
    if (item.CtlType == ODT_MENU) {
        item.itemHeight = static_cast<UINT>(::GetSystemMetrics(SM_CYMENU));
        return;
    }
    HWND control = ::GetDlgItem(dialog, static_cast<int>(item.CtlID));
    HDC dc = ::GetDC(control);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::ReleaseDC(control, dc);
    item.itemHeight = static_cast<UINT>(metrics.tmHeight);
}

MemoryCanvas::MemoryCanvas(HDC reference, int width, int height)
{
    dc_ = ::CreateCompatibleDC(reference);
    if (dc_ == nullptr) {
        return;
    }
    // Made from the reference, since a new memory context holds a monochrome bitmap and would give
    // another. Sizes below 1 become 1.
    bitmap_ = ::CreateCompatibleBitmap(reference, width > 0 ? width : 1, height > 0 ? height : 1);
    if (bitmap_ != nullptr) {
        previous_ = ::SelectObject(dc_, bitmap_);
    }
}

MemoryCanvas::~MemoryCanvas()
{
    // GDI does not delete a bitmap properly while it is selected, so the old one goes back first.
    if (dc_ != nullptr && previous_ != nullptr) {
        ::SelectObject(dc_, previous_);
    }
    if (bitmap_ != nullptr) {
        ::DeleteObject(bitmap_);
    }
    if (dc_ != nullptr) {
        ::DeleteDC(dc_);
    }
}

}  // namespace Utils
