// The K-line page of the chart window without windows: its requests, its
// views' loading, the data panel and the period menu's effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ChartFakes.h"
#include "HighlightParts.h"
#include "PaintedPixels.h"
#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "ui/CColorTable.h"
#include "views/chart/CKChartQuantityVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CAnalysisVirtualView.h"
#include "views/chart/ChartTexts.h"
#include "views/chart/CommodityPages.h"
#include "views/analysis/AnalysisScale.h"
#include "views/IndicatorKind.h"
#include "views/kline/DataPanelTexts.h"
#include "views/kline/KLineGeometry.h"
#include "views/providers/IndicatorProviderFactory.h"
#include "tests/core/QueuedLines.h"

namespace {

using Strings = std::vector<std::string>;

// 2026-12-14 00:00 UTC, a Monday.
constexpr int64_t kMonday = 1'797'206'400;

class PeriodParts : public ChartTesting::HighlightParts {
public:
    void SelectPageButton(int page) override { journal.push_back("button " + std::to_string(page)); }
    void SetPeriodButtonText(const std::wstring& text) override
    {
        journal.push_back("period " + pando::Utility::WideToUtf8(text));
    }

    Strings journal;
};

// The data panel's 日期 and 收盘 of a daily bar, and the time of the bar.
struct PanelDay {
    std::wstring date;
    std::wstring close;
    int64_t time = 0;
    bool operator==(const PanelDay&) const = default;
};

PanelDay PanelDayOf(const Core::KLineBar& bar, const Core::KLineBar* previous)
{
    const Views::DataPanelTexts texts = Views::DataPanelTexts::For(bar, previous, 86400, 0);
    return PanelDay{texts.fields[Views::DataPanelTexts::Date].text, texts.fields[Views::DataPanelTexts::Close].text,
                    bar.time};
}

// Also writes down what the data panel was told.
class PanelSurface : public ChartTesting::RecordingSurface {
public:
    void ShowDataPanel(bool shown) override
    {
        panelShown = shown;
        panel.push_back(shown ? "show" : "hide");
    }
    bool DataPanelVisible() const override { return panelShown; }
    void UpdateDataPanel(const Core::KLineBar& bar, const Core::KLineBar* previous) override
    {
        panel.push_back("bar " + std::to_string(bar.close) + (previous ? " after " + std::to_string(previous->close) : ""));
        shown = PanelDayOf(bar, previous);
    }
    void ClearDataPanel() override
    {
        ++clears;
        shown = PanelDay{};
    }

    bool panelShown = false;
    Strings panel;
    int clears = 0;
    PanelDay shown;  // blank when cleared
};

class KLinePageTest : public ::testing::Test {
protected:
    KLinePageTest()
    {
        model.serverClock.Synchronise(kMonday + 36000);
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
        // Its text page came: a reconnection does not ask for it again.
        model.currentCommodity.text = L"青花瓷瓶的资料";
        container.owner = &pages;
        container.SetClientSize(1000, 620);
    }

    Strings TakeLines()
    {
        return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer());
    }
    // Daily bars closing 10, 11, ... on the days before Monday.
    void HoldDailyBars(int count)
    {
        model.currentCommodity.barPeriod = 86400;
        model.currentCommodity.bars.clear();
        for (int i = 0; i < count; ++i) {
            Core::KLineBar bar;
            bar.time = kMonday - (count - i) * 86400 + 54000;
            bar.open = bar.low = 9;
            bar.close = 10 + i;
            bar.high = 12 + i;
            bar.volume = 100;
            model.currentCommodity.bars[bar.time] = bar;
        }
        model.currentCommodity.barsAnswered = CommodityDataKind::LongBars;
    }
    void OpenOnTheDailyPage(int bars)
    {
        HoldDailyBars(bars);
        pages.PushPage(1);
        pages.SwitchMode(1);
        TakeLines();
        parts.journal.clear();
    }

    pando::Utility::ScopedClockPin pin{1'000'000, kMonday};
    Core::MarketDataModel model;
    PanelSurface surface;
    Views::ChartContainerState container{surface};
    PeriodParts parts;
    Views::CommodityPages pages{model, container, parts};
};

const Strings kDailyRequests{"commodity 200003 13 0 -1", "commodity 200003 13 -160 160"};

TEST_F(KLinePageTest, OpenedOnTheKLinePageAfterATimeSharePageAsksForDailyBars)
{
    model.currentCommodity.barPeriod = 60;
    pages.PushPage(1);
    pages.SwitchMode(1);

    EXPECT_EQ(TakeLines(), kDailyRequests);
    EXPECT_EQ(pages.PageHistory(), std::vector<int>{1});
    EXPECT_EQ(pages.mode, 1);
    EXPECT_EQ(pages.period, 86400);
    EXPECT_EQ(model.currentCommodity.barPeriod, 86400u);
    ASSERT_NE(pages.KLineView(), nullptr);
    ASSERT_NE(pages.VolumeView(), nullptr);
    ASSERT_EQ(container.Views().size(), 2u);
    EXPECT_EQ(container.Views()[0].get(), pages.KLineView());
    EXPECT_EQ(pages.KLineView()->title, L"青花瓷瓶");
    EXPECT_TRUE(container.dataPanelEnabled);
    EXPECT_EQ(parts.journal.back(), "period 日线");
    // Half of the free height, the volume view the rest.
    EXPECT_EQ(pages.KLineView()->rect.bottom, 300);
    EXPECT_EQ(pages.VolumeView()->rect.bottom, 600);
}

TEST_F(KLinePageTest, AnUnchangedPeriodWithoutBarsStillAsksForThem)
{
    model.currentCommodity.barPeriod = 86400;
    pages.PushPage(1);
    pages.SwitchMode(1);
    EXPECT_EQ(TakeLines(), kDailyRequests);
}

TEST_F(KLinePageTest, AnUnchangedPeriodWithBarsAsksForNothing)
{
    HoldDailyBars(3);
    pages.SwitchMode(1);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(pages.KLineView()->bars.Size(), 3u);
    EXPECT_EQ(container.totalBars, 3);
}

