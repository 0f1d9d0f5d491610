// The rows window of the grid: its layout, scrolling, painting, keys and
// mouse clicks.
#include <windowsx.h>

#include <algorithm>

#include "ui/CGridCtrl.h"
#include "ui/CGridCtrlCells.h"
#include "ui/DrawingHelpers.h"

CGridCtrl::CGrid::CGrid(CGridCtrl* owner) : owner(owner) {}

CGridCtrl::CGrid::~CGrid()
{
    // The columns own the cells, whose editors were created with the font, so they go before the
    // font is deleted.
    rows.clear();
    columns.clear();
    if (font) {
        ::DeleteObject(font);
    }
    if (boldFont) {
        ::DeleteObject(boldFont);
    }
}

// Rows are exactly as tall as a drop-down list with the grid's font.
LRESULT CGridCtrl::CGrid::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // A hidden combo box is made just to be measured. The font has to be set before this window is
    // created, or the height is measured with the system font.
    HWND probe = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 200, m_hWnd,
                                   nullptr, nullptr, nullptr);
    if (probe != nullptr) {
        ::SendMessageW(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        RECT client{};
        ::GetClientRect(probe, &client);
        // The client area of a closed drop-down list is its selection field; the 200 given above
        // also covers the list that drops down. If the probe can't be created, rowHeight keeps its
        // earlier value.
        rowHeight = client.bottom;
        ::DestroyWindow(probe);
    }
    return 0;
}

void CGridCtrl::CGrid::DeleteAllRows()
{
    // Cancels rather than commits: the rows are about to go, so their edits are dropped and the
    // listener is not asked.
    EndEdit(true);
    while (!rows.empty()) {
        rows.pop_back();
    }
    rows.shrink_to_fit();
    offset_ = POINT{0, 0};
    // Runs with the rows already gone and goes through the listener like other selection changes.
    SelectRow(-1);
}

void CGridCtrl::CGrid::DeleteAllColumns()
{
    // The editors belong to the columns' cells, so editing must end while these still exist. The
    // rows are left alone.
    EndEdit(true);
    while (!columns.empty()) {
        columns.pop_back();
    }
    columns.shrink_to_fit();
}

// Layout.

GridGeometry::Columns CGridCtrl::CGrid::ColumnGeometry() const
{
    // Built anew from the present flags and widths at each call, so there is no cached layout to
    // update when a column changes. Paint builds it once and passes it on to its helpers.
    GridGeometry::Columns geometry;
    geometry.rowNumbers = (flags & kRowNumbers) != 0;
    geometry.widths.reserve(columns.size());
    for (const auto& column : columns) {
        geometry.widths.push_back(column->width);
    }
    return geometry;
}

SIZE CGridCtrl::CGrid::ClientSize() const
{
    // Stays 0 by 0 as long as there is no window.
    RECT client{};
    if (m_hWnd) {
        GetClientRect(&client);
    }
    return SIZE{client.right, client.bottom};
}

int CGridCtrl::CGrid::GetContentWidth(bool exact) const
{
    return ColumnGeometry().ContentWidth(exact, ClientSize().cx);
}

RECT CGridCtrl::CGrid::GetCellRect(int row, int column, bool inner, const POINT* origin) const
{
    return GridGeometry::CellRect(ColumnGeometry(), rowHeight, row, column, inner, offset_, origin);
}

int CGridCtrl::CGrid::HitTestColumn(int x) const
{
    // Expects x in content coordinates; the mouse handlers add offset_.x before they call.
    return ColumnGeometry().HitTest(x);
}

// Scrolling.

void CGridCtrl::CGrid::ApplyLayout(const GridGeometry::ScrollLayout& layout)
{
    // Stored before ScrollTo runs, which clamps against content_.
    content_ = layout.content;
    line_ = layout.line;
    page_ = layout.page;
    const SIZE client = ClientSize();
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The range is inclusive, hence the -1. A content width of 500 with a page of 200 gives the
    // range 0 to 499 and a last thumb position of 300, which is where the right edge comes into
    // view.
    info.nMax = content_.cx - 1;
    info.nPage = static_cast<UINT>(std::max(client.cx, 0L));
    info.nPos = offset_.x;
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, FALSE);
    info.nMax = content_.cy - 1;
    info.nPage = static_cast<UINT>(std::max(client.cy, 0L));
    info.nPos = offset_.y;
    ::SetScrollInfo(m_hWnd, SB_VERT, &info, FALSE);
    ScrollTo(layout.offset);
    // ScrollTo returns early when the offset stays the same, yet the range or page may have
    // changed. Both bars were set without a redraw, so they are invalidated here as well.
    InvalidateScrollBars();
}

