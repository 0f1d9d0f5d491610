// Every panel of the trade window's registry against the rule of its
// actions: the controls an action locked (an order, a cancel, a decision, a
// submission, a transfer, a change) stay locked until that action's own
// reply, whatever comes between: the panel's query reply, "刷新", the panel
// shown again, an unlock with the same account, another account's login.
// The action's reply is held at the stand-in web service; released, the
// controls are free again. The bank card panel's fields keep what the user
// sent meanwhile. Each panel of the registry has a recipe here or is named
// as one that sends no action, so that a panel added later is not forgotten.
// Every batch (the cancel list's and the allotments') is walked over lists
// that once left it waiting for replies that never came.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "networking/ResultCodes.h"
#include "tests/trade/StandinsTestHost.h"
#include "tests/trade/WebStandinTools.h"
#include "trade/CTradeRootDlg.h"
#include "trade/OrderTextFormat.h"
#include "trade/TradePanelTable.h"
#include "trade/TradeWindowIds.h"
#include "trade/dialogs/CQueryCommodityDlg.h"
#include "trade/dialogs/CShortCutBuyDlg.h"
#include "trade/dialogs/CShortCutSellDlg.h"
#include "trade/panels/AccountPanelIds.h"
#include "trade/panels/CTradeAffirmPanel.h"
#include "trade/panels/CTradeCreditToMallPanel.h"
#include "trade/panels/CTradeDeliveryPanel.h"
#include "trade/panels/CTradeModifyBankCardPanel.h"
#include "trade/panels/CTradeModifyPwdPanel.h"
#include "trade/panels/CTradePurchaseApplyPanel.h"
#include "trade/panels/CTradeQueryTodaysOrderPanel.h"
#include "trade/panels/CTradeRechargeDlg.h"
#include "trade/panels/CTradeResetPwdPanel.h"
#include "trade/panels/CTradeTradeCancelPanel.h"
#include "trade/panels/CTradeTradeInPanel.h"
#include "trade/panels/CTradeTradeInPanel2.h"
#include "trade/panels/CTradeTradeOutPanel.h"
#include "trade/panels/CTradeTradeOutPanel2.h"
#include "trade/panels/CancelPanelIds.h"
#include "trade/panels/NewListingPanelIds.h"
#include "trade/panels/PointsPanelIds.h"
#include "trade/panels/RechargePanelIds.h"
#include "resources/resource.h"
#include "windowlayer/CWindow.h"
#include "windowlayer/ModalRuns.h"

namespace Views::Trade {
namespace {

constexpr wchar_t kDemoAccountW[] = L"13800138000";
constexpr wchar_t kCompleteAccountW[] = L"13700137000";
// The good every order of the walk is for; the demo account holds it.
constexpr wchar_t kOrderCode[] = L"100001";
// What the held action's reply says when released.
constexpr int kActionRefused = 40200;

// What may come while an action is out.
enum class Cause { QueryReply, RefreshButton, ShownAgain, SameAccountUnlock, AccountChange };

constexpr Cause kCauses[] = {Cause::QueryReply, Cause::RefreshButton, Cause::ShownAgain, Cause::SameAccountUnlock,
                             Cause::AccountChange};

const char* NameOf(Cause cause)
{
    switch (cause) {
    case Cause::QueryReply:
        return "the panel's query reply";
    case Cause::RefreshButton:
        return "刷新";
    case Cause::ShownAgain:
        return "shown again";
    case Cause::SameAccountUnlock:
        return "an unlock with the same account";
    case Cause::AccountChange:
        return "another account's login";
    }
    return "?";
}

// The trade window's owner: "登录其他账号" logs the complete account in.
class WalkOwner : public TradeWindowOwner {
public:
    explicit WalkOwner(Core::MarketDataModel& model) : model_(model) {}

    void ShowTradeWindow(bool) override {}
    void CloseDialog(int) override {}
    void DisconnectQuoteServer() override {}
    int RunLoginDialog() override
    {
        if (!logIn)
            return IDCANCEL;
        logIn();
        return dialogResult;
    }
    std::wstring LoginAccount() override { return account; }
    Core::MarketDataModel* MarketData() override { return &model_; }
    void ShowCommodity(const std::wstring&) override {}

    std::wstring account = kDemoAccountW;
    std::function<void()> logIn;
    // What the dialog ends with once logIn ran (IDCANCEL: closed with its
    // login still out).
    int dialogResult = 1;

private:
    Core::MarketDataModel& model_;
};

class ActionWalk;

// How a panel sends an action and what the action locks.
struct ActionRecipe {
    const char* name;
    TradePanelId id;
    // Where the action goes.
    const char* path;
    // Readies the panel (form filled, row selected) once its first replies
    // came, and sends the action.
    std::function<void(ActionWalk&, CTradePanelBase&)> send;
    // The controls the action locks.
    std::vector<int> locked;
    // The panel's query (unset: its Refresh).
    std::function<void(CTradePanelBase&)> query = nullptr;
    // Whether the orders' good is opened in the chart first.
    bool orders = false;
};

void PrintTo(const ActionRecipe& recipe, std::ostream* out)
{
    *out << recipe.name << " (panel " << recipe.id << ")";
}

std::vector<ActionRecipe> Recipes();

// The panels that send no action, or none that locks a control.
const std::map<TradePanelId, const char*> kSendsNoAction = {
    {kPanelFundsHoldings, "queries only"},
    {kPanelTodaysOrders, "its cancel of a row locks nothing"},
    {kPanelTodaysDeals, "queries only"},
    {kPanelHistoryDeals, "queries only"},
    {kPanelHistoryOrders, "queries only"},
    {kPanelFundFlow, "queries only"},
    {kPanelAccountInfo, "its completion is a dialog of its own"},
    {kPanelFriends, "queries only"},
    {kPanelPurchaseQuery, "queries only"},
    {kPanelPurchaseResult, "queries only"},
    {kPanelAffirmQuery, "queries only"},
};

// The trade window of the walks, beside both stand-ins.
class ActionWalkHost : public Testing::StandinsTestHost {
public:
    ActionWalkHost()
        : StandinsTestHost(1200, 420, Hours::Trading),
          owner_(model_),
          runs_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              if (request.templateId == IDD_QUERY_COMMODITY && !pickedCode.empty()) {
                  static_cast<Dialogs::CQueryCommodityDlg*>(request.dialog)->resultText = pickedCode.c_str();
                  return IDOK;
              }
              return IDCANCEL;
          })
    {
    }

    void TearDown() override
    {
        window_.reset();
        StandinsTestHost::TearDown();
    }

    // The demo account's session in a new trade window on the screen with
    // the program's panels, the complete account known to the stand-in.
    void StartAsTheDemoAccount()
    {
        window_.reset();
        web_.Reset();
        Testing::AddCompleteAccount(web_);
        Testing::SignIn(web_, client_);
        // Nothing of an account a previous walk changed to: the demo
        // account's names are those of its first start.
        client_.bussinessAccount.clear();
        client_.mobilePhone.clear();
        client_.realName.clear();
        client_.kanpeki = true;
        model_.loginAccount = kDemoAccountW;
        owner_.account = kDemoAccountW;
        window_ = std::make_unique<CTradeRootDlg>(&owner_);
        ASSERT_NE(nullptr, window_->Create(host_));
        window_->MoveWindow(0, 0, 1200, 420, TRUE);
        window_->ShowWindow(SW_SHOWNOACTIVATE);
    }

    // The good of the orders open in the chart, as the quotes board does.
    void OpenTheOrdersGood()
    {
        if (model_.currentCommodity.code == kOrderCode && HoldsData())
            return;
        ShowInChart(kOrderCode);
        ASSERT_TRUE(PumpUntil([this] { return model_.currentCommodity.code == kOrderCode && HoldsData(); }));
    }

    CTradePanelBase* ShowAnswered(TradePanelId id)
    {
        window_->SwitchPanel(id);
        EXPECT_NE(nullptr, window_->currentPanel) << "panel " << id;
        EXPECT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        return window_->currentPanel;
    }

    static void Press(CTradePanelBase& panel, int id)
    {
        ::SendMessageW(panel.PanelWindow(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    }

    static void Type(CTradePanelBase& panel, int id, const wchar_t* text)
    {
        ::SetDlgItemTextW(panel.PanelWindow(), id, text);
    }

    // The cause, with the panel of the id on the screen (its query unset:
    // its Refresh).
    void Bring(Cause cause, TradePanelId id, const std::function<void(CTradePanelBase&)>& query,
               CTradePanelBase& panel)
    {
        switch (cause) {
        case Cause::QueryReply:
            if (query)
                query(panel);
            else
                panel.Refresh();
            break;
        case Cause::RefreshButton: {
            // Past the window's limit on reloads.
            pando::Utility::ScopedClockPin later(pando::Utility::GetMilliseconds() + 60000,
                                                pando::Utility::CurrentTime());
            window_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_REFRESH, BN_CLICKED), 0);
            break;
        }
        case Cause::ShownAgain:
            window_->SwitchPanel(id == kPanelFundsHoldings ? kPanelBuy : kPanelFundsHoldings);
            window_->SwitchPanel(id);
            break;
        case Cause::SameAccountUnlock:
            window_->Lock();
            ::SetDlgItemTextW(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"123456");
            window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(PumpUntil([this] { return !window_->locked; })) << "unlocked";
            break;
        case Cause::AccountChange:
            owner_.logIn = [this] {
                Testing::SignIn(web_, client_, Testing::kCompleteAccount);
                client_.kanpeki = true;
                model_.loginAccount = kCompleteAccountW;
                owner_.account = kCompleteAccountW;
            };
            window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
            break;
        }
    }

    // The controls disabled: none of them may send the action again.
    static std::vector<int> Enabled(CTradePanelBase& panel, const std::vector<int>& ids)
    {
        std::vector<int> enabled;
        for (int id : ids) {
            HWND control = ::GetDlgItem(panel.PanelWindow(), id);
            EXPECT_NE(nullptr, control) << "no control " << id;
            if (control && ::IsWindowEnabled(control))
                enabled.push_back(id);
        }
        return enabled;
    }

    // The bank card panel's bank, branch and card number.
    static std::wstring CardFields(CTradePanelBase& panel)
    {
        if (!dynamic_cast<CTradeModifyBankCardPanel*>(&panel))
            return L"";
        HWND window = panel.PanelWindow();
        return ATL::WindowText(::GetDlgItem(window, IDC_BANK_CARD_BANK)) + L"|" +
               ATL::WindowText(::GetDlgItem(window, IDC_BANK_CARD_BRANCH)) + L"|" +
               ATL::WindowText(::GetDlgItem(window, IDC_BANK_CARD_NUMBER));
    }

    std::size_t RequestsTo(const std::string& path) { return FormsTo(path).size(); }

    using StandinsTestHost::PumpUntil;

    // The best price of the orders' good's book.
    std::wstring BookPrice() const { return MoneyText(model_.currentCommodity.orderBook.price[0]); }

    bool AllAnswered() const { return client_.pendingRequests.empty(); }

    // The next yes/no question is answered.
    void AnswerYes() { yesNoAnswer = IDYES; }

    std::string LastBox() const
    {
        return boxes.empty() ? std::string("no box") : pando::Utility::WideToUtf8(boxes.back().text);
    }

    std::wstring pickedCode;

protected:
    WalkOwner owner_;
    ATL::ScopedModalRunHandler runs_;
    std::unique_ptr<CTradeRootDlg> window_;
};

class ActionWalk : public ActionWalkHost, public ::testing::WithParamInterface<ActionRecipe> {};

TEST(ActionWalkTable, EveryPanelOfTheRegistryHasARecipeOrSendsNoAction)
{
    std::map<TradePanelId, int> recipes;
    for (const ActionRecipe& recipe : Recipes())
        ++recipes[recipe.id];
    for (const TradePanelEntry& entry : TradePanelTable()) {
        const bool walked = recipes.count(entry.id) != 0;
        const bool none = kSendsNoAction.count(entry.id) != 0;
        EXPECT_TRUE(walked || none) << "panel " << entry.id << " (" << entry.className
                                    << "): no recipe of its actions and not named as sending none";
        EXPECT_FALSE(walked && none) << "panel " << entry.id << " both walked and named as sending no action";
        recipes.erase(entry.id);
    }
    for (const auto& [id, count] : recipes)
        ADD_FAILURE() << "a recipe for " << id << ", which the registry does not have";
}

