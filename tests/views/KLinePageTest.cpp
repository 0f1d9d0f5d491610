// The K-line page of the chart window without windows: its requests, its
// views' loading, the data panel and the period menu's effect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChartFakes.h"
#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "views/chart/CKChartQuantityVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CommodityPages.h"
#include "tests/core/QueuedLines.h"

namespace {

using Strings = std::vector<std::string>;

// 2026-12-14 00:00 UTC, a Monday.
constexpr int64_t kMonday = 1'797'206'400;

class PeriodParts : public Views::ChartWindowParts {
public:
    void SelectPageButton(int page) override { journal.push_back("button " + std::to_string(page)); }
    void LayoutParts() override {}
    void InvalidateWindow() override {}
    void FocusChart() override {}
    void ClearIndicatorHighlights() override {}
    void SetPeriodButtonText(const std::wstring& text) override
    {
        journal.push_back("period " + pando::Utility::WideToUtf8(text));
    }
    void ShowTickList() override {}
    void ShowPriceTable() override {}
    void InfoSetCode(const std::wstring&, const std::wstring&, double) override {}
    void InfoUpdateAll() override {}
    void InfoUpdateTrades() override {}
    void InfoUpdateBook() override {}
    void DetailTicksChanged() override {}
    void DetailPriceTableChanged() override {}
    void ForwardQuoteToQuickDialogs() override {}

    Strings journal;
};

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
    }

    bool panelShown = false;
    Strings panel;
};

class KLinePageTest : public ::testing::Test {
protected:
    KLinePageTest()
    {
        model.serverClock.Synchronise(kMonday + 36000);
        model.currentCommodity.code = L"200003";
        model.currentCommodity.name = L"青花瓷瓶";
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

TEST_F(KLinePageTest, AClickShowsTheDataPanelWithTheBarAndASecondHidesIt)
{
    OpenOnTheDailyPage(3);
    // 1000 pixels, bar width 11: three bars from the left edge.
    container.OnLButtonDown(16, 100);
    EXPECT_EQ(surface.panel, (Strings{"bar 11.000000 after 10.000000", "show"}));
    surface.panel.clear();

    container.OnMouseMove(3, 100);
    EXPECT_EQ(surface.panel, Strings{"bar 10.000000"});
    surface.panel.clear();

    container.OnLButtonDown(3, 100);
    EXPECT_EQ(surface.panel, (Strings{"bar 10.000000", "hide"}));
    surface.panel.clear();

    container.OnLButtonDown(27, 100);
    surface.panel.clear();
    pages.SwitchMode(0);
    EXPECT_EQ(surface.panel, Strings{"hide"});
    EXPECT_FALSE(container.dataPanelEnabled);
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

}  // namespace
