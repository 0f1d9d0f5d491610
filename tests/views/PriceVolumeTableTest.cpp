// The price-volume table: order, totals, bars, percentages and scrolling,
// following the levels ticks change at the cost of what they change; and the
// detail pane's scroll arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/PriceLevels.h"
#include "views/detail/DetailScrolling.h"
#include "views/detail/PriceVolumeTable.h"

namespace {

using Views::PriceVolumeTable;
namespace Scrolling = Views::DetailScrolling;

TEST(PriceVolumeTableTest, HighestPriceFirstWithTotalsAndBars)
{
    PriceVolumeTable table;
    table.referencePrice = 10.20;
    const Core::PriceLevels levels = {{1000, 300}, {1050, 100}};
    table.Rebuild(levels);
    EXPECT_EQ(table.TotalVolume(), 400u);
    EXPECT_EQ(table.MaxVolume(), 300u);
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
    const Core::PriceLevels levels = {{1000, 0}, {1010, 0}};
    table.Rebuild(levels);
    const auto rows = table.VisibleRows(300);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].maxFraction, 0.0f);
    EXPECT_EQ(rows[0].totalFraction, 0.0f);
    EXPECT_EQ(rows[0].percent, L"0.00%");
}

TEST(PriceVolumeTableTest, TotalsInSixtyFourBits)
{
    PriceVolumeTable table;
    const Core::PriceLevels levels = {{1000, 4000000000u}, {1010, 4000000000u}};
    table.Rebuild(levels);
    EXPECT_EQ(table.TotalVolume(), 8000000000u);
    EXPECT_EQ(table.VisibleRows(300)[0].percent, L"50.00%");
}

TEST(PriceVolumeTableTest, RowsOnScreenAndScrolling)
{
    PriceVolumeTable table;
    Core::PriceLevels levels;
    for (int i = 0; i < 10; ++i)
        levels.Add(1000 + i, 1);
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
    EXPECT_EQ(table.FirstRow(), 9);
    EXPECT_EQ(table.VisibleRows(240).front().price, L"10.00");
    table.ScrollTo(-2);
    EXPECT_EQ(table.FirstRow(), 0);
    EXPECT_EQ(table.VisibleRows(240).front().price, L"10.09");
    table.ScrollTo(5);
    table.Rebuild(levels);
    EXPECT_EQ(table.FirstRow(), 0);
}

// Another commodity, day or connection: the table stays empty until the
// server's answer replaced the model's table, whatever ticks fold in
// meanwhile, and showing it asks for it.
TEST(PriceVolumeTableTest, AnAwaitedTableStaysEmptyUntilTheAnswer)
{
    PriceVolumeTable table;
    Core::PriceLevels model = {{1000, 300}, {1050, 100}};
    table.Rebuild(model);
    EXPECT_FALSE(table.NeedsAsking(model));
    EXPECT_TRUE(table.NeedsAsking(Core::PriceLevels{}));

    table.AwaitAnswer();
    EXPECT_EQ(table.Size(), 0);
    EXPECT_EQ(table.TotalVolume(), 0u);
    EXPECT_TRUE(table.VisibleRows(300).empty());
    EXPECT_TRUE(table.NeedsAsking(model));

    // The last page of trades folded into the model's table.
    model = {{1020, 5}};
    EXPECT_FALSE(table.Follow(model));
    EXPECT_EQ(table.Size(), 0);

    model = {{1000, 310}, {1020, 40}, {1050, 100}};
    table.TakeAnswer(model);
    EXPECT_FALSE(table.AwaitingAnswer());
    EXPECT_EQ(table.Size(), 3);
    EXPECT_EQ(table.TotalVolume(), 450u);
    model.Add(1000, 1);
    EXPECT_TRUE(table.Follow(model));
    EXPECT_EQ(table.TotalVolume(), 451u);
}

// What a table rebuilt from scratch over a copy of the levels shows at the
// same first row, totals summed level by level.
struct Shown {
    int size = 0;
    uint64_t total = 0;
    uint32_t largest = 0;
    std::vector<std::wstring> rows;

    bool operator==(const Shown&) const = default;
};

std::vector<std::wstring> RowTexts(const PriceVolumeTable& table, int height)
{
    std::vector<std::wstring> texts;
    for (const PriceVolumeTable::Row& row : table.VisibleRows(height))
        texts.push_back(std::to_wstring(row.number) + L" " + row.price + L" " + row.volume + L" " + row.percent + L" " +
                        std::to_wstring(row.maxFraction));
    return texts;
}

Shown ShownBy(const PriceVolumeTable& table, int height)
{
    return {table.Size(), table.TotalVolume(), table.MaxVolume(), RowTexts(table, height)};
}

