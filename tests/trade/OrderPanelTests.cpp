// The buy and sell panels in process, as children of a test window, with
// the market-data model connected to the stand-in exchange and the web
// service client talking to the stand-in web service. A fake trade window
// opens a taken code as the chart window would; message boxes and the picker
// go through the window layer's seams. The listing panels are created the
// same way; the take-order list, its confirmation and the delivery reminder
// run modally for real, driven step by step from a thread timer.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cmath>
#include <cwchar>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "foundation/TextConversion.h"
#include "networking/RestApi.h"
#include "tests/trade/RedrawWatch.h"
#include "tests/trade/StandinsTestHost.h"
#include "tests/trade/TimerScript.h"
#include "trade/dialogs/CQueryCommodityDlg.h"
#include "trade/dialogs/CTakeOrderConfirmDlg.h"
#include "trade/dialogs/CTakeOrderDlg.h"
#include "trade/dialogs/CTransactionTipsDlg.h"
#include "trade/panels/CTradeTradeInPanel.h"
#include "trade/panels/CTradeTradeInPanel2.h"
#include "trade/panels/CTradeTradeOutPanel.h"
#include "trade/panels/CTradeTradeOutPanel2.h"
#include "trade/panels/OrderPanelOwner.h"

namespace Views::Trade {
namespace {

using Model = Core::ClientCore<Core::NullMarketDataObserver>;
using Testing::Click;
using Testing::Text;
// A listing order is posted to the first of these paths and the taking of a listed order to the
// second, while a plain buy or sell goes to kEntrustPath. The tests count the forms per path, so a
// panel that sends the right fields to the wrong path is noticed as well.
constexpr const char* kListEntrustPath = "/api/common/v1/trade/listEntrust.html";
constexpr const char* kDelistEntrustPath = "/api/common/v1/trade/delistEntrust.html";
constexpr const char* kExtractPath = "/api/common/v1/extract/apply.html";
constexpr const char* kStocksPath = "/api/common/v1/account/stocks.html";

// Plays the panels' owner. It hands them the fixture's model and, when a panel opens a code, asks
// that model for both the detail and the order book, so that the panel's wait for the new code's
// data can end.
class FakeTradeWindow : public OrderPanelOwner {
public:
    explicit FakeTradeWindow(Model& model) : model_(model) {}
    Core::MarketDataModel* MarketModel() override { return &model_; }
    void ShowCommodity(const std::wstring& code) override
    {
        // The code is recorded before the requests go out. Tests empty the list first and then
        // compare it with exactly the codes they expect a panel to have opened.
        shown.push_back(code);
        model_.RequestCommodityData(code, CommodityDataKind::Detail, 0, -1);
        model_.RequestCommodityData(code, CommodityDataKind::OrderBook, 0, -1);
    }
    std::vector<std::wstring> shown;

private:
    // Held by reference: the model has to outlive this window. In the fixture it comes from the
    // base class, which is built before and destroyed after the members.
    Model& model_;
};

using Testing::ComboEdit;
using Testing::Selection;
using Testing::TypeKeys;

using BuyPanel = CTradeTradeInPanel<FakeTradeWindow>;
using SellPanel = CTradeTradeOutPanel<FakeTradeWindow>;
using ListingBuyPanel = CTradeTradeInPanel2<FakeTradeWindow>;
using ListingSellPanel = CTradeTradeOutPanel2<FakeTradeWindow>;

// Fixture of the panel and dialog tests. Replies reach the panels through the message loop, so a
// test acts, pumps until a condition holds and only then checks. Modal dialogs pass through the
// handler below, which either lets them run or answers in their place.
class OrderPanels : public Testing::StandinsTestHost {
protected:
    // The handler captures this and uses pickerRuns and pickedCode, which are declared after
    // modalRuns_ and therefore initialised later. No dialog may be run modally until the
    // constructor has finished.
    OrderPanels()
        : StandinsTestHost(1000, 400, Hours::Trading),
          modalRuns_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              if (request.templateId == IDD_TAKE_ORDER_CONFIRM || request.templateId == IDD_TAKE_ORDER ||
                  request.templateId == IDD_DELIVERY_REMINDER)
                  return std::nullopt;  // runs for real, driven by a script
              // Every modal run that is not let through counts here, whatever its template. A
              // check for 0 runs therefore also shows that no other, unexpected dialog was opened.
              ++pickerRuns;
              if (request.templateId != IDD_QUERY_COMMODITY || pickedCode.empty())
                  return IDCANCEL;
              // The cast relies on the template check just above. The result has to be in place
              // before IDOK is returned, because the caller goes on as soon as the modal run is
              // over.
              static_cast<Dialogs::CQueryCommodityDlg*>(request.dialog)->resultText = pickedCode;
              return IDOK;
          }),
          window_(model_)
    {
    }

    // The chart window opens the code: the model's current commodity.
    void OpenInChart(const std::wstring& code)
    {
        // The fake window records this call too, so the record is emptied right after it; what is
        // found in it later was opened by a panel.
        window_.ShowCommodity(code);
        window_.shown.clear();
        ASSERT_TRUE(PumpUntil([this] { return HoldsData(); }));
    }

    // Creates the panel as a child of the host, gives it a size, lets it read the model and shows
    // it. The price list, the funds and the holdings may still be on their way when this returns,
    // so the tests wait for those they need.
    template <class Panel>
    void Open(Panel& panel)
    {
        ASSERT_NE(nullptr, panel.Create(host_));
        ::SetWindowPos(panel.m_hWnd, nullptr, 0, 0, 1000, 380, SWP_NOZORDER);
        panel.Refresh();
        panel.Show(SW_SHOW);
    }

    // Number of rows in the price list. It is 0 while a panel waits for a new code's data and 17
    // once the list is filled, which makes it the tests' sign that the data has arrived.
    template <class Panel>
    static int PriceItems(Panel& panel)
    {
        return static_cast<int>(::SendDlgItemMessageW(panel.m_hWnd, IDC_ORDER_PRICE, CB_GETCOUNT, 0, 0));
    }

    // Counts the requests the web service has received, including those whose reply it still holds
    // back. A test can therefore wait for a request to arrive before it releases the answer.
    int RequestsTo(const char* path) { return static_cast<int>(FormsTo(path).size()); }

    // Types a price into the price box as the user would.
    template <class Panel>
    static void TypePrice(Panel& panel, const std::wstring& text)
    {
        // Setting a combo box's text from code does not raise CBN_EDITCHANGE, which Windows sends
        // for the user's own edits only. The notification is sent by hand so that the panel reads
        // the new price.
        HWND box = ::GetDlgItem(panel.m_hWnd, IDC_ORDER_PRICE);
        ::SetWindowTextW(box, text.c_str());
        ::SendMessageW(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ORDER_PRICE, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(box));
    }

    // The account's filled buy deals, as the reminder lists them.
    std::list<Networking::TransactionTipItem> TransactionTips()
    {
        std::list<Networking::TransactionTipItem> tips;
        // The callback writes into these locals by reference, so the function keeps pumping until
        // it has run. If no reply comes, the failure is recorded and an empty list is returned,
        // which the callers assert against.
        bool arrived = false;
        client_.GetTransactionTips(
            [&](int, const std::wstring&, const std::list<Networking::TransactionTipItem>& items) {
                tips = items;
                arrived = true;
            });
        EXPECT_TRUE(PumpUntil([&] { return arrived; }));
        return tips;
    }

    // Enter in a box of the panel, passed on as the main window's dialog
    // navigation passes keys: a key the box does not ask for becomes IDOK of
    // the top window.
    void PressEnter(HWND box)
    {
        // In a combo box the keyboard belongs to the inner edit, so that window gets the focus and
        // the keys. For a window that is no combo box GetComboBoxInfo fails, and the box itself is
        // the target.
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        HWND target = ::GetComboBoxInfo(box, &info) && info.hwndItem != nullptr ? info.hwndItem : box;
        ::SetFocus(target);
        // Both messages of the key press are built here because no TranslateMessage runs to derive
        // WM_CHAR from WM_KEYDOWN. What the dialog navigation does not take is dispatched to the
        // control, as a message loop would do.
        for (UINT message : {UINT(WM_KEYDOWN), UINT(WM_CHAR)}) {
            MSG key{target, message, VK_RETURN, 0x001C0001, 0, {}};
            if (!::IsDialogMessageW(host_, &key))
                ::DispatchMessageW(&key);
        }
    }

    ATL::ScopedModalRunHandler modalRuns_;
    FakeTradeWindow window_;
    int pickerRuns = 0;
    // The code the next picker run gives back. While it is empty the picker counts as cancelled.
    std::wstring pickedCode;
};

