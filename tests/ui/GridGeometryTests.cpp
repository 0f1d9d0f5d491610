// The grid's arithmetic on plain data, and the same rules seen through a
// grid window.
#include <gtest/gtest.h>

#include "GridTestHost.h"
#include "ui/GridGeometry.h"

namespace {

using GridGeometry::Columns;

TEST(GridGeometry, ContentWidth)
{
    struct Case {
        std::vector<int> widths;
        bool rowNumbers;
        bool exact;
        int client;
        int expected;
    };
    const Case cases[] = {
        {{50, 60}, false, true, 500, 110},
        {{50, 60}, true, true, 500, 142},
        {{50, 60}, true, false, 500, 500},   // at least the client width
        {{50, 60}, true, false, 100, 142},
        {{}, false, true, 0, 1},             // at least 1
        {{}, true, true, 0, 32},
    };
    for (const Case& c : cases) {
        Columns columns{c.widths, c.rowNumbers};
        EXPECT_EQ(columns.ContentWidth(c.exact, c.client), c.expected) << c.widths.size() << " " << c.rowNumbers;
    }
}

TEST(GridGeometry, HitTestColumnWithAndWithoutRowNumbers)
{
    struct Case {
        bool rowNumbers;
        int x;
        int expected;
    };
    const Case cases[] = {
        {false, -1, -1}, {false, 0, 0}, {false, 49, 0}, {false, 50, 1}, {false, 109, 1}, {false, 110, -1},
        {true, 0, -1},   {true, 31, -1}, {true, 32, 0}, {true, 81, 0},  {true, 82, 1},   {true, 142, -1},
    };
    for (const Case& c : cases) {
        Columns columns{{50, 60}, c.rowNumbers};
        EXPECT_EQ(columns.HitTest(c.x), c.expected) << c.rowNumbers << " x=" << c.x;
    }
}

TEST(GridGeometry, ColumnEdgeWithinOnePixel)
{
    Columns columns{{50, 60}, true};
    const std::pair<int, int> cases[] = {{80, -1}, {81, 0}, {82, 0}, {83, 0}, {84, -1}, {141, 1}, {143, 1}, {144, -1}};
    for (auto [x, expected] : cases) {
        EXPECT_EQ(columns.EdgeNear(x), expected) << x;
    }
}

TEST(GridGeometry, CellRectInnerAndOuterWithScrollAndOrigin)
{
    Columns columns{{50, 60}, true};
    const int rowHeight = 17;  // pitch 20
    struct Case {
        int row, column;
        bool inner;
        POINT scroll;
        bool withOrigin;
        RECT expected;
    };
    const POINT origin{5, 7};
    const Case cases[] = {
        {0, 0, false, {0, 0}, false, {32, 0, 81, 19}},
        {2, 1, false, {0, 0}, false, {82, 40, 141, 59}},
        {2, 1, true, {0, 0}, false, {84, 41, 139, 58}},
        {2, 1, false, {10, 30}, false, {72, 10, 131, 29}},
        {2, 1, true, {10, 30}, true, {69, 4, 124, 21}},
    };
    for (const Case& c : cases) {
        const RECT rect =
            GridGeometry::CellRect(columns, rowHeight, c.row, c.column, c.inner, c.scroll, c.withOrigin ? &origin : nullptr);
        EXPECT_TRUE(::EqualRect(&rect, &c.expected))
            << c.row << "," << c.column << " got " << rect.left << "," << rect.top << "," << rect.right << ","
            << rect.bottom;
    }
}

TEST(GridGeometry, LayoutKeepsTheLastPageFullAndClamps)
{
    // pitch 20, client 200 x 100: five whole rows.
    struct Case {
        int rows;
        POINT remembered;
        POINT expected;
        int pageY;
    };
    const Case cases[] = {
        {50, {0, 0}, {0, 0}, 100},
        {50, {0, 400}, {0, 400}, 100},
        {50, {0, 950}, {0, 900}, 100},   // the last page stays full
        {10, {0, 150}, {0, 100}, 100},   // after rows were deleted
        {3, {0, 40}, {0, 0}, 60},        // everything fits
        {0, {0, 40}, {0, 0}, 1},         // empty: a tenth of 1
        {50, {-5, -5}, {0, 0}, 100},
        {50, {500, 0}, {100, 0}, 100},   // 300 wide content in a 200 client
    };
    for (const Case& c : cases) {
        const auto layout = GridGeometry::LayoutRows(300, c.rows, 17, SIZE{200, 100}, c.remembered);
        EXPECT_EQ(layout.offset.x, c.expected.x) << c.rows;
        EXPECT_EQ(layout.offset.y, c.expected.y) << c.rows;
        EXPECT_EQ(layout.page.cy, c.pageY) << c.rows;
        EXPECT_EQ(layout.content.cy, std::max(c.rows * 20, 1));
    }
    const auto tiny = GridGeometry::LayoutRows(300, 50, 17, SIZE{200, 15}, POINT{0, 0});
    EXPECT_EQ(tiny.page.cy, 100);  // no whole row fits: a tenth of the content
    EXPECT_EQ(tiny.line.cy, 20);
    EXPECT_EQ(tiny.line.cx, 100);
}

TEST(GridGeometry, EnsureVisibleOffsets)
{
    const int pitch = 20;
    const int client = 100;
    struct Case {
        int row, offset, expected;
    };
    const Case cases[] = {
        {0, 0, 0}, {4, 0, 0}, {5, 0, 20}, {9, 0, 100}, {2, 100, 40}, {6, 40, 40}, {7, 40, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridGeometry::OffsetShowingRow(c.row, pitch, c.offset, client), c.expected) << c.row << "@" << c.offset;
    }
}

TEST(GridGeometry, EllipsisRule)
{
    auto tenPerCharacter = [](const std::wstring& text) { return static_cast<int>(text.size()) * 10; };
    struct Case {
        std::wstring text;
        int width;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"ab", 20, L"ab"},             // fits
        {L"ab", 15, L"a..."},           // two characters: the first and "..."
        {L"abcdefgh", 70, L"abcd..."},
        {L"abcdefgh", 20, L"abc..."},   // never fewer than three before "..."
        {L"", 0, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GridGeometry::ShortenToFit(c.text, c.width, tenPerCharacter), c.expected);
    }
}

