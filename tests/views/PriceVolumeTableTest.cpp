// The price-volume table: order, totals, bars, percentages and scrolling;
// and the detail pane's scroll arithmetic.
#include <gtest/gtest.h>

#include <map>

#include "views/detail/DetailScrolling.h"
#include "views/detail/PriceVolumeTable.h"

namespace {

using Views::PriceVolumeTable;
namespace Scrolling = Views::DetailScrolling;

TEST(PriceVolumeTableTest, HighestPriceFirstWithTotalsAndBars)
{
    PriceVolumeTable table;
    table.referencePrice = 10.20;
    table.Rebuild({{1000, 300}, {1050, 100}});
    EXPECT_EQ(table.totalVolume, 400u);
    EXPECT_EQ(table.maxVolume, 300u);
    const auto rows = table.VisibleRows(300);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].number, 1);
    EXPECT_EQ(rows[0].price, L"10.50");
    EXPECT_EQ(rows[0].priceColor, 0x5634FFu);
    EXPECT_EQ(rows[0].volume, L"100");
    EXPECT_FLOAT_EQ(rows[0].maxFraction, 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(rows[0].totalFraction, 0.25f);
    EXPECT_EQ(rows[0].percent, L"25.00%");
    EXPECT_EQ(rows[1].price, L"10.00");
    EXPECT_EQ(rows[1].priceColor, 0x95FF2Cu);
    EXPECT_EQ(rows[1].percent, L"75.00%");
    // A quarter of the way from x0 = 270 to 670.
    EXPECT_EQ(PriceVolumeTable::BarRight(270, 670, rows[0].totalFraction), 370);
}

TEST(PriceVolumeTableTest, ZeroVolumesGiveEmptyBars)
{
    PriceVolumeTable table;
    table.Rebuild({{1000, 0}, {1010, 0}});
    const auto rows = table.VisibleRows(300);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].maxFraction, 0.0f);
    EXPECT_EQ(rows[0].totalFraction, 0.0f);
    EXPECT_EQ(rows[0].percent, L"0.00%");
}

TEST(PriceVolumeTableTest, TotalsInSixtyFourBits)
{
    PriceVolumeTable table;
    table.Rebuild({{1000, 4000000000u}, {1010, 4000000000u}});
    EXPECT_EQ(table.totalVolume, 8000000000u);
    EXPECT_EQ(table.VisibleRows(300)[0].percent, L"50.00%");
}

TEST(PriceVolumeTableTest, RowsOnScreenAndScrolling)
{
    PriceVolumeTable table;
    std::map<int32_t, uint32_t> levels;
    for (int i = 0; i < 10; ++i)
        levels[1000 + i] = 1;
    table.Rebuild(levels);
    EXPECT_EQ(PriceVolumeTable::VisibleRowCount(240), 7);
    EXPECT_EQ(table.ScrollMax(240), 3);
    EXPECT_EQ(table.ScrollMax(900), 0);  // more room than rows: never below 0
    table.ScrollTo(3);
    auto rows = table.VisibleRows(240);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].number, 4);
    EXPECT_EQ(rows[0].price, L"10.06");
    table.ScrollTo(50);
    EXPECT_EQ(table.firstRow, 9);
    table.ScrollTo(-2);
    EXPECT_EQ(table.firstRow, 0);
    table.Rebuild(levels);
    EXPECT_EQ(table.firstRow, 0);
}

// Another commodity, day or connection: the table stays empty until the
// server's answer replaced the model's table, whatever ticks fold in
// meanwhile, and showing it asks for it.
TEST(PriceVolumeTableTest, AnAwaitedTableStaysEmptyUntilTheAnswer)
{
    PriceVolumeTable table;
    const std::map<int32_t, uint32_t> old = {{1000, 300}, {1050, 100}};
    table.Rebuild(old);
    EXPECT_FALSE(table.NeedsAsking(old));
    EXPECT_TRUE(table.NeedsAsking({}));

    table.AwaitAnswer();
    EXPECT_EQ(table.Size(), 0);
    EXPECT_EQ(table.totalVolume, 0u);
    EXPECT_TRUE(table.VisibleRows(300).empty());
    EXPECT_TRUE(table.NeedsAsking(old));

    // The last page of trades folded into the model's table.
    EXPECT_FALSE(table.Follow({{1020, 5}}));
    EXPECT_EQ(table.Size(), 0);

    table.TakeAnswer({{1000, 310}, {1020, 40}, {1050, 100}});
    EXPECT_FALSE(table.AwaitingAnswer());
    EXPECT_EQ(table.Size(), 3);
    EXPECT_EQ(table.totalVolume, 450u);
    EXPECT_TRUE(table.Follow({{1000, 311}, {1020, 40}, {1050, 100}}));
    EXPECT_EQ(table.totalVolume, 451u);
}

TEST(DetailScrollingTest, WheelSteps)
{
    const Scrolling::Range range = Scrolling::Range::UpTo(3);
    EXPECT_EQ(Scrolling::WheelTarget(0, -120, range), 3);  // down, clamped
    EXPECT_EQ(Scrolling::WheelTarget(0, 120, range), std::nullopt);
    EXPECT_EQ(Scrolling::WheelTarget(3, 120, range), 0);
    EXPECT_EQ(Scrolling::WheelTarget(2, 0, range), std::nullopt);
    EXPECT_EQ(Scrolling::WheelTarget(25, 960, Scrolling::Range::UpTo(40)), 15);  // one step per message
}

TEST(DetailScrollingTest, ScrollBarCodes)
{
    const Scrolling::Range range = Scrolling::Range::UpTo(40);
    const struct {
        int code;
        int target;
    } cases[] = {
        {Scrolling::kLineUp, 19},  {Scrolling::kLineDown, 21},      {Scrolling::kPageUp, 0},
        {Scrolling::kPageDown, 40}, {Scrolling::kThumbTrack, 33},   {Scrolling::kThumbPosition, 33},
        {Scrolling::kTop, 0},       {Scrolling::kBottom, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Scrolling::ScrollTarget(c.code, 20, 33, 60, range), c.target) << c.code;
    EXPECT_EQ(Scrolling::ScrollTarget(Scrolling::kEndScroll, 20, 33, 60, range), std::nullopt);
    // A thumb beyond 16 bits: the message's high word holds only its low 16
    // bits; the scroll bar's track position is read whole.
    for (int code : {Scrolling::kThumbTrack, Scrolling::kThumbPosition}) {
        const uint32_t wParam = static_cast<uint32_t>(code) | ((70000u & 0xFFFFu) << 16);
        EXPECT_EQ(Scrolling::ScrollTarget(wParam, 0, 70000, 60, Scrolling::Range::UpTo(100000)), 70000) << code;
    }
    // Other codes read the low word only.
    EXPECT_EQ(Scrolling::ScrollTarget(Scrolling::kPageDown | (5u << 16), 20, 33, 60, range), 40);
    EXPECT_EQ(Scrolling::Range::UpTo(-20).max, 0);
}

}  // namespace
