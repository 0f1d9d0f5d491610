/*
 * Draws the pieces of a legend from left to right: each helper moves the box's left edge past its
 * piece, so successive calls on one box line up.
 */
#include "views/chart/CChartVirtualView.h"

namespace Views::VirtualViews {

void CChartVirtualView::DrawTextAndAdvance(HDC dc, const std::wstring& text, RECT& box, int gap)
{
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    box.left += extent.cx + gap;
}

void CChartVirtualView::DrawBitmapAndAdvance(HDC dc, HBITMAP bitmap, RECT& box, int gap)
{
    BITMAP info{};
    // Without a readable bitmap the box stays as it was, without even the gap.
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info))
        return;
    HDC source = ::CreateCompatibleDC(dc);
    HGDIOBJ previous = ::SelectObject(source, bitmap);
    // A box 20 high and a bitmap 12 high leave 4 pixels above it.
    const int top = box.top + (box.bottom - box.top - info.bmHeight) / 2;
    ::BitBlt(dc, box.left, top, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    ::SelectObject(source, previous);
    ::DeleteDC(source);
    box.left += info.bmWidth + gap;
}

}  // namespace Views::VirtualViews
