// listing_harness: the listing and take-order windows as a program of their
// own, for the GUI test (test_listing_gui.py) to drive and photograph. It
// talks to both stand-ins (tests/standin/run_with.py --webservice
// --marketdata) with a session of the demo account. No tree item, menu or
// command of the product opens these windows, so this program does:
//
//   listing_harness buy | sell          the trade window showing its listing
//                                       buy (16) or sell (17) panel, taken
//                                       from the window's panel registry
//   listing_harness take CODE KIND      the take-order list of the code
//                                       (kind 2 listed buys, 1 listed sells)
//   listing_harness tips                the delivery reminder with the
//                                       account's filled buy deals
//
// The frame's status line tells the test what it cannot see from outside:
// "rows=NO|NO|...;selected=R;offset=N" while the take-order list runs and
// "ended=R" once a dialog ended with R. The program stays up after a dialog
// ends (a late reply must find it alive) and gives up by itself after three
// minutes.
#include <windows.h>

#include <commctrl.h>

#include <list>
#include <memory>
#include <string>

#include "core/ClientCore.h"
#include "core/MarketDataObserver.h"
#include "foundation/TextConversion.h"
#include "networking/CurlTransport.h"
#include "networking/RestApi.h"
#include "tests/core/MarketDataStandin.h"
#include "tests/networking/StandinControl.h"
#include "tests/trade/HarnessWindow.h"
#include "tests/trade/StandinsPump.h"
#include "tests/trade/WebStandinTools.h"
#include "trade/CTradeRootDlg.h"
#include "trade/TradePanelTable.h"
#include "trade/dialogs/CTakeOrderDlg.h"
#include "trade/dialogs/CTransactionTipsDlg.h"
#include "windowlayer/WindowLayer.h"

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 440;
constexpr int kStatusHeight = 20;
constexpr int kStatusId = 100;
constexpr UINT_PTR kGiveUpTimer = 1;
constexpr UINT_PTR kPollTimer = 2;
constexpr UINT kGiveUpMs = 180000;
constexpr UINT kPollMs = 100;
constexpr UINT WM_HARNESS_START = WM_APP + 1;
// The account's deals arrived: the reminder can run.
constexpr UINT WM_HARNESS_TIPS_ARRIVED = WM_APP + 2;
constexpr wchar_t kTitle[] = L"Ostrane 挂牌摘牌演示";
constexpr wchar_t kChartCode[] = L"100001";

// Tells the trade window of the current commodity's quote, as the main
// window's controller does.
class QuoteForwarder : public Core::NullMarketDataObserver {
public:
    Views::Trade::CTradeRootDlg* tradeWindow = nullptr;
    void OnCommodityQuoteUpdated(Core::CommodityData&)
    {
        if (tradeWindow != nullptr && tradeWindow->m_hWnd != nullptr)
            tradeWindow->OnQuoteUpdated();
    }
};

using Model = Core::ClientCore<QuoteForwarder>;

// The main window's part for the trade window: opening a code asks for its
// detail and order book, as the chart window does.
class HarnessOwner : public Views::Trade::TradeWindowOwner {
public:
    explicit HarnessOwner(Model& model) : model_(model) {}
    void ShowTradeWindow(bool) override {}
    void CloseDialog(int) override {}
    void DisconnectQuoteServer() override {}
    int RunLoginDialog() override { return 2; }
    std::wstring LoginAccount() override { return L"13800138000"; }
    Core::MarketDataModel* MarketData() override { return &model_; }
    void ShowCommodity(const std::wstring& code) override
    {
        model_.RequestCommodityData(code, CommodityDataKind::Detail, 0, -1);
        model_.RequestCommodityData(code, CommodityDataKind::OrderBook, 0, -1);
    }

private:
    Model& model_;
};

struct Harness {
    std::wstring mode;
    std::wstring code = kChartCode;
    int kind = 1;
    Model model;
    QuoteForwarder forwarder;
    std::unique_ptr<Networking::RestApi> client;
    std::unique_ptr<Views::Trade::Testing::StandinsPump> pump;
    std::unique_ptr<HarnessOwner> owner;
    std::unique_ptr<Views::Trade::CTradeRootDlg> tradeWindow;
    Dialogs::CTakeOrderDlg* takeList = nullptr;
    std::list<Networking::TransactionTipItem> tips;
    HWND frame = nullptr;
    HWND status = nullptr;
};

Harness* g_harness = nullptr;

void SetStatus(const std::wstring& text)
{
    wchar_t shown[4096] = {};
    ::GetWindowTextW(g_harness->status, shown, 4096);
    if (text != shown)
        ::SetWindowTextW(g_harness->status, text.c_str());
}

void ShowTakeListState()
{
    const Dialogs::CTakeOrderDlg* list = g_harness->takeList;
    if (list == nullptr || list->m_hWnd == nullptr)
        return;
    std::wstring text = L"rows=";
    for (size_t row = 0; row < list->shownOrders.size(); ++row)
        text += (row > 0 ? L"|" : L"") + list->shownOrders[row].text1;
    text += L";selected=" + std::to_wstring(list->grid.grid.selectedRow);
    text += L";offset=" + std::to_wstring(list->offset);
    SetStatus(text);
}

void Poll()
{
    g_harness->client->DispatchResults();
    g_harness->model.Poll();
}

