// Views::QuotationGridRows: the quotes grid without its window. It keeps
// only the row objects that fit on screen (plus spares for reuse), asks the
// data source to fill a row when it scrolls into view, scrolls vertically
// by rows and sideways by whole columns behind a set of fixed columns, and
// tracks the selected and the hot (hovered) row by index. What needs
// repainting is reported through the invalidator: a rectangle, or null for
// the whole window. Portable; the window (CQuotationGridView) feeds it the
// size, keys and mouse and paints what it holds.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "views/GridRowSource.h"
#include "views/QuotationGridRow.h"

namespace Views {

// The virtual keys the grid answers.
inline constexpr unsigned kGridKeyLeft = 0x25;
inline constexpr unsigned kGridKeyUp = 0x26;
inline constexpr unsigned kGridKeyRight = 0x27;
inline constexpr unsigned kGridKeyDown = 0x28;

class QuotationGridRows {
public:
    using Invalidator = std::function<void(const GridRect* rect)>;

    struct ShownColumn {
        int column = 0;
        int left = 0;
        int right = 0;
    };

    int rowHeight = 30;
    int headerGap = 1;
    int fixedColumns = 3;
    bool showHeader = true;
    bool mouseEnabled = true;
    bool keyboardEnabled = true;

    void SetSource(GridRowSource* source) { source_ = source; }
    void SetInvalidator(Invalidator invalidator) { invalidate_ = std::move(invalidator); }

    // ---- state
    int FirstRow() const { return firstRow_; }
    int FirstScrolledColumn() const { return firstScrolledColumn_; }
    int RowCount() const { return rowCount_; }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    int VisibleSlots() const { return visibleSlots_; }
    int SelectedRow() const { return selectedRow_; }
    int HotRow() const { return hotRow_; }
    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    const std::vector<GridColumn>& Columns() const { return columns_; }
    const std::vector<std::unique_ptr<QuotationGridRow>>& VisibleRows() const { return visible_; }
    // The row object showing `index`, or null when it is not on screen.
    QuotationGridRow* VisibleRow(int index) const;
    QuotationGridRow* SelectedVisibleRow() const { return selectedRow_ < 0 ? nullptr : VisibleRow(selectedRow_); }

    // ---- geometry
    GridRect SlotRect(int slot) const;
    GridRect HeaderRect() const { return {0, 0, clientWidth_, rowHeight}; }
    // The columns drawn, left to right: the fixed ones, then those from the
    // first scrolled column on.
    std::vector<ShownColumn> ShownColumns() const;

    // ---- operations
    // New client size: first row 0, slots from the height, rows rebuilt.
    void Resize(int width, int height);
    // Columns set up again, first row and scrolled column back at the
    // start, rows rebuilt, no selection and no hot row.
    void Reset();
    // Returns the new first row.
    int ScrollRows(int n);
    // Returns the new first scrolled column.
    int ScrollColumns(int n);
    void SelectRow(int index);
    void SetHotRow(int index);
    // Rows of the source that changed: those on screen are filled again.
    // When the source has more rows than before, the row count follows and
    // free slots fill, keeping the selection and the scroll position.
    void OnRowsChanged(const std::vector<int>& indices);

    // ---- input; true when the owner is to hear of a new selection
    bool OnKeyDown(unsigned key);
    void OnMouseMove(int x, int y);
    bool OnLeftButtonUp();
    // Updates the hot row; true when the context menu is to show.
    bool OnRightButtonDown(int x, int y);
    void OnWheel(int delta);

private:
    void Rebuild();
    void AppendRows();
    void PrependRows();
    void Fill(QuotationGridRow& row, int index, int slot);
    std::unique_ptr<QuotationGridRow> TakeSpare();
    void Spare(std::unique_ptr<QuotationGridRow> row);
    int SlotOf(int index) const { return index - firstRow_; }
    void InvalidateRowOf(int index);
    void InvalidateAll();

    GridRowSource* source_ = nullptr;
    Invalidator invalidate_;
    std::vector<GridColumn> columns_;
    std::vector<std::unique_ptr<QuotationGridRow>> visible_;  // in index order
    std::vector<std::unique_ptr<QuotationGridRow>> spare_;
    int firstRow_ = 0;
    int firstScrolledColumn_ = 3;
    int rowCount_ = 0;
    int visibleSlots_ = 0;
    int selectedRow_ = -1;
    int hotRow_ = -1;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
};

}  // namespace Views