TEST_F(OrderPanels, TakesTheChartsCodeWithoutThePicker)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);

    // The price list follows from the model and the funds from a reply of the web service. The two
    // arrive independently, so both have to be waited for before the figures are checked.
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    EXPECT_EQ(0, pickerRuns);
    EXPECT_EQ(L"100001", Text(panel, IDC_ORDER_CODE));
    EXPECT_EQ(L"齐白石虾图", Text(panel, IDC_BUY_NAME));
    // The limits are compared exactly, without a tolerance: the panel has to show the model's own
    // values, not recalculated ones.
    const Core::CommodityDetail& detail = model_.currentCommodity.detail;
    EXPECT_EQ(detail.limitUp, panel.limitUp);
    EXPECT_EQ(detail.limitDown, panel.limitDown);
    // The best ask is the default price, written with two decimals.
    EXPECT_EQ(MoneyText(model_.currentCommodity.orderBook.price[0]), Text(panel, IDC_ORDER_PRICE));
    EXPECT_GT(panel.quantityLimit, 0);
}

TEST_F(OrderPanels, TypedCodeGoesThroughThePickerAndWaitsForBothPackets)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17; }));
    window_.shown.clear();

    // Setting the code box's text raises its change notification before the call returns, so the
    // picker has already answered and the panel has already switched codes in the next line.
    // Nothing is pumped until the wait below, hence no data for 100003 can have arrived when the
    // empty price list is checked.
    pickedCode = L"100003";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_CODE, L"1000");
    EXPECT_EQ(1, pickerRuns);
    EXPECT_EQ(std::vector<std::wstring>{L"100003"}, window_.shown);
    EXPECT_EQ(L"张大千泼彩山水", Text(panel, IDC_BUY_NAME));
    EXPECT_EQ(0, PriceItems(panel)) << "the list waits for the new code's data";
    EXPECT_FALSE(HoldsData()) << "the model was reset for the new code";

    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17; }));
    EXPECT_TRUE(HoldsData());
    EXPECT_EQ(model_.currentCommodity.detail.limitUp, panel.limitUp);

    // A picker that is cancelled leaves the code as it was.
    pickedCode.clear();
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_CODE, L"2000");
    EXPECT_EQ(2, pickerRuns);
    // The panel's own code is checked here, not the text of the box: with the picker cancelled it
    // stays at 100003 although the box was given 2000.
    EXPECT_EQ(L"100003", panel.code);
}

TEST_F(OrderPanels, OneOrderWhileBusyAndItsResult)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    // Funds, limit and price are taken before the order, because the successful reply changes the
    // first two and the expected values are worked out from them.
    const double funds = panel.funds;
    const int limit = panel.quantityLimit;
    const double price = panel.price;
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");
    // The gate has to be in place before the click. Otherwise the reply could arrive at once and
    // there would be no time in which the panel is busy.
    Hold(kEntrustPath, "order");

    Click(panel, IDC_BUY_SUBMIT);
    // The button is disabled within the click itself, not when the reply comes; that is what
    // closes the gap for a second click.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(panel.m_hWnd, IDC_BUY_SUBMIT)));
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kEntrustPath) == 1; }));
    Click(panel, IDC_BUY_SUBMIT);  // a second command while the first is outstanding
    ::SendMessageW(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_BUY_SUBMIT, BN_DOUBLECLICKED), 0);
    web_.Release("order");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));

    // A fatal assertion inside a helper ends only the helper. The macro passes such a failure on,
    // so the test stops here instead of reading results that are not there.
    ASSERT_NO_FATAL_FAILURE(ExpectOneEntrust("100001", "10", "1", price));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"下单成功", boxes[0].caption);
    EXPECT_EQ(L"委托成功", boxes[0].text);
    // The reply deducts the order from the figures on the form: 10 pieces lower the funds by ten
    // times the price and the quantity limit by 10.
    EXPECT_NEAR(funds - 10 * price, panel.funds, 1e-6);
    EXPECT_EQ(MoneyText(funds - 10 * price), Text(panel, IDC_BUY_FUNDS));
    EXPECT_EQ(limit - 10, panel.quantityLimit);
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(panel.m_hWnd, IDC_BUY_SUBMIT)));
}

// The user types prices while quotes arrive: ten notifications, one after
// every key and one over a selection, change neither the text nor the caret
// nor the selection, and propose no price while the box has the focus (a
// "0" typed first reads as no price at all).
template <class Panel>
void ExpectTypingSurvivesNotifications(Panel& panel)
{
    // Caret and selection belong to the combo box's inner edit, so the keys and the checks go to
    // that window, not to the combo box.
    HWND edit = ComboEdit(::GetDlgItem(panel.m_hWnd, IDC_ORDER_PRICE));
    ASSERT_NE(nullptr, edit);
    ::SetFocus(edit);
    // The panel holds back its price proposal depending on the focus. Without the real focus in
    // the edit, the checks below would test a different case.
    ASSERT_EQ(edit, ::GetFocus());
    // Four keys of 0.98 and five of 12.35 give nine notifications; the one over the selection
    // makes ten.
    int notifications = 0;
    for (const std::wstring& price : {std::wstring(L"0.98"), std::wstring(L"12.35")}) {
        SCOPED_TRACE(price);
        ::SendMessageW(edit, EM_SETSEL, 0, -1);
        // With the whole text selected, one backspace empties the box, so the second price does
        // not continue the first.
        TypeKeys(edit, L"\b");
        std::wstring typed;
        for (wchar_t key : price) {
            TypeKeys(edit, std::wstring(1, key));
            typed += key;
            panel.OnQuoteUpdated();
            ++notifications;
            EXPECT_EQ(typed, Text(panel, IDC_ORDER_PRICE));
            // An empty selection at the end means that the caret stayed behind the last key: after
            // "0.9" both ends are 3. Text written anew by the panel would normally move it.
            EXPECT_EQ(std::make_pair(DWORD(typed.size()), DWORD(typed.size())), Selection(edit));
        }
        EXPECT_NEAR(std::wcstod(price.c_str(), nullptr), panel.price, 1e-9);
    }
    ::SendMessageW(edit, EM_SETSEL, 1, 3);
    // The selection from 1 to 3 covers "2." in 12.35, so both its ends differ from the caret
    // position at the end of the text.
    panel.OnQuoteUpdated();
    ++notifications;
    EXPECT_EQ(10, notifications);
    EXPECT_EQ(std::make_pair(DWORD(1), DWORD(3)), Selection(edit));
    EXPECT_EQ(L"12.35", Text(panel, IDC_ORDER_PRICE));
    // The notifications leave the drop-down list complete as well, with its 17 rows.
    EXPECT_EQ(17, static_cast<int>(::SendDlgItemMessageW(panel.m_hWnd, IDC_ORDER_PRICE, CB_GETCOUNT, 0, 0)));
}

TEST_F(OrderPanels, PriceBoxKeepsWhatIsTypedAcrossQuoteNotifications)
{
    OpenInChart(L"100001");
    {
        // Each panel gets a block of its own and its window is destroyed at the end of it, so
        // there is one panel at a time in the host and the focus checks cannot meet a box of the
        // previous one.
        SCOPED_TRACE("buy");
        BuyPanel panel(&window_);
        Open(panel);
        ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
        ExpectTypingSurvivesNotifications(panel);
        ::DestroyWindow(panel.m_hWnd);
    }
    {
        SCOPED_TRACE("listing buy");
        ListingBuyPanel panel(&window_);
        Open(panel);
        ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
        ExpectTypingSurvivesNotifications(panel);
        ::DestroyWindow(panel.m_hWnd);
    }
    {
        SCOPED_TRACE("listing sell");
        ListingSellPanel panel(&window_);
        Open(panel);
        // A sell form's limit comes from the holdings rather than the funds, so a positive
        // quantity limit is the sign that its web reply has arrived.
        ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.quantityLimit > 0; }));
        ExpectTypingSurvivesNotifications(panel);
        ::DestroyWindow(panel.m_hWnd);
    }
}

TEST_F(OrderPanels, AnOrderGoesOnlyForTheCodeWhoseDataTheFormShows)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"1");

    // The chart moves on to another code; a code pasted into the box, its
    // picker cancelled: the form still shows the first code's data.
    OpenInChart(L"100002");
    // Now the box and the chart agree on 100002 while the form still holds the data of 100001.
    // Comparing the box with the chart alone would let an order out with the limits and the price
    // of the other code.
    pickedCode.clear();
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_CODE, L"100002");
    EXPECT_EQ(1, pickerRuns);
    Click(panel, IDC_BUY_SUBMIT);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"数据错误，请重试", boxes[0].text);

    ListingSellPanel seller(&window_);
    // The second half turns the case round: the form and the chart both have 100001 and only the
    // box reads 100002. This order has to be refused too, with the same message.
    OpenInChart(L"100001");
    Open(seller);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(seller) == 17 && seller.quantityLimit == 500; }));
    ::SetDlgItemTextW(seller.m_hWnd, IDC_ORDER_QUANTITY, L"1");
    ::SetDlgItemTextW(seller.m_hWnd, IDC_ORDER_CODE, L"100002");
    EXPECT_EQ(2, pickerRuns);
    Click(seller, IDC_SELL_SUBMIT);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(L"数据错误，请重试", boxes[1].text);

    // A condition that is never true keeps the message loop running for the given time. A request
    // sent by mistake thus has the chance to arrive before the checks say that there is none.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(Entrusts().empty());
    EXPECT_TRUE(FormsTo(kListEntrustPath).empty());
}

