// The tool bar hosted in a hidden window: its buttons reach the page
// stack, the chart window and the quotes board through the main window's
// interface; back is enabled exactly while a page lies over the board.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "BarsFakeOwners.h"
#include "BarsTestHost.h"
#include "shell/bars/CToolBarDlg.h"

namespace {

using ::testing::ElementsAre;

// Hosts the tool bar in a hidden window with a fake owner that plays the page stack, the chart
// window and the quotes board. A test sets the owner's state, presses a button and compares the
// calls logged in owner.actions with the state left behind. The bar asks the owner for that state
// when a button is pressed, so the state can be changed between clicks on one bar. The bar is
// declared last and so is destroyed before its parent window and its owner.
class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(bar.Create(host.handle), nullptr);
        bar.MoveWindow(0, 0, 1000, 70);
        // Starts each test with these buttons enabled, so that the table presses buttons a user
        // could press.
        bar.EnableCommodityButtons(true);
    }
    bool BackEnabled() { return ::IsWindowEnabled(bar.GetDlgItem(IDC_TOOLBAR_BACK)) != FALSE; }

    BarsTest::FakeToolBarOwner owner;
    BarsTest::HostWindow host;
    Views::Bars::CToolBarDlg bar{&owner};
};

// One click: the state given to the owner, the calls expected in order, and the page count
// afterwards. pages includes the quotes board, so 1 means the board alone and each further page
// lies over it. chartHistory above 0 lets the chart step back within itself.
struct CommandCase {
    const char* name;
    int button;
    unsigned pages;
    bool chartWindow;
    int chartHistory;
    bool quotesBoard;
    std::vector<std::string> actions;
    unsigned pagesAfter;
};

TEST_F(ToolBarTest, ButtonsReachThePagesTheChartWindowAndTheBoard)
{
    // Back asks the chart first and pops the page only when the chart has no step left: with
    // history 1 the count stays 2, with 0 it falls to 1. Home pops without asking, 3 to 1 in two
    // calls, and selects the category last. The page buttons prefer an open chart, fall back to
    // the board's selected commodity, and do nothing when neither is there. K-line sets the period
    // (86400 seconds, one day) before it switches the page.
    const CommandCase cases[] = {
        {"back with chart history: the chart steps back and stays", IDC_TOOLBAR_BACK, 2, true, 1, true,
         {"ChartWindowGoBack"}, 2},
        {"back at the chart's first page: the chart goes", IDC_TOOLBAR_BACK, 2, true, 0, true,
         {"ChartWindowGoBack", "PopAndDeleteTopPage"}, 1},
        {"back with the board alone", IDC_TOOLBAR_BACK, 1, false, 0, true, {}, 1},
        {"home pops every page over the board", IDC_TOOLBAR_HOME, 3, true, 2, true,
         {"PopAndDeleteTopPage", "PopAndDeleteTopPage", "SelectHomeCategory"}, 1},
        {"home with the board alone still selects home", IDC_TOOLBAR_HOME, 1, false, 0, true,
         {"SelectHomeCategory"}, 1},
        {"watch list", IDC_TOOLBAR_CUSTOM, 2, true, 0, true, {"ShowCustomCategory"}, 2},
        {"buy", IDC_TOOLBAR_BUY, 1, false, 0, true, {"QuickBuy(0.000000)"}, 1},
        {"sell", IDC_TOOLBAR_SELL, 1, false, 0, true, {"QuickSell(0.000000)"}, 1},
        {"time-share in the chart", IDC_TOOLBAR_TIMESHARE, 2, true, 0, true, {"SwitchChartPage(0)"}, 2},
        {"time-share from the board", IDC_TOOLBAR_TIMESHARE, 1, false, 0, true, {"OpenSelectedCommodity(0)"}, 1},
        {"K-line in the chart resets to daily bars", IDC_TOOLBAR_KLINE, 2, true, 0, true,
         {"SetChartKLinePeriod(86400)", "SwitchChartPage(1)"}, 2},
        {"K-line from the board", IDC_TOOLBAR_KLINE, 1, false, 0, true, {"OpenSelectedCommodity(1)"}, 1},
        {"F10 in the chart", IDC_TOOLBAR_F10, 2, true, 0, true, {"SwitchChartPage(2)"}, 2},
        {"F10 with neither chart nor board", IDC_TOOLBAR_F10, 0, false, 0, false, {}, 0},
        {"refresh the chart", IDC_TOOLBAR_REFRESH, 2, true, 0, true, {"RepaintChartWindow"}, 2},
        {"refresh the board", IDC_TOOLBAR_REFRESH, 1, false, 0, true, {"RepaintQuotesBoard"}, 1},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        owner.actions.clear();
        owner.pages = c.pages;
        owner.chartWindow = c.chartWindow;
        owner.chartHistory = c.chartHistory;
        owner.quotesBoard = c.quotesBoard;
        // Enabled before each click, so a row that ends with the board alone proves that the
        // handler switched the button off.
        bar.EnableBackButton(true);

        BarsTest::Click(bar, c.button);
        EXPECT_EQ(owner.actions, c.actions);
        EXPECT_EQ(owner.pages, c.pagesAfter);
        if (c.button == IDC_TOOLBAR_BACK || c.button == IDC_TOOLBAR_HOME) {
            // Checked for back and home alone, the two buttons that can change the page count.
            EXPECT_EQ(BackEnabled(), c.pagesAfter > 1);
        }
    }
}

