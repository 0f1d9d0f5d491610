// The chart window as a real (hidden) window: its parts in their
// rectangles, page commands, registration with the controller and the keys
// forwarded to the chart.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/MarketDataModel.h"
#include "views/chart/CCommidityRootDlg.h"
#include "ui/CColorTable.h"
#include "views/chart/CTextVirtualView.h"
#include "windowlayer/PopupMenus.h"
#include "windowlayer/CWindowImpl.h"
#include "tests/core/QueuedLines.h"

namespace {

class Host : public ATL::CWindowImpl<Host> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.Test.ChartHost", 0, COLOR_WINDOW)
    BEGIN_MSG_MAP(Host)
    END_MSG_MAP()
};

RECT ChildRect(HWND parent, HWND child)
{
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model.currentCommodity.code = L"200003";
        ASSERT_NE(host.Create(nullptr, RECT{0, 0, 1315, 800}, nullptr, WS_POPUP), nullptr);
        ASSERT_NE(chart->Create(host.m_hWnd), nullptr);
        chart->MoveWindow(0, 0, 1315, 800);
    }
    void TearDown() override
    {
        if (chart->m_hWnd)
            chart->DestroyWindow();
        delete chart;
        host.DestroyWindow();
    }
    std::vector<std::string> TakeLines()
    {
        return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer());
    }

    Core::MarketDataModel model;
    Views::CCommidityRootDlg* registered = nullptr;
    Host host;
    Views::CCommidityRootDlg* chart = new Views::CCommidityRootDlg(model, &registered);
};

TEST_F(ChartWindowTest, PartsTakeTheirRectangles)
{
    EXPECT_EQ(registered, chart);
    const RECT container = ChildRect(chart->m_hWnd, chart->chartContainer.m_hWnd);
    EXPECT_EQ(container.left, 40);
    EXPECT_EQ(container.top, 30);
    EXPECT_EQ(container.right, 1040);
    EXPECT_EQ(container.bottom, 770);
    EXPECT_EQ(ChildRect(chart->m_hWnd, chart->infoPanel.m_hWnd).left, 1040);
    const RECT button = ChildRect(chart->m_hWnd, chart->pageButtons[2].m_hWnd);
    EXPECT_EQ(button.top, 240);
    EXPECT_EQ(button.right - button.left, 40);

    // Shown, the window has its chart up and the detail pane hidden until
    // a page of the pane is asked for.
    host.ShowWindow(SW_SHOWNOACTIVATE);
    chart->ShowWindow(SW_SHOW);
    ASSERT_TRUE(::IsWindowVisible(chart->chartContainer.m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(chart->detailPane.m_hWnd));

    chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_TICKS, BN_CLICKED), 0);
    EXPECT_TRUE(::IsWindowVisible(chart->detailPane.m_hWnd));
    const RECT pane = ChildRect(chart->m_hWnd, chart->detailPane.m_hWnd);
    EXPECT_EQ(pane.top, 320);
    EXPECT_EQ(ChildRect(chart->m_hWnd, chart->chartContainer.m_hWnd).bottom, 290);
}

