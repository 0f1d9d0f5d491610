// The quotes grid without its window: slots, vertical and sideways
// scrolling, selection by keys and mouse, and partial updates that refill
// or add rows.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "views/QuotationGridRows.h"

namespace {

using Views::GridColumn;
using Views::GridRect;
using Views::QuotationGridRow;
using Views::QuotationGridRows;

// Drives the grid through its public calls against a fake row source, with no window behind it.
// Make connects the two, sizes the client area in row heights and resets the grid; a test then
// scrolls, selects or reports changed rows and reads back the indices, rectangles and cells. The
// source's fill counter and the recorded rectangles show how much work an action caused, so tests
// compare them with a value taken just before it.
constexpr int kWidth = 800;
constexpr int kRowHeight = 30;

// Rows named "r<index>", one cell each; counts the fills.
class FakeSource : public Views::GridRowSource {
public:
    int rows = 0;
    int columns = 6;
    int fills = 0;
    // Rows still counted whose data is gone (the list changed between the
    // count and the fill).
    std::set<int> gone;

    int GetRowCount() override { return rows; }
    void SetupColumns(std::vector<GridColumn>& out) override
    {
        for (int i = 0; i < columns; ++i)
            out.push_back({L"c" + std::to_wstring(i), 50});
    }
    bool FillRow(int index, QuotationGridRow& row) override
    {
        // Counted before the check, so a fill that fails counts as well.
        ++fills;
        if (index >= rows || gone.count(index))
            return false;
        row.AddTextCell(L"r" + std::to_wstring(index), 0xFFFFFF);
        return true;
    }
};

class GridRowsTest : public ::testing::Test {
protected:
    // A grid of `rows` rows whose client area has `slots` row heights.
    void Make(int rows, int slots)
    {
        // The count has to be in place before the grid is laid out below, since tests read the
        // visible rows straight after Make.
        source.rows = rows;
        grid.SetSource(&source);
        // A null rectangle stands for the whole client area and is counted apart from the single
        // slots.
        grid.SetInvalidator([this](const GridRect* rect) {
            if (rect)
                invalidated.push_back(*rect);
            else
                ++wholeInvalidations;
        });
        grid.Resize(kWidth, slots * kRowHeight);
        grid.Reset();
    }

    std::vector<int> ShownIndices() const
    {
        std::vector<int> indices;
        for (const auto& row : grid.VisibleRows())
            indices.push_back(row->index);
        return indices;
    }

