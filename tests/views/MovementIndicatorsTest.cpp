// DMI, ARBR and CR: warm-up boundaries, hand-computed first values and the
// clamps of their sums.

#include <gtest/gtest.h>

#include "LineChecks.h"
#include "TestBars.h"

namespace IndicatorTests {
namespace {

constexpr double kMissing = 1e20;

// Bar i: high 10 + i, low 9 + i, close 9.5 + i. From bar 1 on DM+ = 1,
// DM- = 0 and TR = |H - PC| = 1.5; bar 0 has TR = H - L = 1.
std::vector<PriceBar> RisingBars(int count)
{
    std::vector<PriceBar> bars;
    for (int i = 0; i < count; ++i) {
        bars.push_back(PriceBar{9.5 + i, 10.0 + i, 9.0 + i, 9.5 + i});
    }
    return bars;
}

TEST(DmiTest, FirstFourteenBarsHoldZeroInEveryLine)
{
    const vi::DmiLines lines = vi::CalculateDmi(RisingBars(14));
    for (const auto& line : AsLines(lines)) {
        EXPECT_EQ(line, std::vector<double>(14, 0.0));
    }
}

TEST(DmiTest, FirstValuesAtBarFourteen)
{
    const vi::DmiLines lines = vi::CalculateDmi(RisingBars(16));
    // Window of bars 1-14: mean DM+ 1, mean TR 1.5, raw PDI 100/1.5; the
    // smoothing starts from 0.
    const double rawPdi = 100 / 1.5;
    EXPECT_NEAR(lines.pdi[14], 2 * rawPdi / 7, 1e-9);
    EXPECT_EQ(lines.mdi[14], 0);
    // DX is 0 at bar 0 and 100 from bar 1 on: ADX over bars 1-14 is 100.
    EXPECT_NEAR(lines.adx[14], 100, 1e-9);
    // ADXR pairs it with the raw ADX of bar 1, the mean of DX 0 and 100.
    EXPECT_NEAR(lines.adxr[14], (50 + 100) * 0.5, 1e-9);
    EXPECT_NEAR(lines.pdi[15], 2 * rawPdi / 7 + 5.0 / 7 * lines.pdi[14], 1e-9);
    // Bar 15 pairs it with the raw ADX of bar 2, the mean of DX 0, 100, 100.
    EXPECT_NEAR(lines.adxr[15], (200.0 / 3 + 100) * 0.5, 1e-9);
}

TEST(DmiTest, EqualUpAndDownMovesCountAsADownMove)
{
    // Up 0.5, down 0.5; a one-bar window shows bar 1's raw values at once:
    // TR = H - L = 2, raw MDI = 25, smoothed 2 * 25 / 7.
    const std::vector<PriceBar> bars = {PriceBar{9.5, 10, 9, 9.5}, PriceBar{9.5, 10.5, 8.5, 9.5}};
    const vi::DmiLines lines = vi::CalculateDmi(bars, {.smoothing = 6, .window = 1});
    EXPECT_EQ(lines.pdi[1], 0);
    EXPECT_NEAR(lines.mdi[1], 2 * 25.0 / 7, 1e-12);
}

TEST(DmiTest, FlatBarsGiveZeroRangeAndNoDivision)
{
    const vi::DmiLines lines = vi::CalculateDmi(ConstantCloses(10.07, 40));
    for (const auto& line : AsLines(lines)) {
        EXPECT_EQ(line, std::vector<double>(40, 0.0));
    }
}

// Every bar: open 10, high 12, low 9, close 11. H - O = 2, O - L = 1,
// H - PC = 1, PC - L = 2 (the first bar's previous close is its own).
std::vector<PriceBar> SameShapeBars(int count) { return std::vector<PriceBar>(count, PriceBar{10, 12, 9, 11}); }

TEST(ArBrTest, TwentySixBarsAreMissingAndBarTwentySixHasTheFirstValues)
{
    const vi::ArBrLines exactly26 = vi::CalculateArBr(SameShapeBars(26));
    EXPECT_EQ(exactly26.ar, std::vector<double>(26, kMissing));
    EXPECT_EQ(exactly26.br, std::vector<double>(26, kMissing));

    const vi::ArBrLines lines = vi::CalculateArBr(SameShapeBars(27));
    EXPECT_EQ(lines.ar[25], kMissing);
    EXPECT_DOUBLE_EQ(lines.ar[26], 52.0 / 26 * 100);
    EXPECT_DOUBLE_EQ(lines.br[26], 26.0 / 52 * 100);
}

TEST(ArBrTest, OpenAtTheLowGivesOneHundred)
{
    const vi::ArBrLines lines = vi::CalculateArBr(std::vector<PriceBar>(30, PriceBar{9, 12, 9, 11}));
    EXPECT_EQ(lines.ar[29], 100);
}

TEST(ArBrTest, NegativeSumOfHighOverPreviousCloseClampsBrToZero)
{
    // Falling by 2 a bar, high and low 0.5 around the close: H - PC = -1.5,
    // PC - L = 2.5.
    std::vector<PriceBar> bars;
    for (int i = 0; i < 30; ++i) {
        const double close = 100 - 2.0 * i;
        bars.push_back(PriceBar{close, close + 0.5, close - 0.5, close});
    }
    const vi::ArBrLines lines = vi::CalculateArBr(bars);
    EXPECT_EQ(lines.br[26], 0);
    EXPECT_EQ(lines.ar[26], 100);
}

TEST(ArBrTest, NoMoveBelowThePreviousCloseGivesOneHundred)
{
    // PC - L = 0 on every bar: the BR divisor is 0.
    const vi::ArBrLines lines = vi::CalculateArBr(std::vector<PriceBar>(27, PriceBar{11, 12, 11, 11}));
    EXPECT_EQ(lines.br[26], 100);
}

TEST(CrTest, FirstBarUsesItsOwnMiddlePrice)
{
    // High 12, low 8, close 10: mid 10, CR = 2 / 2 * 100.
    const vi::CrLines lines = vi::CalculateCr(std::vector<PriceBar>{PriceBar{10, 12, 8, 10}});
    EXPECT_EQ(lines.cr, std::vector<double>{100});
}

TEST(CrTest, SecondBarByHand)
{
    // Previous bar 12 / 8 / 10: mid 10. Bar 1 high 13, low 9: A = {2, 3},
    // B = {2, 1}, CR = 5 / 3 * 100.
    const vi::CrLines lines = vi::CalculateCr(std::vector<PriceBar>{PriceBar{10, 12, 8, 10}, PriceBar{11, 13, 9, 11}});
    EXPECT_DOUBLE_EQ(lines.cr[1], 5.0 / 3 * 100);
}

TEST(CrTest, AveragesStartAfterTheirLengthsAndAreMeansOfCr)
{
    const std::vector<PriceBar> bars = VariedBars();
    const vi::CrLines lines = vi::CalculateCr(bars);
    const struct {
        const std::vector<double>& average;
        int length;
    } averages[] = {{lines.ma1, 10}, {lines.ma2, 20}, {lines.ma3, 40}, {lines.ma4, 62}};
    for (const auto& [average, length] : averages) {
        EXPECT_EQ(average[length - 2], kMissing) << length;
        ASSERT_NE(average[length - 1], kMissing) << length;
        double sum = 0;
        for (int i = 0; i < length; ++i) {
            sum += lines.cr[static_cast<std::size_t>(i)];
        }
        EXPECT_NEAR(average[length - 1], sum / length, 1e-9) << length;
    }
}

TEST(CrTest, NoMoveBelowTheMiddlePriceGivesZero)
{
    const vi::CrLines lines = vi::CalculateCr(ConstantCloses(10, 5));
    EXPECT_EQ(lines.cr, std::vector<double>(5, 0.0));
}

}  // namespace
}  // namespace IndicatorTests