// For each cause the action is sent anew, its reply held at the stand-in.
TEST_P(ActionWalk, TheControlsAnActionLockedWaitForItsOwnReply)
{
    const ActionRecipe& recipe = GetParam();
    for (const Cause cause : kCauses) {
        SCOPED_TRACE(NameOf(cause));
        ASSERT_NO_FATAL_FAILURE(StartAsTheDemoAccount());
        if (recipe.orders) {
            ASSERT_NO_FATAL_FAILURE(OpenTheOrdersGood());
        }
        CTradePanelBase* panel = ShowAnswered(recipe.id);
        ASSERT_NE(nullptr, panel);
        Testing::HoldThenReply(web_, recipe.path, "action", kActionRefused, Json::Value(), "处理失败");
        ASSERT_NO_FATAL_FAILURE(recipe.send(*this, *panel));
        ASSERT_TRUE(PumpUntil([&] { return RequestsTo(recipe.path) == 1 && client_.pendingRequests.size() == 1; }))
            << "the action did not go: " << LastBox();
        ASSERT_EQ(std::vector<int>{}, Enabled(*panel, recipe.locked)) << "locked as the action went";
        const std::wstring sentCard = CardFields(*panel);

        ASSERT_NO_FATAL_FAILURE(Bring(cause, recipe.id, recipe.query, *panel));
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.size() == 1; })) << "only the action out";
        EXPECT_EQ(std::vector<int>{}, Enabled(*panel, recipe.locked)) << "freed while the action is out";
        if (cause != Cause::AccountChange) {
            EXPECT_EQ(pando::Utility::WideToUtf8(sentCard), pando::Utility::WideToUtf8(CardFields(*panel)));
        }

        web_.Release("action");
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        EXPECT_EQ(recipe.locked, Enabled(*panel, recipe.locked)) << "the action's reply frees them";
        EXPECT_EQ(1u, RequestsTo(recipe.path)) << "the action went once";
    }
}

// ---- the recipes

template <class Panel>
Panel& As(CTradePanelBase& panel)
{
    return dynamic_cast<Panel&>(panel);
}

// An order of one piece of the good, once the form shows its figures.
template <class Panel>
ActionRecipe OrderRecipe(const char* name, TradePanelId id, const char* path)
{
    auto send = [](ActionWalk& walk, CTradePanelBase& base) {
        Panel& panel = As<Panel>(base);
        // A buy form shows the funds; a sell form how much of the good may go.
        ASSERT_TRUE(walk.PumpUntil([&] {
            if constexpr (requires { panel.funds; })
                return panel.shownCode == kOrderCode && panel.funds > 0;
            else
                return panel.shownCode == kOrderCode && panel.quantityLimit > 0;
        })) << "the form's figures";
        // A listing form proposes no price: the user types the book's.
        HWND price = ::GetDlgItem(panel.m_hWnd, IDC_ORDER_PRICE);
        if (ATL::WindowText(price) == L"--") {
            ::SetWindowTextW(price, walk.BookPrice().c_str());
            ::SendMessageW(panel.m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_ORDER_PRICE, CBN_EDITCHANGE),
                           reinterpret_cast<LPARAM>(price));
        }
        ActionWalk::Type(panel, IDC_ORDER_QUANTITY, L"1");
        ActionWalk::Press(panel, Panel::kSubmitId);
    };
    ActionRecipe recipe{name, id, path, send,
                        {IDC_ORDER_CODE, IDC_ORDER_PRICE, Panel::kPriceSpinId, IDC_ORDER_QUANTITY,
                         Panel::kQuantitySpinId, Panel::kSubmitId}};
    recipe.orders = true;
    return recipe;
}

// A deposit or withdrawal once the cards are known.
template <class Panel>
ActionRecipe TransferRecipe(const char* name, TradePanelId id, const char* path)
{
    auto send = [](ActionWalk&, CTradePanelBase& panel) {
        ASSERT_GT(::SendMessageW(As<Panel>(panel).bankCombo, CB_GETCOUNT, 0, 0), 0) << "the demo account's card";
        ActionWalk::Type(panel, IDC_RECHARGE_AMOUNT, L"50.00");
        ActionWalk::Type(panel, IDC_RECHARGE_PASSWORD, L"112233");
        ActionWalk::Press(panel, IDC_RECHARGE_SUBMIT);
    };
    return {name, id, path, send,
            {IDC_RECHARGE_BANK, IDC_RECHARGE_AMOUNT, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_PASSWORD,
             IDC_RECHARGE_BANK_REFRESH}};
}

void SelectFirstRow(CGridCtrl& grid)
{
    ASSERT_GT(grid.grid.GetRowCount(), 0) << "a row to act on";
    grid.grid.SelectRow(0);
}

std::vector<ActionRecipe> Recipes()
{
    std::vector<ActionRecipe> recipes;
    recipes.push_back(
        OrderRecipe<CTradeTradeInPanel<CTradeRootDlg>>("Buy", kPanelBuy, "/api/common/v1/trade/entrust.html"));
    recipes.push_back(
        OrderRecipe<CTradeTradeOutPanel<CTradeRootDlg>>("Sell", kPanelSell, "/api/common/v1/trade/entrust.html"));
    recipes.push_back(OrderRecipe<CTradeTradeInPanel2<CTradeRootDlg>>("ListingBuy", kPanelListingBuy,
                                                                      "/api/common/v1/trade/listEntrust.html"));
    recipes.push_back(OrderRecipe<CTradeTradeOutPanel2<CTradeRootDlg>>("ListingSell", kPanelListingSell,
                                                                       "/api/common/v1/trade/listEntrust.html"));
    recipes.push_back({"CancelAll", kPanelCancel, "/api/common/v1/trade/cancel.html",
                       [](ActionWalk& walk, CTradePanelBase& panel) {
                           ASSERT_FALSE(As<CTradeTradeCancelPanel>(panel).orders.empty()) << "an open order";
                           walk.AnswerYes();
                           ActionWalk::Press(panel, IDC_CANCEL_ALL);
                       },
                       {IDC_CANCEL_CHECKED, IDC_CANCEL_FIRST, IDC_CANCEL_SELLS, IDC_CANCEL_BUYS, IDC_CANCEL_ALL}});
    // "撤销": the list is asked with "查询", and again after a successful
    // "提交" or at an unlock.
    auto askDeliveries = [](CTradePanelBase& panel) { ActionWalk::Press(panel, IDC_DELIVERY_QUERY); };
    ActionRecipe withdrawDelivery{"DeliveryWithdrawal", kPanelDelivery, "/api/common/v1/extract/applyCancel.html",
                                  [askDeliveries](ActionWalk& walk, CTradePanelBase& panel) {
                                      askDeliveries(panel);
                                      ASSERT_TRUE(walk.PumpUntil([&] { return walk.AllAnswered(); }));
                                      ASSERT_NO_FATAL_FAILURE(SelectFirstRow(As<CTradeDeliveryPanel>(panel).grid));
                                      walk.AnswerYes();
                                      ActionWalk::Press(panel, IDC_DELIVERY_CANCEL);
                                  },
                                  {IDC_DELIVERY_QUERY, IDC_DELIVERY_QUERY_CODE, IDC_DELIVERY_CANCEL}};
    withdrawDelivery.query = askDeliveries;
    recipes.push_back(withdrawDelivery);
    ActionRecipe applyForDelivery{
        "DeliveryApplication", kPanelDelivery, "/api/common/v1/extract/apply.html",
        [](ActionWalk& walk, CTradePanelBase& panel) {
            // The code typed goes through the picker; its holding is asked.
            walk.pickedCode = L"100005";
            ActionWalk::Type(panel, IDC_DELIVERY_CODE, L"1");
            ASSERT_TRUE(walk.PumpUntil([&] { return walk.AllAnswered(); }));
            ActionWalk::Type(panel, IDC_DELIVERY_QUANTITY, L"5");
            ActionWalk::Type(panel, IDC_DELIVERY_ADDRESS, L"北京市朝阳区建国路88号");
            ActionWalk::Type(panel, IDC_DELIVERY_PHONE, L"13800138000");
            ActionWalk::Type(panel, IDC_DELIVERY_CONSIGNEE, L"张三");
            ActionWalk::Press(panel, IDC_DELIVERY_SUBMIT);
        },
        {IDC_DELIVERY_CODE, IDC_DELIVERY_QUANTITY, IDC_DELIVERY_BY_MAIL, IDC_DELIVERY_PICK_UP, IDC_DELIVERY_DATE,
         IDC_DELIVERY_ADDRESS, IDC_DELIVERY_PHONE, IDC_DELIVERY_CONSIGNEE, IDC_DELIVERY_PLACES, IDC_DELIVERY_SUBMIT,
         IDC_DELIVERY_RESET}};
    applyForDelivery.query = askDeliveries;
    recipes.push_back(applyForDelivery);
    recipes.push_back(TransferRecipe<CTradeRechargeDlg<1>>("BankTransfer", kPanelBankToExchange,
                                                           "/api/common/v1/recharge/IPS/toRecharge.html"));
    recipes.push_back(
        TransferRecipe<CTradeRechargeDlg<1>>("Deposit", kPanelDeposit, "/api/common/v1/recharge/IPS/toRecharge.html"));
    recipes.push_back(
        TransferRecipe<CTradeRechargeDlg<0>>("Withdrawal", kPanelWithdrawal, "/api/member/v1/recharge/doCash.html"));
    recipes.push_back({"PointsToMall", kPanelPointsToMall, "/api/shop/v1/gold/exchangeGold.html",
                       [](ActionWalk& walk, CTradePanelBase& panel) {
                           ActionWalk::Type(panel, IDC_POINTS_AMOUNT, L"1");
                           ActionWalk::Type(panel, IDC_POINTS_PASSWORD, L"112233");
                           walk.AnswerYes();
                           ActionWalk::Press(panel, IDOK);
                       },
                       {IDC_POINTS_AMOUNT, IDC_POINTS_PASSWORD, IDC_POINTS_SHOP_ACCOUNT, IDOK, IDCANCEL}});
    recipes.push_back({"PasswordChange", kPanelPasswordChange, "/api/common/v1/account/modifyPwd.html",
                       [](ActionWalk&, CTradePanelBase& panel) {
                           ActionWalk::Type(panel, IDC_PASSWORD_OLD, L"123456");
                           ActionWalk::Type(panel, IDC_PASSWORD_NEW, L"abc12345");
                           ActionWalk::Type(panel, IDC_PASSWORD_CONFIRM, L"abc12345");
                           ActionWalk::Press(panel, IDOK);
                       },
                       {IDC_PASSWORD_TYPE, IDC_PASSWORD_OLD, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM, IDOK}});
    recipes.push_back({"PasswordReset", kPanelPasswordReset, "/api/common/v1/account/sms/loginModifyPwd.html",
                       [](ActionWalk&, CTradePanelBase& panel) {
                           ActionWalk::Type(panel, IDC_PASSWORD_SMS_CODE, L"123456");
                           ActionWalk::Type(panel, IDC_PASSWORD_NEW, L"abc12345");
                           ActionWalk::Type(panel, IDC_PASSWORD_CONFIRM, L"abc12345");
                           ActionWalk::Press(panel, IDOK);
                       },
                       {IDC_PASSWORD_TYPE, IDC_PASSWORD_SMS_CODE, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM, IDOK}});
    recipes.push_back({"BankCard", kPanelBankCard, "/api/common/v1/account/doUpdateBankCard.html",
                       [](ActionWalk&, CTradePanelBase& panel) {
                           ActionWalk::Type(panel, IDC_BANK_CARD_BRANCH, L"北京海淀新支行");
                           ActionWalk::Type(panel, IDC_BANK_CARD_NUMBER, L"6222000011112222333");
                           As<CTradeModifyBankCardPanel>(panel).photoPath = L"C:\\photos\\new-card.jpg";
                           ActionWalk::Press(panel, IDOK);
                       },
                       {IDC_BANK_CARD_BANK, IDC_BANK_CARD_BRANCH, IDC_BANK_CARD_NUMBER, IDC_BANK_CARD_PHOTO, IDOK,
                        IDCANCEL}});
    recipes.push_back({"PurchaseApplication", kPanelPurchaseApply, "/api/common/v1/purchase/apply.html",
                       [](ActionWalk&, CTradePanelBase& panel) {
                           HWND codes = ::GetDlgItem(panel.PanelWindow(), IDC_PURCHASE_CODE);
                           ASSERT_GT(::SendMessageW(codes, CB_GETCOUNT, 0, 0), 0) << "an open offer";
                           ::SendMessageW(codes, CB_SETCURSEL, 0, 0);
                           ::SendMessageW(panel.PanelWindow(), WM_COMMAND, MAKEWPARAM(IDC_PURCHASE_CODE, CBN_SELCHANGE),
                                          reinterpret_cast<LPARAM>(codes));
                           ActionWalk::Type(panel, IDC_PURCHASE_QUANTITY, L"10");
                           ActionWalk::Press(panel, IDOK);
                       },
                       {IDOK}});
    recipes.push_back({"AllotmentDecision", kPanelAffirm, "/api/common/v1/twoLevelRation/doAffirm.html",
                       [](ActionWalk&, CTradePanelBase& panel) {
                           ASSERT_NO_FATAL_FAILURE(SelectFirstRow(As<CTradeAffirmPanel>(panel).grid));
                           ActionWalk::Press(panel, IDC_AFFIRM_ONE);
                       },
                       {IDC_AFFIRM_PREVIOUS, IDC_AFFIRM_NEXT, IDC_AFFIRM_ONE, IDC_AFFIRM_GIVE_UP_ONE, IDC_AFFIRM_ALL,
                        IDC_AFFIRM_GIVE_UP_ALL}});
    return recipes;
}