// A daily period left from an earlier chart, a commodity opened on its text
// page ("F10"): its newest trades fold into one partial candle, which is no
// answer; "技术分析" asks for the daily bars.
TEST_F(KLinePageTest, BarsFoldedFromTicksAtAnUnchangedPeriodAreAskedFor)
{
    model.currentCommodity.barPeriod = 86400;
    pages.OnPageButton(2);
    TakeLines();
    model.currentCommodity.AddTick(801, Core::TickRecord{kMonday + 36000, 10.5, 20});
    ASSERT_EQ(model.currentCommodity.bars.size(), 1u);

    pages.OnPageButton(1);
    EXPECT_EQ(TakeLines(), kDailyRequests);
}

// The time-share page's one-minute bars (kind 14) are not the one-minute
// K-line's (kind 11).
TEST_F(KLinePageTest, TheTimeSharePagesMinuteBarsAreNotTheOneMinuteKLines)
{
    pages.OnPageButton(0);
    ASSERT_EQ(TakeLines(), (Strings{"commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}));
    // The minute to 10:00, the server's time.
    Core::KLineBar bar;
    bar.time = kMonday + 35990;
    bar.open = bar.close = bar.high = bar.low = 10;
    bar.volume = 5;
    model.currentCommodity.ReplaceBars({bar}, 0);
    ASSERT_EQ(model.currentCommodity.bars.size(), 1u);

    pages.ShowPeriod(60);
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 11 0 -1", "commodity 200003 11 -160 160"}));

    // Their answer counts for the one-minute K-line.
    model.currentCommodity.ReplaceBars({bar}, 0);
    pages.OnPageButton(2);
    pages.OnPageButton(1);
    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 2 0 -1"});
}

TEST_F(KLinePageTest, FiveMinutesFromTheTimeSharePage)
{
    pages.OnPageButton(0);
    TakeLines();
    parts.journal.clear();

    pages.ShowPeriod(300);

    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 12 0 -1", "commodity 200003 12 -160 160"}));
    EXPECT_EQ(pages.mode, 1);
    EXPECT_EQ(pages.TimeShareView(), nullptr);
    EXPECT_EQ(model.currentCommodity.barPeriod, 300u);
    EXPECT_EQ(parts.journal.back(), "period 5分钟");
    EXPECT_EQ(pages.PageHistory(), std::vector<int>{0});
}

TEST_F(KLinePageTest, PeriodsAndTheirRequests)
{
    OpenOnTheDailyPage(3);
    const struct {
        int seconds;
        Strings lines;
    } cases[] = {
        {60, {"commodity 200003 11 0 -1", "commodity 200003 11 -160 160"}},
        {7200, {"commodity 200003 12 0 -1", "commodity 200003 12 -160 160"}},
        {604800, {"commodity 200003 13 0 -1", "commodity 200003 13 -160 160"}},
        {120, {}},
    };
    for (const auto& c : cases) {
        pages.ShowPeriod(c.seconds);
        EXPECT_EQ(TakeLines(), c.lines) << c.seconds;
        EXPECT_EQ(model.currentCommodity.barPeriod, static_cast<uint32_t>(c.seconds));
    }
}

TEST_F(KLinePageTest, TheDailyPeriodAgainSendsNothingAndResetsTheViews)
{
    OpenOnTheDailyPage(3);
    auto* kLine = pages.KLineView();
    HoldDailyBars(5);

    pages.ShowPeriod(86400);

    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(pages.KLineView(), kLine);
    EXPECT_EQ(kLine->bars.Size(), 5u);
    EXPECT_EQ(pages.VolumeView()->bars.Size(), 5u);
    EXPECT_EQ(container.totalBars, 5);
}

TEST_F(KLinePageTest, BarsReplacedThenTicksMoveAndOpenBars)
{
    OpenOnTheDailyPage(0);
    HoldDailyBars(6);
    model.currentCommodity.name = L"粉彩碗";
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
    auto* kLine = pages.KLineView();
    EXPECT_EQ(kLine->bars.Size(), 6u);
    EXPECT_EQ(kLine->title, L"粉彩碗");
    EXPECT_EQ(container.totalBars, 6);
    // The legend shows the newest bar: MA5 of closes 11 to 15.
    EXPECT_EQ(kLine->maLegends[0], L"MA5: 13.000");
    EXPECT_EQ(pages.VolumeView()->maLegends[0], L"MA5: 100.000");

    auto& bars = model.currentCommodity.bars;
    bars.rbegin()->second.close = 20;
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_EQ(kLine->bars.Bars().back().close, 20);
    EXPECT_EQ(kLine->maLegends[0], L"MA5: 14.000");

    Core::KLineBar opened = bars.rbegin()->second;
    opened.time += 86400;
    opened.volume = 700;
    bars[opened.time] = opened;
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_EQ(kLine->bars.Size(), 7u);
    EXPECT_EQ(container.totalBars, 7);
    EXPECT_EQ(pages.VolumeView()->maxVolume, 700);
}

// The volume view's scale is the largest volume of the bars held, as a scan
// of them all gives, after every way the bars change; a tick reads the bars
// it changed only.
TEST_F(KLinePageTest, TheVolumeScaleIsTheLargestVolumeHeldAfterEveryChangeOfTheBars)
{
    OpenOnTheDailyPage(6);
    auto& data = model.currentCommodity;
    auto newest = [&]() -> Core::KLineBar& { return data.bars.rbegin()->second; };
    auto openBar = [&](uint32_t volume) {
        Core::KLineBar opened = newest();
        opened.time += data.barPeriod;
        opened.volume = volume;
        data.bars[opened.time] = opened;
    };
    auto rewriteOldest = [&](uint32_t volume) {
        Core::KLineBar oldest = data.bars.begin()->second;
        oldest.volume = volume;
        data.PutBar(oldest);
    };
    constexpr uint64_t kEveryBar = UINT64_MAX;
    const struct {
        const char* name;
        std::function<void()> change;
        bool reset;  // the bars were replaced, not updated
        uint64_t mostRead;
    } steps[] = {
        {"a tick raises the newest bar above the others", [&] { newest().volume = 900; }, false, 1},
        {"a tick lowers the newest bar, the largest", [&] { newest().volume = 50; }, false, 1},
        {"a tick opens a bar", [&] { openBar(5); }, false, 2},
        {"a tick opens a bar above the others", [&] { openBar(700); }, false, 2},
        {"the oldest bar rewritten above the others", [&] { rewriteOldest(2000); }, false, kEveryBar},
        {"the oldest bar rewritten below them", [&] { rewriteOldest(1); }, false, kEveryBar},
        {"another period's bars",
         [&] {
             pages.ShowPeriod(3600);
             HoldDailyBars(3);
             data.barPeriod = 3600;
         },
         true, kEveryBar},
        {"a tick on another period's bar", [&] { newest().volume = 40; }, false, 1},
        {"the bars emptied", [&] { data.ClearBars(); }, true, kEveryBar},
    };
    auto* volume = pages.VolumeView();
    ASSERT_NE(volume, nullptr);
    for (const auto& step : steps) {
        const uint64_t readBefore = volume->volumeMaximum.barsRead;
        step.change();
        if (step.reset)
            pages.OnMarketDataReset(data, ChartUpdateKind::Bars);
        else
            pages.OnMarketDataUpdated(data, ChartUpdateKind::Bars);
        ASSERT_EQ(pages.VolumeView(), volume) << step.name;
        std::vector<Core::KLineBar> held;
        for (const auto& entry : data.bars)
            held.push_back(entry.second);
        EXPECT_EQ(volume->maxVolume, Views::KLineGeometry::MaxVolume(held)) << step.name;
        EXPECT_LE(volume->volumeMaximum.barsRead - readBefore, step.mostRead) << step.name;
    }
}

TEST_F(KLinePageTest, TheMinuteTimerAfterAPeriodChangeReloadsTheViews)
{
    OpenOnTheDailyPage(30);
    // Another commodity shown in this window asks for its series, which
    // empties the model's bars; the reply has not come when the timer runs.
    pages.RequestChartData();
    EXPECT_EQ(TakeLines(), kDailyRequests);
    ASSERT_LT(model.currentCommodity.bars.size(), 30u);
    pages.OnChartTimer(1000);
    EXPECT_EQ(pages.KLineView()->bars.Size(), model.currentCommodity.bars.size());
    EXPECT_EQ(pages.VolumeView()->bars.Size(), model.currentCommodity.bars.size());
}

// ---- a reconnection

struct ReconnectionCase {
    const char* name;
    int period;
    int page;  // shown over the K-line page
    Strings lines;
};

class KLineReconnectionTest : public KLinePageTest, public ::testing::WithParamInterface<ReconnectionCase> {};

// The K-line page asks for its bars again as it asked for them, over the bars
// held: nothing is emptied before the answers.
TEST_P(KLineReconnectionTest, AsksForTheBarsOfItsPeriodAgainOverThoseHeld)
{
    const ReconnectionCase& c = GetParam();
    OpenOnTheDailyPage(30);
    if (c.period != 86400) {
        pages.ShowPeriod(c.period);
        HoldDailyBars(30);
        model.currentCommodity.barPeriod = static_cast<uint32_t>(c.period);
    }
    pages.OnPageButton(c.page);
    TakeLines();

    pages.OnQuoteConnectionRestored();

    EXPECT_EQ(TakeLines(), c.lines);
    EXPECT_EQ(model.currentCommodity.bars.size(), 30u);
    EXPECT_EQ(model.currentCommodity.barPeriod, static_cast<uint32_t>(c.period));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, KLineReconnectionTest,
    ::testing::Values(ReconnectionCase{"Daily", 86400, 1, kDailyRequests},
                      ReconnectionCase{"FiveMinutes", 300, 1,
                                       {"commodity 200003 12 0 -1", "commodity 200003 12 -160 160"}},
                      ReconnectionCase{"OneMinuteUnderTheTickList", 60, 3,
                                       {"commodity 200003 11 0 -1", "commodity 200003 11 -160 160"}},
                      ReconnectionCase{"TextPage", 86400, 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PageAfterReconnectionCase {
    const char* name;
    int period;
    CommodityDataKind answeredBy;
    Strings lines;
};

class KLinePageAfterReconnectionTest : public KLinePageTest,
                                       public ::testing::WithParamInterface<PageAfterReconnectionCase> {};

// The text page was shown while the connection came back: nobody asked for
// the bars then, and those held lack the outage. The K-line page shown next
// at the same period asks for them.
TEST_P(KLinePageAfterReconnectionTest, TheKLinePageShownNextAsksForItsBars)
{
    const PageAfterReconnectionCase& c = GetParam();
    pages.period = c.period;
    OpenOnTheDailyPage(30);
    model.currentCommodity.barPeriod = static_cast<uint32_t>(c.period);
    model.currentCommodity.barsAnswered = c.answeredBy;
    pages.OnPageButton(2);
    TakeLines();

    pages.OnQuoteConnectionRestored();
    ASSERT_EQ(TakeLines(), Strings{});

    pages.OnPageButton(1);
    EXPECT_EQ(TakeLines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, KLinePageAfterReconnectionTest,
    ::testing::Values(PageAfterReconnectionCase{"Daily", 86400, CommodityDataKind::LongBars, kDailyRequests},
                      PageAfterReconnectionCase{"OneMinute", 60, CommodityDataKind::MinuteBars,
                                                {"commodity 200003 11 0 -1", "commodity 200003 11 -160 160"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One-minute bars until 10:00, then an outage: the minute timer pads the
// minutes since with flat bars of no volume. After the reconnection the
// exchange's answer to what the page asks holds the trades of those minutes,
// and the volume view shows them.
TEST_F(KLinePageTest, TheVolumeOfTheOutagesMinutesComesWithTheAnswerAfterAReconnection)
{
    auto minuteBar = [](int minute, uint32_t volume) {
        Core::KLineBar bar;
        bar.time = kMonday + 34200 + minute * 60 + 30;
        bar.open = bar.close = 10 + minute % 3;
        bar.high = bar.close + 1;
        bar.low = bar.close - 1;
        bar.volume = volume;
        return bar;
    };
    pages.period = 60;
    pages.OnPageButton(1);
    ASSERT_EQ(TakeLines(), (Strings{"commodity 200003 11 0 -1", "commodity 200003 11 -160 160"}));
    std::vector<Core::KLineBar> beforeOutage;
    for (int minute = 0; minute < 30; ++minute)
        beforeOutage.push_back(minuteBar(minute, 100));
    // The exchange answers what it was asked, as command 11 does.
    auto answer = [&](const Strings& lines, const std::vector<Core::KLineBar>& bars) {
        for (const std::string& line : lines) {
            if (line.rfind("commodity 200003 11 ", 0) != 0)
                continue;
            const bool extends = model.currentCommodity.ReplaceBars(bars, 0);
            if (extends)
                pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
            else
                pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
        }
    };
    answer({"commodity 200003 11 0 -1"}, beforeOutage);
    const auto volumeAt = [&](int minute) {
        const auto& shown = pages.VolumeView()->bars.Bars();
        const int64_t key = kMonday + 34200 + (minute + 1) * 60;
        auto bar = std::find_if(shown.begin(), shown.end(), [&](const Core::KLineBar& b) { return b.time == key; });
        return bar == shown.end() ? -1 : static_cast<int64_t>(bar->volume);
    };
    ASSERT_EQ(volumeAt(29), 100);

    // Ten quiet minutes on the clock: padded flat.
    model.serverClock.Synchronise(kMonday + 36600);
    pages.OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    ASSERT_EQ(volumeAt(35), 0);

    pages.OnQuoteConnectionRestored();
    std::vector<Core::KLineBar> whole = beforeOutage;
    for (int minute = 30; minute < 40; ++minute)
        whole.push_back(minuteBar(minute, 40 + minute));
    answer(TakeLines(), whole);

    for (int minute : {30, 35, 39})
        EXPECT_EQ(volumeAt(minute), 40 + minute) << "minute " << minute;
    EXPECT_EQ(pages.KLineView()->bars.Size(), model.currentCommodity.bars.size());
}

// A quiet commodity at the one-minute period: the minute timer pads the
// minutes without trades, and the indicator's values at the padded bars are
// those of a whole calculation over the padded series, not the baseline.
class PaddedMinutesTest : public KLinePageTest, public ::testing::WithParamInterface<Views::IndicatorKind> {};

TEST_P(PaddedMinutesTest, IndicatorsAfterAPaddedMinuteEqualAWholeCalculation)
{
    Core::CommodityData& data = model.currentCommodity;
    data.barPeriod = 60;
    for (int minute = 0; minute < 20; ++minute) {
        Core::KLineBar bar;
        bar.time = kMonday + 34200 + minute * 60 + 30;
        bar.open = 10 + (minute % 7) * 0.1;
        bar.close = 10 + (minute % 5) * 0.15;
        bar.high = std::max(bar.open, bar.close) + 0.2;
        bar.low = std::min(bar.open, bar.close) - 0.1;
        bar.volume = 100 + minute;
        data.PutBar(bar);
    }
    data.barsAnswered = CommodityDataKind::MinuteBars;
    pages.period = 60;
    pages.PushPage(1);
    pages.SwitchMode(1);
    ASSERT_EQ(pages.CreateIndicator(static_cast<int>(GetParam())), 1);
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    Views::VirtualViews::CAnalysisVirtualView* view = pages.IndicatorViews().front();
    auto* shown = pages.ProviderOf(view);
    ASSERT_NE(shown, nullptr);

    // Quiet since 09:50: the timer at 10:25 pads the minutes since.
    const size_t before = data.bars.size();
    model.serverClock.Synchronise(kMonday + 37500);
    pages.OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    ASSERT_GT(data.bars.size(), before + 10);

    auto whole = Views::VirtualViews::DataProviders::CreateIndicatorProvider(GetParam(), model);
    whole->Calculate();
    for (int line = 0; line < static_cast<int>(whole->lineKinds.size()); ++line) {
        const int count = whole->GetCount(line);
        ASSERT_EQ(shown->GetCount(line), count) << "line " << line;
        for (int index = 0; index < count; ++index)
            ASSERT_EQ(shown->GetValue(line, index), whole->GetValue(line, index)) << "line " << line << " bar " << index;
    }
    EXPECT_EQ(view->maxCount, static_cast<int>(data.bars.size()));
}

// After the close at the daily period: the timer pads the day without a
// trade, and KDJ there is that of a whole calculation.
TEST_F(KLinePageTest, ADayPaddedAfterTheCloseReachesTheIndicators)
{
    OpenOnTheDailyPage(30);
    ASSERT_EQ(pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Kdj)), 1);
    auto* shown = pages.ProviderOf(pages.IndicatorViews().front());
    const size_t before = model.currentCommodity.bars.size();
    model.serverClock.Synchronise(kMonday + 59400);
    pages.OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    ASSERT_EQ(model.currentCommodity.bars.size(), before + 1);
    auto whole = Views::VirtualViews::DataProviders::CreateIndicatorProvider(Views::IndicatorKind::Kdj, model);
    whole->Calculate();
    for (int line = 0; line < 3; ++line) {
        const int newest = whole->GetCount(line) - 1;
        ASSERT_EQ(shown->GetCount(line), newest + 1);
        EXPECT_EQ(shown->GetValue(line, newest), whole->GetValue(line, newest)) << "line " << line;
        EXPECT_NE(shown->GetValue(line, newest), 0.0) << "line " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Indicators, PaddedMinutesTest,
                         ::testing::Values(Views::IndicatorKind::Macd, Views::IndicatorKind::Kdj,
                                           Views::IndicatorKind::Rsi, Views::IndicatorKind::ArBr,
                                           Views::IndicatorKind::Cr, Views::IndicatorKind::Cci,
                                           Views::IndicatorKind::Dmi, Views::IndicatorKind::Bias),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)); });

// "基本资料" after the K-line page with indicators: the container's bar axis
// has no dates and no period left, and no indicator button stays lit.
TEST_F(KLinePageTest, TheTextPageKeepsNothingOfTheKLinePage)
{
    OpenOnTheDailyPage(30);
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Kdj));
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    ASSERT_EQ(parts.highlighted, (std::set<int>{8194, 8195}));
    ASSERT_FALSE(container.BarAxisLabels().empty());
    ASSERT_EQ(container.periodText, L"1日");

    pages.OnPageButton(2);
    EXPECT_TRUE(parts.highlighted.empty());
    EXPECT_TRUE(container.barLabels.empty());
    EXPECT_TRUE(container.BarAxisLabels().empty());
    EXPECT_TRUE(container.periodText.empty());
    EXPECT_EQ(pages.overlayIndicator, 0);

    // Back on the K-line page the axis is there again, and BOLL lights on
    // its first press.
    pages.OnPageButton(1);
    EXPECT_EQ(container.periodText, L"1日");
    EXPECT_FALSE(container.BarAxisLabels().empty());
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    EXPECT_EQ(parts.highlighted, std::set<int>{8195});
}

// The K-line page shown again over the views it kept: the indicators'
// values stay in their titles.
TEST_F(KLinePageTest, ShownAgainOverItsViewsTheIndicatorLegendsStay)
{
    using Analysis = Views::VirtualViews::CAnalysisVirtualView;
    struct Case {
        const char* name;
        void (*show)(Views::CommodityPages&);
    };
    const Case cases[] = {
        {"成交明细 then 技术分析", [](Views::CommodityPages& p) { p.OnPageButton(3); p.OnPageButton(1); }},
        {"分价表 then 技术分析", [](Views::CommodityPages& p) { p.OnPageButton(4); p.OnPageButton(1); }},
        {"the menu's current period", [](Views::CommodityPages& p) { p.ShowPeriod(86400); }},
        {"back from the tick list", [](Views::CommodityPages& p) { p.OnPageButton(3); p.GoBack(); }},
    };
    OpenOnTheDailyPage(30);
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Kdj));
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    const Analysis* kdj = pages.IndicatorViews().front();
    const auto* boll = static_cast<const Analysis*>(pages.KLineView()->overlay.get());
    ASSERT_NE(boll, nullptr);
    const std::vector<std::wstring> kdjLegends = kdj->legendTexts;
    const std::vector<std::wstring> bollLegends = boll->legendTexts;
    ASSERT_EQ(kdjLegends.size(), 3u);
    ASSERT_EQ(bollLegends.size(), 3u);
    for (const auto& legends : {kdjLegends, bollLegends})
        for (const std::wstring& legend : legends)
            ASSERT_FALSE(legend.empty());

    for (const Case& c : cases) {
        pages.PushPage(1);
        c.show(pages);
        ASSERT_EQ(pages.IndicatorViews().front(), kdj) << c.name;
        EXPECT_EQ(kdj->legendTexts, kdjLegends) << c.name;
        EXPECT_EQ(boll->legendTexts, bollLegends) << c.name;
    }
}

TEST_F(KLinePageTest, AClickShowsTheDataPanelWithTheBarAndASecondHidesIt)
{
    OpenOnTheDailyPage(3);
    // 1000 pixels, bar width 11: three bars from the left edge.
    container.OnLButtonDown(16, 100);
    EXPECT_EQ(surface.panel, (Strings{"show", "bar 11.000000 after 10.000000"}));
    surface.panel.clear();

    container.OnMouseMove(3, 100);
    EXPECT_EQ(surface.panel, Strings{"bar 10.000000"});
    surface.panel.clear();

    container.OnLButtonDown(3, 100);
    EXPECT_EQ(surface.panel, Strings{"hide"});
    surface.panel.clear();

    container.OnLButtonDown(27, 100);
    surface.panel.clear();
    pages.SwitchMode(0);
    EXPECT_EQ(surface.panel, Strings{"hide"});
    EXPECT_FALSE(container.dataPanelEnabled);
}

// The panel shows only a bar the chart holds: a new series writes it from
// its bar under the crosshair, or blanks it without one, and so does a
// pointer move over the emptied series.
TEST_F(KLinePageTest, TheDataPanelShowsOnlyABarTheChartHolds)
{
    OpenOnTheDailyPage(3);
    container.OnLButtonDown(16, 100);
    ASSERT_EQ(surface.panel, (Strings{"show", "bar 11.000000 after 10.000000"}));
    surface.panel.clear();
    surface.clears = 0;

    HoldDailyBars(5);
    for (auto& [key, bar] : model.currentCommodity.bars)
        bar.close += 100;
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_EQ(surface.panel, Strings{"bar 111.000000 after 110.000000"});
    EXPECT_EQ(surface.clears, 0);
    surface.panel.clear();

    model.currentCommodity.bars.clear();
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_TRUE(surface.panel.empty());
    EXPECT_EQ(surface.clears, 1);

    container.OnMouseMove(40, 120);
    EXPECT_TRUE(surface.panel.empty());
    EXPECT_EQ(surface.clears, 2);
}

// Bars updated in place (live trades, the answers after a reconnection)
// rewrite the panel from the bar under the crosshair: a changed bar, the
// newest one of a shorter series, none of an emptied one.
TEST_F(KLinePageTest, TheDataPanelFollowsTheBarsUpdatedUnderTheCrosshair)
{
    OpenOnTheDailyPage(3);
    container.OnLButtonDown(27, 100);
    ASSERT_EQ(surface.panel, (Strings{"show", "bar 12.000000 after 11.000000"}));
    surface.panel.clear();
    surface.clears = 0;

    model.currentCommodity.bars.rbegin()->second.close = 30;
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_EQ(surface.panel, Strings{"bar 30.000000 after 11.000000"});
    surface.panel.clear();

    HoldDailyBars(2);
    for (auto& [key, bar] : model.currentCommodity.bars)
        bar.close += 100;
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_EQ(surface.panel, Strings{"bar 111.000000 after 110.000000"});
    EXPECT_EQ(surface.clears, 0);
    surface.panel.clear();

    model.currentCommodity.bars.clear();
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_TRUE(surface.panel.empty());
    EXPECT_EQ(surface.clears, 1);

    // A hidden panel is left alone.
    container.OnLButtonDown(27, 100);
    surface.panel.clear();
    surface.clears = 0;
    HoldDailyBars(3);
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    EXPECT_TRUE(surface.panel.empty());
    EXPECT_EQ(surface.clears, 0);
}

// ---- the bar under a still crosshair

// Daily bars of prices and volumes no two bars share, so that the panel's
// close and every average of the legends name one bar.
class CrosshairBarTest : public KLinePageTest {
protected:
    // The first `count` days from a year before Monday: a larger count
    // adds days after those held.
    void HoldDistinctBars(int count)
    {
        model.currentCommodity.barPeriod = 86400;
        model.currentCommodity.bars.clear();
        for (int i = 0; i < count; ++i) {
            Core::KLineBar bar;
            bar.time = kMonday - 365 * 86400 + i * 86400 + 54000;
            bar.open = bar.low = 9;
            bar.close = 20 + i * 0.37 + (i % 5) * 0.11;
            bar.high = bar.close + 1;
            bar.volume = 100 + 7 * static_cast<uint32_t>(i) + static_cast<uint32_t>(i % 3);
            model.currentCommodity.bars[bar.time] = bar;
        }
        model.currentCommodity.barsAnswered = CommodityDataKind::LongBars;
    }
    int BarUnderTheCrosshair() const { return container.ClampedBarAt(container.cursorPos.x); }
    PanelDay PanelDayOfBar(int index) const
    {
        const auto& bars = model.currentCommodity.bars;
        const auto bar = std::next(bars.begin(), index);
        return PanelDayOf(bar->second, index > 0 ? &std::prev(bar)->second : nullptr);
    }
    std::vector<std::wstring> Legends() const
    {
        std::vector<std::wstring> legends(pages.KLineView()->maLegends.begin(), pages.KLineView()->maLegends.end());
        legends.insert(legends.end(), pages.VolumeView()->maLegends.begin(), pages.VolumeView()->maLegends.end());
        return legends;
    }
    std::vector<std::wstring> LegendsOf(int bar)
    {
        pages.KLineView()->UpdateLegend(bar);
        pages.VolumeView()->UpdateLegend(bar);
        return Legends();
    }
    // The panel shows 日期 and 收盘 of the bar under the crosshair, whose
    // date the crosshair's label reads, and the legends are that bar's.
    void ExpectTheBarUnderTheCrosshair(const std::string& when)
    {
        const int bar = BarUnderTheCrosshair();
        ASSERT_TRUE(surface.panelShown) << when;
        EXPECT_EQ(surface.shown, PanelDayOfBar(bar)) << when;
        ASSERT_LT(static_cast<size_t>(bar), container.barLabels.size()) << when;
        EXPECT_EQ(container.barLabels[static_cast<size_t>(bar)],
                  Views::ChartTexts::BarLabel(surface.shown.time, 86400, model.GetServerTime()))
            << when;
        const std::vector<std::wstring> shown = Legends();
        EXPECT_EQ(shown, LegendsOf(bar)) << when;
        ASSERT_NE(LegendsOf(bar == 0 ? 1 : bar - 1), LegendsOf(bar)) << when;
    }
};

// Whatever moves the chart under a still crosshair, the data panel and the
// legends show the bar that comes under it.
TEST_F(CrosshairBarTest, ThePanelAndTheLegendsShowTheBarThatComesUnderTheCrosshair)
{
    HoldDistinctBars(200);
    pages.PushPage(1);
    pages.SwitchMode(1);
    // 1000 pixels at 11 a bar: 85 slots, the newest bar in the last one.
    ASSERT_EQ(container.firstBar, 115);
    container.ScrollBy(-30);
    container.OnLButtonDown(container.SlotCentre(container.firstBar + 84), 100);
    ASSERT_TRUE(container.crosshairShown);
    ExpectTheBarUnderTheCrosshair("the click");

    const struct {
        const char* name;
        std::function<void()> before;  // puts the crosshair where the step wants it
        std::function<void()> step;
    } steps[] = {
        {"→ at the right edge of a scrolled-back chart", [] {}, [&] { container.OnKeyDown(VK_RIGHT); }},
        {"← at the left edge", [&] { container.OnMouseMove(container.SlotCentre(container.firstBar), 100); },
         [&] { container.OnKeyDown(VK_LEFT); }},
        {"↑", [&] { container.OnMouseMove(500, 120); }, [&] { container.OnKeyDown(VK_UP); }},
        {"↓", [] {}, [&] { container.OnKeyDown(VK_DOWN); }},
        {"a new bar with the newest in view", [&] { container.ScrollBy(1000); },
         [&] {
             HoldDistinctBars(201);
             pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
         }},
        {"a resize that moves the first bar", [] {}, [&] { container.SetClientSize(1200, 620); }},
        {"↓ that moves the first bar", [] {}, [&] { container.OnKeyDown(VK_DOWN); }},
    };
    for (const auto& s : steps) {
        s.before();
        const int before = BarUnderTheCrosshair();
        const int firstBar = container.firstBar;
        const float barWidth = container.barWidth;
        s.step();
        ASSERT_NE(BarUnderTheCrosshair(), before) << s.name;
        ASSERT_TRUE(container.firstBar != firstBar || container.barWidth != barWidth) << s.name;
        ExpectTheBarUnderTheCrosshair(s.name);
    }
}

// An indicator pane added, an indicator replaced or an overlay put on
// while the crosshair is shown: its legends are those of the bar under the
// crosshair, as the other views' are, not of the newest bar.
TEST_F(CrosshairBarTest, AnIndicatorShownUnderTheCrosshairTakesItsBar)
{
    HoldDistinctBars(200);
    pages.PushPage(1);
    pages.SwitchMode(1);
    container.ScrollBy(-30);
    container.OnLButtonDown(container.SlotCentre(container.firstBar + 40), 100);
    ASSERT_TRUE(container.crosshairShown);
    const int bar = BarUnderTheCrosshair();
    ASSERT_LT(bar, 199);

    const struct {
        const char* name;
        Views::IndicatorKind kind;
        std::function<Views::VirtualViews::CChartVirtualView*()> view;
    } cases[] = {
        {"a pane added", Views::IndicatorKind::Kdj, [&] { return pages.IndicatorViews().back(); }},
        {"its indicator replaced", Views::IndicatorKind::Rsi, [&] { return pages.IndicatorViews().back(); }},
        {"an overlay put on", Views::IndicatorKind::Boll, [&] { return pages.KLineView()->overlay.get(); }},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(pages.CreateIndicator(static_cast<int>(c.kind)), 1) << c.name;
        auto* view = static_cast<Views::VirtualViews::CAnalysisVirtualView*>(c.view());
        ASSERT_NE(view, nullptr) << c.name;
        const std::vector<std::wstring> shown = view->legendTexts;
        view->UpdateLegend(199);
        const std::vector<std::wstring> newest = view->legendTexts;
        view->UpdateLegend(bar);
        ASSERT_NE(view->legendTexts, newest) << c.name;
        EXPECT_EQ(shown, view->legendTexts) << c.name;
    }
}

// Another page hides the panel; the K-line page shown again with the
// crosshair still on shows it with the bar under the crosshair, of the
// series it shows then.
TEST_F(CrosshairBarTest, TheKLinePageShownAgainWithTheCrosshairShowsThePanel)
{
    const struct {
        const char* name;
        int page;
    } cases[] = {{"成交明细", 3}, {"分价表", 4}, {"分时走势", 0}};
    for (const auto& c : cases) {
        HoldDistinctBars(200);
        pages.OnPageButton(1);
        container.OnLButtonDown(400, 100);
        ASSERT_TRUE(container.crosshairShown) << c.name;
        ASSERT_TRUE(surface.panelShown) << c.name;

        pages.OnPageButton(c.page);
        EXPECT_FALSE(surface.panelShown) << c.name;
        if (c.page != 0) {
            // Ten more bars under the detail pane: another bar comes under
            // the crosshair, and the hidden panel is left as it was.
            surface.shown = PanelDay{};
            HoldDistinctBars(210);
            pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
            EXPECT_EQ(surface.shown, PanelDay{}) << c.name;
        }

        pages.GoBack();
        ASSERT_EQ(pages.mode, 1) << c.name;
        ASSERT_TRUE(container.crosshairShown) << c.name;
        if (c.page == 0) {
            // The time-share page took the model's bars: they come again.
            HoldDistinctBars(210);
            pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
        }
        ExpectTheBarUnderTheCrosshair(c.name);
        container.OnLButtonDown(400, 100);
        ASSERT_FALSE(container.crosshairShown) << c.name;
    }
}

TEST_F(KLinePageTest, ADoubleClickSwitchesBetweenTimeShareAndKLine)
{
    OpenOnTheDailyPage(3);
    container.OnLButtonDblClk(10, 10);
    EXPECT_EQ(pages.mode, 0);
    EXPECT_NE(pages.TimeShareView(), nullptr);
    container.OnLButtonDblClk(10, 10);
    EXPECT_EQ(pages.mode, 1);
    EXPECT_NE(pages.KLineView(), nullptr);
}

// The candles and volume bars stand in the container's slots: at every zoom
// and plot width the x of a bar's centre is the x the container maps back
// to that bar, the partial slot at the right edge included.
TEST_F(CrosshairBarTest, EveryBarIsDrawnWhereTheContainerFindsIt)
{
    HoldDistinctBars(3000);
    pages.PushPage(1);
    pages.SwitchMode(1);
    const struct {
        int plotWidth;
        float barWidth;
    } cases[] = {{1225, 44.0f}, {940, 11.0f}, {940, 22.0f}, {1000, 88.0f}, {1225, 5.5f},
                 {777, 2.75f}, {1225, 1.375f}, {1000, 1.2f}, {601, 1.0f}, {1225, 100.0f}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.plotWidth) + " at " + std::to_string(c.barWidth);
        container.SetClientSize(c.plotWidth + Views::ChartContainerState::kValueColumnWidth, 620);
        container.SetBarWidth(c.barWidth);
        container.ScrollBy(-7);
        const auto* kLine = pages.KLineView();
        const Views::KLineGeometry candles = kLine->Geometry();
        const Views::KLineGeometry volumes = pages.VolumeView()->Geometry();
        const int lastPixelsBar = container.BarAt(c.plotWidth - 1);
        ASSERT_GE(lastPixelsBar, container.firstBar + container.visibleBars - 1) << name;
        for (int bar = container.firstBar; bar <= lastPixelsBar; ++bar) {
            const size_t slot = static_cast<size_t>(bar - container.firstBar);
            const Views::Candle candle = candles.CandleAt(slot, kLine->bars.Bars()[static_cast<size_t>(bar)], kLine->range);
            ASSERT_EQ(container.ClampedBarAt(candle.wickX), bar) << name << ", candle " << bar;
            ASSERT_EQ(container.SlotCentre(bar), candle.wickX) << name << ", crosshair line " << bar;
            int left = 0, right = 0;
            volumes.BodyEdges(slot, left, right);
            ASSERT_EQ(container.ClampedBarAt((left + right) / 2), bar) << name << ", volume " << bar;
        }
    }
}

// 44 pixels a bar in a 1225-pixel plot: 27 whole slots and a partial one.
// The crosshair at the right edge stands on the candle the panel shows.
TEST_F(CrosshairBarTest, TheCandleUnderTheCrosshairAtTheRightEdgeIsTheBarThePanelShows)
{
    HoldDistinctBars(200);
    pages.PushPage(1);
    pages.SwitchMode(1);
    container.SetClientSize(1225 + Views::ChartContainerState::kValueColumnWidth, 620);
    container.SetBarWidth(44.0f);
    ASSERT_EQ(container.visibleBars, 27);
    container.ScrollBy(-1);
    container.OnLButtonDown(1224, 100);
    ASSERT_TRUE(container.crosshairShown);
    const int bar = BarUnderTheCrosshair();
    ASSERT_EQ(bar, container.firstBar + 27);
    ASSERT_EQ(surface.shown, PanelDayOfBar(bar));

    auto* kLine = pages.KLineView();
    const RECT area = kLine->rect;
    const std::vector<uint32_t> pixels = Views::Testing::PaintedPixels(*kLine, area.right, area.bottom);
    const int lineX = container.CrosshairAt(container.cursorPos).verticalFrom.x;
    ASSERT_LT(lineX, kLine->plotRect.right);
    // The topmost pixel of a rising candle's colour in the line's column is
    // the top of the wick: the high of the bar drawn there.
    const COLORREF candle = Utils::CColorTable::Color(5);
    const uint32_t painted = (GetRValue(candle) << 16) | (GetGValue(candle) << 8) | GetBValue(candle);
    int wickTop = -1;
    for (int y = kLine->plotRect.top; y < kLine->plotRect.bottom && wickTop < 0; ++y) {
        if ((pixels[static_cast<size_t>(y) * static_cast<size_t>(area.right) + static_cast<size_t>(lineX)] &
             0xFFFFFF) == painted)
            wickTop = y;
    }
    const Core::KLineBar& shown = kLine->bars.Bars()[static_cast<size_t>(bar)];
    const Core::KLineBar& before = kLine->bars.Bars()[static_cast<size_t>(bar - 1)];
    ASSERT_NE(kLine->Geometry().PriceY(before.high, kLine->range), kLine->Geometry().PriceY(shown.high, kLine->range));
    EXPECT_EQ(wickTop, kLine->Geometry().PriceY(shown.high, kLine->range));
}

// A plot of 945 pixels at 11 a bar: 85 whole slots and a partial one of 10
// pixels. Scrolled back, the bar in the partial slot stands above every
// other bar in view; it is a whole bar: its candle is not cut by the scale,
// and the averages, the bands, the volume averages and the indicator band
// reach it inside their scales.
class PartialSlotTest : public CrosshairBarTest {
protected:
    static constexpr int kPlotWidth = 945;
    static constexpr int kPartialBar = 180;

    void OpenScrolledBack()
    {
        HoldDistinctBars(200);
        Core::KLineBar& high = std::next(model.currentCommodity.bars.begin(), kPartialBar)->second;
        high.open = high.low = 300;
        high.close = 305;
        high.high = 310;
        high.volume = 5000;
        container.SetClientSize(kPlotWidth + Views::ChartContainerState::kValueColumnWidth, 620);
        pages.PushPage(1);
        pages.SwitchMode(1);
        pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
        container.ScrollBy(-20);
        ASSERT_EQ(container.visibleBars, 85);
        ASSERT_EQ(container.firstBar + container.visibleBars, kPartialBar);
    }
    struct Painted {
        RECT area{};
        std::vector<uint32_t> pixels;
        bool At(COLORREF colour, int x, int y) const
        {
            if (x < 0 || y < area.top || x >= area.right || y >= area.bottom)
                return false;
            const uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
            return (pixels[static_cast<size_t>(y) * static_cast<size_t>(area.right) + static_cast<size_t>(x)] &
                    0xFFFFFF) == wanted;
        }
        // A line drawn to (x, y) stops a pixel before it; a steep one
        // leaves its last pixels under what is drawn at x after it (the
        // indicator's sticks), a few rows away in the column before.
        bool Near(COLORREF colour, int x, int y) const
        {
            for (int dy = -10; dy <= 10; ++dy)
                for (int dx = -3; dx <= 0; ++dx)
                    if (At(colour, x + dx, y + dy))
                        return true;
            return false;
        }
    };
    static Painted Paint(Views::VirtualViews::CChartVirtualView& view)
    {
        return Painted{view.rect, Views::Testing::PaintedPixels(view, view.rect.right, view.rect.bottom)};
    }
    // The line of the colour ends at the partial slot's centre, at y inside
    // the plot.
    static void ExpectLineReaches(const Painted& painted, const RECT& plot, int colourIndex, int x, int y,
                                  const std::string& name)
    {
        EXPECT_GE(y, plot.top) << name;
        EXPECT_LT(y, plot.bottom) << name;
        EXPECT_TRUE(painted.Near(Utils::CColorTable::Color(static_cast<size_t>(colourIndex)), x, y))
            << name << " at (" << x << ", " << y << ")";
    }
    int PartialCentre() const { return container.SlotCentre(kPartialBar); }
    void ExpectBandLinesReach(Views::VirtualViews::CAnalysisVirtualView& band, const Painted& painted, const RECT& plot,
                              const std::function<int(double)>& y, const std::vector<int>& colours,
                              const std::string& name)
    {
        auto* provider = pages.ProviderOf(&band);
        ASSERT_NE(provider, nullptr) << name;
        for (size_t line = 0; line < colours.size(); ++line) {
            const int index = Views::Analysis::ValueIndex(band.lineCounts[line], band.maxCount, kPartialBar);
            ASSERT_GE(index, 0) << name;
            ExpectLineReaches(painted, plot, colours[line], PartialCentre(),
                              y(provider->GetValue(static_cast<int>(line), index)),
                              name + " line " + std::to_string(line));
        }
    }
};

TEST_F(PartialSlotTest, TheCandleIsNotCutByTheScale)
{
    OpenScrolledBack();
    auto* kLine = pages.KLineView();
    const Painted painted = Paint(*kLine);
    const Views::KLineGeometry geometry = kLine->Geometry();
    const Core::KLineBar& bar = kLine->bars.Bars()[kPartialBar];
    EXPECT_GE(kLine->range.high, bar.high);
    const Views::Candle candle = geometry.CandleAt(kPartialBar - container.firstBar, bar, kLine->range);
    ASSERT_GE(candle.highY, kLine->plotRect.top);
    // The top of the wick: the first pixel of the rising colour from the top.
    const COLORREF rising = Utils::CColorTable::Color(5);
    int wickTop = -1;
    for (int y = kLine->plotRect.top; y < kLine->plotRect.bottom && wickTop < 0; ++y)
        if (painted.At(rising, candle.wickX, y))
            wickTop = y;
    EXPECT_EQ(wickTop, candle.highY);
}

TEST_F(PartialSlotTest, TheAveragesAndTheIndicatorBandReachIt)
{
    OpenScrolledBack();
    auto* kLine = pages.KLineView();
    const Painted prices = Paint(*kLine);
    const std::array<int, 5> averageColours = {12, 16, 17, 18, 19};
    for (size_t average = 0; average < averageColours.size(); ++average)
        ExpectLineReaches(prices, kLine->plotRect, averageColours[average], PartialCentre(),
                          kLine->AverageY(kLine->averages.Values(average)[kPartialBar]),
                          "MA " + std::to_string(average));

    auto* volume = pages.VolumeView();
    const Painted volumes = Paint(*volume);
    const std::array<int, 3> volumeColours = {16, 17, 18};
    for (size_t average = 0; average < volumeColours.size(); ++average)
        ExpectLineReaches(volumes, volume->plotRect, volumeColours[average], PartialCentre(),
                          volume->AverageY(volume->averages.Values(average)[kPartialBar]),
                          "VOL MA " + std::to_string(average));

    ASSERT_EQ(pages.IndicatorViews().size(), 1u);
    auto* band = pages.IndicatorViews().front();
    const Painted macd = Paint(*band);
    const RECT bandPlot{band->plotRect.left, band->plotRect.top, band->plotRect.right, band->baseY + 1};
    const Views::Analysis::ValueMapping mapping = band->Mapping();
    ExpectBandLinesReach(*band, macd, bandPlot, [&mapping](double v) { return mapping.Y(v); }, {11, 16}, "MACD");
}

TEST_F(PartialSlotTest, TheBandsOverTheCandlesReachIt)
{
    OpenScrolledBack();
    pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    auto* kLine = pages.KLineView();
    auto* bands = static_cast<Views::VirtualViews::CAnalysisVirtualView*>(kLine->overlay.get());
    ASSERT_NE(bands, nullptr);
    const Painted painted = Paint(*kLine);
    const Views::KLineGeometry geometry = kLine->Geometry();
    const Views::PriceRange range = kLine->range;
    ExpectBandLinesReach(*bands, painted, kLine->plotRect,
                         [&geometry, &range](double v) { return geometry.PriceY(v, range); }, {11, 16, 17}, "BOLL");
}

}  // namespace