TEST_F(OrderPanels, TheReplyDeductsTheOrderSentOnceInWholeCents)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    // No other request may be open from here on. Later, exactly one pending request means that the
    // funds have been answered and only the order is still out.
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));
    const double funds = panel.funds;
    // The price the order is sent with. The panel's price changes below, and the deduction has to
    // go by this one.
    const double price = panel.price;
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"3");
    Hold(kEntrustPath, "order");
    Click(panel, IDC_BUY_SUBMIT);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kEntrustPath) == 1; }));

    // While the order is outstanding: another price picked in the order
    // book, and a funds reply that does not know of the order yet.
    double picked = price + 1.37;
    ::SendMessageW(panel.m_hWnd, WM_PRICE_PICKED, 0, reinterpret_cast<LPARAM>(&picked));
    // Read after the pick, so that the deduction of 3 is measured from the limit in force when the
    // reply arrives.
    const int limit = panel.quantityLimit;
    Json::Value cash;
    // A figure that would show at once if the panel took it: its funds would then read 5000.10
    // although the order is not settled.
    cash["availableAmount"] = 5000.10;
    cash["totalAmount"] = 5000.10;
    cash["exchangeAmount"] = 0;
    cash["lockAmount"] = 0;
    cash["cashableAmount"] = 5000.10;
    Testing::ScriptReply(web_, "/api/common/v1/account/cash.html", 0x9999, "", cash, 1);
    Click(panel, IDC_BUY_REFRESH);
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.size() == 1; }));
    EXPECT_EQ(funds, panel.funds) << "a funds reply while the order is outstanding";

    web_.Release("order");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    ASSERT_NO_FATAL_FAILURE(ExpectOneEntrust("100001", "3", "1", price));
    // The deduction uses the price sent, not the one picked since. With 10.00 sent and 11.37
    // picked, 3 pieces cost 30.00 and not 34.11.
    const double left = FundsAfterOrder(funds, 3, price);
    EXPECT_EQ(left, panel.funds);
    // Subtracting a product of doubles can leave a remainder far behind the cents. The exact
    // comparison demands that the panel stores the rounded amount and does not just display it so.
    EXPECT_EQ(std::round(left * 100) / 100, panel.funds) << "whole cents";
    EXPECT_EQ(MoneyText(left), Text(panel, IDC_BUY_FUNDS));
    EXPECT_EQ(limit - 3, panel.quantityLimit);
}

// A figure asked for before an order and answered, from before the order,
// only after the order's reply: the form keeps the figure the reply left.
// The sell form's own holdings request ("R") and its holdings tab's (the
// trade window's "刷新"); the buy form's funds.
TEST_F(OrderPanels, AFigureFromBeforeAnOrderArrivingAfterItsReplyDoesNotComeBack)
{
    // Releases the clock in its destructor, so that a failed assertion, which leaves the test
    // early, does not hand a pinned clock to the tests that follow.
    struct MillisecondsPin {
        explicit MillisecondsPin(int64_t at) { pando::Utility::PinMilliseconds(at); }
        ~MillisecondsPin() { pando::Utility::UnpinMilliseconds(); }
    };
    // The web service answers, once the test releases it, what it would
    // have answered before the order.
    auto holdStale = [this](const std::string& path, const Json::Value& data) {
        // The rule is limited to one use and has a gate of its own, so the test decides when the
        // old figure arrives: after the order's reply has been handled.
        Json::Value rule;
        rule["path"] = path;
        rule["action"] = "hold";
        rule["gate"] = "stale";
        rule["code"] = 0x9999;
        rule["message"] = "";
        rule["data"] = data;
        rule["times"] = 1;
        web_.Rule(rule);
    };
    Json::Value holding;
    holding["collectionCode"] = "100001";
    holding["collectionName"] = "齐白石虾图";
    holding["availableNumber"] = 500;
    holding["number"] = 500;
    holding["costPrice"] = 10.0;
    const Json::Value beforeTheSale = Testing::ListOf({holding});

    // The sell form can ask for the holdings in two ways. Each case names one for the failure
    // trace and carries it out on the panel.
    struct SellCase {
        const char* asks;
        std::function<void(SellPanel&)> ask;
    };
    const SellCase sellCases[] = {
        {"R", [](SellPanel& panel) { Click(panel, IDC_SELL_REFRESH); }},
        {"刷新", [](SellPanel& panel) { panel.Reload(); }},
    };
    for (const SellCase& c : sellCases) {
        SCOPED_TRACE(c.asks);
        // Each case starts again from a holding of 500. The pass before it sold 10 pieces, so the
        // service is reset and the client signed in anew.
        web_.Reset();
        Testing::SignIn(web_, client_);
        boxes.clear();
        OpenInChart(L"100001");
        SellPanel panel(&window_);
        Open(panel);
        ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.quantityLimit == 500; }));
        ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));
        // Past the 5 s in which "R" answers from the holdings tab.
        MillisecondsPin pin(pando::Utility::GetMilliseconds() + 6000);
        holdStale(kStocksPath, beforeTheSale);
        const int asked = RequestsTo(kStocksPath);
        c.ask(panel);
        // The request has to have reached the service before the order is placed; only then is its
        // figure really one from before the order.
        ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kStocksPath) == asked + 1; }));

        ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");
        Click(panel, IDC_SELL_SUBMIT);
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
        ASSERT_EQ(L"下单成功", boxes[0].caption) << boxes[0].text;
        // The order's reply has taken 10 from 500. This is the value that the late reply, which
        // still says 500, must not overwrite.
        ASSERT_EQ(490, panel.quantityLimit);
        web_.Release("stale");
        // Nothing pending means that the late reply has been delivered and handled, so the checks
        // that follow look at its effect and not at the time before it.
        ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));
        EXPECT_EQ(L"490", Text(panel, IDC_SELL_LIMIT)) << "the reply";
        // A quote makes the form read its limit from the holdings tab's cache again. The check
        // thus covers the cache as well as the figure on display: a stale 500 kept there would
        // come back here.
        panel.OnQuoteUpdated();
        EXPECT_EQ(490, panel.quantityLimit);
        EXPECT_EQ(L"490", Text(panel, IDC_SELL_LIMIT)) << "the next quote, from the holdings tab";
    }

    web_.Reset();
    Testing::SignIn(web_, client_);
    boxes.clear();
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));
    const double funds = panel.funds;
    Json::Value cash;
    // The funds as they stood before the order. If this answer were taken after the order's reply,
    // the deduction would vanish from the form.
    cash["availableAmount"] = funds;
    cash["totalAmount"] = funds;
    cash["exchangeAmount"] = 0;
    cash["lockAmount"] = 0;
    cash["cashableAmount"] = funds;
    holdStale("/api/common/v1/account/cash.html", cash);
    Click(panel, IDC_BUY_REFRESH);
    // The held funds request is the only one pending when the order is placed, so the order's
    // reply overtakes it.
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.size() == 1; }));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"3");
    Click(panel, IDC_BUY_SUBMIT);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    ASSERT_EQ(L"下单成功", boxes[0].caption) << boxes[0].text;
    const double left = FundsAfterOrder(funds, 3, panel.price);
    ASSERT_EQ(left, panel.funds);
    web_.Release("stale");
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));
    EXPECT_EQ(left, panel.funds);
    EXPECT_EQ(MoneyText(left), Text(panel, IDC_BUY_FUNDS));
}

TEST_F(OrderPanels, PriceArrowsGivePricesTheCheckTakes)
{
    OpenInChart(L"200003");  // a tick of 0.50
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    const Core::CommodityDetail& detail = model_.currentCommodity.detail;
    // The expected prices below are written in steps of 0.50, so the tick is asserted before they
    // are used.
    ASSERT_DOUBLE_EQ(0.50, detail.tickSize());
    HWND spin = ::GetDlgItem(panel.m_hWnd, IDC_BUY_PRICE_SPIN);
    // Sends the panel the notification an up-down control sends before it moves, and returns the
    // text that the panel then puts into the price box.
    auto arrow = [&](int delta) {
        NMUPDOWN change{};
        change.hdr = {spin, static_cast<UINT_PTR>(IDC_BUY_PRICE_SPIN), UDN_DELTAPOS};
        change.iDelta = delta;
        ::SendMessageW(panel.m_hWnd, WM_NOTIFY, IDC_BUY_PRICE_SPIN, reinterpret_cast<LPARAM>(&change));
        return Text(panel, IDC_ORDER_PRICE);
    };
    // A negative delta raises the price here and a positive one lowers it.
    constexpr int kUp = -1;
    constexpr int kDown = 1;
    // With a previous close of 100.00 the run is 100.01, 100.50, 101.00, 100.50, 100.00. The first
    // step goes only as far as the next tick, since a full step from 100.01 would give 100.51,
    // which is again between two ticks.
    TypePrice(panel, MoneyText(detail.prevClose + 0.01));
    EXPECT_EQ(MoneyText(detail.prevClose + 0.50), arrow(kUp)) << "off the grid: up to the next tick";
    EXPECT_EQ(MoneyText(detail.prevClose + 1.00), arrow(kUp));
    EXPECT_EQ(MoneyText(detail.prevClose + 0.50), arrow(kDown));
    EXPECT_EQ(MoneyText(detail.prevClose), arrow(kDown));

    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"1");
    // The price reached with the arrows is now sent as an order, which shows that the tick check
    // accepts what they produce.
    Click(panel, IDC_BUY_SUBMIT);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(L"下单成功", boxes[0].caption) << boxes[0].text;
    ASSERT_NO_FATAL_FAILURE(ExpectOneEntrust("200003", "1", "1", detail.prevClose));
}

