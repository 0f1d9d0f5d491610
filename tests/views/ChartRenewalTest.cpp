// The chart window's information panel, detail pane and chart views as real
// (hidden) windows when what they show stops being true: another commodity
// is asked for, a new server day starts, the quote connection comes back.
// Each empties what it showed (or marks it "-") and shows the answers as
// they arrive.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/CMVEProtocol.h"
#include "core/ClientCore.h"
#include "core/CommodityDataKind.h"
#include "core/MVECommand.h"
#include "core/RootViewController.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "views/IndicatorKind.h"
#include "views/chart/CAnalysisVirtualView.h"
#include "views/chart/CCommidityRootDlg.h"
#include "views/chart/CKChartQuantityVirtualView.h"
#include "views/chart/CKChartVirtualView.h"
#include "views/chart/CTextVirtualView.h"
#include "views/chart/CTimeChartVirtualView.h"
#include "views/info/InfoPanelIds.h"
#include "views/kline/KLineGeometry.h"
#include "windowlayer/CWindowImpl.h"
#include "tests/core/ControllerFakes.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/QueuedLines.h"
#include "tests/views/ChartPanelHost.h"

namespace {

using ChartTesting::RecordingQuickOrders;

using Strings = std::vector<std::string>;

// Ask rows count down from level five, so two rows further is level three, which SetUp prices at
// 71.5 + 0.2 = 71.70.
constexpr int kAskThree = IDC_INFO_ASK_PRICE_5 + 2;
// The detail pane's scroll bar, whose handle goes along with the scroll messages these tests send.
constexpr int kScrollBarId = 1117;

// The main window as the controller reaches it, over the real chart window.
class RenewalMainWindow;
using RenewalController = Controllers::RootViewController<RenewalMainWindow, Views::CCommidityRootDlg,
                                                          ControllerTesting::FakeQuotesBoard,
                                                          ControllerTesting::FakeTradeWindow>;
using RenewalModel = Core::ClientCore<RenewalController>;

// Stands in for the main window by answering as little as possible: nobody is logged in, questions
// are answered no, the window counts as visible and enabled, and notices, timers and turnover are
// dropped.
class RenewalMainWindow : public RenewalController {
public:
    bool botMode = true;
    bool EnsureLogin() { return false; }
    void ShowTradeWindow(bool) {}
    void CloseDialog(int) {}
    void OnVersionInfo(const std::wstring&, const std::wstring&, const std::wstring&) {}
    void SetTurnover(uint64_t, double) {}
    void EnableBackButton() {}
    void SetTimer(unsigned, unsigned) {}
    void KillTimer(unsigned) {}
    void ShowOwnerlessNotice(const std::wstring&, const std::wstring&) {}
    bool AskYesNo(const std::wstring&, const std::wstring&) { return false; }
    bool IsWindowVisible() const { return true; }
    bool IsWindowEnabled() const { return true; }
};

// Holds one model, one hidden parent and one chart window over them. The members are public
// because the cause tables below are plain functions outside the class that receive the fixture
// and call its methods.
class ChartRenewalTest : public ::testing::Test {
public:
    // Fills the quote, the book and the name before the chart window exists, adds the ticks after
    // it does, and then notifies detail, book and ticks so that the panel holds values a cause can
    // take away.
    void SetUp() override
    {
        Core::CommodityData& data = model.currentCommodity;
        data.code = L"200003";
        data.name = L"青花瓷瓶";
        // Its text page came: a reconnection does not ask for it again.
        data.text = L"青花瓷瓶的资料";
        data.detail.prevClose = 71.0;
        data.detail.last = 71.7;
        data.detail.open = 71.0;
        data.detail.high = 72.5;
        data.detail.low = 70.2;
        data.detail.totalVolume = 1200;
        data.detail.curVolume = 3;
        // Slots 0 to 4 are the asks, 71.5 up to 71.9, and slots 5 to 9 the bids, 71.4 down to
        // 71.0, so no row of the book starts out as "-".
        for (int level = 0; level < 5; ++level) {
            data.orderBook.price[level] = 71.5 + level / 10.0;
            data.orderBook.volume[level] = 10;
            data.orderBook.price[level + 5] = 71.4 - level / 10.0;
            data.orderBook.volume[level + 5] = 20;
        }
        // Listed in the model up front, so that a change to this code can show its name before any
        // quote has come.
        Core::CommodityInfo other;
        other.code = L"200004";
        other.name = L"紫砂壶";
        model.commodities[other.code] = other;

        // A popup without WS_VISIBLE is created but not shown, which keeps the chart window under
        // it off the screen too.
        ASSERT_NE(host.Create(nullptr, RECT{0, 0, 1315, 800}, nullptr, WS_POPUP), nullptr);
        ASSERT_NE(chart->Create(host.m_hWnd), nullptr);
        chart->MoveWindow(0, 0, 1315, 800);
        chart->quickOrders = &orders;
        // 200 trades whose sequences start at 1001, so the number held differs from the last
        // sequence, 1200.
        AddTicks(1001, 1200);
        for (ChartUpdateKind kind : {ChartUpdateKind::Detail, ChartUpdateKind::OrderBook, ChartUpdateKind::Ticks})
            Notify(kind);
    }
    // The chart's window goes before its C++ object, and both before the host: destroying a parent
    // window first would destroy its children with it. The handle check covers a SetUp that
    // stopped before the chart window was created, since TearDown runs then too.
    void TearDown() override
    {
        if (chart && chart->m_hWnd)
            chart->DestroyWindow();
        delete chart;
        host.DestroyWindow();
    }
    // Reports the data as reset, the path a full answer takes; a partial update goes through
    // OnMarketDataUpdated instead.
    void Notify(ChartUpdateKind kind) { chart->OnMarketDataReset(model.currentCommodity, kind); }
    // Both ends are included. Trades are ten seconds apart and prices cycle through 70, 71 and 72:
    // sequence 1001 is at second 46010 with price 70 + 1001 % 3 = 72.
    void AddTicks(uint32_t first, uint32_t last)
    {
        for (uint32_t sequence = first; sequence <= last; ++sequence)
            model.currentCommodity.ticks[sequence] =
                Core::TickRecord{36000 + 10 * static_cast<int64_t>(sequence), 70.0 + sequence % 3, sequence};
    }
    // What the controller does when an order panel shows another code.
    void ShowCommodity(const std::wstring& code)
    {
        // The order matters to tests that compare the queued lines exactly: detail, book, ticks,
        // text page. The requests also move the model to the new code.
        for (CommodityDataKind kind : {CommodityDataKind::Detail, CommodityDataKind::OrderBook,
                                       CommodityDataKind::Ticks, CommodityDataKind::TextPage})
            model.RequestCommodityData(code, kind, 0, -1);
        // Comes after the requests, because the window reads the commodity to show from the model.
        chart->OnCommodityChanged();
    }
    // The held answers of the commodity shown: its text page, minutes and
    // bars of the period.
    void HoldSeries(uint32_t barPeriod, int barCount)
    {
        Core::CommodityData& data = model.currentCommodity;
        data.text = L"青花瓷瓶的资料";
        data.minutes.clear();
        // 40 points a minute apart, with prices repeating 71.0, 71.1, 71.2, 71.3, 71.4.
        for (int minute = 0; minute < 40; ++minute)
            data.minutes.push_back(Core::MinutePoint{34260 + 60 * minute, 71.0 + minute % 5 / 10.0, 71.1, 10});
        data.barPeriod = barPeriod;
        data.bars.clear();
        // The division drops the time of day, so the series starts barCount whole days back, 54000
        // seconds into that day. With 80 daily bars on day 20000 it runs from day 19920 to day
        // 19999, ending the day before the current one; with a period of 60 the 80 bars span 80
        // minutes of that first day.
        const int64_t first = (pando::Utility::CurrentTime() / 86400 - barCount) * 86400 + 54000;
        for (int i = 0; i < barCount; ++i) {
            Core::KLineBar bar;
            bar.time = first + static_cast<int64_t>(i) * barPeriod;
            bar.open = bar.low = 70.0 + i % 7;
            bar.close = 71.0 + i % 5;
            bar.high = 73.0 + i % 3;
            bar.volume = 100 + static_cast<uint32_t>(i);
            // Bars are keyed by time, so a period of zero would fold them into a single bar.
            data.bars[bar.time] = bar;
        }
        // As the page's own answers left them.
        data.minutesAnswered = true;
        // The model notes which kind of request its bars answer: a period of 60 belongs to the
        // time-share page, and a longer one such as 86400 to the long bars.
        data.barsAnswered = barPeriod == 60 ? CommodityDataKind::TimeShareBars : CommodityDataKind::LongBars;
    }
    // The minute timer when the server clock has passed midnight.
    void NextServerDay()
    {
        // Both clock readings move by the same single day, 86,400,000 milliseconds and 86,400
        // seconds, so they still agree with each other. The pin ends with this method, so the
        // timer handler sees the next day and the checks after it run on the present clock.
        pando::Utility::ScopedClockPin later{pando::Utility::GetMilliseconds() + 86'400'000LL,
                                             pando::Utility::CurrentTime() + 86'400};
        chart->OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    }
    // Removes the lines it returns, so a second call sees just what was queued since; tests also
    // call it to throw away requests they don't want to check.
    Strings TakeLines() { return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer()); }
    // Sends the scroll code with a thumb position of zero, which suits codes such as SB_TOP that
    // need no position.
    void ScrollBar(int code)
    {
        Views::CCommidityDetailDlg& pane = chart->detailPane;
        pane.SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(pane.GetDlgItem(kScrollBarId).m_hWnd));
    }

