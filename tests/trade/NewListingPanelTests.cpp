// The pre-purchase, allotment and delivery panels in process, as children of
// a test window, with the web service client talking to the stand-in web
// service and the market-data model connected to the stand-in exchange (the
// code picker lists its master list). Message boxes and the picker go
// through the window layer's seams.

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "foundation/TextConversion.h"
#include "networking/ResultCodes.h"
#include "networking/RestApi.h"
#include "tests/trade/StandinsTestHost.h"
#include "trade/dialogs/CQueryCommodityDlg.h"
#include "trade/panels/CTradeAffirmPanel.h"
#include "trade/panels/CTradeDeliveryPanel.h"
#include "trade/panels/CTradePurchaseApplyPanel.h"
#include "trade/panels/OrderPanelOwner.h"
#include "windowlayer/MessageBoxes.h"
#include "windowlayer/ModalRuns.h"

namespace Views::Trade {
namespace {

using Model = Core::ClientCore<Core::NullMarketDataObserver>;
using pando::Utility::Utf8ToWide;
using Testing::Click;
using Testing::ComboItems;
using Testing::Enabled;
using Testing::HoldThenReply;
using Testing::ListOf;
using Testing::Text;
constexpr const char* kOffers = "/api/common/v1/purchase/canPurchaseApplyList.html";
constexpr const char* kApply = "/api/common/v1/purchase/apply.html";
constexpr const char* kFunds = "/api/common/v1/account/cash.html";
constexpr const char* kAffirmList = "/api/common/v1/twoLevelRation/getAffirmList.html";
constexpr const char* kAffirm = "/api/common/v1/twoLevelRation/doAffirm.html";
constexpr const char* kGiveUp = "/api/common/v1/twoLevelRation/doAffirmCancel.html";
constexpr const char* kStocks = "/api/common/v1/account/stocks.html";
constexpr const char* kExtract = "/api/common/v1/extract/apply.html";
constexpr const char* kExtractList = "/api/common/v1/extract/applyList.html";
constexpr const char* kAddresses = "/api/common/v1/extract/addressList.html";

// The owner the delivery panel is built with. It hands out the fixture's market model and ignores
// requests to show a commodity. It keeps a reference, so the model must outlive it; the fixture's
// model sits in the base class and is therefore built first and destroyed last.
class FakeTradeWindow : public OrderPanelOwner {
public:
    explicit FakeTradeWindow(Model& model) : model_(model) {}
    Core::MarketDataModel* MarketModel() override { return &model_; }
    void ShowCommodity(const std::wstring&) override {}

private:
    Model& model_;
};

class NewListingPanels : public Testing::StandinsTestHost {
protected:
    NewListingPanels()
        : StandinsTestHost(1200, 420, Hours::Any),
          modalRuns_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              // Dialogs other than the picker are cancelled and not counted. The check also has to
              // come before the cast below, which holds only for the picker's template.
              if (request.templateId != IDD_QUERY_COMMODITY)
                  return IDCANCEL;
              // Counted before the outcome is decided, so a cancelled picker counts as a run too.
              ++pickerRuns;
              if (pickedCode.empty())
                  return IDCANCEL;
              // The panel reads the pick from the dialog object after IDOK, so the result is put
              // there without a window ever being shown.
              static_cast<Dialogs::CQueryCommodityDlg*>(request.dialog)->resultText = pickedCode;
              return IDOK;
          }),
          window_(model_)
    {
    }

    // Both conditions are needed. An empty pending list alone is also true before anything was
    // sent, and a recorded form alone does not mean that its reply was delivered. The count is the
    // total for the path since the test began, not the number of new requests.
    bool PumpUntilAnswered(const char* path, std::size_t count)
    {
        return PumpUntil([&] { return client_.pendingRequests.empty() && FormsTo(path).size() >= count; });
    }

    // True at once when nothing is out, so a test first makes sure that the request it means has
    // been sent.
    bool PumpUntilIdle()
    {
        return PumpUntil([&] { return client_.pendingRequests.empty(); });
    }

    // Keeps messages and replies flowing for a fixed time. Tests use it before checking that
    // something was not sent, since a check made at once would pass before a wrong request could
    // show up. The condition is the time itself, so the result of PumpUntil is not needed.
    void PumpFor(std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
    }

    // Tests here pass 0x9999 for answers the panel is to accept and 9001 for those it is to treat
    // as failed. The default of times suits paths a panel may ask repeatedly; passing 1 scripts a
    // single answer, so two such calls line up two different answers.
    void Reply(const char* path, int code, const std::string& message, const Json::Value& data, int times = -1)
    {
        Testing::ScriptReply(web_, path, code, message, data, times);
    }

    // Shows a panel in the order the tests rely on: created, sized, refreshed, then shown. The
    // assertion inside ends only this function, not the test that called it.
    template <class Panel>
    void Open(Panel& panel)
    {
        ASSERT_NE(nullptr, panel.Create(host_));
        ::SetWindowPos(panel.m_hWnd, nullptr, 0, 0, 1150, 400, SWP_NOZORDER);
        // Refreshed while still hidden. The allotment panel asks nothing in that state, so its
        // first list request comes from Show and the tests can count on exactly one.
        panel.Refresh();
        panel.Show(SW_SHOW);
    }

    // A press of the button as the user makes it: a disabled button takes
    // no mouse input.
    static void Press(HWND panel, int id)
    {
        if (Enabled(panel, id))
            Click(panel, id);
    }