void OpenTradeWindow(Views::Trade::TradePanelId panel)
{
    Harness& harness = *g_harness;
    harness.owner->ShowCommodity(harness.code);
    harness.pump->PumpUntil([&] {
        return harness.model.currentCommodity.GetLastUpdate("exchangeInfo") > 0 &&
               harness.model.currentCommodity.GetLastUpdate("orderSummary") > 0;
    });
    harness.tradeWindow = std::make_unique<Views::Trade::CTradeRootDlg>(harness.owner.get());
    harness.forwarder.tradeWindow = harness.tradeWindow.get();
    harness.tradeWindow->Create(harness.frame);
    harness.tradeWindow->MoveWindow(0, kStatusHeight, kWidth, kHeight - kStatusHeight, TRUE);
    harness.tradeWindow->ShowWindow(SW_SHOW);
    harness.tradeWindow->SwitchPanel(panel);
}

void RunTakeList()
{
    Harness& harness = *g_harness;
    Dialogs::CTakeOrderDlg list(harness.model, harness.code, harness.kind);
    harness.takeList = &list;
    const INT_PTR result = list.DoModal(harness.frame);
    harness.takeList = nullptr;
    SetStatus(L"ended=" + std::to_wstring(result));
}

void RunReminder()
{
    Harness& harness = *g_harness;
    Dialogs::CTransactionTipsDlg reminder;
    reminder.SetTips(harness.tips);
    const INT_PTR result = reminder.DoModal(harness.frame);
    SetStatus(L"ended=" + std::to_wstring(result));
}

void Start()
{
    Harness& harness = *g_harness;
    if (harness.mode == L"buy") {
        OpenTradeWindow(Views::Trade::kPanelListingBuy);
    } else if (harness.mode == L"sell") {
        OpenTradeWindow(Views::Trade::kPanelListingSell);
    } else if (harness.mode == L"take") {
        RunTakeList();
    } else if (harness.mode == L"tips") {
        harness.client->GetTransactionTips(
            [](int, const std::wstring&, const std::list<Networking::TransactionTipItem>& items) {
                g_harness->tips = items;
                ::PostMessageW(g_harness->frame, WM_HARNESS_TIPS_ARRIVED, 0, 0);
            });
    }
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TIMER:
        if (wParam == kGiveUpTimer)
            ::ExitProcess(3);
        if (wParam == kPollTimer) {
            Poll();
            ShowTakeListState();
        }
        return 0;
    case WM_HARNESS_START:
        Start();
        return 0;
    case WM_HARNESS_TIPS_ARRIVED:
        RunReminder();
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void ReadCommandLine(Harness& harness)
{
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (arguments == nullptr)
        return;
    if (count > 1)
        harness.mode = arguments[1];
    if (count > 2)
        harness.code = arguments[2];
    if (count > 3)
        harness.kind = _wtoi(arguments[3]);
    ::LocalFree(arguments);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int)
{
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&controls);
    Harness harness;
    g_harness = &harness;
    ReadCommandLine(harness);

    Networking::Testing::StandinControl web;
    MarketDataTesting::MarketDataStandin market;
    harness.client = std::make_unique<Networking::RestApi>(web.BaseUrl(), std::make_unique<Networking::CurlTransport>());
    harness.pump = std::make_unique<Views::Trade::Testing::StandinsPump>(*harness.client,
                                                                         [] { g_harness->model.Poll(); });
    if (web.Running()) {
        Views::Trade::Testing::SignIn(web, *harness.client);
        harness.client->kanpeki = true;
    }
    // Every box the windows ask for is shown, also one whose owner is gone:
    // the test sees a reply that reached a window already closed.
    ATL::ScopedMessageBoxHandler boxes([](const ATL::MessageBoxRequest& request) {
        HWND owner = ::IsWindow(request.owner) ? request.owner : nullptr;
        return ::MessageBoxW(owner, request.text.c_str(), request.caption.c_str(), request.type);
    });
    harness.owner = std::make_unique<HarnessOwner>(harness.model);
    harness.model.SetObserver(&harness.forwarder);

    harness.frame = Views::Trade::Testing::CreateHarnessFrame(instance, L"Ostrane.ListingHarness", kTitle, kWidth,
                                                              kHeight, FrameProcedure);
    harness.status = ::CreateWindowExW(0, L"STATIC", L"starting", WS_CHILD | WS_VISIBLE, 4, 2, kWidth - 8,
                                       kStatusHeight - 4, harness.frame, reinterpret_cast<HMENU>(kStatusId), instance,
                                       nullptr);
    ::SetTimer(harness.frame, kGiveUpTimer, kGiveUpMs, nullptr);
    ::ShowWindow(harness.frame, SW_SHOW);

    if (market.Running()) {
        harness.model.ConnectQuoteServer("127.0.0.1", market.Port());
        harness.model.SendServerTime();
        harness.model.RequestIndex();
        harness.pump->PumpUntil(
            [&] { return !harness.model.commodities.empty() && harness.model.IsTradingTime(); });
    }
    ::SetTimer(harness.frame, kPollTimer, kPollMs, nullptr);
    SetStatus(L"ready");
    ::PostMessageW(harness.frame, WM_HARNESS_START, 0, 0);

    Views::Trade::Testing::RunMessageLoop(*harness.client);
    harness.forwarder.tradeWindow = nullptr;
    harness.tradeWindow.reset();
    harness.pump.reset();
    return 0;
}
