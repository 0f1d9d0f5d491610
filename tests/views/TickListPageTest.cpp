// The tick list's grid, pages, older-tick requests and cell contents.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "views/detail/TickListPage.h"

namespace {

using Views::TickListGrid;
using Views::TickListPage;
using Views::TickMap;

// Ticks first .. last, one every 20 seconds from 10:00:00, prices rising.
TickMap Ticks(uint32_t first, uint32_t last)
{
    TickMap ticks;
    // The price grows by 0.01 per sequence, so a cell's price tells which tick it shows: 15 costs
    // 10.15.
    for (uint32_t sequence = first; sequence <= last; ++sequence)
        ticks[sequence] = Core::TickRecord{36000 + 20 * static_cast<int64_t>(sequence), 10.0 + sequence / 100.0, 1};
    return ticks;
}

// A page of `cells` cells in one column.
TickListPage PageOf(int cells)
{
    TickListPage page;
    // A width of 300 is below the 350 that two columns need, so the number of cells equals the
    // number of rows.
    page.Resize(300, cells * TickListGrid::kRowHeight);
    return page;
}

// One pixel decides between one column and two. The expected widths fit (width - 10) / columns:
// 339 for one column and 170 for two. The second column then starts at 5 + 170 = 175, and row 2
// starts at 2 * 16 = 32.
TEST(TickListPageTest, ColumnsFromTheWidth)
{
    EXPECT_EQ(TickListGrid::For(349, 160).columns, 1);
    EXPECT_EQ(TickListGrid::For(349, 160).columnWidth, 339);
    const TickListGrid two = TickListGrid::For(350, 160);
    EXPECT_EQ(two.columns, 2);
    EXPECT_EQ(two.columnWidth, 170);
    EXPECT_EQ(two.rows, 10);
    EXPECT_EQ(two.cellCount, 20);
    const TickListGrid::Box box = two.CellBox(2, 1);
    EXPECT_EQ(box.left, 175);
    EXPECT_EQ(box.top, 32);
    EXPECT_EQ(box.right, 345);
    EXPECT_EQ(box.bottom, 48);
}

TEST(TickListPageTest, NewestPageFirst)
{
    const TickMap ticks = Ticks(1, 100);
    TickListPage page = PageOf(60);
    page.Refresh(ticks);
    // 100 ticks less 60 cells leave 40 before the newest page, which is also the furthest scroll
    // position. Sequences start at 1 here, so a cell's offset is one less than its sequence.
    EXPECT_EQ(page.firstCell, 40);
    EXPECT_EQ(page.ScrollMax(), 40);
    const auto cells = page.Cells(ticks);
    ASSERT_EQ(cells.size(), 60u);
    EXPECT_EQ(cells.front().sequence, 41u);  // offset 40
    EXPECT_EQ(cells.back().sequence, 100u);  // offset 99
    EXPECT_EQ(cells.back().row, 59);
}

TEST(TickListPageTest, FewerTicksThanCells)
{
    const TickMap ticks = Ticks(1, 5);
    TickListPage page = PageOf(60);
    page.Refresh(ticks);
    EXPECT_EQ(page.ScrollMax(), 0);
    EXPECT_EQ(page.firstCell, 0);
    EXPECT_EQ(page.Cells(ticks).size(), 5u);
    // With all ticks on one page, position 0 is the only one, and a request for 7 is brought back
    // to it.
    page.ScrollTo(7);
    EXPECT_EQ(page.firstCell, 0);

    // Without ticks there is no first sequence to count cells from, so the page must answer with
    // no cells.
    TickListPage empty = PageOf(60);
    empty.Refresh(TickMap{});
    EXPECT_TRUE(empty.Cells(TickMap{}).empty());
}

TEST(TickListPageTest, CellsFillColumnsTopToBottom)
{
    const TickMap ticks = Ticks(1, 30);
    TickListPage page;
    page.Resize(400, 10 * TickListGrid::kRowHeight);  // 2 columns of 10
    page.Refresh(ticks);
    const auto cells = page.Cells(ticks);
    ASSERT_EQ(cells.size(), 20u);
    // The cells come in tick order, down one column and then the next: index 9 ends the first
    // column of ten and index 10 starts the second.
    EXPECT_EQ(cells[9].row, 9);
    EXPECT_EQ(cells[9].column, 0);
    EXPECT_EQ(cells[10].row, 0);
    EXPECT_EQ(cells[10].column, 1);
}

TEST(TickListPageTest, OlderTicksRequests)
{
    using Request = std::optional<std::pair<int, int>>;
    // A request is a start and a count, and it ends just before the oldest tick held. From 500 a
    // page of 60 starts at 440. From 1 only sequence 0 is left, so the count shrinks to 1.
    EXPECT_EQ(TickListPage::OlderTicksRequest(Ticks(1, 100), 60), Request(std::make_pair(0, 1)));
    EXPECT_EQ(TickListPage::OlderTicksRequest(Ticks(500, 520), 60), Request(std::make_pair(440, 60)));
    EXPECT_EQ(TickListPage::OlderTicksRequest(Ticks(60, 70), 60), Request(std::make_pair(0, 60)));
    // Nothing precedes sequence 0, and an empty map has no oldest tick to count back from, so
    // neither gives a request.
    EXPECT_EQ(TickListPage::OlderTicksRequest(Ticks(0, 70), 60), Request());
    EXPECT_EQ(TickListPage::OlderTicksRequest(TickMap{}, 60), Request());
}

TEST(TickListPageTest, TheNewestPageFollowsNewTicks)
{
    TickMap ticks = Ticks(1, 100);
    TickListPage page = PageOf(60);
    page.Refresh(ticks);
    ticks = Ticks(1, 105);
    // The page stood at its furthest position, so it moves along to 105 - 60 = 45.
    page.OnTicksChanged(ticks);
    EXPECT_EQ(page.firstCell, 45);
    EXPECT_EQ(page.Cells(ticks).back().sequence, 105u);
}

TEST(TickListPageTest, AScrolledPageKeepsItsTicks)
{
    TickMap ticks = Ticks(101, 200);
    TickListPage page = PageOf(60);
    page.Refresh(ticks);
    // Leaves the newest page, which started at 40. From here on the page has to hold its ticks
    // instead of following new ones.
    page.ScrollTo(0);
    // Newer ticks: the same ticks stay on the page.
    ticks = Ticks(101, 210);
    page.OnTicksChanged(ticks);
    EXPECT_EQ(page.firstCell, 0);
    EXPECT_EQ(page.Cells(ticks).front().sequence, 101u);
    // The older page arrives: still the same ticks, the older ones above.
    ticks = Ticks(41, 210);
    page.OnTicksChanged(ticks);
    // Sixty ticks, 41 to 100, were put before the first one shown, so its position moves from 0 to
    // 60. The range now spans 170 ticks, which leaves 170 - 60 = 110 as the furthest position.
    EXPECT_EQ(page.firstCell, 60);
    EXPECT_EQ(page.Cells(ticks).front().sequence, 101u);
    EXPECT_EQ(page.ScrollMax(), 110);
}

TEST(TickListPageTest, ResizeKeepsTheFirstCellInRange)
{
    const TickMap ticks = Ticks(1, 100);
    TickListPage page = PageOf(60);
    page.Refresh(ticks);
    page.Resize(300, 90 * TickListGrid::kRowHeight);
    // 90 cells over 100 ticks leave ten positions to scroll. The old first cell, 40, lies beyond
    // that and comes back to 10.
    EXPECT_EQ(page.ScrollMax(), 10);
    EXPECT_EQ(page.firstCell, 10);
}

// Trades not held (an outage, an older page not fetched) leave their cells
// empty; the page goes on with the trades after them.
TEST(TickListPageTest, AGapLeavesEmptyCellsAndThePageGoesOn)
{
    TickMap ticks = Ticks(1, 10);
    for (auto& [sequence, tick] : Ticks(15, 20))
        ticks[sequence] = tick;
    TickListPage page = PageOf(5);
    page.Refresh(ticks);
    // The count spans the sequences from first to last, including the four that are absent; only
    // 16 ticks are held.
    EXPECT_EQ(page.tickCount, 20);
    EXPECT_EQ(page.Cells(ticks).front().sequence, 16u);  // the newest page holds the newest ticks

    // A tick's row is its sequence less 1 less the first cell. From cell 11 the page covers
    // sequences 12 to 16, so 15 and 16 keep rows 3 and 4 instead of moving up into the empty ones.
    const struct {
        int firstCell;
        std::vector<uint32_t> sequences;
        std::vector<int> rows;
    } cases[] = {
        {7, {8, 9, 10}, {0, 1, 2}},
        {11, {15, 16}, {3, 4}},
        {9, {10}, {0}},
        {10, {15}, {4}},
    };
    for (const auto& c : cases) {
        page.ScrollTo(c.firstCell);
        std::vector<uint32_t> sequences;
        std::vector<int> rows;
        for (const auto& cell : page.Cells(ticks)) {
            sequences.push_back(cell.sequence);
            rows.push_back(cell.row);
        }
        EXPECT_EQ(sequences, c.sequences) << c.firstCell;
        EXPECT_EQ(rows, c.rows) << c.firstCell;
    }
    // The first trade after a gap has no older one to compare with.
    page.ScrollTo(11);
    const auto afterGap = page.Cells(ticks).front();
    EXPECT_EQ(afterGap.price, L"10.15\u3000");
    EXPECT_TRUE(afterGap.arrow.empty());
}

// After a reconnection the newest trades arrive after an outage: the newest
// page shows them at its end, whatever the outage left out before them.
TEST(TickListPageTest, TheNewestPageAfterAnOutageShowsTheNewestTrades)
{
    TickMap ticks = Ticks(1, 100);
    TickListPage page = PageOf(60);
    page.Refresh(ticks);
    for (auto& [sequence, tick] : Ticks(331, 359))
        ticks[sequence] = tick;

    page.OnTicksChanged(ticks);

    // The range now spans 1 to 359, so the page starts at cell 299 and covers sequences 300 to
    // 359. The first trade after the outage, 331, falls on row 31, and the rows above it have no
    // cells.
    const auto cells = page.Cells(ticks);
    ASSERT_EQ(cells.size(), 29u);
    EXPECT_EQ(cells.front().sequence, 331u);
    EXPECT_EQ(cells.front().row, 31);
    EXPECT_EQ(cells.back().sequence, 359u);
    EXPECT_EQ(cells.back().row, 59);
}

TEST(TickListPageTest, CellTextsColoursAndMinuteLines)
{
    TickMap ticks;
    ticks[7] = Core::TickRecord{36059, 10.00, 5};  // 10:00:59
    ticks[8] = Core::TickRecord{36059, 10.00, 6};  // same price, same minute
    ticks[9] = Core::TickRecord{36060, 10.20, 7};  // higher, next minute
    ticks[10] = Core::TickRecord{36061, 9.90, 8};  // lower
    TickListPage page = PageOf(10);
    // Equals the first two prices, so those cells are expected in the neutral colour; the later
    // prices lie on either side of it.
    page.referencePrice = 10.00;
    page.Refresh(ticks);
    const auto cells = page.Cells(ticks);
    ASSERT_EQ(cells.size(), 4u);

    EXPECT_EQ(cells[0].time, L"10:00:59");
    // A price without an arrow ends in an ideographic space, and one with an arrow has none, as
    // cell 2 shows.
    EXPECT_EQ(cells[0].price, L"10.00\u3000");  // no older tick
    EXPECT_EQ(cells[0].priceColor, 0xFFFFFFu);
    EXPECT_EQ(cells[0].volumeColor, 0xFFFFFFu);
    // The first tick has no older one whose minute could differ, so it draws no line.
    EXPECT_FALSE(cells[0].newMinute);

    EXPECT_EQ(cells[1].price, L"10.00\u3000");
    EXPECT_TRUE(cells[1].arrow.empty());
    EXPECT_EQ(cells[1].volumeColor, 0xFFFFFFu);
    EXPECT_FALSE(cells[1].newMinute);

    EXPECT_EQ(cells[2].price, L"10.20");
    EXPECT_EQ(cells[2].arrow, L"\u25B2");
    EXPECT_EQ(cells[2].priceColor, 0x5634FFu);
    EXPECT_EQ(cells[2].volumeColor, 0x5634FFu);
    // 36059 / 60 gives minute 600 and 36060 / 60 gives 601. One second is enough, since the minute
    // number counts and not the time elapsed.
    EXPECT_TRUE(cells[2].newMinute);

    EXPECT_EQ(cells[3].arrow, L"\u25BC");
    EXPECT_EQ(cells[3].arrowColor, 0x95FF2Cu);
    EXPECT_EQ(cells[3].priceColor, 0x95FF2Cu);  // below the reference
    EXPECT_EQ(cells[3].volume, L"8");
    EXPECT_FALSE(cells[3].newMinute);
}

}  // namespace
