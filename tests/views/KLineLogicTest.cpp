// The K-line page's arithmetic and texts: bar copies, moving averages,
// geometry, the data panel's texts and the period commands.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/TextConversion.h"
#include "views/kline/BarColumns.h"
#include "views/kline/DataPanelTexts.h"
#include "views/kline/KLineBarCopy.h"
#include "views/kline/KLineGeometry.h"
#include "views/kline/MovingAverageLegends.h"
#include "views/kline/MovingAverages.h"
#include "views/kline/PeriodCommands.h"
#include "views/kline/VolumeMaximum.h"

namespace {

using Core::KLineBar;
using Views::MovingAverages;

// All four prices are equal, so a test that needs a body, a wick or a range overwrites single
// fields afterwards. A time of 0 marks a bar without time, which the averages and the price range
// leave out.
KLineBar Bar(int64_t time, double close, uint32_t volume = 0)
{
    KLineBar bar;
    bar.time = time;
    bar.open = bar.close = bar.high = bar.low = close;
    bar.volume = volume;
    return bar;
}

// Times run 1, 2, 3 and so on, because a time of 0 would drop the bar from the averages. The size
// is read before the bar is added, so the first bar gets 0 + 1.
std::vector<KLineBar> Closes(std::initializer_list<double> closes)
{
    std::vector<KLineBar> bars;
    for (double close : closes)
        bars.push_back(Bar(static_cast<int64_t>(bars.size()) + 1, close));
    return bars;
}

// ---- moving averages

TEST(MovingAverages, StayZeroUntilTheWindowIsFullThenTakeTheMean)
{
    // Values and At take the position in this list, not the window length: 0 is the 5-bar average,
    // 1 the 10-bar one.
    MovingAverages averages({5, 10}, MovingAverages::Source::Close);
    std::vector<KLineBar> bars = Closes({1, 2, 3, 4});
    // The second argument is the index of the first changed bar; 0 calculates the whole series.
    averages.Calculate(bars, 0);
    EXPECT_EQ(averages.Values(0), (std::vector<float>{0, 0, 0, 0}));

    bars.push_back(Bar(5, 5));
    // Only index 4 is new, and its window reaches back over bars given in the earlier call: (1 + 2
    // + 3 + 4 + 5) / 5 = 3.
    averages.Calculate(bars, 4);
    EXPECT_EQ(averages.Values(0), (std::vector<float>{0, 0, 0, 0, 3}));
    EXPECT_EQ(averages.Values(1).size(), 5u);
    // Five bars do not fill the window of ten, so the value exists but is still 0.
    EXPECT_EQ(averages.At(1, 4), 0.0f);
    // One past the newest bar, and below the first one, At answers 0 instead of reading outside
    // the values.
    EXPECT_EQ(averages.At(0, 5), 0.0f);
    EXPECT_EQ(averages.At(0, -1), 0.0f);
}

TEST(MovingAverages, LeaveOutBarsWithoutTimeAndRepeatTheValueOverAWindowOfNothingElse)
{
    MovingAverages averages({5}, MovingAverages::Source::Close);
    std::vector<KLineBar> bars = Closes({1, 2, 3, 4, 5, 0, 0, 0, 0, 0});
    // The last five bars lose their time and get a close of 100, so one that slipped into a sum
    // would show at once.
    for (size_t i = 5; i < bars.size(); ++i)
        bars[i] = Bar(0, 100);
    averages.Calculate(bars, 0);
    // The divisor is the number of bars with a time, not the window length. At index 5 the window
    // holds 2, 3, 4, 5 and one bar without time: 14 / 4 = 3.5. At index 9 none of its five bars
    // has a time, so the 5 before it is repeated.
    EXPECT_EQ(averages.Values(0), (std::vector<float>{0, 0, 0, 0, 3, 3.5f, 4, 4.5f, 5, 5}));

    // A window of bars without time at the very start reads 0.
    MovingAverages first({1}, MovingAverages::Source::Close);
    // There is no earlier value to repeat here, unlike at index 9 above.
    first.Calculate({Bar(0, 7)}, 0);
    EXPECT_EQ(first.At(0, 0), 0.0f);
}

TEST(MovingAverages, SumInSinglePrecision)
{
    MovingAverages averages({5}, MovingAverages::Source::Close);
    averages.Calculate(Closes({16777216, 1, 1, 1, 1}), 0);
    // Each 1 is lost against 2^24 in a float; a double sum gives 3355444.
    EXPECT_EQ(averages.At(0, 4), 16777216.0f / 5);
    // Floats of this size are 0.25 apart, so the single-precision result is 3355443.25. The two
    // results differ by enough to tell whether the sum was kept in a double.
    EXPECT_NE(averages.At(0, 4), static_cast<float>(16777220.0 / 5));
}

TEST(MovingAverages, OfTheVolume)
{
    MovingAverages averages({2}, MovingAverages::Source::Volume);
    averages.Calculate({Bar(1, 1, 10), Bar(2, 1, 31)}, 0);
    // (10 + 31) / 2 keeps its half; an integer division of the volumes would give 20.
    EXPECT_EQ(averages.At(0, 1), 20.5f);
}

// After a load, the bars ticks open are averaged in place (the values are
// not moved to a larger block at a tick) and as a fresh calculation would.
TEST(MovingAverages, BarsOpenedAfterALoadAreAppendedInPlace)
{
    std::vector<KLineBar> bars;
    for (int i = 0; i < 700; ++i)
        bars.push_back(Bar(i + 1, 10 + i % 13, static_cast<uint32_t>(i % 7)));
    MovingAverages averages({5, 20}, MovingAverages::Source::Close);
    averages.Calculate(bars, 0);
    // The addresses are taken after the full calculation. A vector that outgrows its capacity
    // moves to another block, so an unchanged address shows that room for the later bars was
    // already there.
    const std::array<const float*, 2> storage{averages.Values(0).data(), averages.Values(1).data()};
    for (int tick = 0; tick < 20; ++tick) {
        bars.push_back(Bar(static_cast<int64_t>(bars.size()) + 1, 30 + tick));
        // Passing only the last index takes the incremental path, the one a tick uses; passing 0
        // would hide a mistake in it.
        averages.Calculate(bars, bars.size() - 1);
        EXPECT_EQ(averages.Values(0).data(), storage[0]) << "bar " << bars.size();
        EXPECT_EQ(averages.Values(1).data(), storage[1]) << "bar " << bars.size();
    }
    // The second object has seen no ticks. The comparison is exact, so appending bar by bar must
    // give the very floats of one pass over all 720 bars.
    MovingAverages fresh({5, 20}, MovingAverages::Source::Close);
    fresh.Calculate(bars, 0);
    EXPECT_EQ(averages.Values(0), fresh.Values(0));
    EXPECT_EQ(averages.Values(1), fresh.Values(1));
}

TEST(MovingAverageLegends, TheAveragesOfTheBarWithTheirWindowsAndNothingOutsideTheBars)
{
    MovingAverages averages({2, 3}, MovingAverages::Source::Close);
    averages.Calculate(Closes({1, 2, 4.5}), 0);
    std::array<std::wstring, 2> legends = {L"old", L"old"};

    // Bar 2 of a count of 3 is the newest: (2 + 4.5) / 2 = 3.25 and (1 + 2 + 4.5) / 3 = 2.5.
    EXPECT_TRUE(Views::FillMovingAverageLegends(averages, 2, 3, legends));
    EXPECT_EQ(legends, (std::array<std::wstring, 2>{L"MA2: 3.250", L"MA3: 2.500"}));
    // At bar 0 neither window is full, yet the call succeeds and the earlier texts are replaced by
    // zeros.
    EXPECT_TRUE(Views::FillMovingAverageLegends(averages, 0, 3, legends));
    EXPECT_EQ(legends, (std::array<std::wstring, 2>{L"MA2: 0.000", L"MA3: 0.000"}));

    // Just below the range, exactly the count, and the largest int: each is refused, and the
    // caller's texts stay as they were.
    for (int bar : {-1, 3, INT_MAX}) {
        legends = {L"kept", L"kept"};
        EXPECT_FALSE(Views::FillMovingAverageLegends(averages, bar, 3, legends)) << bar;
        EXPECT_EQ(legends[0], L"kept") << bar;
    }
    // Fewer legends than averages: only those are written.
    std::array<std::wstring, 1> one;
    EXPECT_TRUE(Views::FillMovingAverageLegends(averages, 1, 3, one));
    EXPECT_EQ(one[0], L"MA2: 1.500");
}

// ---- loading

TEST(KLineBarCopy, AppendsOverwritesAndReloadsAShrunkenModel)
{
    // The map is ordered by time, so the copy's indices run from the oldest bar to the newest.
    std::map<int64_t, KLineBar> model{{1, Bar(1, 10)}, {2, Bar(2, 11)}, {3, Bar(3, 12)}};
    Views::KLineBarCopy copy;
    // Reset and Refresh return the index of the first bar that may differ, which is what the
    // averages and the volume maximum take as their starting point.
    EXPECT_EQ(copy.Reset(model), 0u);
    EXPECT_EQ(copy.Size(), 3u);
    EXPECT_EQ(copy.barCountSeen, 3);

    // Unchanged: the newest bar is taken again.
    EXPECT_EQ(copy.Refresh(model), 2u);

    // In place: the newest bar changed.
    model[3].close = 13;
    EXPECT_EQ(copy.Refresh(model), 2u);
    EXPECT_EQ(copy.Bars().back().close, 13);
    EXPECT_EQ(copy.Size(), 3u);

    // Grown: the newest held bar changed too before a new one opened.
    model[3].close = 14;
    model[4] = Bar(4, 15);
    model[5] = Bar(5, 16);
    // The result is 2, not 3: the bar that was newest may have taken a last trade before the next
    // one opened. Starting at the first added bar would leave the old close of 13 in the copy.
    EXPECT_EQ(copy.Refresh(model), 2u);
    ASSERT_EQ(copy.Size(), 5u);
    EXPECT_EQ(copy.Bars()[2].close, 14);
    EXPECT_EQ(copy.Bars()[4].close, 16);
    EXPECT_EQ(copy.barCountSeen, 5);

    // Another period emptied the model and one bar came back.
    model = {{100, Bar(100, 1)}};
    // The model now has fewer bars than the copy, so no held index can be relied on and the copy
    // starts over from 0.
    EXPECT_EQ(copy.Refresh(model), 0u);
    ASSERT_EQ(copy.Size(), 1u);
    EXPECT_EQ(copy.Bars()[0].time, 100);
    EXPECT_EQ(copy.barCountSeen, 1);

    model.clear();
    // Going from one bar to none is a change and still reports 0. Only the next call, from empty
    // to empty, returns kNothingChanged, so callers must test for that value before using the
    // result as an index.
    EXPECT_EQ(copy.Refresh(model), 0u);
    EXPECT_EQ(copy.Size(), 0u);
    EXPECT_EQ(copy.Refresh(model), Views::KLineBarCopy::kNothingChanged);
    EXPECT_EQ(copy.At(0), nullptr);
}

TEST(KLineBarCopy, ACommoditysBarsChangedFurtherBackAreCopiedAfresh)
{
    Core::CommodityData commodity;
    commodity.SetBarPeriod(86400);
    for (int64_t day = 1; day <= 4; ++day)
        commodity.PutBar(Bar(day * 86400, 10 + day));
    Views::KLineBarCopy copy;
    copy.Reset(commodity);

    // This write goes straight to the map and not through PutBar. The copy still picks it up,
    // because the newest bar is taken again at each refresh.
    commodity.bars.rbegin()->second.close = 20;
    EXPECT_EQ(copy.Refresh(commodity), 3u) << "the newest bar";
    EXPECT_EQ(copy.Bars()[3].close, 20);

    KLineBar older = commodity.bars.begin()->second;
    older.close = 5;
    // PutBar on a time already held, behind the newest bar. Neither the count nor the newest bar
    // shows this change, yet Refresh has to answer 0 so that the old close of 11 does not survive.
    commodity.PutBar(older);
    EXPECT_EQ(copy.Refresh(commodity), 0u);
    EXPECT_EQ(copy.Bars()[0].close, 5);
    EXPECT_EQ(copy.Size(), 4u);
}

TEST(KLineBarCopy, TheVolumeMaximumIsAtLeastTen)
{
    // The floor of 10 also covers an empty series, so a scale divided by this value never divides
    // by zero.
    EXPECT_EQ(Views::KLineGeometry::MaxVolume({}), 10);
    EXPECT_EQ(Views::KLineGeometry::MaxVolume({Bar(1, 1, 0), Bar(2, 1, 3)}), 10);
    EXPECT_EQ(Views::KLineGeometry::MaxVolume({Bar(1, 1, 25), Bar(2, 1, 3)}), 25);
}

// A change of a commodity's daily bars after a first load, and the top of
// the volume scale the copy's maximum must then equal: that of a scan of
// every bar. `mostRead` bounds the bars the update may read.
struct VolumeChange {
    const char* name;
    std::vector<uint32_t> volumes;  // of the daily bars loaded first
    // Runs on the commodity after the copy and the maximum have taken the first load, so it stands
    // for what arrives between two refreshes.
    std::function<void(Core::CommodityData&)> change;
    uint64_t mostRead;
};

// The map is ordered by time, so its last entry is the newest bar. There must be at least one bar;
// OpenBar tests for that before calling.
Core::KLineBar& Newest(Core::CommodityData& commodity)
{
    return commodity.bars.rbegin()->second;
}

// The first bar gets 86400 and not 0, since 0 would mean a bar without time. Later ones follow a
// day apart, so each call adds an entry and never overwrites one.
void OpenBar(Core::CommodityData& commodity, uint32_t volume)
{
    const int64_t time = commodity.bars.empty() ? 86400 : Newest(commodity).time + 86400;
    commodity.PutBar(Bar(time, 10, volume));
}

// GoogleTest finds this by its name and argument type and prints the case's name on a failure, in
// place of the raw bytes of the struct.
void PrintTo(const VolumeChange& change, std::ostream* out)
{
    *out << change.name;
}

class VolumeMaximumTest : public ::testing::TestWithParam<VolumeChange> {};

TEST_P(VolumeMaximumTest, EqualsAScanOfEveryBarAndReadsOnlyWhatChanged)
{
    const VolumeChange& test = GetParam();
    Core::CommodityData commodity;
    commodity.SetBarPeriod(86400);
    for (uint32_t volume : test.volumes)
        OpenBar(commodity, volume);
    Views::KLineBarCopy copy;
    Views::VolumeMaximum maximum;
    maximum.Update(copy.Bars(), copy.Reset(commodity));
    // Stops here if the first load is already wrong, as the checks after the change would then say
    // nothing about the update.
    ASSERT_EQ(maximum.Value(), Views::KLineGeometry::MaxVolume(copy.Bars()));

    test.change(commodity);
    // barsRead keeps growing over the object's life, so only the difference across the update can
    // be held against the bound.
    const uint64_t readBefore = maximum.barsRead;
    const size_t firstChanged = copy.Refresh(commodity);
    ASSERT_NE(firstChanged, Views::KLineBarCopy::kNothingChanged);
    // Update returns the new maximum, and Value must give the same afterwards.
    EXPECT_EQ(maximum.Update(copy.Bars(), firstChanged), Views::KLineGeometry::MaxVolume(copy.Bars()));
    EXPECT_EQ(maximum.Value(), Views::KLineGeometry::MaxVolume(copy.Bars()));
    EXPECT_LE(maximum.barsRead - readBefore, test.mostRead);

    // A tick after the change: the maximum still follows.
    Newest(commodity).volume += 1000;
    maximum.Update(copy.Bars(), copy.Refresh(commodity));
    EXPECT_EQ(maximum.Value(), Views::KLineGeometry::MaxVolume(copy.Bars()));
}

// The read bounds carry the point of these cases. Lowering the newest bar from 120 to 2 must give
// 90 after reading one bar, so the maximum of the bars before the newest has to be remembered, not
// searched for. An opened bar allows two reads: the former newest bar and the new one.
INSTANTIATE_TEST_SUITE_P(
    Ticks, VolumeMaximumTest,
    ::testing::Values(
        VolumeChange{"a tick raises the newest bar above the others", {5, 40, 7, 90, 3, 60},
                     [](Core::CommodityData& c) { Newest(c).volume = 300; }, 1},
        VolumeChange{"a tick lowers the newest bar, the largest", {5, 40, 7, 90, 3, 120},
                     [](Core::CommodityData& c) { Newest(c).volume = 2; }, 1},
        VolumeChange{"a tick opens a bar", {5, 40, 7, 90, 3, 120},
                     [](Core::CommodityData& c) { OpenBar(c, 1); }, 2},
        VolumeChange{"a tick opens a bar larger than the others", {5, 40, 7, 90, 3, 120},
                     [](Core::CommodityData& c) { OpenBar(c, 500); }, 2},
        VolumeChange{"the newest bar lowered as bars open after it", {5, 40, 7, 90, 3, 120},
                     [](Core::CommodityData& c) {
                         // The former maximum of 120 drops to 4 and two more bars open before the
                         // next refresh. The answer is 90 from further back, while the changed
                         // bars are just three: this one and the two opened.
                         Newest(c).volume = 4;
                         OpenBar(c, 6);
                         OpenBar(c, 8);
                     },
                     4},
        VolumeChange{"the largest bar rewritten further back", {5, 40, 7, 300, 3, 120},
                     [](Core::CommodityData& c) {
                         // Index 3 holds the 300. Rewritten to 1 it leaves 120 as the maximum, and
                         // since the change lies behind the newest bar, all six bars may be read.
                         Core::KLineBar rewritten = std::next(c.bars.begin(), 3)->second;
                         rewritten.volume = 1;
                         c.PutBar(rewritten);
                     },
                     6},
        VolumeChange{"another period's bars, fewer and smaller", {5, 40, 7, 300, 3, 120},
                     [](Core::CommodityData& c) {
                         // The case counts on the change of period dropping the daily bars: with
                         // 30 and 20 left, the maximum falls from 300 to 30 within two reads.
                         c.SetBarPeriod(3600);
                         c.PutBar(Bar(3600, 10, 30));
                         c.PutBar(Bar(7200, 10, 20));
                     },
                     2},
        VolumeChange{"a new day's bars, as many and smaller", {5, 40, 300},
                     [](Core::CommodityData& c) {
                         // Three bars give way to three others, so comparing counts would miss it.
                         // The volumes are 10, 11 and 12, and the maximum must fall from 300 to
                         // 12.
                         c.ClearBars();
                         for (int64_t day = 10; day < 13; ++day)
                             c.PutBar(Bar(day * 86400, 10, static_cast<uint32_t>(day)));
                     },
                     3},
        VolumeChange{"the bars emptied and one small bar back", {5, 40, 300},
                     [](Core::CommodityData& c) {
                         // The one bar of volume 3 is below the floor, so the maximum ends at 10
                         // and not at 3.
                         c.ClearBars();
                         c.PutBar(Bar(86400, 10, 3));
                     },
                     1}),
    [](const ::testing::TestParamInfo<VolumeChange>& info) { return "Case" + std::to_string(info.index); });

// ---- geometry

TEST(KLineGeometry, PriceRangeOfTheVisibleBarsWithAMarginOfOne)
{
    using Views::KLineGeometry;
    // The third bar has no time; if it were counted, its price of 50 would push the top of the
    // range to 51.
    std::vector<KLineBar> bars{Bar(1, 5), Bar(2, 10), Bar(0, 50), Bar(3, 12)};
    bars[1].low = 9;
    bars[3].high = 14;
    // The first visible bar, 10, lies past the four present, so the span is empty and the range
    // falls back to 0 to 1, which keeps its height above zero.
    const Views::PriceRange none = KLineGeometry::RangeOf(bars, KLineGeometry::Visible(bars.size(), 10, 5));
    EXPECT_EQ(none.low, 0.0);
    EXPECT_EQ(none.high, 1.0);
    // From bar 1 on, the lowest low is 9 and the highest high 14; the margin of one gives 8 to 15.
    // Bar 0, at 5, is out of view.
    const Views::PriceRange some = KLineGeometry::RangeOf(bars, KLineGeometry::Visible(bars.size(), 1, 100000000));
    EXPECT_EQ(some.low, 8.0);
    EXPECT_EQ(some.high, 15.0);

    // The box is left, top, right, bottom, with y growing downwards: the high of the range lands
    // on 20 and the low on 120. 11.5 is half of the way from 8 to 15, hence 70, and PriceAt turns
    // that back.
    const KLineGeometry geometry(Views::PlotBox{0, 20, 100, 120}, Views::BarSlots(0, 0, 10.0f), 9.0f);
    EXPECT_EQ(geometry.PriceY(8.0, some), 120);
    EXPECT_EQ(geometry.PriceY(15.0, some), 20);
    EXPECT_EQ(geometry.PriceY(11.5, some), 70);
    EXPECT_DOUBLE_EQ(geometry.PriceAt(70, some), 11.5);
}

TEST(KLineGeometry, VisibleSpanCountsOnlyTheBarsPresent)
{
    using Views::KLineGeometry;
    // The request for a hundred million bars is cut to the three that exist, so the end can be
    // used as a loop bound over the bars.
    const Views::VisibleSpan zoomedOut = KLineGeometry::Visible(3, 0, 100000000);
    EXPECT_EQ(zoomedOut.first, 0u);
    EXPECT_EQ(zoomedOut.end, 3u);
    EXPECT_TRUE(KLineGeometry::Visible(3, 0, 0).Empty());
    EXPECT_TRUE(KLineGeometry::Visible(3, 3, 10).Empty());
    // A negative first bar gives an empty span; turned into an unsigned index it would point far
    // outside the bars.
    EXPECT_TRUE(KLineGeometry::Visible(3, -1, 10).Empty());
    // 90 + 85 would end at 175; the span stops at the 100 bars present.
    const Views::VisibleSpan tail = KLineGeometry::Visible(100, 90, 85);
    EXPECT_EQ(tail.first, 90u);
    EXPECT_EQ(tail.end, 100u);
}

// The slots drawn: the whole ones and a partial one at the plot's right
// edge; never fewer than the container's visible slots.
TEST(KLineGeometry, TheSlotsDrawnTakeThePartialOneAtTheRightEdge)
{
    const struct {
        int plotWidth;
        float barWidth;
        int firstBar;
        int visibleBars;
        // The plot width divided by the bar width and rounded up, but at least visibleBars: 1225 /
        // 44 is 27.8, so 28 slots, while 100 / 11 would need only 10 and the 200 visible slots
        // win.
        int drawn;
    } cases[] = {
        {940, 11.0f, 0, 85, 86},      // 5 pixels left over
        {945, 11.0f, 95, 85, 86},     // 10 pixels left over, scrolled back
        {935, 11.0f, 0, 85, 85},      // no partial slot
        {1225, 44.0f, 3, 27, 28},
        {100, 11.0f, 0, 200, 200},    // more visible slots than the plot holds
        {0, 11.0f, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const Views::KLineGeometry geometry(Views::PlotBox{0, 20, c.plotWidth, 300},
                                            Views::BarSlots(0, c.firstBar, c.barWidth), c.barWidth / 1.1f);
        EXPECT_EQ(geometry.SlotsDrawn(c.visibleBars), c.drawn) << c.plotWidth << " at " << c.barWidth;
        // A thousand bars are more than any row needs, so the span's length is the slot count
        // itself and not a cut by the series.
        const Views::VisibleSpan span = geometry.DrawnSpan(1000, c.visibleBars);
        EXPECT_EQ(span.end - span.first, static_cast<size_t>(c.drawn)) << c.plotWidth << " at " << c.barWidth;
    }
    const Views::KLineGeometry tail(Views::PlotBox{0, 20, 945, 300}, Views::BarSlots(0, 95, 11.0f), 10.0f);
    // 86 slots from bar 95 would end at 181; with 150 bars the span ends there, although the plot
    // still has room.
    const Views::VisibleSpan span = tail.DrawnSpan(150, 85);
    EXPECT_EQ(span.first, 95u);
    EXPECT_EQ(span.end, 150u);
}

TEST(KLineGeometry, CandlesOfEightyFiveSlotsInEightHundredFiftyPixels)
{
    using Views::KLineGeometry;
    // The body is the slot divided by 1.1: 850 / 93.5 is 10 / 1.1, about 9.09.
    const float body = KLineGeometry::BodyWidthFor(10.0f);
    EXPECT_FLOAT_EQ(body, 850 / 93.5f);
    const KLineGeometry geometry(Views::PlotBox{0, 0, 850, 100}, Views::BarSlots(0, 0, 10.0f), body);
    EXPECT_EQ(geometry.SlotWidth(), 10.0f);
    // Nine pixels wide, centred on the slot's centre: the wick's x.
    int left = 0, right = 0;
    // The right edge is exclusive: pixels 1 to 9 are nine wide and have slot 0's centre, 5, in the
    // middle.
    geometry.BodyEdges(0, left, right);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 10);
    geometry.BodyEdges(1, left, right);
    EXPECT_EQ(left, 11);
    EXPECT_EQ(right, 20);
    EXPECT_EQ(geometry.SlotCentre(4), 45);
    // The average from bar 4 to bar 5 joins the centres of their slots.
    EXPECT_EQ(geometry.SegmentStart(5), 45);
    // One past the centre of slot 5, which is 55: a line that leaves out its end point, as GDI's
    // lines do, still covers 55.
    EXPECT_EQ(geometry.SegmentEnd(5), 56);
}

TEST(KLineGeometry, RisingFallingAndFlatCandles)
{
    const Views::KLineGeometry geometry(Views::PlotBox{0, 0, 100, 100}, Views::BarSlots(0, 0, 10.0f), 9.0f);
    // A range of 100 on 100 pixels makes y equal to 100 minus the price, so the expected values
    // can be read off the prices.
    const Views::PriceRange range{0, 100};
    KLineBar bar = Bar(1, 0);
    bar.open = 40, bar.close = 60, bar.high = 70, bar.low = 30;
    // The close of 60 lies at y 40 and the open of 40 at y 60. The left edge is slot 2's centre,
    // 25, less 4.
    Views::Candle rising = geometry.CandleAt(2, bar, range);
    EXPECT_TRUE(rising.rising);
    EXPECT_FALSE(rising.flat);
    EXPECT_EQ(rising.top, 40);
    EXPECT_EQ(rising.bottom, 60);
    EXPECT_EQ(rising.highY, 30);
    EXPECT_EQ(rising.lowY, 70);
    EXPECT_EQ(rising.left, 21);
    EXPECT_EQ(rising.wickX, geometry.SlotCentre(2));

    // Only the direction changes. Top and bottom stay ordered whichever of open and close is
    // higher, so drawing code need not sort them.
    std::swap(bar.open, bar.close);
    Views::Candle falling = geometry.CandleAt(2, bar, range);
    EXPECT_FALSE(falling.rising);
    EXPECT_EQ(falling.top, 40);
    EXPECT_EQ(falling.bottom, 60);

    // An unchanged price counts as rising and as flat, so code that treats flat candles
    // differently must look at flat and not just at rising.
    bar.close = bar.open;
    Views::Candle flat = geometry.CandleAt(2, bar, range);
    EXPECT_TRUE(flat.rising);
    EXPECT_TRUE(flat.flat);
}

TEST(KLineGeometry, VolumeScale)
{
    const Views::KLineGeometry geometry(Views::PlotBox{0, 0, 100, 105}, Views::BarSlots(0, 0, 10.0f), 9.0f);
    // All-zero volumes: a scale from 0 to 10.
    const int maxVolume = Views::KLineGeometry::MaxVolume({Bar(1, 1, 0), Bar(2, 1, 0)});
    EXPECT_EQ(geometry.VolumeAt(0, maxVolume), 10);
    EXPECT_EQ(geometry.VolumeAt(100, maxVolume), 0);
    // The base line is at y 100, five pixels above the plot's bottom of 105, and the scale of 10
    // spans those 100 pixels, ten per unit.
    EXPECT_EQ(geometry.VolumeTop(0, maxVolume), 100);
    EXPECT_EQ(geometry.VolumeTop(5, maxVolume), 50);
    EXPECT_EQ(geometry.VolumeY(10.0f, maxVolume), 0);
    // The position would be about -4e10, which no int can hold. C++ leaves such a conversion
    // undefined, so the result has to be limited before it, here to INT_MIN.
    EXPECT_EQ(geometry.VolumeY(4.0e9f, maxVolume), INT_MIN);
}

TEST(BarColumns, MergeTheBarsOfOnePixelColumn)
{
    Views::BarColumns columns;
    std::vector<std::vector<int>> drawn;
    // Stores each finished column as plain numbers, so that the count and the order of the draw
    // calls are compared too.
    auto draw = [&](const Views::BarColumns::Column& c) { drawn.push_back({c.x, c.top, c.bottom, c.rising ? 1 : 0}); };
    columns.Add(0, 10, 20, true, draw);
    // The top is given below the bottom here. The merged column still runs from 5 to 20, the
    // smallest and the largest of the values added.
    columns.Add(0, 15, 5, false, draw);
    columns.Add(0, 12, 13, true, draw);
    EXPECT_TRUE(drawn.empty());
    // A different x is what completes the column before it; until then nothing is drawn.
    columns.Add(1, 30, 40, false, draw);
    // The last column has no successor to push it out, so it needs this call. A second Flush finds
    // nothing left and must not draw it twice.
    columns.Flush(draw);
    columns.Flush(draw);
    EXPECT_EQ(drawn, (std::vector<std::vector<int>>{{0, 5, 20, 1}, {1, 30, 40, 0}}));
}

// ---- data panel

struct PanelCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    KLineBar bar;
    // When false, the texts are made with a null previous bar, as for the first bar of a series,
    // and `previous` is ignored.
    bool withPrevious;
    KLineBar previous;
    // Chooses the form of the date: 86400 gives year, month and day, while 60 and 300 give day,
    // hour and minute.
    int64_t period;
    // The divisor of the turnover: 9999 of 1e6 reads 1.00%, and 0 reads as a dash.
    double totalQuantity;
    Views::DataPanelTexts::Field field;
    std::string text;
    // An index into the colour table. In these cases prices above the reference take 5, below it
    // 7, equal to it 8, and a missing value 12.
    int colour;
};

