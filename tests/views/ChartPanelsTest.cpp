// The chart window's information panel, detail pane and quick order hooks as
// real (hidden) windows over a model filled by hand: the fields and their
// colours, the hover and double-click on prices, the tick list's pages and
// older-tick requests, the price-volume table, and the quick order dialogs
// run with the chart window's pointers and notifications.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "core/CommodityDataKind.h"
#include "core/MarketDataModel.h"
#include "foundation/TextConversion.h"
#include "views/CClientRootDlg.h"
#include "views/QuotesBoardOwner.h"
#include "views/chart/CCommidityRootDlg.h"
#include "views/info/InfoPanelIds.h"
#include "windowlayer/CWindowImpl.h"
#include "windowlayer/ModalRuns.h"
#include "tests/core/QueuedLines.h"
#include "tests/views/ChartPanelHost.h"

namespace {

using ChartTesting::RecordingQuickOrders;

using Strings = std::vector<std::string>;

constexpr COLORREF kRise = 0x5634FF;
constexpr COLORREF kFall = 0x95FF2C;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kPanel = 0x211C16;
constexpr int kAskThree = IDC_INFO_ASK_PRICE_5 + 2;

class ChartPanelsTest : public ::testing::Test {
protected:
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
        data.detail.change = 0.7;
        data.detail.changeRatio = 0.00986;
        data.detail.amount = 10000.5;
        data.detail.limitUp = 78.1;
        data.detail.limitDown = 63.9;
        const double asks[5] = {71.5, 71.6, 71.7, 0, 0};
        const double bids[5] = {71.4, 71.3, 70.9, 70.8, 0};
        for (int level = 0; level < 5; ++level) {
            data.orderBook.price[level] = asks[level];
            data.orderBook.volume[level] = asks[level] > 0 ? 10 : 0;
            data.orderBook.price[level + 5] = bids[level];
            data.orderBook.volume[level + 5] = bids[level] > 0 ? 20 : 0;
        }
        Core::CommodityInfo listed;
        listed.code = L"200003";
        listed.limitUp = 0;  // none in the master list: the detail's shows
        listed.limitDown = 64.0;
        model.commodities[listed.code] = listed;

        ASSERT_NE(host.Create(nullptr, RECT{0, 0, 1315, 800}, nullptr, WS_POPUP), nullptr);
        ASSERT_NE(chart->Create(host.m_hWnd), nullptr);
        chart->MoveWindow(0, 0, 1315, 800);
        chart->quickOrders = &orders;
        Notify(ChartUpdateKind::Detail);
        Notify(ChartUpdateKind::OrderBook);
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
    Strings TakeLines()
    {
        return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer());
    }
    void DoubleClick(int id)
    {
        chart->infoPanel.SendMessage(WM_COMMAND, MAKEWPARAM(id, STN_DBLCLK),
                                     reinterpret_cast<LPARAM>(chart->infoPanel.GetDlgItem(id).m_hWnd));
    }
    void Wheel(int delta)
    {
        chart->detailPane.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
    }

    Core::MarketDataModel model;
    Views::CCommidityRootDlg* registered = nullptr;
    ChartTesting::ChartPanelHost host;
    Views::CCommidityRootDlg* chart = new Views::CCommidityRootDlg(model, &registered);
    RecordingQuickOrders orders;
};

