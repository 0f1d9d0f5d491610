// The trade window in this process beside the stand-in web service and the
// stand-in market-data server (tests/standin/run_with.py starts both per
// test process): the tree and the start-up panel, the panel registry and the
// account-data question, the caption row, the funds and holdings against the
// stand-ins, the lock and the session loss (nothing asked while locked, what
// was owed asked at the unlock). Message boxes, modal runs, menus
// and the clock go through the window layer's funnels; panels that are not
// built here are recording stand-ins registered per id.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <compare>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/AppProfile.h"
#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "foundation/TextCut.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "shell/signup/PhotoChoice.h"
#include "tests/core/MarketDataStandin.h"
#include "tests/networking/StandinControl.h"
#include "tests/trade/LockPanelAlone.h"
#include "tests/trade/StandinsPump.h"
#include "tests/trade/WebStandinTools.h"
#include "trade/CTradeRootDlg.h"
#include "trade/TradePanelTable.h"
#include "trade/datasource/CAccountLogDataSource.h"
#include "trade/datasource/CAffirmQueryDataSource.h"
#include "trade/datasource/CHistroyOrderDataSource.h"
#include "trade/datasource/CPurchaseQueryDataSource.h"
#include "trade/datasource/CPurchaseResultDataSource.h"
#include "trade/dialogs/CQueryCommodityDlg.h"
#include "trade/panels/AccountPanelIds.h"
#include "trade/panels/CTradeAccountInfoPanel.h"
#include "trade/panels/CTradeAffirmPanel.h"
#include "trade/panels/CTradeCreditToMallPanel.h"
#include "trade/panels/CTradeDeliveryPanel.h"
#include "trade/panels/CTradeFriendListPanel.h"
#include "trade/panels/CTradeModifyBankCardPanel.h"
#include "trade/panels/CTradeModifyPwdPanel.h"
#include "trade/panels/CTradePurchaseApplyPanel.h"
#include "trade/panels/CTradeQueryByDatePanel.h"
#include "trade/panels/CTradeQueryInStockPanel.h"
#include "trade/panels/CTradeQueryTodaysOrderPanel.h"
#include "trade/panels/CTradeRechargeDlg.h"
#include "trade/panels/CTradeResetPwdPanel.h"
#include "trade/panels/CTradeTradeCancelPanel.h"
#include "trade/panels/CTradeTradeInPanel.h"
#include "trade/panels/CTradeTradeInPanel2.h"
#include "trade/panels/CTradeTradeOutPanel.h"
#include "trade/panels/CTradeTradeOutPanel2.h"
#include "windowlayer/PopupMenus.h"
#include "windowlayer/WindowBinding.h"

