// The main window in process beside the stand-in web service (run_with.py
// starts one per test process), logged in as the login dialog leaves it: the
// trade window's lock holds against everything but its own unlock (hiding
// and showing the window, the title bar's toggle, the lock panel's "关闭",
// the quick order commands), checked at the stand-in's record of the
// requests; an unlock with the second account shows that account's funds;
// a login through "登录其他账号" that the session's loss interrupted ends
// the lock it brought; "下单" in a quick dialog that the session's loss
// left without a session brings up the lock (beside the stand-in quote
// server, the exchange open for trading).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <json/json.h>

#include "core/AppProfile.h"
#include "foundation/TextConversion.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/CMainDlg.h"
#include "shell/MainWindowRules.h"
#include "shell/bars/BarControlIds.h"
#include "tests/core/MarketDataStandin.h"
#include "tests/networking/StandinControl.h"
#include "tests/trade/LockPanelAlone.h"
#include "tests/trade/StandinsPump.h"
#include "tests/trade/TimerScript.h"
#include "trade/dialogs/CShortCutBuyDlg.h"
#include "trade/dialogs/CShortCutSellDlg.h"
#include "trade/panels/CTradeQueryInStockPanel.h"
#include "views/chart/CCommidityRootDlg.h"
#include "windowlayer/MessageBoxes.h"

namespace {

constexpr char kAccount[] = "13800138000";
constexpr wchar_t kAccountW[] = L"13800138000";
constexpr wchar_t kOtherAccountW[] = L"13900139000";
constexpr wchar_t kOtherPasswordW[] = L"654321";
constexpr char kCashPath[] = "/api/common/v1/account/cash.html";
constexpr char kStocksPath[] = "/api/common/v1/account/stocks.html";
constexpr char kTodaysDealsPath[] = "/api/common/v1/transcation/todayOrder.html";
constexpr char kLoginPath[] = "/api/open/v1/user/login.html";
constexpr char kOtherAccount[] = "13900139000";
constexpr char kCancellableOrdersPath[] = "/api/common/v1/trade/canCancelOrder.html";
constexpr wchar_t kSessionLostCaption[] = L"注意";
constexpr int kLockButton = 1197;
constexpr int kLockPasswordBox = 1126;

std::string NewTempFolder()
{
    char base[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, base);
    const std::string folder = std::string(base) + "ostrane-lock-" + std::to_string(::GetCurrentProcessId()) + "-" +
                               std::to_string(::GetTickCount()) + "\\";
    ::CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

bool Shown(HWND window)
{
    return window && (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

class MainWindowLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!web_.Running())
            GTEST_SKIP() << "needs the stand-in web service (run_with.py --webservice)";
        web_.Reset();
        profile_ = std::make_unique<Utils::CAppProfile>(NewTempFolder());
        api_ = std::make_unique<Networking::RestApi>(web_.BaseUrl(), std::make_unique<Networking::CurlTransport>());
        api_->SetLogWriter([](const std::string&) {});
        pump_ = std::make_unique<Views::Trade::Testing::StandinsPump>(*api_, [] { CMainDlg::PollQuoteConnection(); });
    }

    void TearDown() override
    {
        window_.reset();
        delete CMainDlg::Model::Instance();
        Shell::TakePostedQuitCode();
    }

    // The main window after the start-up login of the demo account, with
    // the funds panel's first requests answered.
    void Start()
    {
        window_ = std::make_unique<CMainDlg>();
        window_->configPath = configPath;
        ASSERT_TRUE(window_->Create(nullptr));
        ASSERT_TRUE(window_->tradeWindowShown);
        ASSERT_TRUE(PumpUntil([this] {
            return SentSince(0, kCashPath) && SentSince(0, kStocksPath) && api_->pendingRequests.empty();
        }));
    }

    // What the login dialog leaves: the session in the model and in the
    // web service client (its login reply stores it there), the account
    // typed with the controller part. whileLoggingIn runs first, as what
    // the dialog's own pump delivers while the user types.
    std::optional<INT_PTR> RunModal(const ATL::ModalRunRequest& request)
    {
        modalRuns.push_back(request.templateId);
        if (request.templateId != IDD_LOGIN)
            return otherRuns ? otherRuns(request) : std::optional<INT_PTR>{INT_PTR{2}};
        if (whileLoggingIn)
            whileLoggingIn();
        if (!loginSucceeds)
            return INT_PTR{2};
        if (loginThroughTheClient)
            return LogInThroughTheClient();
        const std::wstring account = pando::Utility::Utf8ToWide(loginAs);
        const Json::Value session = web_.Session(loginAs);
        CMainDlg::Model* model = CMainDlg::Model::Instance();
        model->oauthToken = pando::Utility::Utf8ToWide(session["oauthToken"].asString());
        model->refreshToken = pando::Utility::Utf8ToWide(session["refreshToken"].asString());
        model->loginAccount = account;
        window_->SetLoginAccount(account.c_str());
        api_->oauthToken = model->oauthToken;
        api_->refreshToken = model->refreshToken;
        api_->loginUserName = account;
        api_->kanpeki = loginAs == kAccount;
        return INT_PTR{1};
    }

    // The login dialog's own way: the client's login, its reply stored by
    // the client, then the session and the account left as the dialog
    // leaves them after a success.
    INT_PTR LogInThroughTheClient()
    {
        const std::wstring account = pando::Utility::Utf8ToWide(loginAs);
        const std::wstring password = loginAs == kAccount ? L"123456" : kOtherPasswordW;
        std::optional<int> code;
        api_->Login(account, password,
                    [&](int result, const std::wstring&, const std::wstring&, const std::wstring&, bool, bool) {
                        code = result;
                    });
        if (!PumpUntil([&] { return code.has_value(); }) || *code != RESCODE_SUCCESS)
            return INT_PTR{2};
        CMainDlg::Model* model = CMainDlg::Model::Instance();
        window_->SetLoginAccount(account.c_str());
        model->loginAccount = account;
        model->oauthToken = api_->oauthToken;
        model->refreshToken = api_->refreshToken;
        return INT_PTR{1};
    }

    bool PumpUntil(const std::function<bool()>& done) { return pump_->PumpUntil(done); }

    std::vector<Json::Value> RequestsSince(std::size_t first)
    {
        const Json::Value all = web_.Requests();
        std::vector<Json::Value> requests;
        for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(first); i < all.size(); ++i)
            requests.push_back(all[i]);
        return requests;
    }