TEST_F(ChartPanelsTest, PanelShowsTheQuoteAndTheBook)
{
    Views::CCommidityInfoDlg& panel = chart->infoPanel;
    EXPECT_EQ(panel.TextOf(IDC_INFO_CODE), L"200003");
    EXPECT_EQ(panel.TextOf(IDC_INFO_NAME), L"青花瓷瓶");
    EXPECT_EQ(panel.TextOf(IDC_INFO_LAST), L"71.70");
    EXPECT_EQ(panel.TextColorOf(IDC_INFO_LAST), kRise);
    EXPECT_EQ(panel.TextOf(IDC_INFO_OPEN), L"71.00");
    EXPECT_EQ(panel.TextColorOf(IDC_INFO_OPEN), kWhite);
    EXPECT_EQ(panel.TextColorOf(IDC_INFO_LOW), kFall);
    EXPECT_EQ(panel.TextOf(IDC_INFO_CHANGE_RATIO), L"0.99%");
    EXPECT_EQ(panel.TextOf(IDC_INFO_AMOUNT), L"1.00万");
    EXPECT_EQ(panel.TextOf(IDC_INFO_LIMIT_UP), L"78.10");
    EXPECT_EQ(panel.TextOf(IDC_INFO_LIMIT_DOWN), L"64.00");
    // 卖⑤ at the top: level 3 of the asks is the third row from the bottom.
    EXPECT_EQ(panel.TextOf(kAskThree), L"71.70");
    EXPECT_EQ(panel.TextOf(IDC_INFO_ASK_PRICE_5 + 4), L"71.50");
    EXPECT_EQ(panel.TextOf(IDC_INFO_ASK_PRICE_5), L"-");
    EXPECT_EQ(panel.TextOf(IDC_INFO_ASK_VOLUME_5), L"-");
    EXPECT_EQ(panel.TextOf(IDC_INFO_BID_PRICE_1), L"71.40");
    EXPECT_EQ(panel.TextOf(IDC_INFO_BID_PRICE_1 + 2), L"70.90");
    EXPECT_EQ(panel.TextColorOf(IDC_INFO_BID_PRICE_1 + 2), kFall);
    EXPECT_EQ(panel.TextOf(IDC_INFO_DIFFERENCE), L"50");
    EXPECT_EQ(panel.TextOf(IDC_INFO_RATIO), L"45.45%");
    EXPECT_EQ(panel.TextColorOf(IDC_INFO_RATIO), kRise);

    // A new book.
    model.currentCommodity.orderBook.price[2] = 71.75;
    Notify(ChartUpdateKind::OrderBook);
    EXPECT_EQ(panel.TextOf(kAskThree), L"71.75");
}

// A good whose limits are known neither by the master list nor by a detail
// block reads "-" for both: when a chart window first shows it, and when the
// window shown over a good with limits changes to it.
TEST_F(ChartPanelsTest, LimitsOfAGoodWithoutLimitsReadADashAtTheFirstShowAndAfterACodeChange)
{
    ASSERT_EQ(chart->infoPanel.TextOf(IDC_INFO_LIMIT_UP), L"78.10");
    Core::CommodityInfo plain;
    plain.code = L"200005";
    plain.name = L"印章";
    model.commodities[plain.code] = plain;
    model.RequestCommodityData(plain.code, CommodityDataKind::Detail, 0, -1);
    model.currentCommodity.name = plain.name;

    chart->OnCommodityChanged();
    Views::CCommidityRootDlg* registeredSecond = nullptr;
    Views::CCommidityRootDlg second(model, &registeredSecond);
    ASSERT_NE(second.Create(host.m_hWnd), nullptr);

    for (const auto& [when, panel] : {std::pair{"after a code change", &chart->infoPanel},
                                      std::pair{"at the first show", &second.infoPanel}}) {
        EXPECT_EQ(panel->TextOf(IDC_INFO_CODE), L"200005") << when;
        EXPECT_EQ(panel->TextOf(IDC_INFO_LIMIT_UP), L"-") << when;
        EXPECT_EQ(panel->TextOf(IDC_INFO_LIMIT_DOWN), L"-") << when;
    }
    second.DestroyWindow();
}

TEST_F(ChartPanelsTest, DoubleClickOnAPriceOpensTheQuickOrder)
{
    DoubleClick(kAskThree);
    DoubleClick(IDC_INFO_BID_PRICE_1 + 1);
    DoubleClick(IDC_INFO_ASK_PRICE_5);  // "-"
    DoubleClick(IDC_INFO_ASK_VOLUME_5 + 2);
    EXPECT_EQ(orders.calls, (Strings{"buy 71.70", "sell 71.30"}));
}