namespace Views::Trade {
namespace {

namespace fs = std::filesystem;
using Model = Core::ClientCore<Core::NullMarketDataObserver>;

constexpr char kAccount[] = "13800138000";
constexpr wchar_t kAccountW[] = L"13800138000";
// The stand-in's second account: no money, no goods.
constexpr char kOtherAccount[] = "13900139000";
constexpr wchar_t kOtherAccountW[] = L"13900139000";
constexpr wchar_t kOtherPasswordW[] = L"654321";
constexpr char kCashPath[] = "/api/common/v1/account/cash.html";
constexpr char kStocksPath[] = "/api/common/v1/account/stocks.html";
constexpr char kLoginPath[] = "/api/open/v1/user/login.html";
constexpr char kEntrustPath[] = "/api/common/v1/trade/entrust.html";
constexpr char kWithdrawPath[] = "/api/member/v1/recharge/doCash.html";
constexpr char kTodaysDealsPath[] = "/api/common/v1/transcation/todayOrder.html";
constexpr wchar_t kSessionLostText[] =
    L"您的账户已在其他地方登录系统。若非您本人所为，请重新登录并修改密码，或联系客服。";

const int kChrome[] = {1151, 1125, 1188, 1197, 1194, 1196, 1191, 1193, 1192, 1150, 1157, 1270, 1223, 1152};

bool Shown(HWND window)
{
    return window && (::GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A panel of the registry that records what the trade window asks of it.
class RecordingPanel : public CTradePanelBase {
public:
    RecordingPanel(HWND parent, TradePanelId id)
        : id(id), window(::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr))
    {
    }
    ~RecordingPanel() override { ::DestroyWindow(window); }

    void GetTitle(ATL::CStringW& text, COLORREF& colour) override
    {
        text = FindTradePanel(id)->title;
        colour = FindTradePanel(id)->titleColour;
    }
    HWND PanelWindow() const override { return window; }
    BOOL GetWindowRect(RECT* rect) override { return ::GetWindowRect(window, rect); }
    BOOL MoveWindow(const RECT& rect) override
    {
        placed = rect;
        return ::MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
    }
    BOOL DestroyWindow() override { return ::DestroyWindow(window); }
    void Show(int command) override
    {
        events.push_back(command == SW_SHOW ? "show" : "hide");
        if (command == SW_SHOW && whileShowing)
            whileShowing();
        ::ShowWindow(window, command);
    }
    void Refresh() override { events.push_back("refresh"); }
    void Reload() override { events.push_back("reload"); }
    void OnQuoteUpdated() override { events.push_back("quote"); }

    TradePanelId id;
    HWND window;
    // What a dialog the panel runs as it is shown delivers meanwhile.
    std::function<void()> whileShowing;
    RECT placed{};
    std::vector<std::string> events;
};

class RecordingOwner : public TradeWindowOwner {
public:
    explicit RecordingOwner(Core::MarketDataModel* model) : model_(model) {}
    void ShowTradeWindow(bool show) override { events.push_back(show ? "show" : "hide"); }
    void CloseDialog(int exitCode) override { events.push_back("close " + std::to_string(exitCode)); }
    void DisconnectQuoteServer() override { events.push_back("disconnect"); }
    int RunLoginDialog() override
    {
        events.push_back("login");
        if (whileLoggingIn)
            whileLoggingIn();
        if (loginResult == 1) {
            loginAccount = kOtherAccountW;
            if (model_)
                model_->loginAccount = loginAccount;
            if (onLoggedIn)
                onLoggedIn();
        }
        return loginResult;
    }
    std::wstring LoginAccount() override { return loginAccount; }
    Core::MarketDataModel* MarketData() override { return model_; }
    void ShowCommodity(const std::wstring&) override { events.push_back("show commodity"); }

    std::vector<std::string> events;
    int loginResult = 2;
    std::wstring loginAccount = kAccountW;
    // What a successful login dialog did besides (the session it opened).
    std::function<void()> onLoggedIn;
    // What the dialog's own pump delivers while it is open.
    std::function<void()> whileLoggingIn;

private:
    Core::MarketDataModel* model_;
};

struct Box {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
    bool lockedWhenShown;
};

class TradeWindowTest : public ::testing::Test {
protected:
    TradeWindowTest()
        : folder_(fs::temp_directory_path() / ("ostrane-trade-" + std::to_string(::GetCurrentProcessId()))),
          profile_((fs::create_directories(folder_), folder_.string() + "\\")),
          client_(webService_.BaseUrl(), std::make_unique<Networking::CurlTransport>()),
          owner_(&model_),
          boxes_([this](const ATL::MessageBoxRequest& request) {
              boxes.push_back({request.owner, request.text, request.caption, request.type, window_ && window_->locked});
              return boxAnswer;
          }),
          runs_([this](const ATL::ModalRunRequest& request) -> std::optional<INT_PTR> {
              modalRuns.push_back(request.className);
              if (whileModal)
                  whileModal();
              if (request.templateId == IDD_QUERY_COMMODITY && !pickedCode.empty())
                  static_cast<Dialogs::CQueryCommodityDlg*>(request.dialog)->resultText = pickedCode;
              return modalResult;
          })
    {
        client_.SetLogWriter([](const std::string&) {});
    }

    ~TradeWindowTest() override
    {
        window_.reset();
        if (host_)
            ::DestroyWindow(host_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    void SetUp() override
    {
        ASSERT_TRUE(webService_.Running()) << "run through tests/standin/run_with.py --webservice --marketdata";
        ASSERT_TRUE(market_.Running()) << "run through tests/standin/run_with.py --webservice --marketdata";
        webService_.Reset();
    }

    // The window over a host of its own, before any login unless asked.
    CTradeRootDlg& Open(bool loggedIn = false)
    {
        if (loggedIn)
            LogIn();
        host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1200, 420, nullptr, nullptr,
                                  nullptr, nullptr);
        window_ = std::make_unique<CTradeRootDlg>(&owner_);
        for (TradePanelId id : {kPanelBuy, kPanelSell, kPanelBankToExchange, kPanelDeposit, kPanelBankCard})
            window_->RegisterPanelFactory(id, Recorder());
        EXPECT_NE(nullptr, window_->Create(host_));
        window_->MoveWindow(0, 0, 1200, 420, TRUE);
        // Shown, as the program's is whenever the user acts in it: a hidden
        // window's panel asks only once the window is shown.
        window_->ShowWindow(SW_SHOWNOACTIVATE);
        return *window_;
    }

    CTradeRootDlg::PanelFactory Recorder()
    {
        return [this](CTradeRootDlg& window, TradePanelId id) -> std::unique_ptr<CTradePanelBase> {
            auto panel = std::make_unique<RecordingPanel>(window.m_hWnd, id);
            made[id].push_back(panel.get());
            return panel;
        };
    }

    void LogIn()
    {
        Testing::SignIn(webService_, client_, kAccount);
        client_.kanpeki = true;
        model_.loginAccount = kAccountW;
    }

    // The requests the stand-in received since the index, with their forms.
    std::vector<Json::Value> RequestsFrom(std::size_t first)
    {
        const Json::Value all = webService_.Requests();
        std::vector<Json::Value> requests;
        for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(first); i < all.size(); ++i)
            requests.push_back(all[i]);
        return requests;
    }

    // Whether a request to the path carried the client's present token.
    bool SentWithTheSession(const std::string& path, std::size_t first)
    {
        const std::string token = pando::Utility::WideToUtf8(client_.oauthToken);
        for (const Json::Value& request : RequestsFrom(first)) {
            if (request["path"].asString() == path && request["form"]["oauthToken"].asString() == token)
                return true;
        }
        return false;
    }

    void ConnectMarketData()
    {
        model_.ConnectQuoteServer("127.0.0.1", market_.Port());
        ASSERT_TRUE(PumpUntil([this] { return !model_.commodities.empty(); })) << "no master list";
    }

    bool PumpUntil(const std::function<bool()>& done) { return pump_.PumpUntil(done); }

    void Pump() { pump_.Pump(); }

    void Press(int id) { window_->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

    void Select(const wchar_t* text)
    {
        HTREEITEM item = window_->FindTreeItem(text);
        ASSERT_NE(nullptr, item) << "no tree item";
        window_->SelectTreeItem(item);
    }

    std::vector<std::string> RequestPaths()
    {
        std::vector<std::string> paths;
        for (const Json::Value& request : webService_.Requests())
            paths.push_back(request["path"].asString());
        return paths;
    }

    // The window with every panel the program has (no recording ones).
    CTradeRootDlg& OpenWithTheProgramsPanels()
    {
        window_.reset();
        if (host_)
            ::DestroyWindow(host_);
        host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1200, 420, nullptr, nullptr,
                                  nullptr, nullptr);
        window_ = std::make_unique<CTradeRootDlg>(&owner_);
        EXPECT_NE(nullptr, window_->Create(host_));
        window_->MoveWindow(0, 0, 1200, 420, TRUE);
        // Shown, as the program's is whenever the user acts in it: a hidden
        // window's panel asks only once the window is shown.
        window_->ShowWindow(SW_SHOWNOACTIVATE);
        return *window_;
    }

    // "登录其他账号" succeeds with the stand-in's second account.
    void LogInWithTheOtherAccount()
    {
        owner_.loginResult = 1;
        owner_.onLoggedIn = [this] { Testing::SignIn(webService_, client_, kOtherAccount); };
        ATL::ScopedPopupMenuHandler menus([](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
        Press(1194);
    }

    CTradeQueryInStockPanel& FundsPanel()
    {
        return *dynamic_cast<CTradeQueryInStockPanel*>(window_->GetPanel(kPanelFundsHoldings));
    }

    static std::wstring Cell(CGridCtrl& grid, int row, int column)
    {
        ATL::CComVariant value = grid.GetCellValue(row, column);
        return value.vt == VT_BSTR && value.bstrVal ? value.bstrVal : L"";
    }

    // The next `times` requests to the path wait until the gate is released.
    void Hold(const std::string& path, const std::string& gate, int times)
    {
        Json::Value rule;
        rule["path"] = path;
        rule["action"] = "hold";
        rule["gate"] = gate;
        rule["times"] = times;
        webService_.Rule(rule);
    }

    // Shows the panel and lets its first replies come; null (and a failure)
    // when the panel is not of that type.
    template <class Panel>
    Panel* ShowAnswered(TradePanelId id)
    {
        window_->SwitchPanel(id);
        auto* panel = dynamic_cast<Panel*>(window_->currentPanel);
        EXPECT_NE(nullptr, panel) << "panel " << id;
        EXPECT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        return panel;
    }

    std::size_t RequestsTo(const std::string& path)
    {
        const std::vector<std::string> paths = RequestPaths();
        return static_cast<std::size_t>(std::count(paths.begin(), paths.end(), path));
    }

    // The exchange open for trading, the quotes connected.
    void OpenTheExchange()
    {
        Json::Value trading;
        trading["text"] = "trading";
        market_.Control("time", trading);
        ASSERT_NO_FATAL_FAILURE(ConnectMarketData());
        model_.SendServerTime();
        ASSERT_TRUE(PumpUntil([this] { return model_.IsTradingTime(); })) << model_.GetServerTimeText();
    }

    // A good of the master list, made the current commodity with its
    // exchange information and order book, as the quotes board's opening
    // does; the trade window hears of it as the controller tells it.
    void OpenCommodity(const std::wstring& code)
    {
        model_.RequestCommodityData(code, CommodityDataKind::Detail, 0, -1);
        model_.RequestCommodityData(code, CommodityDataKind::OrderBook, 0, -1);
        ASSERT_TRUE(PumpUntil([&] {
            return model_.currentCommodity.code == code && model_.currentCommodity.GetLastUpdate("exchangeInfo") > 0 &&
                   model_.currentCommodity.GetLastUpdate("orderSummary") > 0;
        }));
        window_->OnQuoteUpdated();
    }

    // The lock panel's login with the demo account's password.
    void Unlock()
    {
        ::SetDlgItemTextW(window_->lockPanel.m_hWnd, 1126, L"123456");
        window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PumpUntil([this] { return !window_->locked; }));
    }

    std::size_t SessionLostBoxes() const
    {
        return static_cast<std::size_t>(
            std::count_if(boxes.begin(), boxes.end(), [](const Box& box) { return box.caption == L"注意"; }));
    }

    // Sends a holdings request of the test's own and waits for its reply.
    void RequestStocksAndWait()
    {
        bool answered = false;
        client_.GetStocks([&answered](int, const std::wstring&, const std::vector<Networking::StockCollectionItem>&) {
            answered = true;
        });
        ASSERT_TRUE(PumpUntil([&answered] { return answered; }));
    }

    fs::path folder_;
    Utils::CAppProfile profile_;
    Networking::Testing::StandinControl webService_;
    MarketDataTesting::MarketDataStandin market_;
    Networking::RestApi client_;
    Model model_;
    Testing::StandinsPump pump_{client_, [this] { model_.Poll(); }};
    RecordingOwner owner_;
    HWND host_ = nullptr;
    std::unique_ptr<CTradeRootDlg> window_;
    ATL::ScopedMessageBoxHandler boxes_;
    ATL::ScopedModalRunHandler runs_;

public:
    std::vector<Box> boxes;
    int boxAnswer = IDOK;
    std::vector<std::string> modalRuns;
    INT_PTR modalResult = 2;
    // What a modal dialog's own pump delivers while it runs.
    std::function<void()> whileModal;
    // What the code picker returns when it ends with IDOK.
    std::wstring pickedCode;
    std::map<TradePanelId, std::vector<RecordingPanel*>> made;
};

// ---- start-up, tree and registry

TEST_F(TradeWindowTest, StartsOnTheFundsPanelUnderAnExpandedQueriesBranchWithoutRequests)
{
    CTradeRootDlg& window = Open();
    HTREEITEM selected = TreeView_GetSelection(window.tree);
    EXPECT_EQ(window.FindTreeItem(L"查询功能"), selected);
    ASSERT_EQ(7u, window.topNodes.size());
    EXPECT_EQ(26u, window.treeItemIds.size());
    for (HTREEITEM node : window.topNodes) {
        const bool expanded = (TreeView_GetItemState(window.tree, node, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        EXPECT_EQ(node == selected, expanded);
    }
    ASSERT_NE(nullptr, window.currentPanel);
    EXPECT_EQ(window.GetPanel(kPanelFundsHoldings), window.currentPanel);
    EXPECT_TRUE(Shown(FundsPanel().m_hWnd));
    EXPECT_EQ(L"资金持仓", ATL::WindowText(window.GetDlgItem(1188)));
    EXPECT_EQ(0x999999u, window.GetTextColor(window.GetDlgItem(1188)));
    EXPECT_FALSE(Shown(window.GetDlgItem(1195))) << "系统 is hidden by every layout";
    // No session yet: the funds panel asks for nothing.
    Pump();
    EXPECT_TRUE(RequestPaths().empty());
}

TEST_F(TradeWindowTest, PanelsComeFromTheRegistryAndStayCached)
{
    CTradeRootDlg& window = Open(true);
    EXPECT_EQ(nullptr, window.GetPanel(13));
    for (TradePanelId idOnlyInTheTable : {kPanelListingBuy, kPanelListingSell, kPanelFundFlow})
        EXPECT_NE(nullptr, FindTradePanel(idOnlyInTheTable));
    // These exist only in the registry: no tree item reaches them.
    for (TradePanelId idOnlyInTheTable : {kPanelListingBuy, kPanelListingSell, kPanelFundFlow})
        EXPECT_NE(nullptr, window.GetPanel(idOnlyInTheTable));
    EXPECT_FALSE(window.RegisterPanelFactory(13, Recorder()));

    Select(L"普通交易");
    ASSERT_EQ(1u, made[kPanelBuy].size());
    RecordingPanel* buy = made[kPanelBuy][0];
    EXPECT_EQ(buy, window.currentPanel);
    EXPECT_FALSE(Shown(FundsPanel().m_hWnd));
    EXPECT_EQ(L"买入", ATL::WindowText(window.GetDlgItem(1188)));
    EXPECT_EQ(0x5634FFu, window.GetTextColor(window.GetDlgItem(1188)));
    // The panel fills the area right of the bar and under the caption line.
    RECT client{};
    window.GetClientRect(&client);
    EXPECT_EQ(client.right, buy->placed.right);
    EXPECT_EQ(client.bottom, buy->placed.bottom);

    // Another item of the same id hides, refreshes and shows the same panel.
    Select(L"买入");
    EXPECT_EQ(1u, made[kPanelBuy].size());
    EXPECT_EQ((std::vector<std::string>{"refresh", "show", "hide", "refresh", "show"}), buy->events);

    // A top-level item without a panel only expands.
    Select(L"新品预购");
    EXPECT_EQ(buy, window.currentPanel);
    EXPECT_NE(0u, TreeView_GetItemState(window.tree, window.FindTreeItem(L"新品预购"), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(0u, TreeView_GetItemState(window.tree, window.FindTreeItem(L"普通交易"), TVIS_EXPANDED) & TVIS_EXPANDED);

    Select(L"资金持仓");
    Select(L"买入");
    EXPECT_EQ(1u, made[kPanelBuy].size()) << "the same buy panel again";
}

TEST_F(TradeWindowTest, APanelWhoseWindowCannotBeCreatedIsNotCached)
{
    CTradeRootDlg& window = Open(true);
    int attempts = 0;
    window.RegisterPanelFactory(kPanelSell, [&attempts](CTradeRootDlg&, TradePanelId) {
        ++attempts;
        return std::unique_ptr<CTradePanelBase>();
    });
    Select(L"卖出");
    EXPECT_EQ(nullptr, window.currentPanel);
    EXPECT_EQ(nullptr, window.GetPanel(kPanelSell));
    EXPECT_EQ(2, attempts) << "tried again, not cached";
    EXPECT_EQ(0u, window.panelCache.count(kPanelSell));
}

TEST_F(TradeWindowTest, IncompleteAccountDataAreCompletedBeforeTheBankTransferPanel)
{
    CTradeRootDlg& window = Open(true);
    client_.kanpeki = false;
    struct Case {
        int answer;
        INT_PTR dialogResult;
        bool runsDialog;
        bool shown;
    };
    const Case cases[] = {{IDNO, 1, false, false}, {IDYES, 2, true, false}, {IDYES, 1, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << c.answer << " dialog " << c.dialogResult);
        Select(L"资金持仓");
        boxes.clear();
        modalRuns.clear();
        boxAnswer = c.answer;
        modalResult = c.dialogResult;
        Select(L"银行转账");
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(L"您的开户资料尚未完善，是否完善资料？", boxes[0].text);
        EXPECT_EQ(L"温馨提示", boxes[0].caption);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO), boxes[0].type & 0xF);
        EXPECT_EQ(window.m_hWnd, boxes[0].owner);
        ASSERT_EQ(c.runsDialog ? 1u : 0u, modalRuns.size());
        if (c.runsDialog) {
            EXPECT_NE(std::string::npos, modalRuns[0].find("CSignUpDialog"));
        }
        EXPECT_FALSE(Shown(FundsPanel().m_hWnd));
        if (c.shown) {
            ASSERT_EQ(1u, made[kPanelBankToExchange].size());
            EXPECT_EQ(made[kPanelBankToExchange][0], window.currentPanel);
            EXPECT_EQ(L"银行转交易中心", ATL::WindowText(window.GetDlgItem(1188)));
        } else {
            EXPECT_EQ(nullptr, window.currentPanel);
            EXPECT_EQ(0u, made[kPanelBankToExchange].size());
            EXPECT_EQ(L"资金持仓", ATL::WindowText(window.GetDlgItem(1188))) << "the old title stays";
        }
    }
    // "充值" asks nothing and has a panel of its own.
    boxes.clear();
    Select(L"充值");
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(1u, made[kPanelDeposit].size());
    EXPECT_EQ(made[kPanelDeposit][0], window.currentPanel);
    EXPECT_NE(window.GetPanel(kPanelBankToExchange), window.GetPanel(kPanelDeposit));
}

// ---- the caption row

TEST_F(TradeWindowTest, RefreshReloadsOnlyAfterFiveSecondsAndQuotesReachThePanelAlways)
{
    pando::Utility::ScopedClockPin pin(1000000, 1700000000);
    CTradeRootDlg& window = Open(true);
    Select(L"买入");
    RecordingPanel* buy = made[kPanelBuy][0];
    buy->events.clear();
    pando::Utility::PinMilliseconds(1005000);
    Press(1196);
    EXPECT_TRUE(buy->events.empty()) << "5000 ms after start-up: ignored";
    pando::Utility::PinMilliseconds(1005001);
    Press(1196);
    EXPECT_EQ((std::vector<std::string>{"reload"}), buy->events);
    pando::Utility::PinMilliseconds(1008000);
    Press(1196);
    EXPECT_EQ(1u, buy->events.size()) << "3 s after the last reload: ignored";

    buy->events.clear();
    window.OnQuoteUpdated();
    window.ShowWindow(SW_HIDE);
    window.OnQuoteUpdated();
    window.Lock();
    window.OnQuoteUpdated();
    EXPECT_EQ((std::vector<std::string>{"quote", "quote", "hide", "quote"}), buy->events);
}

TEST_F(TradeWindowTest, AccountComboListsTheRememberedAccountsAndNamesTheLogin)
{
    std::ofstream(folder_ / "accounts.dat", std::ios::binary)
        << "13900139000?654321\r\n\r\n13800138000?\r\n13700137000\r\n";
    CTradeRootDlg& window = Open(true);
    std::vector<std::wstring> listed;
    const int count = static_cast<int>(::SendMessageW(window.accountCombo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        ::SendMessageW(window.accountCombo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        listed.push_back(text);
    }
    EXPECT_EQ((std::vector<std::wstring>{L"13700137000", L"13800138000", L"13900139000"}), listed) << "sorted";
    EXPECT_EQ(kAccountW, ATL::WindowText(window.accountCombo));

    client_.bussinessAccount = L"8800001";
    client_.realName = L"张三";
    window.LoadAccountList();
    EXPECT_EQ(L"8800001(张三)", ATL::WindowText(window.accountCombo));
    client_.realName.clear();
    window.LoadAccountList();
    EXPECT_EQ(kAccountW, ATL::WindowText(window.accountCombo));
}

// Accounts past what a box shows: the window's combo shows the login's cut,
// and the lock panel logs in with the whole account, whether it is the last
// login's, written into the box, or a remembered one chosen from the list.
TEST_F(TradeWindowTest, TheLockPanelLogsInWithTheWholeAccountItsBoxShowsCut)
{
    const std::wstring lastLogin(1500, L'8');
    const std::wstring remembered(1500, L'9');
    std::ofstream(folder_ / "accounts.dat", std::ios::binary)
        << "13800138000?\r\n" << pando::Utility::WideToUtf8(remembered) << "?\r\n";
    owner_.loginAccount = lastLogin;
    CTradeRootDlg& window = Open(true);
    model_.loginAccount.clear();
    window.LoadAccountList();
    EXPECT_EQ(ATL::WindowText(window.accountCombo).size(), pando::Utility::kShownTextLimit);
    window.Lock();
    const HWND box = window.lockPanel.accountCombo;
    const auto unlock = [&]() -> std::wstring {
        const std::size_t sent = webService_.Requests().size();
        ::SetDlgItemTextW(window.lockPanel.m_hWnd, IDC_LOCK_PASSWORD, L"123456");
        window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
        std::wstring account = L"(nothing sent)";
        PumpUntil([&] {
            for (const Json::Value& request : RequestsFrom(sent)) {
                if (request["path"].asString() == "/api/open/v1/user/login.html")
                    account = pando::Utility::Utf8ToWide(request["form"]["userName"].asString());
            }
            return client_.pendingRequests.empty() && account != L"(nothing sent)";
        });
        return account;
    };
    EXPECT_TRUE(unlock() == lastLogin) << "the last login's";
    const LRESULT row = ::SendMessageW(box, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(pando::Utility::ShownText(remembered).c_str()));
    ASSERT_NE(row, CB_ERR);
    ::SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    EXPECT_TRUE(unlock() == remembered) << "the one chosen";
    ::SetWindowTextW(box, L"13800138000");
    EXPECT_EQ(unlock(), L"13800138000") << "typed";
}

TEST_F(TradeWindowTest, AccountMenuLogsInElsewhereOrLogsOutAndTheHideButtonsHide)
{
    CTradeRootDlg& window = Open(true);
    Select(L"买入");
    RecordingPanel* buy = made[kPanelBuy][0];
    UINT choice = ID_ACCOUNTS_LOGIN_OTHER;
    std::vector<std::wstring> menuItems;
    ATL::ScopedPopupMenuHandler menus([&](const ATL::PopupMenuRequest& request) {
        for (int i = 0; i < ::GetMenuItemCount(request.menu); ++i) {
            wchar_t text[64] = {};
            ::GetMenuStringW(request.menu, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            menuItems.push_back(text);
        }
        return choice;
    });

    for (int result : {2, 1}) {
        owner_.loginResult = result;
        buy->events.clear();
        Press(1194);
        EXPECT_EQ(std::vector<std::string>{"login"}, owner_.events);
        EXPECT_EQ(std::vector<std::string>{"reload"}, buy->events) << "reloaded whatever the result";
        EXPECT_EQ(result == 1 ? L"13900139000" : kAccountW, ATL::WindowText(window.accountCombo));
        owner_.events.clear();
    }
    EXPECT_EQ(L"登录其他账号", menuItems.at(0));
    EXPECT_EQ(L"注销当前账号", menuItems.at(1));

    choice = ID_ACCOUNTS_LOGOUT;
    Press(1194);
    EXPECT_EQ((std::vector<std::string>{"disconnect", "close 1"}), owner_.events);

    owner_.events.clear();
    Press(1191);
    Press(1193);
    EXPECT_EQ((std::vector<std::string>{"hide", "hide"}), owner_.events);
}

// Right after "登录其他账号" the combo names the new holder, as after the
// first login, not only when the window rebuilds its text later.
TEST_F(TradeWindowTest, TheComboNamesTheNewHolderRightAfterALoginWithAnotherAccount)
{
    struct Case {
        const char* name;
        const wchar_t* business;  // what the login left in the client
        const wchar_t* realName;
        std::wstring combo;
    };
    const Case cases[] = {
        {"the holder named", L"8000000002", L"李四", L"8000000002(李四)"},
        {"no name known", L"8000000002", L"", kOtherAccountW},
    };
    CTradeRootDlg& window = Open(true);
    ATL::ScopedPopupMenuHandler menus([](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
    owner_.loginResult = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client_.bussinessAccount = L"8000000001";
        client_.realName = L"张三";
        window.LoadAccountList();
        ASSERT_EQ(L"8000000001(张三)", ATL::WindowText(window.accountCombo));
        owner_.onLoggedIn = [&] {
            client_.bussinessAccount = c.business;
            client_.realName = c.realName;
        };
        Press(1194);
        EXPECT_EQ(c.combo, ATL::WindowText(window.accountCombo));
    }
}

TEST_F(TradeWindowTest, LayoutFollowsTheSizeAndKeepsTheLockPanelCentred)
{
    CTradeRootDlg& window = Open(true);
    auto rectOf = [&window](int id) {
        RECT rect{};
        ::GetWindowRect(window.GetDlgItem(id), &rect);
        ::MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    for (int width : {1400, 900}) {
        SCOPED_TRACE(testing::Message() << "width " << width);
        window.MoveWindow(0, 0, width, 380, TRUE);
        RECT client{};
        window.GetClientRect(&client);
        EXPECT_EQ(client.right, rectOf(1191).right);
        EXPECT_EQ(rectOf(1191).left, rectOf(1192).right);
        EXPECT_EQ(rectOf(1192).left, rectOf(1193).right);
        EXPECT_EQ(rectOf(1193).left - 5, rectOf(1125).right);
        EXPECT_EQ(rectOf(1125).left - 5, rectOf(1194).right);
        EXPECT_EQ(rectOf(1194).left, rectOf(1196).right);
        EXPECT_EQ(rectOf(1196).left, rectOf(1197).right);
        EXPECT_EQ(client.bottom, rectOf(1151).bottom);
        EXPECT_EQ(client.bottom, rectOf(1150).bottom);
        EXPECT_EQ(client.right - 5, rectOf(1157).right);
        EXPECT_EQ(rectOf(1150).right + 5, rectOf(1157).left);
        RECT panel{};
        window.currentPanel->GetWindowRect(&panel);
        ::MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&panel), 2);
        EXPECT_EQ(rectOf(1150).right + 10, panel.left);
        EXPECT_EQ(rectOf(1157).bottom, panel.top);
        EXPECT_EQ(client.right, panel.right);
        EXPECT_EQ(client.bottom, panel.bottom);
        EXPECT_FALSE(Shown(window.GetDlgItem(1195)));
    }
    window.Lock();
    window.MoveWindow(0, 0, 1300, 400, TRUE);
    RECT client{};
    window.GetClientRect(&client);
    RECT lock{};
    ::GetWindowRect(window.lockPanel.m_hWnd, &lock);
    ::MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&lock), 2);
    EXPECT_NEAR(client.right / 2, (lock.left + lock.right) / 2, 1);
    EXPECT_NEAR(client.bottom / 2, (lock.top + lock.bottom) / 2, 1);
}

// ---- funds and holdings against the stand-ins

TEST_F(TradeWindowTest, FundsAndHoldingsOfTheStandinValuedAtTheMasterListPrice)
{
    ConnectMarketData();
    CTradeRootDlg& window = Open(true);
    CTradeQueryInStockPanel& panel = FundsPanel();
    ASSERT_TRUE(PumpUntil([&] { return panel.fundsGrid.grid.GetRowCount() == 1 && panel.holdingsGrid.grid.GetRowCount() > 1; }));
    // Sent with the session (by the panel's initialisation and again as it
    // becomes current): funds, the index line, holdings; each request on a
    // thread of its own, so they arrive in any order.
    ASSERT_TRUE(market_.WaitForLines("index3"));
    const std::vector<std::string> paths = RequestPaths();
    EXPECT_EQ((std::set<std::string>{kCashPath, kStocksPath}), std::set<std::string>(paths.begin(), paths.end()));
    for (const Json::Value& request : webService_.Requests())
        EXPECT_TRUE(request["form"].isMember("oauthToken"));

    EXPECT_EQ(L"人民币", Cell(panel.fundsGrid, 0, 0));
    const int rows = panel.holdingsGrid.grid.GetRowCount();
    double marketValue = 0;
    int priced = 0;
    for (int row = 0; row + 1 < rows; ++row) {
        const std::wstring code = Cell(panel.holdingsGrid, row, 0);
        const Core::CommodityInfo* info = model_.FindCommodity(code);
        ASSERT_NE(nullptr, info) << "the stand-ins quote the same goods";
        ASSERT_GT(info->lastPrice(), 0.00001);
        const int number = std::stoi(Cell(panel.holdingsGrid, row, 2));
        wchar_t price[32];
        swprintf(price, 32, L"%.02f", info->lastPrice());
        EXPECT_EQ(price, Cell(panel.holdingsGrid, row, 5));
        marketValue += info->lastPrice() * number;
        ++priced;
        const double cost = std::stod(Cell(panel.holdingsGrid, row, 4));
        const double profit = (info->lastPrice() - cost) * number;
        const COLORREF colour = panel.GetCellTextColor(&panel.holdingsGrid, 0, row, L"浮动盈亏");
        EXPECT_EQ(profit > 0.00001 ? 0x5634FFu : profit < -0.00001 ? 0x149030u : CGridCtrl::kDefaultColor, colour);
    }
    EXPECT_GT(priced, 0);
    EXPECT_EQ(L"合计", Cell(panel.holdingsGrid, rows - 1, 0));
    wchar_t total[32];
    swprintf(total, 32, L"%.02f", marketValue);
    EXPECT_EQ(total, Cell(panel.holdingsGrid, rows - 1, 6));
    swprintf(total, 32, L"%.02f", marketValue + std::stod(Cell(panel.fundsGrid, 0, 1)));
    EXPECT_EQ(total, Cell(panel.fundsGrid, 0, 3)) << "资产总值 = market value + balance";
    EXPECT_EQ(panel.GetCellTextColor(&panel.fundsGrid, 0, 0, L"浮动盈亏"), CGridCtrl::kDefaultColor);
    (void)window;
}

// The panel's own "刷新" keeps the trade window's limit: one reload in 5 s,
// counted together with the trade window's "刷新".
TEST_F(TradeWindowTest, TheFundsPanelsOwnRefreshButtonKeepsTheTradeWindowsLimit)
{
    pando::Utility::ScopedClockPin pin(2000000, 1700000000);
    Open(true);
    CTradeQueryInStockPanel& panel = FundsPanel();
    // Initialisation and the switch to the panel each asked once.
    ASSERT_TRUE(PumpUntil([this] { return RequestPaths().size() >= 4; }));
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    webService_.Reset();
    LogIn();
    const auto pressPanelRefresh = [&] { panel.SendMessage(WM_COMMAND, MAKEWPARAM(1217, BN_CLICKED), 0); };
    struct Step {
        int64_t at;
        bool panelButton;
        std::size_t requests;  // funds and holdings per reload
    };
    const std::vector<Step> steps = {{2004000, true, 0},
                                     {2005001, true, 2},
                                     {2006000, true, 2},
                                     {2009000, false, 2},
                                     {2010002, false, 4},
                                     {2012000, true, 4}};
    for (const Step& step : steps) {
        pando::Utility::PinMilliseconds(step.at);
        if (step.panelButton)
            pressPanelRefresh();
        else
            Press(1196);
        pump_.PumpUntil([] { return false; }, std::chrono::milliseconds(300));
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        EXPECT_EQ(step.requests, RequestPaths().size()) << step.at;
    }
    std::vector<std::string> paths = RequestPaths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ((std::vector<std::string>{kCashPath, kCashPath, kStocksPath, kStocksPath}), paths);
}

// What the panel table says of each id is what the trade window's own panel
// for that id is and shows: its class, its dialog template, its title and
// the title's colour.
template <class Panel>
std::pair<TradePanelId, std::function<std::optional<unsigned>(CTradePanelBase*)>> PanelOf(TradePanelId id)
{
    return {id, [](CTradePanelBase* panel) -> std::optional<unsigned> {
                if (dynamic_cast<Panel*>(panel) == nullptr)
                    return std::nullopt;
                return static_cast<unsigned>(Panel::IDD);
            }};
}

TEST_F(TradeWindowTest, ThePanelTableNamesTheRealPanels)
{
    using namespace DataSource;
    const std::vector<std::pair<TradePanelId, std::function<std::optional<unsigned>(CTradePanelBase*)>>> panels = {
        PanelOf<CTradeTradeInPanel<CTradeRootDlg>>(kPanelBuy),
        PanelOf<CTradeTradeOutPanel<CTradeRootDlg>>(kPanelSell),
        PanelOf<CTradeTradeCancelPanel>(kPanelCancel),
        PanelOf<CTradeTradeInPanel2<CTradeRootDlg>>(kPanelListingBuy),
        PanelOf<CTradeTradeOutPanel2<CTradeRootDlg>>(kPanelListingSell),
        PanelOf<CTradeDeliveryPanel>(kPanelDelivery),
        PanelOf<CTradeQueryInStockPanel>(kPanelFundsHoldings),
        PanelOf<CTradeQueryTodaysOrderPanel<0>>(kPanelTodaysOrders),
        PanelOf<CTradeQueryTodaysOrderPanel<1>>(kPanelTodaysDeals),
        PanelOf<CTradeQueryByDatePanel<CHistroyOrderDataSource<1>>>(kPanelHistoryDeals),
        PanelOf<CTradeQueryByDatePanel<CHistroyOrderDataSource<0>>>(kPanelHistoryOrders),
        PanelOf<CTradeRechargeDlg<1>>(kPanelBankToExchange),
        PanelOf<CTradeRechargeDlg<1>>(kPanelDeposit),
        PanelOf<CTradeRechargeDlg<0>>(kPanelWithdrawal),
        PanelOf<CTradeQueryByDatePanel<CAccountLogDataSource>>(kPanelFundFlow),
        PanelOf<CTradeAccountInfoPanel>(kPanelAccountInfo),
        PanelOf<CTradeCreditToMallPanel>(kPanelPointsToMall),
        PanelOf<CTradeModifyPwdPanel>(kPanelPasswordChange),
        PanelOf<CTradeResetPwdPanel>(kPanelPasswordReset),
        PanelOf<CTradeModifyBankCardPanel>(kPanelBankCard),
        PanelOf<CTradeFriendListPanel>(kPanelFriends),
        PanelOf<CTradePurchaseApplyPanel>(kPanelPurchaseApply),
        PanelOf<CTradeQueryByDatePanel<CPurchaseQueryDataSource>>(kPanelPurchaseQuery),
        PanelOf<CTradeQueryByDatePanel<CPurchaseResultDataSource>>(kPanelPurchaseResult),
        PanelOf<CTradeAffirmPanel>(kPanelAffirm),
        PanelOf<CTradeQueryByDatePanel<CAffirmQueryDataSource>>(kPanelAffirmQuery),
    };
    ASSERT_EQ(panels.size(), TradePanelTable().size());
    LogIn();
    host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1200, 420, nullptr, nullptr,
                              nullptr, nullptr);
    window_ = std::make_unique<CTradeRootDlg>(&owner_);  // the product's panels, no recorders
    ASSERT_NE(nullptr, window_->Create(host_));
    for (const auto& [id, classAndTemplate] : panels) {
        SCOPED_TRACE(testing::Message() << "id " << id);
        const TradePanelEntry* entry = FindTradePanel(id);
        ASSERT_NE(nullptr, entry);
        CTradePanelBase* panel = window_->GetPanel(id);
        ASSERT_NE(nullptr, panel);
        const std::optional<unsigned> templateId = classAndTemplate(panel);
        ASSERT_TRUE(templateId.has_value()) << "another class: " << entry->className;
        EXPECT_EQ(entry->templateId, *templateId);
        ATL::CStringW title;
        COLORREF colour = 0;
        panel->GetTitle(title, colour);
        EXPECT_EQ(std::wstring(entry->title), title.GetStdString());
        EXPECT_EQ(entry->titleColour, colour);
    }
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
}

TEST_F(TradeWindowTest, FailedRepliesChangeNothingAndNoSessionSendsNothing)
{
    CTradeRootDlg& window = Open(true);
    CTradeQueryInStockPanel& panel = FundsPanel();
    ASSERT_TRUE(PumpUntil([&] { return panel.holdingsGrid.grid.GetRowCount() > 0 && panel.fundsGrid.grid.GetRowCount() == 1; }));
    const std::wstring balance = Cell(panel.fundsGrid, 0, 1);
    const int rows = panel.holdingsGrid.grid.GetRowCount();

    Json::Value failure;
    failure["action"] = "failure";
    failure["code"] = 40200;
    failure["message"] = "忙";
    for (const char* path : {kCashPath, kStocksPath}) {
        failure["path"] = path;
        webService_.Rule(failure);
    }
    window.RefreshCurrentPanel();
    RequestStocksAndWait();
    Pump();
    EXPECT_EQ(balance, Cell(panel.fundsGrid, 0, 1));
    EXPECT_EQ(rows, panel.holdingsGrid.grid.GetRowCount());
    EXPECT_TRUE(boxes.empty());

    // The refresh's other request may still be on its way to the stand-in.
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    const std::size_t sent = RequestPaths().size();
    client_.refreshToken.clear();
    window.RefreshCurrentPanel();
    Pump();
    EXPECT_EQ(sent, RequestPaths().size()) << "either token empty: nothing sent";
}

// ---- lock and session loss

TEST_F(TradeWindowTest, LockHidesEverythingAndTheRightPasswordBringsTheSamePanelBack)
{
    CTradeRootDlg& window = Open(true);
    CTradeQueryInStockPanel& panel = FundsPanel();
    ASSERT_TRUE(PumpUntil([&] { return panel.holdingsGrid.grid.GetRowCount() > 0; }));
    // The windows' copy of the session, as the login left it.
    model_.oauthToken = client_.oauthToken;
    model_.refreshToken = client_.refreshToken;
    Press(1197);
    EXPECT_TRUE(window.locked);
    EXPECT_TRUE(model_.oauthToken.empty()) << "the windows' copy of the session outlived the lock";
    EXPECT_TRUE(model_.refreshToken.empty());
    for (int id : kChrome)
        EXPECT_FALSE(Shown(window.GetDlgItem(id))) << "control " << id;
    EXPECT_FALSE(Shown(panel.m_hWnd));
    EXPECT_EQ(&panel, window.currentPanel) << "stays the current panel";
    ASSERT_TRUE(Shown(window.lockPanel.m_hWnd));
    EXPECT_TRUE(client_.oauthToken.empty());
    EXPECT_TRUE(client_.refreshToken.empty());
    EXPECT_FALSE(client_.kanpeki);
    EXPECT_EQ(kAccountW, ATL::WindowText(window.lockPanel.accountCombo));
    EXPECT_EQ(L"", ATL::WindowText(window.lockPanel.GetDlgItem(1126)));
    RECT client{};
    window.GetClientRect(&client);
    RECT lock{};
    ::GetWindowRect(window.lockPanel.m_hWnd, &lock);
    ::MapWindowPoints(nullptr, window.m_hWnd, reinterpret_cast<POINT*>(&lock), 2);
    EXPECT_NEAR(client.right / 2, (lock.left + lock.right) / 2, 1);
    EXPECT_NEAR(client.bottom / 2, (lock.top + lock.bottom) / 2, 1);

    // A wrong password: the server's message, still locked.
    webService_.Reset();
    ::SetDlgItemTextW(window.lockPanel.m_hWnd, 1126, L"000000");
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([this] { return !boxes.empty(); }));
    EXPECT_EQ(window.lockPanel.m_hWnd, boxes[0].owner);
    EXPECT_FALSE(boxes[0].text.empty());
    EXPECT_EQ(L"", boxes[0].caption);
    EXPECT_TRUE(window.locked);

    // The right one: the same panel back, no reload.
    ::SetDlgItemTextW(window.lockPanel.m_hWnd, 1126, L"123456");
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.locked; }));
    Pump();
    for (int id : kChrome)
        EXPECT_TRUE(Shown(window.GetDlgItem(id))) << "control " << id;
    EXPECT_FALSE(Shown(window.GetDlgItem(1195)));
    EXPECT_TRUE(Shown(panel.m_hWnd));
    EXPECT_FALSE(Shown(window.lockPanel.m_hWnd));
    EXPECT_EQ(&panel, window.currentPanel);
    EXPECT_EQ((std::vector<std::string>{kLoginPath, kLoginPath}), RequestPaths()) << "no reload after the unlock";
    for (const Json::Value& request : webService_.Requests())
        EXPECT_FALSE(request["form"].isMember("oauthToken")) << "the locked client holds no session";
    EXPECT_EQ(kAccountW, model_.loginAccount);
    EXPECT_FALSE(model_.oauthToken.empty());
    EXPECT_EQ(model_.oauthToken, client_.oauthToken);
    EXPECT_EQ(model_.refreshToken, client_.refreshToken);
}

TEST_F(TradeWindowTest, CloseOnTheLockPanelHidesTheWindowWhichStaysLocked)
{
    CTradeRootDlg& window = Open(true);
    window.Lock();
    window.lockPanel.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(std::vector<std::string>{"hide"}, owner_.events);
    EXPECT_TRUE(window.locked);
    EXPECT_TRUE(Shown(window.lockPanel.m_hWnd));
}

TEST_F(TradeWindowTest, SessionLostCodesLockTheWindowBeforeTellingTheUser)
{
    CTradeRootDlg& window = Open(true);
    // The shown panel's first questions go out with the first session; a
    // scripted code that one of them met would speak of a replaced session.
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    for (int code = 0x8000; code <= 0x8005; ++code) {
        SCOPED_TRACE(testing::Message() << std::hex << code);
        LogIn();
        // Only a locked window is unlocked: on a window never locked the
        // unlock's path reads an account change and the shown panel asks
        // its holdings again, beside the test's own request.
        if (window.locked)
            window.RestoreAfterUnlock();
        ASSERT_TRUE(client_.pendingRequests.empty()) << "only the test's own request meets the scripted code";
        boxes.clear();
        Json::Value rule;
        rule["path"] = kStocksPath;
        rule["action"] = "session_lost";
        rule["code"] = code;
        rule["times"] = 1;
        webService_.Rule(rule);
        RequestStocksAndWait();
        if (code == 0x8004) {
            EXPECT_FALSE(window.locked);
            EXPECT_TRUE(boxes.empty());
            EXPECT_FALSE(client_.oauthToken.empty());
            continue;
        }
        EXPECT_TRUE(window.locked);
        EXPECT_TRUE(client_.oauthToken.empty());
        ASSERT_EQ(1u, boxes.size());
        EXPECT_EQ(kSessionLostText, boxes[0].text);
        EXPECT_EQ(L"注意", boxes[0].caption);
        EXPECT_EQ(window.m_hWnd, boxes[0].owner);
        EXPECT_TRUE(boxes[0].lockedWhenShown);
    }
}

// The first account's holdings still out when "登录其他账号" succeeds: the
// account change cancels that query, and the exchange's "not logged in" for
// the session the new login replaced is no alarm over the new session.
TEST_F(TradeWindowTest, ACancelledQuerysSessionLostReplyAfterAnotherLoginRaisesNoAlarm)
{
    CTradeRootDlg& window = OpenWithTheProgramsPanels();
    LogIn();
    Select(L"资金持仓");
    ASSERT_EQ(&FundsPanel(), window.currentPanel);
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    Testing::HoldThenReply(webService_, kStocksPath, "stocks", 0x8001);
    const std::size_t asked = RequestsTo(kStocksPath);
    FundsPanel().Refresh();
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kStocksPath) == asked + 1; }));
    boxes.clear();

    LogInWithTheOtherAccount();
    const std::wstring newSession = client_.oauthToken;
    webService_.Release("stocks");
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kStocksPath) == asked + 2 && client_.pendingRequests.empty(); }));
    EXPECT_TRUE(boxes.empty()) << boxes.front().caption;
    EXPECT_FALSE(window.locked);
    EXPECT_EQ(newSession, client_.oauthToken);
}