void CGridCtrl::CGrid::ScrollTo(POINT offset)
{
    // Callers rely on this clamp and pass positions beyond the ends, such as content_.cy for the
    // last page.
    const POINT target = GridGeometry::ClampOffset(offset, content_, ClientSize());
    // The distance the pixels move, opposite to the offset: going from offset 40 to 100 gives -60,
    // so the content shifts 60 pixels left.
    const int dx = offset_.x - target.x;
    const int dy = offset_.y - target.y;
    if (dx == 0 && dy == 0) {
        return;
    }
    // Must be up to date before the uncovered strip is painted, because Paint maps the window to
    // the content through offset_.
    offset_ = target;
    ::SetScrollPos(m_hWnd, SB_HORZ, offset_.x, FALSE);
    ::SetScrollPos(m_hWnd, SB_VERT, offset_.y, FALSE);
    InvalidateScrollBars();
    // Open editors move with their row.
    ::ScrollWindowEx(m_hWnd, dx, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
    // A sideways scroll also repaints the owner window; a vertical one leaves it alone.
    if (dx != 0 && owner->m_hWnd) {
        owner->Invalidate();
    }
}

// Scroll bars are repainted with the next paint, not at every change: a
// synchronous repaint at each row added would cost more than the rows.
void CGridCtrl::CGrid::InvalidateScrollBars()
{
    RECT window{};
    // RedrawWindow expects its region in client coordinates, so the window rectangle is converted
    // first.
    GetWindowRect(&window);
    ScreenToClient(&window);
    RECT client{};
    GetClientRect(&client);
    // Subtracting the client area leaves the frame with the scroll bars. With a 300 by 200 client
    // area and 17 pixel bars at the right and bottom, that is a strip of 17 pixels along both
    // sides. The rows themselves are not repainted.
    HRGN frame = ::CreateRectRgnIndirect(&window);
    HRGN inside = ::CreateRectRgnIndirect(&client);
    ::CombineRgn(frame, frame, inside, RGN_DIFF);
    ::RedrawWindow(m_hWnd, nullptr, frame, RDW_INVALIDATE | RDW_FRAME | RDW_NOERASE);
    ::DeleteObject(inside);
    ::DeleteObject(frame);
}

LRESULT CGridCtrl::CGrid::OnSize(UINT, WPARAM, LPARAM, BOOL&)
{
    owner->UpdateLayout();
    return 0;
}

LRESULT CGridCtrl::CGrid::OnScroll(UINT message, WPARAM wParam, LPARAM, BOOL&)
{
    // One handler serves both bars, since the codes for left and right have the same values as
    // those for up and down.
    const bool vertical = message == WM_VSCROLL;
    const int bar = vertical ? SB_VERT : SB_HORZ;
    const LONG line = vertical ? line_.cy : line_.cx;
    const LONG page = vertical ? page_.cy : page_.cx;
    const LONG contentSize = vertical ? content_.cy : content_.cx;
    LONG position = vertical ? offset_.y : offset_.x;
    switch (LOWORD(wParam)) {
    case SB_TOP: position = 0; break;
    // Lies beyond the last valid offset; ScrollTo brings it back.
    case SB_BOTTOM: position = contentSize; break;
    case SB_LINEUP: position -= line; break;
    case SB_LINEDOWN: position += line; break;
    case SB_PAGEUP: position -= page; break;
    case SB_PAGEDOWN: position += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The message carries just 16 bits of the thumb position, too few for tall content, so the
        // full value is read from the bar. If that fails, the position stays where it is.
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        if (::GetScrollInfo(m_hWnd, bar, &info)) {
            position = info.nTrackPos;
        }
        break;
    }
    default: return 0;
    }
    ScrollTo(vertical ? POINT{offset_.x, position} : POINT{position, offset_.y});
    return 0;
}

void CGridCtrl::CGrid::ScrollWheel(bool horizontal, int steps)
{
    // The value 3 stands if the system setting can't be read.
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // This setting asks for whole pages and is a huge number, which can't be used as a count of
    // lines.
    if (lines == WHEEL_PAGESCROLL) {
        lines = 3;
    }
    if (horizontal) {
        // Positive steps scroll towards the start. One step of 3 lines at 20 pixels each lowers
        // the offset by 60.
        ScrollTo(POINT{offset_.x - steps * static_cast<LONG>(lines) * line_.cx, offset_.y});
    } else {
        ScrollTo(POINT{offset_.x, offset_.y - steps * static_cast<LONG>(lines) * line_.cy});
    }
}

