// The real quotes board, its category bar and grid, behind the controller
// part and the model, against the stand-in market-data server on 127.0.0.1
// (tests/standin/marketdata.py, run beside each test process): what the
// board shows after the connection drops and comes back with the category
// list, whatever was chosen before the drop.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/ClientCore.h"
#include "core/CommodityDataKind.h"
#include "core/RootViewController.h"
#include "foundation/Clock.h"
#include "foundation/TextConversion.h"
#include "networking/RestApi.h"
#include "tests/core/ControllerFakes.h"
#include "tests/core/MarketDataStandin.h"
#include "tests/core/ScratchFolder.h"
#include "views/CClientRootDlg.h"

namespace {

using Controllers::ID_TIMER_QUOTE_PUMP;
using ControllerTesting::FakeChartWindow;
using ControllerTesting::FakeTradeWindow;
using ControllerTesting::SilentTransport;
using MarketDataTesting::MarketDataStandin;
using Strings = std::vector<std::string>;
using Views::CClientRootDlg;
using Views::Bars::kCategoryButtonBase;
using Views::Bars::kCustomButtonId;

constexpr int64_t kStartTick = 1'000'000;
constexpr int64_t kComputerTime = 1717581600;
constexpr int kCodeColumn = 1;
constexpr int kLastColumn = 4;
constexpr int kVolumeColumn = 10;
// The list the server answers "category" with: its first entry is not the
// category of every good, so that rows of another subscription show.
constexpr int kFirstCategory = 2;
constexpr int kOtherCategory = 1;

class BoardMainWindow;
using BoardController = Controllers::RootViewController<BoardMainWindow, FakeChartWindow, CClientRootDlg,
                                                        FakeTradeWindow>;
using Model = Core::ClientCore<BoardController>;

// The main window as the controller and the board see it: timers, the
// status bar's turnover and the tool bar's commodity buttons.
class BoardMainWindow : public BoardController, public Views::QuotesBoardOwner {
public:
    bool botMode = false;
    std::map<unsigned, int> timerStarts;
    Strings commodityButtons;  // "enable" / "disable", in order

    bool EnsureLogin() { return false; }
    void ShowTradeWindow(bool) {}
    void CloseDialog(int) {}
    void OnVersionInfo(const std::wstring&, const std::wstring&, const std::wstring&) {}
    void SetTurnover(uint64_t, double) {}
    void SetTimer(unsigned id, unsigned) { ++timerStarts[id]; }
    void KillTimer(unsigned) {}
    void ShowOwnerlessNotice(const std::wstring&, const std::wstring&) {}
    bool AskYesNo(const std::wstring&, const std::wstring&) { return true; }
    bool IsWindowVisible() const { return true; }
    bool IsWindowEnabled() const { return true; }

    unsigned PageCount() override { return 1; }
    void PopAndDeleteTopPage() override {}
    void PushPage(Utils::WindowStackWnd*) override {}
    Views::ChartWindowPage* CreateChartWindow(HWND) override { return nullptr; }
    void EnableCommodityButtons(bool enable) override { commodityButtons.push_back(enable ? "enable" : "disable"); }
    void EnableBackButton() override {}
    void OnQuotesBoardGone(CClientRootDlg*) override {}
};

class HostWindow {
public:
    HostWindow()
    {
        handle = ::CreateWindowExW(0, L"STATIC", L"board loopback host", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1200,
                                   700, nullptr, nullptr, nullptr, nullptr);
    }
    ~HostWindow() { ::DestroyWindow(handle); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND handle = nullptr;
};

std::string PriceText(double price)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

// What is chosen on the board before the connection drops.
struct Choice {
    const char* name;
    int button;  // on the category bar
    std::set<std::wstring> watchList;
};

void PrintTo(const Choice& choice, std::ostream* out)
{
    *out << choice.name;
}

class QuotesBoardLoopbackTest : public ::testing::TestWithParam<Choice> {
protected:
    void SetUp() override
    {
        if (!standin.Running())
            GTEST_SKIP() << "needs the stand-in market-data server (tests/standin/run_with.py --marketdata)";
        Json::Value everything;
        everything["connections"] = true;
        standin.Control("reset", everything);
        Json::Value config;
        config["pushes"] = false;
        for (const auto& [id, name] : {std::pair{kFirstCategory, "瓷器"}, std::pair{kOtherCategory, "书画"},
                                       std::pair{0, "全部"}, std::pair{3, "玉石"}}) {
            Json::Value pair(Json::arrayValue);
            pair.append(id);
            pair.append(name);
            config["categories"].append(pair);
        }
        standin.Control("config", config);
        Json::Value time;
        time["text"] = "2024-06-05 10:30:00";
        standin.Control("time", time);

        window.AttachModel(model);
        window.configPath = scratch.File("config.ini");
        FILE* file = std::fopen(window.configPath.c_str(), "wb");
        std::fprintf(file, "[Servers]\r\nqservers=127.0.0.1:%d\r\n", standin.Port());
        std::fclose(file);

        model.customLists[1] = GetParam().watchList;
        board = std::make_unique<CClientRootDlg>(&window, &model);
        ASSERT_NE(board->Create(host.handle), nullptr);
        board->MoveWindow(0, 0, 1200, 700);
        board->ShowWindow(SW_SHOW);  // the page shown
        window.quotesBoard = board.get();
    }