// "成交明细" on the K-line page shrinks the chart: all of it is painted
// again at the new scale (the window system keeps the old picture of what
// stays inside a shrunk window), with its views laid out for the new height.
TEST_F(ChartWindowTest, TheChartIsRepaintedWholeAfterTheDetailPaneShrinksIt)
{
    model.currentCommodity.barPeriod = 86400;
    for (int i = 0; i < 30; ++i) {
        Core::KLineBar bar;
        bar.time = 1490140800 + i * 86400;
        bar.open = bar.low = 10;
        bar.close = 11 + i % 4;
        bar.high = 16;
        bar.volume = 100 + i;
        model.currentCommodity.bars[bar.time] = bar;
    }
    model.currentCommodity.barsAnswered = CommodityDataKind::LongBars;
    host.ShowWindow(SW_SHOWNOACTIVATE);
    chart->ShowWindow(SW_SHOW);
    chart->SwitchMode(1);
    HWND container = chart->chartContainer.m_hWnd;
    ::RedrawWindow(host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT update{};
    ASSERT_FALSE(::GetUpdateRect(container, &update, FALSE));

    chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_TICKS, BN_CLICKED), 0);
    RECT client{};
    ::GetClientRect(container, &client);
    ASSERT_EQ(client.bottom, 260);
    ASSERT_TRUE(::GetUpdateRect(container, &update, FALSE));
    EXPECT_EQ(update.left, client.left);
    EXPECT_EQ(update.top, client.top);
    EXPECT_EQ(update.right, client.right);
    EXPECT_EQ(update.bottom, client.bottom);
    // The K-line view has half of the free height, the volume view the rest.
    const auto& views = chart->chartContainer.Views();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->rect.bottom, 120);
    EXPECT_EQ(views[1]->rect.bottom, 240);
}

// A double click on an indicator button is one press: BOLL stays on.
TEST_F(ChartWindowTest, ADoubleClickOnAnIndicatorButtonActsOnce)
{
    host.ShowWindow(SW_SHOWNOACTIVATE);
    chart->ShowWindow(SW_SHOW);
    chart->SwitchMode(1);
    const int boll = Views::Bars::CCommidityBottomBarDlg::kFirstIndicatorButton + 2;
    HWND button = chart->indicatorBar.rowButtons.at(boll);
    const LPARAM inside = MAKELPARAM(10, 10);
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    ::SendMessageW(button, WM_LBUTTONUP, 0, inside);
    ::SendMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
    ::SendMessageW(button, WM_LBUTTONUP, 0, inside);
    EXPECT_EQ(chart->overlayIndicator, 3);
    EXPECT_TRUE(chart->indicatorBar.IsHighlighted(boll));
    ASSERT_FALSE(chart->chartContainer.Views().empty());
    EXPECT_NE(chart->chartContainer.Views().front()->overlay, nullptr);

    // The next single click takes it off.
    ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
    ::SendMessageW(button, WM_LBUTTONUP, 0, inside);
    EXPECT_EQ(chart->overlayIndicator, 0);
    EXPECT_FALSE(chart->indicatorBar.IsHighlighted(boll));
}

TEST_F(ChartWindowTest, PageCommandsRecordAndRequest)
{
    chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_TIMESHARE, BN_CLICKED), 0);
    chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_F10, BN_CLICKED), 0);
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"commodity 200003 0 0 -1", "commodity 200003 14 0 -1",
                                                      "commodity 200003 2 0 -1"}));
    EXPECT_EQ(chart->PageHistory(), (std::vector<int>{0, 2}));
    ASSERT_NE(chart->TextView(), nullptr);
    // The text view is laid out in the container's width.
    EXPECT_EQ(chart->TextView()->rect.right, 1000);
    EXPECT_TRUE(chart->GoBack());
    EXPECT_NE(chart->TimeShareView(), nullptr);
}