    bool SentSince(std::size_t first, const std::string& path)
    {
        for (const Json::Value& request : RequestsSince(first)) {
            if (request["path"].asString() == path)
                return true;
        }
        return false;
    }

    Views::Trade::CTradeRootDlg& Trade() { return window_->tradeDialog; }

    Views::Trade::CTradeQueryInStockPanel& FundsPanel()
    {
        return *dynamic_cast<Views::Trade::CTradeQueryInStockPanel*>(Trade().GetPanel(Views::Trade::kPanelFundsHoldings));
    }

    std::wstring Balance()
    {
        ATL::CComVariant value = FundsPanel().fundsGrid.GetCellValue(0, 1);
        return value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : L"";
    }

    void Lock()
    {
        Trade().SendMessage(WM_COMMAND, MAKEWPARAM(kLockButton, BN_CLICKED), 0);
        ASSERT_TRUE(Trade().IsLocked());
    }

    // A request of a session the exchange no longer knows, its reply held
    // until whileLoggingIn lets it go and it has locked the window.
    void LoseTheSessionWhileLoggingIn()
    {
        ASSERT_NO_FATAL_FAILURE(HoldAReplySayingTheSessionIsGone());
        whileLoggingIn = [this] {
            web_.Release("lost");
            ASSERT_TRUE(PumpUntil([this] { return Trade().IsLocked(); }));
        };
    }

    // A request of the session held, sent; the exchange's answer that the
    // session is gone (taken over elsewhere) held at the gate (a gate once
    // released stays open). Today's deals: no panel the window shows here
    // asks for them, so no request of the window's own is held instead.
    void HoldAReplySayingTheSessionIsGone(const std::string& gate = "lost")
    {
        Json::Value hold;
        hold["path"] = kTodaysDealsPath;
        hold["action"] = "hold";
        hold["gate"] = gate;
        hold["code"] = 0x8001;
        hold["times"] = 1;
        web_.Rule(hold);
        const std::size_t before = web_.Requests().size();
        api_->GetTodayTransaction(1, [](int, const std::wstring&, const std::vector<Networking::DealedOrderItem>&) {});
        ASSERT_TRUE(PumpUntil([&] { return SentSince(before, kTodaysDealsPath); }));
    }