TEST_F(ToolBarTest, CommodityButtonsAreEnabledTogetherAndBackAlone)
{
    const int commodityButtons[] = {IDC_TOOLBAR_BUY, IDC_TOOLBAR_SELL, IDC_TOOLBAR_TIMESHARE, IDC_TOOLBAR_KLINE,
                                    IDC_TOOLBAR_F10};
    const int otherButtons[] = {IDC_TOOLBAR_BACK, IDC_TOOLBAR_HOME, IDC_TOOLBAR_CUSTOM, IDC_TOOLBAR_REFRESH};
    // The buttons fall into two groups, and this call must leave the second one untouched.
    bar.EnableCommodityButtons(false);
    for (const int id : commodityButtons)
        EXPECT_FALSE(::IsWindowEnabled(bar.GetDlgItem(id))) << id;
    for (const int id : otherButtons)
        EXPECT_TRUE(::IsWindowEnabled(bar.GetDlgItem(id))) << id;

    // Back has a switch of its own. The commodity buttons are enabled again afterwards to show
    // that this does not bring back to life a button that was turned off separately.
    bar.EnableBackButton(false);
    EXPECT_FALSE(BackEnabled());
    bar.EnableCommodityButtons(true);
    for (const int id : commodityButtons)
        EXPECT_TRUE(::IsWindowEnabled(bar.GetDlgItem(id))) << id;
    EXPECT_FALSE(BackEnabled());
}

TEST_F(ToolBarTest, ButtonsLineUpFromTheLeftAndTheSloganSitsTopRight)
{
    // Buttons are 70 wide, and an extra pixel follows the second, third, fifth and eighth. The
    // first of these gaps holds the separator checked below: 70 + 70 = 140, and the next button
    // starts at 141.
    const int expectedLeft[] = {0, 70, 141, 212, 282, 353, 423, 493, 564};
    const int buttons[] = {IDC_TOOLBAR_BACK, IDC_TOOLBAR_HOME, IDC_TOOLBAR_CUSTOM, IDC_TOOLBAR_BUY, IDC_TOOLBAR_SELL,
                           IDC_TOOLBAR_TIMESHARE, IDC_TOOLBAR_KLINE, IDC_TOOLBAR_F10, IDC_TOOLBAR_REFRESH};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const RECT rect = BarsTest::RectIn(bar, bar.GetDlgItem(buttons[i]));
        EXPECT_EQ(rect.left, expectedLeft[i]) << buttons[i];
        EXPECT_EQ(rect.top, 0) << buttons[i];
        EXPECT_EQ(rect.right - rect.left, 70) << buttons[i];
    }
    const RECT separator = BarsTest::RectIn(bar, bar.GetDlgItem(IDC_TOOLBAR_SEPARATOR_1));
    EXPECT_EQ(separator.left, 140);
    EXPECT_EQ(separator.top, 15);
    EXPECT_EQ(separator.bottom - separator.top, 40);

    const RECT slogan = BarsTest::RectIn(bar, bar.slogan);
    // 10 pixels from the right edge of the 1000 wide bar. The right edge is compared and not the
    // left, so the width of the text does not matter.
    EXPECT_EQ(slogan.right, 990);
    EXPECT_EQ(slogan.top, 10);
    EXPECT_EQ(BarsTest::TextOf(bar.slogan), L"投资有风险，入市需谨慎");
}

}  // namespace