// "确定" pressed again while the unlock's login is out signs in once: one
// session restores the window. A failed login lets the next press go.
TEST_F(TradeWindowTest, ASecondUnlockPressWhileTheLoginIsOutSendsNothing)
{
    CTradeRootDlg& window = OpenWithTheProgramsPanels();
    LogIn();
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    Press(1197);
    ASSERT_TRUE(window.locked);
    auto loginsSince = [this](std::size_t from) {
        std::size_t logins = 0;
        for (const Json::Value& request : RequestsFrom(from))
            logins += request["path"].asString() == kLoginPath ? 1 : 0;
        return logins;
    };

    Testing::HoldThenReply(webService_, kLoginPath, "login", 40101, Json::Value(), "密码错误");
    std::size_t sent = webService_.Requests().size();
    ::SetDlgItemTextW(window.lockPanel.m_hWnd, 1126, L"123456");
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return loginsSince(sent) == 1; }));
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    webService_.Release("login");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty() && !boxes.empty(); }));
    EXPECT_EQ(1u, loginsSince(sent));
    EXPECT_TRUE(window.locked);

    sent = webService_.Requests().size();
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.locked && client_.pendingRequests.empty(); }));
    EXPECT_EQ(1u, loginsSince(sent));
}

// A reply its sender still waits for (an order's, say), sent under the
// session a later login replaced and answered "not logged in", speaks of the
// replaced session: no alarm, no lock over the session held now; the sender
// gets its failure.
TEST_F(TradeWindowTest, AStillWantedSessionLostReplyOfAReplacedSessionRaisesNoAlarm)
{
    CTradeRootDlg& window = OpenWithTheProgramsPanels();
    LogIn();
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    // Today's deals: no panel shown here asks for them, so no request of the
    // window's own is held instead, before or after the login.
    Testing::HoldThenReply(webService_, kTodaysDealsPath, "deals", 0x8001);
    const std::size_t sent = webService_.Requests().size();
    int answer = 0;
    client_.GetTodayTransaction(1, [&answer](int code, const std::wstring&,
                                             const std::vector<Networking::DealedOrderItem>&) { answer = code; });
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kTodaysDealsPath, sent); }));
    boxes.clear();

    LogInWithTheOtherAccount();
    const std::wstring newSession = client_.oauthToken;
    webService_.Release("deals");
    ASSERT_TRUE(PumpUntil([&] { return answer != 0 && client_.pendingRequests.empty(); }));
    EXPECT_EQ(0x8001, answer);
    EXPECT_TRUE(boxes.empty()) << boxes.front().caption;
    EXPECT_FALSE(window.locked);
    EXPECT_EQ(newSession, client_.oauthToken);
}