    static void Choose(HWND panel, int comboId, const std::wstring& text)
    {
        // CB_SELECTSTRING does not notify the parent, so the CBN_SELCHANGE a user's choice would
        // cause is sent by hand; without it the panel would not fill its fields. The message also
        // matches by beginning: it takes the first row that starts with the text, so it cannot
        // tell a code from a longer one starting with it.
        HWND combo = ::GetDlgItem(panel, comboId);
        ::SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageW(panel, WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    }

    static std::string TimeText(std::time_t when)
    {
        // localtime returns a buffer shared by later calls, so the text is formatted from it right
        // away. The times are local ones.
        const std::tm* local = std::localtime(&when);
        char text[32] = {};
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
        return text;
    }

    // The application period starts daysToStart days from now and lasts three days: -1 is open
    // now, 2 is yet to open, and -10 closed a week ago. A numMin or numMax of 0 means no bound.
    static Json::Value Offer(const std::string& code, double price, int numMin, int numMax, int daysToStart,
                             int releaseId)
    {
        const std::time_t now = std::time(nullptr);
        Json::Value offer;
        offer["collectionCode"] = code;
        offer["collectionQuoteName"] = "藏品" + code;
        offer["purchaseStartTime"] = TimeText(now + daysToStart * 86400);
        offer["purchaseEndTime"] = TimeText(now + (daysToStart + 3) * 86400);
        offer["purchaseNumMin"] = numMin;
        offer["purchaseNumMax"] = numMax;
        offer["purchasePrice"] = price;
        offer["purchaseType"] = 1;
        offer["releaseSetId"] = releaseId;
        // A percentage: 100 pieces at 10.00 cost 1000.00 plus a fee of 5.00.
        offer["purchaseFeeRatio"] = 0.5;
        return offer;
    }

    // Nothing is locked, so the available, total and cashable amounts are the same figure.
    static Json::Value FundsData(double available)
    {
        Json::Value funds;
        funds["availableAmount"] = available;
        funds["totalAmount"] = available;
        funds["exchangeAmount"] = 0;
        funds["lockAmount"] = 0;
        funds["cashableAmount"] = available;
        return funds;
    }

    void Funds(double available) { Reply(kFunds, 0x9999, "", FundsData(available)); }

    // The handler reads pickerRuns and pickedCode, which are initialised after it. That works
    // because it is called only when a panel opens a dialog, and by then the fixture is complete.
    ATL::ScopedModalRunHandler modalRuns_;
    FakeTradeWindow window_;
    int pickerRuns = 0;
    std::wstring pickedCode;
};

// ---- pre-purchase

TEST_F(NewListingPanels, PurchaseListOffersOpenGoodsAndShowsTheirMaximum)
{
    // The goods are sent out of code order: one free of charge, one without a cap, one yet to open
    // and one capped at 50. The grid keeps the order of the reply, so rows 1 and 2 below are
    // 100201 and 100204.
    Reply(kOffers, 0x9999, "",
          ListOf({Offer("100203", 0.0, 0, 0, -1, 4003), Offer("100201", 10.0, 0, 0, -1, 4001),
                  Offer("100204", 10.0, 1, 100, 2, 4004), Offer("100202", 10.0, 1, 50, -1, 4002)}));
    Funds(1000.0);
    CTradePurchaseApplyPanel panel;
    Open(panel);
    // The offers and the funds are separate requests that can be answered in either order, and the
    // maximum needs both.
    ASSERT_TRUE(PumpUntil([&] { return panel.grid.grid.GetRowCount() == 4 && panel.funds > 0; }));
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_FUNDS), L"1000.00");
    EXPECT_EQ(ComboItems(panel.m_hWnd, IDC_PURCHASE_CODE),
              (std::vector<std::wstring>{L"100201", L"100202", L"100203"}));  // not the one yet to open
    EXPECT_EQ(panel.grid.GetCellValue(1, 5), ATL::CComVariant(L"不限"));
    EXPECT_EQ(panel.grid.GetCellValue(2, 7), ATL::CComVariant(L"未开始"));

    struct Case {
        const wchar_t* code;
        const wchar_t* maximum;
        const wchar_t* price;
    };
    // The maximum is the smaller of the cap and what the funds can pay for, fee included. For
    // 100201 that is 1000.00 / 10.05 = 99.5, cut to 99; for 100202 the cap of 50 is lower. A price
    // of 0 gives nothing to divide by, so 100203 shows "--".
    for (const Case& c : {Case{L"100201", L"99", L"10.00"}, Case{L"100202", L"50", L"10.00"},
                          Case{L"100203", L"--", L"0.00"}}) {
        Choose(panel.m_hWnd, IDC_PURCHASE_CODE, c.code);
        EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_MAXIMUM), c.maximum) << c.code;
        EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_PRICE), c.price) << c.code;
        EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_NAME), std::wstring(L"藏品") + c.code);
    }

    // A double click on a good yet to open shows it.
    panel.OnDblClick(&panel.grid, panel.grid.GetControlId(), 2);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_NAME), L"藏品100204");
    // The cap of 100 is just above the 99 the funds can pay for, so here the funds decide.
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_MAXIMUM), L"99");
}

// A double click on a good not open for application (yet to open, or closed)
// shows that good and leaves nothing chosen: "预购" refuses, and never sends
// the good chosen before under the figures of the one shown.
TEST_F(NewListingPanels, PurchaseDoubleClickOnAGoodNotOpenLeavesNothingToSend)
{
    // Row 0 is open, row 1 opens in two days, and row 2 closed seven days ago.
    Reply(kOffers, 0x9999, "",
          ListOf({Offer("100201", 10.0, 1, 500, -1, 4001), Offer("100204", 20.0, 1, 100, 2, 4004),
                  Offer("100205", 30.0, 1, 100, -10, 4005)}));
    Funds(1000.0);
    Reply(kApply, 0x9999, "申购成功", Json::Value());
    CTradePurchaseApplyPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return panel.grid.grid.GetRowCount() == 3 && panel.funds > 0; }));
    ASSERT_EQ(ComboItems(panel.m_hWnd, IDC_PURCHASE_CODE), std::vector<std::wstring>{L"100201"});
    const HWND box = ::GetDlgItem(panel.m_hWnd, IDC_PURCHASE_CODE);
    for (const int row : {1, 2}) {
        SCOPED_TRACE(panel.grid.GetCellValue(row, 7).bstrVal);
        // Each round starts by choosing the open good again, so that there is an earlier choice
        // for the double click to drop.
        boxes.clear();
        Choose(panel.m_hWnd, IDC_PURCHASE_CODE, L"100201");
        ASSERT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_NAME), L"藏品100201");
        panel.OnDblClick(&panel.grid, panel.grid.GetControlId(), row);
        const ATL::CComVariant code = panel.grid.GetRowItemValue(row);
        EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_NAME), std::wstring(L"藏品") + code.bstrVal);
        // CB_ERR means that the box has no selected row.
        EXPECT_EQ(::SendMessageW(box, CB_GETCURSEL, 0, 0), CB_ERR);
        ::SetDlgItemTextW(panel.m_hWnd, IDC_PURCHASE_QUANTITY, L"10");
        // Ten pieces are within both goods' bounds and cost at most 301.50 of the 1000.00, so the
        // missing choice is the only reason left to refuse.
        Press(panel.m_hWnd, IDOK);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"请选择要申购的藏品");
    }
    // Gives an application sent by mistake time to arrive before the record is checked.
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kApply).empty());
}

