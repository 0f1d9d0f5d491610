// The chart window's information panel and detail pane as real (hidden)
// windows when what they show stops being true: another commodity is asked
// for, the quote connection comes back. Each empties what it showed (or
// marks it "-") and shows the answers as they arrive.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/CommodityDataKind.h"
#include "core/MarketDataModel.h"
#include "views/chart/CCommidityRootDlg.h"
#include "views/info/InfoPanelIds.h"
#include "windowlayer/CWindowImpl.h"
#include "tests/core/QueuedLines.h"
#include "tests/views/ChartPanelHost.h"

namespace {

using ChartTesting::RecordingQuickOrders;

using Strings = std::vector<std::string>;

constexpr int kAskThree = IDC_INFO_ASK_PRICE_5 + 2;
constexpr int kScrollBarId = 1117;

class ChartRenewalTest : public ::testing::Test {
public:
    void SetUp() override
    {
        Core::CommodityData& data = model.currentCommodity;
        data.code = L"200003";
        data.name = L"青花瓷瓶";
        data.detail.prevClose = 71.0;
        data.detail.last = 71.7;
        data.detail.open = 71.0;
        data.detail.high = 72.5;
        data.detail.low = 70.2;
        data.detail.totalVolume = 1200;
        data.detail.curVolume = 3;
        for (int level = 0; level < 5; ++level) {
            data.orderBook.price[level] = 71.5 + level / 10.0;
            data.orderBook.volume[level] = 10;
            data.orderBook.price[level + 5] = 71.4 - level / 10.0;
            data.orderBook.volume[level + 5] = 20;
        }
        Core::CommodityInfo other;
        other.code = L"200004";
        other.name = L"紫砂壶";
        model.commodities[other.code] = other;

        ASSERT_NE(host.Create(nullptr, RECT{0, 0, 1315, 800}, nullptr, WS_POPUP), nullptr);
        ASSERT_NE(chart->Create(host.m_hWnd), nullptr);
        chart->MoveWindow(0, 0, 1315, 800);
        chart->quickOrders = &orders;
        AddTicks(1001, 1200);
        for (ChartUpdateKind kind : {ChartUpdateKind::Detail, ChartUpdateKind::OrderBook, ChartUpdateKind::Ticks})
            Notify(kind);
    }
    void TearDown() override
    {
        if (chart && chart->m_hWnd)
            chart->DestroyWindow();
        delete chart;
        host.DestroyWindow();
    }
    void Notify(ChartUpdateKind kind) { chart->OnMarketDataReset(model.currentCommodity, kind); }
    void AddTicks(uint32_t first, uint32_t last)
    {
        for (uint32_t sequence = first; sequence <= last; ++sequence)
            model.currentCommodity.ticks[sequence] =
                Core::TickRecord{36000 + 10 * static_cast<int64_t>(sequence), 70.0 + sequence % 3, sequence};
    }
    // What the controller does when an order panel shows another code.
    void ShowCommodity(const std::wstring& code)
    {
        for (CommodityDataKind kind : {CommodityDataKind::Detail, CommodityDataKind::OrderBook,
                                       CommodityDataKind::Ticks, CommodityDataKind::TextPage})
            model.RequestCommodityData(code, kind, 0, -1);
        chart->OnCommodityChanged();
    }
    Strings TakeLines() { return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer()); }
    void ScrollBar(int code)
    {
        Views::CCommidityDetailDlg& pane = chart->detailPane;
        pane.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(pane.GetDlgItem(kScrollBarId).m_hWnd));
    }

    Core::MarketDataModel model;
    Views::CCommidityRootDlg* registered = nullptr;
    ChartTesting::ChartPanelHost host;
    Views::CCommidityRootDlg* chart = new Views::CCommidityRootDlg(model, &registered);
    RecordingQuickOrders orders;
};

TEST_F(ChartRenewalTest, AnotherCommodityShowsItsCodeAndNameWithEmptyValuesAtOnce)
{
    Views::CCommidityInfoDlg& panel = chart->infoPanel;
    ASSERT_EQ(panel.TextOf(kAskThree), L"71.70");
    ASSERT_FALSE(panel.Trades().empty());

    ShowCommodity(L"200004");

    EXPECT_EQ(panel.TextOf(IDC_INFO_CODE), L"200004");
    EXPECT_EQ(panel.TextOf(IDC_INFO_NAME), L"紫砂壶");
    for (int id : {IDC_INFO_LAST, IDC_INFO_OPEN, IDC_INFO_HIGH, IDC_INFO_LOW, kAskThree, IDC_INFO_ASK_VOLUME_5 + 2,
                   IDC_INFO_BID_PRICE_1, IDC_INFO_BID_VOLUME_1})
        EXPECT_EQ(panel.TextOf(id), L"-") << id;
    EXPECT_EQ(panel.TextOf(IDC_INFO_TOTAL_VOLUME), L"0");
    EXPECT_EQ(panel.TextOf(IDC_INFO_CURRENT_VOLUME), L"0");
    EXPECT_TRUE(panel.Trades().empty());
    EXPECT_EQ(panel.tradeGrid.rows.RowCount(), 0);

    // Nothing to buy at a price the panel no longer shows.
    chart->infoPanel.SendMessage(WM_COMMAND, MAKEWPARAM(kAskThree, STN_DBLCLK),
                                 reinterpret_cast<LPARAM>(panel.GetDlgItem(kAskThree).m_hWnd));
    EXPECT_TRUE(orders.calls.empty());

    // The answers fill it again.
    model.currentCommodity.name = L"紫砂壶";
    model.currentCommodity.detail.prevClose = 30.0;
    model.currentCommodity.detail.last = 31.0;
    Notify(ChartUpdateKind::Detail);
    EXPECT_EQ(panel.TextOf(IDC_INFO_LAST), L"31.00");
}

