/*
 * Draws a page of word-wrapped text that scrolls vertically and keeps its offset within limits.
 * SetText and Layout both go through Measure, which caches the wrapped height for one width;
 * Layout and Scroll compare that height with the view's to bound scrollOffset. The offset is 0 at
 * the top and negative further down, and Draw adds it to the top of the text box.
 */
#include "views/chart/CTextVirtualView.h"

#include <algorithm>

#include "ui/CColorTable.h"
#include "ui/DrawingHelpers.h"
#include "views/chart/ChartDrawing.h"

namespace Views::VirtualViews {

CTextVirtualView::~CTextVirtualView()
{
    if (font)
        ::DeleteObject(font);
}

void CTextVirtualView::OnAttach()
{
    if (!font)
        font = ChartDrawing::CreateChartFont(14);
}

void CTextVirtualView::SetText(const std::wstring& newText)
{
    const bool changed = newText != text;
    const int previousOffset = scrollOffset;
    if (changed) {
        text = newText;
        // The cached height belongs to the old text; at an unchanged width Measure would otherwise
        // keep it.
        measuredWidth_ = -1;
        Measure();
    }
    scrollOffset = 0;
    if (changed || previousOffset != 0)
        Invalidate(&rect);
}

void CTextVirtualView::Layout()
{
    Measure();
    // With 300 pixels of view and 500 of text the offset may go down to -200; text that fits gives
    // 0.
    const int lowest = std::min(ViewHeight() - TextHeight(), 0);
    scrollOffset = std::clamp(scrollOffset, lowest, 0);
}

void CTextVirtualView::Measure()
{
    textRect = RECT{rect.left + kMargin, rect.top + kMargin, rect.right - kMargin, rect.top + kMargin};
    const int width = textRect.right - textRect.left;
    if (width <= 0 || text.empty())
        return;
    if (width != measuredWidth_) {
        ++wraps;
        measuredHeight_ = std::max(MeasureTextHeight(width), 0);
        measuredWidth_ = width;
    }
    textRect.bottom = textRect.top + measuredHeight_;
}

int CTextVirtualView::MeasureTextHeight(int width)
{
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ previous = ::SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    RECT box{0, 0, width, 0};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    ::SelectObject(dc, previous);
    ::DeleteDC(dc);
    return box.bottom - box.top;
}

void CTextVirtualView::Draw(HDC dc, const RECT&)
{
    Utils::ScopedSelectObject selectFont(dc, font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetTextColor(dc, Utils::CColorTable::Color(8));
    ::SetBkColor(dc, Utils::CColorTable::Color(0));
    // The same width as in Measure, so the lines break where they were measured.
    RECT box{rect.left + kMargin, rect.top + scrollOffset, rect.right - kMargin, rect.bottom};
    ++wraps;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, DT_WORDBREAK | DT_NOPREFIX);
}

void CTextVirtualView::Scroll(int delta)
{
    const int viewHeight = ViewHeight();
    const int textHeight = TextHeight();
    if (viewHeight >= textHeight || delta == 0)
        return;
    const int previous = scrollOffset;
    // Only the sign of delta counts. At offset -195, with 300 pixels of view and 500 of text, a
    // step gives -205 and is pulled back to -200.
    if (delta < 0) {
        scrollOffset -= kScrollStep;
        if (viewHeight >= scrollOffset + textHeight)
            scrollOffset = viewHeight - textHeight;
    } else {
        scrollOffset = std::min(scrollOffset + kScrollStep, 0);
    }
    if (scrollOffset != previous)
        Invalidate(&rect);
}

bool CTextVirtualView::OnKey(UINT key)
{
    // True even when nothing moves, so the container's OnKeyDown stops here and does not zoom the
    // bars.
    if (key == VK_UP) {
        Scroll(120);
        return true;
    }
    if (key == VK_DOWN) {
        Scroll(-120);
        return true;
    }
    return false;
}

}  // namespace Views::VirtualViews