// Codes as long as the reader keeps, two of them alike but for their last
// unit and a third the others start with: each row sends its own good's code
// whole, and a double click on a good finds its row by that code. A code past
// the reader's bound never reaches the box.
TEST_F(NewListingPanels, PurchaseRowsSendTheirWholeCodes)
{
    // The lengths are 1000, 1000, 999 and 1001 units. The first two differ only at the last unit,
    // and the third is the beginning of both, so a code cut short or matched by its beginning
    // would send the wrong good. The grid count of 3 below shows that the fourth was dropped.
    const std::string first = std::string(999, '7') + "1";
    const std::string second = std::string(999, '7') + "2";
    const std::string third = std::string(999, '7');
    const std::string pastTheBound = std::string(1000, '7') + "3";
    Reply(kOffers, 0x9999, "",
          ListOf({Offer(second, 10.0, 1, 50, -1, 5002), Offer(pastTheBound, 10.0, 1, 50, -1, 5004),
                  Offer(first, 10.0, 1, 50, -1, 5001), Offer(third, 10.0, 1, 50, -1, 5003)}));
    Funds(1000.0);
    Reply(kApply, 0x9999, "申购成功", Json::Value());
    CTradePurchaseApplyPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return panel.grid.grid.GetRowCount() == 3 && panel.funds > 0; }));
    // A multiset leaves the order of the box open but still notices a code that appears twice or
    // is missing.
    std::multiset<std::string> shown;
    for (const std::wstring& row : ComboItems(panel.m_hWnd, IDC_PURCHASE_CODE))
        shown.insert(pando::Utility::WideToUtf8(row));
    EXPECT_EQ(shown, (std::multiset<std::string>{first, second, third}));

    const HWND box = ::GetDlgItem(panel.m_hWnd, IDC_PURCHASE_CODE);
    // Applies for one piece of whatever is chosen and returns the code that was sent. The form
    // count is taken before the press, so an earlier application cannot be mistaken for this one.
    // If nothing goes out, the marker text makes the caller's comparison fail with a readable
    // value.
    const auto apply = [&]() -> std::string {
        const std::size_t sent = FormsTo(kApply).size();
        ::SetDlgItemTextW(panel.m_hWnd, IDC_PURCHASE_QUANTITY, L"1");
        Press(panel.m_hWnd, IDOK);
        if (!PumpUntilAnswered(kApply, sent + 1))
            return "(nothing sent)";
        return FormsTo(kApply).back()["collectionCode"].asString();
    };
    std::multiset<std::string> sent;
    // Rows are chosen by index, because choosing by text would stop at the first row beginning
    // with the 999-unit code. CB_SETCURSEL sends no notice to the parent either, so the selection
    // change follows by hand.
    for (WPARAM row = 0; row < 3; ++row) {
        ::SendMessageW(box, CB_SETCURSEL, row, 0);
        ::SendMessageW(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_PURCHASE_CODE, CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box));
        sent.insert(apply());
    }
    EXPECT_EQ(sent, (std::multiset<std::string>{first, second, third}));

    for (int row = 0; row < 3; ++row) {
        ATL::CComVariant value = panel.grid.GetRowItemValue(row);
        // bstrVal may be read only when the variant holds a string, so the type is asserted first.
        ASSERT_EQ(value.vt, VT_BSTR);
        const std::string code = pando::Utility::WideToUtf8(value.bstrVal);
        panel.OnDblClick(&panel.grid, panel.grid.GetControlId(), row);
        EXPECT_EQ(apply(), code) << "double-clicked row " << row;
    }
}

// The quantity's up-down sits beside its edit, as the template places it:
// it does not take its width out of the edit.
TEST_F(NewListingPanels, PurchaseQuantityKeepsItsTemplateWidth)
{
    CTradePurchaseApplyPanel panel;
    Open(panel);
    HWND spin = ::GetDlgItem(panel.m_hWnd, IDC_PURCHASE_SPIN);
    HWND edit = ::GetDlgItem(panel.m_hWnd, IDC_PURCHASE_QUANTITY);
    // With UDS_ALIGNRIGHT the up-down would place itself inside its buddy's right edge and narrow
    // the edit. The buddy link is checked separately below, because the two must still work
    // together.
    EXPECT_EQ(::GetWindowLongW(spin, GWL_STYLE) & UDS_ALIGNRIGHT, 0);
    EXPECT_EQ(reinterpret_cast<HWND>(::SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
    // The edit's place in dialog units, 70 wide. MapDialogRect turns it into pixels for the
    // panel's font. Only widths are compared, since the window rectangle is in screen coordinates.
    RECT templateRect{62, 114, 62 + 70, 114 + 14};
    ::MapDialogRect(panel.m_hWnd, &templateRect);
    RECT shown{};
    ::GetWindowRect(edit, &shown);
    EXPECT_EQ(shown.right - shown.left, templateRect.right - templateRect.left);
}

TEST_F(NewListingPanels, PurchaseChecksRefuseOrSendTheQuantity)
{
    Reply(kOffers, 0x9999, "",
          ListOf({Offer("100201", 10.0, 0, 0, -1, 4001), Offer("100202", 10.0, 1, 50, -1, 4002)}));
    Funds(1000.0);
    Reply(kApply, 0x9999, "申购成功", Json::Value());
    CTradePurchaseApplyPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return panel.grid.grid.GetRowCount() == 2 && panel.funds > 0; }));

    struct Case {
        const wchar_t* code;  // null: nothing chosen
        const wchar_t* quantity;
        const wchar_t* refusal;  // null: sent
    };
    // The cases run in order on one panel. The one without a choice must come first, because a
    // later case would inherit the good chosen before it. Sixty pieces of 100202 would cost
    // 603.00, which the funds cover, so it is the cap that refuses them. 100201 has no cap, so its
    // 100 pieces get as far as the funds check.
    const std::vector<Case> cases = {
        {nullptr, L"5", L"请选择要申购的藏品"},
        {L"100202", L"60", L"请填写有效的申购数量"},  // over the cap of 50
        {L"100202", L"0", L"请填写有效的申购数量"},
        {L"100201", L"100", L"账户余额不足"},  // 1005.00 of 1000.00
        {L"100201", L"0", nullptr},            // bounds 0: a quantity of 0 goes out
        {L"100202", L"50", nullptr},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        boxes.clear();
        if (c.code != nullptr)
            Choose(panel.m_hWnd, IDC_PURCHASE_CODE, c.code);
        ::SetDlgItemTextW(panel.m_hWnd, IDC_PURCHASE_QUANTITY, c.quantity);
        Press(panel.m_hWnd, IDOK);
        // A refusal is shown during the press itself, so there is no reply to wait for.
        if (c.refusal != nullptr) {
            ASSERT_EQ(boxes.size(), 1u) << c.quantity;
            EXPECT_EQ(boxes[0].text, c.refusal);
            EXPECT_EQ(boxes[0].caption, L"");
            continue;
        }
        ++sent;
        // The count grows with each accepted case, so the last form is the one just sent.
        ASSERT_TRUE(PumpUntilAnswered(kApply, sent));
        const Json::Value form = FormsTo(kApply).back();
        EXPECT_EQ(Utf8ToWide(form["collectionCode"].asString()), c.code);
        EXPECT_EQ(Utf8ToWide(form["num"].asString()), c.quantity);
        EXPECT_EQ(form["purchaseType"].asString(), "1");
        EXPECT_EQ(form["releaseId"].asString(), c.code == std::wstring(L"100201") ? "4001" : "4002");
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, L"申购成功");
    }
    // Two forms in all: none of the four refused cases sent anything.
    EXPECT_EQ(FormsTo(kApply).size(), 2u);
}

