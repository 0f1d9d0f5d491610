/*
 * Paints one screenful of ticks as a grid of cells, each with time, price, optional arrow and
 * volume. The page object decides which ticks appear where; the view hands it the size, the
 * reference price and the model's ticks, then invalidates itself. Painting asks the page for its
 * cells afresh, so no drawn text is kept between paints. The model pointer is not owned, and while
 * it is null updates are ignored and only the background is painted.
 */
#include "views/detail/CCommidityOrderTableView.h"

#include "ui/DrawingHelpers.h"
#include "views/detail/DetailFont.h"

namespace Views {

namespace {

constexpr int kTextInset = 10;
constexpr int kGapAfterTime = 15;
constexpr int kGapAfterPrice = 5;

// Draws the text at `left` and returns the left edge of what follows.
int DrawItem(HDC dc, const std::wstring& text, COLORREF color, int left, const RECT& cell, int gap)
{
    ::SetTextColor(dc, color);
    RECT area{left, cell.top, cell.right, cell.bottom};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    // Measures with the font currently selected, so the caller must select it first. Text 50 wide
    // at left 20 with a gap of 15 returns 85.
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return left + size.cx + gap;
}

}  // namespace

CCommidityOrderTableView::~CCommidityOrderTableView()
{
    if (font_)
        ::DeleteObject(font_);
}

void CCommidityOrderTableView::Refresh()
{
    if (!model)
        return;
    // Size and reference price go in before the page is rebuilt from the ticks.
    page.Resize(width, height);
    page.referencePrice = model->currentCommodity.detail.prevClose;
    page.Refresh(model->currentCommodity.ticks);
    Repaint();
}

void CCommidityOrderTableView::OnTicksChanged()
{
    if (!model)
        return;
    page.referencePrice = model->currentCommodity.detail.prevClose;
    page.OnTicksChanged(model->currentCommodity.ticks);
    Repaint();
}

void CCommidityOrderTableView::ScrollTo(int firstCell)
{
    page.ScrollTo(firstCell);
    Repaint();
}

void CCommidityOrderTableView::Repaint()
{
    // Updates may come before the window exists. No erase is requested, because DoPaint fills the
    // background itself.
    if (m_hWnd)
        Invalidate(FALSE);
}

LRESULT CCommidityOrderTableView::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    width = static_cast<short>(LOWORD(lParam));
    height = static_cast<short>(HIWORD(lParam));
    // Must happen within WM_SIZE: the dialog reads the page's scroll range straight after moving
    // this window.
    page.Resize(width, height);
    return 0;
}

LRESULT CCommidityOrderTableView::OnLeftButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    // The wheel goes to the focus; the dialog above scrolls for this view.
    SetFocus();
    return 0;
}

void CCommidityOrderTableView::DoPaint(HDC dc, const RECT& paintRect)
{
    Utils::FillSolidRect(dc, paintRect, Color(0));
    if (!model)
        return;
    // Created at the first paint and kept for later ones until the destructor.
    if (!font_)
        font_ = CreateDetailFont();
    ::SetBkColor(dc, Color(0));
    ::SetBkMode(dc, TRANSPARENT);
    Utils::ScopedSelectObject font(dc, font_);
    HPEN dotted = ::CreatePen(PS_DOT, 1, Color(2));
    {
        // The inner block ends the pen's selection before the pen is deleted; GDI does not delete
        // a pen that is still selected.
        Utils::ScopedSelectObject pen(dc, dotted);
        for (const TickCell& cell : page.Cells(model->currentCommodity.ticks))
            DrawTickCell(dc, cell);
    }
    ::DeleteObject(dotted);

    HPEN solid = ::CreatePen(PS_SOLID, 1, Color(2));
    Utils::ScopedSelectObject pen(dc, solid);
    ::MoveToEx(dc, TickListGrid::kMargin, 0, nullptr);
    ::LineTo(dc, width - TickListGrid::kMargin, 0);
    // The width test also prevents an endless loop, since a column width of 0 would never advance
    // x.
    for (int x = TickListGrid::kMargin; page.grid.columnWidth > 0 && x < width - TickListGrid::kMargin;
         x += page.grid.columnWidth) {
        ::MoveToEx(dc, x, 0, nullptr);
        ::LineTo(dc, x, height);
    }
    ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
    ::DeleteObject(solid);
}

void CCommidityOrderTableView::DrawTickCell(HDC dc, const TickCell& cell)
{
    const TickListGrid::Box box = page.grid.CellBox(cell.row, cell.column);
    // A box from 0 to 200 leaves text from 10 to 190.
    const RECT text{box.left + kTextInset, box.top, box.right - kTextInset, box.bottom};
    int left = DrawItem(dc, cell.time, Color(8), text.left, text, kGapAfterTime);
    // Each item starts where the previous one ended, so prices shift with the width of the time; a
    // missing arrow takes no space.
    left = DrawItem(dc, cell.price, cell.priceColor, left, text, kGapAfterPrice);
    if (!cell.arrow.empty())
        DrawItem(dc, cell.arrow, cell.arrowColor, left, text, kGapAfterPrice);
    ::SetTextColor(dc, cell.volumeColor);
    // The volume is aligned to the right edge of the whole text area, independent of the items on
    // the left, so volumes line up down a column.
    RECT volume = text;
    ::DrawTextW(dc, cell.volume.c_str(), static_cast<int>(cell.volume.size()), &volume,
                DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    // Separates minutes with the dotted pen that DoPaint has selected, across the full box rather
    // than the inset text area.
    if (cell.newMinute) {
        ::MoveToEx(dc, box.left, box.top, nullptr);
        ::LineTo(dc, box.right, box.top);
    }
}

}  // namespace Views