    // The chart below is built from a reference to this model and the address of the registered
    // pointer, so both must be declared before it.
    RenewalModel model;
    Views::CCommidityRootDlg* registered = nullptr;
    ChartTesting::ChartPanelHost host;
    // Owned by the fixture through a raw pointer and deleted in TearDown, not by its window.
    Views::CCommidityRootDlg* chart = new Views::CCommidityRootDlg(model, &registered);
    RecordingQuickOrders orders;
};

TEST_F(ChartRenewalTest, AnotherCommodityShowsItsCodeAndNameWithEmptyValuesAtOnce)
{
    Views::CCommidityInfoDlg& panel = chart->infoPanel;
    // Both asserts make sure there is something to lose, so the empty values below can't pass on a
    // panel that was never filled.
    ASSERT_EQ(panel.TextOf(kAskThree), L"71.70");
    ASSERT_FALSE(panel.Trades().empty());

    // No notification follows until the end of the test, so the code change alone has to blank the
    // panel.
    ShowCommodity(L"200004");

    EXPECT_EQ(panel.TextOf(IDC_INFO_CODE), L"200004");
    EXPECT_EQ(panel.TextOf(IDC_INFO_NAME), L"紫砂壶");
    for (int id : {IDC_INFO_LAST, IDC_INFO_OPEN, IDC_INFO_HIGH, IDC_INFO_LOW, kAskThree, IDC_INFO_ASK_VOLUME_5 + 2,
                   IDC_INFO_BID_PRICE_1, IDC_INFO_BID_VOLUME_1})
        EXPECT_EQ(panel.TextOf(id), L"-") << id;
    // Volumes of an unknown quote read "0", unlike prices and book rows, which read "-".
    EXPECT_EQ(panel.TextOf(IDC_INFO_TOTAL_VOLUME), L"0");
    EXPECT_EQ(panel.TextOf(IDC_INFO_CURRENT_VOLUME), L"0");
    EXPECT_TRUE(panel.Trades().empty());
    EXPECT_EQ(panel.tradeGrid.rows.RowCount(), 0);

    // Nothing to buy at a price the panel no longer shows.
    chart->infoPanel.SendMessage(WM_COMMAND, MAKEWPARAM(kAskThree, STN_DBLCLK),
                                 reinterpret_cast<LPARAM>(panel.GetDlgItem(kAskThree).m_hWnd));
    // A double-click on a row that shows a price would have recorded a buy, so an empty list means
    // the "-" was honoured.
    EXPECT_TRUE(orders.calls.empty());

    // The answers fill it again.
    model.currentCommodity.name = L"紫砂壶";
    // The panel shows the new last price after the detail notification alone; the book and the
    // ticks need not have come.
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
    // The number of cells depends on the window's size and font, so the scroll limits below are
    // worked out from it instead of being written as fixed numbers.
    const int cells = pane.tickList.page.grid.cellCount;
    ScrollBar(SB_TOP);
    // The list now stands away from its newest page, which is the position that must not carry
    // over to the next commodity.
    ASSERT_EQ(pane.ScrollPosition(), 0);

    ShowCommodity(L"200004");
    EXPECT_EQ(pane.Caption(), L"分时成交列表（共0笔）");
    EXPECT_EQ(pane.ScrollMaximum(), 0);
    EXPECT_TRUE(pane.tickList.page.Cells(model.currentCommodity.ticks).empty());

    // The new commodity's trades: its newest page.
    AddTicks(301, 700);
    Notify(ChartUpdateKind::Ticks);
    // The caption counts by the last sequence, 700, although the model holds just the 400 trades
    // from 301 on.
    EXPECT_EQ(pane.Caption(), L"分时成交列表（共700笔）");
    // The scroll range goes by the trades held: 700 - 301 + 1 = 400, less the cells in view. A
    // position equal to the maximum is the newest page.
    EXPECT_EQ(pane.ScrollMaximum(), 400 - cells);
    EXPECT_EQ(pane.ScrollPosition(), 400 - cells);
    EXPECT_EQ(pane.tickList.page.Cells(model.currentCommodity.ticks).back().sequence, 700u);
}