    std::size_t SessionLostBoxes() const
    {
        return static_cast<std::size_t>(std::count_if(boxes.begin(), boxes.end(), [](const auto& box) {
            return std::wstring(box.caption) == kSessionLostCaption;
        }));
    }

    // Every way of bringing the locked window back short of its unlock.
    void HideAndShowWhileLocked()
    {
        window_->ShowTradeWindow(false);
        EXPECT_FALSE(window_->tradeWindowShown);
        window_->ShowTradeWindow(true);
        window_->ToggleTradeWindow();
        window_->ToggleTradeWindow();
        Trade().lockPanel.SendMessage(WM_COMMAND, IDCANCEL, 0);
        EXPECT_FALSE(window_->tradeWindowShown) << "关闭 hides the window";
        window_->QuickBuy(0);
        EXPECT_TRUE(window_->tradeWindowShown) << "a quick order brings up the lock";
        window_->ToggleTradeWindow();
        window_->QuickSell(0);
    }

    Networking::Testing::StandinControl web_;
    std::unique_ptr<Utils::CAppProfile> profile_;
    std::unique_ptr<Networking::RestApi> api_;
    std::unique_ptr<Views::Trade::Testing::StandinsPump> pump_;
    std::unique_ptr<CMainDlg> window_;
    std::vector<UINT> modalRuns;
    std::vector<ATL::MessageBoxRequest> boxes;
    std::string loginAs = kAccount;
    std::function<void()> whileLoggingIn;
    // Answers the modal runs of other dialogs than the login (std::nullopt:
    // the dialog runs); unset, they end at once with 2.
    std::function<std::optional<INT_PTR>(const ATL::ModalRunRequest&)> otherRuns;
    std::string configPath = "no-such-config.ini";
    bool loginSucceeds = true;
    bool loginThroughTheClient = false;
    ATL::ScopedModalRunHandler runs_{[this](const ATL::ModalRunRequest& request) { return RunModal(request); }};
    ATL::ScopedMessageBoxHandler boxes_{[this](const ATL::MessageBoxRequest& request) {
        boxes.push_back(request);
        return IDOK;
    }};
};

TEST_F(MainWindowLockTest, WhileLockedShowingTheTradeWindowOrAQuickOrderSendsNothingWithAToken)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Lock());
    const std::size_t sent = web_.Requests().size();
    const std::size_t runs = modalRuns.size();
    boxes.clear();

    HideAndShowWhileLocked();

    EXPECT_TRUE(window_->tradeWindowShown);
    EXPECT_TRUE(Shown(Trade().m_hWnd));
    EXPECT_TRUE(Shown(Trade().lockPanel.m_hWnd));
    EXPECT_FALSE(Shown(Trade().tree));
    EXPECT_FALSE(Shown(FundsPanel().m_hWnd));
    EXPECT_TRUE(Trade().IsLocked());
    EXPECT_EQ(runs, modalRuns.size()) << "no login dialog";
    EXPECT_TRUE(boxes.empty()) << "no text: the lock panel says it all";
    EXPECT_TRUE(api_->oauthToken.empty());
    EXPECT_TRUE(api_->refreshToken.empty());
    // Whatever went out has been answered, so the stand-in recorded it.
    ASSERT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));
    for (const Json::Value& request : RequestsSince(sent))
        EXPECT_FALSE(request["form"].isMember("oauthToken")) << request["path"].asString();
}