    void TearDown() override
    {
        window.quotesBoard = nullptr;
        if (model.IsQuoteConnected())
            model.DisconnectQuoteServer();
        if (board && board->m_hWnd)
            board->DestroyWindow();
    }

    // Polls (and runs the window messages) until the condition holds; false
    // after about 20 s.
    bool PollUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 2000; ++i) {
            model.Poll();
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageW(&message);
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Every reply to what was sent before has been applied once the answer
    // to a later line is in, as the server answers lines in order: here the
    // detail of another good than the last time (asking for it empties it).
    bool CatchUp()
    {
        markerCode_ = markerCode_ == L"400001" ? L"400002" : L"400001";
        model.RequestCommodityData(markerCode_, CommodityDataKind::Detail, 0, -1);
        return PollUntil([&] { return model.currentCommodity.detail.prevClose > 0; });
    }

    // Polls until the server has received the line on the connection.
    bool PollUntilReceived(const std::string& line, int connection)
    {
        return PollUntil([&] {
            const Strings lines = standin.Lines(connection);
            return std::find(lines.begin(), lines.end(), line) != lines.end();
        });
    }

    int Connections() const
    {
        const auto found = window.timerStarts.find(ID_TIMER_QUOTE_PUMP);
        return found == window.timerStarts.end() ? 0 : found->second;
    }

    // The codes of a category as the server lists them, with their newest
    // trade sequences and last prices.
    struct Good {
        std::wstring code;
        int sequence = 0;
        double last = 0;
    };
    std::vector<Good> GoodsOf(int category)
    {
        std::vector<Good> goods;
        const Json::Value state = standin.Control("state");
        for (const Json::Value& good : state["goods"]) {
            if (good["category"].asInt() == category)
                goods.push_back({pando::Utility::Utf8ToWide(good["code"].asString()), good["newestSequence"].asInt(),
                                 good["last"].asDouble()});
        }
        return goods;
    }

    static std::vector<std::wstring> CodesOf(const std::vector<Good>& goods)
    {
        std::vector<std::wstring> codes;
        for (const Good& good : goods)
            codes.push_back(good.code);
        return codes;
    }

    std::vector<std::wstring> ModelCodes() const
    {
        std::vector<std::wstring> codes;
        for (const Core::QuoteRecord& quote : model.Quotes())
            codes.push_back(quote.code);
        return codes;
    }

    // The codes on the grid's rows on screen, top down.
    std::vector<std::wstring> GridCodes() const
    {
        std::vector<std::wstring> codes;
        for (const auto& row : board->grid.rows.VisibleRows()) {
            if (row->filled)
                codes.push_back(row->cells.at(kCodeColumn).text);
        }
        return codes;
    }

    void Click(int button)
    {
        ::SendMessageW(::GetDlgItem(board->categoryBar.m_hWnd, button), BM_CLICK, 0, 0);
    }

    // Presses and releases the mouse over the grid's first row.
    void SelectFirstRow()
    {
        const Views::GridRect rect = board->grid.rows.VisibleRows().at(0)->rect;
        const LPARAM point = MAKELPARAM(rect.left + 120, (rect.top + rect.bottom) / 2);
        ::SendMessageW(board->grid.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(board->grid.m_hWnd, WM_LBUTTONUP, 0, point);
    }

    pando::Utility::ScopedClockPin clock{kStartTick, kComputerTime};
    MarketDataStandin standin;
    ScratchFolder scratch;
    Networking::RestApi api{L"http://127.0.0.1:1", std::make_unique<SilentTransport>()};
    Model model;
    BoardMainWindow window;
    HostWindow host;
    std::unique_ptr<CClientRootDlg> board;

private:
    std::wstring markerCode_;
};

TEST_P(QuotesBoardLoopbackTest, AfterAReconnectionTheBoardShowsTheFirstCategoryOnlyInItsOrderAndItUpdates)
{
    const std::vector<std::wstring> first = CodesOf(GoodsOf(kFirstCategory));
    ASSERT_EQ(first.size(), 8u);
    window.ReconnectFromConfig();
    ASSERT_TRUE(window.connected);
    ASSERT_TRUE(PollUntil([&] { return ModelCodes() == first; })) << "the first category of the list at the start";

    // The choice before the drop, shown with a row selected.
    Click(GetParam().button);
    const std::vector<std::wstring> chosen = GetParam().button == kCustomButtonId
                                                 ? std::vector<std::wstring>(GetParam().watchList.begin(),
                                                                             GetParam().watchList.end())
                                                 : CodesOf(GoodsOf(kOtherCategory));
    ASSERT_TRUE(PollUntil([&] {
        const std::vector<std::wstring> codes = ModelCodes();
        return std::set(codes.begin(), codes.end()) == std::set(chosen.begin(), chosen.end());
    }));
    SelectFirstRow();
    ASSERT_EQ(window.commodityButtons.back(), "enable");
    pando::Utility::PinMilliseconds(kStartTick + BoardController::kSettledConnectionMs);

    standin.Control("drop");
    ASSERT_TRUE(PollUntil([&] { return Connections() == 2; }));
    ASSERT_TRUE(PollUntilReceived("collection " + std::to_string(kFirstCategory), 2))
        << "the category list's first category asked for";
    ASSERT_TRUE(CatchUp());

    EXPECT_EQ(board->categoryBar.selectedId, kCategoryButtonBase + kFirstCategory);
    EXPECT_EQ(ModelCodes(), first) << "the lit button's rows only, in the server's order";
    EXPECT_EQ(board->grid.rows.RowCount(), static_cast<int>(first.size()));
    EXPECT_EQ(GridCodes(), first);
    EXPECT_EQ(window.commodityButtons.back(), "disable") << "no row is selected after the reset";

    // The rows go on updating: a good of the category trades and its row,
    // on the grid too, shows the server's last price and a larger volume.
    const std::vector<Good> before = GoodsOf(kFirstCategory);
    std::vector<Good> after = before;
    size_t traded = before.size();
    for (int round = 0; round < 50 && traded == before.size(); ++round) {
        Json::Value steps;
        steps["count"] = 5;
        standin.Control("step", steps);
        after = GoodsOf(kFirstCategory);
        for (size_t i = 0; i < after.size() && traded == before.size(); ++i) {
            if (after[i].sequence > before[i].sequence)
                traded = i;
        }
    }
    ASSERT_LT(traded, before.size()) << "nothing of the category traded";
    const int row = static_cast<int>(traded);
    const uint32_t volumeBefore = model.QuoteAt(row).totalVolume;
    ASSERT_TRUE(CatchUp());
    EXPECT_EQ(model.FindQuoteRow(after[traded].code), row);
    EXPECT_GT(model.QuoteAt(row).totalVolume, volumeBefore);
    EXPECT_DOUBLE_EQ(model.QuoteAt(row).last, after[traded].last);
    const Views::QuotationGridRow* shown = board->grid.rows.VisibleRow(row);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(pando::Utility::WideToUtf8(shown->cells.at(kLastColumn).text), PriceText(after[traded].last));
    EXPECT_EQ(pando::Utility::WideToUtf8(shown->cells.at(kVolumeColumn).text),
              std::to_string(model.QuoteAt(row).totalVolume));
    EXPECT_EQ(ModelCodes(), first);
}

INSTANTIATE_TEST_SUITE_P(
    ChosenBeforeTheDrop, QuotesBoardLoopbackTest,
    ::testing::Values(Choice{"AnotherCategory", kCategoryButtonBase + kOtherCategory, {}},
                      Choice{"TheWatchList", kCustomButtonId, {L"100004", L"300002"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
