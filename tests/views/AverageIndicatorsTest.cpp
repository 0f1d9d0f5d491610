// BOLL, BIAS and CCI: warm-up boundaries, hand-computed values and the
// guards against dividing by a zero average or deviation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LineChecks.h"
#include "TestBars.h"

namespace IndicatorTests {
namespace {

constexpr double kMissing = 1e20;

std::vector<PriceBar> CountingCloses(int count, double first = 1)
{
    std::vector<PriceBar> bars;
    for (int i = 0; i < count; ++i) {
        const double close = first + i;
        bars.push_back(PriceBar{close, close, close, close});
    }
    return bars;
}

TEST(BollTest, TwentyOneBarsAreMissing)
{
    const vi::BollLines lines = vi::CalculateBoll(CountingCloses(21));
    for (const auto& line : AsLines(lines)) {
        EXPECT_EQ(line, std::vector<double>(21, kMissing));
    }
}

TEST(BollTest, FirstValueAtBarTwentyOne)
{
    // Closes 1, 2, 3...: at bar 21 the window holds closes 3 to 22, and the
    // middle band is the mean of the 19 newest, 4 to 22.
    const vi::BollLines lines = vi::CalculateBoll(CountingCloses(22));
    EXPECT_EQ(lines.boll[20], kMissing);
    EXPECT_DOUBLE_EQ(lines.boll[21], 13);

    // The bands: the moving average M(j) of the close is (j + 2) / 2 up to
    // bar 18 and j - 8.5 after; the band compares M with the mean of M over
    // the last 20 bars, for the 20 bars 2 to 21.
    auto m = [](int j) { return j <= 18 ? (j + 2) / 2.0 : j - 8.5; };
    auto meanOfM = [&](int j) {
        double sum = 0;
        const int first = std::max(0, j - 19);
        for (int k = first; k <= j; ++k) {
            sum += m(k);
        }
        return sum / (j - first + 1);
    };
    double squares = 0;
    for (int j = 2; j <= 21; ++j) {
        squares += (meanOfM(j) - m(j)) * (meanOfM(j) - m(j));
    }
    const double deviation = std::sqrt(squares / 19);
    EXPECT_NEAR(lines.upper[21], 13 + 2 * deviation, 1e-9);
    EXPECT_NEAR(lines.lower[21], 13 - 2 * deviation, 1e-9);
}

TEST(BollTest, ConstantClosesCloseTheBands)
{
    const vi::BollLines lines = vi::CalculateBoll(ConstantCloses(10, 30));
    for (std::size_t i = 21; i < 30; ++i) {
        EXPECT_EQ(lines.boll[i], 10) << i;
        EXPECT_EQ(lines.upper[i], 10) << i;
        EXPECT_EQ(lines.lower[i], 10) << i;
    }
}

TEST(BollTest, MiddleBandNearZeroFallsBackToTheClose)
{
    // Bar 22: the 19 newest closes, eighteen times -0.5 and 9, sum to 0.
    std::vector<PriceBar> bars = ConstantCloses(5, 4);
    const std::vector<PriceBar> negative = ConstantCloses(-0.5, 18);
    bars.insert(bars.end(), negative.begin(), negative.end());
    bars.push_back(PriceBar{9, 9, 9, 9});
    const vi::BollLines lines = vi::CalculateBoll(bars);
    EXPECT_EQ(lines.boll[22], 9);
}

TEST(BiasTest, ConstantClosesAreZeroOnceEachWindowIsFull)
{
    const vi::BiasLines lines = vi::CalculateBias(ConstantCloses(10, 30));
    const struct {
        const std::vector<double>& line;
        std::size_t first;
    } cases[] = {{lines.bias1, 5}, {lines.bias2, 11}, {lines.bias3, 23}};
    for (const auto& [line, first] : cases) {
        EXPECT_EQ(line[first - 1], kMissing) << first;
        for (std::size_t i = first; i < line.size(); ++i) {
            EXPECT_EQ(line[i], 0) << first << " bar " << i;
        }
    }
}

TEST(BiasTest, RisingClosesByHand)
{
    // Bar 5: closes 1 to 6, MA 3.5, (6 - 3.5) / 3.5 * 100 = 71.43.
    const vi::BiasLines lines = vi::CalculateBias(CountingCloses(6));
    EXPECT_NEAR(lines.bias1[5], 2.5 / 3.5 * 100, 1e-12);
    EXPECT_EQ(lines.bias2[5], kMissing);
}

TEST(BiasTest, AverageNearZeroIsMissing)
{
    for (double close : {0.0, 0.000004, -0.000004}) {
        const vi::BiasLines lines = vi::CalculateBias(ConstantCloses(close, 30));
        EXPECT_EQ(lines.bias1.back(), kMissing) << close;
        EXPECT_EQ(lines.bias3.back(), kMissing) << close;
    }
    // Closes that cancel: the mean of -1, 1, -1, 1, -1, 1 is 0.
    const vi::BiasLines lines = vi::CalculateBias(FromCloses({-1, 1, -1, 1, -1, 1}));
    EXPECT_EQ(lines.bias1[5], kMissing);
}

TEST(CciTest, ThirteenBarsAreMissingAndBarThirteenHasTheFirstValue)
{
    const std::vector<PriceBar> bars = VariedBars(14);
    const vi::CciLines lines = vi::CalculateCci(bars);
    const vi::CciLines thirteen = vi::CalculateCci(std::span(bars).first(13));
    EXPECT_EQ(thirteen.cci, std::vector<double>(13, kMissing));
    EXPECT_NE(lines.cci[13], kMissing);
}

TEST(CciTest, TwoBarWindowByHand)
{
    // TP = (11 + 13 + 12) / 3 = 12, MA = 11, differences 0 and -1 with
    // signed mean -0.5: CCI = 1 / -0.5 / 0.015.
    const std::vector<PriceBar> bars = {PriceBar{10, 11, 9, 10}, PriceBar{12, 13, 11, 12}};
    const vi::CciLines lines = vi::CalculateCci(bars, {.window = 2, .factor = 0.015});
    EXPECT_EQ(lines.cci[0], kMissing);
    EXPECT_NEAR(lines.cci[1], 1 / -0.5 / 0.015, 1e-9);
}

TEST(CciTest, FlatNonRoundPricesAreMissingThoughTheDivisorIsOnlyRoundingNoise)
{
    const std::vector<PriceBar> bars = ConstantCloses(10.07, 40);
    // The divisor at bar 13, the mean of MA - C over bars 0 to 13, is
    // rounding noise but not 0: the guard must not be a test for 0.
    double divisor = 0;
    for (int count = 1; count <= 14; ++count) {
        double sum = 0;
        for (int i = 0; i < count; ++i) {
            sum += 10.07;
        }
        divisor += sum / count - 10.07;
    }
    divisor /= 14;
    ASSERT_NE(divisor, 0.0);
    ASSERT_LT(std::fabs(divisor), 1e-12);

    const vi::CciLines lines = vi::CalculateCci(bars);
    EXPECT_EQ(lines.cci, std::vector<double>(40, kMissing));
}

TEST(CciTest, DifferencesThatCancelAreMissing)
{
    // Two-bar window, closes 10, 12, 10: MA - C is -1 at bar 1 and +1 at
    // bar 2, so the divisor at bar 2 is 0 while TP - MA is -1.
    const vi::CciLines lines = vi::CalculateCci(FromCloses({10, 12, 10}), {.window = 2, .factor = 0.015});
    EXPECT_EQ(lines.cci[2], kMissing);
}

}  // namespace
}  // namespace IndicatorTests