// ---- the chart's views

struct ViewsCause {
    const char* name;
    // A plain function pointer, so a cause can't capture anything and does its work through the
    // fixture it is given.
    void (*cause)(ChartRenewalTest&);
    const wchar_t* code;
    // The name the views must carry after the cause; a new server day keeps the commodity, so its
    // title stays the old one.
    const wchar_t* title;
};

// Runs the same test for each pair of a cause and a chart page.
class ChartViewsRenewalTest : public ChartRenewalTest,
                              public ::testing::WithParamInterface<std::tuple<ViewsCause, int>> {
public:
    using Analysis = Views::VirtualViews::CAnalysisVirtualView;

    // The indicator views and the overlay on the first view.
    std::vector<const Analysis*> Indicators() const
    {
        // Copies pointers that the chart still owns, so the list is good until the views change;
        // call it again after a cause.
        std::vector<const Analysis*> views(chart->IndicatorViews().begin(), chart->IndicatorViews().end());
        const auto& shown = chart->chartContainer.Views();
        // The cast is unchecked and holds as long as the overlay on the first view is an analysis
        // view, as it is for the indicators created here.
        if (!shown.empty() && shown.front()->overlay)
            views.push_back(static_cast<const Analysis*>(shown.front()->overlay.get()));
        return views;
    }
};

std::string ViewsCaseName(const ::testing::TestParamInfo<std::tuple<ViewsCause, int>>& info)
{
    // Indexed by the page constant, so time-share, K-line and text have to be 0, 1 and 2 in this
    // order. The K-line page with the first cause gives "AnotherCommodityKLine".
    static const char* const pages[] = {"TimeShare", "KLine", "Text"};
    return std::string(std::get<0>(info.param).name) + pages[std::get<1>(info.param)];
}