// Another account: until its funds arrive the funds read "0.00", and "预购"
// reads the form whole (an empty funds label stopped the reading before the
// quantity, and the stored quantity went out).
TEST_F(NewListingPanels, AfterAnAccountChangeTheFundsReadZeroUntilTheirReply)
{
    const Json::Value offers = ListOf({Offer("100201", 10.0, 0, 0, -1, 4001)});
    Reply(kOffers, 0x9999, "", offers);
    Funds(1000.0);
    Reply(kApply, 0x9999, "申购成功", Json::Value());
    CTradePurchaseApplyPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return panel.grid.grid.GetRowCount() == 1 && panel.funds > 0; }));
    Choose(panel.m_hWnd, IDC_PURCHASE_CODE, L"100201");
    ASSERT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_MAXIMUM), L"99");
    // The later waits compare with these counts rather than fixed numbers, since the panel's timer
    // may already have asked for the funds more than once.
    const std::size_t offersAsked = FormsTo(kOffers).size();
    const std::size_t fundsAsked = FormsTo(kFunds).size();
    HoldThenReply(web_, kOffers, "offers", 0x9999, offers);
    HoldThenReply(web_, kFunds, "funds", 0x9999, FundsData(1000.0));

    // As the trade window changes the account: what the previous one asked
    // (the panel's own timer may have asked its funds again) is withdrawn.
    panel.LeaveAccount();
    panel.OnAccountChanged();
    ASSERT_TRUE(PumpUntil([&] {
        return FormsTo(kOffers).size() > offersAsked && FormsTo(kFunds).size() > fundsAsked;
    }));
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_FUNDS), L"0.00");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PURCHASE_QUANTITY, L"10");
    // The good is still chosen, so with funds of 0.00 the ten pieces fail at the funds check. The
    // stored quantity of 10 shows that the form was read past the funds label to the quantity.
    Press(panel.m_hWnd, IDOK);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"账户余额不足");
    EXPECT_EQ(panel.quantity, 10);

    // Only now do the held replies arrive. The funds come back, and the refused application must
    // not go out after all.
    web_.Release("offers");
    web_.Release("funds");
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_FUNDS), L"1000.00");
    EXPECT_TRUE(FormsTo(kApply).empty());
}

// A quantity typed while the list is out, or before a good is chosen, stays;
// "重填" clears it.
TEST_F(NewListingPanels, ATypedQuantityStaysThroughTheListReplyAndAChoice)
{
    const Json::Value offers = ListOf({Offer("100201", 10.0, 0, 0, -1, 4001)});
    Reply(kOffers, 0x9999, "", offers);
    Funds(1000.0);
    CTradePurchaseApplyPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return panel.grid.grid.GetRowCount() == 1 && panel.funds > 0; }));
    const std::size_t offersAsked = FormsTo(kOffers).size();
    // The second list reply is held back, so the quantity is typed while the request is surely
    // still out.
    HoldThenReply(web_, kOffers, "offers", 0x9999, offers);

    panel.Refresh();
    ASSERT_TRUE(PumpUntil([&] { return FormsTo(kOffers).size() > offersAsked; }));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PURCHASE_QUANTITY, L"12");
    web_.Release("offers");
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_QUANTITY), L"12");

    // Choosing fills in the good's name but must leave the quantity that was typed before.
    Choose(panel.m_hWnd, IDC_PURCHASE_CODE, L"100201");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_NAME), L"藏品100201");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_QUANTITY), L"12");

    Press(panel.m_hWnd, IDCANCEL);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_QUANTITY), L"0");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_PURCHASE_NAME), L"");
}

TEST_F(NewListingPanels, DoubleClickOnApplySendsOneApplication)
{
    CTradePurchaseApplyPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntil([&] { return panel.grid.grid.GetRowCount() == 3 && panel.funds > 0; }));
    Choose(panel.m_hWnd, IDC_PURCHASE_CODE, L"100101");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_PURCHASE_QUANTITY, L"10");
    // The reply is held back so that the second press falls while the first application is still
    // out. The button has to be disabled by the first press itself, not by the reply.
    Hold(kApply, "apply");
    // A double click on a push button is two clicks.
    Press(panel.m_hWnd, IDOK);
    Press(panel.m_hWnd, IDOK);
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDOK));
    ASSERT_TRUE(PumpUntil([&] { return FormsTo(kApply).size() == 1; }));
    // Time for a second application to arrive while the first is still unanswered.
    PumpFor(std::chrono::milliseconds(300));
    web_.Release("apply");
    ASSERT_TRUE(PumpUntilIdle());
    const std::vector<Json::Value> forms = FormsTo(kApply);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]["collectionCode"].asString(), "100101");
    EXPECT_EQ(forms[0]["num"].asString(), "10");
    EXPECT_EQ(forms[0]["releaseId"].asString(), "3001");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"申购成功");
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDOK));
}

// ---- allotments

Json::Value Allotment(int id, const std::string& code)
{
    Json::Value record;
    record["id"] = id;
    record["collectionCode"] = code;
    record["collectionName"] = "藏品" + code;
    record["rationNo"] = "PS0000000" + std::to_string(id);
    // The quantity and the amount grow with the id and agree with the price: id 7 is 70 pieces at
    // 12.50, 875.00 in all.
    record["rationNum"] = 10 * id;
    record["rationPrice"] = 12.5;
    record["rationAmount"] = 125.0 * id;
    record["rationFee"] = 0.25;
    record["rationOperateTime"] = "2026-12-10 10:00:00";
    record["affirmStr"] = "待确认";
    record["isaffirm"] = 0;
    record["status"] = 0;
    return record;
}