Shown RebuiltFrom(const Core::PriceLevels& levels, int firstRow, int height)
{
    Core::PriceLevels copy;
    copy = levels;
    PriceVolumeTable table;
    table.Rebuild(copy);
    table.ScrollTo(firstRow);
    Shown shown = ShownBy(table, height);
    shown.total = 0;
    shown.largest = 0;
    for (const auto& [price, volume] : levels.Levels()) {
        shown.total += volume;
        shown.largest = std::max(shown.largest, volume);
    }
    return shown;
}

// Frames of ticks followed level by level show what a rebuild shows, the
// first row kept where the user scrolled to (a level opened above it moves
// the rows below down by one).
TEST(PriceVolumeTableTest, AFollowedTableShowsWhatARebuildShows)
{
    constexpr int kHeight = 6 * PriceVolumeTable::kRowHeight;  // five rows
    const struct {
        const char* name;
        void (*frame)(Core::PriceLevels&);
    } cases[] = {
        {"a level opened above the first row", [](Core::PriceLevels& l) { l.Add(1095, 7); }},
        {"a level opened below the first row", [](Core::PriceLevels& l) { l.Add(1001, 7); }},
        {"levels opened on both sides", [](Core::PriceLevels& l) { l.Add(1099, 1), l.Add(1013, 2), l.Add(1000, 3); }},
        {"a level opened at the top", [](Core::PriceLevels& l) { l.Add(2000, 7); }},
        {"a held level grows", [](Core::PriceLevels& l) { l.Add(1050, 9); }},
        {"a new largest volume", [](Core::PriceLevels& l) { l.Add(1030, 500); }},
        {"a new level with the largest volume", [](Core::PriceLevels& l) { l.Add(1085, 900); }},
        {"the table replaced", [](Core::PriceLevels& l) { l.Assign({{1200, 4}, {1100, 6}}); }},
        {"the table emptied (new day, another code)", [](Core::PriceLevels& l) { l.clear(); }},
        {"emptied, then a tick", [](Core::PriceLevels& l) { l.clear(), l.Add(1020, 3); }},
    };
    for (const auto& c : cases) {
        Core::PriceLevels model;
        for (int price = 1010; price <= 1090; price += 10)
            model.Add(price, static_cast<uint32_t>(price % 70 + 1));
        PriceVolumeTable table;
        table.TakeAnswer(model);
        table.ScrollTo(3);
        RowTexts(table, kHeight);

        c.frame(model);
        // As the detail pane does for a frame: its ticks, then its levels.
        for (int notice = 0; notice < 2; ++notice) {
            const int shown = table.FirstRow();
            EXPECT_TRUE(table.Follow(model)) << c.name;
            table.ScrollTo(std::min(shown, table.ScrollMax(kHeight)));
        }
        EXPECT_EQ(ShownBy(table, kHeight), RebuiltFrom(model, table.FirstRow(), kHeight)) << c.name;
    }
}

// A ticks frame costs the table the levels it opened and the rows on
// screen, not the levels it holds, wherever the user scrolled to.
TEST(PriceVolumeTableTest, OneTickFramesWalkAFewLevelsOverALargeTable)
{
    constexpr int kLevels = 200000;
    constexpr int kHeight = 21 * PriceVolumeTable::kRowHeight;
    const int rowsShown = PriceVolumeTable::VisibleRowCount(kHeight);
    Core::PriceLevels model;
    for (int i = 0; i < kLevels; ++i)
        model.Add(10000 + 2 * i, 1);
    for (int start : {0, kLevels / 2, kLevels - rowsShown}) {
        PriceVolumeTable table;
        table.TakeAnswer(model);
        table.ScrollTo(start);
        for (int frame = 0; frame < 50; ++frame) {
            // Opened above the shown rows, added to a held level, opened below.
            const int32_t price = frame % 3 == 0 ? 10000 + 2 * kLevels + frame
                                  : frame % 3 == 1 ? 10000 + 2 * (frame * 977 % kLevels)
                                                   : 10001 + 2 * (frame * 131 % kLevels);
            model.Add(price, 3);
            const uint64_t before = table.LevelsWalked();
            for (int notice = 0; notice < 2; ++notice) {
                const int shown = table.FirstRow();
                table.Follow(model);
                table.ScrollTo(std::min(shown, table.ScrollMax(kHeight)));
            }
            ASSERT_EQ(table.VisibleRows(kHeight).size(), static_cast<size_t>(rowsShown));
            EXPECT_LE(table.LevelsWalked() - before, static_cast<uint64_t>(rowsShown + 2))
                << "start " << start << ", frame " << frame;
        }
        EXPECT_EQ(table.FirstRow(), start);
    }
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
