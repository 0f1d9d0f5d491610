// The providers the chart window creates by indicator kind: each one computes
// its indicator from the bar map of the model's current commodity, as it
// stands at every calculation.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "LineChecks.h"
#include "TestBars.h"
#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "views/providers/IndicatorProviderFactory.h"

namespace {

using namespace Views::VirtualViews::DataProviders;
using IndicatorTests::AsLines;
using IndicatorTests::Lines;
using IndicatorTests::PriceBar;
using Views::IndicatorKind;
using Bars = std::span<const PriceBar>;
using Model = Core::ClientCore<Core::NullMarketDataObserver>;
namespace vi = Views::Indicators;

// One row per kind: what to ask the factory for, and the free function whose result the provider
// must reproduce.
struct KindCase {
    IndicatorKind kind;
    std::string name;
    // Only the start of the title is compared, so the parameters after the parenthesis are not
    // checked here.
    std::wstring titleStart;
    std::function<Lines(Bars)> calculate;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// KindCase. Without it failures would show the parameter as raw bytes.
void PrintTo(const KindCase& kind, std::ostream* out) { *out << kind.name; }

// AsLines brings the different result types of the nine functions into one form, so a single test
// body can compare them all.
std::vector<KindCase> AllKinds()
{
    return {
        {IndicatorKind::Macd, "MACD", L"MACD(", [](Bars b) { return AsLines(vi::CalculateMacd(b)); }},
        {IndicatorKind::Kdj, "KDJ", L"KDJ(", [](Bars b) { return AsLines(vi::CalculateKdj(b)); }},
        {IndicatorKind::Boll, "BOLL", L"BOLL(", [](Bars b) { return AsLines(vi::CalculateBoll(b)); }},
        {IndicatorKind::Rsi, "RSI", L"RSI(", [](Bars b) { return AsLines(vi::CalculateRsi(b)); }},
        {IndicatorKind::Dmi, "DMI", L"DMI(", [](Bars b) { return AsLines(vi::CalculateDmi(b)); }},
        {IndicatorKind::ArBr, "ARBR", L"ARBR(", [](Bars b) { return AsLines(vi::CalculateArBr(b)); }},
        {IndicatorKind::Bias, "BIAS", L"BIAS(", [](Bars b) { return AsLines(vi::CalculateBias(b)); }},
        {IndicatorKind::Cci, "CCI", L"CCI(", [](Bars b) { return AsLines(vi::CalculateCci(b)); }},
        {IndicatorKind::Cr, "CR", L"CR(", [](Bars b) { return AsLines(vi::CalculateCr(b)); }},
    };
}

Lines AllValues(CAnalysisDataProvider& provider)
{
    Lines lines(provider.lineKinds.size());
    for (std::size_t line = 0; line < lines.size(); ++line) {
        // GetValues appends, so each line starts as an empty vector and ends with one value per
        // bar in the map.
        provider.GetValues(static_cast<int>(line), 0, provider.GetCount(static_cast<int>(line)), lines[line]);
    }
    return lines;
}

class IndicatorProviderFactoryTest : public ::testing::TestWithParam<KindCase> {
protected:
    // Stores the bars in the current commodity, one minute apart.
    void PutBars(const std::vector<PriceBar>& series)
    {
        // Time is advanced before storing, so the first bar is at 1700000060. Every call starts
        // again from the same time: a second call without clearing the map would overwrite bars
        // instead of adding them.
        int64_t time = 1700000000;
        for (const PriceBar& bar : series) {
            time += 60;
            Core::KLineBar record;
            record.time = time;
            record.open = bar.open;
            record.high = bar.high;
            record.low = bar.low;
            record.close = bar.close;
            model.currentCommodity.bars[time] = record;
        }
    }

    // The test reaches its model through Model::Instance() while PutBars writes to this member, so
    // the two must be the same object. Each test gets a new one.
    Model model;
};

TEST_P(IndicatorProviderFactoryTest, ComputesItsIndicatorFromTheCurrentCommoditysBars)
{
    // Created before any bar arrives, as the chart window may.
    const auto provider = CreateIndicatorProvider(GetParam().kind, *Model::Instance());
    ASSERT_NE(provider, nullptr);
    // A title shorter than the expected start makes substr answer the shorter text, so the
    // comparison fails without an exception.
    EXPECT_EQ(provider->title.substr(0, GetParam().titleStart.size()), GetParam().titleStart);
    provider->Calculate();
    EXPECT_EQ(provider->GetCount(0), 0);

    const std::vector<PriceBar> varied = IndicatorTests::VariedBars();
    PutBars(varied);
    // The count follows the map at once, before the new bars are calculated.
    EXPECT_EQ(provider->GetCount(0), static_cast<int>(varied.size()));
    provider->Recalculate();
    EXPECT_TRUE(IndicatorTests::SameLines(AllValues(*provider), GetParam().calculate(varied)));

    // Another commodity's bars replace them in the same map.
    const std::vector<PriceBar> rising = IndicatorTests::FromCloses(
        {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30});
    // The second series has 28 bars at the same times as the first 28 of the old one. Without the
    // clear, any older bars beyond them would stay in the map and the series would be mixed.
    model.currentCommodity.ClearBars();
    PutBars(rising);
    provider->Calculate();
    EXPECT_TRUE(IndicatorTests::SameLines(AllValues(*provider), GetParam().calculate(rising)));
}

// The name becomes part of the test name, so it must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(AllNine, IndicatorProviderFactoryTest, ::testing::ValuesIn(AllKinds()),
                         [](const auto& info) { return info.param.name; });

// An unknown kind gives a null pointer instead of a default provider, so callers have to check the
// result before using it.
TEST(IndicatorProviderFactory, ValuesOutsideTheKindsGiveNoProvider)
{
    Model model;
    for (int value : {0, 10, -1}) {
        EXPECT_EQ(CreateIndicatorProvider(static_cast<IndicatorKind>(value), model), nullptr) << value;
    }
}

}  // namespace
