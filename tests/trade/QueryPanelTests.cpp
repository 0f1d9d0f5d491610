// The date-range query panel created as a child of a test window, against
// the stand-in web service: the first showing, paging, the busy controls,
// failures and the rows of the replies.
#include <windows.h>

#include <string>
#include <vector>

#include "PanelTestHost.h"
#include "RedrawWatch.h"
#include "trade/datasource/CAccountLogDataSource.h"
#include "trade/datasource/CHistroyOrderDataSource.h"
#include "trade/datasource/CPurchaseQueryDataSource.h"
#include "trade/datasource/QueryDates.h"
#include "trade/panels/CTradeQueryByDatePanel.h"
#include "trade/panels/DatePickers.h"

namespace Views::Trade::Testing {
namespace {

using HistoryOrdersPanel = CTradeQueryByDatePanel<DataSource::CHistroyOrderDataSource<0>>;
constexpr const char* kHistoryOrders = "/api/common/v1/trade/historyOrder.html";
constexpr const char* kApplications = "/api/common/v1/purchase/stocksAssignQuery.html";

// Disabled from the moment a request starts until its reply is handled, so that one panel has one
// request under way at a time.
const int kBusyControls[] = {IDC_QUERY_RUN, IDC_QUERY_START_DATE, IDC_QUERY_END_DATE, IDC_QUERY_PREVIOUS_PAGE,
                             IDC_QUERY_NEXT_PAGE};

// Copies character by character without any code page. That is exact for the date texts, which
// consist of digits and slashes.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Only the number, status and direction vary between records. The rest is consistent: 3 pieces at
// 12.5 freeze 37.5, and nothing has been traded yet.
Json::Value Order(const std::string& number, int status, int orderType)
{
    Json::Value order;
    order["entrustOrderNo"] = number;
    order["orderTime"] = "2026-12-01 10:00:00";
    order["collectionCode"] = "100001";
    order["collectionName"] = "青花瓷";
    order["status"] = status;
    order["orderType"] = orderType;
    order["price"] = 12.5;
    order["number"] = 3;
    order["frozeAmount"] = 37.5;
    order["trPrice"] = 0;
    order["trNumber"] = 0;
    order["fee"] = 0;
    return order;
}

// The tests set a reply with Rule, show the panel, pump until the reply is answered and then read
// the grid. Creation alone sends nothing, so a reply set between Create and Show is still in time
// for the first request.
class QueryPanel : public PanelTestHost {
protected:
    // Gives an empty string for a cell that holds no text, including one with a number, so such a
    // cell fails a text comparison. The text is copied out because the variant frees its own
    // string on return.
    std::wstring Cell(CGridCtrl& grid, int row, int column)
    {
        ATL::CComVariant value = grid.GetCellValue(row, column);
        return value.vt == VT_BSTR && value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
    }
};

TEST_F(QueryPanel, FirstShowingSendsOneRequestForPageOneWithBothDates)
{
    HistoryOrdersPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(FormsTo(kHistoryOrders).empty()) << "creating the panel sends nothing";

    panel.Show(SW_SHOW);
    // Show has already disabled the controls when it returns. This is checked before pumping,
    // since handling the reply enables them again.
    for (const int id : kBusyControls) {
        EXPECT_FALSE(Enabled(panel.m_hWnd, id)) << id;
    }
    ASSERT_TRUE(PumpUntilAnswered(kHistoryOrders, 1));
    for (const int id : kBusyControls) {
        EXPECT_TRUE(Enabled(panel.m_hWnd, id)) << id;
    }
    const std::vector<Json::Value> forms = FormsTo(kHistoryOrders);
    ASSERT_EQ(forms.size(), 1u);
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    const DataSource::CalendarDate today = DateOfSystemTime(now);
    EXPECT_EQ(forms[0]["page"].asString(), "1");
    // The default range ends today and starts seven days before, so for 2026/12/31 it starts at
    // 2026/12/24.
    EXPECT_EQ(forms[0]["startTime"].asString(), Narrow(DataSource::QueryDateText(DataSource::SevenDaysBefore(today))));
    EXPECT_EQ(forms[0]["endTime"].asString(), Narrow(DataSource::QueryDateText(today)));
    EXPECT_TRUE(boxes.empty());

    ATL::CStringW title;
    COLORREF colour = 0;
    panel.GetTitle(title, colour);
    EXPECT_EQ(title.GetStdString(), L"历史订单");
    EXPECT_EQ(colour, 0x999999u);
}

TEST_F(QueryPanel, AHiddenPanelSendsNothing)
{
    HistoryOrdersPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    // None of these three calls may send: the panel has not been shown yet, and both Refresh and
    // Reload have to check that for themselves.
    panel.Refresh();
    panel.Show(SW_HIDE);
    panel.Reload();
    ::ShowWindow(panel.m_hWnd, SW_SHOW);
    ::ShowWindow(parent, SW_HIDE);  // the trade window hidden
    // The panel now has its own visible style, but its parent is hidden. Looking at the panel's
    // style alone would send a request here, so the parents have to count too.
    panel.Refresh();
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(FormsTo(kHistoryOrders).empty());
}

TEST_F(QueryPanel, AReplyToAPanelThatIsGoneIsDropped)
{
    // The reply is a failure on purpose. Handled by mistake, it would show a box, which the test
    // can see.
    Rule(kHistoryOrders, 40200, "系统繁忙", Json::Value());
    {
        // The inner scope destroys the panel while its request is still under way. The pumping
        // after it lets the reply arrive with no panel left.
        HistoryOrdersPanel panel;
        ASSERT_NE(panel.Create(parent), nullptr);
        panel.Show(SW_SHOW);
    }
    PumpFor(std::chrono::milliseconds(1500));
    EXPECT_EQ(FormsTo(kHistoryOrders).size(), 1u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(QueryPanel, PagesNeverGoBelowOneAndQueryReturnsToPageOne)
{
    HistoryOrdersPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered(kHistoryOrders, 1));
    const int clicks[] = {IDC_QUERY_PREVIOUS_PAGE, IDC_QUERY_NEXT_PAGE, IDC_QUERY_NEXT_PAGE, IDC_QUERY_PREVIOUS_PAGE,
                          IDC_QUERY_NEXT_PAGE, IDC_QUERY_RUN};
    std::size_t sent = 1;
    for (const int id : clicks) {
        Click(panel.m_hWnd, id);
        // Waiting after each click is needed because the buttons are disabled while a request
        // runs, and a click on a disabled button would be lost.
        ASSERT_TRUE(PumpUntilAnswered(kHistoryOrders, ++sent)) << id;
    }
    std::vector<std::string> pages;
    for (const Json::Value& form : FormsTo(kHistoryOrders)) {
        pages.push_back(form["page"].asString());
    }
    // The first 1 is the showing. Previous on page 1 stays there but still sends, then next, next,
    // previous, next give 2, 3, 2, 3, and the query button goes back to 1.
    EXPECT_EQ(pages, (std::vector<std::string>{"1", "1", "2", "3", "2", "3", "1"}));
}

TEST_F(QueryPanel, AFailureShowsItsMessageAndKeepsTheRows)
{
    HistoryOrdersPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    // Status 3 and direction 2 have texts. Status 9 and direction 7 have none, so the second row
    // shows dashes in columns 2 and 5.
    Rule(kHistoryOrders, 0x9999, "", ListOf({Order("WT1", 3, 2), Order("WT2", 9, 7)}));
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered(kHistoryOrders, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 2);
    EXPECT_EQ(Cell(panel.grid, 0, 0), L"WT1");
    EXPECT_EQ(Cell(panel.grid, 0, 2), L"部分成交");
    EXPECT_EQ(Cell(panel.grid, 0, 5), L"卖");
    EXPECT_EQ(Cell(panel.grid, 0, 6), L"12.50");
    EXPECT_EQ(Cell(panel.grid, 1, 2), L"--");
    EXPECT_EQ(Cell(panel.grid, 1, 5), L"--");

    Rule(kHistoryOrders, 40200, "系统繁忙", Json::Value());
    Click(panel.m_hWnd, IDC_QUERY_RUN);
    ASSERT_TRUE(PumpUntilAnswered(kHistoryOrders, 2));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"系统繁忙");
    EXPECT_EQ(boxes[0].caption, L"查询失败");
    EXPECT_EQ(boxes[0].owner, nullptr);
    // A failed query leaves the earlier two rows in place and frees the controls, so the user
    // keeps what was on screen.
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 2);
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_QUERY_RUN));

    // A successful reply without records is not a failure: it clears the grid and shows no box, so
    // the count of boxes stays at 1.
    Rule(kHistoryOrders, 0x9999, "", ListOf({}));
    Click(panel.m_hWnd, IDC_QUERY_NEXT_PAGE);
    ASSERT_TRUE(PumpUntilAnswered(kHistoryOrders, 3));
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 0) << "an empty list empties the grid";
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(QueryPanel, ApplicationsKeepTheFractionOfTheFrozenMoney)
{
    CTradeQueryByDatePanel<DataSource::CPurchaseQueryDataSource> panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    Json::Value application;
    application["collectionCode"] = "100101";
    application["collectionName"] = "新品";
    application["purchasePrice"] = 8;
    application["purchaseNum"] = 200;
    // Treated as a whole number, this would lose its 0.75.
    application["frozeAmount"] = 1500.75;
    application["purchaseTime"] = "2026-12-01 09:00:00";
    application["purchaseNo"] = "SG1";
    application["status"] = 2;
    Rule(kApplications, 0x9999, "", ListOf({application}));
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered(kApplications, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 1);
    EXPECT_EQ(Cell(panel.grid, 0, 4), L"1500.75");
    // The reply carries the status as the number 2. The text is derived from it on the way to the
    // grid.
    EXPECT_EQ(Cell(panel.grid, 0, 7), L"中签");
}