// Right after the cause, before any answer: the views name the commodity
// now shown and draw nothing of the series they held.
TEST_P(ChartViewsRenewalTest, TheViewsShowTheCommodityEmptyUntilItsAnswers)
{
    const auto& [cause, page] = GetParam();
    // Comes before the series is put in place, so whatever the page change resets or asks for
    // can't wipe what the test holds.
    chart->SwitchMode(page);
    // The page's answers.
    HoldSeries(page == Views::kPageKLine ? 86400 : 60, 80);
    for (ChartUpdateKind kind : {ChartUpdateKind::Minutes, ChartUpdateKind::Bars, ChartUpdateKind::TextPage})
        Notify(kind);
    if (page != Views::kPageText) {
        // Indicators need a chart page, so the text page skips them. Two kinds are created, and
        // the list must then hold both, whether as a view of its own or as the overlay.
        chart->CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
        chart->CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
        ASSERT_EQ(Indicators().size(), 2u);
        // A count above zero first, so that the zero expected after the cause is a change.
        for (const Analysis* view : Indicators())
            ASSERT_GT(view->maxCount, 0);
    }
    // The view getters return null when their page is not shown, so each block checks just its own
    // page, and the same test serves the three.
    if (auto* view = chart->TimeShareView()) {
        ASSERT_FALSE(view->points.empty());
    }
    if (auto* view = chart->KLineView()) {
        ASSERT_EQ(view->bars.Size(), 80u);
    }
    if (auto* view = chart->TextView()) {
        ASSERT_FALSE(view->text.empty());
    }

    cause.cause(*this);

    // The views are fetched again instead of being kept across the cause, so the checks hold for
    // the views now in the container.
    if (auto* view = chart->TimeShareView()) {
        EXPECT_EQ(view->code, cause.code);
        EXPECT_EQ(view->name, cause.title);
        EXPECT_TRUE(view->points.empty());
        // The previous close of the commodity shown, none until its quote.
        EXPECT_EQ(view->refPrice, model.currentCommodity.detail.prevClose);
    }
    if (auto* view = chart->KLineView()) {
        EXPECT_EQ(view->title, cause.title);
        EXPECT_EQ(view->bars.Size(), 0u);
        // A legend has to be an empty string; a moving average of zero written out would still be
        // a figure on the screen.
        for (const std::wstring& legend : view->maLegends)
            EXPECT_TRUE(legend.empty()) << pando::Utility::WideToUtf8(legend);
        // The volume view accompanies the K-line view on its page and keeps its own bars and
        // legends, so it must be emptied separately.
        ASSERT_NE(chart->VolumeView(), nullptr);
        EXPECT_EQ(chart->VolumeView()->bars.Size(), 0u);
        for (const std::wstring& legend : chart->VolumeView()->maLegends)
            EXPECT_TRUE(legend.empty()) << pando::Utility::WideToUtf8(legend);
        EXPECT_EQ(chart->chartContainer.totalBars, 0);
    }
    if (auto* view = chart->TextView()) {
        EXPECT_TRUE(view->text.empty());
    }
    // On the text page the list is empty and nothing is checked here.
    for (const Analysis* view : Indicators()) {
        EXPECT_EQ(view->maxCount, 0) << pando::Utility::WideToUtf8(view->title);
        for (const std::wstring& legend : view->legendTexts)
            EXPECT_TRUE(legend.empty()) << pando::Utility::WideToUtf8(legend);
    }
}

// Two causes by three pages make six cases. The causes are captureless lambdas, which convert to
// the function pointers of the struct.
INSTANTIATE_TEST_SUITE_P(
    Causes, ChartViewsRenewalTest,
    ::testing::Combine(
        ::testing::Values(ViewsCause{"AnotherCommodity", [](ChartRenewalTest& t) { t.ShowCommodity(L"200004"); },
                                     L"200004", L"紫砂壶"},
                          ViewsCause{"NewServerDay", [](ChartRenewalTest& t) { t.NextServerDay(); }, L"200003",
                                     L"青花瓷瓶"}),
        ::testing::Values(Views::kPageTimeShare, Views::kPageKLine, Views::kPageText)),
    ViewsCaseName);

// ---- everything the chart window shows

// Figures no other series here has: the walk looks for their digits.
constexpr wchar_t kMark[] = L"987";

// Every text of the chart window's child windows (the information panel, the
// detail pane, the data panel and their controls), with its window's class.
BOOL CALLBACK CollectText(HWND window, LPARAM texts)
{
    // Texts longer than 511 characters are cut, so a mark beyond that would not be seen.
    wchar_t text[512] = {};
    ::GetWindowTextW(window, text, 512);
    // The LPARAM carries the address of the caller's vector.
    reinterpret_cast<std::vector<std::wstring>*>(texts)->push_back(text);
    // TRUE keeps the enumeration going; FALSE would end it at the first child.
    return TRUE;
}