TEST_F(OrderPanels, EnterInTheFormPlacesOneOrderAtATime)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");
    Hold(kEntrustPath, "order");

    PressEnter(::GetDlgItem(panel.m_hWnd, IDC_ORDER_QUANTITY));
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kEntrustPath) == 1; }));
    // Each of the three boxes gets an Enter while the first order is out, so no box has a way
    // round the busy state.
    for (int box : {IDC_ORDER_CODE, IDC_ORDER_PRICE, IDC_ORDER_QUANTITY})
        PressEnter(::GetDlgItem(panel.m_hWnd, box));  // while the first is outstanding
    web_.Release("order");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    ASSERT_EQ(1u, Entrusts().size());
    EXPECT_EQ("10", Entrusts()[0]["num"].asString());
    EXPECT_EQ("1", Entrusts()[0]["orderType"].asString());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"下单成功", boxes[0].caption);

    // Once the reply came, Enter in the price box places the next order.
    PressEnter(::GetDlgItem(panel.m_hWnd, IDC_ORDER_PRICE));
    // The second message box marks the reply to the second order; from then on both forms have
    // been received and can be counted.
    ASSERT_TRUE(PumpUntil([&] { return boxes.size() == 2; }));
    EXPECT_EQ(2u, Entrusts().size());
}

TEST_F(OrderPanels, EnterInTheSellFormSells)
{
    OpenInChart(L"100001");
    SellPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.quantityLimit > 0; }));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");

    // Enter in the code box places the order too, and in this form as a sale: the order type sent
    // is 2, where the buy form sends 1.
    PressEnter(::GetDlgItem(panel.m_hWnd, IDC_ORDER_CODE));
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    ASSERT_EQ(1u, Entrusts().size());
    EXPECT_EQ("2", Entrusts()[0]["orderType"].asString());
    EXPECT_EQ(L"下单成功", boxes[0].caption);
}

TEST_F(OrderPanels, RefusedOrderShowsTheServersMessage)
{
    OpenInChart(L"100001");
    SellPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.quantityLimit == 500; }));
    // The refusal is arranged before the click. The order passes the panel's own checks and does
    // reach the service, as the form counted at the end shows.
    RefuseOrders(0x1001, "委托失败：休市");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");

    Click(panel, IDC_SELL_SUBMIT);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(L"下单失败", boxes[0].caption);
    EXPECT_EQ(L"委托失败：休市", boxes[0].text);
    // Only a successful reply deducts. After a refusal the full 500 can still be sold.
    EXPECT_EQ(500, panel.quantityLimit);
    ASSERT_EQ(1u, Entrusts().size());
    EXPECT_EQ("2", Entrusts()[0]["orderType"].asString());
}

TEST_F(OrderPanels, SellableQuantityBelongsToTheCodeShown)
{
    OpenInChart(L"100001");
    SellPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.quantityLimit == 500; }));
    EXPECT_EQ(L"500", Text(panel, IDC_SELL_LIMIT));
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));

    // Within 5000 ms of the last request "R" answers from the tab grid's cache.
    const int stocks = RequestsTo(kStocksPath);
    // The count of requests stays the same and the limit stays at 500, so this answer came from
    // the cache without a new request.
    Click(panel, IDC_SELL_REFRESH);
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));
    EXPECT_EQ(stocks, RequestsTo(kStocksPath));
    EXPECT_EQ(500, panel.quantityLimit);

    // Another code, not held: its sellable quantity is 0, not the previous one's.
    pickedCode = L"100002";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_CODE, L"100002");
    // Read without pumping: the limit falls to 0 in the switch itself, not when the next reply
    // arrives. Until then the old 500 would otherwise be on offer for a code that is not held.
    EXPECT_EQ(0, panel.quantityLimit);
    EXPECT_EQ(L"0", Text(panel, IDC_SELL_LIMIT));
    // The requests of the new code are waited for as well, so the second check shows that none of
    // their replies brings the 500 back.
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && client_.pendingRequests.empty(); }));
    EXPECT_EQ(0, panel.quantityLimit);
    EXPECT_EQ(L"徐悲鸿奔马图", Text(panel, IDC_SELL_NAME));
}

TEST_F(OrderPanels, RefusalsOfTheChecksSendNothing)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    // One submission that has to be refused. A null price stands for the panel's own valid price,
    // so that the quantity is then the only reason for the refusal.
    struct Case {
        const wchar_t* price;
        const wchar_t* quantity;
        const wchar_t* message;  // nullptr: the field does not read, nothing shown
    };
    const Case cases[] = {
        {L"0", L"10", L"委托价格不能低于跌停价"},
        {L"99999", L"10", L"委托价格不能高于涨停价"},
        {nullptr, L"0", L"委托交易量无效"},
        {L"abc", L"10", nullptr},
        {L"1.5x", L"10", nullptr},
        {nullptr, L"", nullptr},
    };
    // Taken before the loop, because the cases overwrite the price box and the later ones need the
    // valid price back.
    const std::wstring good = Text(panel, IDC_ORDER_PRICE);
    for (const Case& c : cases) {
        boxes.clear();
        ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_PRICE, c.price != nullptr ? c.price : good.c_str());
        ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, c.quantity);
        Click(panel, IDC_BUY_SUBMIT);
        // Two kinds of refusal are told apart. A value that reads as a number but is out of range
        // brings a message, such as 0 below the lower limit; text that does not read, such as
        // 1.5x, brings none.
        if (c.message == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(c.message, boxes[0].text);
            EXPECT_EQ(L"", boxes[0].caption);
        }
    }
    EXPECT_EQ(0, RequestsTo(kEntrustPath));
}

TEST_F(OrderPanels, DoubleClickOnLimitUpPicksItsPrice)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17; }));
    // The price levels are controls of the order summary, a child dialog of the panel. Clicks are
    // sent to that dialog, and the price then has to appear in the panel's own price box.
    HWND book = panel.orderSummary.m_hWnd;
    const std::wstring limitUp = MoneyText(model_.currentCommodity.detail.limitUp);
    wchar_t text[64] = {};
    ::GetDlgItemTextW(book, IDC_BOOK_LIMIT_UP, text, 64);
    EXPECT_EQ(L"涨停 " + limitUp, text);

    ::SendMessageW(book, WM_COMMAND, MAKEWPARAM(IDC_BOOK_LIMIT_UP, STN_DBLCLK),
                   reinterpret_cast<LPARAM>(::GetDlgItem(book, IDC_BOOK_LIMIT_UP)));
    EXPECT_EQ(limitUp, Text(panel, IDC_ORDER_PRICE));
    EXPECT_NEAR(model_.currentCommodity.detail.limitUp, panel.price, 1e-9);

    // A single click does nothing; nor does an empty level.
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_PRICE, L"1.00");
    ::SetDlgItemTextW(book, IDC_BOOK_ASK5_PRICE, L"-");
    ::SendMessageW(book, WM_COMMAND, MAKEWPARAM(IDC_BOOK_LIMIT_UP, STN_CLICKED), 0);
    ::SendMessageW(book, WM_COMMAND, MAKEWPARAM(IDC_BOOK_ASK5_PRICE, STN_DBLCLK), 0);
    EXPECT_EQ(L"1.00", Text(panel, IDC_ORDER_PRICE));
}

TEST_F(OrderPanels, HoverHighlightFollowsTheMouseOverPrices)
{
    OpenInChart(L"100001");
    BuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17; }));
    CTradeOrderSummaryDlg& book = panel.orderSummary;
    HWND first = ::GetDlgItem(book.m_hWnd, IDC_BOOK_ASK1_PRICE);
    HWND second = ::GetDlgItem(book.m_hWnd, IDC_BOOK_BID1_PRICE);
    HWND volume = ::GetDlgItem(book.m_hWnd, IDC_BOOK_ASK1_VOLUME);

    // WM_SETCURSOR names the window under the mouse in wParam, so a hover can be played without
    // moving the pointer. A true result means that the dialog has set the cursor itself and
    // Windows does not put the default one back.
    EXPECT_TRUE(::SendMessageW(book.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(first), HTCLIENT));
    EXPECT_EQ(0xEBEBEBu, book.GetBkColor(first));
    ::SendMessageW(book.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(second), HTCLIENT);
    // The dialog has to take the highlight off the old price when the mouse reaches another one,
    // so at most one price stands out at a time.
    EXPECT_EQ(0xFFFFFFu, book.GetBkColor(first));
    EXPECT_EQ(0xEBEBEBu, book.GetBkColor(second));
    // Not clickable: the highlight goes and the default cursor stays.
    EXPECT_FALSE(::SendMessageW(book.m_hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(volume), HTCLIENT));
    EXPECT_EQ(0xFFFFFFu, book.GetBkColor(second));
    EXPECT_EQ(0xFFFFFFu, book.GetBkColor(volume));
}

