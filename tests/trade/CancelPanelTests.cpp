// The cancel panel and today's orders and deals in process, as children of
// a test window, against both stand-ins: the web service answers the lists
// and the cancels, the market-data server gives the trading sessions and
// the clock. Message boxes go through the window layer's seam.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "PanelTestHost.h"
#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "networking/RequestTransport.h"
#include "tests/core/MarketDataStandin.h"
#include "trade/TradeWindowOwner.h"
#include "trade/panels/CTradeQueryTodaysOrderPanel.h"
#include "trade/panels/CTradeTradeCancelPanel.h"
#include "ui/GridValueText.h"

namespace Views::Trade::Testing {
namespace {

using Model = Core::ClientCore<Core::NullMarketDataObserver>;
constexpr const char* kCancellable = "/api/common/v1/trade/canCancelOrder.html";
constexpr const char* kCancel = "/api/common/v1/trade/cancel.html";
constexpr const char* kEntrust = "/api/common/v1/trade/entrust.html";
constexpr const char* kTodaysOrders = "/api/common/v1/trade/todayOrder.html";
constexpr const char* kTodaysDeals = "/api/common/v1/transcation/todayOrder.html";

// Gives the panel the fixture's market model, from which the trading-time refusals in these tests
// follow; the window commands do nothing. It keeps a reference, so the model must outlive it.
class FakeOwner : public TradeWindowOwner {
public:
    explicit FakeOwner(Model& model) : model_(model) {}
    void ShowTradeWindow(bool) override {}
    void CloseDialog(int) override {}
    void DisconnectQuoteServer() override {}
    int RunLoginDialog() override { return 0; }
    std::wstring LoginAccount() override { return L"13800138000"; }
    Core::MarketDataModel* MarketData() override { return &model_; }
    void ShowCommodity(const std::wstring&) override {}

private:
    Model& model_;
};

// An order as the web service lists it. The tests vary the number and orderType: 1 shows as 买, 3
// as 撤, and 7 as "--"; the sell command takes 2. The other fields are fixed so that the formatted
// cells can be compared word for word.
Json::Value OrderRecord(const std::string& number, int orderType, const std::string& code = "100001")
{
    Json::Value order;
    order["entrustOrderNo"] = number;
    order["collectionCode"] = code;
    order["collectionName"] = "藏品" + code;
    order["orderTime"] = "2026-12-12 10:00:00";
    order["frozeAmount"] = 50.5;
    order["fee"] = 0.25;
    order["number"] = 5;
    order["trNumber"] = 0;
    order["orderType"] = orderType;
    order["price"] = 10.1;
    order["status"] = 2;
    order["trPrice"] = 0;
    return order;
}

// Passes every request on to HTTP and keeps its form in the order the
// client sent it (the stand-in sees parallel requests in any order).
class RecordingTransport : public Networking::RequestTransport {
public:
    explicit RecordingTransport(std::vector<std::string>* sent) : sent_(sent) {}
    void Start(std::unique_ptr<Networking::RestApi::RequestJob> job) override
    {
        // Recorded before the job is moved away, as the pointer is empty afterwards. Address and
        // body are joined into one string, which SentCancels can then search for both the path and
        // the order number.
        sent_->push_back(job->url + "?" + job->body);
        http_.Start(std::move(job));
    }

private:
    std::vector<std::string>* sent_;
    Networking::CurlTransport http_;
};

class CancelPanels : public PanelTestHost {
protected:
    // The base is built before sent_, so the transport may do no more than keep the address here;
    // the first request has to wait until the members exist.
    CancelPanels() : PanelTestHost(std::make_unique<RecordingTransport>(&sent_)), owner_(model_) {}

    void SetUp() override
    {
        // A failed ASSERT in the base's SetUp returns from that function alone, hence the test for
        // a fatal failure before going on.
        PanelTestHost::SetUp();
        if (HasFatalFailure())
            return;
        if (!market_.Running())
            GTEST_SKIP() << "needs both stand-ins (run_with.py --webservice --marketdata)";
        model_.ConnectQuoteServer("127.0.0.1", market_.Port());
        ASSERT_TRUE(model_.IsQuoteConnected());
        // The clock is asked for before the index, and the wait covers both answers: the
        // commodities and a clock inside a session. Without the second, the panel would refuse
        // each cancel with the trading-time box.
        SetClock("trading");
        model_.RequestIndex();
        ASSERT_TRUE(PumpWithModelUntil([this] { return !model_.commodities.empty() && model_.IsTradingTime(); }));
        // Questions are answered Yes unless a test says otherwise, so a click on a cancel command
        // goes on to send.
        boxAnswer = IDYES;
    }

    void SetClock(const char* text)
    {
        Json::Value time;
        time["text"] = text;
        market_.Control("time", time);
        model_.SendServerTime();
    }