// EnumChildWindows also visits the children of children, which is how the controls inside the
// panels are reached. It returns when the walk is done, so passing the address of a local vector
// is fine.
std::vector<std::wstring> ChildTexts(HWND root)
{
    std::vector<std::wstring> texts;
    ::EnumChildWindows(root, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

// Searches for the digits anywhere, so a price of "987.65" and a volume of "98765" both count.
bool Marked(const std::wstring& text)
{
    return text.find(kMark) != std::wstring::npos;
}

struct WalkCause {
    const char* name;
    // Runs with the series already marked and the crosshair up.
    void (*cause)(ChartRenewalTest&);
    // Another series of the same commodity: the quote and the text stay.
    bool chartOnly;
};

// Fills the chart window with recognisable figures, then looks for them in two ways: through the
// text of the real child windows and through the fields of the views, which are drawn and have no
// window text.
class ChartWalkTest : public ChartRenewalTest, public ::testing::WithParamInterface<std::tuple<WalkCause, int>> {
public:
    using Analysis = Views::VirtualViews::CAnalysisVirtualView;

    // Quote, book, text and the page's series in figures of 987.
    void HoldMarkedSeries(int page)
    {
        Core::CommodityData& data = model.currentCommodity;
        data.detail.prevClose = 987.10;
        data.detail.last = data.detail.open = 987.65;
        data.detail.high = 987.90;
        data.detail.low = 987.20;
        data.detail.totalVolume = 98765;
        // Runs over ten slots, so the asks and the bids alike carry the mark, from 987.30 to
        // 987.39.
        for (int level = 0; level < 10; ++level)
            data.orderBook.price[level] = 987.30 + level / 100.0;
        // HoldSeries writes its own text and unmarked prices, so the marked values have to be
        // written after it.
        HoldSeries(page == Views::kPageKLine ? 86400 : 60, 80);
        data.text = L"青花瓷瓶的资料 9876";
        // The points are copied out, changed and assigned back as a whole.
        std::vector<Core::MinutePoint> points = data.minutes.Points();
        for (auto& point : points)
            point.price = point.averagePrice = 987.40;
        data.minutes = points;
        // Changes the prices in place and leaves the times, so the 80 bars keep their keys and
        // their order.
        for (auto& [key, bar] : data.bars) {
            bar.open = bar.low = 987.11;
            bar.close = 987.55;
            bar.high = 987.99;
        }
        // Ticks are left out: the trades from SetUp cost 70 to 72 and hold no mark, so they are
        // checked by their number instead.
        for (ChartUpdateKind kind : {ChartUpdateKind::Detail, ChartUpdateKind::OrderBook, ChartUpdateKind::Minutes,
                                     ChartUpdateKind::Bars, ChartUpdateKind::TextPage})
            Notify(kind);
    }
    void ShowCrosshair()
    {
        // A press and a release at the same point make a plain click, with no drag in between.
        Views::CChartContainerWnd& container = chart->chartContainer;
        container.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(300, 120));
        container.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(300, 120));
    }
    // What each view of the container and each overlay draws of a series;
    // a kind of view the walk does not know fails it.
    void ExpectViewsEmpty(const char* when)
    {
        using namespace Views::VirtualViews;
        // The pointers are borrowed from the container and used at once. Overlays are added next
        // to their views because the container's own list doesn't name them.
        std::vector<const CChartVirtualView*> views;
        for (const auto& view : chart->chartContainer.Views()) {
            views.push_back(view.get());
            if (view->overlay)
                views.push_back(view->overlay.get());
        }
        // With no views the loop below would pass without checking anything. The assert leaves
        // just this helper; the calling test goes on.
        ASSERT_FALSE(views.empty()) << when;
        for (const CChartVirtualView* view : views) {
            // Tells the views apart by their real type. A new kind of view needs its own branch
            // here, stating which of its fields come from a series.
            if (auto* timeShare = dynamic_cast<const CTimeChartVirtualView*>(view)) {
                EXPECT_TRUE(timeShare->points.empty()) << when;
                // The name is searched for the mark and need not be empty, because the view must
                // go on naming the commodity.
                EXPECT_FALSE(Marked(timeShare->name)) << when;
                // Compared with the model instead of zero, so the check holds whatever previous
                // close the cause leaves there.
                EXPECT_EQ(timeShare->refPrice, model.currentCommodity.detail.prevClose) << when;
            } else if (auto* kLine = dynamic_cast<const CKChartVirtualView*>(view)) {
                EXPECT_EQ(kLine->bars.Size(), 0u) << when;
                for (const std::wstring& legend : kLine->maLegends)
                    EXPECT_TRUE(legend.empty()) << when << " " << pando::Utility::WideToUtf8(legend);
            } else if (auto* volume = dynamic_cast<const CKChartQuantityVirtualView*>(view)) {
                EXPECT_EQ(volume->bars.Size(), 0u) << when;
                // The expected scale is computed from an empty series, so this check follows the
                // geometry if its value for no bars changes.
                EXPECT_EQ(volume->maxVolume, Views::KLineGeometry::MaxVolume({})) << when << ": the empty scale";
                for (const std::wstring& legend : volume->maLegends)
                    EXPECT_TRUE(legend.empty()) << when << " " << pando::Utility::WideToUtf8(legend);
            } else if (auto* indicator = dynamic_cast<const Analysis*>(view)) {
                EXPECT_EQ(indicator->maxCount, 0) << when << " " << pando::Utility::WideToUtf8(indicator->title);
                for (const std::wstring& legend : indicator->legendTexts)
                    EXPECT_TRUE(legend.empty()) << when << " " << pando::Utility::WideToUtf8(legend);
            } else if (auto* text = dynamic_cast<const CTextVirtualView*>(view)) {
                // Weaker than the empty text the views test asks for: here just the old figures
                // must be gone.
                EXPECT_FALSE(Marked(text->text)) << when;
            } else {
                ADD_FAILURE() << when << ": a view the walk does not know";
            }
        }
        // The time-share page keeps its 240 places even without points, while the K-line and text
        // pages count no bars.
        EXPECT_EQ(chart->chartContainer.totalBars, chart->mode == Views::kPageTimeShare ? 240 : 0) << when;
        EXPECT_TRUE(chart->chartContainer.barLabels.empty()) << when;
    }
    void ExpectDataPanelBlank(const char* when)
    {
        // The fields must be blank even though the crosshair was up when the cause came, since
        // they would otherwise still describe a bar that is gone.
        for (const std::wstring& field : chart->chartContainer.dataPanel.fields)
            EXPECT_TRUE(field.empty()) << when << " " << pando::Utility::WideToUtf8(field);
    }
    void ExpectWindowsUnmarked(const char* when)
    {
        // Walks the tree again after the cause, so the texts are those the windows hold now.
        for (const std::wstring& text : ChildTexts(chart->m_hWnd))
            EXPECT_FALSE(Marked(text)) << when << " " << pando::Utility::WideToUtf8(text);
        // Trades and table rows are counted because their figures were never marked, so a search
        // for the digits would not notice leftovers.
        EXPECT_TRUE(chart->infoPanel.Trades().empty()) << when;
        EXPECT_EQ(chart->infoPanel.tradeGrid.rows.RowCount(), 0) << when;
        EXPECT_EQ(chart->detailPane.ScrollMaximum(), 0) << when;
        EXPECT_EQ(chart->detailPane.priceTable.table.Size(), 0) << when;
    }
};