TEST_F(MainWindowLockTest, UnlockWithTheSecondAccountShowsItsFunds)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(PumpUntil([this] { return FundsPanel().fundsGrid.grid.GetRowCount() == 1; }));
    const std::wstring firstBalance = Balance();
    ASSERT_NE(L"0.00", firstBalance) << "the demo account has money";
    ASSERT_NO_FATAL_FAILURE(Lock());
    HideAndShowWhileLocked();
    const std::size_t sent = web_.Requests().size();

    ::SetWindowTextW(Trade().lockPanel.accountCombo, kOtherAccountW);
    ::SetDlgItemTextW(Trade().lockPanel.m_hWnd, kLockPasswordBox, kOtherPasswordW);
    Trade().lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([this] { return !Trade().IsLocked(); }));
    const std::string token = pando::Utility::WideToUtf8(api_->oauthToken);
    ASSERT_FALSE(token.empty());
    auto askedWithTheNewSession = [&](const std::string& path) {
        for (const Json::Value& request : RequestsSince(sent)) {
            if (request["path"].asString() == path && request["form"]["oauthToken"].asString() == token)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(PumpUntil([&] {
        return askedWithTheNewSession(kCashPath) && askedWithTheNewSession(kStocksPath) &&
               api_->pendingRequests.empty();
    }));
    EXPECT_EQ(L"0.00", Balance()) << "the second account has no money";
    EXPECT_EQ(kOtherAccountW, ATL::WindowText(Trade().accountCombo));
    EXPECT_TRUE(Shown(FundsPanel().m_hWnd));
    const std::vector<Json::Value> requests = RequestsSince(sent);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(kLoginPath, requests[0]["path"].asString());
}

}  // namespace

namespace {

// The mall needs a session: while locked its button brings up the lock and
// asks the exchange nothing.
TEST_F(MainWindowLockTest, WhileLockedTheMallButtonBringsUpTheLockAndAsksNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    window_->titleBar.addresses.mall = L"http://127.0.0.1/mall";
    ASSERT_NO_FATAL_FAILURE(Lock());
    window_->ShowTradeWindow(false);
    const std::size_t sent = web_.Requests().size();
    const std::size_t runs = modalRuns.size();
    boxes.clear();

    window_->titleBar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLEBAR_MALL, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));

    EXPECT_TRUE(RequestsSince(sent).empty()) << RequestsSince(sent).front()["path"].asString();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(runs, modalRuns.size()) << "no login dialog";
    EXPECT_TRUE(window_->tradeWindowShown);
    EXPECT_TRUE(Shown(Trade().lockPanel.m_hWnd));
    EXPECT_TRUE(Trade().IsLocked());
}

// The panel shown at start-up, refreshed before the login gave the session
// and again after it, owes nothing: an unlock with the same account sends
// the login alone, as the lock panel finds everything as it was.
TEST_F(MainWindowLockTest, UnlockWithTheSameAccountAfterTheStartUpLoginAsksNothingMore)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Lock());
    const std::size_t sent = web_.Requests().size();
    ::SetDlgItemTextW(Trade().lockPanel.m_hWnd, kLockPasswordBox, L"123456");
    Trade().lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([this] { return !Trade().IsLocked(); }));
    ASSERT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));
    const std::vector<Json::Value> requests = RequestsSince(sent);
    ASSERT_EQ(1u, requests.size()) << requests.back()["path"].asString();
    EXPECT_EQ(kLoginPath, requests[0]["path"].asString());
}