TEST_F(OrderPanels, LateHoldingsReplyAfterATabSwitchChangesNothing)
{
    OpenInChart(L"100001");
    // Opening the panel already asks for the holdings, so the gate has to exist before the panel
    // does.
    Hold(kStocksPath, "stocks");
    SellPanel panel(&window_);
    Open(panel);
    CTradeTabGridDlg& tabs = panel.tabGrid;
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kStocksPath) >= 1; }));

    HWND control = ::GetDlgItem(tabs.m_hWnd, IDC_TAB_GRID_TABS);
    ::SendMessageW(control, TCM_SETCURSEL, 2, 0);
    // TCM_SETCURSEL changes the tab without notifying the parent. The notification is therefore
    // sent by hand, or the dialog would not load the tab.
    NMHDR header{control, IDC_TAB_GRID_TABS, TCN_SELCHANGE};
    ::SendMessageW(tabs.m_hWnd, WM_NOTIFY, IDC_TAB_GRID_TABS, reinterpret_cast<LPARAM>(&header));
    ASSERT_TRUE(PumpUntil([&] { return tabs.grid.grid.GetRowCount() > 0; })) << "today's deals";
    // The rows of the deals tab serve as the mark: holdings arriving late would change this number
    // or the grid's columns.
    const int deals = tabs.grid.grid.GetRowCount();
    web_.Release("stocks");
    const int stocksBefore = RequestsTo(kStocksPath);
    // The held replies have been delivered once nothing is pending, so the comparison below is
    // made after they had their chance to reach the grid.
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));
    EXPECT_GE(stocksBefore, 1);
    EXPECT_EQ(deals, tabs.grid.grid.GetRowCount());
    EXPECT_EQ(9, tabs.grid.grid.GetColumnCount());
    // The dropped reply must not fill the cache either, since FindHolding and the sell form's
    // limit rely on it.
    EXPECT_TRUE(tabs.holdingsCache.empty());
    EXPECT_EQ(0, panel.quantityLimit);

    // Back on "持仓" the holdings come again, with their total.
    ::SendMessageW(control, TCM_SETCURSEL, 0, 0);
    ::SendMessageW(tabs.m_hWnd, WM_NOTIFY, IDC_TAB_GRID_TABS, reinterpret_cast<LPARAM>(&header));
    ASSERT_TRUE(PumpUntil([&] { return !tabs.holdingsCache.empty(); }));
    EXPECT_EQ(4, tabs.grid.grid.GetRowCount());
    EXPECT_NE(nullptr, tabs.FindHolding(L"100001"));
}

// Every tab's reply fills the grid with redraw off: one layout and one
// paint whatever its length.
TEST_F(OrderPanels, EveryTabFillsItsGridWithRedrawOff)
{
    OpenInChart(L"100001");
    SellPanel panel(&window_);
    Open(panel);
    CTradeTabGridDlg& tabs = panel.tabGrid;
    // The watch is set up before the first wait, while the replies have not been pumped yet. It
    // therefore sees the first filling of the grid, the one with the holdings.
    Testing::RedrawWatch watch(tabs.grid.m_hWnd, [&] { return tabs.grid.grid.GetRowCount(); });
    ASSERT_TRUE(PumpUntil([&] { return !tabs.holdingsCache.empty() && client_.pendingRequests.empty(); }));
    EXPECT_TRUE(watch.FilledWithRedrawOff(4)) << "holdings";

    HWND control = ::GetDlgItem(tabs.m_hWnd, IDC_TAB_GRID_TABS);
    NMHDR header{control, IDC_TAB_GRID_TABS, TCN_SELCHANGE};
    for (const int tab : {CTradeTabGridDlg::kOrdersTab, CTradeTabGridDlg::kDealsTab}) {
        SCOPED_TRACE(tab);
        // Earlier events are thrown away so that each tab is judged by its own filling and not by
        // that of the tab before it.
        watch.events.clear();
        ::SendMessageW(control, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        ::SendMessageW(tabs.m_hWnd, WM_NOTIFY, IDC_TAB_GRID_TABS, reinterpret_cast<LPARAM>(&header));
        ASSERT_TRUE(PumpUntil([&] { return tabs.grid.grid.GetRowCount() > 0 && client_.pendingRequests.empty(); }));
        EXPECT_TRUE(watch.FilledWithRedrawOff(tabs.grid.grid.GetRowCount()));
    }
    // Redraw has to be on again at the end, or the grid would keep its rows but no longer paint
    // them.
    EXPECT_TRUE(tabs.grid.redraw);
}

// "持仓" chosen while an order is out: its reply is dropped as stale. The
// order then fails: the tab is asked again all the same and fills.
TEST_F(OrderPanels, AFailedOrderFillsTheHoldingsTabChosenWhileItWasOut)
{
    OpenInChart(L"100001");
    SellPanel panel(&window_);
    Open(panel);
    CTradeTabGridDlg& tabs = panel.tabGrid;
    ASSERT_TRUE(PumpUntil([&] { return panel.quantityLimit > 0 && client_.pendingRequests.empty(); }));
    HWND control = ::GetDlgItem(tabs.m_hWnd, IDC_TAB_GRID_TABS);
    NMHDR header{control, IDC_TAB_GRID_TABS, TCN_SELCHANGE};
    auto choose = [&](int tab) {
        ::SendMessageW(control, TCM_SETCURSEL, static_cast<WPARAM>(tab), 0);
        ::SendMessageW(tabs.m_hWnd, WM_NOTIFY, IDC_TAB_GRID_TABS, reinterpret_cast<LPARAM>(&header));
    };
    // The form opens on the holdings tab. Moving to the deals first turns the later choice of the
    // holdings into a real change that sends a request.
    choose(CTradeTabGridDlg::kDealsTab);
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty(); }));

    // The order's answer waits at the gate and is a refusal. The holdings can thus be asked for
    // and answered while the order is still out.
    Testing::HoldThenReply(web_, kEntrustPath, "order", 0x1001, Json::Value());
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");
    Click(panel, IDC_SELL_SUBMIT);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kEntrustPath) == 1; }));
    // Baseline for the two requests that follow: the first is answered while the order is out and
    // dropped, the second is owed and sent after the failure. That makes this count plus 2 in the
    // end.
    const int asked = RequestsTo(kStocksPath);
    choose(CTradeTabGridDlg::kHoldingsTab);
    // One pending request means that the holdings have been answered and only the order is left,
    // so the empty grid shows a dropped reply and not a missing one.
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kStocksPath) == asked + 1 && client_.pendingRequests.size() == 1; }));
    ASSERT_EQ(0, tabs.grid.grid.GetRowCount()) << "the reply while the order is out is dropped";

    web_.Release("order");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(L"下单失败", boxes[0].caption);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kStocksPath) == asked + 2 && client_.pendingRequests.empty(); }))
        << "the holdings owed are asked after the failure";
    EXPECT_EQ(4, tabs.grid.grid.GetRowCount());
    EXPECT_NE(nullptr, tabs.FindHolding(L"100001"));
}

TEST_F(OrderPanels, ACodeListedTwiceAmongTheHoldingsCountsByItsFirstEntry)
{
    Json::Value rule;
    rule["path"] = kStocksPath;
    rule["action"] = "json";
    rule["value"]["resCode"] = 0x9999;
    rule["value"]["resMsg"] = "";
    // The two quantities tell the ways of reading a duplicate apart: the first entry gives 300,
    // the last would give 7 and the sum 307.
    for (int available : {300, 7}) {
        Json::Value holding;
        holding["collectionCode"] = "100001";
        holding["collectionName"] = "齐白石虾图";
        holding["availableNumber"] = available;
        holding["number"] = available;
        holding["costPrice"] = 10.0;
        rule["value"]["resData"]["list"].append(holding);
    }
    web_.Rule(rule);
    OpenInChart(L"100001");
    SellPanel panel(&window_);
    Open(panel);
    // The sell form's own reply and the grid's cache read the same entry.
    ASSERT_TRUE(PumpUntil([&] { return panel.quantityLimit != 0 && panel.tabGrid.FindHolding(L"100001") != nullptr; }));
    // The form and the cache have to agree, or the limit would jump with the next quote, when the
    // form reads it from the cache.
    EXPECT_EQ(300, panel.quantityLimit);
    EXPECT_EQ(300, panel.tabGrid.FindHolding(L"100001")->availableNumber);
}

}  // namespace
}  // namespace Views::Trade

namespace Views::Trade {
namespace {

// Plays the user inside the picker's modal loop on a 20 ms thread timer.
class PickerScript : public Testing::TimerScript {
public:
    using WindowStep = std::function<bool(HWND)>;