// The second account's session taken over elsewhere right after
// "登录其他账号" stored it and before the login dialog returned (a reply of
// that session answered "not logged in" in the dialog's pump): the lock took
// the new session with it, and the window must not come back without one.
// The unlock then carries out the account change, also for the second
// account: the withdrawal form asks for that account's cards and is freed.
TEST_F(TradeWindowTest, ALockThatTookTheNewLoginsSessionIsNotEndedByThatLogin)
{
    constexpr char kBankCardsPath[] = "/api/member/v1/recharge/bankList.html";
    CTradeRootDlg& window = OpenWithTheProgramsPanels();
    LogIn();
    Select(L"提现");
    CTradePanelBase* withdrawal = window.GetPanel(kPanelWithdrawal);
    ASSERT_EQ(withdrawal, window.currentPanel);
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    bool answered = false;
    boxes.clear();

    owner_.loginResult = 1;
    owner_.onLoggedIn = [this, &answered] {
        Testing::SignIn(webService_, client_, kOtherAccount);
        Testing::HoldThenReply(webService_, kStocksPath, "stocks", 0x8001);
        client_.GetStocks(
            [&answered](int, const std::wstring&, const std::vector<Networking::StockCollectionItem>&) {
                answered = true;
            });
        webService_.Release("stocks");
        ASSERT_TRUE(PumpUntil([&answered] { return answered; }));
    };
    ATL::ScopedPopupMenuHandler menus([](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
    Press(1194);
    Pump();

    EXPECT_EQ(1u, SessionLostBoxes());
    EXPECT_FALSE(!window.locked && !client_.HoldsSession()) << "unlocked without a session";
    ASSERT_TRUE(window.locked);
    EXPECT_TRUE(Shown(window.lockPanel.m_hWnd));
    EXPECT_FALSE(Shown(withdrawal->PanelWindow())) << "a panel beside the lock panel";
    EXPECT_FALSE(Shown(window.GetDlgItem(1151)));

    const std::size_t cardsAsked = RequestsTo(kBankCardsPath);
    ::SetWindowTextW(window.lockPanel.accountCombo, kOtherAccountW);
    ::SetDlgItemTextW(window.lockPanel.m_hWnd, 1126, L"654321");
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.locked && client_.pendingRequests.empty(); }));
    EXPECT_TRUE(client_.HoldsSession());
    EXPECT_TRUE(Shown(withdrawal->PanelWindow()));
    EXPECT_EQ(cardsAsked + 1, RequestsTo(kBankCardsPath)) << "the second account's cards";
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(withdrawal->PanelWindow(), IDC_RECHARGE_SUBMIT)));
}

TEST_F(TradeWindowTest, TwoSessionLostRepliesInARowShowOneBoxAndStayLocked)
{
    CTradeRootDlg& window = Open(true);
    Json::Value rule;
    rule["path"] = kStocksPath;
    rule["action"] = "session_lost";
    rule["times"] = 2;
    webService_.Rule(rule);
    int answered = 0;
    for (int i = 0; i < 2; ++i) {
        client_.GetStocks([&answered](int, const std::wstring&, const std::vector<Networking::StockCollectionItem>&) {
            ++answered;
        });
    }
    ASSERT_TRUE(PumpUntil([&answered] { return answered == 2; }));
    // The window is locked once: the second reply changes nothing the user sees.
    ASSERT_EQ(1u, boxes.size());
    for (const Box& box : boxes) {
        EXPECT_EQ(L"注意", box.caption);
        EXPECT_TRUE(box.lockedWhenShown);
    }
    EXPECT_TRUE(window.locked);
    EXPECT_TRUE(Shown(window.lockPanel.m_hWnd));
    EXPECT_EQ(kAccountW, ATL::WindowText(window.lockPanel.accountCombo));
    EXPECT_FALSE(Shown(window.GetDlgItem(1151)));
}

// "登录其他账号" closed with the window locked meanwhile (a session-lost
// answer delivered by the dialog's pump): the reload that follows a closed
// dialog is not made behind the lock, where no session is held; the
// same-account unlock makes it, once.
TEST_F(TradeWindowTest, ALoginDialogClosedOnceTheWindowLockedReloadsAtTheUnlockNotBehindTheLock)
{
    CTradeRootDlg& window = Open(true);
    Select(L"买入");
    RecordingPanel* buy = made[kPanelBuy][0];
    owner_.loginResult = 2;
    owner_.whileLoggingIn = [&window] { window.OnSessionLost(); };
    buy->events.clear();
    ATL::ScopedPopupMenuHandler menus([](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
    Press(1194);
    Pump();
    ASSERT_TRUE(window.locked);
    auto reloads = [buy] { return std::count(buy->events.begin(), buy->events.end(), "reload"); };
    EXPECT_EQ(0, reloads()) << "reloaded behind the lock";

    ::SetDlgItemTextW(window.lockPanel.m_hWnd, 1126, L"123456");
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.locked; }));
    Pump();
    EXPECT_EQ(1, reloads()) << "the unlock reloads once";
    owner_.whileLoggingIn = nullptr;
}

// ---- another account

// Unlocking with the second account: the funds panel shown and the combo are
// that account's, and the cached buy panel asks again when it is next shown.
TEST_F(TradeWindowTest, UnlockWithAnotherAccountShowsThatAccountsFunds)
{
    CTradeRootDlg& window = Open(true);
    Select(L"买入");
    Select(L"资金持仓");
    CTradeQueryInStockPanel& panel = FundsPanel();
    ASSERT_TRUE(PumpUntil([&] { return panel.fundsGrid.grid.GetRowCount() == 1; }));
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    const std::wstring firstBalance = Cell(panel.fundsGrid, 0, 1);
    ASSERT_NE(L"0.00", firstBalance) << "the demo account has money";

    Press(1197);
    const std::size_t sent = webService_.Requests().size();
    ::SetWindowTextW(window.lockPanel.accountCombo, kOtherAccountW);
    ::SetDlgItemTextW(window.lockPanel.m_hWnd, 1126, kOtherPasswordW);
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.locked; }));
    ASSERT_TRUE(PumpUntil([&] {
        return SentWithTheSession(kCashPath, sent) && SentWithTheSession(kStocksPath, sent) &&
               client_.pendingRequests.empty();
    })) << "the funds panel asks with the new session";
    EXPECT_EQ(L"0.00", Cell(panel.fundsGrid, 0, 1));
    EXPECT_EQ(kOtherAccountW, ATL::WindowText(window.accountCombo));
    EXPECT_EQ(kOtherAccountW, model_.loginAccount);

    RecordingPanel* buy = made[kPanelBuy].at(0);
    buy->events.clear();
    Select(L"买入");
    Select(L"资金持仓");
    Select(L"买入");
    EXPECT_EQ((std::vector<std::string>{"reload", "show", "hide", "refresh", "show"}), buy->events)
        << "reloaded once, when next shown";
}

// The same account back after the lock: the panels stay as they were.
TEST_F(TradeWindowTest, UnlockWithTheSameAccountReloadsNothing)
{
    CTradeRootDlg& window = Open(true);
    Select(L"买入");
    RecordingPanel* buy = made[kPanelBuy].at(0);
    window.Lock();
    buy->events.clear();
    ::SetDlgItemTextW(window.lockPanel.m_hWnd, 1126, L"123456");
    window.lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(PumpUntil([&] { return !window.locked; }));
    Select(L"资金持仓");
    Select(L"买入");
    EXPECT_EQ((std::vector<std::string>{"show", "hide", "refresh", "show"}), buy->events);
}