// The same rules through a grid window: scroll offsets come from the window.
TEST(GridLayout, CellRectsFollowTheScrollAndEnsureVisibleScrolls)
{
    GridHost host(300, 200);
    host.AddColumns({100, 100, 100});
    host.AddRows(40);
    const int pitch = host.Pitch();
    CGridCtrl::CGrid& grid = host.grid.grid;
    RECT client{};
    grid.GetClientRect(&client);
    host.grid.EnsureVisible(30);
    const POINT offset = grid.GetScrollOffset();
    EXPECT_EQ(offset.y, 31 * pitch - client.bottom);
    const POINT origin{1, 2};
    const RECT inner = grid.GetCellRect(30, 1, true, &origin);
    EXPECT_EQ(inner.left, 132 + 2 - offset.x - 1);
    EXPECT_EQ(inner.top, 30 * pitch - offset.y + 1 - 2);
    EXPECT_EQ(inner.bottom - inner.top, grid.rowHeight);
    EXPECT_EQ(grid.HitTestColumn(31), -1);
    EXPECT_EQ(grid.HitTestColumn(232), 2);

    // Deleting rows keeps the last page full.
    host.grid.EnsureVisible(39);
    for (int i = 0; i < 10; ++i) {
        host.grid.DeleteRow(0);
    }
    EXPECT_EQ(grid.GetScrollOffset().y, 30 * pitch - client.bottom);
    grid.DeleteAllRows();
    EXPECT_EQ(grid.GetScrollOffset().y, 0);
    EXPECT_EQ(grid.selectedRow, -1);
}

}  // namespace