KLineBar PanelBar(int64_t time, double open, double high, double low, double close, uint32_t volume, double amount,
                  double ratio)
{
    KLineBar bar;
    bar.time = time;
    bar.open = open, bar.high = high, bar.low = low, bar.close = close;
    bar.volume = volume, bar.amount = amount, bar.changeRatio = ratio;
    return bar;
}

constexpr int64_t kWednesday = 1490140800;        // 2017-03-22 00:00 UTC
constexpr int64_t kWednesdayMorning = 1490175000;  // 2017-03-22 09:30 UTC
constexpr int64_t kSundayMorning = 1488706200;     // 2017-03-05 09:30 UTC

// Chosen so that one bar covers three colours against the previous close of 12.00: the open is
// below it, the high above, the close equal. The amplitude is (14.00 - 10.99) / 12.00 = 25.08%.
const KLineBar kDay = PanelBar(kWednesday, 11.22, 14.00, 10.99, 12.00, 9999, 5860, -0.005);
const KLineBar kBefore = PanelBar(kWednesday - 86400, 11, 12, 10, 12.00, 100, 1, 0);

using F = Views::DataPanelTexts;

class DataPanelTextsTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(DataPanelTextsTest, Field)
{
    const PanelCase& c = GetParam();
    // The pointer leads into the test parameter, which outlives the call. Without a previous bar
    // the prices are compared with the bar's own open: 12.00 against 11.22 counts as a rise, and
    // the open itself as equal.
    const Views::DataPanelTexts texts =
        Views::DataPanelTexts::For(c.bar, c.withPrevious ? &c.previous : nullptr, c.period, c.totalQuantity);
    const Views::DataPanelField& field = texts.fields[c.field];
    EXPECT_EQ(pando::Utility::WideToUtf8(field.text), c.text);
    EXPECT_EQ(field.colour, c.colour);
}

