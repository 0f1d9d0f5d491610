// Small GDI helpers of the chart views: their fonts, owned pens and
// one-call lines and texts.
#pragma once

#include <windows.h>

#include <string>

namespace Views::ChartDrawing {

// "微软雅黑" at the size in points, default character set; the caller
// deletes it.
HFONT CreateChartFont(int points);

// A pen deleted with the object.
class OwnedPen {
public:
    OwnedPen(int style, COLORREF colour) : pen_(::CreatePen(style, 1, colour)) {}
    ~OwnedPen() { ::DeleteObject(pen_); }
    OwnedPen(const OwnedPen&) = delete;
    OwnedPen& operator=(const OwnedPen&) = delete;
    HPEN get() const { return pen_; }

private:
    HPEN pen_;
};

// Drawing is clipped to the box (and the clip in force) while it lives.
class ScopedClip {
public:
    ScopedClip(HDC dc, const RECT& box) : dc_(dc), saved_(::SaveDC(dc))
    {
        ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
    }
    ~ScopedClip() { ::RestoreDC(dc_, saved_); }
    ScopedClip(const ScopedClip&) = delete;
    ScopedClip& operator=(const ScopedClip&) = delete;

private:
    HDC dc_;
    int saved_;
};

void Line(HDC dc, HPEN pen, int x0, int y0, int x1, int y1);
// The text in the colour, with DrawText flags (DT_SINGLELINE added).
void Text(HDC dc, const std::wstring& text, RECT box, UINT flags, COLORREF colour);
// "%.02f" and "%d" texts.
std::wstring PriceText(double value);
std::wstring PercentText(double value);
std::wstring CountText(long long value);

}  // namespace Views::ChartDrawing