// The unlock judges the account as the client's login does: the mobile
// number and the trading account name one account, whose panels keep their
// figures and whose delivery form keeps what was typed; another account's
// unlock clears them.
TEST_F(TradeWindowTest, AnUnlockWithTheAccountsOtherNameKeepsThePanelsAndTheTypedDeliveryForm)
{
    struct Case {
        const char* name;
        const wchar_t* loggedInAs;
        const wchar_t* unlockedAs;
        const wchar_t* password;
        bool sameAccount;
    };
    const Case cases[] = {
        {"the trading account after the mobile number", kAccountW, L"8000000001", L"123456", true},
        {"the mobile number after the trading account", L"8000000001", kAccountW, L"123456", true},
        {"another account", kAccountW, kOtherAccountW, kOtherPasswordW, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        webService_.Reset();
        client_.ClearSession();
        client_.loginUserName.clear();
        std::optional<int> code;
        client_.Login(c.loggedInAs, L"123456",
                      [&](int result, const std::wstring&, const std::wstring&, const std::wstring&, bool, bool) {
                          code = result;
                      });
        ASSERT_TRUE(PumpUntil([&] { return code.has_value(); }));
        ASSERT_EQ(RESCODE_SUCCESS, *code);
        model_.loginAccount = c.loggedInAs;
        OpenWithTheProgramsPanels();
        Select(L"提货申请");
        Select(L"资金持仓");
        ASSERT_TRUE(PumpUntil([this] { return FundsPanel().fundsGrid.grid.GetRowCount() == 1; }));
        const std::wstring balance = Cell(FundsPanel().fundsGrid, 0, 1);
        ASSERT_NE(L"0.00", balance) << "the demo account has money";
        Select(L"提货申请");
        auto* delivery = dynamic_cast<CTradeDeliveryPanel*>(window_->currentPanel);
        ASSERT_NE(nullptr, delivery);
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        const int typedControls[] = {IDC_DELIVERY_CONSIGNEE, IDC_DELIVERY_PHONE, IDC_DELIVERY_ADDRESS};
        const wchar_t* typed[] = {L"李四", L"13512345678", L"上海市浦东新区世纪大道1号"};
        for (int i = 0; i < 3; ++i)
            ::SetDlgItemTextW(delivery->m_hWnd, typedControls[i], typed[i]);

        Press(1197);
        ::SetWindowTextW(window_->lockPanel.accountCombo, c.unlockedAs);
        ::SetDlgItemTextW(window_->lockPanel.m_hWnd, 1126, c.password);
        window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PumpUntil([this] { return !window_->locked && client_.pendingRequests.empty(); }));

        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.sameAccount ? typed[i] : L"", ATL::WindowText(delivery->GetDlgItem(typedControls[i])))
                << "control " << typedControls[i];
        }
        EXPECT_EQ(c.sameAccount, Cell(FundsPanel().fundsGrid, 0, 1) == balance) << "the funds panel, not shown";
        EXPECT_TRUE(boxes.empty());
    }
}

// "登录其他账号" with the real order forms: the sell form shown drops the
// first account's sellable quantity for the second's (0: it holds nothing),
// the cached buy form shows the second account's funds when shown again.
TEST_F(TradeWindowTest, LoginWithAnotherAccountRenewsTheOrderFormsFigures)
{
    ConnectMarketData();
    LogIn();
    std::vector<Networking::StockCollectionItem> holdings;
    client_.GetStocks([&holdings](int, const std::wstring&, const std::vector<Networking::StockCollectionItem>& items) {
        holdings = items;
    });
    ASSERT_TRUE(PumpUntil([&holdings] { return !holdings.empty(); }));
    const auto held = std::find_if(holdings.begin(), holdings.end(),
                                   [](const Networking::StockCollectionItem& item) { return item.availableNumber > 0; });
    ASSERT_NE(holdings.end(), held);
    model_.RequestCommodityData(held->collectionCode, CommodityDataKind::Detail, 0, -1);
    model_.RequestCommodityData(held->collectionCode, CommodityDataKind::OrderBook, 0, -1);

    OpenWithTheProgramsPanels();
    using BuyPanel = CTradeTradeInPanel<CTradeRootDlg>;
    using SellPanel = CTradeTradeOutPanel<CTradeRootDlg>;
    Select(L"买入");
    auto* buy = dynamic_cast<BuyPanel*>(window_->currentPanel);
    ASSERT_NE(nullptr, buy);
    ASSERT_TRUE(PumpUntil([&] { return !buy->fundsText.empty() && buy->fundsText != L"0.00"; }));
    Select(L"卖出");
    auto* sell = dynamic_cast<SellPanel*>(window_->currentPanel);
    ASSERT_NE(nullptr, sell);
    ASSERT_TRUE(PumpUntil([&] { return sell->quantityLimit == held->availableNumber; }));
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));

    const std::size_t sent = webService_.Requests().size();
    LogInWithTheOtherAccount();
    EXPECT_EQ(kOtherAccountW, ATL::WindowText(window_->accountCombo));
    // The hidden form is cleared at the change, not when it shows again:
    // its funds are blank, as when it opened.
    EXPECT_EQ(L"", ATL::WindowText(buy->GetDlgItem(IDC_BUY_FUNDS)));
    EXPECT_EQ(L"0", ATL::WindowText(buy->GetDlgItem(IDC_BUY_LIMIT)));
    EXPECT_EQ(0.0, buy->funds);
    EXPECT_EQ(0, buy->quantityLimit);
    EXPECT_EQ(L"0", ATL::WindowText(sell->GetDlgItem(IDC_SELL_LIMIT)));
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kStocksPath, sent) && client_.pendingRequests.empty(); }));
    EXPECT_EQ(0, sell->quantityLimit);
    EXPECT_EQ(L"0", ATL::WindowText(sell->GetDlgItem(IDC_SELL_LIMIT)));

    Select(L"买入");
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kCashPath, sent) && client_.pendingRequests.empty(); }));
    EXPECT_EQ(L"0.00", buy->fundsText);
    EXPECT_EQ(L"0.00", ATL::WindowText(buy->GetDlgItem(IDC_BUY_FUNDS)));
    EXPECT_EQ(0, buy->quantityLimit);
}

// The panels whose own reload would leave an account's figures: shown when
// the session passes to the second account, each shows that account's.
TEST_F(TradeWindowTest, PanelsThatReloadNothingStillDropThePreviousAccountsFigures)
{
    struct Case {
        const wchar_t* item;
        TradePanelId id;
        // What the panel shows of the account.
        std::function<std::wstring(CTradePanelBase&)> figure;
        // What the user did before (may be nothing).
        std::function<void(CTradePanelBase&)> act;
        std::wstring secondAccounts;
        // Whether the panel asks the web service again.
        bool asks;
        // What it shows at once, before any reply (unset: not looked at).
        std::optional<std::wstring> atOnce = std::nullopt;
    };
    auto textOf = [](int id) {
        return [id](CTradePanelBase& panel) {
            HWND window = dynamic_cast<ATL::CWindow&>(panel).m_hWnd;
            return ATL::WindowText(::GetDlgItem(window, id));
        };
    };
    // A transfer panel: "cards|可提现|rows of today's list|payment password".
    auto transferFigures = [](CTradePanelBase& panel) {
        HWND window = dynamic_cast<ATL::CWindow&>(panel).m_hWnd;
        HWND combo = ::GetDlgItem(window, IDC_RECHARGE_BANK);
        std::wstring cards;
        const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
        for (LRESULT item = 0; item < count; ++item) {
            wchar_t entry[128] = {};
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(entry));
            cards += entry;
        }
        auto* withdrawal = dynamic_cast<CTradeRechargeDlg<0>*>(&panel);
        CGridCtrl& grid = withdrawal ? withdrawal->grid : dynamic_cast<CTradeRechargeDlg<1>&>(panel).grid;
        return cards + L"|" + ATL::WindowText(::GetDlgItem(window, IDC_RECHARGE_CASHABLE)) + L"|" +
               std::to_wstring(grid.grid.GetRowCount()) + L"|" +
               ATL::WindowText(::GetDlgItem(window, IDC_RECHARGE_PASSWORD));
    };
    auto typePayPassword = [](CTradePanelBase& panel) {
        ::SetDlgItemTextW(dynamic_cast<ATL::CWindow&>(panel).m_hWnd, IDC_RECHARGE_PASSWORD, L"112233");
    };
    const Case cases[] = {
        {L"银行转账", kPanelBankToExchange, transferFigures, typePayPassword, L"|可提现：00000.00|0|", true,
         L"|可提现：00000.00|0|"},
        {L"充值", kPanelDeposit, transferFigures, typePayPassword, L"|可提现：00000.00|0|", true,
         L"|可提现：00000.00|0|"},
        {L"提现", kPanelWithdrawal, transferFigures, typePayPassword, L"|  可提现：0.00|0|", true,
         L"|可提现：00000.00|0|"},
        {L"积分转商城", kPanelPointsToMall, textOf(IDC_POINTS_AVAILABLE), nullptr, L"0.00", true},
        {L"预购申请", kPanelPurchaseApply, textOf(IDC_PURCHASE_FUNDS), nullptr, L"0.00", true},
        {L"更换银行卡", kPanelBankCard, textOf(IDC_BANK_CARD_NUMBER), nullptr, L"", true},
        {L"提货申请", kPanelDelivery,
         [](CTradePanelBase& panel) {
             return std::to_wstring(dynamic_cast<CTradeDeliveryPanel&>(panel).grid.grid.GetRowCount());
         },
         [](CTradePanelBase& panel) {
             dynamic_cast<CTradeDeliveryPanel&>(panel).SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DELIVERY_QUERY, BN_CLICKED), 0);
         },
         L"0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "panel " << c.id);
        webService_.Reset();
        LogIn();
        OpenWithTheProgramsPanels();
        Select(c.item);
        ASSERT_NE(nullptr, window_->currentPanel);
        CTradePanelBase& panel = *window_->currentPanel;
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        if (c.act) {
            c.act(panel);
            ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        }
        const std::wstring first = c.figure(panel);
        ASSERT_NE(c.secondAccounts, first) << "the demo account's figure differs";

        const std::size_t sent = webService_.Requests().size();
        LogInWithTheOtherAccount();
        if (c.atOnce) {
            EXPECT_EQ(*c.atOnce, c.figure(panel)) << "before any reply";
        }
        if (c.asks) {
            EXPECT_TRUE(PumpUntil([&] {
                for (const Json::Value& request : RequestsFrom(sent)) {
                    if (request["form"]["oauthToken"].asString() == pando::Utility::WideToUtf8(client_.oauthToken))
                        return client_.pendingRequests.empty();
                }
                return false;
            })) << "nothing asked with the new session";
        }
        EXPECT_EQ(c.secondAccounts, c.figure(panel));
        owner_.events.clear();
    }
}

// ---- every panel of the registry at an account change

constexpr const char* kCompleteAccount = Testing::kCompleteAccount;
// What the test types into the fields that must not outlive the account.
constexpr wchar_t kTypedSecret[] = L"甲的秘密1234";

// The fields a user types personal data into, by panel; password boxes of
// every panel are found by their style.
const std::map<TradePanelId, std::vector<int>> kPersonalFields = {
    {kPanelDelivery, {IDC_DELIVERY_CONSIGNEE, IDC_DELIVERY_PHONE, IDC_DELIVERY_ADDRESS}},
    {kPanelPasswordReset, {IDC_PASSWORD_SMS_CODE}},
};