    // Polls the model on each turn before testing the condition. A plain pump.PumpUntil handles
    // the web replies and window messages but does not call Poll, so a wait on the model's state
    // belongs here.
    bool PumpWithModelUntil(const std::function<bool()>& done)
    {
        return pump.PumpUntil([&] {
            model_.Poll();
            return done();
        });
    }

    // The list answered with these records for the next `times` requests.
    void ServeList(const char* path, const std::vector<Json::Value>& records, int times)
    {
        // A test whose panel reloads an open number of times passes -1 for `times`, as
        // BuysAndSellsTakeTheirDirectionOnly does: its three batches keep getting the same page.
        Rule(path, 0x9999, "", ListOf(records), times);
    }

    void Open(CTradeTradeCancelPanel& panel)
    {
        ASSERT_NE(panel.Create(parent), nullptr);
        ::SetWindowPos(panel.m_hWnd, nullptr, 0, 0, 1150, 400, SWP_NOZORDER);
        panel.Show(SW_SHOW);
        ASSERT_TRUE(PumpUntilAnswered(kCancellable, 1)) << "the list, once";
    }

    // Reads what the grid shows in the row's box. The panel's own memory of ticks goes by order
    // number and is read through panel.ticks; the tests check both, since a reload can put another
    // order in the row.
    static bool Ticked(CTradeTradeCancelPanel& panel, int row)
    {
        return GridValueText::IsTicked(panel.grid.GetCellValue(row, CTradeTradeCancelPanel::kCheckColumn));
    }

    // A cell that holds no string reads as empty, so a wrong cell type shows up as a failed
    // comparison instead of a read through a null pointer.
    static std::wstring Cell(CGridCtrl& grid, int row, int column)
    {
        ATL::CComVariant value = grid.GetCellValue(row, column);
        return value.vt == VT_BSTR && value.bstrVal != nullptr ? std::wstring(value.bstrVal) : std::wstring();
    }

