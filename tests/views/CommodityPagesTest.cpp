// The chart window's pages without windows: history, data requests,
// notifications, the minute timer and a new trading day.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ChartFakes.h"
#include "core/CommodityDataKind.h"
#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "views/chart/CAnalysisVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CTextVirtualView.h"
#include "views/chart/CTimeChartVirtualView.h"
#include "views/chart/ChartTexts.h"
#include "views/chart/ChartWindowLayout.h"
#include "views/chart/CommodityPages.h"
#include "core/CMVEProtocol.h"
#include "core/CommodityFrameApplier.h"
#include "core/MVEBodyReader.h"
#include "tests/core/LogCapture.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"
#include "tests/core/QueuedLines.h"

namespace {

using Strings = std::vector<std::string>;

// 2026-12-14 00:00 UTC.
constexpr int64_t kMonday = 1'797'206'400;

class RecordingParts : public Views::ChartWindowParts {
public:
    void SelectPageButton(int page) override { Note("button " + std::to_string(page)); }
    void LayoutParts() override { Note("layout"); }
    void InvalidateWindow() override { Note("invalidate"); }
    void FocusChart() override {}
    void ClearIndicatorHighlights() override {}
    void SetPeriodButtonText(const std::wstring& text) override { Note("period " + pando::Utility::WideToUtf8(text)); }
    void ShowTickList() override { Note("ticks"); }
    void ShowPriceTable() override { Note("priceTable"); }
    void InfoSetCode(const std::wstring& code, const std::wstring& name, double previousClose) override
    {
        Note("info code " + pando::Utility::WideToUtf8(code) + " " + std::to_string(static_cast<int>(previousClose)));
        infoName = name;
    }
    std::wstring infoName;
    void InfoUpdateAll() override { Note("info all"); }
    void InfoUpdateTrades() override { Note("info trades"); }
    void InfoUpdateBook() override { Note("info book"); }
    void DetailTicksChanged() override { Note("detail ticks"); }
    void DetailPriceTableChanged() override { Note("detail priceTable"); }
    void DetailPriceTableReplaced() override { Note("detail priceTableReplaced"); }
    bool DetailShowsPriceTable() const override { return priceTableShown; }
    void DetailStartAfresh() override { Note("detail afresh"); }
    void DetailAwaitPriceTable() override { Note("detail awaitPriceTable"); }
    void ForwardQuoteToQuickDialogs() override { Note("quick dialogs"); }

    // What the detail pane shows when it is shown.
    bool priceTableShown = false;

    Strings Take()
    {
        Strings taken;
        taken.swap(journal);
        return taken;
    }
    Strings journal;

private:
    void Note(const std::string& line) { journal.push_back(line); }
};

class CommodityPagesTest : public ::testing::Test {
protected:
    CommodityPagesTest()
    {
        model.serverClock.Synchronise(kMonday + 36000);
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
        // Its text page came: a reconnection does not ask for it again.
        model.currentCommodity.text = L"青花瓷瓶的资料";
        container.owner = &pages;
        container.SetClientSize(1000, 600);
    }

    Strings TakeLines()
    {
        return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer());
    }
    // Minutes and one-minute bars as the time-share page's answers left them.
    void HoldMinutesAndBars(int barPeriod)
    {
        model.currentCommodity.minutes = {Core::MinutePoint{34200, 10.0, 10.0, 5}};
        model.currentCommodity.minutesAnswered = true;
        model.currentCommodity.barPeriod = barPeriod;
        Core::KLineBar bar;
        bar.time = kMonday + 34260;
        model.currentCommodity.bars[bar.time] = bar;
        model.currentCommodity.barsAnswered = CommodityDataKind::TimeShareBars;
    }
    // A trade of today at the second of the day, as command 7 brings it.
    void Trade(uint32_t sequence, int64_t second, double price, uint32_t volume)
    {
        model.currentCommodity.AddTick(sequence, Core::TickRecord{kMonday + second, price, volume});
    }
    void NotifyTicks() { pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Ticks); }
    void Press(int page) { pages.OnPageButton(page); }

    pando::Utility::ScopedClockPin pin{1'000'000, kMonday};
    Core::MarketDataModel model;
    ChartTesting::RecordingSurface surface;
    Views::ChartContainerState container{surface};
    RecordingParts parts;
    Views::CommodityPages pages{model, container, parts};
};

// ---- RequestChartData

TEST_F(CommodityPagesTest, AnEmptyModelAsksForMinutesAndTimeShareBars)
{
    Press(0);
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}));
    EXPECT_EQ(model.currentCommodity.barPeriod, 60u);
    ASSERT_NE(pages.TimeShareView(), nullptr);
    EXPECT_EQ(container.Views().size(), 1u);
    EXPECT_EQ(pages.mode, 0);
    EXPECT_TRUE(container.cursorEnabled);
}

struct RequestCase {
    const char* name;
    bool minutes;
    bool minutesAnswered;
    int barPeriod;
    bool bars;
    // The kind whose answer the bars came from; none: folded from ticks.
    std::optional<CommodityDataKind> barsAnswered;
    Strings lines;
};

class RequestChartDataTest : public CommodityPagesTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestChartDataTest, TheTimeSharePageAsksForWhatTheModelLacks)
{
    Press(0);
    TakeLines();
    model.currentCommodity.minutes.clear();
    model.currentCommodity.bars.clear();
    if (GetParam().minutes)
        model.currentCommodity.minutes = {Core::MinutePoint{34200, 10.0, 10.0, 5}};
    model.currentCommodity.minutesAnswered = GetParam().minutesAnswered;
    model.currentCommodity.barPeriod = static_cast<uint32_t>(GetParam().barPeriod);
    if (GetParam().bars)
        model.currentCommodity.bars[kMonday + 34260] = Core::KLineBar{};
    model.currentCommodity.barsAnswered = GetParam().barsAnswered;

