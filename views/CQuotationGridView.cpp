/*
 * Connects the row logic in `rows` to a real window. Size, mouse, wheel and key input goes into
 * `rows`, which asks for repainting through the invalidator set in the constructor; DoPaint then
 * draws the header and the visible rows from what `rows` holds. When a key or a click is reported
 * as a change, the owner is told the selected visible row. Opening a row or adding it to the
 * custom list is also left to the owner, by row index.
 */
#include "views/CQuotationGridView.h"

#include <windowsx.h>

#include "resources/resource.h"

namespace Views {

namespace {

RECT ToRect(const GridRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Rectangles that only share an edge do not meet: rows at 0 to 30 and 30 to 60 have no common
// area, so painting one does not draw the other.
bool Meets(const RECT& a, const RECT& b)
{
    RECT common{};
    return ::IntersectRect(&common, &a, &b) != FALSE;
}

}  // namespace

CQuotationGridView::CQuotationGridView()
{
    // The callback keeps this object's address, so the view must stay where it was built and not
    // be copied or moved.
    rows.SetInvalidator([this](const GridRect* rect) { InvalidateArea(rect); });
}

CQuotationGridView::~CQuotationGridView()
{
    // The menu was loaded but never attached to a window, so Windows does not destroy it along
    // with one.
    if (contextMenu_)
        ::DestroyMenu(contextMenu_);
    if (font_)
        ::DeleteObject(font_);
}

void CQuotationGridView::OpenSelectedRow()
{
    const QuotationGridRow* row = rows.SelectedVisibleRow();
    // A selected row that has scrolled out of view gives null, and a row not yet filled has no
    // data to open; both are ignored.
    if (owner_ && row && row->filled)
        owner_->OpenRow(row->index);
}

void CQuotationGridView::OnKeyDown(UINT vk, UINT, UINT)
{
    if (rows.OnKeyDown(vk))
        TellSelection();
}

void CQuotationGridView::InvalidateArea(const GridRect* rect)
{
    // `rows` can change before the window is created, and there is nothing to repaint then.
    if (!m_hWnd)
        return;
    // A null rectangle stands for the whole client area. No erase is asked for, because DoPaint
    // fills the background itself.
    if (rect) {
        const RECT area = ToRect(*rect);
        ::InvalidateRect(m_hWnd, &area, FALSE);
    } else {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

void CQuotationGridView::TellSelection()
{
    if (owner_)
        owner_->OnSelectionChanged(rows.SelectedVisibleRow());
}

LRESULT CQuotationGridView::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled)
{
    contextMenu_ = ::LoadMenuW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDR_LIST_CONTEXT));
    // The menu is only loaded along the way; the message still goes on to the chained map and the
    // default handling.
    handled = FALSE;
    return 0;
}

LRESULT CQuotationGridView::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    rows.Resize(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    return 0;
}

LRESULT CQuotationGridView::OnCommand(UINT, WPARAM wParam, LPARAM, BOOL& handled)
{
    // Choices from the context menu arrive here, because TrackPopupMenu names this window as the
    // menu's owner.
    switch (LOWORD(wParam)) {
    case ID_LIST_TIMESHARE:
        OpenSelectedRow();
        break;
    case ID_LIST_ADD_CUSTOM:
        if (const QuotationGridRow* row = rows.SelectedVisibleRow(); row && owner_)
            owner_->AddRowToCustomList(row->index);
        break;
    case ID_LIST_ANALYSIS:
    case ID_LIST_BASIC_INFO:
    case ID_LIST_SECTORS:
        break;
    default:
        handled = FALSE;
        break;
    }
    return 0;
}

LRESULT CQuotationGridView::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    rows.OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

// A page shown again under a mouse that has not moved got no WM_MOUSEMOVE:
// the press makes the row under it hot, so that its release selects it.
LRESULT CQuotationGridView::OnLeftButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    rows.OnMouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

LRESULT CQuotationGridView::OnLeftButtonUp(UINT, WPARAM, LPARAM, BOOL&)
{
    if (rows.OnLeftButtonUp())
        TellSelection();
    return 0;
}

LRESULT CQuotationGridView::OnLeftButtonDoubleClick(UINT, WPARAM, LPARAM, BOOL&)
{
    // A double click comes as press, release, double click, release. The first release has already
    // selected the row under the mouse, so the selected row is the one to open.
    if (rows.mouseEnabled)
        OpenSelectedRow();
    return 0;
}

LRESULT CQuotationGridView::OnRightButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The menu commands act on the selected visible row, so `rows` handles the press before the
    // menu appears.
    if (rows.OnRightButtonDown(point.x, point.y))
        ShowContextMenu(point);
    return 0;
}

LRESULT CQuotationGridView::OnMouseWheel(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    rows.OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    return 1;
}

