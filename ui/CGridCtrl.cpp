// The outer window of the grid: creation, placement, the header and its
// column-width drag, the row menu and commands, and the owner's operations.
#include "ui/CGridCtrl.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "ui/CGridCtrlCells.h"
#include "ui/DrawingHelpers.h"
#include "windowlayer/PopupMenus.h"

namespace {

// Reports a call with a bad row index in one log line, so the operation can return with the grid
// unchanged instead of indexing past the rows.
void LogMisuse(const char* operation, int row, int rowCount)
{
    g_logger.Write(std::string("CGridCtrl::") + operation + ": row " + std::to_string(row) + " is not one of the " +
                   std::to_string(rowCount) + " rows; nothing done.");
}

}  // namespace

CGridCtrl::CGridCtrl() : grid(this) {}

CGridCtrl::~CGridCtrl() = default;

// Creation and placement.

LRESULT CGridCtrl::OnCreate(UINT, WPARAM, LPARAM, BOOL&)
{
    // The fonts are made before the child window, so they exist by the time it receives its first
    // messages.
    CreateFonts();
    // The empty rectangle is only a start: OnSize places the child below the header strip.
    grid.Create(m_hWnd, RECT{0, 0, 0, 0}, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0);
    return 0;
}

void CGridCtrl::CreateFonts()
{
    LOGFONTW logFont{};
    HGDIOBJ stock = ::GetStockObject(DEFAULT_GUI_FONT);
    // GetObjectW returns the number of bytes it copied, so the comparison accepts only a
    // completely filled LOGFONTW. Both fonts then differ in weight alone.
    if (stock != nullptr && ::GetObjectW(stock, sizeof(logFont), &logFont) == sizeof(logFont)) {
        grid.font = ::CreateFontIndirectW(&logFont);
        logFont.lfWeight = FW_BOLD;
        grid.boldFont = ::CreateFontIndirectW(&logFont);
        return;
    }
    grid.font = ::CreateFontW(8, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                              L"MS Sans Serif");
    grid.boldFont = ::CreateFontW(8, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                  L"MS Sans Serif");
}

LRESULT CGridCtrl::OnSize(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    Invalidate();
    const int pitch = grid.GetPitch();
    if (grid.m_hWnd) {
        // The top `pitch` pixels stay with this window for the header and the rows get the rest.
        // With a pitch of 20, a 300 x 200 client gives the child 300 x 180 at y = 20. A client
        // only 12 high gives height 0, not -8.
        grid.MoveWindow(0, pitch, GET_X_LPARAM(lParam), std::max(GET_Y_LPARAM(lParam) - pitch, 0));
    }
    UpdateLayout();
    return 0;
}

LRESULT CGridCtrl::OnSetFocus(UINT, WPARAM, LPARAM, BOOL&)
{
    if (grid.m_hWnd) {
        grid.SetFocus();
    }
    return 0;
}

LRESULT CGridCtrl::OnSetRedraw(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    // While this is off, AddRow skips the layout, SetCellValue skips the cell redraw and
    // PaintHeader draws nothing. Turning it on again runs one layout for all the rows added
    // meanwhile, and UpdateLayout also invalidates both windows.
    redraw = wParam != FALSE;
    if (redraw) {
        UpdateLayout();
    }
    return 0;
}

void CGridCtrl::UpdateLayout()
{
    // Changing scroll bars can send WM_SIZE while a layout is still running; the flag turns such a
    // nested call into a no-op.
    if (!grid.m_hWnd || inLayout_) {
        return;
    }
    inLayout_ = true;
    // Read once before the loop, so that each pass starts from the user's position and not from
    // one an earlier pass has altered.
    const POINT remembered = grid.GetScrollOffset();
    // Showing or hiding a scroll bar changes the client area; lay out again
    // until it holds still.
    for (int pass = 0; pass < 3; ++pass) {
        RECT client{};
        grid.GetClientRect(&client);
        const SIZE clientSize{client.right, client.bottom};
        grid.ApplyLayout(GridGeometry::LayoutRows(grid.GetContentWidth(true), grid.GetRowCount(), grid.rowHeight,
                                                  clientSize, remembered));
        RECT after{};
        grid.GetClientRect(&after);
        // If a vertical bar 17 pixels wide appears, a client width of 300 becomes 283 and the next
        // pass lays out for 283. The limit of three passes ends the loop even if the bars keep
        // changing the size.
        if (after.right == client.right && after.bottom == client.bottom) {
            break;
        }
    }
    inLayout_ = false;
    grid.Invalidate();
    Invalidate();
}