TEST_F(ChartPanelsTest, HoverOverAPrice)
{
    Views::CCommidityInfoDlg& panel = chart->infoPanel;
    HWND price = panel.GetDlgItem(kAskThree);
    panel.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(price), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(panel.HighlightedControl(), kAskThree);
    EXPECT_EQ(panel.BackColorOf(kAskThree), Views::CCommidityInfoDlg::kHoverBack);
    // A book that arrives meanwhile keeps the highlight.
    Notify(ChartUpdateKind::OrderBook);
    EXPECT_EQ(panel.BackColorOf(kAskThree), Views::CCommidityInfoDlg::kHoverBack);

    HWND label = panel.GetDlgItem(IDC_INFO_ASK_LABEL_5);
    panel.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(label), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(panel.HighlightedControl(), 0);
    EXPECT_EQ(panel.BackColorOf(kAskThree), kPanel);
}

TEST_F(ChartPanelsTest, LatestTradesNewestFirst)
{
    AddTicks(1, 40);
    Notify(ChartUpdateKind::Ticks);
    const auto& trades = chart->infoPanel.Trades();
    ASSERT_FALSE(trades.empty());
    EXPECT_EQ(trades.front().sequence, 40u);
    EXPECT_EQ(trades.front().secondOfDay, 36400);
    EXPECT_EQ(trades[1].sequence, 39u);
    const int rows = chart->infoPanel.tradeGrid.rows.VisibleSlots();
    EXPECT_GT(rows, 3);
    EXPECT_EQ(static_cast<int>(trades.size()), rows + 1);
}

TEST_F(ChartPanelsTest, TickListPagesAndOlderTicks)
{
    AddTicks(1001, 1200);
    chart->SwitchMode(Views::kPageTicks);
    Views::CCommidityDetailDlg& pane = chart->detailPane;
    ASSERT_TRUE(pane.TickListShown());
    EXPECT_EQ(pane.Caption(), L"分时成交列表（共1200笔）");
    const int cells = pane.tickList.page.grid.cellCount;
    ASSERT_GT(cells, 20);
    EXPECT_EQ(pane.ScrollMaximum(), 200 - cells);
    EXPECT_EQ(pane.ScrollPosition(), 200 - cells);
    EXPECT_EQ(pane.tickList.page.referencePrice, 71.0);
    // A quote with another previous close recolours the ticks at once.
    model.currentCommodity.detail.prevClose = 72.0;
    Notify(ChartUpdateKind::Detail);
    EXPECT_EQ(pane.tickList.page.referencePrice, 72.0);
    EXPECT_EQ(pane.priceTable.table.referencePrice, 72.0);
    TakeLines();

    // Wheel up to the top: the request for the page before sequence 1001.
    // Each turn scrolls at least a row; more turns than rows is a fault.
    for (int turn = 0; turn <= 200 && pane.ScrollPosition() > 0; ++turn)
        Wheel(120);
    ASSERT_EQ(pane.ScrollPosition(), 0);
    const int start = 1001 - cells;
    const int count = cells;
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 3 " + std::to_string(start) + " " + std::to_string(count)}));
    EXPECT_EQ(pane.tickList.page.firstCell, 0);

    // The reply: the same ticks stay in view, the older ones above.
    AddTicks(static_cast<uint32_t>(start), 1000);
    Notify(ChartUpdateKind::Ticks);
    EXPECT_EQ(pane.tickList.page.Cells(model.currentCommodity.ticks).front().sequence, 1001u);
    EXPECT_EQ(pane.ScrollPosition(), 1001 - start);
    EXPECT_TRUE(model.currentCommodity.code == L"200003");

    // The end of a scroll at the top asks again.
    pane.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), reinterpret_cast<LPARAM>(pane.GetDlgItem(1117).m_hWnd));
    pane.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), reinterpret_cast<LPARAM>(pane.GetDlgItem(1117).m_hWnd));
    EXPECT_EQ(TakeLines(), (Strings{"commodity 200003 3 " + std::to_string(start - cells) + " " + std::to_string(cells)}));
}

TEST_F(ChartPanelsTest, FewerTicksThanCells)
{
    AddTicks(1, 3);
    chart->SwitchMode(Views::kPageTicks);
    EXPECT_EQ(chart->detailPane.ScrollMaximum(), 0);
    EXPECT_EQ(chart->detailPane.tickList.page.Cells(model.currentCommodity.ticks).size(), 3u);
}

