/*
 * Puts query results on screen: AddQueryColumns lays out the grid, and QueryReply then calls
 * ShowQueryRows on success or ShowQueryFailure otherwise. Cells are matched to columns by
 * position, so the columns must be added before rows arrive.
 */
#include "trade/datasource/QueryGrid.h"

#include "windowlayer/CComVariant.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade::DataSource {

void AddQueryColumns(CGridCtrl& grid, std::span<const QueryColumn> columns)
{
    constexpr int kCentred = 1;
    for (const QueryColumn& column : columns) {
        grid.AddColumn(column.title, column.width, CGridCtrl::kCellNone, kCentred, VT_BSTR, column.title);
    }
}

void ShowQueryRows(CGridCtrl& grid, const std::vector<QueryRow>& rows)
{
    // One layout and one paint for the whole reply, not one a row.
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    // A successful reply with no records therefore leaves an empty grid.
    grid.grid.DeleteAllRows();
    for (const QueryRow& texts : rows) {
        const int row = grid.AddRow();
        for (std::size_t column = 0; column < texts.size(); ++column) {
            grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(texts[column].c_str()));
        }
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    // Nothing was painted while redraw was off, so layout and repaint are caught up here.
    if (grid.m_hWnd != nullptr) {
        grid.UpdateLayout();
        ::InvalidateRect(grid.m_hWnd, nullptr, TRUE);
    }
}

void ShowQueryFailure(const std::wstring& message) { ATL::RunMessageBox(nullptr, message.c_str(), L"查询失败", MB_OK); }

}  // namespace Views::Trade::DataSource