    // A mouse click on the cell, as the investor makes it.
    static void ClickCell(CGridCtrl& grid, int row, int column)
    {
        // The click lands in the middle of the cell, in the grid window's coordinates.
        // SendMessageW returns once the message is handled, so a question raised by the click has
        // been asked and answered when ClickCell returns.
        const RECT cell = grid.grid.GetCellRect(row, column, true);
        const LPARAM point = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
        ::SendMessageW(grid.grid.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(grid.grid.m_hWnd, WM_LBUTTONUP, 0, point);
    }

    // The order numbers of the cancels, in the order the client sent them.
    std::vector<std::string> SentCancels() const
    {
        // Cuts the value out of each recorded cancel, from behind the key to the next '&' or the
        // end of the request. In "cancelOrderNo=31&..." with the key at 0, the '&' is at 16 and
        // the key is 14 long, which leaves 2 characters, "31". The text is not decoded, which is
        // enough for plain digits.
        std::vector<std::string> numbers;
        const std::string key = "cancelOrderNo=";
        for (const std::string& request : sent_) {
            if (request.find(kCancel) == std::string::npos)
                continue;
            const std::size_t start = request.find(key);
            if (start == std::string::npos)
                continue;
            const std::size_t end = request.find('&', start);
            numbers.push_back(request.substr(start + key.size(), end == std::string::npos
                                                                     ? std::string::npos
                                                                     : end - start - key.size()));
        }
        return numbers;
    }

    std::vector<std::string> CancelledNumbers()
    {
        std::vector<std::string> numbers;
        for (const Json::Value& form : FormsTo(kCancel))
            numbers.push_back(form["cancelOrderNo"].asString());
        return numbers;
    }

    // Places a real order of one piece with the stand-in.
    void PlaceOrder()
    {
        bool answered = false;
        int result = 0;
        client.Entrust(L"100001", 1, 10.0, 1, [&](int code, const std::wstring&) {
            answered = true;
            result = code;
        });
        ASSERT_TRUE(pump.PumpUntil([&] { return answered; }));
        EXPECT_EQ(result, 0x9999);
    }

    // panel.orders runs parallel to the grid's rows, so the index found is also the row to click
    // or read; -1 means the order is not listed.
    static int RowOf(const CTradeTradeCancelPanel& panel, const std::wstring& number)
    {
        for (std::size_t i = 0; i < panel.orders.size(); ++i) {
            if (panel.orders[i].entrustOrderNo == number)
                return static_cast<int>(i);
        }
        return -1;
    }

    // sent_ is filled by the transport through the pointer given in the constructor. model_ stands
    // before owner_, which keeps a reference to it, so the model is built first and destroyed
    // last.
    std::vector<std::string> sent_;
    MarketDataTesting::MarketDataStandin market_;
    Model model_;
    FakeOwner owner_;
};

TEST_F(CancelPanels, ListShowsTheOrdersWithBoxesAndButtons)
{
    ServeList(kCancellable, {OrderRecord("5", 1), OrderRecord("12", 2), OrderRecord("撤", 3), OrderRecord("8", 7)}, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 4);
    ASSERT_EQ(panel.grid.grid.GetColumnCount(), 14);
    EXPECT_EQ(panel.grid.grid.columns[0]->type, CGridCtrl::kCellCheck);
    EXPECT_EQ(panel.grid.grid.columns[13]->type, CGridCtrl::kCellButton);
    // Columns 1 to 13; column 0 is the tick box, hence the + 1 in the loop. Prices and amounts get
    // two decimals (10.1 shows as 10.10, 50.5 as 50.50, 0 as 0.00), counts stay whole, status 2
    // shows as 已报, and the last entry is the row button's caption.
    const std::vector<std::wstring> row0 = {L"5",      L"2026-12-12 10:00:00", L"已报", L"100001", L"藏品100001",
                                            L"买",     L"10.10",               L"5",    L"50.50",  L"0.00",
                                            L"0",      L"0.25",                L"撤单"};
    for (std::size_t column = 0; column < row0.size(); ++column)
        EXPECT_EQ(Cell(panel.grid, 0, static_cast<int>(column) + 1), row0[column]) << "column " << column + 1;
    EXPECT_EQ(Cell(panel.grid, 2, 6), L"撤");
    // An orderType outside the known directions, here 7, shows as dashes and keeps its row.
    EXPECT_EQ(Cell(panel.grid, 3, 6), L"--");
    EXPECT_FALSE(Ticked(panel, 0));
    ATL::CStringW title;
    COLORREF colour = 0;
    panel.GetTitle(title, colour);
    EXPECT_EQ(title.GetStdString(), L"撤单");
    EXPECT_EQ(FormsTo(kCancellable)[0]["page"].asString(), "1");
}

TEST_F(CancelPanels, ABatchOfThreeSendsThreeCancelsInRowOrderAndEndsOnce)
{
    const std::vector<Json::Value> page = {OrderRecord("31", 1), OrderRecord("32", 2), OrderRecord("33", 1),
                                           OrderRecord("34", 2)};
    ServeList(kCancellable, page, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    // Ticked out of row order on purpose: had the panel sent its cancels in the order of the
    // clicks, they would go out as 34, 31, 33 and not as 31, 33, 34.
    for (const int row : {3, 0, 2})
        ClickCell(panel.grid, row, 0);
    EXPECT_TRUE(Ticked(panel, 0) && Ticked(panel, 2) && Ticked(panel, 3));
    EXPECT_FALSE(Ticked(panel, 1));
    // Both rules must stand before the click, which sends the cancels at once after the Yes. The
    // list rule answers the reload at the end of the batch and holds the one order that was not
    // ticked, 32.
    ServeList(kCancellable, {page[1]}, 1);
    Rule(kCancel, 0x9999, "撤单成功", Json::Value(), 3);
    Click(panel.m_hWnd, IDC_CANCEL_CHECKED);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"将要撤销3个订单，是否确定？");
    EXPECT_EQ(boxes[0].caption, L"确认撤销");
    EXPECT_EQ(boxes[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    // The second list load marks the end of the batch, since the panel reloads after the last
    // reply; by then the three cancels and the closing box can be counted.
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 2));
    EXPECT_EQ(SentCancels(), (std::vector<std::string>{"31", "33", "34"})) << "in row order";
    EXPECT_EQ(CancelledNumbers().size(), 3u);
    ASSERT_EQ(boxes.size(), 2u) << "one box for the whole batch";
    EXPECT_EQ(boxes[1].text, L"操作完成");
    EXPECT_EQ(boxes[1].caption, L"消息");
    EXPECT_EQ(FormsTo(kCancellable).size(), 2u) << "one reload";
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 1);
    EXPECT_EQ(panel.ticks.Count(), 0u);
}

// While a batch's replies are out its orders are not sent again: the
// commands are greyed and do nothing (no question, no cancel) until the
// batch ends; then they act again.
TEST_F(CancelPanels, ABatchStillOutKeepsTheCommandsBusyUntilItEnds)
{
    const std::vector<Json::Value> page = {OrderRecord("51", 1), OrderRecord("52", 2)};
    // Served twice: for the first load and for the reload that ends the batch. As the orders are
    // still listed afterwards, the last 撤全部-style click of this test has something to ask about.
    ServeList(kCancellable, page, 2);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    Json::Value hold;
    hold["path"] = kCancel;
    hold["action"] = "hold";
    hold["gate"] = "cancels";
    hold["code"] = 0x9999;
    hold["message"] = "撤单成功";
    hold["times"] = 2;
    hold["first"] = true;
    standin.Rule(hold);
    Click(panel.m_hWnd, IDC_CANCEL_ALL);
    ASSERT_TRUE(pump.PumpUntil([&] { return FormsTo(kCancel).size() == 2; }));
    for (const int id : {IDC_CANCEL_CHECKED, IDC_CANCEL_FIRST, IDC_CANCEL_BUYS, IDC_CANCEL_SELLS, IDC_CANCEL_ALL})
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(panel.m_hWnd, id))) << "button " << id;
    ASSERT_EQ(boxes.size(), 1u);
    Click(panel.m_hWnd, IDC_CANCEL_ALL);
    Click(panel.m_hWnd, IDC_CANCEL_FIRST);
    // The row button is a cell of the grid and not one of the greyed controls, so the refusal here
    // has to come from the panel's own test for a batch still out.
    ClickCell(panel.grid, 0, CTradeTradeCancelPanel::kButtonColumn);
    EXPECT_EQ(boxes.size(), 1u) << "no question while the batch is out";

