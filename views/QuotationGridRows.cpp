/*
 * Keeps a sliding window of filled row objects over a data source that may be much longer than the
 * screen. The visible rows form one unbroken run of indices in ascending order; scrolling moves
 * the rows that stay, puts the others among the spares and fills only the newly exposed ones.
 * Resize sets the slot count and Reset loads the columns, and both rebuild the run. Selection and
 * hot row are plain indices, so they survive scrolling even when no row object shows them.
 */
#include "views/QuotationGridRows.h"

#include <algorithm>

namespace Views {

QuotationGridRow* QuotationGridRows::VisibleRow(int index) const
{
    for (const auto& row : visible_)
        if (row->index == index)
            return row.get();
    return nullptr;
}

GridRect QuotationGridRows::SlotRect(int slot) const
{
    // The header takes the place of one row. With a row height of 30 and a gap of 1, slot 0 spans
    // y 31 to 61 below the header, or 1 to 31 without one.
    const int first = showHeader ? slot + 1 : slot;
    return {0, headerGap + first * rowHeight, clientWidth_, headerGap + (first + 1) * rowHeight};
}

std::vector<QuotationGridRows::ShownColumn> QuotationGridRows::ShownColumns() const
{
    std::vector<ShownColumn> shown;
    int x = 0;
    for (int column = 0; column < ColumnCount(); ++column) {
        // Scrolled-out columns take no width, so the next one moves up against the fixed block.
        // With 3 fixed columns and first scrolled column 5, the order is 0, 1, 2, 5, 6 and so on.
        // The client width is not considered here.
        if (column >= fixedColumns && column < firstScrolledColumn_)
            continue;
        const int width = columns_[static_cast<size_t>(column)].width;
        shown.push_back({column, x, x + width});
        x += width;
    }
    return shown;
}

void QuotationGridRows::Resize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    firstRow_ = 0;
    // The header's height is not subtracted, so it counts as a slot. At least one slot is kept,
    // even for a window of no height.
    const int slots = rowHeight > 0 ? height / rowHeight : 0;
    visibleSlots_ = slots > 1 ? slots : 1;
    Rebuild();
    InvalidateAll();
}

void QuotationGridRows::Reset()
{
    firstRow_ = 0;
    firstScrolledColumn_ = fixedColumns;
    // SetupColumns appends, so the old layout has to go first.
    columns_.clear();
    if (source_)
        source_->SetupColumns(columns_);
    Rebuild();
    // Set directly rather than through SelectRow, because the whole window is repainted below
    // anyway.
    selectedRow_ = -1;
    hotRow_ = -1;
    InvalidateAll();
}

int QuotationGridRows::ScrollRows(int n)
{
    // The extra 1 makes up for the slot the header covers. With 100 rows and 10 slots the first
    // row can reach 91, which leaves rows 91 to 99 and one empty slot. The outer max keeps short
    // lists at 0.
    const int newFirst = std::max(0, std::min(firstRow_ + n, rowCount_ - visibleSlots_ + 1));
    if (newFirst == firstRow_)
        return firstRow_;
    firstRow_ = newFirst;
    std::vector<std::unique_ptr<QuotationGridRow>> kept;
    for (auto& row : visible_) {
        if (row->index >= firstRow_ && row->index < firstRow_ + visibleSlots_) {
            // A row that stays on screen keeps its cells and only gets a new rectangle; the source
            // is not asked again.
            row->rect = SlotRect(SlotOf(row->index));
            kept.push_back(std::move(row));
        } else {
            Spare(std::move(row));
        }
    }
    visible_ = std::move(kept);
    // Scrolling back leaves the gap in front of the kept rows, so it is filled from there first.
    // AppendRows then fills whatever is still free at the end.
    if (n < 0)
        PrependRows();
    AppendRows();
    InvalidateAll();
    return firstRow_;
}

int QuotationGridRows::ScrollColumns(int n)
{
    // The fixed count is applied last and wins when there are few columns. With 22 columns and 3
    // fixed, the result lies between 3 and 21.
    firstScrolledColumn_ = std::max(fixedColumns, std::min(firstScrolledColumn_ + n, ColumnCount() - 1));
    InvalidateAll();
    return firstScrolledColumn_;
}

void QuotationGridRows::SelectRow(int index)
{
    const int old = selectedRow_;
    selectedRow_ = index;
    // Both rows need repainting, the one losing the mark and the one gaining it. An index of -1 or
    // one off screen is ignored.
    InvalidateRowOf(old);
    InvalidateRowOf(index);
}

void QuotationGridRows::SetHotRow(int index)
{
    const int old = hotRow_;
    hotRow_ = index;
    InvalidateRowOf(old);
    InvalidateRowOf(index);
}

void QuotationGridRows::OnRowsChanged(const std::vector<int>& indices)
{
    const int count = source_ ? source_->GetRowCount() : 0;
    if (count < rowCount_) {
        // Rows never vanish in a partial update; lay out afresh if they do.
        Rebuild();
        InvalidateAll();
        return;
    }
    if (count > rowCount_) {
        // AppendRows reads the new count, so it is stored first. Growing from 4 to 6 rows with 10
        // slots adds rows 4 and 5 and repaints just those.
        rowCount_ = count;
        const size_t before = visible_.size();
        AppendRows();
        for (size_t i = before; i < visible_.size(); ++i)
            InvalidateRowOf(visible_[i]->index);
    }
    for (int index : indices) {
        // A cheap early filter; VisibleRow below decides whether the row is really on screen.
        if (index < firstRow_ || index > firstRow_ + visibleSlots_)
            continue;
        if (QuotationGridRow* row = VisibleRow(index)) {
            Fill(*row, index, SlotOf(index));
            if (invalidate_)
                invalidate_(&row->rect);
        }
    }
}