    pages.SwitchMode(0);

    EXPECT_EQ(TakeLines(), GetParam().lines);
    EXPECT_EQ(model.currentCommodity.barPeriod, 60u);
}

INSTANTIATE_TEST_SUITE_P(
    Holdings, RequestChartDataTest,
    ::testing::Values(
        RequestCase{"Everything", true, true, 60, true, CommodityDataKind::TimeShareBars, {}},
        RequestCase{"NoMinutes", false, false, 60, true, CommodityDataKind::TimeShareBars, {"commodity 200003 0 0 -1"}},
        // An answer without a point (no trade yet) is an answer.
        RequestCase{"NoTradeYet", false, true, 60, true, CommodityDataKind::TimeShareBars, {}},
        RequestCase{"DailyBars", true, true, 86400, true, CommodityDataKind::LongBars, {"commodity 200003 14 0 -1"}},
        RequestCase{"NoBars", true, true, 60, false, std::nullopt, {"commodity 200003 14 0 -1"}},
        RequestCase{"Nothing", false, false, 300, false, std::nullopt,
                    {"commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}},
        // Folded from the newest page of ticks: the morning is missing.
        RequestCase{"MinutesOfTicksOnly", true, false, 60, true, CommodityDataKind::TimeShareBars,
                    {"commodity 200003 0 0 -1"}},
        RequestCase{"BarsOfTicksOnly", true, true, 60, true, std::nullopt, {"commodity 200003 14 0 -1"}},
        // The one-minute K-line's bars are not the time-share page's.
        RequestCase{"OneMinuteKLineBars", true, true, 60, true, CommodityDataKind::MinuteBars,
                    {"commodity 200003 14 0 -1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommodityPagesTest, BuildingTheTimeShareViewEmptiesTheBars)
{
    HoldMinutesAndBars(60);
    Press(0);
    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 14 0 -1"});
}

// Opened on the text page ("F10"), the commodity's newest page of ticks is
// folded into minutes and bars; "分时走势" then asks for the whole day.
TEST_F(CommodityPagesTest, ATimeSharePageBuiltOverMinutesOfTheTickPageAsksForTheMinutes)
{
    Press(2);
    TakeLines();
    Trade(801, 36000, 10.5, 20);
    Trade(802, 36030, 10.6, 10);
    Trade(803, 36070, 10.4, 5);
    NotifyTicks();
    ASSERT_EQ(model.currentCommodity.minutes.size(), 2u);

    Press(0);
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}));

    // Once answered, showing the page again asks for nothing.
    model.currentCommodity.ReplaceMinutes({Core::MinutePoint{34200, 10.0, 10.0, 5}}, 803);
    model.currentCommodity.ReplaceBars({}, 803);
    Press(3);
    Press(0);
    EXPECT_EQ(TakeLines(), Strings{});

    // Another commodity starts unanswered.
    model.RequestCommodityData(L"200004", CommodityDataKind::Detail, 0, -1);
    TakeLines();
    pages.RequestChartData();
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200004 0 0 -1", "commodity 200004 14 0 -1"}));
}

TEST_F(CommodityPagesTest, TheTextPageAsksForItsTextFirst)
{
    Press(0);
    TakeLines();
    Press(2);
    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 2 0 -1"});
    EXPECT_EQ(pages.TimeShareView(), nullptr);
    ASSERT_NE(pages.TextView(), nullptr);
    EXPECT_EQ(pages.mode, 2);
    EXPECT_FALSE(container.cursorEnabled);

    // The main tool bar's F10 shows the page without asking.
    pages.SwitchMode(0);
    TakeLines();
    pages.SwitchMode(2);
    EXPECT_TRUE(TakeLines().empty());
    EXPECT_EQ(pages.PageHistory(), (std::vector<int>{0, 2}));
}

TEST_F(CommodityPagesTest, PriceTableTwiceIsOnceInTheHistoryAndAsksEachTime)
{
    Press(0);
    TakeLines();
    Press(4);
    Press(4);
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 6 0 -1", "commodity 200003 6 0 -1"}));
    EXPECT_EQ(pages.PageHistory(), (std::vector<int>{0, 4}));
    EXPECT_TRUE(pages.detailPaneShown);
    // The chart stays above the pane.
    EXPECT_NE(pages.TimeShareView(), nullptr);
}

TEST_F(CommodityPagesTest, BackWalksTheHistory)
{
    Press(0);
    Press(1);
    Press(3);
    parts.Take();
    EXPECT_TRUE(pages.detailPaneShown);

    EXPECT_TRUE(pages.GoBack());
    EXPECT_EQ(pages.mode, 1);
    EXPECT_FALSE(pages.detailPaneShown);
    Strings journal = parts.Take();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "button 1"), journal.end());

    EXPECT_TRUE(pages.GoBack());
    EXPECT_EQ(pages.mode, 0);
    EXPECT_FALSE(pages.GoBack());
    EXPECT_TRUE(pages.PageHistory().empty());
    EXPECT_FALSE(pages.GoBack());
}

TEST_F(CommodityPagesTest, SwitchingDoesNotRecord)
{
    pages.SwitchMode(0);
    pages.SwitchMode(2);
    pages.SwitchToOtherChart();
    EXPECT_TRUE(pages.PageHistory().empty());
    EXPECT_EQ(pages.mode, 0);
    pages.SwitchToOtherChart();
    EXPECT_EQ(pages.mode, 1);
    EXPECT_TRUE(container.dataPanelEnabled);
}

TEST_F(CommodityPagesTest, TimeShareBarWidthFollowsTheViewsSlots)
{
    Press(0);
    // 850 px of plot: 85 px per slot, (11 x 85) / 240.
    EXPECT_FLOAT_EQ(container.barWidth, 935.0f / 240.0f);
    EXPECT_EQ(container.totalBars, 240);
    EXPECT_EQ(container.firstBar, 0);
}

// ---- the time-share page's indicator legends

class TimeShareLegendsTest : public CommodityPagesTest {
protected:
    // The bar of the minute from 09:30 + minute to the next minute: its key
    // is the minute's end.
    void AddMinute(int minute, int64_t day = kMonday)
    {
        Core::KLineBar bar;
        bar.time = day + SessionMinuteStart(minute) + 30;
        bar.open = 10 + (minute % 9) * 0.1;
        bar.close = 10 + (minute % 13) * 0.07;
        bar.high = std::max(bar.open, bar.close) + 0.1;
        bar.low = std::min(bar.open, bar.close) - 0.1;
        bar.volume = 10 + minute;
        model.currentCommodity.PutBar(bar);
    }
    static int64_t SessionMinuteStart(int minute) { return minute < 120 ? 34200 + minute * 60 : 46800 + (minute - 120) * 60; }
    // Bars for the minutes, then MACD under the chart and BOLL over it.
    void ShowIndicatorsOver(const std::vector<int>& minutes)
    {
        Press(0);
        for (int minute : minutes)
            AddMinute(minute);
        pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
        ASSERT_EQ(pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd)), 1);
        ASSERT_EQ(pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll)), 1);
        ASSERT_EQ(pages.IndicatorViews().size(), 1u);
        band = pages.IndicatorViews().front();
        overlay = static_cast<Views::VirtualViews::CAnalysisVirtualView*>(pages.TimeShareView()->overlay.get());
        ASSERT_NE(overlay, nullptr);
    }
    using Texts = std::vector<std::wstring>;
    using Legends = std::pair<Texts, Texts>;
    Legends LegendsOf(int bar)
    {
        band->UpdateLegend(bar);
        overlay->UpdateLegend(bar);
        return Shown();
    }
    Legends Shown() const { return {band->legendTexts, overlay->legendTexts}; }
    // The bar index of a minute among the held ones.
    static int IndexOf(const std::vector<int>& minutes, int minute)
    {
        return static_cast<int>(std::find(minutes.begin(), minutes.end(), minute) - minutes.begin());
    }

    Views::VirtualViews::CAnalysisVirtualView* band = nullptr;
    Views::VirtualViews::CAnalysisVirtualView* overlay = nullptr;
};