void CQuotationGridView::ShowContextMenu(POINT client)
{
    // A menu loaded from a resource is a menu bar; TrackPopupMenu needs the popup inside it.
    HMENU popup = contextMenu_ ? ::GetSubMenu(contextMenu_, 0) : nullptr;
    if (!popup)
        return;
    POINT screen = client;
    ::ClientToScreen(m_hWnd, &screen);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromPoint(screen, MONITOR_DEFAULTTONEAREST), &monitor)) {
        // The right edge of the work area is exclusive. With a work area from 0 to 1920, x = 1930
        // becomes 1919 and x = -5 becomes 0. Only x is corrected.
        if (screen.x < monitor.rcWork.left)
            screen.x = monitor.rcWork.left;
        if (screen.x >= monitor.rcWork.right)
            screen.x = monitor.rcWork.right - 1;
    }
    ::TrackPopupMenu(popup, TPM_LEFTALIGN, screen.x, screen.y, 0, m_hWnd, nullptr);
}

HFONT CQuotationGridView::Font()
{
    // The font is kept between paints and made again only when fontHeight has changed. The view
    // owns the handle, so callers must not delete it.
    if (!font_ || fontMadeFor_ != fontHeight) {
        if (font_)
            ::DeleteObject(font_);
        font_ = ::CreateFontW(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"微软雅黑");
        fontMadeFor_ = fontHeight;
    }
    return font_;
}

void CQuotationGridView::DoPaint(HDC dc, const RECT& paintRect)
{
    HBRUSH brush = ::CreateSolidBrush(kBackground);
    HBRUSH highlight = ::CreateSolidBrush(kHighlight);
    ::FillRect(dc, &paintRect, brush);
    ::SetBkColor(dc, kBackground);
    // The old brush and font are selected back at the end, before the brushes are deleted: GDI
    // objects must not be deleted while a device context holds them.
    HGDIOBJ oldBrush = ::SelectObject(dc, brush);
    HGDIOBJ oldFont = ::SelectObject(dc, Font());
    // Transparent text leaves a cell's own background visible behind the letters.
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);

    if (rows.showHeader && Meets(ToRect(rows.HeaderRect()), paintRect))
        PaintHeader(dc, brush);
    // Rows outside the paint rectangle are skipped, so a change to one row costs little drawing.
    for (const auto& row : rows.VisibleRows()) {
        if (Meets(ToRect(row->rect), paintRect))
            PaintRow(dc, *row, brush, highlight);
    }

    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldFont);
    ::SelectObject(dc, oldBrush);
    ::DeleteObject(highlight);
    ::DeleteObject(brush);
}

void CQuotationGridView::PaintHeader(HDC dc, HBRUSH brush)
{
    const int width = rows.ClientWidth();
    const int height = rows.rowHeight;
    const RECT band{0, 0, width, height + rows.headerGap};
    ::FillRect(dc, &band, brush);
    ::SetTextColor(dc, kHeaderText);
    const std::vector<GridColumn>& columns = rows.Columns();
    // ShownColumns gives the place on screen, while its `column` is the index into the full column
    // list, which the title and the row cells use.
    for (const QuotationGridRows::ShownColumn& shown : rows.ShownColumns()) {
        RECT cell{shown.left, 0, shown.right, height};
        const std::wstring& title = columns[static_cast<size_t>(shown.column)].title;
        ::DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &cell,
                    DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    }
    HBRUSH line = ::CreateSolidBrush(kHeaderLine);
    const RECT strip{0, height, width, height + rows.headerGap};
    ::FillRect(dc, &strip, line);
    ::DeleteObject(line);
}

void CQuotationGridView::PaintRow(HDC dc, const QuotationGridRow& row, HBRUSH brush, HBRUSH highlight)
{
    const RECT area = ToRect(row.rect);
    // The selected row and the hot row share one highlight and cannot be told apart by it.
    const bool lit = row.index == rows.SelectedRow() || row.index == rows.HotRow();
    ::FillRect(dc, &area, lit ? highlight : brush);
    const COLORREF oldBack = ::SetBkColor(dc, lit ? kHighlight : kBackground);
    for (const QuotationGridRows::ShownColumn& shown : rows.ShownColumns()) {
        // A row can hold fewer cells than there are columns; stopping here keeps the index below
        // in range.
        if (static_cast<size_t>(shown.column) >= row.cells.size())
            break;
        const GridCell& cell = row.cells[static_cast<size_t>(shown.column)];
        RECT box{shown.left, area.top, shown.right, area.bottom};
        // Zero means that the cell has no background of its own and the row's shows through, so a
        // cell cannot ask for pure black.
        if (cell.backColor != 0) {
            HBRUSH back = ::CreateSolidBrush(cell.backColor);
            ::FillRect(dc, &box, back);
            ::DeleteObject(back);
        }
        ::SetTextColor(dc, cell.textColor);
        ::DrawTextW(dc, cell.text.c_str(), static_cast<int>(cell.text.size()), &box,
                    cell.format | DT_SINGLELINE | DT_VCENTER);
    }
    ::SetBkColor(dc, oldBack);
}

}  // namespace Views