std::string RecipeName(const ::testing::TestParamInfo<ActionRecipe>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Panels, ActionWalk, ::testing::ValuesIn(Recipes()), RecipeName);

// ---- one cancel out per order

constexpr char kCancelPath[] = "/api/common/v1/trade/cancel.html";
// The demo account's open order of the morning, beside the one each case
// places.
constexpr wchar_t kMorningOrder[] = L"WT00000001";

// How the order of the list's first row is cancelled.
enum class CancelPath { ListButton, LastOrderButton, TodaysOrders, Batch };

struct CancelCase {
    const char* name;
    // The single cancel held at the stand-in.
    CancelPath first;
    // Another cancel of the same order while the first is out.
    CancelPath second;
};

void PrintTo(const CancelCase& test, std::ostream* out)
{
    *out << test.name;
}

// A cancel of an order whose cancel is out is not sent, whichever panel or
// command sends it and whatever came between; a batch sends the others.
class CancelWalk : public ActionWalkHost, public ::testing::WithParamInterface<CancelCase> {
public:
    static TradePanelId PanelOf(CancelPath path)
    {
        return path == CancelPath::TodaysOrders ? kPanelTodaysOrders : kPanelCancel;
    }

    // A new order of the demo account: the newest, the lists' first row.
    void PlaceOrder()
    {
        int result = 0;
        bool answered = false;
        client_.Entrust(L"100001", 1, 10.0, 1, [&](int code, const std::wstring&) {
            answered = true;
            result = code;
        });
        ASSERT_TRUE(PumpUntil([&] { return answered; }));
        ASSERT_EQ(RESCODE_SUCCESS, result);
    }

    // The panel of the path on the screen, its list answered, the requests
    // out down to `out`.
    CTradePanelBase* ShowListed(CancelPath path, std::size_t out)
    {
        window_->SwitchPanel(PanelOf(path));
        EXPECT_TRUE(PumpUntil([&] { return client_.pendingRequests.size() == out; }));
        return window_->currentPanel;
    }

    static const std::vector<Networking::OrderItem>& OrdersOf(CTradePanelBase& panel)
    {
        if (auto* todays = dynamic_cast<CTradeQueryTodaysOrderPanel<0>*>(&panel))
            return todays->orders;
        return As<CTradeTradeCancelPanel>(panel).orders;
    }

    static std::wstring FirstOrder(CTradePanelBase& panel)
    {
        const std::vector<Networking::OrderItem>& orders = OrdersOf(panel);
        return orders.empty() ? std::wstring() : orders.front().entrustOrderNo;
    }

    static void Cancel(CancelPath path, CTradePanelBase& panel)
    {
        switch (path) {
        case CancelPath::ListButton: {
            CTradeTradeCancelPanel& list = As<CTradeTradeCancelPanel>(panel);
            list.OnClick(&list.grid, 0, 0, CTradeTradeCancelPanel::kButtonColumn);
            break;
        }
        case CancelPath::LastOrderButton:
            Press(panel, IDC_CANCEL_FIRST);
            break;
        case CancelPath::TodaysOrders:
            As<CTradeQueryTodaysOrderPanel<0>>(panel).grid.grid.SelectRow(0);
            Press(panel, IDC_TODAYS_CANCEL);
            break;
        case CancelPath::Batch:
            Press(panel, IDC_CANCEL_ALL);
            break;
        }
    }

    std::size_t CancelsOf(const std::wstring& orderNo)
    {
        const std::string number = pando::Utility::WideToUtf8(orderNo);
        const std::vector<Json::Value> forms = FormsTo(kCancelPath);
        return static_cast<std::size_t>(std::count_if(forms.begin(), forms.end(), [&](const Json::Value& form) {
            return form["cancelOrderNo"].asString() == number;
        }));
    }

    // The questions asked about the order since the count of boxes.
    std::size_t QuestionsAbout(const std::wstring& orderNo, std::size_t since) const
    {
        const std::wstring question = L"是否确定撤销订单" + orderNo + L"？";
        return static_cast<std::size_t>(std::count_if(boxes.begin() + static_cast<std::ptrdiff_t>(since), boxes.end(),
                                                      [&](const auto& box) { return box.text == question; }));
    }
};

constexpr Cause kCausesWhileACancelIsOut[] = {Cause::QueryReply, Cause::RefreshButton, Cause::ShownAgain,
                                              Cause::SameAccountUnlock};

TEST_P(CancelWalk, AnOrderWhoseCancelIsOutIsNotCancelledAgainUntilItsReply)
{
    const CancelCase& test = GetParam();
    for (const Cause cause : kCausesWhileACancelIsOut) {
        SCOPED_TRACE(NameOf(cause));
        ASSERT_NO_FATAL_FAILURE(StartAsTheDemoAccount());
        ASSERT_NO_FATAL_FAILURE(PlaceOrder());
        CTradePanelBase* first = ShowListed(test.first, 0);
        ASSERT_NE(nullptr, first);
        const std::wstring held = FirstOrder(*first);
        ASSERT_NE(L"", held);
        ASSERT_NE(kMorningOrder, held);
        Testing::HoldThenReply(web_, kCancelPath, "cancel", kActionRefused, Json::Value(), "处理失败");
        Cancel(test.first, *first);
        ASSERT_TRUE(PumpUntil([&] { return CancelsOf(held) == 1 && client_.pendingRequests.size() == 1; }))
            << "the first cancel did not go: " << LastBox();

        CTradePanelBase* second = ShowListed(test.second, 1);
        ASSERT_NE(nullptr, second);
        ASSERT_NO_FATAL_FAILURE(Bring(cause, PanelOf(test.second), nullptr, *second));
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.size() == 1; })) << "only the cancel out";
        ASSERT_EQ(pando::Utility::WideToUtf8(held), pando::Utility::WideToUtf8(FirstOrder(*second)))
            << "still listed";
        const std::size_t boxesBefore = boxes.size();
        Cancel(test.second, *second);
        if (test.second == CancelPath::Batch) {
            EXPECT_TRUE(PumpUntil([&] { return CancelsOf(kMorningOrder) == 1; })) << "the batch cancels the others";
        }
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.size() == 1; }));
        EXPECT_EQ(1u, CancelsOf(held)) << "the order's cancel went again while one was out";
        EXPECT_EQ(0u, QuestionsAbout(held, boxesBefore)) << "asked about an order whose cancel is out";

        web_.Release("cancel");
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        second->Refresh();
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        ASSERT_EQ(pando::Utility::WideToUtf8(held), pando::Utility::WideToUtf8(FirstOrder(*second)))
            << "the refused cancel left the order listed";
        Cancel(test.second, *second);
        EXPECT_TRUE(PumpUntil([&] { return CancelsOf(held) == 2 && client_.pendingRequests.empty(); }))
            << "its reply taken, the order's cancel goes again: " << LastBox();
    }
}

const CancelCase kCancelCases[] = {
    {"ListButtonThenListButton", CancelPath::ListButton, CancelPath::ListButton},
    {"ListButtonThenLastOrder", CancelPath::ListButton, CancelPath::LastOrderButton},
    {"LastOrderThenListButton", CancelPath::LastOrderButton, CancelPath::ListButton},
    {"ListButtonThenTodaysOrders", CancelPath::ListButton, CancelPath::TodaysOrders},
    {"TodaysOrdersThenListButton", CancelPath::TodaysOrders, CancelPath::ListButton},
    {"TodaysOrdersThenTodaysOrders", CancelPath::TodaysOrders, CancelPath::TodaysOrders},
    {"ListButtonThenBatch", CancelPath::ListButton, CancelPath::Batch},
    {"TodaysOrdersThenBatch", CancelPath::TodaysOrders, CancelPath::Batch},
};

std::string CancelCaseName(const ::testing::TestParamInfo<CancelCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cancels, CancelWalk, ::testing::ValuesIn(kCancelCases), CancelCaseName);

// ---- a batch waits for the replies it will get

constexpr char kCancellablePath[] = "/api/common/v1/trade/canCancelOrder.html";
constexpr char kAffirmListPath[] = "/api/common/v1/twoLevelRation/getAffirmList.html";
constexpr char kAffirmPath[] = "/api/common/v1/twoLevelRation/doAffirm.html";
constexpr char kGiveUpPath[] = "/api/common/v1/twoLevelRation/doAffirmCancel.html";

// The list shown when the batch is pressed.
enum class BatchList { RepeatedNumber, WithoutNumbers, OneAlreadyOut, SessionClearedBeforeTheSends };

constexpr BatchList kBatchLists[] = {BatchList::RepeatedNumber, BatchList::WithoutNumbers, BatchList::OneAlreadyOut,
                                     BatchList::SessionClearedBeforeTheSends};

const char* NameOf(BatchList list)
{
    switch (list) {
    case BatchList::RepeatedNumber:
        return "a number listed twice";
    case BatchList::WithoutNumbers:
        return "rows without a number";
    case BatchList::OneAlreadyOut:
        return "a single one already out";
    case BatchList::SessionClearedBeforeTheSends:
        return "the session cleared before the sends";
    }
    return "?";
}

// A row of the list: the order number (the allotment's id), empty for none,
// and the direction of an order (1 buys, 2 sells).
struct BatchRow {
    std::string number;
    int orderType;
};

std::vector<BatchRow> RowsOf(BatchList list)
{
    switch (list) {
    case BatchList::RepeatedNumber:
        return {{"71", 1}, {"72", 2}, {"71", 1}, {"72", 2}, {"73", 1}};
    case BatchList::WithoutNumbers:
        return {{"", 1}, {"", 2}, {"", 1}, {"74", 2}};
    case BatchList::OneAlreadyOut:
        return {{"75", 1}, {"76", 2}, {"77", 1}, {"78", 2}};
    case BatchList::SessionClearedBeforeTheSends:
        return {{"79", 1}, {"80", 2}, {"79", 1}};
    }
    return {};
}

// A batch command and where its requests go.
struct BatchCommand {
    const char* name;
    TradePanelId panel;
    int button;
    const char* path;
    // The form field that names the order.
    const char* numberField;
    // The rows it takes: 0 every row, else the orders of that direction.
    int orderType;
    // "批量撤单": the user ticks every row first.
    bool ticksEveryRow;
    // The single action on a row, sent to the same path.
    int singleButton;
};

void PrintTo(const BatchCommand& command, std::ostream* out)
{
    *out << command.name;
}