std::string WalkCaseName(const ::testing::TestParamInfo<std::tuple<WalkCause, int>>& info)
{
    // The same page order as in the views test; the period suite below gives "FiveMinutesKLine".
    static const char* const pages[] = {"TimeShare", "KLine", "Text"};
    return std::string(std::get<0>(info.param).name) + pages[std::get<1>(info.param)];
}

// With the crosshair shown and every answer held back: after the cause no
// window, control or view of the chart window shows a figure or text of the
// series it showed before (the data panel's fields are blank).
TEST_P(ChartWalkTest, NothingShownIsOfThePreviousSeries)
{
    const auto& [cause, page] = GetParam();
    // First the page, then its data, then the indicators, which compute from the series, and the
    // click last, so the crosshair lands on marked bars.
    chart->SwitchMode(page);
    HoldMarkedSeries(page);
    if (page != Views::kPageText) {
        chart->CreateIndicator(static_cast<int>(Views::IndicatorKind::Macd));
        chart->CreateIndicator(static_cast<int>(Views::IndicatorKind::Boll));
    }
    ShowCrosshair();
    const std::vector<std::wstring> before = ChildTexts(chart->m_hWnd);
    // Shows that the walk can find the mark at all; without this, a walk that reads nothing would
    // pass the checks after the cause.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), Marked));
    if (page == Views::kPageKLine) {
        ASSERT_TRUE(chart->chartContainer.crosshairShown);
        // Tests the style bit because IsWindowVisible is false for any window under a hidden
        // parent, and the host is never shown.
        ASSERT_NE(chart->chartContainer.dataPanel.GetStyle() & WS_VISIBLE, 0u);
        // The panel shown by the click must hold a figure of the old series, so that blank fields
        // later mean it was cleared.
        ASSERT_TRUE(Marked(chart->chartContainer.dataPanel.fields[1]));
    }
    TakeLines();

    cause.cause(*this);

    ExpectViewsEmpty(cause.name);
    ExpectDataPanelBlank(cause.name);
    // After a change of period the quote and the book are still right and still contain 987, so
    // the search of the windows would fail for no reason.
    if (!cause.chartOnly)
        ExpectWindowsUnmarked(cause.name);
}

// Both causes here invalidate the quote as well, so the windows are searched in all six cases.
INSTANTIATE_TEST_SUITE_P(
    Causes, ChartWalkTest,
    ::testing::Combine(
        ::testing::Values(WalkCause{"AnotherCommodity", [](ChartRenewalTest& t) { t.ShowCommodity(L"200004"); }, false},
                          WalkCause{"NewServerDay", [](ChartRenewalTest& t) { t.NextServerDay(); }, false}),
        ::testing::Values(Views::kPageTimeShare, Views::kPageKLine, Views::kPageText)),
    WalkCaseName);

// A period is the K-line page's.
INSTANTIATE_TEST_SUITE_P(
    Periods, ChartWalkTest,
    ::testing::Combine(::testing::Values(WalkCause{"FiveMinutes", [](ChartRenewalTest& t) { t.chart->ShowPeriod(300); },
                                                   true}),
                       ::testing::Values(Views::kPageKLine)),
    WalkCaseName);