    // Declared before the grid that is given its address, so it is destroyed after the grid.
    FakeSource source;
    QuotationGridRows grid;
    std::vector<GridRect> invalidated;
    int wholeInvalidations = 0;
};

TEST_F(GridRowsTest, ScrollingDownStopsOneRowPastTheLastFullPageAndResetReturnsToTheTop)
{
    Make(10, 5);
    EXPECT_EQ(grid.VisibleSlots(), 5);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));

    // The limit is 10 - 5 + 1 = 6, one past the last full page at 5, which leaves the fifth slot
    // empty.
    EXPECT_EQ(grid.ScrollRows(6), 6);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(grid.ScrollRows(1), 6);

    EXPECT_EQ(grid.ScrollRows(-1), 5);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{5, 6, 7, 8, 9}));
    // A row's rectangle follows its slot: with row 5 first, row 9 is in slot 4.
    EXPECT_EQ(grid.VisibleRow(5)->rect, grid.SlotRect(0));
    EXPECT_EQ(grid.VisibleRow(9)->rect, grid.SlotRect(4));

    grid.Reset();
    EXPECT_EQ(grid.FirstRow(), 0);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(GridRowsTest, ScrollingByOneRowFillsOnlyTheRowThatComesIntoView)
{
    Make(10, 5);
    // Make has already filled the first page, so only the difference counts.
    const int before = source.fills;
    grid.ScrollRows(1);
    EXPECT_EQ(source.fills - before, 1);
    grid.ScrollRows(-1);
    // Row 0 was dropped when it left the screen, so coming back costs a second fill.
    EXPECT_EQ(source.fills - before, 2);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(GridRowsTest, AClientSmallerThanTwoRowHeightsHasOneSlot)
{
    for (int height : {0, 10, 2 * kRowHeight - 1}) {
        Make(10, 0);
        // No Reset follows, so Resize itself must leave one row laid out, even at height 0.
        grid.Resize(kWidth, height);
        EXPECT_EQ(grid.VisibleSlots(), 1) << height;
        EXPECT_EQ(ShownIndices().size(), 1u) << height;
    }
}

TEST_F(GridRowsTest, SlotRectanglesLieBelowTheHeaderAndItsGap)
{
    Make(10, 5);
    // The header's 30 pixels and a gap of 1 put slot 0 at 31 and slot 2 at 31 + 2 * 30 = 91;
    // without the header only the gap remains.
    EXPECT_EQ(grid.SlotRect(0), (GridRect{0, 31, kWidth, 61}));
    EXPECT_EQ(grid.SlotRect(2), (GridRect{0, 91, kWidth, 121}));
    grid.showHeader = false;
    EXPECT_EQ(grid.SlotRect(0), (GridRect{0, 1, kWidth, 31}));
}

TEST_F(GridRowsTest, UpAndDownMoveTheSelectionByOneAndScrollAtTheEdges)
{
    Make(10, 5);
    EXPECT_FALSE(grid.OnKeyDown(Views::kGridKeyUp));  // nothing selected
    EXPECT_FALSE(grid.OnKeyDown(Views::kGridKeyDown));
    EXPECT_EQ(grid.SelectedRow(), -1);

    grid.SelectRow(4);
    // Row 4 fills the last slot, so moving to row 5 scrolls the first row from 0 to 1.
    EXPECT_TRUE(grid.OnKeyDown(Views::kGridKeyDown));
    EXPECT_EQ(grid.SelectedRow(), 5);
    EXPECT_EQ(grid.FirstRow(), 1);

    grid.SelectRow(9);
    EXPECT_FALSE(grid.OnKeyDown(Views::kGridKeyDown));  // the last row
    EXPECT_EQ(grid.SelectedRow(), 9);

    grid.Reset();
    grid.SelectRow(1);
    // Puts the selected row 1 in the top slot, so that Up has to scroll back to reach row 0.
    grid.ScrollRows(1);
    EXPECT_TRUE(grid.OnKeyDown(Views::kGridKeyUp));
    EXPECT_EQ(grid.SelectedRow(), 0);
    EXPECT_EQ(grid.FirstRow(), 0);
    EXPECT_FALSE(grid.OnKeyDown(Views::kGridKeyUp));  // row 0
}

TEST_F(GridRowsTest, LeftAndRightScrollWholeColumnsWithinTheirLimits)
{
    Make(10, 5);  // 6 columns, 3 fixed
    EXPECT_FALSE(grid.OnKeyDown(Views::kGridKeyLeft));
    EXPECT_EQ(grid.FirstScrolledColumn(), 3);
    for (int i = 0; i < 5; ++i)
        grid.OnKeyDown(Views::kGridKeyRight);
    // Columns 0 to 2 stay fixed; five presses go from 3 to 4 to 5 and stop at the last column.
    EXPECT_EQ(grid.FirstScrolledColumn(), 5);
    const auto shown = grid.ShownColumns();
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3].column, 5);
    // Column 5 follows the three fixed columns directly, at 3 * 50 = 150.
    EXPECT_EQ(shown[3].left, 150);
    for (int i = 0; i < 5; ++i)
        grid.OnKeyDown(Views::kGridKeyLeft);
    EXPECT_EQ(grid.FirstScrolledColumn(), 3);
}

TEST_F(GridRowsTest, AReleasedClickSelectsTheHotRowAndTheHeaderClearsTheSelection)
{
    Make(10, 5);
    grid.OnMouseMove(10, grid.SlotRect(2).top + 5);
    EXPECT_EQ(grid.HotRow(), 2);
    // The release carries no position: it selects the row that the last mouse move made hot, and
    // returns whether the selection changed.
    EXPECT_TRUE(grid.OnLeftButtonUp());
    EXPECT_EQ(grid.SelectedRow(), 2);
    EXPECT_FALSE(grid.OnLeftButtonUp());  // the same row again

    grid.OnMouseMove(10, 5);  // the header
    EXPECT_EQ(grid.HotRow(), -1);
    // With no hot row, the release clears the selection instead of keeping it.
    EXPECT_TRUE(grid.OnLeftButtonUp());
    EXPECT_EQ(grid.SelectedRow(), -1);

    grid.mouseEnabled = false;
    grid.OnMouseMove(10, grid.SlotRect(1).top + 5);
    EXPECT_FALSE(grid.OnLeftButtonUp());
    EXPECT_EQ(grid.SelectedRow(), -1);
}

