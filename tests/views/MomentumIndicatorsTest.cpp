// MACD, KDJ and RSI: the worked examples, flat runs and guards.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LineChecks.h"
#include "TestBars.h"

namespace IndicatorTests {
namespace {

// The value that KDJ lines carry at a bar without a result.
constexpr double kMissing = 1e20;

// Comparing whole vectors checks the length as well as the value.
TEST(MacdTest, SingleBarIsZeroInEveryLine)
{
    const vi::MacdLines lines = vi::CalculateMacd(FromCloses({42.5}));
    EXPECT_EQ(lines.dif, std::vector<double>{0});
    EXPECT_EQ(lines.dea, std::vector<double>{0});
    EXPECT_EQ(lines.macd, std::vector<double>{0});
}

// 10.07 has no exact binary form, so the two averages may differ by rounding; hence a tolerance
// instead of an exact zero.
TEST(MacdTest, ConstantClosesStayAtZero)
{
    for (double close : {10.0, 10.07}) {
        const vi::MacdLines lines = vi::CalculateMacd(ConstantCloses(close, 60));
        for (std::size_t i = 0; i < 60; ++i) {
            EXPECT_NEAR(lines.dif[i], 0, 1e-12) << close << " bar " << i;
            EXPECT_NEAR(lines.dea[i], 0, 1e-12) << close << " bar " << i;
            EXPECT_NEAR(lines.macd[i], 0, 1e-12) << close << " bar " << i;
        }
    }
}

TEST(MacdTest, SecondBarByHand)
{
    // EMAs = 2*12/13 + 11/13*10, EMAl = 25/27*10 + 2*12/27.
    const vi::MacdLines lines = vi::CalculateMacd(FromCloses({10, 12}));
    // About 10.3077 - 10.1481 = 0.1595. DEA starts at 0 and takes 2/10 of this, 0.0319, and MACD
    // is twice the difference, 0.2553.
    const double dif = (24.0 / 13 + 110.0 / 13) - (250.0 / 27 + 24.0 / 27);
    EXPECT_NEAR(lines.dif[1], dif, 1e-12);
    EXPECT_NEAR(lines.dea[1], 2 * dif / 10, 1e-12);
    EXPECT_NEAR(lines.macd[1], 2 * (dif - 2 * dif / 10), 1e-12);
}

// Bar 1 closes at the top of its window, so K and D stay at 100. At bar 2, K = 50/3 + 2/3 * 100 =
// 250/3, D = K/3 + 2/3 * 100 = 850/9 and J = 3K - 2D = 550/9. The first bar has no range either,
// yet it yields 100 and not a gap.
TEST(KdjTest, WorkedExampleOnTenTwelveEleven)
{
    const vi::KdjLines lines = vi::CalculateKdj(FromCloses({10, 12, 11}));
    EXPECT_EQ(lines.k[0], 100);
    EXPECT_EQ(lines.d[0], 100);
    EXPECT_EQ(lines.j[0], 100);
    // Bar 2: RSV = (11 - 10) * 100 / 2 = 50.
    EXPECT_NEAR(lines.k[2], 250.0 / 3, 1e-9);   // 83.33
    EXPECT_NEAR(lines.d[2], 850.0 / 9, 1e-9);   // 94.44
    EXPECT_NEAR(lines.j[2], 550.0 / 9, 1e-9);   // 61.11
}

TEST(KdjTest, FlatRunLeavesGapsAndTheNextRangeContinuesFromTheLastKAndD)
{
    // Closes 10, 12, then eleven times 11, then 14: the windows of bars 10 to
    // 12 hold only 11s.
    std::vector<PriceBar> bars = FromCloses({10, 12});
    const std::vector<PriceBar> flat = ConstantCloses(11, 11);
    bars.insert(bars.end(), flat.begin(), flat.end());
    bars.push_back(PriceBar{14, 14, 14, 14});
    const vi::KdjLines lines = vi::CalculateKdj(bars);

    // Bar 9 is the last whose nine closes, bars 1 to 9, still include the 12.
    const double lastK = lines.k[9];
    const double lastD = lines.d[9];
    // A gap here would put 1e20 into the expected values below.
    ASSERT_NE(lastK, kMissing);
    ASSERT_NE(lastD, kMissing);
    for (std::size_t i = 10; i <= 12; ++i) {
        EXPECT_EQ(lines.k[i], kMissing) << i;
        EXPECT_EQ(lines.d[i], kMissing) << i;
        EXPECT_EQ(lines.j[i], kMissing) << i;
    }
    // Bar 13: eight 11s and 14 in the window, RSV = 100.
    const double k = 100 / 3.0 + 2.0 / 3 * lastK;
    // D is smoothed from the new K and the D before the gap; the missing bars neither reset nor
    // feed the smoothing.
    const double d = k / 3 + 2.0 / 3 * lastD;
    EXPECT_NEAR(lines.k[13], k, 1e-9);
    EXPECT_NEAR(lines.d[13], d, 1e-9);
    EXPECT_NEAR(lines.j[13], 3 * k - 2 * d, 1e-9);
}

// If the 5 still counted at bar 9, RSV would be (14 - 5) * 100 / 13 = 69.2 instead of 50, and K
// would miss the expected value.
TEST(KdjTest, WindowHoldsNineClosesAndIgnoresHighsAndLows)
{
    // The 5 of bar 0 has left the window at bar 9, and the wide highs and
    // lows do not count: the window spans 10 to 18, RSV = (14 - 10) * 100 / 8.
    std::vector<PriceBar> bars;
    const double closes[] = {5, 10, 11, 12, 13, 15, 16, 17, 18, 14};
    for (double close : closes) {
        bars.push_back(PriceBar{close, close + 50, close - 50, close});
    }
    const vi::KdjLines lines = vi::CalculateKdj(bars);
    // A run over the first nine bars supplies the K that bar 9 continues from, weighted two thirds
    // against one third for the new RSV.
    const vi::KdjLines upToBar8 = vi::CalculateKdj(std::span(bars).first(9));
    const double k = 50.0 / 3 + 2.0 / 3 * upToBar8.k[8];
    EXPECT_NEAR(lines.k[9], k, 1e-9);
}

// The first close counts as a change from 0, so a positive one is a pure rise.
TEST(RsiTest, FirstBarWithAPositiveCloseIsOneHundred)
{
    const vi::RsiLines lines = vi::CalculateRsi(FromCloses({7.31}));
    EXPECT_EQ(lines.rsi1[0], 100);
    EXPECT_EQ(lines.rsi2[0], 100);
    EXPECT_EQ(lines.rsi3[0], 100);
}

TEST(RsiTest, SecondBarByHand)
{
    // Changes +10 then -2: RSI1 = (5/7*10/7) / (5/7*10/7 + 2/7) * 100.
    const vi::RsiLines lines = vi::CalculateRsi(FromCloses({10, 8}));
    // The rise is in both numerator and denominator, the fall in the denominator alone: 50/64
    // gives 78.125 here, and 230/280 gives 82.14 for RSI3, whose longer smoothing forgets the rise
    // more slowly.
    EXPECT_NEAR(lines.rsi1[1], (50.0 / 49) / (50.0 / 49 + 2.0 / 7) * 100, 1e-9);
    EXPECT_NEAR(lines.rsi3[1], (230.0 / 625) / (230.0 / 625 + 2.0 / 25) * 100, 1e-9);
}

// A change of 0 shrinks both smoothed sums by the same factor, so their ratio stays the same apart
// from rounding.
TEST(RsiTest, UnchangedCloseKeepsTheValue)
{
    const vi::RsiLines lines = vi::CalculateRsi(FromCloses({10, 8, 9, 9}));
    EXPECT_NEAR(lines.rsi1[3], lines.rsi1[2], 1e-9);
    EXPECT_NEAR(lines.rsi2[3], lines.rsi2[2], 1e-9);
    EXPECT_NEAR(lines.rsi3[3], lines.rsi3[2], 1e-9);
}

// With no movement yet both sums are 0 and the ratio would be 0/0; the lines must show 0 there.
// The first rise then gives 100 at once.
TEST(RsiTest, FirstCloseOfZeroHoldsZeroUntilThePriceMoves)
{
    const vi::RsiLines lines = vi::CalculateRsi(FromCloses({0, 0, 5}));
    EXPECT_EQ(lines.rsi1[0], 0);
    EXPECT_EQ(lines.rsi1[1], 0);
    EXPECT_EQ(lines.rsi1[2], 100);
    EXPECT_EQ(lines.rsi3[1], 0);
}

TEST(RsiTest, LongFlatRunHoldsTheLastValueOnceTheSumsHaveDecayed)
{
    // About 9000 equal closes decay every smoothed change below the smallest
    // normal double, and RSI3's to 0.
    std::vector<PriceBar> bars = FromCloses({10, 8, 9});
    const std::vector<PriceBar> flat = ConstantCloses(9, 12000);
    bars.insert(bars.end(), flat.begin(), flat.end());
    const vi::RsiLines lines = vi::CalculateRsi(bars);
    // The value to be held is that of bar 2, the last bar before the flat run.
    const vi::RsiLines start = vi::CalculateRsi(std::span(bars).first(3));
    // ASSERT stops at the first bad bar, where EXPECT could report thousands.
    for (std::size_t i = 3; i < bars.size(); ++i) {
        ASSERT_TRUE(std::isfinite(lines.rsi1[i])) << i;
        ASSERT_TRUE(std::isfinite(lines.rsi3[i])) << i;
    }
    // Looser than the 1e-9 used elsewhere, as rounding builds up over thousands of shrinking
    // steps.
    EXPECT_NEAR(lines.rsi1.back(), start.rsi1[2], 1e-6);
    EXPECT_NEAR(lines.rsi2.back(), start.rsi2[2], 1e-6);
    EXPECT_NEAR(lines.rsi3.back(), start.rsi3[2], 1e-6);
}

}  // namespace
}  // namespace IndicatorTests