// The time-share page draws its indicators one minute a slot: 300 slots of
// 850 / 300 pixels from x 90 in a 1000-pixel container, each bar in the slot
// of its minute. The first trade came at 09:33 and 10:10 to 10:14 were
// quiet. The legends (a band under the chart and the bands over the prices)
// show the bar of the minute under the pointer, the newest before it when
// that minute has none, and the newest minute after an update while the
// crosshair is off.
TEST_F(TimeShareLegendsTest, TheLegendsShowTheBarOfTheMinuteUnderThePointer)
{
    model.serverClock.Synchronise(kMonday + 38400);
    std::vector<int> minutes;
    for (int minute = 3; minute < 60; ++minute) {
        if (minute < 40 || minute >= 45)
            minutes.push_back(minute);
    }
    ShowIndicatorsOver(minutes);
    const int newest = static_cast<int>(minutes.size()) - 1;

    const struct {
        int x;
        int bar;
    } cases[] = {
        {176, IndexOf(minutes, 30)}, {177, IndexOf(minutes, 30)}, {100, IndexOf(minutes, 3)},
        {199, IndexOf(minutes, 38)}, {204, IndexOf(minutes, 39)}, {213, IndexOf(minutes, 39)},
        {218, IndexOf(minutes, 45)}, {258, IndexOf(minutes, 59)}, {400, newest},
        {60, newest},                // left of the plot
        {91, 0},                     // 09:30, before the first trade: the first bar
    };
    for (const auto& c : cases) {
        const Legends expected = LegendsOf(c.bar);
        const Legends other = LegendsOf(c.bar == 10 ? 20 : 10);
        ASSERT_NE(expected, other);
        container.OnMouseMove(c.x, 100);
        EXPECT_EQ(Shown(), expected) << "x " << c.x;
    }

    // A new minute with the crosshair off: the legends show it.
    container.OnMouseMove(176, 100);
    AddMinute(60);
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    const Legends shown = Shown();
    EXPECT_EQ(shown, LegendsOf(newest + 1));

    // Quiet until 10:45: the minute timer pads the minutes since, and the
    // legends show the newest of them.
    LegendsOf(30);
    model.serverClock.Synchronise(kMonday + 38700);
    pages.OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    ASSERT_GT(model.currentCommodity.bars.size(), 70u);
    const Legends padded = Shown();
    EXPECT_EQ(padded, LegendsOf(static_cast<int>(model.currentCommodity.bars.size()) - 1));
}