TEST_F(ChartPanelsTest, PriceTableAsksForItsDataAndKeepsItsPlace)
{
    chart->SwitchMode(Views::kPagePriceTable);
    Views::CCommidityDetailDlg& pane = chart->detailPane;
    ASSERT_TRUE(pane.PriceTableShown());
    EXPECT_EQ(pane.Caption(), L"分价表");
    const Strings lines = TakeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "commodity 200003 6 0 -1"), lines.end());

    for (int i = 0; i < 40; ++i)
        model.currentCommodity.priceTable.Add(7000 + i, 10);
    Notify(ChartUpdateKind::PriceTable);
    const int max = pane.ScrollMaximum();
    ASSERT_GT(max, 5);
    Wheel(-120);
    EXPECT_EQ(pane.priceTable.table.FirstRow(), std::min(10, max));
    // New ticks: the table is rebuilt from the model and stays where it was.
    model.currentCommodity.priceTable.Add(7000, 5);
    Notify(ChartUpdateKind::Ticks);
    EXPECT_EQ(pane.priceTable.table.TotalVolume(), 405u);
    EXPECT_EQ(pane.priceTable.table.FirstRow(), std::min(10, max));
    EXPECT_EQ(pane.priceTable.table.referencePrice, 71.0);
    for (int i = 0; i < 10; ++i)
        Wheel(-120);
    EXPECT_EQ(pane.ScrollPosition(), max);
}

// The dialogs hear of quotes and books of the current commodity while they
// run (here answered by the modal-run seam, without windows): the held
// pointers are the running dialogs, both get the book, buy first.
TEST_F(ChartPanelsTest, QuickDialogsRunWithThePointerHeld)
{
    Strings seen;
    auto limits = [](const char* side, const auto* dialog) {
        return std::string(side) + " " + RecordingQuickOrders::Text(dialog->limitDown) + "-" +
               RecordingQuickOrders::Text(dialog->limitUp) + " at " + RecordingQuickOrders::Text(dialog->price);
    };
    ATL::ScopedModalRunHandler handler([&](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
        if (request.templateId == IDD_QUICK_BUY) {
            Dialogs::CShortCutBuyDlg* buy = chart->quickBuyDialog;
            EXPECT_EQ(buy, request.dialog);
            seen.push_back(limits("buy", buy));
            model.currentCommodity.detail.limitUp = 78.2;
            Notify(ChartUpdateKind::Detail);
            seen.push_back(limits("buy", buy));
            // The sell dialog opened over it.
            chart->OpenQuickSell(L"200003", 0);
            seen.push_back(limits("buy", buy));
        } else if (request.templateId == IDD_QUICK_SELL) {
            Dialogs::CShortCutSellDlg* sell = chart->quickSellDialog;
            EXPECT_EQ(sell, request.dialog);
            EXPECT_NE(chart->quickBuyDialog, nullptr);
            model.currentCommodity.detail.limitDown = 64.1;
            Notify(ChartUpdateKind::OrderBook);
            model.currentCommodity.detail.limitDown = 64.2;
            Notify(ChartUpdateKind::Ticks);  // not forwarded
            seen.push_back(limits("sell", sell));
        }
        return IDCANCEL;
    });
    chart->OpenQuickBuy(L"200003", 71.70);
    EXPECT_EQ(chart->quickBuyDialog, nullptr);
    EXPECT_EQ(chart->quickSellDialog, nullptr);
    // The dialogs start with no limits; the sell dialog proposes the first
    // bid with its first data.
    EXPECT_EQ(seen, (Strings{"buy 0.00-0.00 at 71.70", "buy 63.90-78.20 at 71.70", "sell 64.10-78.20 at 71.40",
                             "buy 64.10-78.20 at 71.70"}));
}