// Wrapping the text page is its costly part: ticks of the bars, a bars
// answer and the minute timer neither repaint nor measure it again, nor does
// its own text unchanged; another text is measured and drawn once.
TEST_F(ChartWindowTest, OnlyAnotherTextLaysTheTextPageOutAgain)
{
    Core::CommodityData& data = model.currentCommodity;
    for (int line = 0; line < 400; ++line)
        data.text += L"第" + std::to_wstring(line) + L"行：青花瓷瓶的资料，产地、年代与尺寸。\r\n";
    data.barPeriod = 60;
    host.ShowWindow(SW_SHOWNOACTIVATE);
    chart->ShowWindow(SW_SHOW);
    chart->SwitchMode(Views::kPageText);
    Views::VirtualViews::CTextVirtualView* view = chart->TextView();
    ASSERT_NE(view, nullptr);
    HWND container = chart->chartContainer.m_hWnd;
    ::RedrawWindow(host.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const uint64_t wraps = view->wraps;
    ASSERT_GT(wraps, 0u);
    auto paintPending = [&] {
        HRGN update = ::CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(container, update, FALSE);
        const bool meets = ::RectInRegion(update, &view->rect) != FALSE;
        ::DeleteObject(update);
        return meets;
    };

    const int64_t now = model.GetServerTime();
    for (uint32_t sequence = 1; sequence <= 3; ++sequence) {
        data.AddTick(sequence, Core::TickRecord{now + 60 * sequence, 10.0 + sequence, 1});
        chart->OnMarketDataUpdated(data, ChartUpdateKind::Bars);
    }
    chart->OnMarketDataReset(data, ChartUpdateKind::Bars);
    chart->OnChartTimer(Views::CommodityPages::ID_TIMER_CHART_MINUTE);
    chart->OnMarketDataUpdated(data, ChartUpdateKind::TextPage);
    EXPECT_FALSE(paintPending());
    ::RedrawWindow(container, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_EQ(view->wraps, wraps);

    data.text += L"更正：尺寸有误。";
    chart->OnMarketDataUpdated(data, ChartUpdateKind::TextPage);
    EXPECT_TRUE(paintPending());
    ::RedrawWindow(container, nullptr, nullptr, RDW_UPDATENOW);
    EXPECT_EQ(view->wraps, wraps + 2);
}

TEST_F(ChartWindowTest, ArrowKeysReachTheChart)
{
    chart->SwitchMode(0);
    const float width = chart->chartContainer.barWidth;
    chart->OnKeyDown(VK_DOWN, 1, 0);  // hidden: not for the chart
    EXPECT_FLOAT_EQ(chart->chartContainer.barWidth, width);

    host.ShowWindow(SW_SHOWNOACTIVATE);
    chart->ShowWindow(SW_SHOW);
    chart->OnKeyDown(VK_DOWN, 1, 0);
    EXPECT_FLOAT_EQ(chart->chartContainer.barWidth, width * 0.5f);
}

TEST_F(ChartWindowTest, LeavingThePageStackUnregisters)
{
    chart->DestroyPage();
    EXPECT_EQ(registered, nullptr);
    EXPECT_EQ(chart->m_hWnd, nullptr);
}

}  // namespace

namespace {

// The K-line page's windows: the period tool bar with its menu, and the
// data panel in the chart container.
TEST_F(ChartWindowTest, PeriodMenuCommandsShowTheKLinePageAndNameTheButton)
{
    model.currentCommodity.barPeriod = 60;
    Views::Bars::CCommidityToolbarDlg& toolBar = chart->toolBar;
    const RECT button = ChildRect(toolBar.m_hWnd, toolBar.GetDlgItem(IDC_PERIOD_BUTTON));
    EXPECT_EQ(button.left, 5);
    EXPECT_EQ(button.top, 5);
    EXPECT_EQ(button.right - button.left, 100);

    toolBar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_CHART_5MIN, 0), 0);
    EXPECT_EQ(chart->mode, 1);
    EXPECT_EQ(chart->period, 300);
    EXPECT_EQ(toolBar.ButtonText(), L"5分钟");
    EXPECT_EQ(TakeLines(), (std::vector<std::string>{"commodity 200003 12 0 -1", "commodity 200003 12 -160 160"}));

    // No item of the menu gives the year, but the command is handled.
    toolBar.ChoosePeriod(ID_CHART_YEAR);
    EXPECT_EQ(chart->period, 31104000);
    EXPECT_EQ(toolBar.ButtonText(), L"年线");

    toolBar.ChoosePeriod(ID_CHART_TIMESHARE);
    EXPECT_EQ(chart->mode, 0);
    EXPECT_EQ(toolBar.ButtonText(), L"分时走势");

    // The menu opens under the button with its thirteen entries.
    ATL::PopupMenuRequest seen;
    ATL::ScopedPopupMenuHandler handler([&](const ATL::PopupMenuRequest& request) {
        seen = request;
        return static_cast<UINT>(ID_CHART_DAY);
    });
    toolBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PERIOD_BUTTON, BN_CLICKED),
                        reinterpret_cast<LPARAM>(::GetDlgItem(toolBar.m_hWnd, IDC_PERIOD_BUTTON)));
    ASSERT_NE(seen.menu, nullptr);
    EXPECT_EQ(::GetMenuItemCount(seen.menu), 13);
    RECT screen{};
    ::GetWindowRect(toolBar.GetDlgItem(IDC_PERIOD_BUTTON), &screen);
    EXPECT_EQ(seen.point.y, screen.bottom);
    EXPECT_EQ(chart->mode, 1);
    EXPECT_EQ(toolBar.ButtonText(), L"日线");
}