std::vector<HWND> ChildrenOf(HWND panel)
{
    std::vector<HWND> children;
    ::EnumChildWindows(
        panel,
        [](HWND child, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    return children;
}

std::wstring ClassOf(HWND window)
{
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return name;
}

// Where a panel shows a text: the control's id, its place among the
// panel's controls of that id (the labels share one id, the grids have
// none) and, for a combo, whether it is the entry chosen rather than the
// list (a list both accounts share stays while the choice goes). Two
// windows of one panel name the same control alike.
struct ControlKey {
    int id;
    int place;
    bool chosen;

    auto operator<=>(const ControlKey&) const = default;
};
// What each control shows, blank included: its text, a combo's entries and
// the entry chosen, a grid's cells.
using ShownTexts = std::map<ControlKey, std::vector<std::wstring>>;

void AddCellTexts(CGridCtrl& grid, std::vector<std::wstring>& texts)
{
    for (int row = 0; row < grid.grid.GetRowCount(); ++row) {
        for (int column = 0; column < grid.grid.GetColumnCount(); ++column) {
            ATL::CComVariant value = grid.GetCellValue(row, column);
            ATL::CComVariant text;
            const bool read = SUCCEEDED(::VariantChangeType(&text, &value, 0, VT_BSTR)) && text.bstrVal;
            texts.push_back(read ? text.bstrVal : L"");
        }
    }
}

void AddListTexts(HWND combo, std::vector<std::wstring>& texts)
{
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
        const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
        std::wstring entry(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
        if (length > 0)
            ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(entry.data()));
        texts.push_back(entry.c_str());
    }
}

// Every text the panel shows, by control: each control's text, each
// combo's list and chosen entry, and each grid's cells, read through the
// grid object (a grid has no text).
ShownTexts TextsShownBy(HWND panel)
{
    ShownTexts shown;
    std::map<int, int> placesTaken;
    for (HWND child : ChildrenOf(panel)) {
        const int id = ::GetDlgCtrlID(child);
        const int place = placesTaken[id]++;
        std::vector<std::wstring>& texts = shown[{id, place, false}];
        const std::wstring kind = ClassOf(child);
        if (kind == L"ZVKWTLGRID") {
            auto* object =
                static_cast<ATL::CWindowObjectCore*>(ATL::detail::BoundObject(child, ATL::detail::BindingKind::Window));
            auto* grid = dynamic_cast<CGridCtrl*>(object);
            EXPECT_NE(nullptr, grid) << "a grid without its object";
            if (grid)
                AddCellTexts(*grid, texts);
            continue;
        }
        const std::wstring text = ATL::WindowText(child);
        if (kind == L"ComboBox") {
            // The entry chosen apart from the list: a list both accounts
            // share can still have the previous account's entry chosen.
            AddListTexts(child, texts);
            shown[{id, place, true}].push_back(L"[chosen] " + text);
            continue;
        }
        texts.push_back(text);
    }
    return shown;
}

// The texts shown anywhere in the panel; a blank tells no account apart.
std::set<std::wstring> TextsIn(const ShownTexts& shown)
{
    std::set<std::wstring> texts;
    for (const auto& [control, ownTexts] : shown) {
        for (const std::wstring& text : ownTexts) {
            if (!text.empty() && text != L"[chosen] ")
                texts.insert(text);
        }
    }
    return texts;
}

std::string ControlName(const ControlKey& control)
{
    return "control " + std::to_string(control.id) + " #" + std::to_string(control.place) +
           (control.chosen ? " (chosen)" : "");
}

std::string Joined(const std::vector<std::wstring>& texts)
{
    std::string joined = "{";
    for (const std::wstring& text : texts)
        joined += " \"" + pando::Utility::WideToUtf8(text) + "\"";
    return joined + " }";
}

// The page a user paged the first account's lists to.
constexpr int kFirstAccountsPage = 3;

// Types the secret into the panel's password boxes and personal fields,
// and pages its lists on.
void TypeSecrets(CTradePanelBase& panel, TradePanelId id)
{
    panel.page = kFirstAccountsPage;
    panel.pageCount = kFirstAccountsPage + 2;
    HWND window = panel.PanelWindow();
    for (HWND child : ChildrenOf(window)) {
        if (ClassOf(child) == L"Edit" && (::GetWindowLongW(child, GWL_STYLE) & ES_PASSWORD) != 0)
            ::SetWindowTextW(child, kTypedSecret);
    }
    if (const auto fields = kPersonalFields.find(id); fields != kPersonalFields.end()) {
        for (int field : fields->second)
            ::SetDlgItemTextW(window, field, kTypedSecret);
    }
}

// What the panel shows of the second account: every text, before its
// first reply and once answered, and each control's own texts before the
// first reply.
struct SecondAccountsView {
    std::set<std::wstring> texts;
    ShownTexts beforeFirstReply;
};

// What the panel showed of the first account: the texts the second
// account's panel never shows, and the controls that showed them.
struct FirstAccountsView {
    std::set<std::wstring> texts;
    std::set<ControlKey> controls;
};

FirstAccountsView FirstAccountsTexts(const ShownTexts& shown, const SecondAccountsView& second)
{
    FirstAccountsView own;
    for (const auto& [control, texts] : shown) {
        for (const std::wstring& text : texts) {
            if (!text.empty() && text != L"[chosen] " && second.texts.count(text) == 0) {
                own.texts.insert(text);
                own.controls.insert(control);
            }
        }
    }
    return own;
}

class AccountChangeWalkTest : public TradeWindowTest {
protected:
    void AddCompleteAccount() { Testing::AddCompleteAccount(webService_); }

    // Every reply from now waits for the gate "second", then fails.
    void HoldEveryReplyThenFail()
    {
        Json::Value rule;
        rule["path"] = "*";
        rule["action"] = "hold";
        rule["gate"] = "second";
        rule["code"] = 40200;
        rule["message"] = "查询失败";
        rule["first"] = true;
        webService_.Rule(rule);
    }

    // The window on the screen, as the user has it: a panel hidden with its
    // window asks nothing (the date-range lists, the allotments).
    void OpenShownWithTheProgramsPanels()
    {
        OpenWithTheProgramsPanels();
        ::ShowWindow(host_, SW_SHOWNOACTIVATE);
        window_->ShowWindow(SW_SHOWNOACTIVATE);
    }

    void SignInTheCompleteAccount()
    {
        Testing::SignIn(webService_, client_, kCompleteAccount);
        client_.kanpeki = true;
    }

    // "登录其他账号" succeeds with the complete account.
    void ChangeToTheCompleteAccount()
    {
        owner_.loginResult = 1;
        owner_.onLoggedIn = [this] { SignInTheCompleteAccount(); };
        ATL::ScopedPopupMenuHandler menus([](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
        Press(1194);
    }

    // What the panel shows of the complete account, in a window of its own:
    // before its first reply and once answered (what both accounts show
    // tells neither apart; the stand-in's lists carry the times of its
    // reset, so it is asked between the same reset and the test's run).
    SecondAccountsView SecondAccountsTexts(TradePanelId id)
    {
        SignInTheCompleteAccount();
        const std::string gate = "answers " + std::to_string(id);
        Json::Value rule;
        rule["path"] = "*";
        rule["action"] = "hold";
        rule["gate"] = gate;
        rule["first"] = true;
        webService_.Rule(rule);
        OpenShownWithTheProgramsPanels();
        window_->SwitchPanel(id);
        EXPECT_NE(nullptr, window_->currentPanel) << "panel " << id;
        if (!window_->currentPanel)
            return {};
        Pump();
        SecondAccountsView second;
        second.beforeFirstReply = TextsShownBy(window_->currentPanel->PanelWindow());
        second.texts = TextsIn(second.beforeFirstReply);
        webService_.Release(gate);
        EXPECT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); })) << "panel " << id;
        second.texts.merge(TextsIn(TextsShownBy(window_->currentPanel->PanelWindow())));
        return second;
    }

    // Opens the panel with the demo account's replies answered and its
    // secrets typed; what it shows then.
    ShownTexts OpenWithTheFirstAccount(TradePanelId id)
    {
        window_->SwitchPanel(id);
        EXPECT_NE(nullptr, window_->currentPanel);
        if (!window_->currentPanel)
            return {};
        EXPECT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        TypeSecrets(*window_->currentPanel, id);
        return TextsShownBy(window_->currentPanel->PanelWindow());
    }

    // The new account's lists are not asked from the page the previous
    // account's were paged to (some lists have a page of their own).
    void ExpectFirstPagesSince(std::size_t sent, CTradePanelBase& panel)
    {
        EXPECT_EQ(1, panel.page);
        for (const Json::Value& request : RequestsFrom(sent)) {
            if (request["form"].isMember("page")) {
                EXPECT_NE(std::to_string(kFirstAccountsPage), request["form"]["page"].asString())
                    << request["path"].asString();
            }
        }
    }

    // A panel that showed nothing of the first account's proves nothing.
    static void ExpectSomethingOfTheFirstAccount(const TradePanelEntry& entry, const FirstAccountsView& first)
    {
        EXPECT_FALSE(first.texts.empty()) << "panel " << entry.id << " (" << entry.className
                                          << ") showed nothing that only the first account has";
    }

    // Nothing of the first account's anywhere, and each control that showed
    // some of it shows exactly what it showed before its first reply.
    void ExpectAsBeforeTheFirstReply(const FirstAccountsView& first, const SecondAccountsView& second,
                                     CTradePanelBase& panel)
    {
        const ShownTexts shown = TextsShownBy(panel.PanelWindow());
        const std::set<std::wstring> texts = TextsIn(shown);
        for (const std::wstring& text : first.texts)
            EXPECT_EQ(0u, texts.count(text)) << "still shown: " << pando::Utility::WideToUtf8(text);
        for (const ControlKey& control : first.controls) {
            const auto before = second.beforeFirstReply.find(control);
            const auto now = shown.find(control);
            if (before == second.beforeFirstReply.end() || now == shown.end()) {
                ADD_FAILURE() << ControlName(control) << " is not in both windows of the panel";
                continue;
            }
            EXPECT_TRUE(now->second == before->second) << ControlName(control) << " shows " << Joined(now->second)
                                                       << ", before its first reply " << Joined(before->second);
        }
    }
};

// At an account change every panel of the registry, the one shown and
// those cached, shows nothing of the previous account's (figures, rows,
// lists, typed secrets and personal fields), both while the new account's
// replies are out and after they failed: each control that showed some of
// it shows exactly what it shows before its first reply ("0.00", a
// template, a blank). Each panel must first show something only the
// previous account has, or the walk proves nothing for it.
TEST_F(AccountChangeWalkTest, NoPanelShowsThePreviousAccountsDataAfterAnAccountChange)
{
    for (const TradePanelEntry& entry : TradePanelTable()) {
        SCOPED_TRACE(testing::Message() << "shown panel " << entry.id);
        webService_.Reset();
        AddCompleteAccount();
        const SecondAccountsView second = SecondAccountsTexts(entry.id);
        LogIn();
        OpenShownWithTheProgramsPanels();
        const FirstAccountsView first = FirstAccountsTexts(OpenWithTheFirstAccount(entry.id), second);
        ExpectSomethingOfTheFirstAccount(entry, first);
        ASSERT_NE(nullptr, window_->currentPanel);
        CTradePanelBase& panel = *window_->currentPanel;
        HoldEveryReplyThenFail();
        const std::size_t sent = webService_.Requests().size();
        ChangeToTheCompleteAccount();
        Pump();
        ExpectAsBeforeTheFirstReply(first, second, panel);
        ExpectFirstPagesSince(sent, panel);
        webService_.Release("second");
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        ExpectAsBeforeTheFirstReply(first, second, panel);
    }

    webService_.Reset();
    AddCompleteAccount();
    std::map<TradePanelId, SecondAccountsView> second;
    for (const TradePanelEntry& entry : TradePanelTable())
        second[entry.id] = SecondAccountsTexts(entry.id);
    LogIn();
    OpenShownWithTheProgramsPanels();
    std::map<TradePanelId, FirstAccountsView> first;
    for (const TradePanelEntry& entry : TradePanelTable()) {
        first[entry.id] = FirstAccountsTexts(OpenWithTheFirstAccount(entry.id), second[entry.id]);
        ExpectSomethingOfTheFirstAccount(entry, first[entry.id]);
    }
    HoldEveryReplyThenFail();
    const std::size_t sent = webService_.Requests().size();
    ChangeToTheCompleteAccount();
    for (const TradePanelEntry& entry : TradePanelTable()) {
        SCOPED_TRACE(testing::Message() << "cached panel " << entry.id);
        window_->SwitchPanel(entry.id);
        ASSERT_NE(nullptr, window_->currentPanel);
        Pump();
        ExpectAsBeforeTheFirstReply(first[entry.id], second[entry.id], *window_->currentPanel);
        ExpectFirstPagesSince(sent, *window_->currentPanel);
    }
    webService_.Release("second");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    for (const TradePanelEntry& entry : TradePanelTable()) {
        SCOPED_TRACE(testing::Message() << "cached panel after the failures " << entry.id);
        ExpectAsBeforeTheFirstReply(first[entry.id], second[entry.id], *window_->GetPanel(entry.id));
    }
}

// The first account's card photo is neither shown nor sent for the second.
TEST_F(AccountChangeWalkTest, TheBankCardPanelForgetsThePhotoChosenForThePreviousAccount)
{
    AddCompleteAccount();
    LogIn();
    OpenWithTheProgramsPanels();
    auto* card = ShowAnswered<CTradeModifyBankCardPanel>(kPanelBankCard);
    ASSERT_NE(nullptr, card);
    // What a chosen photo leaves: its path and a thumbnail of one picture.
    card->photoPath = L"C:\\photos\\card-a.jpg";
    HIMAGELIST thumbnail = ::ImageList_Create(PhotoChoice::kThumbnailWidth, PhotoChoice::kThumbnailHeight,
                                              ILC_COLOR24, 1, 0);
    HDC screen = ::GetDC(nullptr);
    HBITMAP picture = ::CreateCompatibleBitmap(screen, PhotoChoice::kThumbnailWidth, PhotoChoice::kThumbnailHeight);
    ::ReleaseDC(nullptr, screen);
    ::ImageList_Add(thumbnail, picture, nullptr);
    ::DeleteObject(picture);
    card->photoButton.SetImageList(thumbnail);
    ASSERT_EQ(1, ::ImageList_GetImageCount(card->photoButton.GetImageList()));

    ChangeToTheCompleteAccount();
    EXPECT_TRUE(card->photoPath.empty());
    EXPECT_EQ(4, ::ImageList_GetImageCount(card->photoButton.GetImageList())) << "the placeholder's strip";
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
}

// "完善资料" goes by the new account's completeness from the change on,
// not by the previous account's until the new one's data come.
TEST_F(TradeWindowTest, TheAccountInfoPanelTakesTheNewAccountsCompletenessAtTheChange)
{
    LogIn();
    client_.kanpeki = true;  // as the demo account's login stores it
    OpenWithTheProgramsPanels();
    auto* info = ShowAnswered<CTradeAccountInfoPanel>(kPanelAccountInfo);
    ASSERT_NE(nullptr, info);
    ASSERT_TRUE(info->accountComplete) << "the demo account is complete";
    Hold("/api/open/v1/basic/bank.html", "banks", 1);
    owner_.loginResult = 1;
    owner_.onLoggedIn = [this] {
        Testing::SignIn(webService_, client_, kOtherAccount);
        client_.kanpeki = false;  // as the other account's login stores it
    };
    ATL::ScopedPopupMenuHandler menus([](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
    Press(1194);
    EXPECT_FALSE(info->accountComplete) << "the other account is not";
    webService_.Release("banks");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    EXPECT_FALSE(info->accountComplete);
}

// A code asked for the first account and answered after the change starts
// no countdown for the second: the request went with the account.
TEST_F(TradeWindowTest, ACodeAskedBeforeAnAccountChangeStartsNoCountdownAfterIt)
{
    constexpr char kSmsPath[] = "/api/common/v1/account/sendLoginModifyPwdSmsCode.html";
    LogIn();
    OpenWithTheProgramsPanels();
    auto* reset = ShowAnswered<CTradeResetPwdPanel>(kPanelPasswordReset);
    ASSERT_NE(nullptr, reset);
    Hold(kSmsPath, "code", 1);
    reset->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_PASSWORD_SEND_CODE, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kSmsPath) == 1; }));
    EXPECT_FALSE(::IsWindowEnabled(reset->GetDlgItem(IDC_PASSWORD_NEW)));

    LogInWithTheOtherAccount();
    webService_.Release("code");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    Pump();
    EXPECT_FALSE(reset->countdown.Counting());
    EXPECT_TRUE(reset->countdown.ButtonEnabled());
    EXPECT_EQ(L"获取验证码", ATL::WindowText(reset->GetDlgItem(IDC_PASSWORD_SEND_CODE)));
    for (const int id : {IDC_PASSWORD_SEND_CODE, IDC_PASSWORD_NEW, IDC_PASSWORD_CONFIRM, IDOK})
        EXPECT_TRUE(::IsWindowEnabled(reset->GetDlgItem(id))) << id;
}

// A recording panel that also notes when the trade window clears it of
// the previous account.
class ClearRecordingPanel : public RecordingPanel {
public:
    using RecordingPanel::RecordingPanel;

protected:
    std::vector<AccountControl> AccountControls() override
    {
        events.push_back("clear");
        return {};
    }
};

// An account change over the lock (an unlock with another account, or
// "登录其他账号" whose dialog saw the window lock): the panel shown is
// cleared before it shows again, and asks after it shows.
TEST_F(AccountChangeWalkTest, APanelIsClearedBeforeItShowsAgainAfterALockEndedByAnotherAccount)
{
    struct Case {
        const char* path;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"unlock with another account",
         [this] {
             ::SetWindowTextW(window_->lockPanel.accountCombo, kOtherAccountW);
             ::SetDlgItemTextW(window_->lockPanel.m_hWnd, 1126, kOtherPasswordW);
             window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
             ASSERT_TRUE(PumpUntil([this] { return !window_->locked; }));
         }},
        {"login over the lock",
         [this] {
             owner_.loginResult = 1;
             owner_.onLoggedIn = [this] { Testing::SignIn(webService_, client_, kOtherAccount); };
             ATL::ScopedPopupMenuHandler menus(
                 [](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
             ::SendMessageW(window_->m_hWnd, WM_COMMAND, MAKEWPARAM(ID_ACCOUNTS_LOGIN_OTHER, 0), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        webService_.Reset();
        LogIn();
        OpenWithTheProgramsPanels();
        std::vector<ClearRecordingPanel*> panels;
        window_->RegisterPanelFactory(kPanelBuy, [&panels](CTradeRootDlg& window, TradePanelId id) {
            auto panel = std::make_unique<ClearRecordingPanel>(window.m_hWnd, id);
            panels.push_back(panel.get());
            return std::unique_ptr<CTradePanelBase>(std::move(panel));
        });
        window_->SwitchPanel(kPanelBuy);
        ASSERT_EQ(1u, panels.size());
        window_->Lock();
        panels[0]->events.clear();
        c.change();
        EXPECT_FALSE(window_->locked);
        // Reloaded while still hidden, as a panel switch does: the show asks
        // nothing a second time.
        EXPECT_EQ((std::vector<std::string>{"clear", "reload", "show"}), panels[0]->events);
    }
}

// The pick-up places asked as the delivery panel opened, withdrawn by an
// account change before their reply: the panel asks them again when the
// new account's panel shows.
TEST_F(AccountChangeWalkTest, TheDeliveryPanelAsksThePickUpPlacesAgainAfterAnAccountChangeWithdrewThem)
{
    constexpr char kPlacesPath[] = "/api/common/v1/extract/addressList.html";
    AddCompleteAccount();
    LogIn();
    OpenWithTheProgramsPanels();
    Hold(kPlacesPath, "places", 1);
    window_->SwitchPanel(kPanelDelivery);
    auto* delivery = dynamic_cast<CTradeDeliveryPanel*>(window_->currentPanel);
    ASSERT_NE(nullptr, delivery);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kPlacesPath) == 1; }));
    window_->SwitchPanel(kPanelFundsHoldings);

    ChangeToTheCompleteAccount();
    webService_.Release("places");
    const std::size_t sent = webService_.Requests().size();
    window_->SwitchPanel(kPanelDelivery);
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kPlacesPath, sent) && client_.pendingRequests.empty(); }));
    EXPECT_LT(0, ::SendMessageW(delivery->placeCombo, CB_GETCOUNT, 0, 0)) << "the places of the exchange";
}