// The vertical wheel scrolls sideways when there is nothing to scroll down.
LRESULT CGridCtrl::CGrid::OnMouseWheel(UINT message, WPARAM wParam, LPARAM, BOOL&)
{
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    const bool vertical = message == WM_MOUSEWHEEL;
    // Each wheel keeps its own remainder, so turning one doesn't add to the other.
    int& accumulator = vertical ? wheelDelta_ : horizontalWheelDelta_;
    accumulator += delta;
    // Fine wheels send less than WHEEL_DELTA, which is 120, at a time. Three messages of 50 add up
    // to 150, which gives one step and leaves 30 for the next message. Negative sums round towards
    // zero and keep a negative remainder.
    const int steps = accumulator / WHEEL_DELTA;
    accumulator %= WHEEL_DELTA;
    if (steps == 0) {
        return 0;
    }
    const bool nothingVertical = content_.cy <= ClientSize().cy;
    if (vertical) {
        ScrollWheel(nothingVertical, steps);
    } else {
        // A positive delta of the horizontal wheel means right, while positive steps of
        // ScrollWheel move left, so the sign is turned.
        ScrollWheel(true, -steps);
    }
    return 0;
}

// Painting.

LRESULT CGridCtrl::CGrid::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    PAINTSTRUCT paint{};
    // BeginPaint validates the window even when Paint then draws nothing; without it WM_PAINT
    // would keep coming.
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    RECT update = paint.rcPaint;
    if (::IsRectEmpty(&update)) {
        GetClientRect(&update);
    }
    Paint(dc, update);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

// Draws the whole client area at the present scroll position into the caller's device context.
LRESULT CGridCtrl::CGrid::OnPrintClient(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    RECT client{};
    GetClientRect(&client);
    Paint(reinterpret_cast<HDC>(wParam), client);
    return 0;
}

void CGridCtrl::CGrid::Paint(HDC dc, const RECT& update)
{
    // While redraw is off, the painting is skipped, not postponed: OnPaint has validated the area
    // by then, so it must be invalidated again later to appear.
    if (!owner->redraw) {
        return;
    }
    const int width = update.right - update.left;
    const int height = update.bottom - update.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    Utils::MemoryCanvas canvas(dc, width, height);
    if (!canvas.IsValid()) {
        return;
    }
    HDC memory = canvas.dc();
    // Content coordinates from here on.
    ::SetViewportOrgEx(memory, -update.left - offset_.x, -update.top - offset_.y, nullptr);
    RECT area = update;
    ::OffsetRect(&area, offset_.x, offset_.y);
    // At least 1, because the row numbers below are found by dividing by it.
    const int pitch = std::max(GetPitch(), 1);
    const GridGeometry::Columns geometry = ColumnGeometry();
    const int areaHeight = std::max({GetRowCount() * pitch, static_cast<int>(ClientSize().cy), 1});
    Utils::FillSolidRect(memory, RECT{0, 0, geometry.ContentWidth(false, ClientSize().cx), areaHeight},
                         ::GetSysColor(COLOR_WINDOW));
    // With a pitch of 20, an area from 130 to 200 covers rows 6 to 9. The bottom edge is
    // exclusive, hence the -1. Without rows, last is -1 and the loop doesn't run.
    const int first = std::max(static_cast<int>(area.top) / pitch, 0);
    const int last = std::min(static_cast<int>(area.bottom - 1) / pitch, GetRowCount() - 1);
    Utils::ScopedSelectObject selectedFont(memory, font);
    for (int row = first; row <= last; ++row) {
        PaintRow(memory, row, area, geometry);
    }
    // Drawn after the rows, whose background fills would otherwise cover the lines.
    PaintLines(memory, geometry, first, last);
    ::SetViewportOrgEx(memory, 0, 0, nullptr);
    ::BitBlt(dc, update.left, update.top, width, height, memory, 0, 0, SRCCOPY);
}

