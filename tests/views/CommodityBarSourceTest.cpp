// The providers' view of the current commodity's bars through the changes a
// chart goes through: ticks on the newest bar and new bars (read from the
// newest bar on), and the changes further back that the commodity counts as
// rewrites (read whole). After each, the copy equals the bars, the first bar
// reported changed is not after the first that did, and MACD recalculated
// from it equals its whole calculation bit for bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <functional>
#include <vector>

#include "LineChecks.h"
#include "core/CommodityData.h"
#include "tests/core/SeriesTestCalendar.h"
#include "views/indicators/CommodityBarSource.h"
#include "views/indicators/IncrementalIndicator.h"

namespace IndicatorTests {
namespace {

using Core::CommodityData;
using Core::KLineBar;
using MarketDataTesting::SeriesTestCalendar;
using MarketDataTesting::Utc;
using vi::PriceBar;

// 2024-03-05 is a Tuesday; the sessions run 9:30 to 11:30 and 13:00 to 16:00.
int64_t Minute(int hours, int minutes) { return Utc(2024, 3, 5, hours, minutes); }

KLineBar Bar(int64_t time, double close)
{
    KLineBar bar;
    bar.time = time;
    bar.open = close - 0.02;
    bar.high = close + 0.05;
    bar.low = close - 0.04;
    bar.close = close;
    return bar;
}

class CommodityBarSourceTest : public ::testing::Test {
protected:
    CommodityBarSourceTest() : calendar(Minute(14, 0))
    {
        data.UseCalendar(calendar.calendar);
        data.SetBarPeriod(60);
        // The minutes of the morning and the afternoon up to 14:00, but for
        // 10:00 to 10:04, which nothing has padded yet.
        int i = 0;
        for (int64_t time = Minute(9, 31); time <= Minute(14, 0); time += 60) {
            const bool inSession = time <= Minute(11, 30) || time > Minute(13, 0);
            const bool inGap = time >= Minute(10, 0) && time <= Minute(10, 4);
            if (inSession && !inGap)
                data.PutBar(Bar(time, 10 + 0.01 * (i++ % 37)));
        }
    }

    void Tick(int64_t time, double price)
    {
        calendar.SetNow(time);
        data.AddTick(++sequence, {time, price, 3});
    }

    std::vector<PriceBar> WholeCopy() const
    {
        std::vector<PriceBar> whole;
        vi::KLineBarMapSource(data.bars).CopyBars(whole);
        return whole;
    }