TEST_F(NewListingPanels, ConfirmAllOverThreeRowsSendsThreeAndReloadsOnce)
{
    Reply(kAffirmList, 0x9999, "",
          ListOf({Allotment(7, "100006"), Allotment(8, "100007"), Allotment(9, "100008")}));
    // Created by hand instead of through Open, because the test also needs the moment when the
    // panel exists but is hidden.
    CTradeAffirmPanel panel;
    ASSERT_NE(nullptr, panel.Create(host_));
    ::SetWindowPos(panel.m_hWnd, nullptr, 0, 0, 1150, 400, SWP_NOZORDER);
    panel.Refresh();  // hidden: asks nothing
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kAffirmList).empty());
    panel.Show(SW_SHOW);
    ASSERT_TRUE(PumpUntilAnswered(kAffirmList, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 3);
    const Json::Value listForm = FormsTo(kAffirmList)[0];
    EXPECT_EQ(listForm["page"].asString(), "1");
    EXPECT_EQ(listForm["startTime"].asString(), "");

    // The answer the fixture gives to yes/no questions. With No, the question is shown but no
    // confirmation may go out.
    yesNoAnswer = IDNO;
    Press(panel.m_hWnd, IDC_AFFIRM_ALL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"是否确认全部配售商品？");
    EXPECT_EQ(boxes[0].caption, L"");
    // The low four bits of a message box type hold its set of buttons; icon and other flags are
    // masked off.
    EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_YESNO));
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kAffirm).empty());

    boxes.clear();
    yesNoAnswer = IDYES;
    // Holding the replies keeps all three confirmations out at once, so the state of the buttons
    // during the batch can be seen.
    Hold(kAffirm, "affirm");
    Press(panel.m_hWnd, IDC_AFFIRM_ALL);
    ASSERT_TRUE(PumpUntil([&] { return FormsTo(kAffirm).size() == 3; }));
    // Paging is blocked along with the decisions for as long as the batch is out.
    for (const int id : {IDC_AFFIRM_ALL, IDC_AFFIRM_GIVE_UP_ALL, IDC_AFFIRM_ONE, IDC_AFFIRM_GIVE_UP_ONE,
                         IDC_AFFIRM_PREVIOUS, IDC_AFFIRM_NEXT})
        EXPECT_FALSE(Enabled(panel.m_hWnd, id)) << id;
    std::vector<std::string> ids;
    for (const Json::Value& form : FormsTo(kAffirm))
        ids.push_back(form["id"].asString());
    std::sort(ids.begin(), ids.end());  // each on its own worker: any order
    EXPECT_EQ(ids, (std::vector<std::string>{"7", "8", "9"}));
    web_.Release("affirm");
    // The second list request is the reload after the batch. The extra time that follows lets a
    // reload per reply show itself, which would raise the count from 2 to 4.
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && FormsTo(kAffirmList).size() >= 2; }));
    PumpFor(std::chrono::milliseconds(300));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(FormsTo(kAffirmList).size(), 2u);  // one reload after the last reply
    // The one box is the question, as the list was cleared before the second press.
    EXPECT_TRUE(boxes.size() == 1u) << "the batch's replies show nothing";
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_AFFIRM_ALL));
    EXPECT_TRUE(FormsTo(kGiveUp).empty());
}

// A list reply that comes while a "全部确认" batch is out (the panel shown
// again, "刷新") leaves the buttons busy until the batch's last reply: a
// second batch cannot start, and no id goes twice.
TEST_F(NewListingPanels, AListReplyDuringABatchKeepsTheButtonsBusy)
{
    Reply(kAffirmList, 0x9999, "",
          ListOf({Allotment(7, "100006"), Allotment(8, "100007"), Allotment(9, "100008")}));
    CTradeAffirmPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAffirmList, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 3);
    yesNoAnswer = IDYES;
    // The three confirmations stay unanswered while the list is asked again, so the list reply is
    // the one that arrives during the batch.
    Hold(kAffirm, "affirm");
    Press(panel.m_hWnd, IDC_AFFIRM_ALL);
    ASSERT_TRUE(PumpUntil([&] { return FormsTo(kAffirm).size() == 3; }));

    panel.Refresh();
    // Three pending requests with two list forms recorded mean that the second list was already
    // delivered and only the confirmations are still out.
    ASSERT_TRUE(PumpUntil([&] { return FormsTo(kAffirmList).size() == 2 && client_.pendingRequests.size() == 3; }));
    for (const int id : {IDC_AFFIRM_ALL, IDC_AFFIRM_GIVE_UP_ALL, IDC_AFFIRM_ONE, IDC_AFFIRM_GIVE_UP_ONE,
                         IDC_AFFIRM_PREVIOUS, IDC_AFFIRM_NEXT})
        EXPECT_FALSE(Enabled(panel.m_hWnd, id)) << id;
    // The command as anything but the disabled button would send it.
    Click(panel.m_hWnd, IDC_AFFIRM_ALL);
    // A second batch would have added its requests during the click, making six pending.
    EXPECT_EQ(3u, client_.pendingRequests.size()) << "no second batch";

    web_.Release("affirm");
    // Three list requests in all: the opening, the refresh during the batch and the reload after
    // its last reply.
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && FormsTo(kAffirmList).size() >= 3; }));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(3u, FormsTo(kAffirm).size());
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_AFFIRM_ALL));
}

TEST_F(NewListingPanels, SingleDecisionNeedsASelectedRowAndAsksNothing)
{
    CTradeAffirmPanel panel;
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAffirmList, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 1);  // the demo account's pending allotment
    // Without a selected row the press does nothing at all: it sends no request and shows no
    // message.
    Press(panel.m_hWnd, IDC_AFFIRM_GIVE_UP_ONE);  // nothing selected
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kGiveUp).empty());
    EXPECT_TRUE(boxes.empty());

    panel.grid.grid.SelectRow(0);
    Press(panel.m_hWnd, IDC_AFFIRM_GIVE_UP_ONE);
    // A single decision also reloads the list once it is answered, so two list requests are
    // expected.
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && FormsTo(kAffirmList).size() >= 2; }));
    ASSERT_TRUE(PumpUntilIdle());
    ASSERT_EQ(FormsTo(kGiveUp).size(), 1u);
    EXPECT_EQ(FormsTo(kGiveUp)[0]["id"].asString(), "1");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"已放弃配售");
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 0);
}

// ---- delivery

