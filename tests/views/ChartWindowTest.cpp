// The chart window as a real (hidden) window: its parts in their
// rectangles, page commands, registration with the controller and the keys
// forwarded to the chart.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/MarketDataModel.h"
#include "views/chart/CCommidityRootDlg.h"
#include "views/chart/CTextVirtualView.h"
#include "windowlayer/CWindowImpl.h"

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
        std::vector<std::string> lines;
        std::string& output = model.QuoteSocket().OutputBuffer();
        size_t start = 0;
        for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(output.substr(start, end - start));
        output.clear();
        return lines;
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
    EXPECT_FALSE(::IsWindowVisible(chart->detailPane.m_hWnd) && ::IsWindowVisible(chart->m_hWnd));
    const RECT button = ChildRect(chart->m_hWnd, chart->pageButtons[2].m_hWnd);
    EXPECT_EQ(button.top, 240);
    EXPECT_EQ(button.right - button.left, 40);

    chart->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CHART_PAGE_TICKS, BN_CLICKED), 0);
    const RECT pane = ChildRect(chart->m_hWnd, chart->detailPane.m_hWnd);
    EXPECT_EQ(pane.top, 320);
    EXPECT_EQ(ChildRect(chart->m_hWnd, chart->chartContainer.m_hWnd).bottom, 290);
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