    SeriesTestCalendar calendar;
    CommodityData data;
    uint32_t sequence = 0;
};

std::size_t FirstDifference(const std::vector<PriceBar>& before, const std::vector<PriceBar>& after)
{
    std::size_t i = 0;
    while (i < before.size() && i < after.size() && vi::SamePrices(before[i], after[i]))
        ++i;
    return i;
}

TEST_F(CommodityBarSourceTest, ReadsFromTheNewestBarUnlessTheBarsWereRewritten)
{
    struct Step {
        const char* name;
        std::function<void()> change;
        bool rewrite;
    };
    const Step steps[] = {
        {"a tick on the newest bar", [&] { Tick(Minute(14, 0), 10.5); }, false},
        {"a tick opening a bar", [&] { Tick(Minute(14, 0) + 5, 10.6); }, false},
        {"the same price again", [&] { Tick(Minute(14, 0) + 9, 10.6); }, false},
        {"the gap far back padded", [&] { data.FillMissingBars(); }, true},
        {"a tick after a quiet spell", [&] { Tick(Minute(14, 8) + 1, 10.2); }, false},
        {"the quiet spell padded", [&] { data.FillMissingBars(); }, false},
        {"the newest bar stored again", [&] { data.PutBar(Bar(Minute(14, 9), 10.1)); }, false},
        {"a server bar for the newest", [&] { data.MergeBar(Bar(Minute(14, 9), 10.3)); }, false},
        {"a server bar further back", [&] { data.MergeBar(Bar(Minute(11, 0), 9.9)); }, true},
        {"a bar stored further back", [&] { data.PutBar(Bar(Minute(13, 30), 9.8)); }, true},
        {"a snapshot", [&] { data.ReplaceBars({Bar(Minute(13, 50), 11), Bar(Minute(14, 5), 11.2)}, sequence); }, true},
        {"a tick after it", [&] { Tick(Minute(14, 9) + 30, 11.4); }, false},
        {"another commodity", [&] { data.Reset(); }, true},
        {"its first tick", [&] { Tick(Minute(14, 12), 5); }, false},
        {"its second bar", [&] { Tick(Minute(14, 13) + 1, 5.5); }, false},
    };

    const vi::CommodityBarSource source(data);
    std::vector<PriceBar> copy;
    vi::IncrementalIndicator<vi::MacdCalculation> macd;
    macd.Update(copy, source.RefreshBars(copy));
    for (const Step& step : steps) {
        const std::vector<PriceBar> before = copy;
        const uint64_t rewrites = data.barsRewrites;
        step.change();
        EXPECT_EQ(data.barsRewrites != rewrites, step.rewrite) << step.name;

        const std::size_t first = source.RefreshBars(copy);
        const std::vector<PriceBar> whole = WholeCopy();
        EXPECT_LE(first, FirstDifference(before, whole)) << step.name;
        ASSERT_EQ(copy.size(), whole.size()) << step.name;
        EXPECT_EQ(FirstDifference(copy, whole), whole.size()) << step.name;

        macd.Update(copy, first);
        vi::MacdLines expected;
        vi::CalculateWhole<vi::MacdCalculation>(whole, {}, expected);
        EXPECT_TRUE(SameLines(AsLines(macd.Values()), AsLines(expected))) << step.name;
    }
}

// Readers sharing one source's copy: each is told the first bar changed
// since its own last read, however many reads of others came between, and a
// reader that missed more changes than the source remembers reads whole.
TEST_F(CommodityBarSourceTest, ReadersOfTheSharedCopyEachLearnTheirOwnFirstChange)
{
    const vi::CommodityBarSource source(data);
    struct Reader {
        explicit Reader(int every) : every(every) {}
        int every;  // reads after every this many changes
        vi::BarReader mark;
        std::vector<PriceBar> seen;
        vi::IncrementalIndicator<vi::MacdCalculation> macd;
    };
    Reader readers[] = {Reader(1), Reader(2), Reader(3), Reader(100)};
    auto read = [&](Reader& reader, const std::string& when) -> std::size_t {
        std::size_t first = 0;
        const std::span<const PriceBar> bars = source.Read(reader.mark, first);
        const std::vector<PriceBar> whole = WholeCopy();
        EXPECT_TRUE(std::equal(bars.begin(), bars.end(), whole.begin(), whole.end(), vi::SamePrices)) << when;
        EXPECT_LE(first, FirstDifference(reader.seen, whole)) << when;
        reader.seen = whole;
        reader.macd.Update(bars, first);
        vi::MacdLines expected;
        vi::CalculateWhole<vi::MacdCalculation>(whole, {}, expected);
        EXPECT_TRUE(SameLines(AsLines(reader.macd.Values()), AsLines(expected))) << when;
        return first;
    };
    for (Reader& reader : readers)
        EXPECT_EQ(read(reader, "the first read"), 0u);

    int64_t time = Minute(14, 0);
    for (int change = 1; change <= 70; ++change) {
        if (change % 5 == 0) {
            data.MergeBar(Bar(Minute(11, 0), 9.9 + 0.01 * change));  // further back
        } else {
            time += change % 2 == 0 ? 61 : 7;
            Tick(time, 10 + 0.03 * (change % 7));
        }
        for (Reader& reader : readers) {
            if (change % reader.every == 0)
                read(reader, "change " + std::to_string(change) + ", a reader of every " +
                                 std::to_string(reader.every));
        }
    }
    EXPECT_EQ(read(readers[3], "after 70 changes"), 0u) << "more changes than remembered";
    EXPECT_EQ(read(readers[0], "nothing changed"), WholeCopy().size());
}

TEST_F(CommodityBarSourceTest, ATickIsReadFromTheNewestBarOnly)
{
    const vi::CommodityBarSource source(data);
    std::vector<PriceBar> copy;
    source.CopyBars(copy);
    const std::size_t count = copy.size();

    Tick(Minute(14, 0), 10.45);
    EXPECT_EQ(source.RefreshBars(copy), count - 1);
    EXPECT_EQ(source.RefreshBars(copy), count) << "nothing changed";
    Tick(Minute(14, 1) + 1, 10.5);
    EXPECT_EQ(source.RefreshBars(copy), count) << "only a new bar";
    EXPECT_EQ(copy.size(), count + 1);
}

}  // namespace
}  // namespace IndicatorTests
