/*
 * Wraps the GDI calls for fonts, lines and single-line texts, and the number formats that go with
 * them.
 */
#include "views/chart/ChartDrawing.h"

#include <cwchar>

namespace Views::ChartDrawing {

HFONT CreateChartFont(int points)
{
    HDC screen = ::GetDC(nullptr);
    // Points become pixels at the screen's vertical DPI: 9 points at 96 DPI give 9 * 96 / 72 = 12.
    // The minus sign below asks for that character height, not cell height.
    const int height = ::MulDiv(points, ::GetDeviceCaps(screen, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, screen);
    return ::CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"微软雅黑");
}

void Line(HDC dc, HPEN pen, int x0, int y0, int x1, int y1)
{
    // The previous pen goes back afterwards, because a pen must not be deleted while a DC still
    // has it selected.
    HGDIOBJ previous = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
    ::SelectObject(dc, previous);
}

void Text(HDC dc, const std::wstring& text, RECT box, UINT flags, COLORREF colour)
{
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, flags | DT_SINGLELINE | DT_NOPREFIX);
}

std::wstring PriceText(double value)
{
    wchar_t text[400];
    std::swprintf(text, 400, L"%.02f", value);
    return text;
}

std::wstring PercentText(double value)
{
    wchar_t text[400];
    std::swprintf(text, 400, L"%.02f%%", value);
    return text;
}

std::wstring CountText(long long value)
{
    return std::to_wstring(value);
}

}  // namespace Views::ChartDrawing