const BatchCommand kBatchCommands[] = {
    {"CancelAll", kPanelCancel, IDC_CANCEL_ALL, kCancelPath, "cancelOrderNo", 0, false, 0},
    {"CancelBuys", kPanelCancel, IDC_CANCEL_BUYS, kCancelPath, "cancelOrderNo", 1, false, 0},
    {"CancelSells", kPanelCancel, IDC_CANCEL_SELLS, kCancelPath, "cancelOrderNo", 2, false, 0},
    {"CancelTicked", kPanelCancel, IDC_CANCEL_CHECKED, kCancelPath, "cancelOrderNo", 0, true, 0},
    {"ConfirmAll", kPanelAffirm, IDC_AFFIRM_ALL, kAffirmPath, "id", 0, false, IDC_AFFIRM_ONE},
    {"GiveUpAll", kPanelAffirm, IDC_AFFIRM_GIVE_UP_ALL, kGiveUpPath, "id", 0, false, IDC_AFFIRM_GIVE_UP_ONE},
};

class BatchWalk : public ActionWalkHost, public ::testing::WithParamInterface<BatchCommand> {
public:
    static bool OnCancelPanel(const BatchCommand& command) { return command.panel == kPanelCancel; }

    // The number as the exchange receives it: an allotment without an id
    // goes as id 0.
    static std::string Sent(const BatchCommand& command, const std::string& number)
    {
        return !OnCancelPanel(command) && number.empty() ? std::string("0") : number;
    }

    void ServeList(const BatchCommand& command, const std::vector<BatchRow>& rows)
    {
        std::vector<Json::Value> records;
        for (const BatchRow& row : rows)
            records.push_back(OnCancelPanel(command) ? OrderRecord(row) : AllotmentRecord(row));
        Testing::ScriptReply(web_, OnCancelPanel(command) ? kCancellablePath : kAffirmListPath, RESCODE_SUCCESS, "",
                             Testing::ListOf(records), -1);
    }

    static Json::Value OrderRecord(const BatchRow& row)
    {
        Json::Value order;
        order["entrustOrderNo"] = row.number;
        order["collectionCode"] = "100001";
        order["collectionName"] = "藏品100001";
        order["orderTime"] = "2026-12-12 10:00:00";
        order["number"] = 5;
        order["orderType"] = row.orderType;
        order["price"] = 10.1;
        order["status"] = 2;
        return order;
    }

    static Json::Value AllotmentRecord(const BatchRow& row)
    {
        Json::Value allotment;
        if (!row.number.empty())
            allotment["id"] = std::stoi(row.number);
        allotment["collectionCode"] = "100006";
        allotment["collectionName"] = "藏品100006";
        allotment["rationNo"] = "PS" + row.number;
        allotment["rationNum"] = 10;
        allotment["rationPrice"] = 12.5;
        allotment["affirmStr"] = "待确认";
        return allotment;
    }

    static std::size_t RowCount(CTradePanelBase& panel)
    {
        if (auto* cancels = dynamic_cast<CTradeTradeCancelPanel*>(&panel))
            return cancels->orders.size();
        return As<CTradeAffirmPanel>(panel).records.size();
    }

    static std::vector<int> Commands(const BatchCommand& command)
    {
        if (OnCancelPanel(command))
            return {IDC_CANCEL_CHECKED, IDC_CANCEL_FIRST, IDC_CANCEL_SELLS, IDC_CANCEL_BUYS, IDC_CANCEL_ALL};
        return {IDC_AFFIRM_PREVIOUS, IDC_AFFIRM_NEXT, IDC_AFFIRM_ONE, IDC_AFFIRM_GIVE_UP_ONE, IDC_AFFIRM_ALL,
                IDC_AFFIRM_GIVE_UP_ALL};
    }

    static bool Takes(const BatchCommand& command, const BatchRow& row)
    {
        return command.orderType == 0 || command.orderType == row.orderType;
    }

    // The single action on the first row the batch takes, its reply held
    // at the stand-in: its number.
    std::string SendOneHeld(const BatchCommand& command, CTradePanelBase& panel, const std::vector<BatchRow>& rows)
    {
        Testing::HoldThenReply(web_, command.path, "single", RESCODE_SUCCESS, Json::Value(), "成功");
        const auto first = std::find_if(rows.begin(), rows.end(), [&](const BatchRow& row) { return Takes(command, row); });
        const int row = static_cast<int>(first - rows.begin());
        if (OnCancelPanel(command)) {
            CTradeTradeCancelPanel& list = As<CTradeTradeCancelPanel>(panel);
            list.OnClick(&list.grid, 0, row, CTradeTradeCancelPanel::kButtonColumn);
        } else {
            As<CTradeAffirmPanel>(panel).grid.grid.SelectRow(row);
            Press(panel, command.singleButton);
        }
        EXPECT_TRUE(PumpUntil([&] { return RequestsTo(command.path) == 1 && client_.pendingRequests.size() == 1; }))
            << "the single action did not go: " << LastBox();
        return first->number;
    }

    static void TickEveryRow(CTradePanelBase& panel)
    {
        CTradeTradeCancelPanel& list = As<CTradeTradeCancelPanel>(panel);
        for (int row = 0; row < static_cast<int>(list.orders.size()); ++row)
            list.OnClick(&list.grid, 0, row, CTradeTradeCancelPanel::kCheckColumn);
    }

    // The batch's replies wait at the gate, then succeed.
    void HoldTheBatch(const BatchCommand& command)
    {
        Json::Value rule;
        rule["path"] = command.path;
        rule["action"] = "hold";
        rule["gate"] = "batch";
        rule["code"] = RESCODE_SUCCESS;
        rule["message"] = "成功";
        rule["first"] = true;
        web_.Rule(rule);
    }

    // How many requests of the path the exchange received for each number.
    std::map<std::string, int> ReceivedPerNumber(const BatchCommand& command)
    {
        std::map<std::string, int> received;
        for (const Json::Value& form : FormsTo(command.path))
            ++received[form[command.numberField].asString()];
        return received;
    }

    std::size_t ListRequests(const BatchCommand& command)
    {
        return RequestsTo(OnCancelPanel(command) ? kCancellablePath : kAffirmListPath);
    }
};

// A batch counts the requests that will be answered, those sent and those
// the client refuses through its queue, never the rows chosen: the rows of
// one order number go once (and the question counts them so), an order whose
// cancel is out is left out, and a cleared session's refusals end the batch
// like replies. After the last reply of what went the batch reports (the
// cancel list's "消息" box, the allotments' new list) and the commands are
// free; the exchange received each order once.
TEST_P(BatchWalk, ABatchWaitsForTheRepliesOfWhatWentAndSendsEachOrderOnce)
{
    const BatchCommand& command = GetParam();
    for (const BatchList list : kBatchLists) {
        SCOPED_TRACE(NameOf(list));
        ASSERT_NO_FATAL_FAILURE(StartAsTheDemoAccount());
        const std::vector<BatchRow> rows = RowsOf(list);
        ServeList(command, rows);
        CTradePanelBase* panel = ShowAnswered(command.panel);
        ASSERT_NE(nullptr, panel);
        ASSERT_EQ(rows.size(), RowCount(*panel));
        const bool sessionCleared = list == BatchList::SessionClearedBeforeTheSends;
        std::string out;
        bool outOfAnswer = false;
        if (list == BatchList::OneAlreadyOut) {
            out = SendOneHeld(command, *panel, rows);
            outOfAnswer = true;
        }
        // The allotments' single decision keeps every button: no batch
        // starts while it is out.
        const bool startsNoBatch = outOfAnswer && !OnCancelPanel(command);
        std::vector<std::string> taken;
        for (const BatchRow& row : rows) {
            const bool isOut = outOfAnswer && row.number == out;
            if (Takes(command, row) && !isOut && !startsNoBatch &&
                std::find(taken.begin(), taken.end(), row.number) == taken.end())
                taken.push_back(row.number);
        }
        ASSERT_TRUE(startsNoBatch || !taken.empty()) << "the list gives the batch nothing to do";
        if (command.ticksEveryRow)
            TickEveryRow(*panel);
        if (!sessionCleared)
            HoldTheBatch(command);
        const std::size_t boxesBefore = boxes.size();
        const std::size_t listsBefore = ListRequests(command);
        {
            ATL::ScopedMessageBoxHandler clearingTheSession([&](const ATL::MessageBoxRequest& request) {
                boxes.push_back(request);
                if ((request.type & MB_YESNO) != MB_YESNO)
                    return IDOK;
                if (sessionCleared)
                    client_.ClearSession();
                return IDYES;
            });
            Press(*panel, command.button);
        }
        const std::size_t single = outOfAnswer ? 1 : 0;
        if (startsNoBatch) {
            EXPECT_EQ(boxesBefore, boxes.size()) << "a question while the single decision is out";
        } else {
            ASSERT_LT(boxesBefore, boxes.size()) << "no question";
            if (OnCancelPanel(command)) {
                EXPECT_EQ(FormatOrderText(L"将要撤销%d个订单，是否确定？", static_cast<int>(taken.size())),
                          boxes[boxesBefore].text);
            }
        }
        if (!sessionCleared && !startsNoBatch) {
            ASSERT_TRUE(PumpUntil([&] {
                return RequestsTo(command.path) == single + taken.size() &&
                       client_.pendingRequests.size() == single + taken.size();
            })) << "the batch did not go";
            EXPECT_EQ(std::vector<int>{}, Enabled(*panel, Commands(command))) << "free while the batch is out";
            EXPECT_EQ(boxesBefore + 1, boxes.size()) << "reported before the replies: " << LastBox();
            web_.Release("batch");
        }
        const bool reports = !startsNoBatch;
        ASSERT_TRUE(PumpUntil([&] {
            if (client_.pendingRequests.size() != single)
                return false;
            if (!reports)
                return true;
            if (OnCancelPanel(command))
                return boxes.size() == boxesBefore + 2;
            return sessionCleared || ListRequests(command) == listsBefore + 1;
        })) << "the batch never ended: " << LastBox();
        if (OnCancelPanel(command)) {
            ASSERT_EQ(boxesBefore + 2, boxes.size());
            EXPECT_EQ(L"消息", boxes.back().caption);
            EXPECT_EQ(sessionCleared ? FormatOrderText(L"撤单成功0笔，失败%d笔：通讯错误！", static_cast<int>(taken.size()))
                                     : std::wstring(L"操作完成"),
                      boxes.back().text);
            EXPECT_FALSE(CTradeTradeCancelPanel::pendingCancelReplies.Running()) << "the rows' 撤单 wait";
        }
        if (!outOfAnswer || OnCancelPanel(command)) {
            EXPECT_EQ(Commands(command), Enabled(*panel, Commands(command))) << "the commands wait";
        }
        if (outOfAnswer) {
            web_.Release("single");
            ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); }));
            EXPECT_EQ(Commands(command), Enabled(*panel, Commands(command))) << "the commands wait after the single";
        }

        std::map<std::string, int> expected;
        for (const BatchRow& row : rows) {
            const bool sent = (outOfAnswer && row.number == out) ||
                              (!sessionCleared && std::find(taken.begin(), taken.end(), row.number) != taken.end());
            if (sent)
                expected[Sent(command, row.number)] = 1;
        }
        EXPECT_EQ(expected, ReceivedPerNumber(command)) << "not once per order";
    }
}

std::string BatchCommandName(const ::testing::TestParamInfo<BatchCommand>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Batches, BatchWalk, ::testing::ValuesIn(kBatchCommands), BatchCommandName);

// ---- the bank card panel across A -> B -> A with A's submission out

constexpr char kBankCardPath[] = "/api/common/v1/account/doUpdateBankCard.html";
constexpr int kBankCardControls[] = {IDC_BANK_CARD_BANK, IDC_BANK_CARD_BRANCH, IDC_BANK_CARD_NUMBER,
                                     IDC_BANK_CARD_PHOTO, IDOK, IDCANCEL};

class BankCardWalk : public ActionWalkHost {
public:
    // "登录其他账号" with the account, its replies in but `out`.
    void LogInAs(const char* account, const wchar_t* name, std::size_t out)
    {
        owner_.logIn = [this, account, name] {
            Testing::SignIn(web_, client_, account);
            client_.kanpeki = true;
            model_.loginAccount = name;
            owner_.account = name;
        };
        window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
        ASSERT_TRUE(PumpUntil([this, out] { return client_.pendingRequests.size() == out; })) << "answered";
    }