// The text page's line was queued while the quote server was down (a code
// typed meanwhile) and went with the old connection's queue: the
// reconnection asks for it again, unless its text came.
TEST_F(ChartRenewalTest, AReconnectionAsksAgainForATextPageLostWithTheOldConnection)
{
    // The fields are the code, the kind, the start and the count. Kind 2 is the text page, and 0
    // and -1 are the start and count ShowCommodity passes.
    const std::string textLine = "commodity 200004 2 0 -1";
    const struct {
        const char* name;
        const wchar_t* text;
        // Whether the reconnection has to queue the text request.
        bool asked;
    } cases[] = {{"lost", L"", true}, {"answered", L"紫砂壶的资料", false}};
    for (const auto& c : cases) {
        ShowCommodity(L"200004");
        TakeLines();  // dropped with the old connection's queue
        // Sets the state the connection left behind: an empty text counts as not answered, any
        // other as answered.
        model.currentCommodity.text = c.text;

        chart->OnQuoteConnectionRestored();

        const Strings lines = TakeLines();
        // Counts this one line, so other requests made at the reconnection don't matter, while
        // asking twice would fail.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), textLine), c.asked ? 1 : 0) << c.name;
        // Goes back to the first code so that the next round is again a change of commodity, and
        // drops what that asked for.
        ShowCommodity(L"200003");
        TakeLines();
    }
}

// The same through the controller, on the K-line page, whose views show no
// text: the answer asked for at the reconnection is on the text page when
// its button (F10) is pressed.
TEST_F(ChartRenewalTest, TheTextPageAskedAgainByTheControllerShowsOnTheTextPageLater)
{
    const std::string textLine = "commodity 200004 2 0 -1";
    chart->SwitchMode(Views::kPageKLine);
    ShowCommodity(L"200004");
    TakeLines();  // dropped with the old connection's queue
    // Makes sure the text counts as unanswered, whatever the page change left.
    model.currentCommodity.text.clear();
    Networking::RestApi api{L"http://127.0.0.1:1", std::make_unique<ControllerTesting::SilentTransport>()};
    RenewalMainWindow controller;
    // The controller borrows the chart window; the fixture still owns and deletes it.
    controller.chartWindow = chart;
    controller.AttachModel(model);

    // Enters through the controller, which has to pass the reconnection on to the chart window.
    controller.OnConnected(model);

    const Strings lines = TakeLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), textLine), 1);
    // Needed before the bytes are handed over, since the handler is what turns the received frame
    // into a change of the model.
    model.QuoteSocket().PushHandler(model.NewConnectionHandler());
    MarketDataTesting::MVEBodyBuilder body;
    // The code comes first and the text second. The code must be the one shown for the text to
    // land in the current commodity.
    body.String("200004").String("紫砂壶的资料");
    const std::string frame =
        MarketDataTesting::BuildFrame(static_cast<uint32_t>(Networking::MVECommand::CommodityText), body.Bytes());
    // Feeds the frame in as if it had arrived on the socket, so parsing and dispatch are part of
    // the test.
    Networking::CMVEProtocol::OnReceive(model.QuoteSocket(), frame.data(), frame.size());
    ASSERT_EQ(model.currentCommodity.text, L"紫砂壶的资料");
    // The answer has no view to go to on this page, so it has to wait in the model.
    EXPECT_EQ(chart->TextView(), nullptr);

    // Sends what a click on the button would, so the text view is made now and has to read the
    // model itself.
    chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_F10, BN_CLICKED), 0);

    ASSERT_NE(chart->TextView(), nullptr);
    EXPECT_EQ(chart->TextView()->text, L"紫砂壶的资料");
    // Takes the borrowed pointer back before the controller goes out of scope.
    controller.chartWindow = nullptr;
}

// A holding of the code shown double-clicked in an order panel: its quote,
// book, ticks and text page are asked for; the chart keeps what it holds.
TEST_F(ChartRenewalTest, TheCodeShownAgainAsksForItsQuoteBookTicksAndTextOnly)
{
    // In the order ShowCommodity asks: detail is kind 4, the book 5, the ticks 3 and the text page
    // 2. The lists are compared whole, so a request for minutes or bars would fail the test.
    const Strings lines{"commodity 200003 4 0 -1", "commodity 200003 5 0 -1", "commodity 200003 3 0 -1",
                        "commodity 200003 2 0 -1"};
    // Comes before the page change, so the K-line page opens on 300 bars that count as already
    // answered.
    HoldSeries(86400, 300);
    chart->SwitchMode(Views::kPageKLine);
    Views::CChartContainerWnd& container = chart->chartContainer;
    // The key narrows the bars and the scroll moves the first one. Both values are noted, because
    // a chart that was reloaded or reset would lose them.
    container.SendMessage(WM_KEYDOWN, VK_DOWN, 0);
    container.ScrollBy(-30);
    const float width = container.barWidth;
    const int first = container.firstBar;
    ASSERT_FLOAT_EQ(width, 5.5f);
    ASSERT_GT(first, 0);
    TakeLines();

    ShowCommodity(L"200003");

    // The same code again must not be treated as a change: the requests go out, but the bars, the
    // zoom and the scroll position stay.
    EXPECT_EQ(TakeLines(), lines);
    EXPECT_EQ(model.currentCommodity.bars.size(), 300u);
    EXPECT_EQ(chart->KLineView()->bars.Size(), 300u);
    EXPECT_FLOAT_EQ(container.barWidth, width);
    EXPECT_EQ(container.firstBar, first);

    // On the time-share page, whatever its series lack.
    model.currentCommodity.bars.clear();
    // The bars are gone from the model here, yet the repeat must queue the same four lines and
    // leave the missing series alone. What the page change itself asks for is dropped first.
    chart->SwitchMode(Views::kPageTimeShare);
    TakeLines();
    ShowCommodity(L"200003");
    EXPECT_EQ(TakeLines(), lines);
}