// "登录其他账号": while the dialog is open its pump delivers a reply saying
// the session is gone, which locks the window and says so; the login then
// completes. It ends that lock as an unlock does: no session of the new
// account is left behind the lock panel, and the window shows that
// account's figures.
TEST_F(MainWindowLockTest, ALoginThatCompletesAfterTheSessionWasLostEndsTheLock)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_TRUE(PumpUntil([this] { return FundsPanel().fundsGrid.grid.GetRowCount() == 1; }));
    ASSERT_NE(L"0.00", Balance()) << "the demo account has money";
    ASSERT_NO_FATAL_FAILURE(LoseTheSessionWhileLoggingIn());
    boxes.clear();

    loginAs = kOtherAccount;
    const std::size_t sent = web_.Requests().size();
    Trade().SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);

    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(kSessionLostCaption, std::wstring(boxes[0].caption));
    EXPECT_FALSE(Trade().IsLocked());
    EXPECT_FALSE(Shown(Trade().lockPanel.m_hWnd));
    EXPECT_TRUE(Shown(Trade().tree));
    EXPECT_TRUE(Shown(FundsPanel().m_hWnd));
    const CMainDlg::Model* model = CMainDlg::Model::Instance();
    EXPECT_FALSE(api_->oauthToken.empty());
    EXPECT_EQ(model->oauthToken, api_->oauthToken);
    EXPECT_EQ(kOtherAccountW, ATL::WindowText(Trade().accountCombo));
    const std::string newToken = pando::Utility::WideToUtf8(api_->oauthToken);
    auto askedWithTheNewSession = [&](const std::string& path) {
        for (const Json::Value& request : RequestsSince(sent)) {
            if (request["path"].asString() == path && request["form"]["oauthToken"].asString() == newToken)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(PumpUntil([&] {
        return askedWithTheNewSession(kCashPath) && askedWithTheNewSession(kStocksPath) &&
               api_->pendingRequests.empty();
    }));
    EXPECT_EQ(L"0.00", Balance()) << "the second account's funds";
    EXPECT_EQ(1u, boxes.size()) << "no second alarm";
}

// The same dialog cancelled: the window stays locked, and the reload of the
// panel shown (the cancel list) that follows a cancelled login asks nothing
// without the session (no second alarm); the unlock asks for it.
TEST_F(MainWindowLockTest, ALoginCancelledAfterTheSessionWasLostAsksNothingBehindTheLock)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Trade().SelectTreeItem(Trade().FindTreeItem(L"撤单"));
    ASSERT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));
    ASSERT_NO_FATAL_FAILURE(LoseTheSessionWhileLoggingIn());
    loginSucceeds = false;
    boxes.clear();
    std::size_t sent = 0;
    const auto lost = whileLoggingIn;
    whileLoggingIn = [&] {
        lost();
        sent = web_.Requests().size();
    };
    Trade().SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
    ASSERT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));

    EXPECT_TRUE(Trade().IsLocked());
    const std::vector<Json::Value> whileLocked = RequestsSince(sent);
    EXPECT_TRUE(whileLocked.empty()) << whileLocked.front()["path"].asString();
    EXPECT_EQ(1u, boxes.size()) << "one alarm, for the reply that said so";

    ::SetDlgItemTextW(Trade().lockPanel.m_hWnd, kLockPasswordBox, L"123456");
    Trade().lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([this] { return !Trade().IsLocked(); }));
    ASSERT_TRUE(PumpUntil([&] {
        return SentSince(sent, kCancellableOrdersPath) && api_->pendingRequests.empty();
    })) << "the reload owed is made at the unlock";
    EXPECT_EQ(1u, boxes.size());
}

}  // namespace

namespace {

// A login dialog given up (Esc, its close button) while its login was held at
// the exchange: the dialog withdraws the request as it closes, and the reply
// let go afterwards changes nothing.
class LoginGivenUpTest : public MainWindowLockTest {
protected:
    // whileLoggingIn: the login of the user (the second account unless
    // said) goes out and is held, by "hold" before the exchange takes it or
    // by "answer_then_hold" after; the dialog then closes without a login.
    // Each login is held at a gate of its own: a gate once released stays
    // open, and a login answered before the dialog gives it up would have
    // been the dialog's success, not a login given up.
    void GiveUpAHeldLogin(const char* hold = "hold", const std::wstring& user = kOtherAccountW,
                          const std::wstring& password = kOtherPasswordW)
    {
        loginGate_ = "login-" + std::to_string(++heldLogins_);
        Json::Value rule;
        rule["path"] = kLoginPath;
        rule["action"] = hold;
        rule["gate"] = loginGate_;
        rule["times"] = 1;
        web_.Rule(rule);
        loginSucceeds = false;
        const std::function<void()> before = whileLoggingIn;
        whileLoggingIn = [this, before, user, password] {
            if (before)
                before();
            const std::size_t sent = web_.Requests().size();
            const int id = api_->Login(user, password, nullptr);
            ASSERT_TRUE(PumpUntil([&] { return SentSince(sent, kLoginPath); }));
            ASSERT_TRUE(api_->IsWaitedFor(id)) << "the login was answered before the dialog gave it up";
            api_->CancelRequest(id);
        };
    }

    // Lets the held login go and waits until its reply has been handled.
    std::size_t ReleaseTheLogin()
    {
        const std::size_t released = web_.Requests().size();
        web_.Release(loginGate_);
        EXPECT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));
        return released;
    }

private:
    int heldLogins_ = 0;
    std::string loginGate_;
};

