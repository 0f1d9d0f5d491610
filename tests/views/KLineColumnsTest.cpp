// The K-line page's bars reduced to pixel columns: the extents, volumes and
// newest bar of each column, the price range as the bars give it, and a
// renewal that reads only what changed yet equals the columns read afresh.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "views/kline/KLineColumns.h"
#include "views/kline/KLineGeometry.h"

namespace {

using Core::KLineBar;
using Views::BarSlots;
using Views::KLineColumns;
using Views::KLineGeometry;
using Views::VisibleSpan;

// NaN and the infinities go into the range tests, where the outcome can depend on the order in
// which bars are compared.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Mind the order: close comes before low and high.
KLineBar Bar(int64_t time, double open, double close, double low, double high, uint32_t volume)
{
    KLineBar bar;
    bar.time = time;
    bar.open = open;
    bar.close = close;
    bar.low = low;
    bar.high = high;
    bar.volume = volume;
    return bar;
}

// Bar i of a walk; every seventh falls.
KLineBar WalkBar(int i)
{
    // Closes stay within 50 to 72. For i = 1, 37 % 23 is 14, so the close is 64, the open 63, the
    // low 62, the high 65 and the volume 819.
    const double close = 50 + (i * 37 % 23);
    const double open = i % 7 == 3 ? close + 2 : close - 1;
    return Bar(1000 + i, open, close, std::min(open, close) - (i % 3), std::max(open, close) + (i % 5),
               static_cast<uint32_t>(100 + i * 7919 % 900));
}

std::vector<KLineBar> Walk(int count)
{
    std::vector<KLineBar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back(WalkBar(i));
    return bars;
}

// Compares the bits, so 0.0 and -0.0 differ and a NaN equals an identical NaN; == would say the
// opposite in both cases.
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Derives body width and span from the slots as one step, so two objects given the same bars and
// slots can differ only in what they kept from earlier updates.
void Update(KLineColumns& columns, const std::vector<KLineBar>& bars, const BarSlots& slots)
{
    const float body = KLineGeometry::BodyWidthFor(slots.Width());
    const KLineGeometry geometry(Views::PlotBox{0, 0, 800, 100}, slots, body);
    // 80000 bars is what 800 pixels hold at 0.01 pixels a bar, the narrowest slots used here.
    columns.Update(bars, slots, body, geometry.DrawnSpan(bars.size(), 800 * 100));
}

void ExpectSameColumns(const KLineColumns& got, const KLineColumns& wanted)
{
    // Stops on a different count, since the loop indexes both lists.
    ASSERT_EQ(got.Columns().size(), wanted.Columns().size());
    for (size_t i = 0; i < got.Columns().size(); ++i) {
        SCOPED_TRACE(i);
        const KLineColumns::Column& a = got.Columns()[i];
        const KLineColumns::Column& b = wanted.Columns()[i];
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.firstBar, b.firstBar);
        EXPECT_TRUE(Same(a.lows.low, b.lows.low) && Same(a.lows.high, b.lows.high));
        EXPECT_TRUE(Same(a.highs.low, b.highs.low) && Same(a.highs.high, b.highs.high));
        EXPECT_EQ(a.lowestVolume, b.lowestVolume);
        EXPECT_EQ(a.highestVolume, b.highestVolume);
        EXPECT_EQ(a.rising, b.rising);
    }
}

TEST(KLineColumns, AColumnPerBodyLeftWithItsExtentsVolumesAndNewestBar)
{
    // Four bars a column; the bar without a time is not drawn.
    std::vector<KLineBar> bars{Bar(1, 5, 6, 4, 7, 10),   Bar(2, 6, 5, 3, 6, 30), Bar(0, 1, 2, -50, 90, 999),
                               Bar(3, 5, 5, 5, 8, 20),   Bar(4, 9, 8, 7, 12, 5), Bar(5, 8, 9, 8, 10, 6)};
    KLineColumns columns;
    // From x = 20 at a quarter of a pixel each, bars 0 to 3 share column 20 and bars 4 and 5 fall
    // into column 21.
    Update(columns, bars, BarSlots(20, 0, 0.25f));
    ASSERT_EQ(columns.Columns().size(), 2u);
    const KLineColumns::Column& first = columns.Columns()[0];
    EXPECT_EQ(first.x, 20);
    // From bar 1. The bar without a time would have given -50 here, 90 as the high and 999 as the
    // volume.
    EXPECT_EQ(first.lows.low, 3);
    EXPECT_EQ(first.highs.high, 8);
    EXPECT_EQ(first.lowestVolume, 10u);
    EXPECT_EQ(first.highestVolume, 30u);
    EXPECT_TRUE(first.rising);  // bar 3, flat
    const KLineColumns::Column& second = columns.Columns()[1];
    EXPECT_EQ(second.x, 21);
    EXPECT_EQ(second.firstBar, 4u);
    EXPECT_EQ(second.lowestVolume, 5u);
    // The newest bar decides: bar 5 rises from 8 to 9, although bar 4 in the same column falls.
    EXPECT_TRUE(second.rising);
}