// Sideways scrolling returns false because the selection stays as it was. Up and down need an
// existing selection and stop at the first and last row.
bool QuotationGridRows::OnKeyDown(unsigned key)
{
    if (!keyboardEnabled)
        return false;
    switch (key) {
    case kGridKeyLeft:
        firstScrolledColumn_ = std::max(fixedColumns, std::min(firstScrolledColumn_ - 1, ColumnCount() - 1));
        InvalidateAll();
        return false;
    case kGridKeyRight:
        ScrollColumns(1);
        return false;
    case kGridKeyUp:
        if (selectedRow_ <= 0)
            return false;
        SelectRow(selectedRow_ - 1);
        // One step suffices when the old selection was on screen, as the new one is then at most
        // one row outside.
        if (selectedRow_ < firstRow_)
            ScrollRows(-1);
        return true;
    case kGridKeyDown:
        if (selectedRow_ < 0 || selectedRow_ >= rowCount_ - 1)
            return false;
        SelectRow(selectedRow_ + 1);
        if (selectedRow_ >= firstRow_ + visibleSlots_)
            ScrollRows(1);
        return true;
    default:
        return false;
    }
}

void QuotationGridRows::OnMouseMove(int x, int y)
{
    int hot = -1;
    for (const auto& row : visible_) {
        if (row->rect.Contains(x, y)) {
            hot = row->index;
            break;
        }
    }
    if (hot != hotRow_)
        SetHotRow(hot);
}

// Selects the row OnMouseMove last found under the pointer, so moves have to be fed in before the
// release. Outside the rows the hot row is -1, and a release there clears an existing selection
// and reports it.
bool QuotationGridRows::OnLeftButtonUp()
{
    if (!mouseEnabled || hotRow_ == selectedRow_)
        return false;
    SelectRow(hotRow_);
    return true;
}

bool QuotationGridRows::OnRightButtonDown(int x, int y)
{
    if (!mouseEnabled)
        return false;
    OnMouseMove(x, y);
    return selectedRow_ >= 0;
}

void QuotationGridRows::OnWheel(int delta)
{
    // Only the sign of the delta counts: one row per call, whatever its size.
    ScrollRows(delta <= 0 ? 1 : -1);
}

void QuotationGridRows::Rebuild()
{
    for (auto& row : visible_)
        Spare(std::move(row));
    visible_.clear();
    rowCount_ = source_ ? source_->GetRowCount() : 0;
    // Stricter than the limit in ScrollRows: 100 rows and 10 slots allow 90 at most, so every slot
    // gets a row if there are enough.
    firstRow_ = std::max(0, std::min(firstRow_, rowCount_ - visibleSlots_));
    AppendRows();
}

void QuotationGridRows::AppendRows()
{
    const int wanted = std::min(rowCount_ - firstRow_, visibleSlots_) - static_cast<int>(visible_.size());
    int next = visible_.empty() ? firstRow_ : visible_.back()->index + 1;
    for (int added = 0; added < wanted && next < rowCount_; ++added, ++next) {
        auto row = TakeSpare();
        Fill(*row, next, SlotOf(next));
        visible_.push_back(std::move(row));
    }
}

void QuotationGridRows::PrependRows()
{
    const int wanted = std::min(rowCount_ - firstRow_, visibleSlots_) - static_cast<int>(visible_.size());
    // With nothing kept, filling starts at the bottom of the new window and works upwards, so
    // inserting at the front keeps ascending order.
    int next = visible_.empty() ? std::min(firstRow_ + visibleSlots_, rowCount_) - 1 : visible_.front()->index - 1;
    for (int added = 0; added < wanted && next >= firstRow_; ++added, --next) {
        auto row = TakeSpare();
        Fill(*row, next, SlotOf(next));
        visible_.insert(visible_.begin(), std::move(row));
    }
}

void QuotationGridRows::Fill(QuotationGridRow& row, int index, int slot)
{
    // The source appends cells, so the row is emptied beforehand. A failed fill leaves the row in
    // place without cells, which keeps the run of indices unbroken.
    row.Reuse(index, SlotRect(slot));
    row.filled = source_ && source_->FillRow(index, row);
    if (!row.filled)
        row.cells.clear();
}

std::unique_ptr<QuotationGridRow> QuotationGridRows::TakeSpare()
{
    if (spare_.empty())
        return std::make_unique<QuotationGridRow>();
    auto row = std::move(spare_.back());
    spare_.pop_back();
    return row;
}

void QuotationGridRows::Spare(std::unique_ptr<QuotationGridRow> row)
{
    if (row)
        spare_.push_back(std::move(row));
}

void QuotationGridRows::InvalidateRowOf(int index)
{
    if (index < 0 || !invalidate_)
        return;
    if (const QuotationGridRow* row = VisibleRow(index))
        invalidate_(&row->rect);
}

void QuotationGridRows::InvalidateAll()
{
    if (invalidate_)
        invalidate_(nullptr);
}

}  // namespace Views