// The afternoon after the midday break and the day before: the minute under
// the pointer comes from the time axis, not from counting bars.
TEST_F(TimeShareLegendsTest, AfterTheMiddayBreakAndAfterTheDayBeforeTheMinuteComesFromTheTimeAxis)
{
    model.serverClock.Synchronise(kMonday + 50000);
    Press(0);
    // The last minutes of the day before come first in the series.
    for (int minute = 290; minute < 300; ++minute)
        AddMinute(minute, kMonday - 86400);
    std::vector<int> minutes;
    for (int minute = 100; minute < 150; ++minute)
        minutes.push_back(minute);
    for (int minute : minutes)
        AddMinute(minute);
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Bars);
    ASSERT_EQ(pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd)), 1);
    ASSERT_EQ(pages.CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll)), 1);
    band = pages.IndicatorViews().front();
    overlay = static_cast<Views::VirtualViews::CAnalysisVirtualView*>(pages.TimeShareView()->overlay.get());
    const int before = 10;

    const struct {
        int minute;
        int bar;
    } cases[] = {
        {100, before + 0},                        // 11:10
        {119, before + IndexOf(minutes, 119)},    // 11:29, the morning's last minute
        {120, before + IndexOf(minutes, 120)},    // 13:00
        {135, before + IndexOf(minutes, 135)},
        {50, before - 1},                         // before today's first bar: the day before's last
    };
    for (const auto& c : cases) {
        const Legends expected = LegendsOf(c.bar);
        ASSERT_NE(LegendsOf(c.bar == before + 5 ? before + 6 : before + 5), expected);
        container.OnMouseMove(static_cast<int>(90 + (c.minute + 0.5) * 850.0 / 300), 100);
        EXPECT_EQ(Shown(), expected) << "minute " << c.minute;
    }
}

// With the crosshair at either edge an arrow key scrolls nothing on the
// time-share page: the legends stay on the minute under the crosshair, as
// the pointer there shows them.
TEST_F(TimeShareLegendsTest, AnArrowKeyAtThePlotsEdgeKeepsTheLegendsOfTheCrosshairsMinute)
{
    model.serverClock.Synchronise(kMonday + 58000);
    std::vector<int> minutes;
    for (int minute = 3; minute < 300; minute += 2)
        minutes.push_back(minute);
    ShowIndicatorsOver(minutes);
    const int newest = static_cast<int>(minutes.size()) - 1;

    const struct {
        UINT key;
        int x;
        int bar;
    } cases[] = {
        {VK_RIGHT, 938, newest},      // the last minute, 15:59
        {VK_RIGHT, 936, newest - 1},  // 15:58 has no bar: 15:57's
        {VK_LEFT, 5, newest},     // in the label column left of the plot
    };
    for (const auto& c : cases) {
        container.OnMouseMove(c.x, 100);
        const Legends underTheCrosshair = Shown();
        EXPECT_EQ(underTheCrosshair, LegendsOf(c.bar)) << c.x;
        container.OnLButtonDown(c.x, 100);
        ASSERT_TRUE(container.crosshairShown);
        ASSERT_NE(LegendsOf(c.bar == 10 ? 20 : 10), underTheCrosshair);
        container.OnKeyDown(c.key);
        EXPECT_EQ(container.firstBar, 0);
        EXPECT_EQ(container.cursorPos.x, c.x);
        EXPECT_EQ(Shown(), underTheCrosshair) << c.x;
        container.OnLButtonDown(c.x, 100);
        ASSERT_FALSE(container.crosshairShown);
    }
}

// ---- layout

TEST(ChartWindowLayout, DetailPaneTakesTheLowerSixtyPercent)
{
    const auto without = Views::ChartWindowLayout::For(1315, 800, false);
    const RECT toolBar{40, 0, 1040, 30};
    EXPECT_TRUE(::EqualRect(&without.toolBar, &toolBar));
    EXPECT_EQ(without.infoPanel.left, 1040);
    EXPECT_EQ(without.infoPanel.bottom, 800);
    EXPECT_EQ(without.chart.top, 30);
    EXPECT_EQ(without.chart.bottom, 770);
    EXPECT_EQ(without.indicatorBar.top, 770);
    EXPECT_EQ(without.indicatorBar.bottom, 800);
    EXPECT_EQ(without.detailPane.top, without.detailPane.bottom);
    EXPECT_EQ(without.pageButtons[4].top, 480);

    const auto with = Views::ChartWindowLayout::For(1315, 801, true);
    // 801 x 0.6 = 480.6: the pane is 480 high.
    EXPECT_EQ(with.detailPane.top, 321);
    EXPECT_EQ(with.detailPane.bottom, 801);
    EXPECT_EQ(with.indicatorBar.bottom, 321);
    EXPECT_EQ(with.chart.bottom, 291);
    EXPECT_EQ(with.chart.right, 1040);
}

// ---- notifications

TEST_F(CommodityPagesTest, NotificationsReachOnlyWhatExists)
{
    Press(2);
    parts.Take();
    model.currentCommodity.text = L"第一行\n第二行";
    model.currentCommodity.detail.prevClose = 12;

    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Minutes);  // no time-share view
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::TextPage);
    EXPECT_EQ(pages.TextView()->text, L"第一行\n第二行");
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Ticks);
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Detail);
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::OrderBook);
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::PriceTable);
    pages.OnMarketDataUpdated(model.currentCommodity, static_cast<ChartUpdateKind>(7));

    EXPECT_EQ(parts.Take(), (Strings{"info trades", "detail ticks", "info code 200003 12", "info all", "quick dialogs",
                                     "info book", "quick dialogs", "detail priceTable"}));
}

TEST_F(CommodityPagesTest, MinuteNotificationsFeedTheTimeShareView)
{
    Press(0);
    model.currentCommodity.detail.prevClose = 10;
    model.currentCommodity.minutes = {Core::MinutePoint{34200, 10.5, 10.2, 5}};
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Minutes);
    ASSERT_EQ(pages.TimeShareView()->points.size(), 1u);
    EXPECT_EQ(pages.TimeShareView()->code, L"200003");

    model.currentCommodity.minutes.push_back(Core::MinutePoint{34260, 10.6, 10.3, 7});
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Minutes);
    EXPECT_EQ(pages.TimeShareView()->points.size(), 2u);
    EXPECT_DOUBLE_EQ(pages.TimeShareView()->maxDeviation, 0.6);
}