    standin.Release("cancels");
    // The box alone is not the end: the reload follows it. An empty pendingRequests shows that the
    // reload's reply is in too, so it cannot arrive in the middle of the checks below.
    ASSERT_TRUE(pump.PumpUntil([&] { return boxes.size() == 2 && client.pendingRequests.empty(); }));
    EXPECT_EQ(boxes[1].text, L"操作完成");
    EXPECT_EQ(SentCancels(), (std::vector<std::string>{"51", "52"})) << "each order once";
    for (const int id : {IDC_CANCEL_CHECKED, IDC_CANCEL_FIRST, IDC_CANCEL_BUYS, IDC_CANCEL_SELLS, IDC_CANCEL_ALL})
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(panel.m_hWnd, id))) << "button " << id;
    Click(panel.m_hWnd, IDC_CANCEL_ALL);
    EXPECT_EQ(boxes.size(), 3u) << "the batch over, the commands act again";
}

// A batch cancels the orders its question named: a list that comes while
// the question is up (a reload after a single cancel, say) neither turns
// its rows into other orders nor leaves the commands waiting for replies
// that never come.
TEST_F(CancelPanels, ABatchCancelsTheOrdersItsQuestionNamedWhateverListComesMeanwhile)
{
    const std::vector<Json::Value> page = {OrderRecord("61", 1), OrderRecord("62", 2)};
    ServeList(kCancellable, page, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    // Two answers: one for the Refresh under the question, one for the reload when the batch ends.
    // Both hold order 62 alone, which moves it from row 1 to row 0.
    ServeList(kCancellable, {page[1]}, 2);
    Rule(kCancel, 0x9999, "撤单成功", Json::Value(), 2);
    // Takes the fixture's place for boxes while it is in scope, so it has to record them in
    // `boxes` itself. The refresh hangs on MB_YESNO, so the closing box does not start another
    // one.
    ATL::ScopedMessageBoxHandler listDuringTheQuestion([&](const ATL::MessageBoxRequest& request) {
        boxes.push_back(request);
        if ((request.type & MB_YESNO) == MB_YESNO) {
            panel.Refresh();
            EXPECT_TRUE(pump.PumpUntil([&] { return panel.orders.size() == 1; })) << "the list under the question";
        }
        return IDYES;
    });
    Click(panel.m_hWnd, IDC_CANCEL_ALL);
    ASSERT_TRUE(pump.PumpUntil([&] { return boxes.size() == 2 && client.pendingRequests.empty(); }))
        << "the batch never ended";
    EXPECT_EQ(boxes[0].text, L"将要撤销2个订单，是否确定？");
    // Rows looked up again after the Yes would give order 62 for row 0 and nothing for row 1:
    // order 61 would be lost and a reply awaited that no request stands for.
    EXPECT_EQ(SentCancels(), (std::vector<std::string>{"61", "62"})) << "the orders asked about, each once";
    for (const int id : {IDC_CANCEL_CHECKED, IDC_CANCEL_FIRST, IDC_CANCEL_BUYS, IDC_CANCEL_SELLS, IDC_CANCEL_ALL})
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(panel.m_hWnd, id))) << "button " << id;
}