// An order of the first account still out when the second logs in: its
// reply shows its box and frees the form but deducts nothing from the second
// account's figures, which the form takes at once. The first account's
// queries still out, of the form shown and of a hidden one, are withdrawn.
TEST_F(TradeWindowTest, AnOrderOutstandingAcrossAnAccountChangeLeavesTheNewAccountsFigures)
{
    Json::Value trading;
    trading["text"] = "trading";
    market_.Control("time", trading);
    ConnectMarketData();
    model_.SendServerTime();
    ASSERT_TRUE(PumpUntil([this] { return model_.IsTradingTime(); })) << "orders only in trading hours";
    LogIn();
    const std::wstring code = L"100001";  // the demo account holds it
    model_.RequestCommodityData(code, CommodityDataKind::Detail, 0, -1);
    model_.RequestCommodityData(code, CommodityDataKind::OrderBook, 0, -1);
    OpenWithTheProgramsPanels();
    using BuyPanel = CTradeTradeInPanel<CTradeRootDlg>;
    using SellPanel = CTradeTradeOutPanel<CTradeRootDlg>;
    // The sell form's holdings tab asks as the form opens; its reply is held
    // while the form is hidden behind the buy form.
    Hold(kStocksPath, "stocks", 1);
    Select(L"卖出");
    auto* sell = dynamic_cast<SellPanel*>(window_->currentPanel);
    ASSERT_NE(nullptr, sell);
    Select(L"买入");
    auto* buy = dynamic_cast<BuyPanel*>(window_->currentPanel);
    ASSERT_NE(nullptr, buy);
    ASSERT_TRUE(PumpUntil([&] {
        return buy->shownCode == code && buy->funds > 0 && buy->quantityLimit > 0 && sell->quantityLimit > 0 &&
               client_.pendingRequests.size() == 1;
    }));

    Hold(kEntrustPath, "order", 1);
    ::SetDlgItemTextW(buy->m_hWnd, IDC_ORDER_QUANTITY, L"3");
    buy->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUY_SUBMIT, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kEntrustPath) == 1; })) << (boxes.empty() ? L"" : boxes[0].text);
    Hold(kCashPath, "cash", 1);
    const std::size_t cashAsked = RequestsTo(kCashPath);
    buy->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BUY_REFRESH, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kCashPath) == cashAsked + 1; }));

    const std::size_t sent = webService_.Requests().size();
    LogInWithTheOtherAccount();
    // Held: the order, the first account's funds and the hidden form's holdings.
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kCashPath, sent) && client_.pendingRequests.size() == 3; }));
    EXPECT_EQ(L"0.00", buy->fundsText) << "the new account's funds, while the order is out";

    webService_.Release("order");
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(L"下单成功", boxes[0].caption);
    EXPECT_EQ(0.0, buy->funds);
    EXPECT_EQ(L"0.00", ATL::WindowText(buy->GetDlgItem(IDC_BUY_FUNDS)));
    EXPECT_EQ(0, buy->quantityLimit);
    EXPECT_EQ(L"0", ATL::WindowText(buy->GetDlgItem(IDC_BUY_LIMIT)));
    EXPECT_TRUE(::IsWindowEnabled(buy->GetDlgItem(IDC_BUY_SUBMIT))) << "the reply frees the form";

    webService_.Release("cash");
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.size() == 1; }));
    EXPECT_EQ(L"0.00", ATL::WindowText(buy->GetDlgItem(IDC_BUY_FUNDS))) << "no funds of the first account";

    // The hidden form asks when shown; the first account's holdings come after.
    const std::size_t shown = webService_.Requests().size();
    Select(L"卖出");
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kStocksPath, shown) && client_.pendingRequests.size() == 1; }));
    webService_.Release("stocks");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    sell->OnQuoteUpdated();
    EXPECT_EQ(nullptr, sell->tabGrid.FindHolding(code));
    EXPECT_EQ(0, sell->quantityLimit);
    EXPECT_EQ(1u, boxes.size());
}

// A withdrawal of the first account still out when the second logs in: its
// box comes and the form is free again, but the cards, the amount that can be
// withdrawn and today's list are the second account's; the first account's
// funds asked for before the change never show.
TEST_F(TradeWindowTest, AWithdrawalOutstandingAcrossAnAccountChangeShowsItsBoxAndTheNewAccountsFigures)
{
    LogIn();
    OpenWithTheProgramsPanels();
    Select(L"提现");
    auto* panel = dynamic_cast<CTradeRechargeDlg<0>*>(window_->currentPanel);
    ASSERT_NE(nullptr, panel);
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    ASSERT_EQ(1, ::SendMessageW(panel->bankCombo, CB_GETCOUNT, 0, 0)) << "the demo account's card";

    Hold(kWithdrawPath, "transfer", 1);
    ::SetDlgItemTextW(panel->m_hWnd, IDC_RECHARGE_AMOUNT, L"50.00");
    ::SetDlgItemTextW(panel->m_hWnd, IDC_RECHARGE_PASSWORD, L"112233");
    panel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RECHARGE_SUBMIT, BN_CLICKED), 0);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kWithdrawPath) == 1; }));
    // Shown again: today's list and the funds of the first account, held.
    Hold(kCashPath, "cash", 1);
    const std::size_t cashAsked = RequestsTo(kCashPath);
    Select(L"充值");
    Select(L"提现");
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kCashPath) == cashAsked + 1 && client_.pendingRequests.size() == 2; }));

    const std::size_t sent = webService_.Requests().size();
    LogInWithTheOtherAccount();
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kCashPath, sent) && client_.pendingRequests.size() == 2; }));
    EXPECT_FALSE(::IsWindowEnabled(panel->GetDlgItem(IDC_RECHARGE_SUBMIT))) << "the withdrawal is still out";
    webService_.Release("transfer");
    // The reply asks for the funds again: the second account's.
    ASSERT_TRUE(PumpUntil([&] { return !boxes.empty() && client_.pendingRequests.size() == 1; }));
    webService_.Release("cash");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));

    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"", boxes[0].caption);
    EXPECT_TRUE(::IsWindowEnabled(panel->GetDlgItem(IDC_RECHARGE_SUBMIT))) << "the withdrawal's reply frees the form";
    EXPECT_EQ(0, ::SendMessageW(panel->bankCombo, CB_GETCOUNT, 0, 0)) << "the second account has no card";
    EXPECT_EQ(L"  可提现：0.00", ATL::WindowText(panel->GetDlgItem(IDC_RECHARGE_CASHABLE)));
    EXPECT_EQ(0, panel->grid.grid.GetRowCount());
    EXPECT_EQ(L"", ATL::WindowText(panel->GetDlgItem(IDC_RECHARGE_PASSWORD)));
    EXPECT_EQ(1u, RequestsTo(kWithdrawPath));
}

}  // namespace
}  // namespace Views::Trade

namespace Views::Trade {
namespace {

using BuyPanel = CTradeTradeInPanel<CTradeRootDlg>;

// ---- nothing asked without the session

// The buy form opened before any chart, the window locked, a commodity
// opened: the hidden form takes the chart's code and its wait for the
// code's data ends, but no funds are asked without the session (the
// exchange would answer "not logged in", which locks the window again,
// empties the password being typed and tells of a takeover). The unlock
// asks for them.
TEST_F(TradeWindowTest, WhileLockedTheBuyFormTakingTheChartsCodeAsksNothingUntilTheUnlock)
{
    LogIn();
    ASSERT_NO_FATAL_FAILURE(ConnectMarketData());
    OpenWithTheProgramsPanels();
    Select(L"买入");
    auto* buy = dynamic_cast<BuyPanel*>(window_->currentPanel);
    ASSERT_NE(nullptr, buy);
    ASSERT_EQ(L"", ATL::WindowText(buy->GetDlgItem(IDC_ORDER_CODE))) << "opened before any chart";
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));

    Press(1197);
    ::SetDlgItemTextW(window_->lockPanel.m_hWnd, 1126, L"1234");
    const std::size_t sent = webService_.Requests().size();
    const std::wstring code = model_.commodities.begin()->first;
    ASSERT_NO_FATAL_FAILURE(OpenCommodity(code));
    ASSERT_EQ(code, ATL::WindowText(buy->GetDlgItem(IDC_ORDER_CODE))) << "the hidden form takes the chart's code";
    // What its one-second timer does once the code's data are there.
    buy->SendMessage(WM_TIMER, ID_TIMER_COMMODITY_WAIT, 0);
    window_->OnQuoteUpdated();
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));

    const std::vector<Json::Value> whileLocked = RequestsFrom(sent);
    EXPECT_TRUE(whileLocked.empty()) << whileLocked.front()["path"].asString();
    EXPECT_EQ(0u, SessionLostBoxes());
    EXPECT_TRUE(window_->locked);
    EXPECT_EQ(L"1234", ATL::WindowText(window_->lockPanel.GetDlgItem(1126)));

    ASSERT_NO_FATAL_FAILURE(Unlock());
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kCashPath, sent) && client_.pendingRequests.empty(); }))
        << "the funds owed are asked at the unlock";
    EXPECT_GT(buy->funds, 0.0);
    EXPECT_EQ(0u, SessionLostBoxes());
}

// The account-data completion before "银行转账": a session-lost reply that
// its pump delivers locks the window; the completed dialog then shows no
// panel over the lock and the panel asks nothing.
TEST_F(TradeWindowTest, AnAccountCompletionDuringWhichTheWindowLockedShowsNoPanel)
{
    LogIn();
    OpenWithTheProgramsPanels();
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    client_.kanpeki = false;
    boxAnswer = IDYES;
    modalResult = 1;
    whileModal = [this] { window_->OnSessionLost(); };
    const std::size_t sent = webService_.Requests().size();
    Select(L"银行转账");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));

    EXPECT_TRUE(window_->locked);
    EXPECT_EQ(nullptr, window_->currentPanel);
    EXPECT_EQ(0u, window_->panelCache.count(kPanelBankToExchange));
    EXPECT_TRUE(Shown(window_->lockPanel.m_hWnd));
    const std::vector<Json::Value> whileLocked = RequestsFrom(sent);
    EXPECT_TRUE(whileLocked.empty()) << whileLocked.front()["path"].asString();
    EXPECT_EQ(1u, SessionLostBoxes());
}

// An action's reply that arrives after the lock: its box and busy state as
// ever, but the request that follows it (the holdings after an order, the
// withdrawable amount after a withdrawal, the lists after a cancel) waits
// for the unlock, which makes it.
TEST_F(TradeWindowTest, FollowUpsOfRepliesThatArriveWhileLockedAreMadeAtTheUnlock)
{
    struct Case {
        const wchar_t* item;
        const char* actionPath;
        const char* followUpPath;
        // Sends the action from the panel shown.
        std::function<void()> act;
    };
    auto press = [this](int id) {
        HWND panel = dynamic_cast<ATL::CWindow&>(*window_->currentPanel).m_hWnd;
        ::SendMessageW(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(panel, id)));
    };
    auto selectFirstRow = [this](CGridCtrl& grid) {
        ASSERT_TRUE(PumpUntil([&] { return grid.grid.GetRowCount() > 0 && client_.pendingRequests.empty(); }));
        grid.grid.selectedRow = 0;
    };
    const Case cases[] = {
        {L"买入", "/api/common/v1/trade/entrust.html", kStocksPath,
         [&] {
             auto* buy = dynamic_cast<BuyPanel*>(window_->currentPanel);
             ASSERT_NO_FATAL_FAILURE(OpenCommodity(model_.commodities.begin()->first));
             buy->SendMessage(WM_TIMER, ID_TIMER_COMMODITY_WAIT, 0);
             ASSERT_TRUE(PumpUntil([&] { return buy->quantityLimit > 0 && client_.pendingRequests.empty(); }));
             ::SetDlgItemTextW(buy->m_hWnd, IDC_ORDER_QUANTITY, L"1");
             buy->tabGrid.lastHoldingsReload -= kHoldingsReloadLimitMs;
             press(IDC_BUY_SUBMIT);
         }},
        {L"提现", "/api/member/v1/recharge/doCash.html", kCashPath,
         [&] {
             HWND panel = dynamic_cast<ATL::CWindow&>(*window_->currentPanel).m_hWnd;
             ::SetDlgItemTextW(panel, IDC_RECHARGE_AMOUNT, L"1.00");
             ::SetDlgItemTextW(panel, IDC_RECHARGE_PASSWORD, L"112233");
             press(IDC_RECHARGE_SUBMIT);
         }},
        {L"撤单", "/api/common/v1/trade/cancel.html", "/api/common/v1/trade/canCancelOrder.html",
         [&] {
             selectFirstRow(dynamic_cast<CTradeTradeCancelPanel&>(*window_->currentPanel).grid);
             press(IDC_CANCEL_FIRST);
         }},
        {L"当日订单", "/api/common/v1/trade/cancel.html", "/api/common/v1/trade/todayOrder.html",
         [&] {
             selectFirstRow(dynamic_cast<CTradeQueryTodaysOrderPanel<0>&>(*window_->currentPanel).grid);
             press(IDC_TODAYS_CANCEL);
         }},
        {L"提货申请", "/api/common/v1/extract/applyCancel.html", "/api/common/v1/extract/applyList.html",
         [&] {
             press(IDC_DELIVERY_QUERY);
             selectFirstRow(dynamic_cast<CTradeDeliveryPanel&>(*window_->currentPanel).grid);
             press(IDC_DELIVERY_CANCEL);
         }},
    };
    ASSERT_NO_FATAL_FAILURE(OpenTheExchange());
    boxAnswer = IDYES;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actionPath);
        webService_.Reset();
        LogIn();
        OpenWithTheProgramsPanels();
        Select(c.item);
        ASSERT_NE(nullptr, window_->currentPanel);
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        Json::Value hold;
        hold["path"] = c.actionPath;
        hold["action"] = "hold";
        hold["gate"] = "reply";
        hold["times"] = 1;
        webService_.Rule(hold);
        const std::size_t before = webService_.Requests().size();
        ASSERT_NO_FATAL_FAILURE(c.act());
        ASSERT_TRUE(PumpUntil([&] {
            for (const Json::Value& request : RequestsFrom(before)) {
                if (request["path"].asString() == c.actionPath)
                    return true;
            }
            return false;
        })) << "the action was not sent";

        Press(1197);
        const std::size_t sent = webService_.Requests().size();
        boxes.clear();
        webService_.Release("reply");
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty() && !boxes.empty(); }));
        const std::vector<Json::Value> whileLocked = RequestsFrom(sent);
        EXPECT_TRUE(whileLocked.empty()) << whileLocked.front()["path"].asString();
        EXPECT_EQ(0u, SessionLostBoxes());
        EXPECT_TRUE(window_->locked);

        ASSERT_NO_FATAL_FAILURE(Unlock());
        EXPECT_TRUE(PumpUntil([&] { return SentWithTheSession(c.followUpPath, sent) && client_.pendingRequests.empty(); }))
            << "the follow-up is made at the unlock";
        EXPECT_EQ(0u, SessionLostBoxes());
    }
}

}  // namespace
}  // namespace Views::Trade