TEST_F(GridRowsTest, TheContextMenuShowsOnlyWhileARowIsSelected)
{
    Make(10, 5);
    EXPECT_FALSE(grid.OnRightButtonDown(10, grid.SlotRect(1).top + 5));
    grid.SelectRow(3);
    EXPECT_TRUE(grid.OnRightButtonDown(10, grid.SlotRect(1).top + 5));
    EXPECT_EQ(grid.SelectedRow(), 3);  // the menu acts on the selection
}

TEST_F(GridRowsTest, TheWheelScrollsOneRow)
{
    Make(10, 5);
    grid.OnWheel(-120);
    EXPECT_EQ(grid.FirstRow(), 1);
    // A delta of 0 counts as down, and a step is one row.
    grid.OnWheel(0);
    EXPECT_EQ(grid.FirstRow(), 2);
    grid.OnWheel(120);
    EXPECT_EQ(grid.FirstRow(), 1);
}

TEST_F(GridRowsTest, ChangedRowsAreRefilledOnlyWhereARowObjectIsOnScreen)
{
    Make(10, 5);
    grid.ScrollRows(2);  // rows 2..6 on screen
    invalidated.clear();
    const int before = source.fills;
    // Of these only rows 2 and 6 lie within 2..6, which gives two fills, in slots 2 - 2 = 0 and 6
    // - 2 = 4.
    grid.OnRowsChanged({0, 1, 2, 6, 7, 9});
    EXPECT_EQ(source.fills - before, 2);
    EXPECT_EQ(invalidated, (std::vector<GridRect>{grid.SlotRect(0), grid.SlotRect(4)}));

    // The row just below the last slot has no row object: nothing to refill.
    invalidated.clear();
    const int atEdge = source.fills;
    grid.OnRowsChanged({grid.FirstRow() + grid.VisibleSlots()});
    EXPECT_EQ(source.fills, atEdge);
    EXPECT_TRUE(invalidated.empty());
}

TEST_F(GridRowsTest, AnUpdateThatGrowsTheListFillsFreeSlotsAndKeepsSelectionAndScroll)
{
    Make(3, 5);
    grid.SelectRow(1);
    source.rows = 8;
    // Rows 3 and 4 take the two free slots; 5 to 7 only raise the row count.
    grid.OnRowsChanged({3, 4, 5, 6, 7});
    EXPECT_EQ(grid.RowCount(), 8);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(grid.SelectedRow(), 1);
    EXPECT_EQ(grid.VisibleRow(4)->cells.at(0).text, L"r4");

    grid.ScrollRows(3);
    EXPECT_EQ(grid.FirstRow(), 3);
    source.rows = 9;
    grid.OnRowsChanged({8});
    EXPECT_EQ(grid.FirstRow(), 3);
    EXPECT_EQ(ShownIndices(), (std::vector<int>{3, 4, 5, 6, 7}));
    // Nine rows move the limit to 9 - 5 + 1 = 5; with eight it was 4, so this fails if the count
    // is not taken over.
    EXPECT_EQ(grid.ScrollRows(5), 5);  // the new row is reachable
}

TEST_F(GridRowsTest, ARowWhoseDataIsGoneStaysEmpty)
{
    Make(3, 5);
    ASSERT_EQ(grid.VisibleRow(2)->cells.size(), 1u);
    source.gone = {2};

    // The failing row comes first, to show that row 1 after it is still refilled.
    grid.OnRowsChanged({2, 1});

    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1, 2}));
    const QuotationGridRow* row = grid.VisibleRow(2);
    EXPECT_FALSE(row->filled);
    EXPECT_TRUE(row->cells.empty()) << "no text of the row it showed before";
    EXPECT_EQ(grid.VisibleRow(1)->cells.at(0).text, L"r1");

    // A list that shrank is laid out again without the rows gone.
    source.gone.clear();
    source.rows = 2;
    // Even an empty list of changes makes the grid read the row count again.
    grid.OnRowsChanged({});
    EXPECT_EQ(ShownIndices(), (std::vector<int>{0, 1}));
}

}  // namespace
