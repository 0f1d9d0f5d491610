// The incremental recalculation of every indicator against a whole
// calculation, bit for bit, through the changes a bar series goes through:
// appends, a tick on the newest bar, a new bar, a change further back, a
// shorter series and another series altogether. And the bar map source's
// report of the first changed bar.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "LineChecks.h"
#include "TestBars.h"
#include "views/indicators/BarMapSource.h"
#include "views/indicators/IncrementalIndicator.h"

namespace IndicatorTests {
namespace {

using Series = std::vector<PriceBar>;
// The step tests place bar counts and changes relative to this spacing, so they follow it if it
// changes. It is read from the MACD instantiation and used for all nine calculations.
constexpr std::size_t kSpacing = vi::IncrementalIndicator<vi::MacdCalculation>::kCheckpointSpacing;

// One change of the series: answers the first bar it changed.
struct Change {
    const char* name;
    // Changes the series in place; the answer goes straight to Update as the first bar to
    // calculate again.
    std::size_t (*apply)(Series& bars);
};

// Needs at least one bar. The high is raised along with the close so that the bar stays
// consistent.
std::size_t Tick(Series& bars)
{
    PriceBar& newest = bars.back();
    newest.close += 0.03;
    newest.high = std::max(newest.high, newest.close);
    return bars.size() - 1;
}

std::size_t NewBar(Series& bars)
{
    // Copied by value, because push_back may move the bars and leave a reference to the old newest
    // bar dangling.
    const double close = bars.back().close;
    bars.push_back(PriceBar{close, close + 0.02, close - 0.01, close + 0.01});
    return bars.size() - 1;
}

std::size_t AppendFive(Series& bars)
{
    // The old size is the index of the first appended bar: 700 bars become 705 and the answer is
    // 700.
    const std::size_t first = bars.size();
    for (const PriceBar& bar : VariedBars(5)) {
        bars.push_back(bar);
    }
    return first;
}

std::size_t ChangeFurtherBack(Series& bars)
{
    // In the run over kChanges the series has 706 bars here, so bar 706 / 2 + 3 = 356 changes.
    const std::size_t changed = bars.size() / 2 + 3;  // not on a checkpoint
    bars[changed].close -= 0.5;
    bars[changed].low = std::min(bars[changed].low, bars[changed].close);
    return changed;
}

std::size_t ChangeOnACheckpoint(Series& bars)
{
    // Needs more than 2 * kSpacing bars. Only the high changes, so a calculation that ignores
    // highs must still come out equal.
    bars[2 * kSpacing].high += 0.25;
    return 2 * kSpacing;
}

std::size_t DropNewest(Series& bars)
{
    // No remaining bar changes, so the answer is the new size, one past the last bar: 706 bars
    // become 666 and the answer is 666. With fewer than 40 bars the unsigned subtraction would
    // wrap.
    bars.resize(bars.size() - 40);
    return bars.size();
}

std::size_t Replace(Series& bars)
{
    bars = ConstantCloses(7.5, 300);
    // Nothing of the old series may be reused, so calculation has to start at bar 0.
    return 0;
}

// The order matters: the changes act on one series and one indicator, each on what the one before
// left. The lengths run 700, 705, 705, 706, 706, 706, 706, 666, 667, then the replacement series
// and five bars more.
constexpr Change kChanges[] = {
    {"append five", AppendFive},        {"tick", Tick},
    {"new bar", NewBar},                {"tick on the new bar", Tick},
    {"change further back", ChangeFurtherBack}, {"change on a checkpoint", ChangeOnACheckpoint},
    {"drop the newest", DropNewest},    {"new bar after the drop", NewBar},
    {"another series", Replace},        {"append to it", AppendFive},
};

template <class Calculation>
class IncrementalIndicatorTest : public ::testing::Test {};

using AllNine = ::testing::Types<vi::MacdCalculation, vi::KdjCalculation, vi::RsiCalculation, vi::DmiCalculation,
                                 vi::ArBrCalculation, vi::CrCalculation, vi::BollCalculation, vi::BiasCalculation,
                                 vi::CciCalculation>;
// Every TYPED_TEST below runs once for each listed calculation, with TypeParam naming it.
TYPED_TEST_SUITE(IncrementalIndicatorTest, AllNine);

// The reference result: it starts from empty lines at every call, so no state of an incremental
// run can reach it.
template <class Calculation>
Lines Whole(const Series& bars)
{
    typename Calculation::Lines lines;
    vi::CalculateWhole<Calculation>(bars, {}, lines);
    return AsLines(lines);
}

TYPED_TEST(IncrementalIndicatorTest, EveryChangeGivesTheWholeCalculationsValues)
{
    Series bars = VariedBars(700);
    vi::IncrementalIndicator<TypeParam> indicator;
    indicator.Update(bars, 0);
    // Stops here if the first full update is already wrong, since every later comparison builds on
    // it.
    ASSERT_TRUE(SameLines(AsLines(indicator.Values()), Whole<TypeParam>(bars)));
    for (const Change& change : kChanges) {
        const std::size_t first = change.apply(bars);
        indicator.Update(bars, first);
        // EXPECT lets the remaining changes run, but the same indicator goes on, so one wrong
        // update can also make later changes fail. The first name reported is the one to look at.
        EXPECT_TRUE(SameLines(AsLines(indicator.Values()), Whole<TypeParam>(bars))) << "after: " << change.name;
    }
}

TYPED_TEST(IncrementalIndicatorTest, SeriesEndingOnACheckpointAndEmptySeries)
{
    // The series ends exactly where a spacing ends, so the bar added next has index 2 * kSpacing
    // and is the first after that boundary.
    Series bars = VariedBars(2 * kSpacing);
    vi::IncrementalIndicator<TypeParam> indicator;
    indicator.Update(bars, 0);
    NewBar(bars);
    indicator.Update(bars, bars.size() - 1);
    EXPECT_TRUE(SameLines(AsLines(indicator.Values()), Whole<TypeParam>(bars)));

    bars.clear();
    // First changed bar and size are both 0 here; the indicator must drop all its values and still
    // be usable for the refill below.
    indicator.Update(bars, 0);
    EXPECT_TRUE(SameLines(AsLines(indicator.Values()), Whole<TypeParam>(bars)));
    bars = VariedBars(30);
    indicator.Update(bars, 0);
    EXPECT_TRUE(SameLines(AsLines(indicator.Values()), Whole<TypeParam>(bars)));
}

// Where each line's values are stored.
template <class Lines>
std::vector<const double*> StorageOf(const Lines& lines)
{
    // Equal data pointers before and after an update show that no line's vector was reallocated.
    std::vector<const double*> storage;
    // All() is not const; nothing is written through it here.
    for (const std::vector<double>* line : const_cast<Lines&>(lines).All()) {
        storage.push_back(line->data());
    }
    return storage;
}

// The first bars opened after a whole calculation over a long series do not
// move the lines to larger blocks (a copy of every value at a tick).
TYPED_TEST(IncrementalIndicatorTest, BarsOpenedAfterAWholeCalculationAreAppendedInPlace)
{
    Series bars = VariedBars(700);
    vi::IncrementalIndicator<TypeParam> indicator;
    indicator.Update(bars, 0);
    // Taken after the whole calculation, which must leave spare room: a full vector would move at
    // the first appended bar.
    const std::vector<const double*> storage = StorageOf(indicator.Values());
    for (int tick = 0; tick < 20; ++tick) {
        indicator.Update(bars, NewBar(bars));
        EXPECT_EQ(StorageOf(indicator.Values()), storage) << "bar " << bars.size();
    }
    EXPECT_TRUE(SameLines(AsLines(indicator.Values()), Whole<TypeParam>(bars)));
}

// ---- the first changed bar of a bar map

struct Record {
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
};
using RecordMap = std::map<int64_t, Record>;

// Adds the bar or overwrites the one at that time, with the open equal to the close and the high
// and low one away from it.
void Put(RecordMap& map, int64_t time, double close) { map[time] = Record{close, close + 1, close - 1, close}; }

TEST(BarMapSourceTest, RefreshReportsTheFirstChangedBarAndCopiesTheRest)
{
    RecordMap map;
    for (int i = 0; i < 10; ++i) {
        Put(map, 100 * i, 10 + i);
    }
    const vi::BarMapSource<RecordMap> source(map);
    // Kept from step to step, so each expected first bar is relative to the map as the previous
    // step left it.
    std::vector<PriceBar> copy;

    struct Step {
        const char* name;
        void (*change)(RecordMap&);
        // An index in time order. When no remaining bar differs it equals the new size, as in
        // "nothing changed" (10 of 10) and "the newest two gone" (12 bars become 10).
        std::size_t first;
        std::size_t size;
    };
    // The inserted bar at 450 sorts after 0, 100, 200, 300 and 400, so it is bar 5 and all later
    // bars shift by one.
    const Step steps[] = {
        {"first read", [](RecordMap&) {}, 0, 10},
        {"nothing changed", [](RecordMap&) {}, 10, 10},
        {"the newest close", [](RecordMap& m) { m[900].close = 30; }, 9, 10},
        {"a new bar", [](RecordMap& m) { Put(m, 1000, 31); }, 10, 11},
        {"a bar inserted", [](RecordMap& m) { Put(m, 450, 5); }, 5, 12},
        {"an older high", [](RecordMap& m) { m[200].high = 99; }, 2, 12},
        {"zero's sign", [](RecordMap& m) { m[0].open = -0.0; m[0].low = 0.0; }, 0, 12},
        {"the newest two gone", [](RecordMap& m) { m.erase(900); m.erase(1000); }, 10, 10},
        {"all gone", [](RecordMap& m) { m.clear(); }, 0, 0},
    };
    for (const Step& step : steps) {
        step.change(map);
        EXPECT_EQ(source.RefreshBars(copy), step.first) << step.name;
        // A fresh full copy is the reference: bars before the reported index must be right as
        // well, although a refresh has no need to write them.
        std::vector<PriceBar> whole;
        source.CopyBars(whole);
        ASSERT_EQ(copy.size(), step.size) << step.name;
        for (std::size_t i = 0; i < copy.size(); ++i) {
            EXPECT_TRUE(vi::SamePrices(copy[i], whole[i])) << step.name << " bar " << i;
        }
    }
}

}  // namespace
}  // namespace IndicatorTests