    static std::vector<int> AllControls() { return {std::begin(kBankCardControls), std::end(kBankCardControls)}; }
};

// Back at the account whose submission is out, the form shows that
// account's card from the server, as after any account change, and stays
// locked; the submission's reply writes nothing into the form, whichever
// account it finds; no second submission goes without a new photo.
TEST_F(BankCardWalk, BackAtTheAccountWhoseSubmissionIsOutTheFormWaitsForItsReply)
{
    for (const bool releasedBack : {false, true}) {
        SCOPED_TRACE(releasedBack ? "released back at the first account" : "released at the other account");
        ASSERT_NO_FATAL_FAILURE(StartAsTheDemoAccount());
        CTradePanelBase* panel = ShowAnswered(kPanelBankCard);
        ASSERT_NE(nullptr, panel);
        const std::string firstCard = pando::Utility::WideToUtf8(CardFields(*panel));
        Testing::HoldThenReply(web_, kBankCardPath, "action", RESCODE_SUCCESS, Json::Value(), "提交成功");
        Type(*panel, IDC_BANK_CARD_BRANCH, L"北京海淀新支行");
        Type(*panel, IDC_BANK_CARD_NUMBER, L"6222000011112222333");
        As<CTradeModifyBankCardPanel>(*panel).photoPath = L"C:\\photos\\new-card.jpg";
        Press(*panel, IDOK);
        ASSERT_TRUE(PumpUntil([this] { return RequestsTo(kBankCardPath) == 1 && client_.pendingRequests.size() == 1; }))
            << "the submission did not go: " << LastBox();

        ASSERT_NO_FATAL_FAILURE(LogInAs(Testing::kCompleteAccount, kCompleteAccountW, 1));
        const std::string otherCard = pando::Utility::WideToUtf8(CardFields(*panel));
        EXPECT_NE(std::string::npos, otherCard.find("6222020200998877665")) << otherCard;
        EXPECT_EQ(std::vector<int>{}, Enabled(*panel, AllControls())) << "freed at the other account";
        if (!releasedBack) {
            web_.Release("action");
            ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
            EXPECT_EQ(otherCard, pando::Utility::WideToUtf8(CardFields(*panel))) << "the reply wrote the form";
        }

        ASSERT_NO_FATAL_FAILURE(LogInAs(Testing::kDemoAccount, kDemoAccountW, releasedBack ? 1 : 0));
        EXPECT_EQ(firstCard, pando::Utility::WideToUtf8(CardFields(*panel))) << "the first account's card";
        EXPECT_TRUE(As<CTradeModifyBankCardPanel>(*panel).photoPath.empty()) << "the photo sent is not kept";
        if (releasedBack) {
            EXPECT_EQ(std::vector<int>{}, Enabled(*panel, AllControls())) << "freed while the submission is out";
            web_.Release("action");
            ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
            EXPECT_EQ(firstCard, pando::Utility::WideToUtf8(CardFields(*panel))) << "the reply wrote the form";
        }
        EXPECT_EQ(AllControls(), Enabled(*panel, AllControls())) << "the reply frees the form";

        const std::size_t boxesBefore = boxes.size();
        Press(*panel, IDOK);
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        EXPECT_EQ(1u, RequestsTo(kBankCardPath)) << "submitted again without a photo";
        EXPECT_EQ(boxesBefore + 1, boxes.size()) << "the refusal of a form without a photo";
    }
}

// ---- queries answered with a session-lost code
//
// Each panel's opening queries are answered "logged in elsewhere"; once the
// client holds a live session of the same account again, each is asked
// again exactly once, and nothing the panel locked stays locked. The
// opening queries of a recipe are what the stand-in receives on a normal
// opening: the walk checks them first, so a recipe cannot drift from the
// panel.

namespace {

constexpr int kSessionLost = 0x8001;
constexpr char kLoginPath[] = "/api/open/v1/user/login.html";
constexpr char kCash[] = "/api/common/v1/account/cash.html";
constexpr char kStocks[] = "/api/common/v1/account/stocks.html";
constexpr char kCancelList[] = "/api/common/v1/trade/canCancelOrder.html";
constexpr char kTodaysOrders[] = "/api/common/v1/trade/todayOrder.html";
constexpr char kTodaysDeals[] = "/api/common/v1/transcation/todayOrder.html";
constexpr char kPlaces[] = "/api/common/v1/extract/addressList.html";
constexpr char kCards[] = "/api/member/v1/recharge/bankList.html";
constexpr char kDepositsToday[] = "/api/common/v1/fund/rechargeTodayList.html";
constexpr char kWithdrawalsToday[] = "/api/common/v1/fund/cashTodayList.html";
constexpr char kBanks[] = "/api/open/v1/basic/bank.html";
constexpr char kUserInfo[] = "/api/common/v1/account/userInfo.html";
constexpr char kFriends[] = "/api/common/v1/account/myFriends.html";
constexpr char kOffers[] = "/api/common/v1/purchase/canPurchaseApplyList.html";

// When the answer comes.
enum class Answered { BeforeTheLock, AfterTheUnlock, WhileAGivenUpLoginIsOut };

const char* NameOf(Answered when)
{
    switch (when) {
    case Answered::BeforeTheLock:
        return "answered before the lock, then an unlock with the same account";
    case Answered::AfterTheUnlock:
        return "answered after an unlock with the same account";
    case Answered::WhileAGivenUpLoginIsOut:
        return "answered while a given-up login of the same account is out, which renews the session";
    }
    return "?";
}

using PathCounts = std::map<std::string, std::size_t>;

PathCounts CountsOf(const std::vector<std::string>& paths)
{
    PathCounts counts;
    for (const std::string& path : paths)
        ++counts[path];
    return counts;
}

PathCounts Sum(PathCounts counts, const std::vector<std::string>& more)
{
    for (const std::string& path : more)
        ++counts[path];
    return counts;
}

struct OwedRecipe {
    TradePanelId id;
    // What a normal opening sends, one entry per request: each query once.
    std::vector<std::string> opening;
    // The queries asked again once, one entry per request.
    std::vector<std::string> again;
    // The requests answered with a session-lost code (unset: the opening;
    // a query asked after another's answer is not asked when that answer
    // says the session was lost).
    std::vector<std::string> lost = {};
    // After the panel was shown (a code typed).
    std::function<void(ActionWalkHost&, CTradePanelBase&)> prepare = nullptr;
    // Whether the orders' good is opened in the chart first.
    bool orders = false;
    // Also answered while a given-up login of the account is out.
    bool givenUpLogin = false;
    // What reaches the stand-in before the answers come (unset: the lost
    // ones; a query asked after another's answer goes when that one is
    // answered well).
    std::vector<std::string> firstSent = {};
    // Told apart from the panel's other recipes by this.
    const char* variant = "";

    const std::vector<std::string>& Lost() const { return lost.empty() ? opening : lost; }
    const std::vector<std::string>& FirstSent() const { return firstSent.empty() ? Lost() : firstSent; }
};

const std::map<TradePanelId, const char*> kAsksNothingOnOpening = {
    {kPanelPasswordChange, "a form only"},
    {kPanelPasswordReset, "its text message goes when asked for"},
};

void TypeAKnownCode(ActionWalkHost& walk, CTradePanelBase& panel)
{
    walk.pickedCode = L"100005";
    ActionWalkHost::Type(panel, IDC_DELIVERY_CODE, L"1");
}

std::vector<OwedRecipe> OwedRecipes()
{
    constexpr char kHistoryDeals[] = "/api/common/v1/transcation/historyOrder.html";
    constexpr char kHistoryOrders[] = "/api/common/v1/trade/historyOrder.html";
    constexpr char kFundFlow[] = "/api/common/v1/fund/list.html";
    constexpr char kPurchaseQuery[] = "/api/common/v1/purchase/stocksAssignQuery.html";
    constexpr char kPurchaseResult[] = "/api/common/v1/purchase/requestResult.html";
    constexpr char kAffirmList[] = "/api/common/v1/twoLevelRation/getAffirmList.html";
    constexpr char kAffirmQuery[] = "/api/common/v1/twoLevelRation/queryAffirmList.html";
    return {
        // The buy forms: their tab's holdings and their funds.
        {kPanelBuy, {kStocks, kCash}, {kStocks, kCash}, {}, nullptr, true},
        {kPanelListingBuy, {kStocks, kCash}, {kStocks, kCash}, {}, nullptr, true},
        // The sell forms: their tab's holdings and, once the good's data
        // are in, the sellable quantity's (both to the holdings path).
        {kPanelSell, {kStocks, kStocks}, {kStocks, kStocks}, {}, nullptr, true},
        {kPanelListingSell, {kStocks, kStocks}, {kStocks, kStocks}, {}, nullptr, true},
        {kPanelCancel, {kCancelList}, {kCancelList}},
        {kPanelDelivery, {kPlaces, kStocks}, {kPlaces, kStocks}, {}, TypeAKnownCode, false, true},
        {kPanelFundsHoldings, {kCash, kStocks}, {kCash, kStocks}},
        {kPanelTodaysOrders, {kTodaysOrders}, {kTodaysOrders}},
        {kPanelTodaysDeals, {kTodaysDeals}, {kTodaysDeals}},
        {kPanelHistoryDeals, {kHistoryDeals}, {kHistoryDeals}},
        {kPanelHistoryOrders, {kHistoryOrders}, {kHistoryOrders}},
        {kPanelBankToExchange, {kCards, kDepositsToday}, {kCards, kDepositsToday}},
        {kPanelDeposit, {kCards, kDepositsToday}, {kCards, kDepositsToday}},
        {kPanelWithdrawal, {kCards, kWithdrawalsToday, kCash}, {kCards, kWithdrawalsToday, kCash}},
        {kPanelFundFlow, {kFundFlow}, {kFundFlow}},
        // The account is asked once the banks are known.
        {kPanelAccountInfo, {kBanks, kUserInfo}, {kBanks, kUserInfo}, {kBanks}},
        {kPanelPointsToMall, {kCash}, {kCash}, {}, nullptr, false, true},
        {kPanelBankCard, {kBanks, kUserInfo}, {kBanks, kUserInfo}, {kBanks}},
        // The card answered so, the banks well: one load again.
        {kPanelBankCard, {kBanks, kUserInfo}, {kBanks, kUserInfo}, {kUserInfo}, nullptr, false, false,
         {kBanks, kUserInfo}, "Card"},
        {kPanelFriends, {kFriends}, {kFriends}},
        {kPanelPurchaseApply, {kOffers, kCash}, {kOffers, kCash}},
        {kPanelPurchaseQuery, {kPurchaseQuery}, {kPurchaseQuery}},
        {kPanelPurchaseResult, {kPurchaseResult}, {kPurchaseResult}},
        {kPanelAffirm, {kAffirmList}, {kAffirmList}},
        {kPanelAffirmQuery, {kAffirmQuery}, {kAffirmQuery}},
    };
}

void PrintTo(const OwedRecipe& recipe, std::ostream* out)
{
    *out << "panel " << recipe.id;
}

// Whether the form is one of the types and its timer 1 still waits for the
// code's data: what it asks then belongs to the showing.
template <class... Forms>
bool WaitsForTheCodesData(CTradePanelBase& panel)
{
    auto waits = [&panel](auto* form) { return form != nullptr && form->WaitsForTheCodesData(); };
    return (waits(dynamic_cast<Forms*>(&panel)) || ...);
}

// Whether an order form of the window still waits for its code's data.
bool AnOrderFormWaits(const CTradeRootDlg& window)
{
    return std::any_of(window.panelCache.begin(), window.panelCache.end(), [](const auto& entry) {
        return entry.second != nullptr &&
               WaitsForTheCodesData<CTradeTradeInPanel<CTradeRootDlg>, CTradeTradeInPanel2<CTradeRootDlg>,
                                    CTradeTradeOutPanel<CTradeRootDlg>, CTradeTradeOutPanel2<CTradeRootDlg>>(
                   *entry.second);
    });
}

// The panel's child controls that are enabled.
std::vector<int> EnabledChildren(HWND panel)
{
    std::vector<int> ids;
    for (HWND child = ::GetWindow(panel, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::IsWindowEnabled(child) && ::GetDlgCtrlID(child) > 0)
            ids.push_back(::GetDlgCtrlID(child));
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// What the panel shows of its own opening queries' answers (the known
// places where an answer lost left the form empty).
std::vector<std::string> FilledFromTheAnswers(TradePanelId id, HWND panel)
{
    std::vector<std::string> empty;
    auto comboHasItems = [panel](int control) {
        return ::SendDlgItemMessageW(panel, control, CB_GETCOUNT, 0, 0) > 0;
    };
    if (id == kPanelDelivery) {
        if (!comboHasItems(IDC_DELIVERY_PLACES))
            empty.push_back("the pick-up places");
        if (ATL::WindowText(::GetDlgItem(panel, IDC_DELIVERY_HOLDING)).empty())
            empty.push_back("the holding");
    }
    if ((id == kPanelBankToExchange || id == kPanelDeposit || id == kPanelWithdrawal) &&
        !comboHasItems(IDC_RECHARGE_BANK))
        empty.push_back("the card list");
    return empty;
}

}  // namespace

class OwedQueryWalk : public ActionWalkHost, public ::testing::WithParamInterface<OwedRecipe> {
public:
    // Everything the stand-in received since the panel was switched to,
    // logins aside.
    PathCounts Sent()
    {
        const std::size_t mark = mark_;
        PathCounts counts;
        const Json::Value sent = web_.Requests();
        for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(mark); i < sent.size(); ++i)
            ++counts[sent[i]["path"].asString()];
        counts.erase(kLoginPath);
        return counts;
    }

    std::size_t Mark() { return web_.Requests().size(); }

    // Nothing more comes of the showing: every request answered and no
    // order form waiting to ask its limit.
    bool Settled() const { return AllAnswered() && !AnOrderFormWaits(*window_); }

    std::string SentInOrder()
    {
        std::string order;
        const Json::Value sent = web_.Requests();
        for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(mark_); i < sent.size(); ++i)
            order += sent[i]["path"].asString() + " ";
        return order;
    }