    // The script gets the address of m_hWnd and not its value: the window exists only once DoModal
    // has created it, and the script is built before that.
    PickerScript(Dialogs::CQueryCommodityDlg& picker, std::vector<WindowStep> steps)
        : TimerScript(&picker.m_hWnd, OnThePicker(picker, std::move(steps)), std::chrono::milliseconds(20),
                      std::chrono::seconds(20))
    {
    }

private:
    // Gives each step the picker's window at the moment it runs. The function is static because it
    // is called while the base class is still being constructed.
    static std::vector<Step> OnThePicker(Dialogs::CQueryCommodityDlg& picker, std::vector<WindowStep> steps)
    {
        std::vector<Step> bound;
        for (WindowStep& step : steps)
            bound.push_back([&picker, step = std::move(step)] { return step(picker.m_hWnd); });
        return bound;
    }
};

// Reads the rows as the user sees them, code and name in one text. LB_GETTEXT takes no buffer
// size, so a row has to fit into the 128 characters including the terminator.
std::vector<std::wstring> ListRows(HWND picker)
{
    HWND list = ::GetDlgItem(picker, IDC_PICKER_LIST);
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        wchar_t text[128] = {};
        ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

// Fixture of the picker tests: a bare model with three codes and no connection. The dialog only
// needs the master list, and the scripts play the user.
class CommodityPicker : public ::testing::Test {
protected:
    CommodityPicker()
    {
        for (const auto& [code, name] : {std::pair{L"600123", L"甲"}, {L"126001", L"乙"}, {L"700001", L"丙"}}) {
            Core::CommodityInfo info;
            info.code = code;
            info.name = name;
            model.commodities[code] = info;
        }
    }

    Core::MarketDataModel model;
    // The rectangle the picker is opened at. The first test expects the window's top left corner
    // at its left and top edge, 40 and 30.
    RECT anchor{40, 30, 140, 50};
};

TEST_F(CommodityPicker, ListsMatchingCodesAndAPickedRowEndsIt)
{
    Dialogs::CQueryCommodityDlg picker(anchor, L"60", model);
    std::vector<std::wstring> rows;
    RECT placed{};
    // The text 60 matches anywhere in a code, so 126001 is listed next to 600123 and comes first.
    // Row 1 is therefore 600123, and selecting it ends the dialog without an OK.
    PickerScript script(picker, {[&](HWND window) {
                                     rows = ListRows(window);
                                     ::GetWindowRect(window, &placed);
                                     HWND list = ::GetDlgItem(window, IDC_PICKER_LIST);
                                     ::SendMessageW(list, LB_SETCURSEL, 1, 0);
                                     ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PICKER_LIST, LBN_SELCHANGE),
                                                    reinterpret_cast<LPARAM>(list));
                                     return true;
                                 }});
    EXPECT_EQ(1, picker.DoModal(nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"126001 - 乙", L"600123 - 甲"}), rows);
    EXPECT_EQ(40, placed.left);
    EXPECT_EQ(30, placed.top);
    EXPECT_EQ(L"600123", picker.resultText);
}

TEST_F(CommodityPicker, EnterTakesOnlyAnExactCodeAndAnEmptyTextKeepsTheRows)
{
    Dialogs::CQueryCommodityDlg picker(anchor, L"", model);
    std::vector<std::wstring> afterPartial, afterEmpty, afterMiss;
    PickerScript script(picker, {[&](HWND window) {
                                     ::SetDlgItemTextW(window, IDC_PICKER_CODE, L"7000");
                                     ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                                     // Only 700001 is left for the text 7000, yet Enter does not
                                     // take it: a single match is not enough, the code has to be
                                     // complete. That the rows can still be read shows that the
                                     // dialog stayed open.
                                     afterPartial = ListRows(window);
                                     ::SetDlgItemTextW(window, IDC_PICKER_CODE, L"");
                                     // An empty text leaves the last rows standing, whereas a text
                                     // without a match, tried next, clears them.
                                     afterEmpty = ListRows(window);
                                     ::SetDlgItemTextW(window, IDC_PICKER_CODE, L"AB");
                                     afterMiss = ListRows(window);
                                     return true;
                                 },
                                 [&](HWND window) {
                                     ::SetDlgItemTextW(window, IDC_PICKER_CODE, L"700001");
                                     ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                                     return true;
                                 }});
    EXPECT_EQ(1, picker.DoModal(nullptr));
    EXPECT_EQ(std::vector<std::wstring>{L"700001 - 丙"}, afterPartial) << "still open after Enter";
    EXPECT_EQ(afterPartial, afterEmpty);
    EXPECT_TRUE(afterMiss.empty());
    EXPECT_EQ(L"700001", picker.resultText);
}

TEST_F(CommodityPicker, KeepsTheKeyThatOpenedIt)
{
    Core::CommodityInfo info;
    info.code = L"101003";
    info.name = L"丁";
    model.commodities[info.code] = info;
    // The caller opened it with the first key typed into its code box; the
    // next keys reach the picker's edit.
    Dialogs::CQueryCommodityDlg picker(anchor, L"1", model);
    std::wstring typed;
    PickerScript script(picker, {[&](HWND window) {
                                     HWND edit = ::GetDlgItem(window, IDC_PICKER_CODE);
                                     // The keys go on from the 1 already in the edit and give
                                     // 101003. Had the dialog selected its initial text, the first
                                     // key would have replaced it and left 01003.
                                     TypeKeys(edit, L"01003");
                                     typed = Text(window, IDC_PICKER_CODE);
                                     ::SendMessageW(window, WM_COMMAND, IDOK, 0);
                                     return true;
                                 }});
    EXPECT_EQ(1, picker.DoModal(nullptr));
    EXPECT_EQ(L"101003", typed);
    EXPECT_EQ(L"101003", picker.resultText);
}

TEST_F(CommodityPicker, EscapeCancels)
{
    Dialogs::CQueryCommodityDlg picker(anchor, L"6", model);
    PickerScript script(picker, {[&](HWND window) {
        ::SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
        return true;
    }});
    // The 2 is IDCANCEL, as the 1 in the tests before is IDOK.
    EXPECT_EQ(2, picker.DoModal(nullptr));
}

// The quote connection may replace the master list while the picker is
// open: a row picked afterwards gives the code it showed.
TEST_F(CommodityPicker, RowsKeepTheirCodesWhenTheListIsReplaced)
{
    Dialogs::CQueryCommodityDlg picker(anchor, L"60", model);
    std::vector<std::wstring> rows;
    PickerScript script(picker, {[&](HWND window) {
                                     rows = ListRows(window);
                                     // As the connection's handler replaces it: emptied, then filled.
                                     model.commodities.clear();
                                     // Two of the new codes, 800601 and 860002, contain 60 as
                                     // well. A picker that looked up the chosen row in the new
                                     // list would find a plausible but wrong code for row 1.
                                     for (const auto& [code, name] :
                                          {std::pair{L"800601", L"戊"}, {L"860002", L"己"}, {L"900003", L"庚"}}) {
                                         Core::CommodityInfo info;
                                         info.code = code;
                                         info.name = name;
                                         model.commodities[code] = info;
                                     }
                                     HWND list = ::GetDlgItem(window, IDC_PICKER_LIST);
                                     ::SendMessageW(list, LB_SETCURSEL, 1, 0);
                                     ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_PICKER_LIST, LBN_SELCHANGE),
                                                    reinterpret_cast<LPARAM>(list));
                                     return true;
                                 }});
    EXPECT_EQ(1, picker.DoModal(nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"126001 - 乙", L"600123 - 甲"}), rows);
    // The result is the code the row displayed, although the model no longer has it. The rows must
    // therefore keep their own codes.
    EXPECT_EQ(L"600123", picker.resultText);
}

TEST_F(OrderPanels, ListingBuySendsAListingOrderWithTheAnonymityOfTheCheckBox)
{
    OpenInChart(L"100001");
    ListingBuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));
    EXPECT_EQ(L"买入价格", Text(panel, IDC_BUY_PRICE_LABEL));
    EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(panel.m_hWnd, IDC_LISTING_BUY_ANONYMOUS));
    // The code the panel took cleared the price box: the user types a price.
    EXPECT_EQ(L"--", Text(panel, IDC_ORDER_PRICE));
    TypePrice(panel, MoneyText(model_.currentCommodity.orderBook.price[0]));
    // The limit of a buy follows from the price just typed; the orders of 10 pieces below need it
    // to be larger.
    ASSERT_GT(panel.quantityLimit, 10);
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");

    // Pairs the state of the check box with the value the form has to send: 2 when it is checked,
    // 1 when it is not.
    struct Case {
        UINT check;
        const char* realNameType;
    };
    for (const Case& c : {Case{BST_CHECKED, "2"}, Case{BST_UNCHECKED, "1"}}) {
        SCOPED_TRACE(c.realNameType);
        boxes.clear();
        ::CheckDlgButton(panel.m_hWnd, IDC_LISTING_BUY_ANONYMOUS, c.check);
        Click(panel, IDC_BUY_SUBMIT);
        ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
        EXPECT_EQ(L"下单成功", boxes[0].caption);
        // The service keeps the forms of both passes, so the last one belongs to the order just
        // sent.
        const std::vector<Json::Value> forms = FormsTo(kListEntrustPath);
        ASSERT_FALSE(forms.empty());
        EXPECT_EQ("100001", forms.back()["collectionCode"].asString());
        EXPECT_EQ("10", forms.back()["num"].asString());
        EXPECT_EQ("1", forms.back()["listOrderType"].asString());
        EXPECT_EQ(c.realNameType, forms.back()["realNameType"].asString());
    }
    EXPECT_EQ(2u, FormsTo(kListEntrustPath).size());
    EXPECT_TRUE(Entrusts().empty());
}