void CGridCtrl::CGrid::PaintRow(HDC dc, int row, const RECT& area, const GridGeometry::Columns& geometry)
{
    const int pitch = GetPitch();
    const int top = row * pitch;
    const bool selected = row == selectedRow;
    if (flags & kRowNumbers) {
        const int width = GridGeometry::kNumberColumnWidth;
        Utils::FillSolidRect(dc, RECT{0, top, width, top + pitch}, ::GetSysColor(COLOR_BTNFACE));
        const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
        const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
        // Swapping the light and shadow colours makes the number of the selected row look pressed
        // in.
        DrawEdge3D(dc, 0, top, width, pitch, selected ? shadow : light, selected ? light : shadow);
        // Room enough for the largest int, which has 10 digits, and the terminator.
        wchar_t number[16] = {};
        wsprintfW(number, L"%d", row + 1);
        ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
        ::SetBkMode(dc, TRANSPARENT);
        RECT text{4, top + 1, width - 4, top + 1 + rowHeight};
        ::DrawTextW(dc, number, -1, &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    }
    const int exactWidth = geometry.ContentWidth(true, 0);
    if (selected) {
        Utils::FillSolidRect(dc, RECT{geometry.FirstLeft(), top, exactWidth, top + pitch},
                             ::GetSysColor(COLOR_HIGHLIGHT));
    }
    const COLORREF rowText = ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    const int id = owner->GetControlId();
    int x = geometry.FirstLeft();
    for (int c = 0; c < GetColumnCount(); ++c) {
        const CColumn& column = *columns[c];
        const int left = x;
        // Moved on before the test below, so that skipped columns still count towards the position
        // of those after them.
        x += column.width;
        if (left >= area.right || left + column.width <= area.left) {
            continue;
        }
        COLORREF text = rowText;
        // The selected row keeps the highlight colours; the listener's colours apply to the other
        // rows.
        if (!selected && listener) {
            const COLORREF back = listener->GetCellBkColor(owner, id, row, column.name);
            if (back != kDefaultColor) {
                Utils::FillSolidRect(dc, RECT{left, top, left + column.width, top + pitch}, back);
            }
            const COLORREF fore = listener->GetCellTextColor(owner, id, row, column.name);
            if (fore != kDefaultColor) {
                text = fore;
            }
        }
        ::SetTextColor(dc, text);
        if (column.cell) {
            // The origin of the device context already includes the scroll offset, so the
            // rectangle is asked for with an offset of zero.
            const RECT inner = GridGeometry::CellRect(geometry, rowHeight, row, c, true, POINT{0, 0});
            if (!listener || listener->IsCellEnabled(owner, id, row, column.name)) {
                // Cells draw the shown value, which may be cut short, and not the whole stored
                // one.
                column.cell->Draw(dc, inner, rows[row]->GetShownValue(c));
            } else {
                column.cell->DrawDisabled(dc, inner, rows[row]->GetShownValue(c));
            }
        }
    }
}

// Horizontal lines only under the rows painted (first to last).
void CGridCtrl::CGrid::PaintLines(HDC dc, const GridGeometry::Columns& geometry, int first, int last)
{
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    const int pitch = GetPitch();
    const int bottom = std::max(GetRowCount() * pitch, 1);
    const int exactWidth = geometry.ContentWidth(true, 0);
    if (flags & kVerticalLines) {
        // Starts one pixel before the first column, so each sum is the last pixel of a column:
        // without row numbers, widths of 80 and 50 put lines at 79 and 129.
        int x = geometry.rowNumbers ? GridGeometry::kNumberColumnWidth - 1 : -1;
        for (int width : geometry.widths) {
            x += width;
            Utils::FillSolidRect(dc, RECT{x, 0, x + 1, bottom}, shadow);
        }
    } else {
        // Without vertical lines, just the right edge of the last column is drawn.
        Utils::FillSolidRect(dc, RECT{exactWidth - 1, 0, exactWidth, bottom}, shadow);
    }
    if (flags & kHorizontalLines) {
        const int left = geometry.rowNumbers ? GridGeometry::kNumberColumnWidth - 1 : -1;
        for (int row = first; row <= last; ++row) {
            // The last pixel line of the row: at a pitch of 21, row 2 has its line at 62.
            const int y = row * pitch + pitch - 1;
            Utils::FillSolidRect(dc, RECT{left, y, exactWidth, y + 1}, shadow);
        }
    } else {
        // Without horizontal lines, a single one closes the last row. With no rows it falls at -1,
        // above the content.
        const int y = GetRowCount() * pitch - 1;
        Utils::FillSolidRect(dc, RECT{geometry.FirstLeft(), y, exactWidth, y + 1}, shadow);
    }
}

void CGridCtrl::CGrid::RedrawCell(int row, int column)
{
    if (!m_hWnd || !IsColumn(column)) {
        return;
    }
    const GridGeometry::Columns geometry = ColumnGeometry();
    // Set up in content coordinates, then moved by the scroll offset to where the cell lies in the
    // window.
    RECT cell{geometry.Left(column), row * GetPitch(), geometry.Left(column) + columns[column]->width,
              (row + 1) * GetPitch()};
    ::OffsetRect(&cell, -offset_.x, -offset_.y);
    RECT client{};
    GetClientRect(&client);
    RECT update{};
    if (!::IntersectRect(&update, &cell, &client)) {
        return;
    }
    // Paints at once rather than waiting for the next WM_PAINT, and only the visible part of the
    // cell.
    HDC dc = ::GetDC(m_hWnd);
    Paint(dc, update);
    ::ReleaseDC(m_hWnd, dc);
}

// Keys.

LRESULT CGridCtrl::CGrid::OnGetDlgCode(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    // A null lParam is a general query without a message. Enter is claimed for its own key press,
    // so that it starts editing instead of pressing the dialog's default button; Tab is left to
    // the dialog.
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) {
        code |= DLGC_WANTMESSAGE;
    }
    return code;
}