TEST_F(ChartRenewalTest, AnotherCommodityWhileTheTickListIsScrolledBackShowsItsNewestPage)
{
    chart->SwitchMode(Views::kPageTicks);
    Views::CCommidityDetailDlg& pane = chart->detailPane;
    ASSERT_TRUE(pane.TickListShown());
    const int cells = pane.tickList.page.grid.cellCount;
    ScrollBar(SB_TOP);
    ASSERT_EQ(pane.ScrollPosition(), 0);

    ShowCommodity(L"200004");
    EXPECT_EQ(pane.Caption(), L"分时成交列表（共0笔）");
    EXPECT_EQ(pane.ScrollMaximum(), 0);
    EXPECT_TRUE(pane.tickList.page.Cells(model.currentCommodity.ticks).empty());

    // The new commodity's trades: its newest page.
    AddTicks(301, 700);
    Notify(ChartUpdateKind::Ticks);
    EXPECT_EQ(pane.Caption(), L"分时成交列表（共700笔）");
    EXPECT_EQ(pane.ScrollMaximum(), 400 - cells);
    EXPECT_EQ(pane.ScrollPosition(), 400 - cells);
    EXPECT_EQ(pane.tickList.page.Cells(model.currentCommodity.ticks).back().sequence, 700u);
}

struct PriceTableCause {
    const char* name;
    void (*cause)(ChartRenewalTest&);
    const char* line;
};

class PriceTableRenewalTest : public ChartRenewalTest, public ::testing::WithParamInterface<PriceTableCause> {
public:
    void Cause() { GetParam().cause(*this); }
};

TEST_P(PriceTableRenewalTest, TheTableShownIsEmptiedAndAskedAgainUntilTheAnswer)
{
    for (int i = 0; i < 40; ++i)
        model.currentCommodity.priceTable[7000 + i] = 10;
    chart->SwitchMode(Views::kPagePriceTable);
    Views::CCommidityDetailDlg& pane = chart->detailPane;
    ASSERT_EQ(pane.priceTable.table.Size(), 40);
    TakeLines();

    Cause();

    const Strings lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), GetParam().line);
    EXPECT_EQ(pane.priceTable.table.Size(), 0);
    EXPECT_EQ(pane.ScrollMaximum(), 0);

    // The newest page of trades folds into the model's table first.
    model.currentCommodity.priceTable = {{7100, 5}};
    Notify(ChartUpdateKind::Ticks);
    chart->OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::PriceTable);
    EXPECT_EQ(pane.priceTable.table.Size(), 0);

    // The answer.
    model.currentCommodity.priceTable = {{7000, 300}, {7100, 100}};
    Notify(ChartUpdateKind::PriceTable);
    EXPECT_EQ(pane.priceTable.table.Size(), 2);
    EXPECT_EQ(pane.priceTable.table.totalVolume, 400u);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, PriceTableRenewalTest,
    ::testing::Values(PriceTableCause{"AnotherCommodity", [](ChartRenewalTest& t) { t.ShowCommodity(L"200004"); },
                                      "commodity 200004 6 0 -1"},
                      PriceTableCause{"Reconnection", [](ChartRenewalTest& t) { t.chart->OnQuoteConnectionRestored(); },
                                      "commodity 200003 6 0 -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The page button "分价表" asks for the table once, whether the table waits
// for an answer (a reconnection on "成交明细") or the model has none.
TEST_F(ChartRenewalTest, ThePriceTablePageAsksForTheTableOnce)
{
    const struct {
        const char* name;
        bool reconnection;
        int levels;
    } cases[] = {{"reconnection", true, 40}, {"no table", false, 0}};
    for (const auto& c : cases) {
        model.currentCommodity.priceTable.clear();
        for (int i = 0; i < c.levels; ++i)
            model.currentCommodity.priceTable[7000 + i] = 10;
        chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_TICKS, BN_CLICKED), 0);
        if (c.reconnection)
            chart->OnQuoteConnectionRestored();
        TakeLines();

        chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_PRICE_TABLE, BN_CLICKED), 0);

        EXPECT_EQ(TakeLines(), Strings{"commodity 200003 6 0 -1"}) << c.name;
        EXPECT_TRUE(chart->detailPane.PriceTableShown()) << c.name;
        // The answer fills it.
        model.currentCommodity.priceTable = {{7000, 300}};
        Notify(ChartUpdateKind::PriceTable);
        EXPECT_EQ(chart->detailPane.priceTable.table.Size(), 1) << c.name;
    }
}

TEST_F(ChartRenewalTest, AReconnectionAsksForNoTableThatIsNotShownButShowingItLaterDoes)
{
    for (int i = 0; i < 40; ++i)
        model.currentCommodity.priceTable[7000 + i] = 10;
    chart->SwitchMode(Views::kPageTicks);
    TakeLines();

    chart->OnQuoteConnectionRestored();
    EXPECT_TRUE(TakeLines().empty());

    // "分价" in the pane: the table the outage left incomplete is asked for.
    Views::CCommidityDetailDlg& pane = chart->detailPane;
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(Views::CCommidityDetailDlg::kPricesButtonId, BN_CLICKED), 0);
    ASSERT_TRUE(pane.PriceTableShown());
    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 6 0 -1"});
    EXPECT_EQ(pane.priceTable.table.Size(), 0);
}

}  // namespace