// Whatever shows the K-line page, the period button names the period the
// bars are drawn at.
TEST_F(ChartWindowTest, ThePeriodButtonNamesThePeriodDrawn)
{
    struct Case {
        const char* name;
        UINT menuPeriod;
        int pageBefore;  // -1: none
    };
    const Case cases[] = {
        {"5分钟, then the main tool bar's K线", ID_CHART_5MIN, -1},
        {"15分钟, 成交明细, then the main tool bar's K线", ID_CHART_15MIN, IDC_CHART_PAGE_TICKS},
        {"60分钟, 分价表, then the main tool bar's K线", ID_CHART_60MIN, IDC_CHART_PAGE_PRICE_TABLE},
    };
    Views::Bars::CCommidityToolbarDlg& toolBar = chart->toolBar;
    for (const Case& c : cases) {
        toolBar.ChoosePeriod(c.menuPeriod);
        ASSERT_NE(toolBar.ButtonText(), L"日线") << c.name;
        if (c.pageBefore >= 0)
            chart->SendMessage(WM_COMMAND, MAKEWPARAM(c.pageBefore, BN_CLICKED), 0);
        // The main tool bar's "K线": daily bars on the K-line page.
        chart->period = 86400;
        chart->SwitchMode(Views::kPageKLine);
        EXPECT_EQ(model.currentCommodity.barPeriod, 86400u) << c.name;
        EXPECT_EQ(toolBar.ButtonText(), L"日线") << c.name;
    }
}