// A batch with a refusal says so, and the refused order stays ticked for
// another try; the cancelled ones are unticked by their own replies.
TEST_F(CancelPanels, ABatchWithARefusalReportsItAndKeepsTheRefusedOrderTicked)
{
    for (int i = 0; i < 3; ++i)
        PlaceOrder();
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ASSERT_GE(panel.orders.size(), 3u) << "the three new orders come first";
    for (const int row : {0, 1, 2})
        ClickCell(panel.grid, row, 0);
    // Copied, since the reload after the batch replaces panel.orders while the numbers are still
    // needed for the checks.
    const std::wstring refused = panel.orders[1].entrustOrderNo;
    bool answered = false;
    // Goes straight through the client, so the panel hears nothing of it: the row and its tick
    // stay, and the batch sends a cancel for an order that is already gone.
    client.CancelOrder(refused, panel.orders[1].collectionCode, [&](int, const std::wstring&) { answered = true; });
    ASSERT_TRUE(pump.PumpUntil([&] { return answered; })) << "cancelled behind the list's back";
    const std::wstring first = panel.orders[0].entrustOrderNo;
    const std::wstring third = panel.orders[2].entrustOrderNo;
    Click(panel.m_hWnd, IDC_CANCEL_CHECKED);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"将要撤销3个订单，是否确定？");
    ASSERT_TRUE(pump.PumpUntil([&] { return boxes.size() == 2 && client.pendingRequests.empty(); }));
    // The counts come from the batch's replies, 2 accepted and 1 refused out of 3, and the text
    // after the colon is the message of the refusal.
    EXPECT_EQ(boxes[1].text, L"撤单成功2笔，失败1笔：该委托不可撤销");
    EXPECT_EQ(boxes[1].caption, L"消息");
    EXPECT_TRUE(panel.ticks.IsTicked(refused));
    EXPECT_FALSE(panel.ticks.IsTicked(first));
    EXPECT_FALSE(panel.ticks.IsTicked(third));
    EXPECT_EQ(panel.ticks.Count(), 1u);
}