TEST_F(LoginGivenUpTest, TheNextRequestCarriesTheFirstAccountsToken)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::wstring firstToken = api_->oauthToken;
    const std::wstring combo = ATL::WindowText(Trade().accountCombo);
    GiveUpAHeldLogin();
    Trade().SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
    const std::size_t released = ReleaseTheLogin();

    EXPECT_EQ(firstToken, api_->oauthToken);
    EXPECT_EQ(CMainDlg::Model::Instance()->oauthToken, api_->oauthToken);
    EXPECT_EQ(combo, ATL::WindowText(Trade().accountCombo));
    FundsPanel().Reload();
    ASSERT_TRUE(PumpUntil([&] { return SentSince(released, kCashPath) && api_->pendingRequests.empty(); }));
    const std::string token = pando::Utility::WideToUtf8(firstToken);
    for (const Json::Value& request : RequestsSince(released)) {
        if (request["path"].asString().rfind("/api/open/", 0) != 0) {
            EXPECT_EQ(token, request["form"]["oauthToken"].asString()) << request["path"].asString();
        }
    }
}

// The held account's login given up (by either of its names) after the
// exchange took it, which ended the session held: the reload that follows
// the dialog goes once the login's reply is in, with its session; no alarm,
// no lock, no failure box, and the window shown again goes on with that
// session, which the model holds too.
TEST_F(LoginGivenUpTest, OfTheHeldAccountItsSessionIsTheOneTheWindowGoesOnWith)
{
    loginThroughTheClient = true;
    web_.KeepOneSessionPerUser();
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::wstring combo = ATL::WindowText(Trade().accountCombo);
    for (const wchar_t* user : {kAccountW, L"8000000001"}) {
        SCOPED_TRACE(pando::Utility::WideToUtf8(user));
        const std::wstring before = api_->oauthToken;
        GiveUpAHeldLogin("answer_then_hold", user, L"123456");
        boxes.clear();
        Trade().SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
        const std::size_t released = ReleaseTheLogin();
        ASSERT_TRUE(PumpUntil([&] { return SentSince(released, kCashPath) && api_->pendingRequests.empty(); }))
            << "the reload";
        window_->ShowTradeWindow(false);
        window_->ShowTradeWindow(true);
        ASSERT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));

        EXPECT_NE(before, api_->oauthToken);
        EXPECT_TRUE(api_->HoldsSession());
        EXPECT_EQ(CMainDlg::Model::Instance()->oauthToken, api_->oauthToken);
        EXPECT_EQ(CMainDlg::Model::Instance()->refreshToken, api_->refreshToken);
        EXPECT_FALSE(Trade().IsLocked());
        EXPECT_TRUE(boxes.empty()) << pando::Utility::WideToUtf8(boxes.front().text);
        EXPECT_EQ(combo, ATL::WindowText(Trade().accountCombo));
        const std::string token = pando::Utility::WideToUtf8(api_->oauthToken);
        for (const Json::Value& request : RequestsSince(released)) {
            if (request["path"].asString().rfind("/api/open/", 0) != 0) {
                EXPECT_EQ(token, request["form"]["oauthToken"].asString()) << request["path"].asString();
            }
        }
        whileLoggingIn = nullptr;
    }
}

// The same login given up while locked: there is no session it went out
// with, so it leaves none behind the lock panel either.
TEST_F(LoginGivenUpTest, OfTheHeldAccountWhileLockedItLeavesNoSessionBehindTheLock)
{
    loginThroughTheClient = true;
    web_.KeepOneSessionPerUser();
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(LoseTheSessionWhileLoggingIn());
    GiveUpAHeldLogin("answer_then_hold", kAccountW, L"123456");
    boxes.clear();
    Trade().SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
    ASSERT_TRUE(Trade().IsLocked());
    ReleaseTheLogin();

    EXPECT_TRUE(Trade().IsLocked());
    EXPECT_FALSE(api_->HoldsSession());
    EXPECT_EQ(1u, boxes.size()) << "one alarm, for the reply that said so";
}

// The session lost while the dialog was open: the window is locked, and the
// login given up leaves no session behind the lock panel.
TEST_F(LoginGivenUpTest, WhileLockedItLeavesNoSessionBehindTheLock)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(LoseTheSessionWhileLoggingIn());
    GiveUpAHeldLogin();
    boxes.clear();
    Trade().SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
    ASSERT_TRUE(Trade().IsLocked());
    const std::size_t released = ReleaseTheLogin();

    EXPECT_TRUE(Trade().IsLocked());
    EXPECT_FALSE(api_->HoldsSession());
    EXPECT_TRUE(api_->oauthToken.empty());
    EXPECT_EQ(1u, boxes.size()) << "one alarm, for the reply that said so";
    for (const Json::Value& request : RequestsSince(released))
        EXPECT_FALSE(request["form"].isMember("oauthToken")) << request["path"].asString();
}

}  // namespace