// A reply of any length costs the grid one layout and one paint.
TEST_F(QueryPanel, TheRowsOfAReplyAreAddedWithRedrawOff)
{
    HistoryOrdersPanel panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    Rule(kHistoryOrders, 0x9999, "", ListOf({Order("WT1", 3, 2), Order("WT2", 9, 7), Order("WT3", 3, 2)}));
    // Set up before the showing, as the watch has to see the rows arrive. The callback lets it
    // read the row count as that happens.
    RedrawWatch watch(panel.grid.m_hWnd, [&] { return panel.grid.grid.GetRowCount(); });
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered(kHistoryOrders, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 3);
    EXPECT_TRUE(watch.FilledWithRedrawOff(3));
    // Redraw has to be on again after the fill, or the grid would no longer paint its changes.
    EXPECT_TRUE(panel.grid.redraw);
}

TEST_F(QueryPanel, TheDemoAccountsFundFlowListsItsMovements)
{
    CTradeQueryByDatePanel<DataSource::CAccountLogDataSource> panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered("/api/common/v1/fund/list.html", 1));
    EXPECT_TRUE(boxes.empty());
    // The range the panel opens with holds yesterday's withdrawal and today's
    // deposit, newest first; the deposit of ten days ago lies before it.
    const std::vector<std::vector<std::wstring>> movements = {
        {L"CZ00000002", L"20000.00", L"入金", L"成功"},
        {L"TX00000001", L"5000.00", L"出金", L"成功"},
    };
    // An ASSERT, so that the loop does not read cells of rows that are not there.
    ASSERT_EQ(panel.grid.grid.GetRowCount(), static_cast<int>(movements.size()));
    for (std::size_t row = 0; row < movements.size(); ++row) {
        for (std::size_t field = 0; field < movements[row].size(); ++field) {
            // Column 0 is left out because its time moves with the current day. Field 0 of the
            // expected row is therefore column 1.
            const int column = static_cast<int>(field) + 1;
            EXPECT_EQ(Narrow(Cell(panel.grid, static_cast<int>(row), column)), Narrow(movements[row][field]))
                << "row " << row << " column " << column;
        }
    }
}

}  // namespace
}  // namespace Views::Trade::Testing