TEST_F(CancelPanels, BuysAndSellsTakeTheirDirectionOnly)
{
    // Buys are orders 2 and 5, sells 1 and 4; 3 and 6 have neither direction and go out with the
    // command for the whole list alone. That makes 2 + 2 + 6 = 10 cancels, with two boxes for each
    // batch: the question and the result.
    const std::vector<Json::Value> page = {OrderRecord("1", 2), OrderRecord("2", 1), OrderRecord("3", 3),
                                           OrderRecord("4", 2), OrderRecord("5", 1), OrderRecord("6", 0)};
    ServeList(kCancellable, page, -1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    Click(panel.m_hWnd, IDC_CANCEL_BUYS);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"将要撤销2个订单，是否确定？");
    ASSERT_TRUE(pump.PumpUntil([&] { return boxes.size() == 2 && client.pendingRequests.empty(); }));
    EXPECT_EQ(SentCancels(), (std::vector<std::string>{"2", "5"}));
    Click(panel.m_hWnd, IDC_CANCEL_SELLS);
    ASSERT_TRUE(pump.PumpUntil([&] { return boxes.size() == 4 && client.pendingRequests.empty(); }));
    EXPECT_EQ(boxes[2].text, L"将要撤销2个订单，是否确定？");
    EXPECT_EQ(SentCancels(), (std::vector<std::string>{"2", "5", "1", "4"}));
    Click(panel.m_hWnd, IDC_CANCEL_ALL);
    ASSERT_TRUE(pump.PumpUntil([&] { return boxes.size() == 6 && client.pendingRequests.empty(); }));
    EXPECT_EQ(boxes[4].text, L"将要撤销6个订单，是否确定？");
    EXPECT_EQ(SentCancels(), (std::vector<std::string>{"2", "5", "1", "4", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(CancelledNumbers().size(), 10u);
}

TEST_F(CancelPanels, NoSendsNothingAndKeepsTheTicks)
{
    ServeList(kCancellable, {OrderRecord("41", 1), OrderRecord("42", 2)}, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ClickCell(panel.grid, 1, 0);
    boxAnswer = IDNO;
    // The counter is static and so outlives a panel and a test. Starting it at 0 makes the check
    // at the end speak about this test's clicks.
    CTradeTradeCancelPanel::pendingCancelReplies.Start(0);
    // The order matters for the indexes below: IDC_CANCEL_FIRST comes fourth, so its question is
    // boxes[3], and the row button's is boxes[4]. Order 42 was ticked first so that
    // IDC_CANCEL_CHECKED has something to ask about.
    for (const int id : {IDC_CANCEL_CHECKED, IDC_CANCEL_ALL, IDC_CANCEL_SELLS, IDC_CANCEL_FIRST})
        Click(panel.m_hWnd, id);
    ClickCell(panel.grid, 0, CTradeTradeCancelPanel::kButtonColumn);
    EXPECT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[3].text, L"是否确定撤销订单41？");
    EXPECT_EQ(boxes[4].text, L"是否确定撤销订单41？") << "撤最后一单 and the row button ask about row 0";
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(FormsTo(kCancel).empty());
    EXPECT_TRUE(panel.ticks.IsTicked(L"42"));
    EXPECT_TRUE(Ticked(panel, 1));
    EXPECT_EQ(CTradeTradeCancelPanel::pendingCancelReplies.Pending(), 0) << "no batch started";
}

TEST_F(CancelPanels, NothingToActOnDoesNothing)
{
    ServeList(kCancellable, {}, -1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    for (const int id : {IDC_CANCEL_CHECKED, IDC_CANCEL_ALL, IDC_CANCEL_BUYS, IDC_CANCEL_SELLS, IDC_CANCEL_FIRST})
        Click(panel.m_hWnd, id);
    EXPECT_TRUE(boxes.empty());
    // The same command outside the sessions shows which test comes first: with no rows the panel
    // returns before it looks at the clock.
    SetClock("03:00");
    ASSERT_TRUE(PumpWithModelUntil([this] { return !model_.IsTradingTime(); }));
    Click(panel.m_hWnd, IDC_CANCEL_CHECKED);
    EXPECT_TRUE(boxes.empty()) << "no rows: not even the trading-time box";
}

TEST_F(CancelPanels, OutsideTradingTimeNothingIsAskedOrSent)
{
    ServeList(kCancellable, {OrderRecord("51", 1), OrderRecord("52", 2)}, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ClickCell(panel.grid, 0, 0);
    SetClock("03:00");
    ASSERT_TRUE(PumpWithModelUntil([this] { return !model_.IsTradingTime(); }));
    // Five commands and one row button give six boxes. boxAnswer is still IDYES, so a question
    // asked here would have led to a cancel and shown up in the forms below.
    for (const int id : {IDC_CANCEL_CHECKED, IDC_CANCEL_ALL, IDC_CANCEL_BUYS, IDC_CANCEL_SELLS, IDC_CANCEL_FIRST})
        Click(panel.m_hWnd, id);
    ClickCell(panel.grid, 1, CTradeTradeCancelPanel::kButtonColumn);
    ASSERT_EQ(boxes.size(), 6u);
    for (const ATL::MessageBoxRequest& box : boxes) {
        EXPECT_EQ(box.text, L"非交易时间不能撤单");
        EXPECT_EQ(box.caption, L"");
        EXPECT_EQ(box.owner, panel.m_hWnd);
    }
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(FormsTo(kCancel).empty());
    EXPECT_TRUE(panel.ticks.IsTicked(L"51"));
}

TEST_F(CancelPanels, TicksAreWholeNumbersAndOutliveReloadsAndPages)
{
    const std::vector<Json::Value> page1 = {OrderRecord("12", 1), OrderRecord("123", 2), OrderRecord("23", 1)};
    // The numbers of page 2 are pieces of 123, the one order left ticked. Ticks kept as one text
    // and searched for a part of it would show both rows as ticked.
    const std::vector<Json::Value> page2 = {OrderRecord("1", 1), OrderRecord("3", 2)};
    ServeList(kCancellable, page1, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ClickCell(panel.grid, 1, 0);  // 123
    ClickCell(panel.grid, 0, 0);  // 12
    ClickCell(panel.grid, 0, 0);  // 12 again: unticked
    ServeList(kCancellable, page2, 1);
    Click(panel.m_hWnd, IDC_CANCEL_NEXT_PAGE);
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 2));
    EXPECT_EQ(FormsTo(kCancellable)[1]["page"].asString(), "2");
    EXPECT_FALSE(Ticked(panel, 0) || Ticked(panel, 1)) << "no part of 123 shows as ticked";
    ServeList(kCancellable, page1, 1);
    Click(panel.m_hWnd, IDC_CANCEL_PREVIOUS_PAGE);
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 3));
    EXPECT_EQ(FormsTo(kCancellable)[2]["page"].asString(), "1");
    EXPECT_FALSE(Ticked(panel, 0));
    EXPECT_TRUE(Ticked(panel, 1));
    EXPECT_FALSE(Ticked(panel, 2));
    // The cancel of 123 is followed by a reload, the fourth list request; this rule answers it.
    // The next one serves the fifth, at index 4, where 上一页 must not go below page 1.
    ServeList(kCancellable, page1, 1);
    Click(panel.m_hWnd, IDC_CANCEL_CHECKED);
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 4));
    EXPECT_EQ(CancelledNumbers(), std::vector<std::string>{"123"});
    ServeList(kCancellable, page1, 1);
    Click(panel.m_hWnd, IDC_CANCEL_PREVIOUS_PAGE);
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 5));
    EXPECT_EQ(FormsTo(kCancellable)[4]["page"].asString(), "1") << "上一页 on page 1 reloads page 1";
}

// The ticks name orders of the account that ticked them; another account's
// list may hold an order of the same number, which its user never ticked.
TEST_F(CancelPanels, AnAccountChangeForgetsTheTicksOfThePreviousAccount)
{
    ServeList(kCancellable, {OrderRecord("71", 1), OrderRecord("72", 2)}, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ClickCell(panel.grid, 1, 0);
    ASSERT_TRUE(Ticked(panel, 1));
    // Order 72 comes back under the new account, now in row 0 and with the other direction. A tick
    // remembered by its number would show there.
    ServeList(kCancellable, {OrderRecord("72", 1), OrderRecord("73", 2)}, 1);
    // The pair an account change makes, leaving before arriving; the list of the new account is
    // asked for in the course of it, so its rule is set beforehand.
    panel.LeaveAccount();
    panel.OnAccountChanged();
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 2));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 2);
    EXPECT_FALSE(Ticked(panel, 0)) << "the new account's order 72 shows ticked";
    EXPECT_EQ(panel.ticks.Count(), 0u);
    Click(panel.m_hWnd, IDC_CANCEL_CHECKED);
    PumpFor(std::chrono::milliseconds(300));
    EXPECT_TRUE(FormsTo(kCancel).empty()) << "撤销选中 cancelled an order nobody ticked under this account";
}

