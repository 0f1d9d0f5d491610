// The nine indicator providers as the chart window's indicator views use
// them: construction (title, line kinds, scale flags), legends and pens,
// bar counts and values read from the model's bar map, and the fallbacks for
// lines and bars they do not have.

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "LineChecks.h"
#include "TestBars.h"
#include "core/KLineBar.h"
#include "views/indicators/CommodityBarSource.h"
#include "views/providers/ArBrProvider.h"
#include "views/providers/BiasProvider.h"
#include "views/providers/BollProvider.h"
#include "views/providers/CciProvider.h"
#include "views/providers/CrProvider.h"
#include "views/providers/DmiProvider.h"
#include "views/providers/KDJProvider.h"
#include "views/providers/MacdProvider.h"
#include "views/providers/RsiProvider.h"

namespace {

using namespace Views::VirtualViews::DataProviders;
using IndicatorTests::PriceBar;
using Provider = std::unique_ptr<CAnalysisDataProvider>;
using BarMap = std::map<int64_t, Core::KLineBar>;

// Marks a value that does not exist. It is compared exactly, so it must be the same double that
// the providers use.
constexpr double kMissing = 1e20;
// A COLORREF holds blue, green and red from the high byte to the low one: kRise, 0x5634FF, is red
// 255, green 52, blue 86.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kSecondLine = 0x88ECE6;
constexpr COLORREF kThirdLine = 0x954B97;
constexpr COLORREF kFourthLine = 0xD1C77F;
constexpr COLORREF kFifthLine = 0xD3A951;
// Has two uses below: the fourth DMI line, and MACD bars below 0.
constexpr COLORREF kCyan = 0xFEFF5E;
constexpr COLORREF kRise = 0x5634FF;

// The format is a printf pattern for the value, so the number of decimals is part of what is
// checked.
struct Legend {
    std::wstring format;
    COLORREF colour;
};

struct ProviderCase {
    std::string name;
    // Builds a new provider on a given source. The fixture uses it for the provider under test,
    // and the recalculation test again for a reference provider.
    std::function<Provider(const Views::Indicators::BarSource&)> make;
    std::wstring title;
    std::vector<int> lineKinds;
    bool symmetric;
    // What a line of kind 4 holds where it has a gap. This is separate from fallback: KDJ has
    // kMissing here but answers 0 for a bar outside the series, while BOLL answers kMissing for
    // both.
    double baseline;
    std::vector<Legend> legends;
    std::vector<COLORREF> penColours;  // of each line at a bar whose value is not below 0
    double fallback;                   // GetValue for a bar outside the series or a line it lacks
};

void PrintTo(const ProviderCase& provider, std::ostream* out) { *out << provider.name; }

// P appears in no argument, so callers must name it. The lambda's unique_ptr<P> converts to the
// base class pointer.
template <class P>
std::function<Provider(const Views::Indicators::BarSource&)> Maker()
{
    return [](const Views::Indicators::BarSource& bars) { return std::make_unique<P>(bars); };
}

std::vector<ProviderCase> AllProviders()
{
    // In the MACD row the third pen differs from the third legend colour: the legend is fixed,
    // while the pen depends on the sign of the bar's value.
    return {
        {"MACD", Maker<CMacdProvider>(), L"MACD(12,26,9)", {2, 2, 1}, true, 0.0,
         {{L"DIF:%.02f", kWhite}, {L"DEA:%.02f", kSecondLine}, {L"MACD:%.02f", kThirdLine}},
         {kWhite, kSecondLine, kRise}, 0.0},
        {"KDJ", Maker<CKDJProvider>(), L"KDJ(9,3,3)", {4, 4, 4}, false, kMissing,
         {{L"K:%.02f", kWhite}, {L"D:%.02f", kSecondLine}, {L"J:%.02f", kThirdLine}},
         {kWhite, kSecondLine, kThirdLine}, 0.0},
        {"RSI", Maker<CRsiProvider>(), L"RSI(6,12,24)", {2, 2, 2}, false, 0.0,
         {{L"RSI1:%.03f", kWhite}, {L"RSI2:%.03f", kSecondLine}, {L"RSI3:%.03f", kThirdLine}},
         {kWhite, kSecondLine, kThirdLine}, 0.0},
        {"DMI", Maker<CDmiProvider>(), L"DMI(14,6)", {4, 4, 4, 4}, false, 0.0,
         {{L"PDI:%.02f", kWhite}, {L"MDI:%.02f", kSecondLine}, {L"ADX:%.02f", kThirdLine}, {L"ADXR:%.02f", kCyan}},
         {kWhite, kSecondLine, kThirdLine, kCyan}, 0.0},
        {"ARBR", Maker<CArBrProvider>(), L"ARBR(26)", {4, 4}, false, kMissing,
         {{L"AR:%.03f", kWhite}, {L"BR:%.03f", kSecondLine}}, {kWhite, kSecondLine}, 0.0},
        {"CR", Maker<CCrProvider>(), L"CR(26)", {4, 4, 4, 4, 4}, false, kMissing,
         {{L"CR:%.02f", kWhite}, {L"MA1:%.02f", kSecondLine}, {L"MA2:%.02f", kThirdLine},
          {L"MA3:%.02f", kFourthLine}, {L"MA4:%.02f", kFifthLine}},
         {kWhite, kSecondLine, kThirdLine, kFourthLine, kFifthLine}, 0.0},
        {"BOLL", Maker<CBollProvider>(), L"BOLL(20,2)", {4, 4, 4}, false, kMissing,
         {{L"BOLL:%.02f", kWhite}, {L"UPPER:%.02f", kSecondLine}, {L"LOWER:%.02f", kThirdLine}},
         {kWhite, kSecondLine, kThirdLine}, kMissing},
        {"BIAS", Maker<CBiasProvider>(), L"BIAS(6,12,24)", {4, 4, 4}, false, kMissing,
         {{L"BIAS1:%.03f", kWhite}, {L"BIAS2:%.03f", kSecondLine}, {L"BIAS3:%.03f", kThirdLine}},
         {kWhite, kSecondLine, kThirdLine}, kMissing},
        {"CCI", Maker<CCciProvider>(), L"CCI(14)", {4}, false, kMissing, {{L"CCI:%.03f", kWhite}}, {kWhite}, 0.0},
    };
}

void AddBars(BarMap& map, const std::vector<PriceBar>& bars)
{
    // Continues after the newest bar, so a further call always appends. The empty map is handled
    // first because it has no last element to read.
    int64_t time = map.empty() ? 1700000000 : map.rbegin()->first;
    for (const PriceBar& bar : bars) {
        time += 60;
        Core::KLineBar record;
        record.time = time;
        record.open = bar.open;
        record.high = bar.high;
        record.low = bar.low;
        record.close = bar.close;
        map[time] = record;
    }
}

LOGPEN PenOf(HPEN pen)
{
    LOGPEN description{};
    // GetObjectW answers the number of bytes it wrote and 0 for a handle it cannot read. On
    // failure the test goes on with a zeroed description.
    EXPECT_EQ(GetObjectW(pen, sizeof description, &description), static_cast<int>(sizeof description));
    return description;
}

// The length comes from GetCount, which follows the bar map. Bars added since the last calculation
// are therefore included, with the fallback as their value.
std::vector<std::vector<double>> AllValues(CAnalysisDataProvider& provider)
{
    std::vector<std::vector<double>> lines(provider.lineKinds.size());
    for (std::size_t line = 0; line < lines.size(); ++line) {
        provider.GetValues(static_cast<int>(line), 0, provider.GetCount(static_cast<int>(line)), lines[line]);
    }
    return lines;
}

// The order of the members matters: the source reads the bar map and the provider reads the
// source. They are constructed in this order and destroyed in reverse, so the provider never
// outlives what it reads.
class IndicatorProviderTest : public ::testing::TestWithParam<ProviderCase> {
protected:
    BarMap bars;
    Views::Indicators::KLineBarMapSource source{bars};
    Provider provider = GetParam().make(source);
};

TEST_P(IndicatorProviderTest, ConstructionSetsTitleLineKindsAndScaleFlags)
{
    EXPECT_EQ(provider->title, GetParam().title);
    EXPECT_EQ(provider->lineKinds, GetParam().lineKinds);
    EXPECT_EQ(provider->symmetric, GetParam().symmetric);
    // Compared exactly, since a gap is recognised by equality with the baseline.
    EXPECT_EQ(provider->baseline, GetParam().baseline);
}

TEST_P(IndicatorProviderTest, LegendOfEveryLine)
{
    const auto& legends = GetParam().legends;
    for (std::size_t line = 0; line < legends.size(); ++line) {
        // Both outputs are reset for every line, so a GetLegend that leaves them untouched cannot
        // pass with the previous line's answer.
        std::wstring format;
        COLORREF colour = 0;
        provider->GetLegend(static_cast<int>(line), format, colour);
        EXPECT_EQ(format, legends[line].format) << "line " << line;
        EXPECT_EQ(colour, legends[line].colour) << "line " << line;
    }
}

TEST_P(IndicatorProviderTest, SolidOnePixelPenOfEveryLine)
{
    // With a single bar the MACD value is exactly 0, which counts as not below 0; that is why the
    // table expects kRise for its third pen.
    AddBars(bars, IndicatorTests::FromCloses({10}));
    provider->Calculate();
    const auto& colours = GetParam().penColours;
    for (std::size_t line = 0; line < colours.size(); ++line) {
        const LOGPEN pen = PenOf(provider->GetPen(static_cast<int>(line), 0));
        EXPECT_EQ(pen.lopnStyle, static_cast<UINT>(PS_SOLID)) << "line " << line;
        // LOGPEN keeps the width in x of a POINT; y is not used.
        EXPECT_EQ(pen.lopnWidth.x, 1) << "line " << line;
        EXPECT_EQ(pen.lopnColor, colours[line]) << "line " << line;
    }
}

TEST_P(IndicatorProviderTest, LinesThatDoNotExistGetNoPenAndAnEmptyLegend)
{
    // A provider with one line answers it for every line number.
    const bool oneLine = GetParam().lineKinds.size() == 1;
    // The first number past the last line, one further out and a negative one. For CR, with five
    // lines, the first two are the same.
    for (int line : {static_cast<int>(GetParam().lineKinds.size()), 5, -1}) {
        // Filled beforehand to show that a line that does not exist clears the text instead of
        // leaving the caller's old one.
        std::wstring format = L"previous";
        COLORREF colour = 0;
        provider->GetLegend(line, format, colour);
        EXPECT_EQ(format, oneLine ? GetParam().legends[0].format : L"") << "line " << line;
        EXPECT_EQ(provider->GetPen(line, 0) != nullptr, oneLine) << "line " << line;
    }
}

TEST_P(IndicatorProviderTest, BrushIsTheNullBrush)
{
    // Stock objects belong to the system and keep one handle, so comparing handles is enough and
    // nobody has to delete the brush.
    EXPECT_EQ(provider->GetBrush(0, 0), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

// Calculating over no bars must work, and bar 0 is then already outside the series.
TEST_P(IndicatorProviderTest, EmptyBarMapGivesNoValues)
{
    provider->Calculate();
    for (std::size_t line = 0; line < GetParam().lineKinds.size(); ++line) {
        EXPECT_EQ(provider->GetCount(static_cast<int>(line)), 0);
        EXPECT_EQ(provider->GetValue(static_cast<int>(line), 0), GetParam().fallback);
    }
}

TEST_P(IndicatorProviderTest, CountFollowsTheBarMapAndNewBarsWaitForTheNextRecalculation)
{
    AddBars(bars, IndicatorTests::VariedBars(40));
    provider->Calculate();
    EXPECT_EQ(provider->GetCount(0), 40);

    AddBars(bars, IndicatorTests::VariedBars(5));
    // The count is read from the map, the values from the last calculation. Between the two, bars
    // 40 to 44 are counted but have no value yet.
    EXPECT_EQ(provider->GetCount(0), 45);
    EXPECT_EQ(provider->GetCount(7), 45);
    // The first and the last of the uncalculated bars.
    EXPECT_EQ(provider->GetValue(0, 40), GetParam().fallback);
    EXPECT_EQ(provider->GetValue(0, 44), GetParam().fallback);

    provider->Recalculate();
    for (std::size_t line = 0; line < GetParam().lineKinds.size(); ++line) {
        std::vector<double> values;
        provider->GetValues(static_cast<int>(line), 0, 45, values);
        ASSERT_EQ(values.size(), 45u);
    }
}

TEST_P(IndicatorProviderTest, ValuesOutsideTheSeriesAnswerTheFallback)
{
    // Valid bars are 0 to 29, so -1 and 30 are the nearest misses on either side.
    AddBars(bars, IndicatorTests::VariedBars(30));
    provider->Calculate();
    EXPECT_EQ(provider->GetValue(0, -1), GetParam().fallback);
    EXPECT_EQ(provider->GetValue(0, 30), GetParam().fallback);
    EXPECT_EQ(provider->GetValue(0, INT_MAX), GetParam().fallback);
}

TEST_P(IndicatorProviderTest, LinesThatDoNotExistAnswerTheFallbackAtEveryBar)
{
    AddBars(bars, IndicatorTests::VariedBars(30));
    provider->Calculate();
    // A provider with one line answers it for every line number.
    const bool oneLine = GetParam().lineKinds.size() == 1;
    for (int line : {static_cast<int>(GetParam().lineKinds.size()), 5, -1}) {
        for (int bar : {0, 29, 30, -1}) {
            const double expected = oneLine ? provider->GetValue(0, bar) : GetParam().fallback;
            EXPECT_EQ(provider->GetValue(line, bar), expected) << "line " << line << " bar " << bar;
        }
    }
}

TEST_P(IndicatorProviderTest, GetValuesAppendsTheValuesOfConsecutiveBars)
{
    AddBars(bars, IndicatorTests::VariedBars(30));
    provider->Calculate();
    const int last = static_cast<int>(GetParam().lineKinds.size()) - 1;

    // The value already present must stay in front: GetValues appends and does not clear its
    // output.
    std::vector<double> values = {-7};
    EXPECT_EQ(provider->GetValues(last, 10, 3, values), 3);
    EXPECT_EQ(values, (std::vector<double>{-7, provider->GetValue(last, 10), provider->GetValue(last, 11),
                                            provider->GetValue(last, 12)}));

    std::vector<double> none;
    EXPECT_EQ(provider->GetValues(last, 10, 0, none), 0);
    // The answer is the count that was asked for, not the number of values added: -4 comes back as
    // -4 and nothing is appended. Callers must not take it for a size.
    EXPECT_EQ(provider->GetValues(last, 10, -4, none), -4);
    EXPECT_TRUE(none.empty());

    // Past the last int the bars are out of range, without overflow.
    std::vector<double> beyond;
    // The stretch covers INT_MAX - 1, INT_MAX and one bar beyond. Adding the offset to the start
    // as an int would overflow, which is undefined behaviour.
    EXPECT_EQ(provider->GetValues(last, INT_MAX - 1, 3, beyond), 3);
    EXPECT_EQ(beyond, std::vector<double>(3, GetParam().fallback));
}

// GetValues copies a provider's series at once; it must answer what the
// plain value-by-value form answers, bit for bit, for every line (also those
// the provider lacks) and every stretch of bars, inside the series or not.
TEST_P(IndicatorProviderTest, CopiedValuesEqualTheValuesOneByOne)
{
    AddBars(bars, IndicatorTests::VariedBars(90));
    provider->Calculate();
    // Leaves 94 bars counted and 90 calculated, so a stretch can cross the end of the stored
    // values while still inside the map.
    AddBars(bars, IndicatorTests::VariedBars(4));  // counted, not calculated yet
    const int lines = static_cast<int>(provider->lineKinds.size());
    // {0, 94} crosses from calculated to uncalculated bars, {-5, 12} starts five bars early, and
    // {85, 20} passes both ends, 90 and 94. {89, 1} is the last calculated bar and {93, 1} the
    // last counted one. {-30, 8} lies wholly before the series, and the INT_MAX and INT_MIN
    // stretches test the index arithmetic.
    const std::pair<int, int> stretches[] = {{0, 94},  {-5, 12}, {85, 20},          {89, 1},        {40, 0},
                                             {7, -3},  {-30, 8}, {INT_MAX - 2, 5}, {INT_MIN, 4}, {93, 1}};
    // Runs from one line below the first to two past the last, so missing lines are compared on
    // every stretch too.
    for (int line = -1; line <= lines + 1; ++line) {
        for (const auto& [start, count] : stretches) {
            std::vector<double> copied = {1.5};
            std::vector<double> oneByOne = {1.5};
            EXPECT_EQ(provider->GetValues(line, start, count, copied),
                      provider->GetValuesOneByOne(line, start, count, oneByOne));
            // Must stop on a difference: memcmp below reads the same number of bytes from both
            // vectors.
            ASSERT_EQ(copied.size(), oneByOne.size()) << "line " << line << " from " << start;
            // Comparing bytes tells 0.0 from -0.0 and accepts a NaN that has the same bits;
            // comparing with == would do neither.
            EXPECT_EQ(std::memcmp(copied.data(), oneByOne.data(), copied.size() * sizeof(double)), 0)
                << "line " << line << " from " << start << ", " << count << " values";
        }
    }
}

TEST_P(IndicatorProviderTest, TwoCalculationsOnTheSameBarsGiveIdenticalSeries)
{
    AddBars(bars, IndicatorTests::VariedBars());
    // A second Calculate starts over on a provider that already holds values, so nothing of the
    // first run may be added to or mixed into the result. Recalculate with no changed bar must
    // leave the values as they are.
    provider->Calculate();
    const auto first = AllValues(*provider);
    provider->Calculate();
    EXPECT_EQ(AllValues(*provider), first);
    provider->Recalculate();
    EXPECT_EQ(AllValues(*provider), first);
}

TEST_P(IndicatorProviderTest, EveryLineHasAValuePerBarAndMissingValuesEqualTheBaselineWhereTheLineHasGaps)
{
    AddBars(bars, IndicatorTests::VariedBars());
    provider->Calculate();
    const auto lines = AllValues(*provider);
    for (std::size_t line = 0; line < lines.size(); ++line) {
        ASSERT_EQ(lines[line].size(), bars.size());
        // Only lines of kind 4 are checked for gaps; the MACD and RSI lines have other kinds and
        // are skipped.
        if (GetParam().lineKinds[line] != 4) {
            continue;
        }
        for (double value : lines[line]) {
            // A gap holds exactly the baseline, anything else is a drawable value.
            EXPECT_TRUE(value == provider->baseline || std::fabs(value) < 1e6) << "line " << line;
        }
    }
}

TEST_P(IndicatorProviderTest, DestructorDeletesThePens)
{
    HPEN pen = provider->GetPen(0, 0);
    // Shows the handle is valid first; otherwise the 0 after the reset would prove nothing.
    ASSERT_NE(GetObjectType(pen), 0u);
    provider.reset();
    // GetObjectType answers 0 for a handle that no longer names an object. No GDI object is
    // created in between, so the handle value cannot have been reused.
    EXPECT_EQ(GetObjectType(pen), 0u);
}

// After each change of the bar map a provider that only recalculates holds
// the values a new provider calculates over the whole series, bit for bit.
TEST_P(IndicatorProviderTest, RecalculationAfterEveryKindOfChangeEqualsAWholeCalculation)
{
    // Map iterators cannot jump, so this walks from the start on every call. The position is
    // looked up afresh each time because earlier changes shift the bars; the index must be below
    // the size where the result is read.
    auto nth = [this](std::size_t index) { return std::next(bars.begin(), static_cast<std::ptrdiff_t>(index)); };
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes build on each other, so their order fixes the positions. The sizes run 700, 705,
    // 705, 706, 706, 707, 677 and finally 200.
    const Change changes[] = {
        {"five bars appended", [this] { AddBars(bars, IndicatorTests::VariedBars(5)); }},
        {"a tick on the newest bar",
         [this] {
             Core::KLineBar& newest = bars.rbegin()->second;
             newest.close += 0.07;
             newest.high = std::max(newest.high, newest.close);
         }},
        {"a new bar", [this] { AddBars(bars, IndicatorTests::FromCloses({9.5})); }},
        {"a change further back", [&] { nth(350)->second.close -= 0.4; }},
        {"a bar inserted further back",
         [&] {
             // Neighbouring bars are 60 apart, so adding 30 lands between bars 500 and 501. The
             // new bar becomes bar 501 and the later ones move up by one.
             const int64_t time = nth(500)->first + 30;
             // A copy, so bar 500 itself keeps its prices; the new bar is flat at that bar's
             // close.
             Core::KLineBar padded = nth(500)->second;
             padded.time = time;
             padded.open = padded.high = padded.low = padded.close;
             bars[time] = padded;
         }},
        {"the newest thirty removed", [&] { bars.erase(nth(bars.size() - 30), bars.end()); }},
        {"another series", [this] {
             // After the clear AddBars starts again at its first time, so the new bars have the
             // same times as the first 200 old ones. Only the prices show that the series is
             // another one.
             bars.clear();
             AddBars(bars, IndicatorTests::ConstantCloses(4.2, 200));
         }},
    };

    AddBars(bars, IndicatorTests::VariedBars(700));
    provider->Calculate();
    for (const Change& change : changes) {
        change.apply();
        provider->Recalculate();
        // Made after the change from the same source, so it sees the same bars but carries no
        // state from earlier steps.
        const Provider whole = GetParam().make(source);
        whole->Calculate();
        EXPECT_TRUE(IndicatorTests::SameLines(AllValues(*provider), AllValues(*whole))) << "after " << change.name;
    }
}

// The provider's name ends up in the test name, for instance
// AllNine/IndicatorProviderTest.BrushIsTheNullBrush/KDJ.
INSTANTIATE_TEST_SUITE_P(AllNine, IndicatorProviderTest, ::testing::ValuesIn(AllProviders()),
                         [](const auto& info) { return info.param.name; });

// Known values through the providers: the model's bars reach the arithmetic
// in time order.

class IndicatorProviderValuesTest : public ::testing::Test {
protected:
    // No provider here: each test creates its own concrete one, and the source must still be alive
    // when that provider calculates.
    BarMap bars;
    Views::Indicators::KLineBarMapSource source{bars};
};

TEST_F(IndicatorProviderValuesTest, KdjOnTenTwelveEleven)
{
    // Inserted out of time order: the map puts them in order.
    Core::KLineBar bar;
    // In time order the closes are 10, 12, 11. The first two bars close at the top of their range,
    // which keeps K and D at 100.
    for (auto [time, close] : {std::pair{300, 11.0}, std::pair{100, 10.0}, std::pair{200, 12.0}}) {
        bar.time = time;
        bar.open = bar.high = bar.low = bar.close = close;
        bars[time] = bar;
    }
    CKDJProvider kdj(source);
    kdj.Calculate();
    EXPECT_EQ(kdj.GetValue(0, 0), 100);
    // At close 11 in the range 10 to 12 the raw value is 50, so K = (2 * 100 + 50) / 3 = 250 / 3.
    // D = (2 * 100 + 250 / 3) / 3 = 850 / 9, and J = 3K - 2D = 550 / 9.
    EXPECT_NEAR(kdj.GetValue(0, 2), 250.0 / 3, 1e-9);
    EXPECT_NEAR(kdj.GetValue(1, 2), 850.0 / 9, 1e-9);
    EXPECT_NEAR(kdj.GetValue(2, 2), 550.0 / 9, 1e-9);
}

TEST_F(IndicatorProviderValuesTest, MacdBarPenFollowsTheSignOfTheBarsValue)
{
    CMacdProvider macd(source);
    const COLORREF rising = kRise;
    const COLORREF falling = kCyan;
    // One bar: MACD is exactly 0, drawn rising.
    AddBars(bars, IndicatorTests::FromCloses({10}));
    macd.Calculate();
    // The sign is established before the pen is checked, here and twice below, so a pen failure
    // points to the choice of colour and not to the arithmetic.
    ASSERT_EQ(macd.GetValue(2, 0), 0.0);
    EXPECT_EQ(PenOf(macd.GetPen(2, 0)).lopnColor, rising);

    // Falling closes: MACD below 0.
    AddBars(bars, IndicatorTests::FromCloses({9, 8, 7}));
    macd.Recalculate();
    // Bar 3 is the newest of the closes 10, 9, 8, 7. The pen depends on the bar asked for, not on
    // the line alone.
    ASSERT_LT(macd.GetValue(2, 3), 0.0);
    EXPECT_EQ(PenOf(macd.GetPen(2, 3)).lopnColor, falling);
    // Rising again.
    AddBars(bars, IndicatorTests::FromCloses({12, 15, 19}));
    macd.Recalculate();
    // Bar 6 is the newest of seven, with close 19. The same provider now has to answer the rising
    // pen again, so the choice must follow the recalculated values.
    ASSERT_GT(macd.GetValue(2, 6), 0.0);
    EXPECT_EQ(PenOf(macd.GetPen(2, 6)).lopnColor, rising);
}

TEST_F(IndicatorProviderValuesTest, OneBarValues)
{
    AddBars(bars, {PriceBar{10, 12, 8, 10}});
    CCrProvider cr(source);
    cr.Calculate();
    EXPECT_EQ(cr.GetValue(0, 0), 100);  // mid 10: (12 - 10) / (10 - 8)
    // One bar is too few for the first average, so that line has a gap. This is the baseline
    // kMissing and not CR's fallback, which is 0.
    EXPECT_EQ(cr.GetValue(1, 0), kMissing);

    CRsiProvider rsi(source);
    rsi.Calculate();
    // With one bar there is no previous close and so no loss to measure; the line then stands at
    // 100, even for the longest period.
    EXPECT_EQ(rsi.GetValue(2, 0), 100);
}

TEST_F(IndicatorProviderValuesTest, BiasOnRisingCloses)
{
    AddBars(bars, IndicatorTests::FromCloses({1, 2, 3, 4, 5, 6}));
    CBiasProvider bias(source);
    bias.Calculate();
    // The first average needs six closes, so bar 4, the fifth, still has a gap.
    EXPECT_EQ(bias.GetValue(0, 4), kMissing);
    // The average of 1 to 6 is 21 / 6 = 3.5, so the last close lies 6 - 3.5 = 2.5 above it, about
    // 71.43 percent.
    EXPECT_NEAR(bias.GetValue(0, 5), 2.5 / 3.5 * 100, 1e-12);
    EXPECT_EQ(bias.GetValue(3, 5), kMissing);
}

TEST_F(IndicatorProviderValuesTest, CciAnswersItsOneLineForAnyLineNumber)
{
    AddBars(bars, IndicatorTests::VariedBars(20));
    CCciProvider cci(source);
    cci.Calculate();
    EXPECT_EQ(cci.GetValue(7, 13), cci.GetValue(0, 13));
    // A period of 14 gives its first value at bar 13; bar 12 has only 13 bars up to it and holds
    // the baseline.
    EXPECT_NE(cci.GetValue(0, 13), kMissing);
    EXPECT_EQ(cci.GetValue(0, 12), kMissing);
    // Compares the handles themselves: any line number gets the very same pen object, not a
    // similar one.
    EXPECT_EQ(cci.GetPen(7, 0), cci.GetPen(0, 0));
}

}  // namespace