void CGridCtrl::EnsureVisible(int row)
{
    RECT client{};
    grid.GetClientRect(&client);
    const POINT offset = grid.GetScrollOffset();
    const int y = GridGeometry::OffsetShowingRow(row, grid.GetPitch(), offset.y, client.bottom);
    // Only the vertical offset can change here. A row that needs no scrolling leaves the grid
    // where it is.
    if (y != offset.y) {
        grid.ScrollTo(POINT{offset.x, y});
    }
}

// The owner's operations.

int CGridCtrl::AddColumn(const wchar_t* title, int width, int type, int alignment, VARTYPE valueType,
                         const wchar_t* name)
{
    auto column = std::make_unique<CColumn>(&grid);
    column->title = title ? title : L"";
    // A null or empty name falls back to the title, which was set just above for this reason.
    column->name = (name && *name) ? name : column->title.GetString();
    column->width = width;
    column->type = type;
    column->alignment = alignment;
    // Date and time columns hold VT_DATE whatever value type the caller passed.
    column->valueType = (type == kCellDate || type == kCellTime) ? static_cast<VARTYPE>(VT_DATE) : valueType;
    // The push_back below empties `column`, so the raw pointer is taken first. The grid's list
    // owns the object from then on.
    CColumn* added = column.get();
    grid.columns.push_back(std::move(column));
    UpdateLayout();
    if (m_hWnd) {
        Invalidate(TRUE);
    }
    added->CreateCell();
    return grid.GetColumnCount() - 1;
}

int CGridCtrl::AddRow()
{
    // The row is built for the number of columns present at this moment.
    grid.rows.push_back(std::make_unique<CRow>(&grid, grid.GetColumnCount()));
    if (redraw) {
        UpdateLayout();
    }
    return grid.GetRowCount() - 1;
}

void CGridCtrl::SetCellValue(int row, int column, const VARIANT& value)
{
    if (!grid.IsRow(row)) {
        LogMisuse("SetCellValue", row, grid.GetRowCount());
        return;
    }
    // The value is stored even while redraw is off; the repaint then comes when redraw is turned
    // on.
    grid.rows[row]->SetValue(column, value);
    if (redraw && grid.IsColumn(column)) {
        grid.RedrawCell(row, column);
    }
}

ATL::CComVariant CGridCtrl::GetCellValue(int row, int column) const
{
    // A bad row is not logged here, unlike in SetCellValue. The caller gets an empty variant,
    // which looks the same as a cell holding an empty one.
    return grid.IsRow(row) ? grid.rows[row]->GetValue(column) : ATL::CComVariant();
}

ATL::CComVariant CGridCtrl::GetRowItemValue(int row) const
{
    return grid.IsRow(row) ? grid.rows[row]->itemData : ATL::CComVariant();
}

void CGridCtrl::SetRowItemValue(int row, const VARIANT& value)
{
    if (!grid.IsRow(row)) {
        LogMisuse("SetRowItemValue", row, grid.GetRowCount());
        return;
    }
    // The data belongs to the row object, not to the index: after row 1 is deleted, what was set
    // for row 2 is read at index 1.
    grid.rows[row]->itemData = value;
}

void CGridCtrl::DeleteRow(int row)
{
    // The listener can veto the deletion by returning false. It is asked before the index is
    // checked, so it must cope with an index that is no row.
    if (grid.listener && !grid.listener->OnRowDeleting(this, GetControlId(), row)) {
        return;
    }
    grid.SelectRow(-1);  // a refusal does not keep the row
    // Checked after the listener and the selection change have run, so the test holds for the rows
    // as they are at the erase.
    if (!grid.IsRow(row)) {
        LogMisuse("DeleteRow", row, grid.GetRowCount());
        return;
    }
    grid.rows.erase(grid.rows.begin() + row);
    UpdateLayout();
}

