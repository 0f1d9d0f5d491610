// The fast whole calculation of every indicator (whole series at once, window
// sums side by side) against the plain one (bar after bar by the steps), bit
// for bit, on series that reach every guard: warm-up, flat runs, zero and
// negative prices, and odd parameters. And the state it leaves before a bar:
// the steps resumed from it give the plain values too.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "LineChecks.h"
#include "TestBars.h"
#include "views/indicators/IncrementalIndicator.h"

namespace IndicatorTests {
namespace {

using Series = std::vector<PriceBar>;

// A random walk with flat stretches, zero prices and negative ones.
Series RoughBars(int count)
{
    Series bars;
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state]() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    };
    double close = 3.0;
    for (int i = 0; i < count; ++i) {
        const double open = close;
        if (i % 97 >= 80) {
            bars.push_back(PriceBar{close, close, close, close});
            continue;
        }
        close += (next() - 0.5) * 0.8;
        if (i % 211 == 5) {
            close = 0.0;
        }
        const double high = std::max(open, close) + next() * 0.1;
        const double low = std::min(open, close) - next() * 0.1;
        bars.push_back(PriceBar{open, high, low, close});
    }
    return bars;
}

std::vector<Series> TestSeries()
{
    return {Series{},           RoughBars(1),    RoughBars(2),          RoughBars(13),
            RoughBars(27),      RoughBars(64),   VariedBars(300),       RoughBars(3000),
            ConstantCloses(7.5, 200), ConstantCloses(0.0, 70), FromCloses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
}

template <class Calculation>
struct Cases;

// Default parameters first, then odd ones: fractional, 1, below 1, 0.
template <>
struct Cases<vi::MacdCalculation> {
    static std::vector<vi::MacdParameters> Parameters() { return {{}, {3.5, 7.25, 2}}; }
};
template <>
struct Cases<vi::KdjCalculation> {
    static std::vector<vi::KdjParameters> Parameters() { return {{}, {1, 3, 3}, {4.5, 2, 5}, {0, 3, 3}}; }
};
template <>
struct Cases<vi::RsiCalculation> {
    static std::vector<vi::RsiParameters> Parameters() { return {{}, {1, 2.5, 40}}; }
};
template <>
struct Cases<vi::DmiCalculation> {
    static std::vector<vi::DmiParameters> Parameters() { return {{}, {1, 1}, {3.5, 5.5}, {6, 0.5}, {6, 0}}; }
};
template <>
struct Cases<vi::ArBrCalculation> {
    static std::vector<vi::ArBrParameters> Parameters() { return {{}, {1}, {7.9}, {0.5}}; }
};
template <>
struct Cases<vi::CrCalculation> {
    static std::vector<vi::CrParameters> Parameters() { return {{}, {1, 1, 2, 3.5, 0}, {9.5, 0.5, 17, 1, 70}}; }
};
template <>
struct Cases<vi::BollCalculation> {
    static std::vector<vi::BollParameters> Parameters() { return {{}, {1, 2}, {2, 2}, {2.5, 2}, {0.5, 2}}; }
};
template <>
struct Cases<vi::BiasCalculation> {
    static std::vector<vi::BiasParameters> Parameters() { return {{}, {1, 2.5, 0}, {0.5, 30, 61}}; }
};
template <>
struct Cases<vi::CciCalculation> {
    static std::vector<vi::CciParameters> Parameters() { return {{}, {1, 0.015}, {5.5, 0.015}, {0, 0.015}}; }
};

template <class Calculation>
class WholeCalculationTest : public ::testing::Test {};

using AllNine = ::testing::Types<vi::MacdCalculation, vi::KdjCalculation, vi::RsiCalculation, vi::DmiCalculation,
                                 vi::ArBrCalculation, vi::CrCalculation, vi::BollCalculation, vi::BiasCalculation,
                                 vi::CciCalculation>;
TYPED_TEST_SUITE(WholeCalculationTest, AllNine);

TYPED_TEST(WholeCalculationTest, FastAndPlainGiveTheSameBits)
{
    int caseNumber = 0;
    for (const auto& parameters : Cases<TypeParam>::Parameters()) {
        for (const Series& bars : TestSeries()) {
            typename TypeParam::Lines plain;
            typename TypeParam::Lines fast;
            vi::CalculateWhole<TypeParam>(bars, parameters, plain);
            vi::CalculateFast<TypeParam>(bars, parameters, fast);
            EXPECT_TRUE(SameLines(AsLines(fast), AsLines(plain)))
                << "parameters " << caseNumber << ", " << bars.size() << " bars";
        }
        ++caseNumber;
    }
}

// The steps resumed from the state a whole calculation left before bar `at`
// give the plain values of the bars from `at` on.
TYPED_TEST(WholeCalculationTest, TheStateBeforeABarResumesTheSteps)
{
    const Series bars = RoughBars(700);
    int caseNumber = 0;
    for (const auto& parameters : Cases<TypeParam>::Parameters()) {
        typename TypeParam::Lines plain;
        vi::CalculateWhole<TypeParam>(bars, parameters, plain);
        const TypeParam calculation(parameters);
        for (std::size_t at : {std::size_t{0}, std::size_t{1}, std::size_t{5}, std::size_t{128}, std::size_t{640},
                               std::size_t{699}, std::size_t{700}}) {
            typename TypeParam::Lines lines;
            typename TypeParam::State state = calculation.Start();
            if constexpr (vi::HasWholeCalculation<TypeParam>) {
                calculation.Whole(bars, lines, at, state);
            } else {
                vi::WholeByStep(calculation, std::span<const PriceBar>(bars), lines, at, state);
            }
            for (std::vector<double>* line : lines.All()) {
                line->resize(at);
            }
            for (std::size_t i = at; i < bars.size(); ++i) {
                calculation.Step(bars, i, state, lines);
            }
            EXPECT_TRUE(SameLines(AsLines(lines), AsLines(plain))) << "parameters " << caseNumber << ", at " << at;
        }
        ++caseNumber;
    }
}

}  // namespace
}  // namespace IndicatorTests