TEST_F(CancelPanels, AFailedListChangesNothing)
{
    ServeList(kCancellable, {OrderRecord("61", 1)}, 1);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ClickCell(panel.grid, 0, 0);
    Rule(kCancellable, 1001, "失败", Json::Value());
    panel.Refresh();
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 2));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 1);
    EXPECT_TRUE(Ticked(panel, 0));
    EXPECT_TRUE(boxes.empty());
    // Unlike the failed reply before it, an empty list that succeeds does clear the rows. The
    // ticks stay in both cases, as the ticked order may be on another page or come back with a
    // later load.
    ServeList(kCancellable, {}, 1);
    panel.Refresh();
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 3));
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 0);
    EXPECT_TRUE(panel.orders.empty());
    EXPECT_TRUE(panel.ticks.IsTicked(L"61")) << "an empty list keeps the ticks";
}

// The single cancel's reply unticks the order it cancelled, even when a
// reload has moved other orders to its row in between.
TEST_F(CancelPanels, ASingleCancelUnticksItsOwnOrder)
{
    CTradeTradeCancelPanel panel(&owner_);
    // New orders are listed first, so `first` is the one placed last. A third order, placed
    // further down, pushes both down by one row.
    PlaceOrder();
    PlaceOrder();
    Open(panel);
    ASSERT_GE(panel.orders.size(), 2u);
    const std::wstring first = panel.orders[0].entrustOrderNo;
    const std::wstring second = panel.orders[1].entrustOrderNo;
    ClickCell(panel.grid, 0, 0);
    ClickCell(panel.grid, 1, 0);
    Json::Value hold;
    hold["path"] = kCancel;
    hold["action"] = "hold";
    hold["gate"] = "cancel";
    hold["times"] = 1;
    standin.Rule(hold);
    ClickCell(panel.grid, 1, CTradeTradeCancelPanel::kButtonColumn);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"是否确定撤销订单" + second + L"？");
    EXPECT_EQ(boxes[0].caption, L"确认撤销");
    PlaceOrder();
    panel.Refresh();
    // The rows are now the new order, first, second. The cancel was clicked in row 1, where
    // `first` sits now: a reply that unticked by row would take the tick from the wrong order.
    ASSERT_TRUE(pump.PumpUntil([&] { return RowOf(panel, second) == 2; }));
    EXPECT_EQ(RowOf(panel, first), 1) << "the other ticked order now sits at the cancelled order's row";
    standin.Release("cancel");
    ASSERT_TRUE(pump.PumpUntil([&] { return boxes.size() == 2 && client.pendingRequests.empty(); }));
    EXPECT_EQ(boxes[1].caption, L"撤销成功");
    EXPECT_EQ(boxes[1].text, L"撤单成功");
    // Narrowing character by character gives the right text because the order numbers are ASCII.
    EXPECT_EQ(CancelledNumbers(), std::vector<std::string>{std::string(second.begin(), second.end())});
    EXPECT_FALSE(panel.ticks.IsTicked(second));
    EXPECT_TRUE(panel.ticks.IsTicked(first));
    EXPECT_EQ(RowOf(panel, second), -1) << "reloaded without it";
    EXPECT_TRUE(Ticked(panel, RowOf(panel, first)));
}

TEST_F(CancelPanels, ARefusedSingleCancelOnlyReloads)
{
    // Served twice, since the panel reloads after a refusal as well. The order is still there, and
    // its tick stays for another try.
    ServeList(kCancellable, {OrderRecord("71", 1)}, 2);
    CTradeTradeCancelPanel panel(&owner_);
    Open(panel);
    ClickCell(panel.grid, 0, 0);
    Rule(kCancel, 1002, "该委托不可撤销", Json::Value());
    Click(panel.m_hWnd, IDC_CANCEL_FIRST);
    ASSERT_TRUE(PumpUntilAnswered(kCancellable, 2));
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"该委托不可撤销");
    EXPECT_EQ(boxes[1].caption, L"消息");
    EXPECT_TRUE(panel.ticks.IsTicked(L"71"));
}

// Needs no market model: these panels are built without an owner, and so have no trading session
// to ask about.
class TodaysPanels : public PanelTestHost {};