TEST_F(NewListingPanels, PickedCodeAsksTheHoldingsWithoutASecondPicker)
{
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAddresses, 1));
    EXPECT_EQ(ComboItems(panel.m_hWnd, IDC_DELIVERY_PLACES).size(), 3u);
    EXPECT_TRUE(FormsTo(kStocks).empty());

    // Set before the text changes, because the change opens the picker within the same call. The
    // panel then writes the picked code into the box, which is a change as well; the run count
    // staying at 1 shows that its own write opens nothing.
    pickedCode = L"100005";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"1");  // the first character typed
    EXPECT_EQ(pickerRuns, 1);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_CODE), L"100005");
    ASSERT_TRUE(PumpUntilAnswered(kStocks, 1));
    EXPECT_EQ(pickerRuns, 1);

    int held = -1;
    client_.GetStocks([&](int, const std::wstring&, const std::vector<Networking::StockCollectionItem>& items) {
        held = 0;
        for (const auto& item : items)
            if (item.collectionCode == L"100005")
                held = item.availableNumber;
    });
    ASSERT_TRUE(PumpUntil([&] { return held >= 0; }));
    ASSERT_GT(held, 0);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_HOLDING), std::to_wstring(held));

    // The query box takes a picked code too, but asks no holding.
    pickedCode = L"100003";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_QUERY_CODE, L"3");
    EXPECT_EQ(pickerRuns, 2);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_QUERY_CODE), L"100003");
    PumpFor(std::chrono::milliseconds(200));
    // One request came from the picked code and one from the test, so picking in the query box
    // added none.
    EXPECT_EQ(FormsTo(kStocks).size(), 2u);  // the test's own request only

    // A cancelled picker leaves the typed text and asks nothing.
    pickedCode.clear();
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"9");
    // The cancelled picker counts as a run, which proves that the typed text did open it.
    EXPECT_EQ(pickerRuns, 3);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_CODE), L"9");
}

TEST_F(NewListingPanels, DeliveryChecksThenSendsEveryFieldWithThePickersDate)
{
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAddresses, 1));
    pickedCode = L"100005";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"1");
    ASSERT_TRUE(PumpUntilAnswered(kStocks, 1));

    // The date is set through the control's own message and must come back in the form as
    // 2026/12/20.
    SYSTEMTIME date{};
    date.wYear = 2026;
    date.wMonth = 12;
    date.wDay = 20;
    ::SendDlgItemMessageW(panel.m_hWnd, IDC_DELIVERY_DATE, DTM_SETSYSTEMTIME, GDT_VALID,
                          reinterpret_cast<LPARAM>(&date));
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_QUANTITY, L"5");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_ADDRESS, L"北京市朝阳区建国路88号");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_PHONE, L"13800138000");
    // Everything for delivery by mail is filled in except the consignee, so that is what is
    // refused.
    Press(panel.m_hWnd, IDC_DELIVERY_SUBMIT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请填写收货人");

    boxes.clear();
    ::CheckRadioButton(panel.m_hWnd, IDC_DELIVERY_PICK_UP, IDC_DELIVERY_BY_MAIL, IDC_DELIVERY_PICK_UP);
    // CheckRadioButton only moves the mark. The press tells the panel, which then hides the
    // address and shows the pick-up places.
    Press(panel.m_hWnd, IDC_DELIVERY_PICK_UP);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_DELIVERY_ADDRESS)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_DELIVERY_PLACES)));
    // The consignee is still empty, yet the refusal is now about the place: a pick-up does not ask
    // for a consignee, and the application further down goes out without one.
    Press(panel.m_hWnd, IDC_DELIVERY_SUBMIT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请选择提货地点");

    boxes.clear();
    const std::wstring place = ComboItems(panel.m_hWnd, IDC_DELIVERY_PLACES).front();
    Choose(panel.m_hWnd, IDC_DELIVERY_PLACES, place);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_PLACE), place);
    // A code left in the query box: the panel writes it back with its fields
    // after the application, which must open no picker.
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_QUERY_CODE, L"5");
    // One run for the form's box and one for the query box; the count must not rise again during
    // the submission.
    ASSERT_EQ(pickerRuns, 2);
    ASSERT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_QUERY_CODE), L"100005");
    Press(panel.m_hWnd, IDC_DELIVERY_SUBMIT);
    // Disabled while the application is out, so a second press cannot send it twice.
    EXPECT_FALSE(Enabled(panel.m_hWnd, IDC_DELIVERY_SUBMIT));
    // The accepted application is followed by a query of the list, so the wait covers both.
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && !FormsTo(kExtractList).empty(); }));
    const std::vector<Json::Value> forms = FormsTo(kExtract);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0]["collectionCode"].asString(), "100005");
    EXPECT_EQ(forms[0]["num"].asString(), "5");
    EXPECT_EQ(forms[0]["takeDeliveryType"].asString(), "2");
    EXPECT_EQ(Utf8ToWide(forms[0]["receiptPlace"].asString()), place);
    EXPECT_EQ(forms[0]["takeDeliveryDate"].asString(), "2026/12/20");
    // The address typed before the switch to pick-up is still sent, although its box is hidden.
    EXPECT_EQ(Utf8ToWide(forms[0]["takeDeliveryAddress"].asString()), L"北京市朝阳区建国路88号");
    EXPECT_EQ(forms[0]["contractPhone"].asString(), "13800138000");
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"提货申请已提交");
    // Cleared but for the quantity, the holding and the mode; the list queried.
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_CODE), L"");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_ADDRESS), L"");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_QUANTITY), L"5");
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_QUERY_CODE), L"100005");
    EXPECT_EQ(pickerRuns, 2) << "the panel's own writes open no picker";
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(panel.m_hWnd, IDC_DELIVERY_PLACES)));
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_DELIVERY_SUBMIT));
    // The list queried for the code in the query box: the demo account's
    // application and the new one.
    EXPECT_EQ(FormsTo(kExtractList).back()["collectionCode"].asString(), "100005");
    EXPECT_GE(panel.grid.grid.GetRowCount(), 2);
}