struct PriceTableCause {
    const char* name;
    void (*cause)(ChartRenewalTest&);
    // The request for the table expected as the last line after the cause; it names the code shown
    // by then.
    const char* line;
};

class PriceTableRenewalTest : public ChartRenewalTest, public ::testing::WithParamInterface<PriceTableCause> {
public:
    // Lets the test body trigger its cause without unpacking the parameter.
    void Cause() { GetParam().cause(*this); }
};

TEST_P(PriceTableRenewalTest, TheTableShownIsEmptiedAndAskedAgainUntilTheAnswer)
{
    // 40 different price keys give 40 rows; adding to the same key would raise its volume instead.
    for (int i = 0; i < 40; ++i)
        model.currentCommodity.priceTable.Add(7000 + i, 10);
    chart->SwitchMode(Views::kPagePriceTable);
    Views::CCommidityDetailDlg& pane = chart->detailPane;
    ASSERT_EQ(pane.priceTable.table.Size(), 40);
    TakeLines();

    Cause();

    const Strings lines = TakeLines();
    ASSERT_FALSE(lines.empty());
    // Compares the last line because a change of commodity queues its four other requests before
    // the one for the table.
    EXPECT_EQ(lines.back(), GetParam().line);
    EXPECT_EQ(pane.priceTable.table.Size(), 0);
    EXPECT_EQ(pane.ScrollMaximum(), 0);

    // The newest page of trades folds into the model's table first.
    model.currentCommodity.priceTable = {{7100, 5}};
    Notify(ChartUpdateKind::Ticks);
    // An update, unlike the reset sent by Notify, is no answer to the request, so even one of the
    // table's own kind must not fill the pane.
    chart->OnMarketDataUpdated(model.currentCommodity, ChartUpdateKind::PriceTable);
    EXPECT_EQ(pane.priceTable.table.Size(), 0);

    // The answer.
    model.currentCommodity.priceTable = {{7000, 300}, {7100, 100}};
    // The reset of the table's kind ends the wait: two rows with 300 + 100 = 400.
    Notify(ChartUpdateKind::PriceTable);
    EXPECT_EQ(pane.priceTable.table.Size(), 2);
    EXPECT_EQ(pane.priceTable.table.TotalVolume(), 400u);
}

// The reconnection keeps the code, so its line names 200003, while the other cause asks for
// 200004.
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
        // Reconnects while the tick page is shown, which leaves the table waiting although the
        // model still holds rows.
        bool reconnection;
        // Price rows in the model beforehand; with 0 the missing table is itself the reason to
        // ask.
        int levels;
    } cases[] = {{"reconnection", true, 40}, {"no table", false, 0}};
    for (const auto& c : cases) {
        // Also removes the answer left by the round before.
        model.currentCommodity.priceTable.clear();
        for (int i = 0; i < c.levels; ++i)
            model.currentCommodity.priceTable.Add(7000 + i, 10);
        // Puts each round on the tick page first, since the round before ended on the price table.
        chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_TICKS, BN_CLICKED), 0);
        if (c.reconnection)
            chart->OnQuoteConnectionRestored();
        TakeLines();

        chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_PRICE_TABLE, BN_CLICKED), 0);

        // Compares the whole list, so a second request, from the page change and the pane both
        // asking, would fail.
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
    // The model has a full table, so the request below can't be explained by an empty one.
    for (int i = 0; i < 40; ++i)
        model.currentCommodity.priceTable.Add(7000 + i, 10);
    chart->SwitchMode(Views::kPageTicks);
    TakeLines();

    chart->OnQuoteConnectionRestored();
    // Nothing at all is queued: the text came in SetUp, and the table is not in view.
    EXPECT_TRUE(TakeLines().empty());

    // "分价" in the pane: the table the outage left incomplete is asked for.
    Views::CCommidityDetailDlg& pane = chart->detailPane;
    // Uses the pane's own button, a second way to the table beside the page buttons of the chart
    // window.
    pane.SendMessage(WM_COMMAND, MAKEWPARAM(Views::CCommidityDetailDlg::kPricesButtonId, BN_CLICKED), 0);
    ASSERT_TRUE(pane.PriceTableShown());
    EXPECT_EQ(TakeLines(), Strings{"commodity 200003 6 0 -1"});
    // The 40 rows from before the outage are not shown while the answer is awaited.
    EXPECT_EQ(pane.priceTable.table.Size(), 0);
}

}  // namespace
