// Every indicator against its reference calculation, on series chosen to
// cross every warm-up boundary and guard; and the shape of the result on an
// empty and a one-bar series.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "LineChecks.h"
#include "ReferenceIndicators.h"
#include "TestBars.h"

namespace IndicatorTests {
namespace {

using Bars = std::span<const PriceBar>;

// Marks a bar for which a line has no value. It is an ordinary finite double, so the isfinite
// check at the end lets it through, while a NaN or an infinity would fail there.
constexpr double kMissing = 1e20;

// Both functions take the same span and return lines of the same shape, so one test body serves
// each indicator in the table.
struct IndicatorCase {
    std::string name;
    std::function<Lines(Bars)> calculate;
    std::function<Lines(Bars)> reference;
    // Its length is also the number of lines expected of an empty series, so each line needs an
    // entry here, kMissing where a single bar yields no value.
    std::vector<double> oneBarValues;  // bar (open 10, high 11, low 9, close 10.5)
};

void PrintTo(const IndicatorCase& indicator, std::ostream* out) { *out << indicator.name; }

// The calculation is handed just the bars, while the reference is told its periods. The two agree
// only as long as the periods the calculation uses by itself are the ones written here.
std::vector<IndicatorCase> AllIndicators()
{
    return {
        {"MACD", [](Bars b) { return AsLines(vi::CalculateMacd(b)); },
         [](Bars b) { return ReferenceMacd(b, 12, 26, 9); }, {0, 0, 0}},
        {"KDJ", [](Bars b) { return AsLines(vi::CalculateKdj(b)); },
         [](Bars b) { return ReferenceKdj(b, 9, 3, 3); }, {100, 100, 100}},
        {"RSI", [](Bars b) { return AsLines(vi::CalculateRsi(b)); },
         [](Bars b) { return ReferenceRsi(b, 6, 12, 24); }, {100, 100, 100}},
        {"DMI", [](Bars b) { return AsLines(vi::CalculateDmi(b)); },
         [](Bars b) { return ReferenceDmi(b, 6, 14); }, {0, 0, 0, 0}},
        {"ARBR", [](Bars b) { return AsLines(vi::CalculateArBr(b)); },
         [](Bars b) { return ReferenceArBr(b, 26); }, {kMissing, kMissing}},
        // mid = (2 * 10.5 + 11 + 9) / 4 = 10.25; CR = 0.75 / 1.25 * 100.
        {"CR", [](Bars b) { return AsLines(vi::CalculateCr(b)); },
         [](Bars b) { return ReferenceCr(b, 26, 10, 20, 40, 62); }, {60, kMissing, kMissing, kMissing, kMissing}},
        {"BOLL", [](Bars b) { return AsLines(vi::CalculateBoll(b)); },
         [](Bars b) { return ReferenceBoll(b, 20); }, {kMissing, kMissing, kMissing}},
        {"BIAS", [](Bars b) { return AsLines(vi::CalculateBias(b)); },
         [](Bars b) { return ReferenceBias(b, 6, 12, 24); }, {kMissing, kMissing, kMissing}},
        {"CCI", [](Bars b) { return AsLines(vi::CalculateCci(b)); },
         [](Bars b) { return ReferenceCci(b, 14, 0.015); }, {kMissing}},
    };
}

class IndicatorSeriesTest : public ::testing::TestWithParam<IndicatorCase> {};

TEST_P(IndicatorSeriesTest, MatchesTheReferenceBitForBit)
{
    const IndicatorCase& indicator = GetParam();
    // In the rising series no close lies below the one before it, and its 30 bars pass a period of
    // 26 but end short of the 40 and 62 given to CR's reference.
    const std::vector<std::vector<PriceBar>> series = {
        VariedBars(),
        ConstantCloses(10.07, 80),
        FromCloses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                    27, 28, 29, 30}),
    };
    for (std::size_t k = 0; k < series.size(); ++k) {
        // The index in the message tells which series failed, as the loop goes on to the others.
        EXPECT_TRUE(SameLines(indicator.calculate(series[k]), indicator.reference(series[k]))) << "series " << k;
    }
}

TEST_P(IndicatorSeriesTest, EmptySeriesGivesEmptyLines)
{
    const Lines lines = GetParam().calculate({});
    ASSERT_EQ(lines.size(), GetParam().oneBarValues.size());
    for (const auto& line : lines) {
        EXPECT_TRUE(line.empty());
    }
}

TEST_P(IndicatorSeriesTest, OneBarGivesOneValuePerLine)
{
    const std::vector<PriceBar> bar = {PriceBar{10, 11, 9, 10.5}};
    const Lines lines = GetParam().calculate(bar);
    // Stops the test on a wrong count, because the loop below indexes oneBarValues by line.
    ASSERT_EQ(lines.size(), GetParam().oneBarValues.size());
    for (std::size_t line = 0; line < lines.size(); ++line) {
        ASSERT_EQ(lines[line].size(), 1u) << "line " << line;
        // Allows a few units in the last place, since the expected values are written by hand.
        EXPECT_DOUBLE_EQ(lines[line][0], GetParam().oneBarValues[line]) << "line " << line;
    }
}

TEST_P(IndicatorSeriesTest, EveryLineHasOneValuePerBarAndNoValueIsNotANumber)
{
    const std::vector<PriceBar> bars = VariedBars();
    for (const auto& line : GetParam().calculate(bars)) {
        ASSERT_EQ(line.size(), bars.size());
        for (double value : line) {
            EXPECT_TRUE(std::isfinite(value));
        }
    }
}

// The name becomes the suffix of the test's name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(AllNine, IndicatorSeriesTest, ::testing::ValuesIn(AllIndicators()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace IndicatorTests