void CGridCtrl::CGrid::ScrollByPages(int pages)
{
    ScrollTo(POINT{offset_.x, offset_.y + pages * page_.cy});
    // Read after the scroll has been clamped, so the selection goes to the row now at the top:
    // offset 500 at a pitch of 20 gives row 25.
    const int top = offset_.y / std::max(GetPitch(), 1);
    if (IsRow(top)) {
        SelectRow(top);
    }
}

LRESULT CGridCtrl::CGrid::OnKeyDown(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    switch (wParam) {
    case VK_RETURN:
        // The two -1 stand for the selected row and the first column that can be edited.
        BeginEdit(-1, -1);
        break;
    case VK_UP:
        // With no selection, Up starts from the last row. In an empty grid this asks for -1, which
        // selects nothing.
        if (selectedRow == -1) {
            SelectRow(GetRowCount() - 1);
        } else if (selectedRow != 0) {
            SelectRow(selectedRow - 1);
        }
        break;
    case VK_DOWN:
        // With no selection, selectedRow is -1, so Down selects row 0; in an empty grid the test
        // fails and nothing happens.
        if (selectedRow < GetRowCount() - 1) {
            SelectRow(selectedRow + 1);
        }
        break;
    case VK_PRIOR:
        ScrollByPages(-1);
        break;
    case VK_NEXT:
        ScrollByPages(1);
        break;
    case VK_HOME:
        // Scrolls first, so the view moves even if the listener refuses the new selection.
        ScrollTo(POINT{offset_.x, 0});
        if (GetRowCount() > 0) {
            SelectRow(0);
        }
        break;
    case VK_END:
        ScrollTo(POINT{offset_.x, content_.cy});
        if (GetRowCount() > 0) {
            SelectRow(GetRowCount() - 1);
        }
        break;
    case VK_INSERT:
        if (flags & kRowCommands) {
            // The grid doesn't change its rows itself here but sends the owner the same kind of
            // command as a menu would.
            owner->SendMessage(WM_COMMAND, MAKEWPARAM(ID_GRID_ADDROW, 0), 0);
        }
        break;
    case VK_DELETE:
        if (flags & kRowCommands) {
            owner->SendMessage(WM_COMMAND, MAKEWPARAM(ID_GRID_DELETEROW, 0), 0);
        }
        break;
    default:
        break;
    }
    return 0;
}

// Mouse.

LRESULT CGridCtrl::CGrid::OnButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const int x = GET_X_LPARAM(lParam);
    const int row = RowAt(GET_Y_LPARAM(lParam));
    // A click on the row already selected leaves selection, focus and an open edit as they are.
    if (row != selectedRow) {
        SelectRow(row);
        SetFocus();
    }
    if (listener) {
        // Reports the row under the pointer, even if SelectRow was refused. The window's x becomes
        // a content x by adding the scroll offset.
        listener->OnClick(owner, owner->GetControlId(), row, HitTestColumn(x + offset_.x));
    }
    return 0;
}

LRESULT CGridCtrl::CGrid::OnDoubleClick(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    int row = RowAt(GET_Y_LPARAM(lParam));
    // Outside the rows, -1 makes BeginEdit fall back to the selected row, if there is one, and is
    // also what the listener receives.
    if (!IsRow(row)) {
        row = -1;
    }
    BeginEdit(row, HitTestColumn(GET_X_LPARAM(lParam) + offset_.x));
    if (listener) {
        listener->OnDblClick(owner, owner->GetControlId(), row);
    }
    return 0;
}

BOOL CGridCtrl::CGrid::PreTranslateTab(MSG* msg)
{
    // Treats the rows window as a dialog, so that Tab moves between the editors, which are its
    // child windows. The result tells whether the message was used up.
    return ::IsDialogMessageW(m_hWnd, msg);
}