namespace Views::Trade {
namespace {

// ---- nothing beside the lock

// Every cause of a lock: the lock button, and a session-lost reply that the
// pump of a dialog open over the window delivers (the account completion
// that "完善资料" and "银行转账" run, the delivery form's code picker, the
// login of "登录其他账号", given up). The lock panel stands alone: no panel
// of the registry shows beside it, nothing outside the open paths goes
// without a token, and the one reply that said so raises the one alarm.
// The quick dialogs run from the main window's chart window: their cause is
// checked the same way beside the main window (QuickOrderLockTest).
TEST_F(TradeWindowTest, EveryCauseOfALockLeavesTheLockPanelAlone)
{
    struct Case {
        const char* cause;
        const wchar_t* item;  // shown before the cause, or null
        std::size_t alarms;
        std::function<void()> lock;
    };
    auto loseTheSession = [this] { window_->OnSessionLost(); };
    auto completeAccountDataFor = [this, loseTheSession](const wchar_t* item, INT_PTR result) {
        client_.kanpeki = false;
        boxAnswer = IDYES;
        modalResult = result;
        whileModal = loseTheSession;
        Select(item);
    };
    const Case cases[] = {
        {"the lock button", L"撤单", 0, [this] { Press(1197); }},
        {"the completion dialog of 完善资料", nullptr, 1,
         [&] { completeAccountDataFor(L"完善资料", 2); }},
        {"the completion dialog before 银行转账", nullptr, 1,
         [&] { completeAccountDataFor(L"银行转账", 1); }},
        {"the code picker", L"提货申请", 1,
         [&] {
             pickedCode = model_.commodities.begin()->first;
             modalResult = IDOK;
             whileModal = loseTheSession;
             HWND panel = dynamic_cast<ATL::CWindow&>(*window_->currentPanel).m_hWnd;
             ::SetDlgItemTextW(panel, IDC_DELIVERY_CODE, L"1");
         }},
        {"the login dialog, given up", L"撤单", 1,
         [&] {
             owner_.loginResult = 2;
             owner_.whileLoggingIn = loseTheSession;
             ATL::ScopedPopupMenuHandler menus(
                 [](const ATL::PopupMenuRequest&) { return UINT{ID_ACCOUNTS_LOGIN_OTHER}; });
             Press(1194);
         }},
    };
    ASSERT_NO_FATAL_FAILURE(ConnectMarketData());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        webService_.Reset();
        LogIn();
        OpenWithTheProgramsPanels();
        whileModal = nullptr;
        modalResult = 2;
        boxAnswer = IDOK;
        pickedCode.clear();
        owner_.whileLoggingIn = nullptr;
        if (c.item)
            Select(c.item);
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        const std::size_t sent = webService_.Requests().size();
        boxes.clear();

        c.lock();
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));

        Testing::ExpectTheLockPanelAlone(*window_, RequestsFrom(sent), SessionLostBoxes(), c.alarms);
    }
}

// Whichever panel of the registry is shown, by the tree or by the unlock,
// and whatever its showing runs meanwhile: a window locked by then shows
// the lock panel alone. A panel added to the table later is walked too.
TEST_F(TradeWindowTest, APanelWhoseShowingLockedTheWindowIsHiddenAgain)
{
    LogIn();
    host_ = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1200, 420, nullptr, nullptr,
                              nullptr, nullptr);
    window_ = std::make_unique<CTradeRootDlg>(&owner_);
    bool lockWhileShowing = false;
    for (const TradePanelEntry& entry : TradePanelTable()) {
        window_->RegisterPanelFactory(entry.id, [&](CTradeRootDlg& window, TradePanelId id) {
            auto panel = std::make_unique<RecordingPanel>(window.m_hWnd, id);
            panel->whileShowing = [&] {
                if (lockWhileShowing)
                    window_->OnSessionLost();
            };
            made[id].push_back(panel.get());
            return std::unique_ptr<CTradePanelBase>(std::move(panel));
        });
    }
    ASSERT_NE(nullptr, window_->Create(host_));
    window_->MoveWindow(0, 0, 1200, 420, TRUE);
    for (const TradePanelEntry& entry : TradePanelTable()) {
        SCOPED_TRACE(testing::Message() << "panel " << entry.id);
        lockWhileShowing = true;
        window_->SwitchPanel(entry.id);
        ASSERT_FALSE(made[entry.id].empty());
        RecordingPanel& panel = *made[entry.id].back();
        EXPECT_TRUE(window_->locked);
        EXPECT_TRUE(Shown(window_->lockPanel.m_hWnd));
        EXPECT_FALSE(Shown(panel.window)) << "shown by the tree";

        ::SetDlgItemTextW(window_->lockPanel.m_hWnd, 1126, L"123456");
        window_->lockPanel.SendMessage(WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        EXPECT_TRUE(window_->locked);
        EXPECT_FALSE(Shown(panel.window)) << "shown by the unlock";

        lockWhileShowing = false;
        ASSERT_NO_FATAL_FAILURE(Unlock());
        EXPECT_TRUE(Shown(panel.window));
    }
}

// A code picked in the delivery form while the picker's pump delivered a
// session-lost reply: the holding could not be asked, so the previous
// code's figure goes and the holding is owed; the unlock asks it for the
// code in the box.
TEST_F(TradeWindowTest, ADeliveryHoldingPickedAcrossALockIsAskedAtTheUnlock)
{
    LogIn();
    ASSERT_NO_FATAL_FAILURE(ConnectMarketData());
    std::vector<Networking::StockCollectionItem> holdings;
    bool answered = false;
    client_.GetStocks([&](int, const std::wstring&, const std::vector<Networking::StockCollectionItem>& items) {
        holdings = items;
        answered = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return answered; }));
    std::vector<Networking::StockCollectionItem> listed;
    for (const Networking::StockCollectionItem& holding : holdings) {
        if (model_.FindCommodity(holding.collectionCode))
            listed.push_back(holding);
    }
    ASSERT_GE(listed.size(), 2u) << "the demo account holds two listed goods";
    const Networking::StockCollectionItem& first = listed[0];
    const Networking::StockCollectionItem& second = listed[1];
    OpenWithTheProgramsPanels();
    Select(L"提货申请");
    auto* delivery = dynamic_cast<CTradeDeliveryPanel*>(window_->currentPanel);
    ASSERT_NE(nullptr, delivery);
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    auto holdingShown = [delivery] { return ATL::WindowText(delivery->GetDlgItem(IDC_DELIVERY_HOLDING)); };
    modalResult = IDOK;
    pickedCode = first.collectionCode;
    ::SetDlgItemTextW(delivery->m_hWnd, IDC_DELIVERY_CODE, L"1");
    ASSERT_TRUE(PumpUntil([&] {
        return holdingShown() == std::to_wstring(first.availableNumber) && client_.pendingRequests.empty();
    }));

    pickedCode = second.collectionCode;
    whileModal = [this] { window_->OnSessionLost(); };
    const std::size_t sent = webService_.Requests().size();
    ::SetDlgItemTextW(delivery->m_hWnd, IDC_DELIVERY_CODE, L"2");
    whileModal = nullptr;
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    ASSERT_TRUE(window_->locked);
    EXPECT_EQ(second.collectionCode, ATL::WindowText(delivery->GetDlgItem(IDC_DELIVERY_CODE)));
    EXPECT_EQ(L"", holdingShown()) << "not the previous code's figure";
    EXPECT_TRUE(RequestsFrom(sent).empty());

    ASSERT_NO_FATAL_FAILURE(Unlock());
    ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kStocksPath, sent) && client_.pendingRequests.empty(); }))
        << "the holding owed is asked at the unlock";
    EXPECT_EQ(std::to_wstring(second.availableNumber), holdingShown());
    EXPECT_EQ(1u, SessionLostBoxes());
}

// ---- deposits

constexpr char kDepositPath[] = "/api/common/v1/recharge/IPS/toRecharge.html";

// The pages the program asks the browser to open while it lives.
class OpenedPages {
public:
    OpenedPages()
    {
        Networking::RestApi::SetUrlOpener([this](const std::wstring& url) { urls.push_back(url); });
    }
    ~OpenedPages() { Networking::RestApi::SetUrlOpener(nullptr); }
    OpenedPages(const OpenedPages&) = delete;
    OpenedPages& operator=(const OpenedPages&) = delete;

    std::vector<std::wstring> urls;
};

// "入金" on the deposit panel shown, for one yuan with the fund password.
void SubmitADepositOfOneYuan(CTradePanelBase& shown)
{
    HWND panel = dynamic_cast<ATL::CWindow&>(shown).m_hWnd;
    ::SetDlgItemTextW(panel, IDC_RECHARGE_AMOUNT, L"1.00");
    ::SetDlgItemTextW(panel, IDC_RECHARGE_PASSWORD, L"112233");
    ::SendMessageW(panel, WM_COMMAND, MAKEWPARAM(IDC_RECHARGE_SUBMIT, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(panel, IDC_RECHARGE_SUBMIT)));
}

// A deposit whose reply comes after a lock: the gateway page would be
// signed with no session's token. No page; the user is told to start again.
TEST_F(TradeWindowTest, ADepositReplyAfterALockOpensNoPageAndSaysSo)
{
    const OpenedPages opened;
    LogIn();
    OpenWithTheProgramsPanels();
    Select(L"充值");
    ASSERT_NE(nullptr, window_->currentPanel);
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    Hold(kDepositPath, "deposit", 1);
    SubmitADepositOfOneYuan(*window_->currentPanel);
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kDepositPath) == 1; }));

    Press(1197);
    boxes.clear();
    webService_.Release("deposit");
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty() && !boxes.empty(); }));

    EXPECT_TRUE(opened.urls.empty()) << "no payment page";
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(L"提示", boxes[0].caption);
    EXPECT_EQ(L"入金请求已失效，请重新操作", boxes[0].text);
}

// "入金" pressed while a given-up login of the account held is out (the
// dialog of "登录其他账号" closed before its reply): the deposit waits for
// that login and goes with the session it renewed, its gateway digest over
// that session's token. The stand-in checks the digest; the page opens with
// the renewed session and nothing says the request expired.
TEST_F(TradeWindowTest, ADepositHeldForAGivenUpLoginGoesWithTheRenewedSessionAndOpensItsPage)
{
    constexpr char kLoginPath[] = "/api/open/v1/user/login.html";
    const OpenedPages opened;
    LogIn();
    webService_.KeepOneSessionPerUser();
    OpenWithTheProgramsPanels();
    Select(L"充值");
    ASSERT_NE(nullptr, window_->currentPanel);
    ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
    const std::wstring sessionBefore = client_.oauthToken;
    Hold(kLoginPath, "login", 1);
    client_.CancelRequest(client_.Login(kAccountW, L"123456", nullptr));
    ASSERT_TRUE(PumpUntil([&] { return RequestsTo(kLoginPath) == 1; }));

    SubmitADepositOfOneYuan(*window_->currentPanel);
    ASSERT_TRUE(client_.HoldsRequestsForLogins());
    const std::size_t sent = webService_.Requests().size();
    boxes.clear();
    webService_.Release("login");
    ASSERT_TRUE(PumpUntil([&] { return client_.pendingRequests.empty() && (!opened.urls.empty() || !boxes.empty()); }));

    ASSERT_NE(sessionBefore, client_.oauthToken) << "the given-up login renewed the session";
    EXPECT_TRUE(SentWithTheSession(kDepositPath, sent));
    for (const Box& box : boxes)
        ADD_FAILURE() << pando::Utility::WideToUtf8(box.caption + L": " + box.text);
    ASSERT_EQ(1u, opened.urls.size());
    EXPECT_NE(std::wstring::npos, opened.urls[0].find(L"oauthToken=" + client_.oauthToken + L"&")) << opened.urls[0];
}

// A card list answered "session lost", the opening one or the list
// button's: the cards are owed and asked again when the same account
// unlocks, and the transfer form stays locked until they come.
TEST_F(TradeWindowTest, ACardListTheLostSessionLeftUnansweredIsAskedAtTheUnlock)
{
    constexpr char kCardListPath[] = "/api/member/v1/recharge/bankList.html";
    const int kForm[] = {IDC_RECHARGE_BANK, IDC_RECHARGE_AMOUNT, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_PASSWORD,
                         IDC_RECHARGE_BANK_REFRESH};
    struct Case {
        const char* list;
        bool byTheListButton;
    };
    for (const Case& c : {Case{"the opening list", false}, Case{"the list button's", true}}) {
        SCOPED_TRACE(c.list);
        webService_.Reset();
        LogIn();
        OpenWithTheProgramsPanels();
        boxes.clear();
        auto answerTheNextListSessionLost = [this, kCardListPath] {
            Testing::ScriptReply(webService_, kCardListPath, 0x8001, "您的账户已在其他地方登录", Json::Value(), 1);
        };
        if (!c.byTheListButton)
            answerTheNextListSessionLost();
        Select(L"银行转账");
        auto* panel = dynamic_cast<CTradeRechargeDlg<1>*>(window_->currentPanel);
        ASSERT_NE(nullptr, panel);
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        if (c.byTheListButton) {
            ASSERT_FALSE(window_->locked);
            answerTheNextListSessionLost();
            panel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_RECHARGE_BANK_REFRESH, BN_CLICKED), 0);
            ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        }
        ASSERT_TRUE(window_->locked);
        EXPECT_EQ(1u, SessionLostBoxes());

        Hold(kCardListPath, "cards", 1);
        const std::size_t sent = webService_.Requests().size();
        ASSERT_NO_FATAL_FAILURE(Unlock());
        ASSERT_TRUE(PumpUntil([&] { return SentWithTheSession(kCardListPath, sent); }))
            << "the cards owed are asked at the unlock";
        // Asked again as it was asked: the opening list locks the form until
        // it comes, the list button's does not.
        for (int id : kForm)
            EXPECT_EQ(c.byTheListButton, ::IsWindowEnabled(panel->GetDlgItem(id)) != FALSE)
                << "control " << id << " while the cards are out";
        webService_.Release("cards");
        ASSERT_TRUE(PumpUntil([this] { return client_.pendingRequests.empty(); }));
        EXPECT_EQ(1, ::SendDlgItemMessageW(panel->m_hWnd, IDC_RECHARGE_BANK, CB_GETCOUNT, 0, 0));
        EXPECT_EQ(0, ::SendDlgItemMessageW(panel->m_hWnd, IDC_RECHARGE_BANK, CB_GETCURSEL, 0, 0));
        for (int id : kForm)
            EXPECT_TRUE(::IsWindowEnabled(panel->GetDlgItem(id))) << "control " << id << " once the cards came";
        EXPECT_EQ(1u, SessionLostBoxes());
    }
}

}  // namespace
}  // namespace Views::Trade