BOOL CGridCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
        return grid.PreTranslateTab(msg);
    }
    return FALSE;
}

// Painting the header.

void CGridCtrl::DrawEdge3D(HDC dc, int x, int y, int width, int height, COLORREF first, COLORREF second)
{
    // The first colour takes the top and left edges but stops one pixel short. With x = 0 and
    // width 10 the top line covers pixels 0 to 8, which leaves pixel 9 and both shared corners to
    // the second colour.
    Utils::FillSolidRect(dc, RECT{x, y, x + width - 1, y + 1}, first);
    Utils::FillSolidRect(dc, RECT{x, y, x + 1, y + height - 1}, first);
    Utils::FillSolidRect(dc, RECT{x + width - 1, y, x + width, y + height}, second);
    Utils::FillSolidRect(dc, RECT{x, y + height - 1, x + width, y + height}, second);
}

void CGridCtrl::DrawCellText(HDC dc, const RECT& rect, const wchar_t* text, int alignment)
{
    const int previousMode = ::SetBkMode(dc, TRANSPARENT);
    const std::wstring original = text ? text : L"";
    // Measures with the font currently selected into `dc`, so the caller must select its font
    // before calling.
    auto measure = [dc](const std::wstring& candidate) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, candidate.c_str(), static_cast<int>(candidate.size()), &size);
        return static_cast<int>(size.cx);
    };
    const int rectWidth = rect.right - rect.left;
    const std::wstring shown = GridGeometry::ShortenToFit(original, rectWidth, measure);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    const int y = rect.top + (rect.bottom - rect.top) / 2 - size.cy / 2;
    int x = rect.left;
    // Alignment applies only to text that fits whole; shortened text starts at the left edge. With
    // left 2, width 100 and text 40 wide, centring gives x = 2 + 50 - 20 = 32 and right alignment
    // gives 2 + 100 - 40 = 62.
    if (shown == original) {
        if (alignment == 1) {
            x = rect.left + rectWidth / 2 - size.cx / 2;
        } else if (alignment == 2) {
            x = rect.left + rectWidth - size.cx;
        }
    }
    ::TextOutW(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
    ::SetBkMode(dc, previousMode);
}

void CGridCtrl::PaintHeader(HDC dc, const RECT& update)
{
    if (!redraw) {
        return;
    }
    const int width = update.right - update.left;
    const int height = update.bottom - update.top;
    if (width <= 0 || height <= 0) {
        return;
    }
    // The canvas is only as large as the update rectangle. The origin shift below lets the drawing
    // code keep using client coordinates: with update.left = 120, client x 120 lands on canvas
    // column 0.
    Utils::MemoryCanvas canvas(dc, width, height);
    if (!canvas.IsValid()) {
        return;
    }
    HDC memory = canvas.dc();
    ::SetViewportOrgEx(memory, -update.left, -update.top, nullptr);
    RECT client{};
    GetClientRect(&client);
    Utils::FillSolidRect(memory, client, RGB(255, 255, 255));
    const int pitch = grid.GetPitch();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = ::GetSysColor(COLOR_BTNSHADOW);
    // The header follows the rows' horizontal scrolling: at offset 30 the first item starts at x =
    // -30.
    int x = -grid.GetScrollOffset().x;
    if (grid.flags & kRowNumbers) {
        Utils::FillSolidRect(memory, RECT{x, 0, x + GridGeometry::kNumberColumnWidth, pitch}, face);
        DrawEdge3D(memory, x, 0, GridGeometry::kNumberColumnWidth, pitch, light, shadow);
        x += GridGeometry::kNumberColumnWidth;
    }
    // Declared after the canvas, so it is destroyed first, while the memory device context still
    // exists.
    Utils::ScopedSelectObject bold(memory, grid.boldFont);
    ::SetTextColor(memory, ::GetSysColor(COLOR_BTNTEXT));
    for (const auto& column : grid.columns) {
        // Columns outside the update rectangle are not drawn, but x still advances past them
        // below, or the later ones would shift left.
        if (x < update.right && x + column->width > update.left) {
            Utils::FillSolidRect(memory, RECT{x, 0, x + column->width, pitch}, face);
            DrawEdge3D(memory, x, 0, column->width, pitch, light, shadow);
            const RECT text{x + 2, 1, x + column->width - 2, 1 + grid.rowHeight};
            DrawCellText(memory, text, column->title, column->alignment);
        }
        x += column->width;
    }
    ::SetViewportOrgEx(memory, 0, 0, nullptr);
    ::BitBlt(dc, update.left, update.top, width, height, memory, 0, 0, SRCCOPY);
}