TEST(KLineColumns, ThePriceRangeIsRangeOfsOverTheBarsRead)
{
    // Covers no bars, no bar with a time, NaN in the first or a later bar, infinities both ways
    // round and zeros of either sign. Comparisons with NaN are false and the two zeros compare
    // equal, so bars folded in another order could end with different bits.
    const std::vector<KLineBar> tables[] = {
        {},
        {Bar(0, 1, 1, 1, 1, 1)},
        Walk(50),
        {Bar(1, 5, 5, kNaN, 8, 1), Bar(2, 5, 5, 2, 9, 1)},
        {Bar(1, 5, 5, 3, kNaN, 1), Bar(2, 5, 5, 2, 9, 1)},
        {Bar(1, 5, 5, 3, 4, 1), Bar(2, 5, 5, kNaN, kNaN, 1), Bar(3, 5, 5, 1, 9, 1)},
        {Bar(0, 5, 5, kNaN, kNaN, 1), Bar(2, 5, 5, 3, 4, 1), Bar(3, 5, 5, -kInfinity, kInfinity, 1)},
        {Bar(1, 5, 5, kInfinity, -kInfinity, 1), Bar(2, 5, 5, 3, 4, 1)},
        {Bar(1, 5, 5, -0.0, 0.0, 1), Bar(2, 5, 5, 0.0, -0.0, 1)},
    };
    for (const auto& bars : tables) {
        // Four, a hundred and two bars a column: the range must not depend on how the bars are
        // grouped.
        for (float width : {0.25f, 0.01f, 0.5f}) {
            SCOPED_TRACE(::testing::Message() << bars.size() << " bars, " << width);
            KLineColumns columns;
            const BarSlots slots(0, 0, width);
            Update(columns, bars, slots);
            const Views::PriceRange got = columns.Range();
            const Views::PriceRange wanted = KLineGeometry::RangeOf(bars, KLineGeometry::Visible(bars.size(), 0, 80000));
            EXPECT_TRUE(Same(got.low, wanted.low)) << got.low << " " << wanted.low;
            EXPECT_TRUE(Same(got.high, wanted.high)) << got.high << " " << wanted.high;
        }
    }
}

// One change between two updates: change edits the bars, changed is what is reported about it, and
// slots are those of the second update.
struct Renewal {
    const char* name;
    BarSlots slots;
    std::function<void(std::vector<KLineBar>&)> change;
    // The first bar marked changed, as the bar copy reports it; -1: none.
    int changed;
};

class KLineColumnsRenewal : public ::testing::TestWithParam<Renewal> {};

TEST_P(KLineColumnsRenewal, EqualsTheColumnsReadAfresh)
{
    const Renewal& c = GetParam();
    // At a hundred bars a column these fill five columns, with bar 499 in the last.
    std::vector<KLineBar> bars = Walk(500);
    KLineColumns kept;
    Update(kept, bars, BarSlots(0, 0, 0.01f));
    c.change(bars);
    if (c.changed >= 0)
        kept.Changed(static_cast<size_t>(c.changed));
    Update(kept, bars, c.slots);
    // Starts empty and therefore reads all bars, which makes it the measure for the kept columns.
    KLineColumns afresh;
    Update(afresh, bars, c.slots);
    ExpectSameColumns(kept, afresh);
    const Views::PriceRange a = kept.Range(), b = afresh.Range();
    EXPECT_TRUE(Same(a.low, b.low) && Same(a.high, b.high));
}

const BarSlots kHundredBarsAColumn(0, 0, 0.01f);

// Opened bars are reported from 499, the newest bar known before, not from 500. A bar that loses
// its time must vanish from the extents of its column, which calls for reading that column again.
// Scrolling and zooming report no change, so the new slots alone must bring the columns up to
// date.
INSTANTIATE_TEST_SUITE_P(
    Changes, KLineColumnsRenewal,
    ::testing::Values(
        Renewal{"a tick on the newest bar", kHundredBarsAColumn,
                [](std::vector<KLineBar>& bars) {
                    // The walk never goes below 47 or a volume of 100, so this tick moves the
                    // column's low and lowest volume, and it turns a rising bar into a falling
                    // one.
                    bars.back().close = 1;
                    bars.back().low = 0.5;
                    bars.back().volume = 1;
                },
                499},
        Renewal{"a bar opened", kHundredBarsAColumn, [](std::vector<KLineBar>& bars) { bars.push_back(WalkBar(900)); },
                499},
        Renewal{"a hundred bars opened", kHundredBarsAColumn,
                [](std::vector<KLineBar>& bars) {
                    // Bars 500 to 599 fill a sixth column.
                    for (int i = 0; i < 100; ++i)
                        bars.push_back(WalkBar(1000 + i));
                },
                499},
        Renewal{"a bar far back", kHundredBarsAColumn,
                [](std::vector<KLineBar>& bars) { bars[120].high = 1000; }, 120},
        Renewal{"fewer bars, copied afresh", kHundredBarsAColumn,
                [](std::vector<KLineBar>& bars) { bars.resize(230); }, 0},
        Renewal{"the newest bar without a time", kHundredBarsAColumn,
                [](std::vector<KLineBar>& bars) { bars.back().time = 0; }, 499},
        Renewal{"scrolled", BarSlots(0, 40, 0.01f), [](std::vector<KLineBar>&) {}, -1},
        Renewal{"zoomed", BarSlots(0, 0, 0.3f), [](std::vector<KLineBar>&) {}, -1}),
    [](const ::testing::TestParamInfo<Renewal>& info) {
        std::string name;
        // Test names take no spaces or commas, so "a bar opened" becomes a_bar_opened. The cast is
        // needed because isalnum is undefined for negative values.
        for (const char* c = info.param.name; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

}  // namespace