TEST_F(OrderPanels, ListingBuyNewCodeClearsTheFormAndProposesNoPrice)
{
    OpenInChart(L"100001");
    ListingBuyPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.funds > 0; }));

    pickedCode = L"100003";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_CODE, L"1000");
    // The form is emptied within the change of code, before any data of the new one has come. No
    // figure of the old code stays on view meanwhile.
    EXPECT_EQ(L"--", Text(panel, IDC_ORDER_PRICE));
    EXPECT_EQ(L"--", Text(panel, IDC_BUY_FUNDS));
    EXPECT_EQ(0, panel.quantityLimit);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17; }));
    EXPECT_EQ(L"--", Text(panel, IDC_ORDER_PRICE)) << "no default price while the box is not blank";

    // The "--" does not read as a price: the submission ends with the beep.
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"1");
    Click(panel, IDC_BUY_SUBMIT);
    PumpUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(FormsTo(kListEntrustPath).empty());

    // A blank price box gets the default price at the next refresh, once the
    // user has left it (the refused "--" put the focus there).
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_PRICE, L"  ");
    panel.Refresh();
    EXPECT_EQ(L"  ", Text(panel, IDC_ORDER_PRICE)) << "no price proposed while the user is in the box";
    ::SetFocus(::GetDlgItem(panel.m_hWnd, IDC_ORDER_QUANTITY));
    // The same call as before the change of focus, now with the focus in the quantity box. Only
    // the focus has changed, so it alone decides whether the price is proposed.
    panel.Refresh();
    EXPECT_EQ(MoneyText(model_.currentCommodity.orderBook.price[0]), Text(panel, IDC_ORDER_PRICE));
}

TEST_F(OrderPanels, ListingSellSendsListOrderTypeTwo)
{
    OpenInChart(L"100001");
    ListingSellPanel panel(&window_);
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return PriceItems(panel) == 17 && panel.quantityLimit == 500; }));
    EXPECT_EQ(L"卖出数量", Text(panel, IDC_SELL_QUANTITY_LABEL));
    EXPECT_FALSE(Text(panel, IDC_ORDER_PRICE).empty()) << "a blank price box gets the default price";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_ORDER_QUANTITY, L"10");
    ::CheckDlgButton(panel.m_hWnd, IDC_LISTING_SELL_ANONYMOUS, BST_CHECKED);

    Click(panel, IDC_SELL_SUBMIT);
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(L"下单成功", boxes[0].caption);
    const std::vector<Json::Value> forms = FormsTo(kListEntrustPath);
    ASSERT_EQ(1u, forms.size());
    // A listing sale is type 2, a listing purchase type 1. The second field carries the same
    // anonymity value as on the buy side.
    EXPECT_EQ("2", forms[0]["listOrderType"].asString());
    EXPECT_EQ("2", forms[0]["realNameType"].asString());
    EXPECT_EQ(490, panel.quantityLimit);
    // The next quote reads the holdings cache, which predates the sale.
    panel.OnQuoteUpdated();
    EXPECT_EQ(490, panel.quantityLimit);
    EXPECT_EQ(L"490", Text(panel, IDC_SELL_LIMIT));
}

// Steps run from a thread timer while a modal loop runs; they find the
// dialog themselves and the last one must end it.
class ModalScript : public Testing::TimerScript {
public:
    // No window is handed over, because some steps act on a second dialog that opens over the
    // first. A step that returns false is tried again on a later tick.
    explicit ModalScript(std::vector<Step> steps) : TimerScript(nullptr, std::move(steps), std::chrono::milliseconds(100))
    {
    }
};