    std::size_t mark_ = 0;
    int refreshes_ = 0;

    // "刷新", past the window's limit on reloads (a minute after the last
    // press).
    void PressRefresh()
    {
        ++refreshes_;
        const pando::Utility::ScopedClockPin later(pando::Utility::GetMilliseconds() + 60000 * refreshes_,
                                                   pando::Utility::CurrentTime());
        window_->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TRADE_REFRESH, BN_CLICKED), 0);
    }

    // A fresh window of the demo account with the panel shown (a code typed
    // where the recipe types one).
    // What the stand-in receives from the switch on counts (SentSince).
    CTradePanelBase* Open(const OwedRecipe& recipe, const std::function<void()>& beforeTheSwitch = nullptr)
    {
        StartAsTheDemoAccount();
        if (recipe.orders)
            OpenTheOrdersGood();
        // The first panel's queries reach the stand-in before the mark.
        EXPECT_TRUE(PumpUntil([this] { return AllAnswered(); }));
        if (beforeTheSwitch)
            beforeTheSwitch();
        mark_ = Mark();
        window_->SwitchPanel(recipe.id);
        CTradePanelBase* panel = window_->currentPanel;
        EXPECT_NE(nullptr, panel) << "panel " << recipe.id;
        if (panel && recipe.prepare)
            recipe.prepare(*this, *panel);
        return panel;
    }

    void UnlockWithTheSameAccount()
    {
        if (!window_->locked)
            window_->Lock();
        ::SetDlgItemTextW(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"123456");
        window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PumpUntil([this] { return !window_->locked; })) << "unlocked";
    }

    // A login of the demo account that its sender gave up, its answer held.
    void GiveUpALogin()
    {
        const std::size_t mark = Mark();
        Testing::HoldReplies(web_, kLoginPath, "login");
        const int login = client_.Login(kDemoAccountW, L"123456", [](int, const std::wstring&, const std::wstring&,
                                                                      const std::wstring&, bool, bool) {});
        client_.CancelRequest(login);
        ASSERT_TRUE(PumpUntil([&] {
            const Json::Value sent = web_.Requests();
            for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(mark); i < sent.size(); ++i) {
                if (sent[i]["path"].asString() == kLoginPath)
                    return true;
            }
            return false;
        })) << "the login reached the exchange";
    }

    // The given-up login stays among the client's requests until its reply.
    bool OnlyTheLoginOut() const
    {
        return std::none_of(client_.pendingRequests.begin(), client_.pendingRequests.end(),
                            [](const auto& entry) { return entry.second; }) &&
               client_.pendingRequests.size() == 1;
    }

    // The opening's answers, held until now, are released at the time.
    void Bring(Answered when)
    {
        switch (when) {
        case Answered::BeforeTheLock:
            web_.Release("answers");
            ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); })) << "the answers came";
            ASSERT_NO_FATAL_FAILURE(UnlockWithTheSameAccount());
            break;
        case Answered::AfterTheUnlock:
            ASSERT_NO_FATAL_FAILURE(UnlockWithTheSameAccount());
            web_.Release("answers");
            break;
        case Answered::WhileAGivenUpLoginIsOut:
            ASSERT_NO_FATAL_FAILURE(GiveUpALogin());
            web_.Release("answers");
            ASSERT_TRUE(PumpUntil([this] { return OnlyTheLoginOut(); })) << "the answers came";
            EXPECT_FALSE(window_->locked) << "the login out renews the session";
            web_.Release("login");
            break;
        }
    }

    // The panel opened with its opening queries answered session-lost,
    // brought back at the time: each asked again once, the form free as
    // after a normal opening.
    void Walk(const OwedRecipe& recipe, Answered when, const std::vector<int>& enabled)
    {
        SCOPED_TRACE(NameOf(when));
        // No time passes: a later ask that a panel's limit on requests lets
        // through once seconds have passed would hide an owed one not made.
        const pando::Utility::ScopedClockPin still(pando::Utility::GetMilliseconds(), pando::Utility::CurrentTime());
        CTradePanelBase* panel = Open(recipe, [&] {
            web_.KeepOneSessionPerUser();
            for (const std::string& path : recipe.Lost())
                Testing::HoldThenReply(web_, path, "answers", kSessionLost, Json::Value(), "登录已失效，请重新登录");
        });
        ASSERT_NE(nullptr, panel);
        const PathCounts first = CountsOf(recipe.FirstSent());
        ASSERT_TRUE(PumpUntil([&] { return Sent() == first; })) << "the opening queries went out: " << SentInOrder();
        ASSERT_NO_FATAL_FAILURE(Bring(when));
        const PathCounts expected = Sum(first, recipe.again);
        EXPECT_TRUE(PumpUntil([&] { return Settled() && Sent() == expected; })) << "each asked again once";
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        EXPECT_EQ(expected, Sent()) << SentInOrder();
        EXPECT_FALSE(window_->locked);
        EXPECT_EQ(enabled, EnabledChildren(panel->PanelWindow())) << "what the panel locked is free";
        EXPECT_EQ(std::vector<std::string>{}, FilledFromTheAnswers(recipe.id, panel->PanelWindow()));
    }
};

TEST(OwedQueryTable, EveryPanelOfTheRegistryHasARecipeOrAsksNothingOnOpening)
{
    std::map<TradePanelId, int> recipes;
    for (const OwedRecipe& recipe : OwedRecipes())
        ++recipes[recipe.id];
    for (const TradePanelEntry& entry : TradePanelTable()) {
        const bool walked = recipes.count(entry.id) != 0;
        const bool none = kAsksNothingOnOpening.count(entry.id) != 0;
        EXPECT_TRUE(walked || none) << "panel " << entry.id << " (" << entry.className
                                    << "): no recipe of its opening queries and not named as asking none";
        EXPECT_FALSE(walked && none) << "panel " << entry.id << " both walked and named as asking nothing";
        recipes.erase(entry.id);
    }
    for (const auto& [id, count] : recipes)
        ADD_FAILURE() << "a recipe for " << id << ", which the registry does not have";
}

TEST_P(OwedQueryWalk, EachQueryAnsweredSessionLostIsAskedAgainOnceAndFreesItsForm)
{
    const OwedRecipe& recipe = GetParam();
    // A normal opening: what it asks, and what it leaves enabled; no time
    // passes, as in the walks, so that no limit on requests lets a second
    // ask through.
    const pando::Utility::ScopedClockPin still(pando::Utility::GetMilliseconds(), pando::Utility::CurrentTime());
    CTradePanelBase* reference = Open(recipe);
    ASSERT_NE(nullptr, reference);
    const PathCounts opening = CountsOf(recipe.opening);
    EXPECT_TRUE(PumpUntil([&] { return Settled() && Sent() == opening; }));
    ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
    ASSERT_EQ(opening, Sent()) << "the recipe's opening queries";
    const std::vector<int> enabled = EnabledChildren(reference->PanelWindow());

    for (const Answered when : {Answered::BeforeTheLock, Answered::AfterTheUnlock})
        Walk(recipe, when, enabled);
    if (recipe.givenUpLogin)
        Walk(recipe, Answered::WhileAGivenUpLoginIsOut, enabled);
}

// The panels that ask nothing on opening stay so: a query they made would
// need a recipe.
TEST_F(OwedQueryWalk, PanelsNamedAsAskingNothingAskNothingOnOpening)
{
    for (const auto& [id, why] : kAsksNothingOnOpening) {
        SCOPED_TRACE(why);
        ASSERT_NE(nullptr, Open({id, {}, {}}));
        ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); }));
        EXPECT_EQ(PathCounts{}, Sent()) << "panel " << id;
    }
}

// An unlock with another account asks each of the shown panel's queries
// once, as opening it does (the show and the account change both asked).
TEST_P(OwedQueryWalk, AnUnlockWithAnotherAccountAsksEachQueryOnce)
{
    OwedRecipe recipe = GetParam();
    // The pick-up places are the exchange's, not the account's; no code is
    // typed for the new account.
    if (recipe.id == kPanelDelivery)
        recipe.again = {};
    recipe.prepare = nullptr;
    ASSERT_NE(nullptr, Open(recipe));
    ASSERT_TRUE(PumpUntil([this] { return Settled() && !Sent().empty(); }));
    window_->Lock();
    mark_ = Mark();
    ::SetWindowTextW(window_->lockPanel.accountCombo, kCompleteAccountW);
    ::SetDlgItemTextW(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"777777");
    window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    const PathCounts expected = CountsOf(recipe.again);
    EXPECT_TRUE(PumpUntil([&] { return !window_->locked && Settled() && Sent() == expected; }));
    ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
    EXPECT_EQ(expected, Sent()) << SentInOrder();
    EXPECT_FALSE(window_->locked);
}

// "登录其他账号" while a buy form is hidden: its first showing after the
// change asks its holdings and its funds once each.
TEST_F(OwedQueryWalk, TheFirstShowingOfABuyFormAfterAnAccountChangeAsksEachQueryOnce)
{
    for (const OwedRecipe& recipe : OwedRecipes()) {
        if (recipe.id != kPanelBuy && recipe.id != kPanelListingBuy)
            continue;
        SCOPED_TRACE(testing::Message() << "panel " << recipe.id);
        ASSERT_NE(nullptr, Open(recipe));
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        window_->SwitchPanel(kPanelPasswordChange);
        ASSERT_NE(nullptr, window_->currentPanel);
        ASSERT_NO_FATAL_FAILURE(ActionWalkHost::Bring(Cause::AccountChange, kPanelPasswordChange, nullptr,
                                                      *window_->currentPanel));
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        mark_ = Mark();
        window_->SwitchPanel(recipe.id);
        const PathCounts expected = CountsOf(recipe.again);
        EXPECT_TRUE(PumpUntil([&] { return Settled() && Sent() == expected; }));
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        EXPECT_EQ(expected, Sent()) << SentInOrder();
    }
}

