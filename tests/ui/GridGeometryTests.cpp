// The grid's arithmetic on plain data, and the same rules seen through a
// grid window.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "GridTestHost.h"
#include "ui/GridGeometry.h"

namespace {

using GridGeometry::Columns;

// The width is the sum of the columns, plus 32 pixels when row numbers are shown: 50 + 60 + 32 =
// 142. An exact width ignores the client; otherwise the client width is a lower bound, so 142
// grows to 500 but stays 142 in a client of 100.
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

// A column owns its left pixel but not the one where the next begins. With row numbers, column 0
// covers 32 to 81 and column 1 covers 82 to 141. The number cell and the space past the last
// column both answer -1.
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

// The right edges lie at 32 + 50 = 82 and 82 + 60 = 142. A hit names the column to the left of the
// edge, which is the one a drag there resizes.
TEST(GridGeometry, ColumnEdgeWithinOnePixel)
{
    Columns columns{{50, 60}, true};
    const std::pair<int, int> cases[] = {{80, -1}, {81, 0}, {82, 0}, {83, 0}, {84, -1}, {141, 1}, {143, 1}, {144, -1}};
    for (auto [x, expected] : cases) {
        EXPECT_EQ(columns.EdgeNear(x), expected) << x;
    }
}

// An outer rectangle stops one pixel short of the next column and row, leaving room for the grid
// lines: 82 - 1 = 81 and 20 - 1 = 19. The inner one is a further 2 pixels in at each side and 1 at
// top and bottom, which leaves exactly the row height of 17.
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
    // The origin is subtracted just as the scroll offset is. In the last case the inner left edge
    // goes 84 - 10 - 5 = 69 and the top 41 - 30 - 7 = 4.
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

// A remembered offset is limited to the range from 0 to content minus client: 50 rows are 1000
// pixels high, so 950 becomes 900. A page counts whole rows and is no higher than the content,
// hence 60 for three rows.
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
        // Without rows the content height is 1 rather than 0.
        EXPECT_EQ(layout.content.cy, std::max(c.rows * 20, 1));
    }
    // A client of 15 pixels is lower than one row of 20, so the page cannot be a number of whole
    // rows. The line step stays one row.
    const auto tiny = GridGeometry::LayoutRows(300, 50, 17, SIZE{200, 15}, POINT{0, 0});
    EXPECT_EQ(tiny.page.cy, 100);  // no whole row fits: a tenth of the content
    EXPECT_EQ(tiny.line.cy, 20);
    EXPECT_EQ(tiny.line.cx, 100);
}

// The offset moves only as far as needed. Row 5 ends at 120, so a client of 100 needs offset 20;
// row 2, hidden above, gets its own top, 40. Row 6 ends at 140, exactly the bottom at offset 40,
// and moves nothing.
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
    // At ten pixels a character the third case needs 80 and has 70; four characters and three dots
    // fill that exactly. In the fourth the result is 60 wide in 20 pixels, because the minimum
    // wins over the width.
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

// The rule as written: drop one character at a time from the end, append
// "...", measure again, until it fits or three characters remain.
std::wstring ShortenOneAtATime(const std::wstring& text, int width,
                               const std::function<int(const std::wstring&)>& measure)
{
    if (measure(text) <= width) {
        return text;
    }
    std::wstring kept = text;
    // An empty text never enters the loop, so at width -1 it comes back as it is, without dots.
    std::wstring shown = text;
    while (!kept.empty()) {
        kept.pop_back();
        shown = kept + L"...";
        // The length is tested after the removal, so a short text that does not fit still loses a
        // character: "abc" becomes "ab..." and "a" becomes "...".
        if (measure(shown) <= width || kept.size() <= 3) {
            break;
        }
    }
    return shown;
}