// ---- the minute timer

TEST_F(CommodityPagesTest, TimeShareRepaintAtMostOnceAMinute)
{
    Press(0);
    parts.Take();
    {
        pando::Utility::ScopedClockPin later{1'059'999, kMonday};
        pages.OnChartTimer(1000);
    }
    EXPECT_TRUE(parts.Take().empty());
    {
        pando::Utility::ScopedClockPin later{1'060'000, kMonday};
        pages.OnChartTimer(1001);
        EXPECT_TRUE(parts.Take().empty());
        pages.OnChartTimer(1000);
        EXPECT_EQ(parts.Take(), Strings{"invalidate"});
        pages.OnChartTimer(1000);
        EXPECT_TRUE(parts.Take().empty());
    }
}

TEST_F(CommodityPagesTest, NoRepaintWithoutATimeShareView)
{
    Press(2);
    parts.Take();
    pando::Utility::ScopedClockPin later{1'120'000, kMonday};
    pages.OnChartTimer(1000);
    EXPECT_TRUE(parts.Take().empty());
}

TEST_F(CommodityPagesTest, ANewServerDayStartsTheSeriesAfresh)
{
    Press(0);
    model.currentCommodity.minutes = {Core::MinutePoint{57540, 10.0, 10.0, 5}};
    model.currentCommodity.minutesSequence = 900;
    Core::TickRecord tick{};
    model.currentCommodity.ticks[900] = tick;
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::Minutes);
    TakeLines();
    const int64_t yesterday = pages.TimeShareView()->today;

    // Midnight passes on the server clock: 14 hours later.
    pando::Utility::ScopedClockPin nextDay{1'000'000 + 14 * 3600 * 1000LL, kMonday};
    pages.OnChartTimer(1000);

    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 4 0 -1", "commodity 200003 5 0 -1", "commodity 200003 3 0 -1",
                                    "commodity 200003 2 0 -1", "commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}));
    EXPECT_EQ(model.currentCommodity.code, L"200003");
    EXPECT_EQ(model.currentCommodity.name, L"青花瓷瓶");
    EXPECT_EQ(model.currentCommodity.minutesSequence, 0u);
    EXPECT_TRUE(model.currentCommodity.ticks.empty());
    EXPECT_TRUE(pages.TimeShareView()->points.empty());
    EXPECT_EQ(pages.TimeShareView()->today, yesterday + 1);

    // Today's ticks, numbered from 1 again, count.
    Core::TickRecord first{};
    first.time = kMonday + 86400 + 34260;
    first.price = 10.2;
    first.volume = 3;
    EXPECT_TRUE(model.currentCommodity.AddTick(1, first).minutes);

    // The same day again asks for nothing.
    pages.OnChartTimer(1000);
    EXPECT_EQ(TakeLines(), Strings{});
}

// ---- the causes that make what is shown stale

// The controller asks for another code (the model empties its series), then
// tells the chart window: the panel shows the new code and listed name with
// empty values, the detail pane starts afresh, the page asks for its series.
TEST_F(CommodityPagesTest, AnotherCommodityIsShownEmptyAtOnceThenAskedFor)
{
    Core::CommodityInfo listed;
    listed.code = L"200004";
    listed.name = L"紫砂壶";
    model.commodities[listed.code] = listed;
    Press(0);
    parts.Take();
    model.RequestCommodityData(L"200004", CommodityDataKind::Detail, 0, -1);
    TakeLines();

    pages.OnCommodityChanged();

    EXPECT_EQ(parts.Take(), (Strings{"info code 200004 0", "info all", "detail afresh", "detail awaitPriceTable"}));
    EXPECT_EQ(parts.infoName, L"紫砂壶");
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200004 0 0 -1", "commodity 200004 14 0 -1"}));

    // The same code again: the controller's own lines are all that goes.
    pages.OnCommodityChanged();
    EXPECT_TRUE(parts.Take().empty());
    EXPECT_TRUE(TakeLines().empty());
}

// Another code whose answers are held (an outage): a page shown or built
// before they come names the listed commodity, as the code change did.
TEST_F(CommodityPagesTest, PagesShownBeforeTheNewCodesAnswersNameTheListedCommodity)
{
    Core::CommodityInfo listed;
    listed.code = L"200004";
    listed.name = L"紫砂壶";
    model.commodities[listed.code] = listed;
    Press(0);
    model.RequestCommodityData(L"200004", CommodityDataKind::Detail, 0, -1);
    pages.OnCommodityChanged();
    ASSERT_EQ(pages.TimeShareView()->name, L"紫砂壶");

    Press(1);
    ASSERT_NE(pages.KLineView(), nullptr);
    EXPECT_EQ(pages.KLineView()->title, L"紫砂壶");
    Press(0);
    EXPECT_EQ(pages.TimeShareView()->name, L"紫砂壶");
    Press(3);
    Press(0);
    EXPECT_EQ(pages.TimeShareView()->name, L"紫砂壶");
    EXPECT_EQ(pages.TimeShareView()->code, L"200004");
}

struct PriceTableCase {
    const char* name;
    int page;
    bool tableInPane;
    bool asks;
    // What the chart shown asks for again before it on a reconnection.
    Strings seriesLines;
};

class PriceTableCausesTest : public CommodityPagesTest, public ::testing::WithParamInterface<PriceTableCase> {};