LRESULT CGridCtrl::OnPaint(UINT, WPARAM, LPARAM, BOOL&)
{
    // BeginPaint and EndPaint run even when PaintHeader draws nothing; without them the region
    // stays invalid and WM_PAINT keeps coming.
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(m_hWnd, &paint);
    PaintHeader(dc, paint.rcPaint);
    ::EndPaint(m_hWnd, &paint);
    return 0;
}

LRESULT CGridCtrl::OnPrintClient(UINT, WPARAM wParam, LPARAM, BOOL&)
{
    RECT client{};
    GetClientRect(&client);
    PaintHeader(reinterpret_cast<HDC>(wParam), client);
    return 0;
}

// Dragging a column's width in the header.

int CGridCtrl::HeaderEdgeAt(int x) const
{
    // Turns a client x into a content x before the search: 50 at scroll offset 30 looks near 80.
    // Callers take a negative result as no edge.
    return grid.ColumnGeometry().EdgeNear(x + grid.GetScrollOffset().x);
}

void CGridCtrl::DrawTrackLine(int x)
{
    HDC dc = ::GetDC(grid.m_hWnd);
    RECT client{};
    grid.GetClientRect(&client);
    // R2_NOT inverts the pixels, so drawing again at the same x removes the line. The drag code
    // relies on this and must repeat exactly the x it drew last.
    const int previous = ::SetROP2(dc, R2_NOT);
    ::MoveToEx(dc, x, 0, nullptr);
    ::LineTo(dc, x, client.bottom);
    ::SetROP2(dc, previous);
    ::ReleaseDC(grid.m_hWnd, dc);
}

// Keeps the sizing cursor over a column edge, which the class cursor would
// replace at every move.
LRESULT CGridCtrl::OnSetCursor(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    // WM_SETCURSOR carries a hit-test code but no position, so the pointer has to be queried.
    POINT point{};
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    const bool sizing = resizeColumn >= 0 ||
                        (LOWORD(lParam) == HTCLIENT && point.y < grid.GetPitch() && HeaderEdgeAt(point.x) >= 0);
    if (!sizing) {
        handled = FALSE;
        return 0;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
    return TRUE;
}

LRESULT CGridCtrl::OnMouseMove(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    if (resizeColumn >= 0) {
        DrawTrackLine(grid.trackX);
        // The line stops at the minimum width, the same limit OnLeftButtonUp applies to the final
        // width.
        grid.trackX = std::max(x, resizeLeft + GridGeometry::kMinColumnWidth);
        DrawTrackLine(grid.trackX);
        return 0;
    }
    const bool onEdge = y < grid.GetPitch() && HeaderEdgeAt(x) >= 0;
    ::SetCursor(::LoadCursorW(nullptr, onEdge ? IDC_SIZEWE : IDC_ARROW));
    return 0;
}

LRESULT CGridCtrl::OnLeftButtonDown(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const int column = y < grid.GetPitch() ? HeaderEdgeAt(x) : -1;
    if (column < 0) {
        return 0;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_SIZEWE));
    grid.trackX = x;
    DrawTrackLine(x);
    // Capture keeps the moves and the button release coming here when the pointer leaves the
    // header, for instance over the rows.
    SetCapture();
    resizeColumn = column;
    // Stored in client coordinates to compare directly with mouse positions: content left 200 at
    // scroll offset 30 gives 170.
    resizeLeft = grid.ColumnGeometry().Left(column) - grid.GetScrollOffset().x;
    return 0;
}