// Two queries out, both answered "logged in elsewhere": the first locks the
// window and says so; the second, coming while the user types the password
// into the lock, changes nothing the user sees. The unlock then asks each
// query again once.
TEST_F(OwedQueryWalk, ASecondSessionLostAnswerWhileLockedLeavesTheLockAsTheUserLeftIt)
{
    const OwedRecipe funds{kPanelFundsHoldings, {kCash, kStocks}, {kCash, kStocks}};
    ASSERT_NE(nullptr, Open(funds, [this] {
                  web_.KeepOneSessionPerUser();
                  Testing::HoldThenReply(web_, kCash, "first", kSessionLost, Json::Value(), "登录已失效，请重新登录");
                  Testing::HoldThenReply(web_, kStocks, "second", kSessionLost, Json::Value(), "登录已失效，请重新登录");
              }));
    ASSERT_TRUE(PumpUntil([&] { return Sent() == CountsOf(funds.opening); })) << SentInOrder();
    auto warnings = [this] {
        return std::count_if(boxes.begin(), boxes.end(),
                             [](const ATL::MessageBoxRequest& box) { return box.caption == L"注意"; });
    };

    web_.Release("first");
    ASSERT_TRUE(PumpUntil([this] { return window_->locked; })) << "the first answer locks";
    EXPECT_EQ(1, warnings());
    ::SetDlgItemTextW(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"123456");
    web_.Release("second");
    ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); })) << "the second answer came";

    EXPECT_EQ(1, warnings()) << "no second warning";
    EXPECT_EQ(L"123456", ATL::WindowText(::GetDlgItem(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD)))
        << "the password typed stays";
    window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([this] { return !window_->locked; })) << "unlocked with what was typed";
    const PathCounts expected = Sum(CountsOf(funds.opening), funds.again);
    EXPECT_TRUE(PumpUntil([&] { return AllAnswered() && Sent() == expected; }));
    EXPECT_EQ(expected, Sent()) << SentInOrder();
}

// The card list that "刷新" beside the cards asks, answered "logged in
// elsewhere", is asked again as that button asks it: the form stays free
// while it is out, as it does for the button.
TEST_F(OwedQueryWalk, ACardListOfTheButtonBesideTheCardsIsAskedAgainAsTheButtonAsksIt)
{
    const OwedRecipe deposit{kPanelDeposit, {kCards, kDepositsToday}, {kCards, kDepositsToday}};
    const std::vector<int> form = {IDC_RECHARGE_BANK, IDC_RECHARGE_AMOUNT, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_PASSWORD,
                                   IDC_RECHARGE_BANK_REFRESH};
    const pando::Utility::ScopedClockPin still(pando::Utility::GetMilliseconds(), pando::Utility::CurrentTime());
    for (const Answered when : {Answered::BeforeTheLock, Answered::AfterTheUnlock}) {
        SCOPED_TRACE(NameOf(when));
        CTradePanelBase* panel = Open(deposit);
        ASSERT_NE(nullptr, panel);
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        ASSERT_EQ(form, Enabled(*panel, form)) << "free once the cards are in";
        web_.KeepOneSessionPerUser();
        Testing::HoldThenReply(web_, kCards, "answers", kSessionLost, Json::Value(), "登录已失效，请重新登录");
        mark_ = Mark();
        Press(*panel, IDC_RECHARGE_BANK_REFRESH);
        const PathCounts once = CountsOf({kCards});
        ASSERT_TRUE(PumpUntil([&] { return Sent() == once; })) << SentInOrder();
        Testing::HoldReplies(web_, kCards, "again");

        ASSERT_NO_FATAL_FAILURE(Bring(when));
        const PathCounts twice = CountsOf({kCards, kCards});
        ASSERT_TRUE(PumpUntil([&] { return !window_->locked && Sent() == twice; })) << SentInOrder();
        EXPECT_EQ(form, Enabled(*panel, form)) << "free while the list asked again is out";
        web_.Release("again");
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        EXPECT_EQ(twice, Sent()) << SentInOrder();
        EXPECT_EQ(form, Enabled(*panel, form));
        EXPECT_GT(::SendMessageW(As<CTradeRechargeDlg<1>>(*panel).bankCombo, CB_GETCOUNT, 0, 0), 0) << "the cards";
    }
}

// How the trade window comes to be hidden while a list's answer says the
// session was lost.
enum class Hidden { ClosedOnTheLockWhileTheUnlockIsOut, WhileAGivenUpLoginIsOut };

const char* NameOf(Hidden how)
{
    switch (how) {
    case Hidden::ClosedOnTheLockWhileTheUnlockIsOut:
        return "the lock panel's 关闭 pressed while the unlock's login is out";
    case Hidden::WhileAGivenUpLoginIsOut:
        return "hidden while a given-up login of the same account is out";
    }
    return "?";
}

// A panel that asks its list only while it is visible (the date-range
// lists, the allotments) owes a list answered "logged in elsewhere" while
// the trade window is hidden until the window is shown again: the refresh
// the main window makes before showing it cannot ask; the showing asks it
// once, and what the list locked is free again.
TEST_F(OwedQueryWalk, AListAnsweredSessionLostWhileTheWindowIsHiddenIsAskedOnceItIsShown)
{
    const pando::Utility::ScopedClockPin still(pando::Utility::GetMilliseconds(), pando::Utility::CurrentTime());
    for (const OwedRecipe& recipe : OwedRecipes()) {
        if (recipe.id != kPanelHistoryDeals && recipe.id != kPanelAffirm)
            continue;
        SCOPED_TRACE(testing::Message() << "panel " << recipe.id);
        CTradePanelBase* reference = Open(recipe);
        ASSERT_NE(nullptr, reference);
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        const std::vector<int> enabled = EnabledChildren(reference->PanelWindow());

        for (const Hidden how : {Hidden::ClosedOnTheLockWhileTheUnlockIsOut, Hidden::WhileAGivenUpLoginIsOut}) {
            SCOPED_TRACE(NameOf(how));
            CTradePanelBase* panel = Open(recipe, [&] {
                web_.KeepOneSessionPerUser();
                for (const std::string& path : recipe.Lost())
                    Testing::HoldThenReply(web_, path, "answers", kSessionLost, Json::Value(), "登录已失效，请重新登录");
            });
            ASSERT_NE(nullptr, panel);
            const PathCounts lost = CountsOf(recipe.Lost());
            ASSERT_TRUE(PumpUntil([&] { return Sent() == lost; })) << SentInOrder();
            if (how == Hidden::ClosedOnTheLockWhileTheUnlockIsOut) {
                window_->Lock();
                Testing::HoldReplies(web_, kLoginPath, "login");
                const std::size_t logins = RequestsTo(kLoginPath);
                ::SetDlgItemTextW(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"123456");
                window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
                ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kLoginPath) == logins + 1; })) << "the unlock's login";
                // What the main window does at the lock panel's "关闭".
                window_->ShowWindow(SW_HIDE);
                web_.Release("answers");
            } else {
                ASSERT_NO_FATAL_FAILURE(GiveUpALogin());
                window_->ShowWindow(SW_HIDE);
                web_.Release("answers");
                ASSERT_TRUE(PumpUntil([this] { return OnlyTheLoginOut(); })) << "the answers came";
            }
            web_.Release("login");
            ASSERT_TRUE(PumpUntil([this] { return Settled() && !window_->locked; }));
            EXPECT_EQ(lost, Sent()) << "asked while the window is hidden: " << SentInOrder();

            // The main window refreshes the panel shown, then shows the window.
            window_->RefreshCurrentPanel();
            window_->ShowWindow(SW_SHOWNOACTIVATE);
            const PathCounts expected = Sum(lost, recipe.again);
            EXPECT_TRUE(PumpUntil([&] { return Settled() && Sent() == expected; })) << "asked again once shown";
            ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
            EXPECT_EQ(expected, Sent()) << SentInOrder();
            EXPECT_EQ(enabled, EnabledChildren(panel->PanelWindow())) << "what the list locked is free";
        }
    }
}

// An unlock with another account answered while the trade window is
// hidden (the lock panel's "关闭" pressed while its login is out): every
// panel was cleared, and the panel shown asks the new account's queries
// once the window is shown, once each (the refresh the main window makes
// before showing it included), whether it asks only while visible (a
// date-range list, the allotments) or not (资金持仓), and what its list
// locked is free.
TEST_F(OwedQueryWalk, AnotherAccountsUnlockAnsweredWhileTheWindowIsHiddenIsAskedOnceItIsShown)
{
    const pando::Utility::ScopedClockPin still(pando::Utility::GetMilliseconds(), pando::Utility::CurrentTime());
    for (const OwedRecipe& recipe : OwedRecipes()) {
        if (recipe.id != kPanelHistoryDeals && recipe.id != kPanelAffirm && recipe.id != kPanelFundsHoldings)
            continue;
        SCOPED_TRACE(testing::Message() << "panel " << recipe.id);
        CTradePanelBase* reference = Open(recipe);
        ASSERT_NE(nullptr, reference);
        ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
        const std::vector<int> enabled = EnabledChildren(reference->PanelWindow());
        for (const bool lostFirst : {false, true}) {
            SCOPED_TRACE(lostFirst ? "its queries answered session-lost during the lock" : "its queries answered");
            CTradePanelBase* panel = Open(recipe, [&] {
                web_.KeepOneSessionPerUser();
                if (lostFirst) {
                    for (const std::string& path : recipe.Lost())
                        Testing::HoldThenReply(web_, path, "answers", kSessionLost, Json::Value(),
                                               "登录已失效，请重新登录");
                }
            });
            ASSERT_NE(nullptr, panel);
            ASSERT_TRUE(PumpUntil([&] { return Sent() == CountsOf(recipe.Lost()); })) << SentInOrder();
            if (!lostFirst) {
                ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
            }
            window_->Lock();
            Testing::HoldReplies(web_, kLoginPath, "login");
            const std::size_t logins = RequestsTo(kLoginPath);
            ::SetWindowTextW(window_->lockPanel.accountCombo, kCompleteAccountW);
            ::SetDlgItemTextW(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"777777");
            window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kLoginPath) == logins + 1; })) << "the unlock's login";
            // What the main window does at the lock panel's "关闭".
            window_->ShowWindow(SW_HIDE);
            if (lostFirst)
                web_.Release("answers");
            ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.size() == 1; })) << "only the login out";
            mark_ = Mark();
            web_.Release("login");
            ASSERT_TRUE(PumpUntil([this] { return Settled() && !window_->locked; }));

            // The main window refreshes the panel shown, then shows the window.
            window_->RefreshCurrentPanel();
            window_->ShowWindow(SW_SHOWNOACTIVATE);
            EXPECT_TRUE(PumpUntil([&] { return Settled() && Sent() == CountsOf(recipe.again); }));
            ASSERT_TRUE(PumpUntil([this] { return Settled(); }));
            EXPECT_EQ(CountsOf(recipe.again), Sent()) << "the new account's queries once shown: " << SentInOrder();
            EXPECT_EQ(enabled, EnabledChildren(panel->PanelWindow())) << "what the list locked is free";
        }
    }
}

std::string OwedRecipeName(const ::testing::TestParamInfo<OwedRecipe>& info)
{
    return "Panel" + std::to_string(info.param.id) + info.param.variant;
}

// The quick order dialogs, outside the trade window's panels, ask their
// funds or holdings as they open: answered session-lost, that query is owed
// as a panel's is, and asked again once at each timing.
TEST_F(OwedQueryWalk, TheQuickOrderDialogsOweTheirQueriesAsThePanelsDo)
{
    auto walk = [this](auto& dialog, const char* path, Answered when, auto figureShown) {
        SCOPED_TRACE(NameOf(when));
        // A panel that asks nothing: what the stand-in receives is the dialog's.
        Open({kPanelPasswordChange, {}, {}}, [&] {
            web_.KeepOneSessionPerUser();
            Testing::HoldThenReply(web_, path, "answers", kSessionLost, Json::Value(), "登录已失效，请重新登录");
        });
        mark_ = Mark();
        dialog.model = &model_;
        ASSERT_NE(nullptr, dialog.Create(host_));
        const PathCounts once = CountsOf({path});
        ASSERT_TRUE(PumpUntil([&] { return Sent() == once; })) << "asked as it opened: " << SentInOrder();
        ASSERT_NO_FATAL_FAILURE(Bring(when));
        const PathCounts twice = CountsOf({path, path});
        EXPECT_TRUE(PumpUntil([&] { return AllAnswered() && Sent() == twice; })) << "asked again once";
        ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); }));
        EXPECT_EQ(twice, Sent()) << SentInOrder();
        EXPECT_TRUE(figureShown()) << "the figure the answer gives";
        dialog.DestroyWindow();
    };
    for (const Answered when :
         {Answered::BeforeTheLock, Answered::AfterTheUnlock, Answered::WhileAGivenUpLoginIsOut}) {
        {
            SCOPED_TRACE("快速买入");
            Dialogs::CShortCutBuyDlg buy(kOrderCode);
            walk(buy, kCash, when, [&] { return buy.funds > 0; });
        }
        {
            SCOPED_TRACE("快速卖出");
            Dialogs::CShortCutSellDlg sell(kOrderCode);
            walk(sell, kStocks, when, [&] { return sell.quantityLimit > 0; });
        }
    }
}