// Another code, a new server day and a reconnection empty the price-volume
// table; it is asked for again, after the other lines, while it is shown.
TEST_P(PriceTableCausesTest, TheTableIsAskedAgainAfterTheOtherLinesWhileShown)
{
    const PriceTableCase& c = GetParam();
    Press(c.page);
    parts.priceTableShown = c.tableInPane;
    const std::string table = "commodity 200003 6 0 -1";
    auto lastLineIsTable = [&](const Strings& lines) { return !lines.empty() && lines.back() == table; };

    TakeLines();
    parts.Take();
    pages.OnQuoteConnectionRestored();
    EXPECT_EQ(parts.Take(), Strings{"detail awaitPriceTable"});
    Strings expected = c.seriesLines;
    if (c.asks)
        expected.push_back(table);
    EXPECT_EQ(TakeLines(), expected);

    {
        pando::Utility::ScopedClockPin nextDay{1'000'000 + 14 * 3600 * 1000LL, kMonday};
        pages.OnChartTimer(1000);
    }
    const Strings dayLines = TakeLines();
    EXPECT_EQ(lastLineIsTable(dayLines), c.asks);
    EXPECT_EQ(dayLines.front(), "commodity 200003 4 0 -1");
    const Strings dayParts = parts.Take();
    EXPECT_NE(std::find(dayParts.begin(), dayParts.end(), "info code 200003 0"), dayParts.end());
    EXPECT_NE(std::find(dayParts.begin(), dayParts.end(), "detail awaitPriceTable"), dayParts.end());

    model.RequestCommodityData(L"200004", CommodityDataKind::Detail, 0, -1);
    TakeLines();
    pages.OnCommodityChanged();
    const Strings codeLines = TakeLines();
    EXPECT_EQ(!codeLines.empty() && codeLines.back() == "commodity 200004 6 0 -1", c.asks);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PriceTableCausesTest,
    ::testing::Values(PriceTableCase{"PriceTablePage", 4, true, true, {}},
                      PriceTableCase{"TickListPage", 3, false, false, {}},
                      PriceTableCase{"TimeSharePage", 0, true, false,
                                     {"commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a reconnection

// The outage's minutes are missing from the bars held: the time-share page
// asks for its one-minute bars again over them (the controller asks for the
// minutes when it holds some).
TEST_F(CommodityPagesTest, AReconnectionAsksForTheTimeSharePagesBarsAgainWithoutEmptyingThem)
{
    Press(0);
    HoldMinutesAndBars(60);
    TakeLines();

    pages.OnQuoteConnectionRestored();

    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 14 0 -1"});
    EXPECT_EQ(model.currentCommodity.bars.size(), 1u);
    EXPECT_EQ(model.currentCommodity.barPeriod, 60u);

    // Without minutes held, nobody else asks for them.
    model.currentCommodity.minutes.clear();
    pages.OnQuoteConnectionRestored();
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}));

    // The text page shows no series.
    Press(2);
    TakeLines();
    pages.OnQuoteConnectionRestored();
    EXPECT_EQ(TakeLines(), Strings{});
}

// The day's minutes were answered empty (no trade yet) and the connection
// came back while the text page was shown: the controller asks only for
// minutes held, so the time-share page shown next asks for them itself,
// under the trades of the newest page folded in meanwhile.
TEST_F(CommodityPagesTest, MinutesAnsweredEmptyBeforeAReconnectionAreAskedByTheTimeSharePageShownNext)
{
    Press(0);
    HoldMinutesAndBars(60);
    model.currentCommodity.minutes.clear();
    Press(2);
    TakeLines();

    pages.OnQuoteConnectionRestored();
    ASSERT_EQ(TakeLines(), Strings{});
    Trade(500, 37800, 10.5, 3);
    ASSERT_FALSE(model.currentCommodity.minutes.empty());

    Press(0);
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 0 0 -1", "commodity 200003 14 0 -1"}));
}

// After a reconnection the ticks held have a gap (the outage's trades) below
// the newest page: it is asked for once, by its start and count. A sequence
// the answer lacks stays missing and is not asked again on this connection.
TEST_F(CommodityPagesTest, TheTradesMissedAreAskedOncePerConnection)
{
    Press(3);
    TakeLines();
    for (uint32_t sequence = 1; sequence <= 200; ++sequence)
        Trade(sequence, 36000 + sequence, 10.0, 1);
    NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{});

    pages.OnQuoteConnectionRestored();
    TakeLines();
    // The newest page.
    for (uint32_t sequence = 401; sequence <= 600; ++sequence)
        Trade(sequence, 36000 + sequence, 10.0, 1);
    NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 3 201 200"});
    NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{});

    // The answer lacks 300; a live trade follows after a gap of its own.
    for (uint32_t sequence = 201; sequence <= 400; ++sequence)
        if (sequence != 300)
            Trade(sequence, 36000 + sequence, 10.0, 1);
    NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{});
    Trade(603, 36603, 10.0, 1);
    NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 3 601 2"});
    for (int refresh = 0; refresh < 3; ++refresh)
        NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{});
    EXPECT_EQ(model.currentCommodity.ticks.count(300), 0u);

    // The next connection asks once more for what is still missing.
    pages.OnQuoteConnectionRestored();
    TakeLines();
    NotifyTicks();
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 3 300 1", "commodity 200003 3 601 2"}));
    NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{});
}