LRESULT CGridCtrl::OnLeftButtonUp(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (resizeColumn < 0) {
        return 0;
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    const int column = resizeColumn;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED. OnCaptureChanged then finds no
    // drag and does not invert the line again; the invalidation below removes it.
    resizeColumn = -1;
    if (grid.IsColumn(column)) {
        // With resizeLeft 170, releasing at x = 260 gives a width of 90. The index is checked
        // again because the columns may have changed during the drag.
        grid.columns[column]->width = std::max(GET_X_LPARAM(lParam) - resizeLeft, GridGeometry::kMinColumnWidth);
    }
    ::ReleaseCapture();
    grid.MoveEditors(0);
    Invalidate();
    grid.Invalidate();
    UpdateLayout();
    return 0;
}

// A drag that loses the mouse (another window took it) ends without a change.
LRESULT CGridCtrl::OnCaptureChanged(UINT, WPARAM, LPARAM, BOOL&)
{
    if (resizeColumn >= 0) {
        // A second inversion erases the line. The width needs no restoring, as only the button
        // release writes it.
        DrawTrackLine(grid.trackX);
        resizeColumn = -1;
    }
    return 0;
}

// The row menu and its commands.

POINT CGridCtrl::ContextMenuPoint(POINT messagePoint) const
{
    POINT point = messagePoint;
    // A menu opened from the keyboard arrives as (-1, -1) and is placed near this window's top
    // left corner.
    if (point.x == -1 && point.y == -1) {
        point = POINT{10, 10};
        ClientToScreen(&point);
    }
    if (::MonitorFromPoint(point, MONITOR_DEFAULTTONULL) == nullptr) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        if (::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor)) {
            // Only x is corrected. rcWork.right is exclusive, so with a work area from 0 to 1920
            // an x of 2000 becomes 1919. The std::max keeps the upper bound from falling below the
            // lower, which std::clamp requires.
            point.x = std::clamp(point.x, monitor.rcWork.left, std::max(monitor.rcWork.left, monitor.rcWork.right - 1));
        }
    }
    return point;
}

LRESULT CGridCtrl::OnContextMenu(UINT, WPARAM, LPARAM lParam, BOOL&)
{
    if (!(grid.flags & kRowCommands)) {
        return 0;
    }
    const POINT point = ContextMenuPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) {
        return 0;
    }
    const UINT rowItem = grid.selectedRow < 0 ? MF_GRAYED : MF_ENABLED;
    ::AppendMenuW(menu, MF_STRING, ID_GRID_ADDROW, L"Add Row\tIns");
    ::AppendMenuW(menu, MF_STRING | rowItem, ID_GRID_DELETEROW, L"Delete Row\tDel");
    ::AppendMenuW(menu, MF_STRING | rowItem, ID_GRID_EDITROW, L"Edit Row\tEnter");
    const UINT command = ATL::RunPopupMenu(menu, TPM_LEFTBUTTON, point, m_hWnd);
    ::DestroyMenu(menu);
    if (command != 0) {
        // The choice goes through WM_COMMAND, so the menu uses the same handlers as any other
        // sender of these ids. SendMessage returns after the handler has finished.
        SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
    }
    return 0;
}

LRESULT CGridCtrl::OnAddRow(WORD, WORD, HWND, BOOL&)
{
    const int row = AddRow();
    if (grid.listener) {
        // The listener is told once the row exists, so it can fill the cells before the row is
        // selected, scrolled into view and opened for editing.
        grid.listener->OnRowAdded(this, GetControlId(), row);
    }
    grid.SelectRow(row);
    EnsureVisible(row);
    grid.BeginEdit(-1, -1);
    return 0;
}

LRESULT CGridCtrl::OnEditRow(WORD, WORD, HWND, BOOL&)
{
    grid.BeginEdit(-1, -1);
    return 0;
}

LRESULT CGridCtrl::OnDeleteRow(WORD, WORD, HWND, BOOL&)
{
    // Greying the menu item does not stop a WM_COMMAND from elsewhere, so a missing selection is
    // handled here too.
    if (grid.selectedRow >= 0) {
        DeleteRow(grid.selectedRow);
    }
    return 0;
}