namespace {

// The account combo names the session's holder: a login reply that lacks
// the holder's fields ("bussinessAccount", "realName", "mobilePhone") keeps
// them for the same account and clears them for another, so the combo never
// shows the previous holder's name over the new session, also when the
// window builds its text again (hidden and shown).
class HolderNameTest : public MainWindowLockTest {
protected:
    // The next login of the user is answered with its tokens alone.
    void AnswerTheNextLoginWithoutTheHolder(const std::string& user)
    {
        const Json::Value session = web_.Session(user);
        Json::Value rule;
        rule["path"] = kLoginPath;
        rule["action"] = "reply";
        rule["code"] = RESCODE_SUCCESS;
        rule["message"] = "登录成功";
        rule["data"]["kanpeki"] = user == kAccount;
        rule["data"]["tokenInfo"] = session;
        rule["times"] = 1;
        web_.Rule(rule);
    }

    // The combo's text after "登录其他账号" as the user, and again after
    // the trade window was hidden and shown.
    std::pair<std::wstring, std::wstring> LogInAgainAs(const std::string& user)
    {
        loginAs = user;
        AnswerTheNextLoginWithoutTheHolder(user);
        const std::size_t sent = web_.Requests().size();
        Trade().SendMessage(WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
        EXPECT_TRUE(SentSince(sent, kLoginPath));
        EXPECT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));
        const std::wstring afterLogin = ATL::WindowText(Trade().accountCombo);
        window_->ShowTradeWindow(false);
        window_->ShowTradeWindow(true);
        return {afterLogin, ATL::WindowText(Trade().accountCombo)};
    }
};

TEST_F(HolderNameTest, ALoginReplyWithoutTheHolderNamesNoPreviousHolderInTheCombo)
{
    loginThroughTheClient = true;
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::wstring holder = L"8000000001(张三)";
    ASSERT_EQ(holder, ATL::WindowText(Trade().accountCombo));

    struct Case {
        const char* user;
        std::wstring combo;
    };
    const Case cases[] = {
        {kAccount, holder},               // the same account keeps its holder
        {kOtherAccount, kOtherAccountW},  // another account: its login name
        {kAccount, kAccountW},            // back again: the reply names nobody
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        const std::wstring user = pando::Utility::Utf8ToWide(c.user);
        const auto [afterLogin, afterShow] = LogInAgainAs(c.user);
        EXPECT_EQ(user, api_->loginUserName);
        EXPECT_EQ(c.combo, afterLogin);
        EXPECT_EQ(c.combo, afterShow);
    }
}

}  // namespace

namespace {

// The main window beside the stand-in quote server as well, the exchange
// open for trading: the quick orders of the tool bar run their dialogs for
// real over the chart window, and a reply saying the session is gone reaches
// the window through the dialog's own pump.
class QuickOrderLockTest : public MainWindowLockTest {
protected:
    void SetUp() override
    {
        MainWindowLockTest::SetUp();
        if (IsSkipped())
            return;
        if (!market_.Running())
            GTEST_SKIP() << "needs the stand-in market-data server (run_with.py --marketdata)";
        Json::Value trading;
        trading["text"] = "trading";
        market_.Control("time", trading);
        configPath = NewTempFolder() + "config.ini";
        FILE* file = std::fopen(configPath.c_str(), "wb");
        ASSERT_NE(nullptr, file);
        std::fprintf(file, "[Servers]\r\nqservers=127.0.0.1:%d\r\n", market_.Port());
        std::fclose(file);
        otherRuns = [this](const ATL::ModalRunRequest& request) { return RunQuickDialog(request); };
    }

    void TearDown() override
    {
        script_.reset();
        MainWindowLockTest::TearDown();
    }