// One frame of ticks as large as a frame may be, every other sequence
// missing: a few gaps are asked (and logged), not one per gap. Later pushes
// ask nothing more on this connection; the next connection asks as few again.
TEST_F(CommodityPagesTest, AFrameOfGapsAsksForAFewOfThemOnly)
{
    Press(3);
    TakeLines();
    MarketDataTesting::MVEBodyBuilder body;
    body.String("200003").U32(0);
    const size_t tickBytes = 24;
    const size_t tickCount = (Networking::CMVEProtocol::kMaxBodyLength - body.Bytes().size()) / tickBytes;
    for (uint32_t index = 0; index < tickCount; ++index)
        MarketDataTesting::WriteTick(body, 2 * index + 1, Core::TickRecord{kMonday + 36000 + index / 256, 10.0, 1});
    ASSERT_LE(body.Bytes().size(), Networking::CMVEProtocol::kMaxBodyLength);
    const MarketDataTesting::LogCapture log;

    Networking::MVEBodyReader reader(body.Bytes());
    Networking::CommodityFrameApplier(model).ApplyTicks(reader);
    ASSERT_EQ(model.currentCommodity.ticks.size(), tickCount);
    NotifyTicks();

    const auto sentAndLogged = [&log](const Strings& lines) {
        size_t logged = 0;
        for (const std::string& entry : log.Entries())
            logged += entry.find("> sending cmd = commodity 200003 3 ") != std::string::npos;
        return std::make_pair(lines.size(), logged);
    };
    const size_t bound = Views::TickGapRequests::kMaxGapsAsked;
    Strings lines = TakeLines();
    EXPECT_EQ(sentAndLogged(lines), std::make_pair(bound, bound));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "commodity 200003 3 2 1");
    EXPECT_EQ(lines.back(), "commodity 200003 3 " + std::to_string(2 * bound) + " 1");

    Trade(2 * static_cast<uint32_t>(tickCount) + 5, 40000, 10.0, 1);
    NotifyTicks();
    EXPECT_EQ(TakeLines(), Strings{});

    pages.OnQuoteConnectionRestored();
    TakeLines();
    NotifyTicks();
    EXPECT_EQ(TakeLines().size(), bound);
}

TEST_F(CommodityPagesTest, AnAnswerReplacesThePriceTableAndFoldedTicksChangeIt)
{
    Press(4);
    parts.Take();
    pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::PriceTable);
    pages.OnMarketDataReset(model.currentCommodity, ChartUpdateKind::PriceTable);
    EXPECT_EQ(parts.Take(), (Strings{"detail priceTable", "detail priceTableReplaced"}));
}

// ---- the K-line page's bar labels

// The K-line page at five minutes over the answer of a frame: the Friday
// morning and Monday's first half hour, then every tick after 10:00.
class BarLabelsTest : public CommodityPagesTest {
public:
    BarLabelsTest()
    {
        pages.ShowPeriod(300);
        std::vector<Core::KLineBar> bars;
        for (int64_t day : {kMonday - 3 * 86400, kMonday}) {
            for (int i = 0; i < (day == kMonday ? 6 : 24); ++i)
                bars.push_back(Bar(day + 34200 + 300 * i));
        }
        Answer(bars);
    }
    static Core::KLineBar Bar(int64_t time)
    {
        Core::KLineBar bar;
        bar.time = time;
        bar.open = bar.low = 10.0;
        bar.high = bar.close = 10.5;
        bar.volume = 10;
        return bar;
    }
    // A bars frame, notified as the frame applier notifies it.
    void Answer(const std::vector<Core::KLineBar>& bars)
    {
        Core::CommodityData& data = model.currentCommodity;
        if (data.ReplaceBars(bars, ++sequence))
            pages.OnMarketDataUpdated(data, ChartUpdateKind::Bars);
        else
            pages.OnMarketDataReset(data, ChartUpdateKind::Bars);
    }
    // A trade at the second of today, folded in and notified.
    void TradeNow(int64_t second)
    {
        Trade(++sequence, second, 10.2, 1);
        pages.OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::Bars);
    }
    // What the labels of the bars held read now, written afresh.
    std::vector<std::wstring> FreshLabels() const
    {
        const Core::CommodityData& data = model.currentCommodity;
        std::vector<std::wstring> labels;
        for (const auto& [key, bar] : data.bars) {
            if (bar.time != 0)
                labels.push_back(Views::ChartTexts::BarLabel(bar.time, data.barPeriod, model.GetServerTime()));
        }
        return labels;
    }
    uint64_t Written() const { return pages.BarLabels().written; }
    // The server clock runs on by the seconds (the fixture's pin ends it).
    void Later(int64_t seconds) { pando::Utility::PinMilliseconds(1'000'000 + seconds * 1000); }
    Views::CommodityPages& Pages() { return pages; }
    Core::MarketDataModel& Model() { return model; }
    const Views::ChartContainerState& Container() const { return container; }

    uint32_t sequence = 100;
};

TEST_F(BarLabelsTest, ATickOpeningABarWritesTheLabelOfThatBarOnly)
{
    ASSERT_EQ(container.barLabels, FreshLabels());
    ASSERT_GT(container.barLabels.size(), 30u);
    const size_t held = container.barLabels.size();

    uint64_t before = Written();
    TradeNow(36010);
    EXPECT_EQ(Written() - before, 1u);
    EXPECT_EQ(container.barLabels.size(), held + 1);
    EXPECT_EQ(container.barLabels.back(), L"10:05");

    // A trade in the newest bar, and the minute timer without a new bar.
    before = Written();
    TradeNow(36100);
    pages.OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    EXPECT_EQ(Written(), before);
    EXPECT_EQ(container.barLabels, FreshLabels());
}

struct LabelCause {
    const char* name;
    void (*cause)(BarLabelsTest&);
};

class BarLabelCausesTest : public BarLabelsTest, public ::testing::WithParamInterface<LabelCause> {};