// The indicator bar lights the buttons of the indicators drawn: they stay
// lit while the time-share page keeps its views, and the text page, which
// draws none, lights none.
TEST_F(ChartWindowTest, IndicatorButtonsAreLitForTheIndicatorsDrawn)
{
    Views::Bars::CCommidityBottomBarDlg& bar = chart->indicatorBar;
    const int macd = Views::Bars::CCommidityBottomBarDlg::kFirstIndicatorButton;
    const int kdj = macd + 1;
    const int boll = macd + 2;
    auto press = [&](int id) {
        HWND button = bar.rowButtons.at(id);
        ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
        ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    };
    auto page = [&](int id) { chart->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    auto drawn = [&] {
        const auto& views = chart->chartContainer.Views();
        return std::make_pair(chart->IndicatorViews().size(), !views.empty() && views.front()->overlay != nullptr);
    };
    host.ShowWindow(SW_SHOWNOACTIVATE);
    chart->ShowWindow(SW_SHOW);
    page(IDC_CHART_PAGE_TIMESHARE);
    press(kdj);
    press(boll);
    ASSERT_TRUE(bar.IsHighlighted(kdj));
    ASSERT_TRUE(bar.IsHighlighted(boll));
    ASSERT_EQ(drawn(), std::make_pair(size_t{1}, true));

    // Back on "分时走势" over the same views: from the detail pane's pages,
    // by going back, by the period menu.
    const std::vector<std::function<void()>> returns = {
        [&] { page(IDC_CHART_PAGE_TICKS); page(IDC_CHART_PAGE_TIMESHARE); },
        [&] { page(IDC_CHART_PAGE_PRICE_TABLE); chart->GoBack(); },
        [&] { chart->toolBar.ChoosePeriod(ID_CHART_TIMESHARE); },
    };
    for (size_t i = 0; i < returns.size(); ++i) {
        returns[i]();
        EXPECT_EQ(chart->mode, Views::kPageTimeShare) << i;
        EXPECT_EQ(drawn(), std::make_pair(size_t{1}, true)) << i;
        EXPECT_TRUE(bar.IsHighlighted(kdj)) << i;
        EXPECT_TRUE(bar.IsHighlighted(boll)) << i;
        EXPECT_FALSE(bar.IsHighlighted(macd)) << i;
    }

    page(IDC_CHART_PAGE_F10);
    EXPECT_TRUE(bar.highlighted.empty());
    for (int id : {macd, kdj, boll}) {
        press(id);
        EXPECT_TRUE(bar.highlighted.empty()) << id;
    }
    EXPECT_EQ(drawn(), std::make_pair(size_t{0}, false));
    EXPECT_EQ(chart->chartContainer.Views().size(), 1u);

    // The time-share page built afresh starts with none lit.
    page(IDC_CHART_PAGE_TIMESHARE);
    EXPECT_TRUE(bar.highlighted.empty());
}

TEST_F(ChartWindowTest, TheDataPanelShowsTheClickedBarAndIsDraggedByItsBody)
{
    model.currentCommodity.barPeriod = 86400;
    model.currentCommodity.detail.totalQuantity = 0;
    for (int i = 0; i < 3; ++i) {
        Core::KLineBar bar;
        bar.time = 1490140800 + i * 86400;  // from Wednesday 22 March 2017
        bar.open = bar.low = 10;
        bar.close = 11 + i;
        bar.high = 13 + i;
        bar.volume = 12345;
        model.currentCommodity.bars[bar.time] = bar;
    }
    model.currentCommodity.barsAnswered = CommodityDataKind::LongBars;
    chart->ShowWindow(SW_SHOW);
    host.ShowWindow(SW_SHOWNOACTIVATE);
    chart->SwitchMode(1);
    Views::CKChartDataPanel& panel = chart->chartContainer.dataPanel;
    ASSERT_NE(panel.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindowVisible(panel.m_hWnd));
    const RECT at = ChildRect(chart->chartContainer.m_hWnd, panel.m_hWnd);
    EXPECT_EQ(at.left, 5);
    EXPECT_EQ(at.top, 5);

    chart->chartContainer.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(16, 100));
    EXPECT_TRUE(::IsWindowVisible(panel.m_hWnd));
    auto text = [&](int id) {
        wchar_t buffer[64] = {};
        ::GetDlgItemTextW(panel.m_hWnd, id, buffer, 64);
        return std::wstring(buffer);
    };
    EXPECT_EQ(text(IDC_DATA_PANEL_DATE), L"170323/四");
    EXPECT_EQ(text(IDC_DATA_PANEL_CLOSE), L"12.00");
    EXPECT_EQ(text(IDC_DATA_PANEL_VOLUME), L"1.2万");
    EXPECT_EQ(text(IDC_DATA_PANEL_TURNOVER), L"-");
    EXPECT_EQ(panel.GetTextColor(panel.GetDlgItem(IDC_DATA_PANEL_CLOSE)), Utils::CColorTable::Color(5));
    EXPECT_EQ(panel.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(at.left + 10, at.top + 10)), HTCAPTION);

    chart->chartContainer.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(16, 100));
    EXPECT_FALSE(::IsWindowVisible(panel.m_hWnd));
    chart->chartContainer.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(16, 100));
    EXPECT_TRUE(::IsWindowVisible(panel.m_hWnd));
    chart->SwitchMode(0);
    EXPECT_FALSE(::IsWindowVisible(panel.m_hWnd));
}

}  // namespace