    // The quotes in, the clock inside a session, and the chart window of the
    // first good of the master list open, as the quotes board opens it.
    void OpenAChartWindow()
    {
        CMainDlg::Model* model = CMainDlg::Model::Instance();
        ASSERT_TRUE(PumpUntil([model] { return !model->commodities.empty() && model->IsTradingTime(); }))
            << model->GetServerTimeText();
        window_->ShowCommodity(model->commodities.begin()->first);
        ASSERT_NE(nullptr, window_->chartWindow);
    }

    // The quick dialogs run; whileQuickDialog's steps drive them.
    std::optional<INT_PTR> RunQuickDialog(const ATL::ModalRunRequest& request)
    {
        HWND* dialog = nullptr;
        if (request.templateId == IDD_QUICK_BUY)
            dialog = &static_cast<Dialogs::CShortCutBuyDlg*>(request.dialog)->m_hWnd;
        else if (request.templateId == IDD_QUICK_SELL)
            dialog = &static_cast<Dialogs::CShortCutSellDlg*>(request.dialog)->m_hWnd;
        if (dialog == nullptr || whileQuickDialog.empty())
            return INT_PTR{2};
        quickDialog_ = dialog;
        // One script at a time: the one before stops its timer as it goes.
        script_.reset();
        script_ = std::make_unique<Views::Trade::Testing::TimerScript>(dialog, whileQuickDialog,
                                                                       std::chrono::milliseconds(50));
        return std::nullopt;
    }

    // The steps of a quick dialog open while the session goes: the held
    // reply let go, the window locked by it, then a quantity and "下单".
    void LoseTheSessionAndOrder()
    {
        whileQuickDialog = {
            [this] {
                web_.Release(lostGate);
                return true;
            },
            [this] {
                if (!Trade().IsLocked())
                    return false;
                ::SetDlgItemTextW(*quickDialog_, IDC_QUICK_QUANTITY, L"1");
                ::SendMessageW(*quickDialog_, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                               reinterpret_cast<LPARAM>(::GetDlgItem(*quickDialog_, IDOK)));
                return true;
            },
        };
    }

    bool ScriptFinished() const { return script_ && script_->Finished(); }

    MarketDataTesting::MarketDataStandin market_;
    std::vector<Views::Trade::Testing::TimerScript::Step> whileQuickDialog;
    std::string lostGate;

private:
    HWND* quickDialog_ = nullptr;
    std::unique_ptr<Views::Trade::Testing::TimerScript> script_;
};

// The session goes while a quick dialog runs over the chart window, the
// trade window hidden: "下单" ends the dialog, sends no order, and the quick
// order's path brings up the trade window with the lock panel alone.
TEST_F(QuickOrderLockTest, OrderingInAQuickDialogLeftWithoutASessionBringsUpTheLock)
{
    struct Case {
        const char* side;
        void (CMainDlg::*quickOrder)(double);
    };
    const Case cases[] = {
        {"buy", &CMainDlg::QuickBuy},
        {"sell", &CMainDlg::QuickSell},
    };
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(OpenAChartWindow());
    LoseTheSessionAndOrder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        ASSERT_FALSE(Trade().IsLocked());
        lostGate = std::string("lost ") + c.side;
        ASSERT_NO_FATAL_FAILURE(HoldAReplySayingTheSessionIsGone(lostGate));
        window_->ShowTradeWindow(false);
        const std::size_t sent = web_.Requests().size();
        boxes.clear();

        (window_.get()->*c.quickOrder)(0);
        ASSERT_TRUE(PumpUntil([this] { return api_->pendingRequests.empty(); }));

        EXPECT_TRUE(ScriptFinished()) << "the dialog did not run to \"下单\"";
        EXPECT_EQ(nullptr, window_->chartWindow->quickBuyDialog);
        EXPECT_EQ(nullptr, window_->chartWindow->quickSellDialog);
        EXPECT_TRUE(window_->tradeWindowShown) << "the lock is brought up";
        EXPECT_TRUE(Shown(Trade().m_hWnd));
        Views::Trade::Testing::ExpectTheLockPanelAlone(Trade(), RequestsSince(sent), SessionLostBoxes(), 1);
        EXPECT_FALSE(SentSince(sent, "/api/common/v1/trade/entrust.html"));

        ::SetDlgItemTextW(Trade().lockPanel.m_hWnd, kLockPasswordBox, L"123456");
        Trade().lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PumpUntil([this] { return !Trade().IsLocked() && api_->pendingRequests.empty(); }));
    }
}

}  // namespace