// Widths as a proportional font gives them: dots narrow, Latin letters
// middling, CJK characters wide.
int ProportionalWidth(const std::wstring& text)
{
    int width = 0;
    for (wchar_t unit : text) {
        // Every character has a positive width, so a longer beginning is always wider and a search
        // by halves is valid. The dots can cost more than they save: "ab." is 17 wide, "ab..." is
        // 23.
        width += unit == L'.' ? 3 : (unit < 0x80 ? 7 : 12);
    }
    return width;
}

// The pattern has ten characters and is 91 pixels wide, so Mixed(1000) measures 9100. Its own dot
// checks that a dot in the text is treated as any other character.
std::wstring Mixed(std::size_t length)
{
    const std::wstring pattern = L"山水册页ab.c画W";
    std::wstring text;
    while (text.size() < length) {
        text += pattern;
    }
    text.resize(length);
    return text;
}

// Gives the smallest power of two that reaches the value: 1 gives 0, 5 gives 3 and 3001 gives 12.
int Log2Ceiling(std::size_t value)
{
    int bits = 0;
    while ((std::size_t{1} << bits) < value) {
        ++bits;
    }
    return bits;
}

TEST(GridGeometry, ShortensAsOneCharacterAtATimeWithMeasurementsLogarithmicInTheLength)
{
    const std::wstring texts[] = {
        L"", L"a", L"ab", L"abc", L"abcd", L"abcde", L"山水", L"山水册页", Mixed(9), Mixed(31), Mixed(100), Mixed(1000),
        Mixed(3000),
    };
    // The extremes matter: -1 is too narrow even for an empty text, 0 fits only that one, and
    // 400000 fits the longest text whole.
    const int widths[] = {-1, 0, 5, 20, 30, 36, 37, 50, 100, 333, 1000, 12000, 400000};
    for (const std::wstring& text : texts) {
        for (int width : widths) {
            int measured = 0;
            auto counted = [&measured](const std::wstring& candidate) {
                ++measured;
                return ProportionalWidth(candidate);
            };
            // The plain version measures with the uncounted function, so the counter holds only
            // the calls made by ShortenToFit.
            const std::wstring expected = ShortenOneAtATime(text, width, ProportionalWidth);
            EXPECT_EQ(GridGeometry::ShortenToFit(text, width, counted), expected)
                << text.size() << " characters in " << width << " pixels";
            // For 3000 characters the limit is 2 + 12 = 14 measurements, where dropping one at a
            // time may take thousands.
            EXPECT_LE(measured, 2 + Log2Ceiling(text.size() + 1))
                << text.size() << " characters in " << width << " pixels";
        }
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
    // Row 30 ends at 31 * pitch, and scrolling down to it puts that end on the client's bottom
    // edge.
    EXPECT_EQ(offset.y, 31 * pitch - client.bottom);
    const POINT origin{1, 2};
    const RECT inner = grid.GetCellRect(30, 1, true, &origin);
    // Column 1 starts at 32 + 100 = 132. The inner rectangle adds 2, then the scroll and the
    // origin's x of 1 come off; the top works the same way with 1 and 2.
    EXPECT_EQ(inner.left, 132 + 2 - offset.x - 1);
    EXPECT_EQ(inner.top, 30 * pitch - offset.y + 1 - 2);
    EXPECT_EQ(inner.bottom - inner.top, grid.rowHeight);
    EXPECT_EQ(grid.HitTestColumn(31), -1);
    EXPECT_EQ(grid.HitTestColumn(232), 2);

    // Deleting rows keeps the last page full.
    host.grid.EnsureVisible(39);
    for (int i = 0; i < 10; ++i) {
        // Index 0 each time, since the remaining rows move up after a deletion.
        host.grid.DeleteRow(0);
    }
    // The offset for 40 rows would now be too large, so it falls back to the end of the 30 that
    // are left.
    EXPECT_EQ(grid.GetScrollOffset().y, 30 * pitch - client.bottom);
    grid.DeleteAllRows();
    EXPECT_EQ(grid.GetScrollOffset().y, 0);
    EXPECT_EQ(grid.selectedRow, -1);
}

}  // namespace