TEST_F(TodaysPanels, OrdersCancelTheSelectedRowWithoutATradingTimeTest)
{
    std::vector<Json::Value> orders = {OrderRecord("81", 1), OrderRecord("82", 2)};
    Rule(kTodaysOrders, 0x9999, "", ListOf(orders), 1);
    CTradeQueryTodaysOrderPanel<0> panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered(kTodaysOrders, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 2);
    EXPECT_EQ(panel.grid.grid.GetColumnCount(), 12);
    boxAnswer = IDYES;
    Click(panel.m_hWnd, IDC_TODAYS_CANCEL);
    EXPECT_TRUE(boxes.empty()) << "no row selected";
    panel.grid.grid.SelectRow(1);
    Rule(kCancel, 0x9999, "撤单成功", Json::Value());
    // Order 82 leaves the list before the click, so the reload after the cancel shows one row, as
    // the service would once the order is gone.
    orders.pop_back();
    Rule(kTodaysOrders, 0x9999, "", ListOf(orders), 1);
    boxAnswer = IDYES;
    Click(panel.m_hWnd, IDC_TODAYS_CANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"是否确定撤销订单82？");
    EXPECT_EQ(boxes[0].caption, L"确认撤销");
    ASSERT_TRUE(PumpUntilAnswered(kTodaysOrders, 2));
    ASSERT_EQ(FormsTo(kCancel).size(), 1u);
    EXPECT_EQ(FormsTo(kCancel)[0]["cancelOrderNo"].asString(), "82");
    EXPECT_EQ(FormsTo(kCancel)[0]["collectionCode"].asString(), "100001");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, L"撤单成功");
    EXPECT_EQ(boxes[1].caption, L"撤销成功");
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 1);

    Rule(kCancel, 1003, "委托不存在", Json::Value());
    panel.grid.grid.SelectRow(0);
    Click(panel.m_hWnd, IDC_TODAYS_CANCEL);
    // A refused cancel reloads the list too, the third load. Its question and the error box bring
    // the boxes from 2 to 4.
    ASSERT_TRUE(PumpUntilAnswered(kTodaysOrders, 3));
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[3].caption, L"错误");
    boxAnswer = IDNO;
    Click(panel.m_hWnd, IDC_TODAYS_CANCEL);
    PumpFor(std::chrono::milliseconds(200));
    // The two forms are the accepted cancel of 82 and the refused one of 81; the No adds none.
    EXPECT_EQ(FormsTo(kCancel).size(), 2u) << "No sends nothing";
}

TEST_F(TodaysPanels, DealsPageAndKeepRowsOnAFailure)
{
    Json::Value deal;
    deal["time"] = "2026-12-12 10:01:00";
    deal["collectionCode"] = "100002";
    deal["collectionName"] = "藏品";
    deal["costPrice"] = 9.5;
    deal["price"] = 10;
    deal["number"] = 3;
    deal["orderType"] = 2;
    deal["transcationOrderNo"] = "CJ1";
    deal["amount"] = 30;
    deal["transactionFee"] = 0.1;
    deal["transactionLockAmount"] = 1.5;
    Rule(kTodaysDeals, 0x9999, "", ListOf({deal}), 1);
    CTradeQueryTodaysOrderPanel<1> panel;
    ASSERT_NE(panel.Create(parent), nullptr);
    panel.Show(SW_SHOW);
    // The deals variant of the template hides the cancel button, as a deal already made has
    // nothing to cancel.
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_TODAYS_CANCEL)));
    ASSERT_TRUE(PumpUntilAnswered(kTodaysDeals, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 1);
    EXPECT_EQ(panel.grid.grid.GetColumnCount(), 11);
    ATL::CComVariant direction = panel.grid.GetCellValue(0, 6);
    EXPECT_EQ(std::wstring(direction.bstrVal), L"卖");
    Rule(kTodaysDeals, 1001, "失败", Json::Value());
    Click(panel.m_hWnd, IDC_TODAYS_NEXT_PAGE);
    ASSERT_TRUE(PumpUntilAnswered(kTodaysDeals, 2));
    EXPECT_EQ(FormsTo(kTodaysDeals)[1]["page"].asString(), "2");
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 1) << "a failed list leaves the rows";
    Rule(kTodaysDeals, 0x9999, "", ListOf({}), 2);
    Click(panel.m_hWnd, IDC_TODAYS_PREVIOUS_PAGE);
    Click(panel.m_hWnd, IDC_TODAYS_PREVIOUS_PAGE);
    ASSERT_TRUE(PumpUntilAnswered(kTodaysDeals, 4));
    EXPECT_EQ(FormsTo(kTodaysDeals)[2]["page"].asString(), "1");
    EXPECT_EQ(FormsTo(kTodaysDeals)[3]["page"].asString(), "1");
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 0);
    EXPECT_TRUE(boxes.empty());
}

}  // namespace
}  // namespace Views::Trade::Testing