// Every way the bars under the labels change, after labels were written
// for the series held: the labels read as if written afresh.
TEST_P(BarLabelCausesTest, TheLabelsAreThoseOfTheBarsHeldNow)
{
    TradeNow(36010);
    ASSERT_EQ(container.barLabels, FreshLabels());

    GetParam().cause(*this);

    EXPECT_EQ(container.barLabels, FreshLabels());
    EXPECT_EQ(container.totalBars, static_cast<int>(model.currentCommodity.bars.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, BarLabelCausesTest,
    ::testing::Values(
        LabelCause{"TickOpeningABar", [](BarLabelsTest& t) { t.TradeNow(36310); }},
        // As many bars, an hour later each: the count says nothing.
        LabelCause{"FrameOfAsManyOtherBars",
                   [](BarLabelsTest& t) {
                       std::vector<Core::KLineBar> bars;
                       for (const auto& [key, bar] : t.Model().currentCommodity.bars)
                           bars.push_back(BarLabelsTest::Bar(bar.time + 3600));
                       t.Answer(bars);
                   }},
        LabelCause{"FrameOfOlderBars",
                   [](BarLabelsTest& t) {
                       t.Answer({BarLabelsTest::Bar(kMonday - 4 * 86400 + 34200),
                                 BarLabelsTest::Bar(kMonday - 4 * 86400 + 34500)});
                   }},
        LabelCause{"ReconnectionAndItsAnswer",
                   [](BarLabelsTest& t) {
                       t.Pages().OnQuoteConnectionRestored();
                       t.Answer({BarLabelsTest::Bar(kMonday + 34200), BarLabelsTest::Bar(kMonday + 35700)});
                   }},
        LabelCause{"PeriodSwitchAndItsAnswer",
                   [](BarLabelsTest& t) {
                       t.Pages().ShowPeriod(3600);
                       t.Answer({BarLabelsTest::Bar(kMonday - 3 * 86400 + 36000), BarLabelsTest::Bar(kMonday + 36000)});
                   }},
        LabelCause{"DailyPeriod",
                   [](BarLabelsTest& t) {
                       t.Pages().ShowPeriod(86400);
                       t.Answer({BarLabelsTest::Bar(kMonday - 3 * 86400 + 36000), BarLabelsTest::Bar(kMonday + 36000)});
                   }},
        LabelCause{"AnotherCode",
                   [](BarLabelsTest& t) {
                       t.Model().RequestCommodityData(L"200004", CommodityDataKind::Detail, 0, -1);
                       t.Pages().OnCommodityChanged();
                   }},
        LabelCause{"AnotherCodeAndItsAnswer",
                   [](BarLabelsTest& t) {
                       t.Model().RequestCommodityData(L"200004", CommodityDataKind::Detail, 0, -1);
                       t.Pages().OnCommodityChanged();
                       t.Answer({BarLabelsTest::Bar(kMonday + 34200)});
                       t.TradeNow(36310);
                   }},
        // After midnight, before the minute timer starts the new day:
        // Monday's bars are no longer named by their time alone.
        LabelCause{"TickOfTheNextDay",
                   [](BarLabelsTest& t) {
                       t.Later(14 * 3600 + 60);
                       t.TradeNow(86400 + 30);
                   }},
        // Any notification of the bars after midnight, a new bar or not.
        LabelCause{"BarsNotifiedAfterMidnight",
                   [](BarLabelsTest& t) {
                       t.Later(14 * 3600 + 60);
                       t.Pages().OnMarketDataUpdated(t.Model().currentCommodity, ChartUpdateKind::Bars);
                   }},
        LabelCause{"NewDayOnTheMinuteTimer",
                   [](BarLabelsTest& t) {
                       t.Later(14 * 3600 + 60);
                       t.Pages().OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
                       t.Answer({BarLabelsTest::Bar(kMonday + 34200), BarLabelsTest::Bar(kMonday + 86400 + 34200)});
                   }},
        // The minute timer pads the bars up to the present.
        LabelCause{"MinuteTimerAnHourLater",
                   [](BarLabelsTest& t) {
                       t.Later(3600);
                       t.Pages().OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
                   }},
        LabelCause{"TimeSharePageAndBack",
                   [](BarLabelsTest& t) {
                       t.Pages().SwitchMode(Views::kPageTimeShare);
                       ASSERT_TRUE(t.Container().barLabels.empty());
                       t.Answer({BarLabelsTest::Bar(kMonday + 34260)});
                       t.Pages().ShowPeriod(300);
                       t.Answer({BarLabelsTest::Bar(kMonday + 34200), BarLabelsTest::Bar(kMonday + 34500)});
                       t.TradeNow(36310);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- texts of the K-line axis

TEST(ChartTexts, BarLabelsAndPeriods)
{
    const int64_t now = kMonday + 40000;
    EXPECT_EQ(Views::ChartTexts::BarLabel(kMonday + 57600, 86400, now), L"2026/12/14");
    EXPECT_EQ(Views::ChartTexts::BarLabel(kMonday + 36300, 300, now), L"10:05");
    EXPECT_EQ(Views::ChartTexts::BarLabel(kMonday - 86400 + 36300, 300, now), L"2026/12/13 10:05");
    EXPECT_EQ(Views::ChartTexts::PeriodText(60), L"1分钟");
    EXPECT_EQ(Views::ChartTexts::PeriodText(1800), L"30分钟");
    EXPECT_EQ(Views::ChartTexts::PeriodText(3600), L"1小时");
    EXPECT_EQ(Views::ChartTexts::PeriodText(86400), L"1日");
    EXPECT_EQ(Views::ChartTexts::PeriodText(604800), L"7日");
}

}  // namespace