// A dialog of this thread with the caption (other test processes may show
// the same dialog on the display).
HWND ThreadDialogCaptioned(const wchar_t* caption)
{
    // Carries the wanted caption into the callback and the window found out of it. The callback
    // must not capture anything, since Windows takes a plain function pointer, so everything
    // passes through the LPARAM.
    struct Search {
        const wchar_t* caption;
        HWND found;
    } search{caption, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(context);
            wchar_t text[64] = {};
            ::GetWindowTextW(window, text, 64);
            // Hidden windows are passed over. The text is cut at 63 characters, so a caption to
            // look for has to be shorter than the buffer.
            if (::IsWindowVisible(window) && std::wcscmp(text, wanted->caption) == 0) {
                wanted->found = window;
                // Returning FALSE ends the enumeration at the first match. Without a match the
                // result stays null, and the script's step can try again later.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Builds a listed order to take. The first text is the order's number, which is sent back as
// listOrderNo, and flag 2 marks a sell order, where listed buy orders have 1.
Core::ListedOrder ListedSellOrder(const wchar_t* number, double price, uint32_t quantity)
{
    Core::ListedOrder order;
    order.text1 = number;
    order.price = price;
    order.quantity = quantity;
    order.flag = 2;
    return order;
}

TEST_F(OrderPanels, TakeConfirmationUnknownCodeIsNotRun)
{
    Dialogs::CTakeOrderConfirmDlg confirm;
    // SetOrders comes before DoModal and decides whether it may be called: for a code the model
    // does not know it shows the error itself and returns false.
    EXPECT_FALSE(confirm.SetOrders(model_, L"999999", {ListedSellOrder(L"GP1", 10, 5)}));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"错误：无效的代码", boxes[0].text);
}

TEST_F(OrderPanels, TakeConfirmationClampsTheQuantityAndSendsTheOrdersNumber)
{
    Dialogs::CTakeOrderConfirmDlg confirm;
    ASSERT_TRUE(confirm.SetOrders(model_, L"100001", {ListedSellOrder(L"GP9", 12.5, 40)}));
    std::wstring amountShown;
    ModalScript script({
        [&] {
            ::SetDlgItemTextW(confirm.m_hWnd, IDC_TAKE_QUANTITY, L"41");
            return true;
        },
        [&] {
            // Checked one tick after 41 was entered for an order of 40 pieces: the box has been
            // brought back to what is listed.
            EXPECT_EQ(L"40", Text(confirm, IDC_TAKE_QUANTITY)) << "at most the listed quantity";
            ::SetDlgItemTextW(confirm.m_hWnd, IDC_TAKE_QUANTITY, L"4");
            // The amount follows the quantity at once: 4 pieces at 12.50 make 50.00.
            amountShown = Text(confirm, IDC_TAKE_AMOUNT);
            ::CheckDlgButton(confirm.m_hWnd, IDC_TAKE_ANONYMOUS, BST_CHECKED);
            ::SendMessageW(confirm.m_hWnd, WM_COMMAND, IDOK, 0);
            return true;
        },
        [] { return false; },  // the reply ends the dialog
    });
    // DoModal returns only when the reply to the take order has come, so the form and the message
    // can be checked directly after it.
    EXPECT_EQ(Dialogs::CTakeOrderConfirmDlg::kTaken, confirm.DoModal(host_));
    EXPECT_EQ(L"50.00", amountShown);
    const std::vector<Json::Value> forms = FormsTo(kDelistEntrustPath);
    ASSERT_EQ(1u, forms.size());
    EXPECT_EQ("GP9", forms[0]["listOrderNo"].asString());
    EXPECT_EQ("4", forms[0]["num"].asString());
    EXPECT_EQ("3", forms[0]["listOrderType"].asString());
    EXPECT_EQ("2", forms[0]["realNameType"].asString());
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"", boxes[0].caption);
}

TEST_F(OrderPanels, EscOnTheTakeConfirmationDropsTheHeldReply)
{
    Dialogs::CTakeOrderConfirmDlg confirm;
    ASSERT_TRUE(confirm.SetOrders(model_, L"100001", {ListedSellOrder(L"GP9", 12.5, 40)}));
    // With the reply held back, the dialog is certain to be waiting for it when Esc arrives.
    Hold(kDelistEntrustPath, "take");
    ModalScript script({
        [&] {
            ::SendMessageW(confirm.m_hWnd, WM_COMMAND, IDOK, 0);
            return true;
        },
        [&] { return RequestsTo(kDelistEntrustPath) == 1; },
        [&] {
            ::SendMessageW(confirm.m_hWnd, WM_COMMAND, IDCANCEL, 0);  // Esc
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, confirm.DoModal(host_));
    web_.Release("take");
    // The reply is released only after the dialog has ended, and is then given time to arrive. It
    // must bring neither a message nor a second request.
    PumpUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(1, RequestsTo(kDelistEntrustPath));
}


TEST_F(OrderPanels, TakeOrderListTakesTheOrderShownWhileTheNextPageIsLate)
{
    // Kind 1 lists the sell orders of the code, kind 2 the buy orders.
    Dialogs::CTakeOrderDlg list(model_, L"100001", 1);
    std::wstring caption;
    Core::ListedOrder chosen;
    ModalScript script({
        [&] { return list.shownOrders.size() == 20; },
        [&] {
            wchar_t text[64] = {};
            ::GetWindowTextW(list.m_hWnd, text, 64);
            caption = text;
            // As long as no row is selected there is nothing to take, and the OK button stays
            // disabled.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(list.m_hWnd, IDOK)));
            Json::Value quiet;
            // The exchange stops answering from here on, so the next page never comes and the list
            // stays in the state between two pages.
            quiet["answer"] = false;
            market_.Control("config", quiet);
            ::SendMessageW(list.m_hWnd, WM_COMMAND, IDC_TAKE_LIST_NEXT, 0);
            // The offset moves on by one page of 20 as soon as the page is asked for, not when it
            // arrives.
            EXPECT_EQ(20, list.offset);
            EXPECT_TRUE(model_.listedOrders.orders.empty()) << "the model's page was cleared for the next one";
            list.grid.grid.SelectRow(3);
            // The order has to come from the list's own copy of the rows on view. The model's page
            // is already empty, and index 3 there would point to nothing.
            chosen = list.shownOrders[3];
            ::PostMessageW(list.m_hWnd, WM_COMMAND, IDOK, 0);
            // The IDOK above is posted, not sent. It opens the confirmation in a modal loop of its
            // own, and a sent message would return only after that loop had ended, with this step
            // still running.
            return true;
        },
        [&] {
            // The confirmation may not be open yet on this tick. The step then reports that it is
            // not finished and looks again later.
            HWND confirm = ThreadDialogCaptioned(L"摘牌");
            if (confirm == nullptr)
                return false;
            ::SendMessageW(confirm, WM_COMMAND, IDOK, 0);
            return true;
        },
        [] { return false; },  // the reply ends the confirmation and the list
    });
    EXPECT_EQ(IDOK, list.DoModal(host_));
    EXPECT_EQ(L"卖出摘牌", caption);
    const std::vector<Json::Value> forms = FormsTo(kDelistEntrustPath);
    ASSERT_EQ(1u, forms.size());
    // Number and quantity are those of the row chosen. No quantity was entered, so the
    // confirmation offers the whole order by default.
    EXPECT_EQ(pando::Utility::WideToUtf8(chosen.text1), forms[0]["listOrderNo"].asString());
    EXPECT_EQ(std::to_string(chosen.quantity), forms[0]["num"].asString());
    EXPECT_EQ("3", forms[0]["listOrderType"].asString()) << "a listed sell order";
    EXPECT_EQ(1u, boxes.size()) << "the server's answer";
}

// A page of listed orders fills the grid with redraw off: one layout and
// one paint whatever the frame holds.
TEST_F(OrderPanels, TakeOrderListFillsItsPageWithRedrawOff)
{
    Dialogs::CTakeOrderDlg list(model_, L"100001", 1);
    // The grid's window exists only while the dialog runs, so the watch is created in a step and
    // not up front.
    std::unique_ptr<Testing::RedrawWatch> watch;
    ModalScript script({
        [&] { return list.shownOrders.size() == 20; },
        [&] {
            watch = std::make_unique<Testing::RedrawWatch>(list.grid.m_hWnd,
                                                           [&] { return list.grid.grid.GetRowCount(); });
            ::SendMessageW(list.m_hWnd, WM_COMMAND, IDC_TAKE_LIST_NEXT, 0);
            return true;
        },
        [&] { return list.shownOrders.size() == 5; },  // the last page of the stand-in's 25
        [&] {
            EXPECT_TRUE(watch->FilledWithRedrawOff(5));
            EXPECT_TRUE(list.grid.redraw);
            // The watch is removed while the grid's window is still there, before the dialog is
            // cancelled in the next line.
            watch.reset();
            ::SendMessageW(list.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, list.DoModal(host_));
}

TEST_F(OrderPanels, TakeOrderListWithoutARowAsksForOne)
{
    // The command is sent directly although no row is selected. The dialog has to check for
    // itself, show its message and stay open, so that the cancel after it decides the result.
    Dialogs::CTakeOrderDlg list(model_, L"100001", 2);
    ModalScript script({
        [&] { return list.shownOrders.size() == 20; },
        [&] {
            ::SendMessageW(list.m_hWnd, WM_COMMAND, IDOK, 0);
            ::SendMessageW(list.m_hWnd, WM_COMMAND, IDCANCEL, 0);
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, list.DoModal(host_));
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"请选择需要摘牌的订单", boxes[0].text);
    EXPECT_EQ(1, list.shownOrders.front().flag) << "kind 2 lists the listed buy orders";
}


// Fills in the receiver. Address and name are the same in each call, so an empty phone number is
// the only thing that can hold back an application.
void FillReceiver(HWND dialog, const wchar_t* phone)
{
    ::SetDlgItemTextW(dialog, IDC_TIPS_ADDRESS, L"北京市东城区一号");
    ::SetDlgItemTextW(dialog, IDC_TIPS_RECEIVER, L"张三");
    ::SetDlgItemTextW(dialog, IDC_TIPS_PHONE, phone);
}

TEST_F(OrderPanels, ReminderApplicationSpendsTheRow)
{
    Dialogs::CTransactionTipsDlg reminder;
    reminder.SetTips(TransactionTips());
    // The first entry is used throughout the test and indexed at the end, so an empty list has to
    // stop it here.
    ASSERT_FALSE(reminder.items.empty()) << "the stand-in account has filled buy deals";
    // Calls the grid's click handler directly with the first row's deliver column, in place of a
    // mouse click on the cell.
    const auto clickDeliver = [&] { reminder.OnClick(&reminder.grid, 0, 0, Dialogs::CTransactionTipsDlg::kDeliverColumn); };
    // The grid filled again after the application: with redraw off, one
    // layout and one paint whatever the reply listed.
    std::unique_ptr<Testing::RedrawWatch> watch;
    ModalScript script({
        [&] {
            FillReceiver(reminder.m_hWnd, L"");
            clickDeliver();
            // Without a phone number the click ends in the first message box and sends nothing.
            EXPECT_EQ(0, RequestsTo(kExtractPath));
            FillReceiver(reminder.m_hWnd, L"13800138000");
            watch = std::make_unique<Testing::RedrawWatch>(reminder.grid.m_hWnd,
                                                           [&] { return reminder.grid.grid.GetRowCount(); });
            // This click brings the second box, the question, and after the reply the third, the
            // result. The next step waits for exactly these three.
            clickDeliver();
            return true;
        },
        [&] { return boxes.size() == 3; },
        [&] {
            EXPECT_TRUE(watch->FilledWithRedrawOff(static_cast<int>(reminder.items.size())));
            watch.reset();
            EXPECT_EQ(0, reminder.deliverable[0]);
            // Another click on the row must not ask again: the number of boxes is still 3 and that
            // of the applications 1 when the dialog has ended.
            clickDeliver();  // the row is spent
            ::SendMessageW(reminder.m_hWnd, WM_COMMAND, IDOK, 0);  // Enter does nothing
            return true;
        },
        [&] {
            // The Close button works again once the application has been answered; it is disabled
            // while one is out.
            EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(reminder.m_hWnd, IDC_TIPS_CLOSE)));
            ::SendMessageW(reminder.m_hWnd, WM_COMMAND, IDC_TIPS_CLOSE, 0);
            return true;
        },
    });
    EXPECT_EQ(IDOK, reminder.DoModal(host_));
    ASSERT_EQ(3u, boxes.size());
    EXPECT_EQ(L"请填写联系电话", boxes[0].text);
    EXPECT_EQ(L"是否确定交割选中仓单？", boxes[1].text);
    EXPECT_EQ(L"确认", boxes[1].caption);
    EXPECT_EQ(L"交割申请提交成功", boxes[2].text);
    const std::vector<Json::Value> forms = FormsTo(kExtractPath);
    ASSERT_EQ(1u, forms.size());
    EXPECT_EQ(pando::Utility::WideToUtf8(reminder.items[0].transactionNo), forms[0]["transactionNo"].asString());
    EXPECT_EQ(std::to_string(reminder.items[0].number), forms[0]["num"].asString());
}

TEST_F(OrderPanels, EscOnTheReminderDropsTheHeldApplication)
{
    Dialogs::CTransactionTipsDlg reminder;
    reminder.SetTips(TransactionTips());
    ASSERT_FALSE(reminder.items.empty());
    Hold(kExtractPath, "extract");
    ModalScript script({
        [&] {
            FillReceiver(reminder.m_hWnd, L"13800138000");
            reminder.OnClick(&reminder.grid, 0, 0, Dialogs::CTransactionTipsDlg::kDeliverColumn);
            // The Close button is disabled within the click, as soon as the application is on its
            // way. Esc still ends the dialog, as the last step shows.
            EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(reminder.m_hWnd, IDC_TIPS_CLOSE)));
            return true;
        },
        [&] { return RequestsTo(kExtractPath) == 1; },
        [&] {
            ::SendMessageW(reminder.m_hWnd, WM_COMMAND, IDCANCEL, 0);  // Esc
            return true;
        },
    });
    EXPECT_EQ(IDCANCEL, reminder.DoModal(host_));
    web_.Release("extract");
    PumpUntil([] { return false; }, std::chrono::milliseconds(1500));
    // The question was shown before the application was sent. A second box would mean that the
    // late reply had still reached the closed dialog.
    ASSERT_EQ(1u, boxes.size()) << "only the question";
    EXPECT_EQ(1, RequestsTo(kExtractPath));
}


}  // namespace
}  // namespace Views::Trade