// A pick-up place is shown cut to a readable length, and sent whole.
TEST_F(NewListingPanels, ALongPickUpPlaceIsShownCutAndSentWhole)
{
    // 1505 units long, well past the 1000 a row may show.
    const std::string longPlace = "上海市" + std::string(1500, 'x') + "仓库";
    Json::Value shortOne;
    shortOne["address"] = "北京市提货点";
    Json::Value longOne;
    longOne["address"] = longPlace;
    // Scripted for a single answer, which is the one the panel asks for when it opens.
    Reply(kAddresses, 0x9999, "", ListOf({shortOne, longOne}), 1);
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAddresses, 1));
    pickedCode = L"100005";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"1");
    ASSERT_TRUE(PumpUntilAnswered(kStocks, 1));

    const std::vector<std::wstring> rows = ComboItems(panel.m_hWnd, IDC_DELIVERY_PLACES);
    ASSERT_EQ(rows.size(), 2u);
    // The long place is found by its length, so the test does not depend on the order of the rows.
    const auto shown = std::find_if(rows.begin(), rows.end(), [](const std::wstring& row) { return row.size() > 100; });
    ASSERT_NE(shown, rows.end());
    EXPECT_LE(shown->size(), 1000u);
    EXPECT_EQ(shown->back(), L'…');

    ::CheckRadioButton(panel.m_hWnd, IDC_DELIVERY_PICK_UP, IDC_DELIVERY_BY_MAIL, IDC_DELIVERY_PICK_UP);
    Press(panel.m_hWnd, IDC_DELIVERY_PICK_UP);
    // Chosen by the cut text, as that is all the box holds. The panel has to find the whole place
    // again for the form.
    Choose(panel.m_hWnd, IDC_DELIVERY_PLACES, *shown);
    EXPECT_TRUE(ATL::WindowText(::GetDlgItem(panel.m_hWnd, IDC_DELIVERY_PLACE)) == *shown) << "the place shown cut";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_QUANTITY, L"1");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_PHONE, L"13800138000");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CONSIGNEE, L"收货人");
    Press(panel.m_hWnd, IDC_DELIVERY_SUBMIT);
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && !FormsTo(kExtract).empty(); }));
    ASSERT_EQ(FormsTo(kExtract).size(), 1u);
    EXPECT_EQ(FormsTo(kExtract)[0]["receiptPlace"].asString(), longPlace);
}

// "持仓量" is only ever the figure of the code in the box: emptied when
// another code is picked, left empty by a failed reply, and never written by
// a late reply for the code picked before, so "提交" cannot check against
// another code's figure.
class DeliveryHolding : public NewListingPanels {
protected:
    // Both codes are in one reply with different figures, 7 and 3, so the panel has to select by
    // code and the label shows which code it took.
    static Json::Value Holdings()
    {
        Json::Value first;
        first["collectionCode"] = "100005";
        first["availableNumber"] = 7;
        first["number"] = 7;
        Json::Value second;
        second["collectionCode"] = "100003";
        second["availableNumber"] = 3;
        second["number"] = 3;
        return ListOf({first, second});
    }

    // Types one character to open the picker, which answers with the code. It returns without
    // pumping, so the holding request has not been answered yet and the label can still be checked
    // as emptied. pickedCode stays set; a test that wants a cancelled picker afterwards must clear
    // it.
    void Pick(CTradeDeliveryPanel& panel, const std::wstring& code)
    {
        pickedCode = code;
        ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"1");
        ASSERT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_CODE), code);
    }

    static std::wstring Holding(CTradeDeliveryPanel& panel) { return Text(panel.m_hWnd, IDC_DELIVERY_HOLDING); }
};

TEST_F(DeliveryHolding, AFailedReplyLeavesTheFigureEmptyAndSubmitRefuses)
{
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAddresses, 1));
    // The two answers are used in order: the first pick gets the holdings and the second gets the
    // failure.
    Reply(kStocks, 0x9999, "", Holdings(), 1);
    Reply(kStocks, 9001, "查询持仓失败", Json::Value(), 1);
    Pick(panel, L"100005");
    ASSERT_TRUE(PumpUntil([&] { return Holding(panel) == L"7"; }));

    Pick(panel, L"100003");
    EXPECT_EQ(Holding(panel), L"") << "emptied when asked";
    // Waits until the failed reply has been delivered; the label must still be empty then, and so
    // must the stored text.
    ASSERT_TRUE(PumpUntilAnswered(kStocks, 2));
    EXPECT_EQ(Holding(panel), L"");
    EXPECT_EQ(panel.holdingsText, L"");

    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_QUANTITY, L"2");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_ADDRESS, L"北京市朝阳区建国路88号");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_PHONE, L"13800138000");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CONSIGNEE, L"收货人");
    // Two pieces would fit the 7 of the code picked before, so only an empty figure explains the
    // refusal.
    Press(panel.m_hWnd, IDC_DELIVERY_SUBMIT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请填写有效提货数量");
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kExtract).empty());
}

TEST_F(DeliveryHolding, ALateReplyForTheCodePickedBeforeIsIgnored)
{
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAddresses, 1));
    HoldThenReply(web_, kStocks, "first", 0x9999, Holdings());
    Pick(panel, L"100005");
    ASSERT_TRUE(PumpUntil([&] { return FormsTo(kStocks).size() == 1; }));

    Reply(kStocks, 0x9999, "", Holdings(), 1);
    Pick(panel, L"100003");
    ASSERT_TRUE(PumpUntil([&] { return Holding(panel) == L"3"; }));

    // The late reply lists both codes. Handled for the code it was asked for, it would put 7 in
    // the label in place of 3.
    web_.Release("first");
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Holding(panel), L"3");
    EXPECT_EQ(panel.holdingsText, L"3");
}

// A code typed over the picked one, the picker left without a pick: the
// picked code's figure goes at once, a whole code the market knows asks its
// own, and "提交" checks against that code's figure only.
TEST_F(DeliveryHolding, ACodeTypedOverThePickedOneNeverKeepsItsFigure)
{
    struct Case {
        const char* name;
        const wchar_t* typed;
        const wchar_t* holding;  // once the replies are in
        std::size_t asked;       // holdings requests since the pick
    };
    // A request is expected only where the typed text is a whole code of the market's list. The
    // other two must leave the figure empty without asking.
    const Case cases[] = {
        {"part of a code", L"10000", L"", 0},
        {"an unknown code", L"9", L"", 0},
        {"another whole code", L"100003", L"3", 1},
    };
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAddresses, 1));
    Reply(kStocks, 0x9999, "", Holdings());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pick(panel, L"100005");
        ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && Holding(panel) == L"7"; }));
        // Taken once the pick's own request has been answered, so the difference below counts only
        // what the typing caused.
        const std::size_t before = FormsTo(kStocks).size();
        // From here the picker is cancelled, which leaves the typed text in the box.
        pickedCode.clear();
        ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, c.typed);
        ASSERT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_CODE), c.typed);
        // Checked before any message is pumped: the old figure goes with the change of text, not
        // with a reply.
        EXPECT_EQ(Holding(panel), L"") << "at once";
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(Holding(panel), c.holding);
        EXPECT_EQ(FormsTo(kStocks).size() - before, c.asked);
        // Before the next pick: the box left with a code the picker does not open for.
        ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"");
    }

    // 7 of the picked code are not there for the code typed over it.
    Pick(panel, L"100005");
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && Holding(panel) == L"7"; }));
    pickedCode.clear();
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"100003");
    ASSERT_TRUE(PumpUntilIdle());
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_QUANTITY, L"5");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_ADDRESS, L"北京市朝阳区建国路88号");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_PHONE, L"13800138000");
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CONSIGNEE, L"收货人");
    boxes.clear();
    // Five lies between the two holdings: it would pass against the 7 of the picked code and must
    // fail against the 3 of the typed one.
    Press(panel.m_hWnd, IDC_DELIVERY_SUBMIT);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请填写有效提货数量");
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo(kExtract).empty());
}