// The next login is taken by the exchange at once (ending the session of
// its account, one being kept per user), its answer held until the gate.
void TakeAndHoldTheNextLogin(Networking::Testing::StandinControl& web)
{
    Json::Value rule;
    rule["path"] = kLoginPath;
    rule["action"] = "answer_then_hold";
    rule["gate"] = "login";
    rule["times"] = 1;
    rule["first"] = true;
    web.Rule(rule);
}

// "登录其他账号" with the account held, given up while the exchange is slow to
// answer it, then the session held changes: that login can no longer renew
// it and holds nothing. The panel's queries and "刷新" reach the exchange at
// once, the first login still unanswered, and its reply later asks nothing
// again.
TEST_F(OwedQueryWalk, ALoginGivenUpHoldsNothingOnceTheSessionHeldChanged)
{
    enum class Then {
        kAnotherAccountsLogin,
        kSameAccountsLogin,
        kLockAndSameAccountUnlock,
        kLockAndAnotherAccountsUnlock
    };
    struct Case {
        const char* name;
        Then then;
    };
    const Case cases[] = {
        {"another account's login answered at once", Then::kAnotherAccountsLogin},
        {"a login of the same account answered at once", Then::kSameAccountsLogin},
        {"locked and unlocked with the same account", Then::kLockAndSameAccountUnlock},
        {"locked and unlocked with another account", Then::kLockAndAnotherAccountsUnlock},
    };
    const OwedRecipe funds{kPanelFundsHoldings, {kCash, kStocks}, {kCash, kStocks}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, Open(funds, [this] { web_.KeepOneSessionPerUser(); }));
        ASSERT_TRUE(PumpUntil([&] { return AllAnswered() && Sent() == CountsOf(funds.opening); }));
        owner_.logIn = [this] {
            TakeAndHoldTheNextLogin(web_);
            const int login = client_.Login(kDemoAccountW, L"123456", [](int, const std::wstring&, const std::wstring&,
                                                                          const std::wstring&, bool, bool) {});
            ASSERT_TRUE(PumpUntil([&] { return !FormsTo(kLoginPath).empty(); })) << "the login reached the exchange";
            client_.CancelRequest(login);
        };
        owner_.dialogResult = IDCANCEL;
        window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
        ASSERT_TRUE(OnlyTheLoginOut());
        mark_ = Mark();
        PressRefresh();
        EXPECT_TRUE(client_.HoldsRequestsForLogins()) << "刷新 waits for the login that may renew the session";
        boxes.clear();

        switch (c.then) {
        case Then::kAnotherAccountsLogin:
            owner_.dialogResult = 1;
            owner_.logIn = [this] {
                int answered = 0;
                client_.Login(kCompleteAccountW, L"777777",
                              [&](int, const std::wstring&, const std::wstring&, const std::wstring&, bool, bool) {
                                  ++answered;
                              });
                ASSERT_TRUE(PumpUntil([&] { return answered != 0; })) << "the second login answered";
                client_.kanpeki = true;
                model_.loginAccount = kCompleteAccountW;
                owner_.account = kCompleteAccountW;
            };
            window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
            break;
        case Then::kSameAccountsLogin:
            owner_.dialogResult = 1;
            owner_.logIn = [this] {
                int answered = 0;
                client_.Login(kDemoAccountW, L"123456",
                              [&](int, const std::wstring&, const std::wstring&, const std::wstring&, bool, bool) {
                                  ++answered;
                              });
                ASSERT_TRUE(PumpUntil([&] { return answered != 0; })) << "the second login answered";
            };
            window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
            break;
        case Then::kLockAndSameAccountUnlock:
            ASSERT_NO_FATAL_FAILURE(UnlockWithTheSameAccount());
            break;
        case Then::kLockAndAnotherAccountsUnlock:
            window_->Lock();
            ::SetWindowTextW(window_->lockPanel.accountCombo, kCompleteAccountW);
            ::SetDlgItemTextW(window_->lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"777777");
            window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
            ASSERT_TRUE(PumpUntil([this] { return !window_->locked; })) << "unlocked";
            break;
        }
        ASSERT_TRUE(PumpUntil([this] { return OnlyTheLoginOut(); })) << "the panel's queries answered: "
                                                                      << SentInOrder();
        // What 刷新 asked is dropped (another account; the same account's
        // login, whose account change asks it) or owed and asked at the
        // unlock: each query once.
        EXPECT_EQ(CountsOf(funds.again), Sent()) << "资金持仓 asks once: " << SentInOrder();
        for (const ATL::MessageBoxRequest& box : boxes)
            ADD_FAILURE() << "a box: " << pando::Utility::WideToUtf8(box.text);

        mark_ = Mark();
        PressRefresh();
        EXPECT_TRUE(PumpUntil([&] { return OnlyTheLoginOut() && Sent() == CountsOf({kCash, kStocks}); }))
            << "刷新 answered with the first login still out: " << SentInOrder();

        const std::wstring session = client_.oauthToken;
        mark_ = Mark();
        web_.Release("login");
        ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); }));
        EXPECT_EQ(session, client_.oauthToken) << "the first login stored over the change";
        EXPECT_EQ(PathCounts{}, Sent()) << "asked again at the first login's reply: " << SentInOrder();
        EXPECT_FALSE(window_->locked);
        owner_.logIn = nullptr;
        owner_.dialogResult = 1;
    }
}

// A query of the panel answered "session lost" while the login dialog of
// "登录其他账号" is up, the dialog then closed with its login out: at that
// login's reply the panel is reloaded, which asks the query owed with the
// others, once.
TEST_F(OwedQueryWalk, AQueryLostWhileALoginDialogIsUpIsAskedOnceAfterTheLoginGivenUp)
{
    const OwedRecipe funds{kPanelFundsHoldings, {kCash, kStocks}, {kCash, kStocks}};
    ASSERT_NE(nullptr, Open(funds, [this] {
                  web_.KeepOneSessionPerUser();
                  Testing::HoldThenReply(web_, kCash, "answers", kSessionLost, Json::Value(), "登录已失效，请重新登录");
              }));
    ASSERT_TRUE(PumpUntil([&] { return Sent() == CountsOf(funds.opening); })) << SentInOrder();
    owner_.dialogResult = IDCANCEL;
    owner_.logIn = [this] {
        TakeAndHoldTheNextLogin(web_);
        const int login = client_.Login(kDemoAccountW, L"123456", [](int, const std::wstring&, const std::wstring&,
                                                                      const std::wstring&, bool, bool) {});
        ASSERT_TRUE(PumpUntil([&] { return !FormsTo(kLoginPath).empty(); })) << "the login reached the exchange";
        web_.Release("answers");
        ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.size() == 1; })) << "the funds answered";
        client_.CancelRequest(login);
    };
    window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
    ASSERT_TRUE(OnlyTheLoginOut());
    EXPECT_FALSE(window_->locked);

    web_.Release("login");
    const PathCounts expected = Sum(CountsOf(funds.opening), funds.again);
    EXPECT_TRUE(PumpUntil([&] { return AllAnswered() && Sent() == expected; }));
    ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); }));
    EXPECT_EQ(expected, Sent()) << "each asked once more: " << SentInOrder();
    EXPECT_FALSE(window_->locked);
    owner_.logIn = nullptr;
    owner_.dialogResult = 1;
}

// "登录其他账号" with the account held, given up while the exchange is slow
// to answer it, and then the panel shown asks everything again while that
// login is out ("刷新", a switch away and back) or the dialog is opened and
// given up once more: what the panel asked goes at that login's reply, and
// the reload after the dialog asks nothing more; each query once.
TEST_F(OwedQueryWalk, WhatThePanelAsksWhileAGivenUpLoginIsOutGoesOnceAtItsReply)
{
    const OwedRecipe funds{kPanelFundsHoldings, {kCash, kStocks}, {kCash, kStocks}};
    const struct {
        const char* name;
        std::function<void()> meanwhile;
    } cases[] = {
        {"刷新", [this] { PressRefresh(); }},
        {"another panel shown, then this one again",
         [this] {
             window_->SwitchPanel(kPanelPasswordChange);
             window_->SwitchPanel(kPanelFundsHoldings);
         }},
        {"the login dialog given up again",
         [this] {
             owner_.logIn = [] {};
             window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, Open(funds, [this] { web_.KeepOneSessionPerUser(); }));
        ASSERT_TRUE(PumpUntil([&] { return AllAnswered() && Sent() == CountsOf(funds.opening); }));
        owner_.logIn = [this] {
            TakeAndHoldTheNextLogin(web_);
            const int login = client_.Login(kDemoAccountW, L"123456", [](int, const std::wstring&, const std::wstring&,
                                                                          const std::wstring&, bool, bool) {});
            ASSERT_TRUE(PumpUntil([&] { return !FormsTo(kLoginPath).empty(); })) << "the login reached the exchange";
            client_.CancelRequest(login);
        };
        owner_.dialogResult = IDCANCEL;
        window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
        ASSERT_TRUE(OnlyTheLoginOut());
        mark_ = Mark();
        c.meanwhile();
        EXPECT_EQ(PathCounts{}, Sent()) << "held for the login out: " << SentInOrder();
        web_.Release("login");
        EXPECT_TRUE(PumpUntil([&] { return AllAnswered() && Sent() == CountsOf(funds.again); }));
        ASSERT_TRUE(PumpUntil([this] { return AllAnswered(); }));
        EXPECT_EQ(CountsOf(funds.again), Sent()) << "each query once: " << SentInOrder();
        EXPECT_FALSE(window_->locked);
        owner_.logIn = nullptr;
        owner_.dialogResult = 1;
    }
}

// A query answered "session lost" while the login dialog of "登录其他账号" is
// up, the dialog then closed with its login out, and that login refused: the
// session is still the one the exchange called lost, so the window locks at
// the login's reply, and the reload waiting for that reply sends nothing
// with it.
TEST_F(OwedQueryWalk, AGivenUpLoginRefusedLocksTheWindowBeforeItsReloadCouldAsk)
{
    const OwedRecipe funds{kPanelFundsHoldings, {kCash, kStocks}, {kCash, kStocks}};
    ASSERT_NE(nullptr, Open(funds, [this] {
                  Testing::HoldThenReply(web_, kCash, "answers", kSessionLost, Json::Value(), "登录已失效，请重新登录");
              }));
    ASSERT_TRUE(PumpUntil([&] { return Sent() == CountsOf(funds.opening); })) << SentInOrder();
    owner_.dialogResult = IDCANCEL;
    owner_.logIn = [this] {
        Testing::HoldThenReply(web_, kLoginPath, "login", 1, Json::Value(), "密码错误");
        const int login = client_.Login(kDemoAccountW, L"123456", [](int, const std::wstring&, const std::wstring&,
                                                                      const std::wstring&, bool, bool) {});
        ASSERT_TRUE(PumpUntil([&] { return !FormsTo(kLoginPath).empty(); })) << "the login reached the exchange";
        web_.Release("answers");
        ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.size() == 1; })) << "the funds answered";
        client_.CancelRequest(login);
    };
    window_->SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
    ASSERT_TRUE(OnlyTheLoginOut());
    EXPECT_FALSE(window_->locked) << "the login out may renew the session";
    mark_ = Mark();
    web_.Release("login");
    ASSERT_TRUE(PumpUntil([this] { return AllAnswered() && window_->locked; })) << "the alarm";
    EXPECT_EQ(PathCounts{}, Sent()) << "sent with the session known lost: " << SentInOrder();
    owner_.logIn = nullptr;
    owner_.dialogResult = 1;
}

INSTANTIATE_TEST_SUITE_P(Panels, OwedQueryWalk, ::testing::ValuesIn(OwedRecipes()), OwedRecipeName);

}  // namespace
}  // namespace Views::Trade