// Takes the bar by value, so the shared constants stay as they are. The plain function pointer
// accepts only lambdas that capture nothing.
KLineBar With(KLineBar bar, void (*change)(KLineBar&))
{
    change(bar);
    return bar;
}

// Amounts and volumes change their form at ten thousand: 9999 is written out, while 12345 becomes
// 1.2 with the unit. A fall of 0.005 reads 0.50% without a sign, so only its colour, 6, tells the
// direction. A zero price or a zero reference close gives a dash instead of a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataPanelTextsTest,
    ::testing::Values(
        PanelCase{"DailyDate", kDay, true, kBefore, 86400, 1e6, F::Date, "170322/三", 8},
        PanelCase{"MinuteDate", With(kDay, [](KLineBar& b) { b.time = kWednesdayMorning; }), true, kBefore, 60, 1e6,
                  F::Date, "220930/三", 8},
        PanelCase{"BlankPaddedDay", With(kDay, [](KLineBar& b) { b.time = kSundayMorning; }), true, kBefore, 300, 1e6,
                  F::Date, " 50930/日", 8},
        PanelCase{"OpenBelowPreviousClose", kDay, true, kBefore, 86400, 1e6, F::Open, "11.22", 7},
        PanelCase{"HighAbove", kDay, true, kBefore, 86400, 1e6, F::High, "14.00", 5},
        PanelCase{"CloseEqual", kDay, true, kBefore, 86400, 1e6, F::Close, "12.00", 8},
        PanelCase{"FirstBarAgainstItsOpen", kDay, false, kBefore, 86400, 1e6, F::Close, "12.00", 5},
        PanelCase{"FirstBarOpenFlat", kDay, false, kBefore, 86400, 1e6, F::Open, "11.22", 8},
        PanelCase{"MissingPrice", With(kDay, [](KLineBar& b) { b.low = 0; }), true, kBefore, 86400, 1e6, F::Low, "-",
                  12},
        PanelCase{"SmallVolume", kDay, true, kBefore, 86400, 1e6, F::Volume, "9999", 5},
        PanelCase{"VolumeInTenThousands", With(kDay, [](KLineBar& b) { b.volume = 12345; }), true, kBefore, 86400,
                  1e6, F::Volume, "1.2万", 5},
        // The quotient is taken in float: 1.05f and 1.45f lie just below
        // and just above their decimals.
        PanelCase{"VolumeQuotientInFloatDown", With(kDay, [](KLineBar& b) { b.volume = 10500; }), true, kBefore, 86400,
                  1e6, F::Volume, "1.0万", 5},
        PanelCase{"VolumeQuotientInFloatUp", With(kDay, [](KLineBar& b) { b.volume = 14500; }), true, kBefore, 86400,
                  1e6, F::Volume, "1.5万", 5},
        PanelCase{"FallingBarVolume", With(kDay, [](KLineBar& b) { b.close = 11; }), true, kBefore, 86400, 1e6,
                  F::Volume, "9999", 6},
        PanelCase{"FlatBarVolume", With(kDay, [](KLineBar& b) { b.close = b.open; }), true, kBefore, 86400, 1e6,
                  F::Volume, "9999", 11},
        PanelCase{"AmountInTenThousands", With(kDay, [](KLineBar& b) { b.amount = 58600; }), true, kBefore, 86400,
                  1e6, F::Amount, "5.9万", 5},
        PanelCase{"SmallAmount", kDay, true, kBefore, 86400, 1e6, F::Amount, "5860.00", 5},
        PanelCase{"FallUnsigned", kDay, true, kBefore, 86400, 1e6, F::Change, "0.50%", 6},
        PanelCase{"RiseChange", With(kDay, [](KLineBar& b) { b.changeRatio = 0.0125; }), true, kBefore, 86400, 1e6,
                  F::Change, "1.25%", 5},
        PanelCase{"Amplitude", kDay, true, kBefore, 86400, 1e6, F::Amplitude, "25.08%", 5},
        PanelCase{"Turnover", kDay, true, kBefore, 86400, 1e6, F::Turnover, "1.00%", 8},
        PanelCase{"NoTotalQuantity", kDay, true, kBefore, 86400, 0, F::Turnover, "-", 12},
        PanelCase{"NoReferencePrice", kDay, true, With(kBefore, [](KLineBar& b) { b.close = 0; }), 86400, 1e6,
                  F::Amplitude, "-", 12}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- period commands

TEST(PeriodCommands, CommandsAndButtonTexts)
{
    using namespace Views::PeriodCommands;
    const struct {
        unsigned command;
        int seconds;
        std::string text;
    } table[] = {{32796, 0, "分时走势"},        {32797, 60, "1分钟"},     {32798, 300, "5分钟"},
                 {32799, 900, "15分钟"},        {32800, 1800, "30分钟"},  {32801, 3600, "60分钟"},
                 {32809, 7200, "120分钟"},      {32802, 86400, "日线"},   {32810, 604800, "周线"},
                 {32811, 2592000, "月线"},      {32813, 7776000, "季线"}, {32814, 31104000, "年线"}};
    for (const auto& row : table) {
        const auto period = ForCommand(row.command);
        // Stops the test on an unknown command, because the lines below look inside the result.
        ASSERT_TRUE(period) << row.command;
        EXPECT_EQ(period->seconds, row.seconds) << row.command;
        EXPECT_EQ(pando::Utility::WideToUtf8(period->text), row.text) << row.command;
        // The time-share row has 0 seconds and is no bar period, so the lookup by seconds is left
        // out for it.
        if (row.seconds > 0) {
            EXPECT_EQ(pando::Utility::WideToUtf8(ButtonText(row.seconds)), row.text) << row.seconds;
        }
    }
    // 32812 lies between the monthly and the quarterly command, so testing for a range of numbers
    // would wrongly accept it.
    EXPECT_FALSE(ForCommand(32812));
    EXPECT_FALSE(ForCommand(1235));
    EXPECT_EQ(ButtonText(172800), L"");
    // Ten minutes has a button text although no row of the table leads to it, so the two lookups
    // do not cover the same periods.
    EXPECT_EQ(pando::Utility::WideToUtf8(ButtonText(600)), "10分钟");
}

}  // namespace
