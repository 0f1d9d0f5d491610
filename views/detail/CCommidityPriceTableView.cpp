/*
 * Connects the model's price levels to PriceVolumeTable and paints the rows that table works out.
 * Model changes, waiting for an answer and scrolling all go to the table first and then only
 * invalidate the window. The drawing happens later in DoPaint, which asks the table for the rows
 * fitting the height last stored by OnSize.
 */
#include "views/detail/CCommidityPriceTableView.h"

#include "ui/DrawingHelpers.h"
#include "views/detail/DetailFont.h"

namespace Views {

namespace {

constexpr int kRowHeight = PriceVolumeTable::kRowHeight;

void DrawCentred(HDC dc, const std::wstring& text, COLORREF color, RECT rect)
{
    ::SetTextColor(dc, color);
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

void Line(HDC dc, int x0, int y0, int x1, int y1)
{
    ::MoveToEx(dc, x0, y0, nullptr);
    ::LineTo(dc, x1, y1);
}

}  // namespace

CCommidityPriceTableView::~CCommidityPriceTableView()
{
    if (font_)
        ::DeleteObject(font_);
}

void CCommidityPriceTableView::Follow()
{
    if (!model)
        return;
    // Set before the repaint, since the table compares each listed price with it when the rows are
    // built.
    table.referencePrice = model->currentCommodity.detail.prevClose;
    // False while an answer is awaited; the table is empty then, so there is nothing new to paint.
    if (table.Follow(model->currentCommodity.priceTable))
        Repaint();
}

void CCommidityPriceTableView::AwaitAnswer()
{
    table.AwaitAnswer();
    Repaint();
}

void CCommidityPriceTableView::TakeAnswer()
{
    if (!model)
        return;
    table.referencePrice = model->currentCommodity.detail.prevClose;
    table.TakeAnswer(model->currentCommodity.priceTable);
    Repaint();
}

void CCommidityPriceTableView::ScrollTo(int row)
{
    table.ScrollTo(row);
    Repaint();
}

void CCommidityPriceTableView::Repaint()
{
    // The table may change before the window exists. FALSE skips erasing, as DoPaint fills the
    // paint rectangle itself.
    if (m_hWnd)
        Invalidate(FALSE);
}

LRESULT CCommidityPriceTableView::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // No repaint is asked for here: the window class has CS_HREDRAW and CS_VREDRAW, so a new size
    // invalidates the whole window.
    width = static_cast<short>(LOWORD(lParam));
    height = static_cast<short>(HIWORD(lParam));
    return 0;
}

LRESULT CCommidityPriceTableView::OnLeftButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    SetFocus();
    return 0;
}

void CCommidityPriceTableView::DoPaint(HDC dc, const RECT& paintRect)
{
    Utils::FillSolidRect(dc, paintRect, Color(0));
    // Created at the first paint and kept for the later ones; the destructor deletes it.
    if (!font_)
        font_ = CreateDetailFont();
    ::SetBkColor(dc, Color(0));
    ::SetBkMode(dc, TRANSPARENT);
    Utils::ScopedSelectObject font(dc, font_);
    // The inner block ends the pen's selection before DeleteObject, because a pen still selected
    // into a DC must not be deleted.
    HPEN solid = ::CreatePen(PS_SOLID, 1, Color(2));
    {
        Utils::ScopedSelectObject pen(dc, solid);
        Line(dc, 3, 0, width, 0);
        Line(dc, 3, kRowHeight, width, kRowHeight);
        Line(dc, 3, 0, 3, height);
        for (int x : {63, 163, 263})
            Line(dc, x, 0, x, height);
    }
    ::DeleteObject(solid);
    DrawCentred(dc, L"序号", Color(8), RECT{3, 0, 60, kRowHeight});
    DrawCentred(dc, L"成交价", Color(8), RECT{63, 0, 163, kRowHeight});
    DrawCentred(dc, L"成交量", Color(8), RECT{163, 0, 263, kRowHeight});

    // The header takes the first 30 pixels, which VisibleRowCount allows for: a height of 300
    // gives 9 rows, with tops from 30 to 270.
    int top = kRowHeight;
    for (const PriceVolumeTable::Row& row : table.VisibleRows(height)) {
        DrawRow(dc, row, RECT{0, top, width, top + kRowHeight});
        top += kRowHeight;
    }
}

void CCommidityPriceTableView::DrawRow(HDC dc, const PriceVolumeTable::Row& row, const RECT& rect)
{
    DrawCentred(dc, std::to_wstring(row.number), Color(8), RECT{rect.left, rect.top, rect.left + 60, rect.bottom});
    DrawCentred(dc, row.price, row.priceColor, RECT{rect.left + 60, rect.top, rect.left + 160, rect.bottom});
    DrawCentred(dc, row.volume, Color(9), RECT{rect.left + 160, rect.top, rect.left + 260, rect.bottom});
    const int x0 = rect.left + PriceVolumeTable::kBarsLeft;
    // A view no wider than 270 pixels has no room for bars, and their right edge would not lie
    // beyond x0.
    if (rect.right > x0) {
        // Both bars start at x0, so the share of the largest row goes first; painted second, it
        // would cover the shorter share of all rows.
        Utils::FillSolidRect(
            dc, RECT{x0, rect.top + 5, PriceVolumeTable::BarRight(x0, rect.right, row.maxFraction), rect.bottom - 5},
            Color(21));
        Utils::FillSolidRect(
            dc, RECT{x0, rect.top + 5, PriceVolumeTable::BarRight(x0, rect.right, row.totalFraction), rect.bottom - 5},
            Color(22));
    }
    ::SetTextColor(dc, Color(11));
    // Drawn after the bars, which begin 5 pixels further left and would otherwise paint over the
    // text.
    RECT percent{rect.left + 275, rect.top, rect.right, rect.bottom};
    ::DrawTextW(dc, row.percent.c_str(), static_cast<int>(row.percent.size()), &percent,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT);
}

}  // namespace Views