// The query box's pick is no pick of the form's box: typed there, it opens
// the form's picker, and its own holding is asked, not the form's kept.
TEST_F(DeliveryHolding, TheQueryBoxsCodeTypedIntoTheFormAsksItsOwnHolding)
{
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    ASSERT_TRUE(PumpUntilAnswered(kAddresses, 1));
    Reply(kStocks, 0x9999, "", Holdings());
    Pick(panel, L"100005");
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && Holding(panel) == L"7"; }));
    pickedCode = L"100003";
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_QUERY_CODE, L"3");
    ASSERT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_QUERY_CODE), L"100003");
    // The query box has already used the picker, so the next change is measured from this count.
    const int runs = pickerRuns;
    ::SetDlgItemTextW(panel.m_hWnd, IDC_DELIVERY_CODE, L"100003");
    EXPECT_EQ(pickerRuns, runs + 1);
    EXPECT_EQ(Text(panel.m_hWnd, IDC_DELIVERY_CODE), L"100003");
    // The stored code must follow the box, since the holding is looked up for it.
    EXPECT_EQ(std::wstring(panel.code.GetString()), L"100003");
    // Still without pumping: the 7 of the former code is gone, and the new figure appears only
    // with its reply.
    EXPECT_EQ(Holding(panel), L"");
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(Holding(panel), L"3");
}

TEST_F(NewListingPanels, DeliveryQueryFailureSaysSoAndEmptiesTheGrid)
{
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    Press(panel.m_hWnd, IDC_DELIVERY_QUERY);
    ASSERT_TRUE(PumpUntilAnswered(kExtractList, 1));
    ASSERT_EQ(panel.grid.grid.GetRowCount(), 2);
    EXPECT_TRUE(boxes.empty());

    Reply(kExtractList, 9001, "查询提货申请失败", Json::Value(), 1);
    Press(panel.m_hWnd, IDC_DELIVERY_QUERY);
    ASSERT_TRUE(PumpUntilAnswered(kExtractList, 2));
    // The two rows of the earlier query must not stay under a message saying that the query
    // failed.
    EXPECT_EQ(panel.grid.grid.GetRowCount(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"查询提货申请失败");
    EXPECT_EQ(boxes[0].caption, L"");
    EXPECT_TRUE(Enabled(panel.m_hWnd, IDC_DELIVERY_QUERY));

    // Cancelling: a row first, then the question; No sends nothing.
    boxes.clear();
    // The grid is empty after the failure, so no row can be selected.
    Press(panel.m_hWnd, IDC_DELIVERY_CANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请选择要撤销的订单");
    // Brings the rows back, since a cancellation needs a selected one.
    Press(panel.m_hWnd, IDC_DELIVERY_QUERY);
    ASSERT_TRUE(PumpUntilAnswered(kExtractList, 3));
    panel.grid.grid.SelectRow(0);
    boxes.clear();
    yesNoAnswer = IDNO;
    Press(panel.m_hWnd, IDC_DELIVERY_CANCEL);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"确定要撤销提货订单吗？");
    EXPECT_EQ(boxes[0].caption, L"撤销确认");
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_TRUE(FormsTo("/api/common/v1/extract/applyCancel.html").empty());
}

// "撤销" withdraws the application its question was about: a list that
// comes while the question is up (asked after a "提交" answered meanwhile,
// say) does not turn the selected row into another application.
TEST_F(NewListingPanels, DeliveryWithdrawalCancelsTheApplicationItsQuestionWasAbout)
{
    CTradeDeliveryPanel panel(window_);
    Open(panel);
    Press(panel.m_hWnd, IDC_DELIVERY_QUERY);
    ASSERT_TRUE(PumpUntilAnswered(kExtractList, 1));
    ASSERT_GT(panel.grid.grid.GetRowCount(), 0);
    panel.grid.grid.SelectRow(0);
    ATL::CComVariant asked = panel.grid.GetRowItemValue(0);
    // The row's value is converted to a 32-bit integer so that lVal can be read from here on.
    ASSERT_TRUE(SUCCEEDED(asked.ChangeType(VT_I4)));
    Json::Value newer;
    // A different id for the same row position. If the panel read the row again after the
    // question, it would withdraw this application.
    newer["id"] = static_cast<int>(asked.lVal) + 1000;
    newer["collectionCode"] = "100003";
    newer["applyDate"] = "2026-12-12 10:00:00";
    Json::Value list;
    list["list"].append(newer);
    Reply(kExtractList, 0x9999, "", list, 1);
    // Takes over from the fixture's handler until the end of the test. It answers the question
    // only after a new list has been asked for and delivered, as if the reply had come while the
    // box was open.
    ATL::ScopedMessageBoxHandler listDuringTheQuestion([&](const ATL::MessageBoxRequest& request) {
        boxes.push_back(request);
        if ((request.type & MB_YESNO) != MB_YESNO)
            return IDOK;
        Press(panel.m_hWnd, IDC_DELIVERY_QUERY);
        // The second answer replaces the rows while the panel is still waiting inside its own
        // question.
        EXPECT_TRUE(PumpUntilAnswered(kExtractList, 2)) << "the list under the question";
        return IDYES;
    });
    Press(panel.m_hWnd, IDC_DELIVERY_CANCEL);
    const char* withdrawal = "/api/common/v1/extract/applyCancel.html";
    ASSERT_TRUE(PumpUntilAnswered(withdrawal, 1));
    // The id read before the question must be the one sent, not the one now in the row.
    EXPECT_EQ(FormsTo(withdrawal)[0]["applyId"].asString(), std::to_string(asked.lVal));
}

}  // namespace
}  // namespace Views::Trade