// "下单" in a quick dialog that found no session ends it saying so: the
// chart window then takes the quick order's own path (the main window's,
// which brings up the lock), once, at the price the dialog had; a dialog
// closed otherwise asks nothing more.
TEST_F(ChartPanelsTest, AQuickDialogEndedWithoutASessionTakesTheQuickOrderPath)
{
    struct Case {
        const char* name;
        INT_PTR result;
        Strings calls;
    };
    const Case cases[] = {
        {"no session", Dialogs::CShortCutBuyDlg::kClosedWithoutSession, {"buy 71.70", "sell 0.00"}},
        {"closed", IDCANCEL, {}},
        {"ordered", IDOK, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orders.calls.clear();
        ATL::ScopedModalRunHandler handler(
            [&](const ATL::ModalRunRequest&) -> std::optional<INT_PTR> { return c.result; });
        chart->OpenQuickBuy(L"200003", 71.70);
        chart->OpenQuickSell(L"200003", 0);
        EXPECT_EQ(orders.calls, c.calls);
    }
}

// The quotes board's side of the main window, handing out this chart window.
class ChartWindowOwner : public Views::QuotesBoardOwner {
public:
    explicit ChartWindowOwner(Views::CCommidityRootDlg* chart) : chart_(chart) {}
    unsigned PageCount() override { return 1; }
    void PopAndDeleteTopPage() override {}
    void PushPage(Utils::WindowStackWnd*) override {}
    Views::ChartWindowPage* CreateChartWindow(HWND) override { return chart_; }
    void EnableCommodityButtons(bool) override {}
    void EnableBackButton() override {}
    void OnQuotesBoardGone(Views::CClientRootDlg*) override {}

private:
    Views::CCommidityRootDlg* chart_;
};

// Start modes 100 and 101 of the board: the board opens the commodity in
// the chart window on the time-share page, then the dialog with no price.
TEST_F(ChartPanelsTest, StartModesOpenTheTimeSharePageThenTheDialog)
{
    Strings seen;
    ATL::ScopedModalRunHandler handler([&](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
        const bool buy = request.templateId == IDD_QUICK_BUY;
        const double price = buy ? chart->quickBuyDialog->price : chart->quickSellDialog->price;
        const std::wstring code = buy ? chart->quickBuyDialog->code : chart->quickSellDialog->code;
        seen.push_back((buy ? "buy " : "sell ") + pando::Utility::WideToUtf8(code) + " " +
                       RecordingQuickOrders::Text(price) + (chart->TimeShareView() ? " over the time-share page" : ""));
        return IDCANCEL;
    });
    ChartWindowOwner owner(chart);
    Views::CClientRootDlg board(&owner, &model);
    Core::CommodityInfo info;
    info.code = L"200003";
    info.name = L"青花瓷瓶";
    for (int mode : {Views::CClientRootDlg::kQuickBuy, Views::CClientRootDlg::kQuickSell}) {
        board.startMode = mode;
        board.OpenCommodity(info);
        EXPECT_EQ(board.startMode, Views::CClientRootDlg::kTimeShare);
        EXPECT_EQ(chart->mode, Views::kPageTimeShare);
    }
    EXPECT_EQ(seen, (Strings{"buy 200003 0.00 over the time-share page", "sell 200003 0.00 over the time-share page"}));
    EXPECT_EQ(chart->PageHistory(), std::vector<int>{Views::kPageTimeShare});
}

// The page stack lets go of the chart window while its dialog runs: the
// dialog ends first, and the run returns without touching the window.
TEST_F(ChartPanelsTest, ChartWindowLeavesDuringAModalRun)
{
    static Views::CCommidityRootDlg** chartSlot = nullptr;
    static Strings* seenSlot = nullptr;
    Strings seen;
    chartSlot = &chart;
    seenSlot = &seen;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        Views::CCommidityRootDlg*& window = *chartSlot;
        if (!window || !window->quickSellDialog || !window->quickSellDialog->m_hWnd)
            return;
        wchar_t code[32] = {}, price[32] = {};
        ::GetDlgItemTextW(window->quickSellDialog->m_hWnd, IDC_QUICK_CODE, code, 32);
        ::GetDlgItemTextW(window->quickSellDialog->m_hWnd, IDC_QUICK_PRICE, price, 32);
        seenSlot->push_back("sell shown " + pando::Utility::WideToUtf8(code) + " " + pando::Utility::WideToUtf8(price));
        seenSlot->push_back("page stack cleared");
        window->DestroyPage();
        delete window;
        window = nullptr;
    });
    chart->OpenQuickSell(L"200003", 70.9);
    ::KillTimer(nullptr, timer);
    EXPECT_EQ(chart, nullptr);
    EXPECT_EQ(registered, nullptr);
    EXPECT_EQ(seen, (Strings{"sell shown 200003 70.90", "page stack cleared"}));
}

}  // namespace
