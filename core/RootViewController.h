#pragma once
// The main window's controller part: the observer through which the
// market-data model reaches the windows, the quote connection's state
// handling (first connection, loss, retries with a growing delay) and the
// quick order and show-commodity commands that other windows call.
//
// A connection counts as a success once it has lasted kSettledConnectionMs;
// one lost sooner is a failed attempt (counted, retried after the growing
// delay), so that a server which accepts and closes at once is not
// reconnected in a loop. At start-up the login dialog runs before the main
// window is shown: connections are restored and retried all the same, but
// the question after repeated failures waits until the window is shown and
// no modal dialog of its own runs, as answering No closes the window.
//
// The main window derives from it (RootViewController<CMainDlg, ...>), so the
// controller reaches the window without virtual calls; the chart window, the
// quotes board and the trade window are template parameters as well, so tests
// put fakes in their places. What each of them must offer:
//
// MainWindow (derives from this class):
//   bool botMode;                                   reconnects without asking
//   bool EnsureLogin();                             true when a session is held
//   void ShowTradeWindow(bool show);                shows (a locked one: its lock) or hides it
//   void CloseDialog(int exitCode);
//   void OnVersionInfo(const std::wstring& url, const std::wstring& minVersion,
//                      const std::wstring& latestVersion);
//   void SetTurnover(uint64_t volume, double amountInTenThousands);   status bar
//   void EnableBackButton();                        tool bar button 1014
//   SetTimer(id, milliseconds), KillTimer(id)       the window's timers
//   void ShowOwnerlessNotice(const std::wstring& text, const std::wstring& caption);
//                                                   OK box without owner
//   bool AskYesNo(const std::wstring& text, const std::wstring& caption);
//                                                   true for Yes
//   IsWindowVisible(), IsWindowEnabled()            true (non-zero) when shown,
//                                                   when no modal dialog it owns runs
// ChartWindow:
//   void OpenQuickBuy(const std::wstring& code, double price);   modal
//   void OpenQuickSell(const std::wstring& code, double price);  modal
//   void OnMarketDataUpdated(Core::CommodityData&, ChartUpdateKind);
//   void OnMarketDataReset(Core::CommodityData&, ChartUpdateKind);
//   void OnCommodityChanged();                      the current commodity was asked
//                                                   for: parts showing another code
//                                                   start afresh, the page asks for
//                                                   its series; the same code keeps them
//   void OnQuoteConnectionRestored();               asked again after the lines below
// QuotesBoard:
//   void OpenCommodity(const Core::CommodityInfo& info);
//   void OpenCommodityWithQuickBuy();  void OpenCommodityWithQuickSell();
//   void ResetGrid();                               whole grid laid out again
//   void OnQuotesChanged(const std::vector<int>& rows);   the model's row indices
//   void RebuildCategoryButtons();                  its category bar
// TradeWindow:
//   void OnQuoteUpdated();
//   bool IsLocked() const;                          its lock panel is up
//
// User-interface thread only, except uiThreadId, written once at start-up
// and read by the web-service workers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ChartUpdateKind.h"
#include "ClientCore.h"
#include "CommodityDataKind.h"
#include "CommodityInfo.h"
#include "QuoteRecord.h"
#include "QuoteServerAddress.h"
#include "ReconnectBackoff.h"
#include "core/Logger.h"
#include "foundation/Clock.h"
#include "networking/RestApi.h"

#if defined(_WIN32)
#include "ui/WindowStack.h"
#endif

namespace Controllers {

#if defined(_WIN32)
using PageStack = Utils::WindowStack;
#else
// The host build has no windows; the stack keeps its place as first field.
struct PageStack {};
#endif

// The main window's timers that the controller starts and stops. The pump
// has no work of its own: its messages make the message filter poll.
constexpr unsigned ID_TIMER_QUOTE_PUMP = 1;
constexpr unsigned ID_TIMER_QUOTE_RECONNECT = 2;
// Posted by the quote socket to the main window when data or the close
// arrive (Core::ClientCore::Connection().SetWakeTarget); the message filter
// polls for it like for any other message.
constexpr unsigned WM_QUOTE_SOCKET = 0x2401;

// The controller of the one main window (set by AttachModel).
template <class Controller>
inline Controller* g_rootViewController = nullptr;

template <class MainWindow, class ChartWindow, class QuotesBoard, class TradeWindow>
class RootViewController {
public:
    using Model = Core::ClientCore<RootViewController>;

    static constexpr unsigned kQuotePumpIntervalMs = 1000;
    // Failed attempts in a row after which the user is asked whether to go
    // on (never in bot mode).
    static constexpr int kFailuresBeforeQuestion = 5;
    // A connection lost sooner after it opened was a failed attempt.
    static constexpr int64_t kSettledConnectionMs = 5000;

    PageStack windowStack;
    ChartWindow* chartWindow = nullptr;
    QuotesBoard* quotesBoard = nullptr;
    TradeWindow* tradeWindow = nullptr;
    uint32_t uiThreadId = 0;
    bool connected = false;
    std::wstring loginAccount;
    int failureCount = 0;
    // Where the quote server is listed; tests point it at a file of their own.
    std::string configPath = "config.ini";

    // Creates the web service client when none exists yet; it lives until
    // the process ends.
    RootViewController()
    {
        if (!Networking::RestApi::Instance())
            new Networking::RestApi();
    }

    ~RootViewController()
    {
        if (g_rootViewController<RootViewController> == this)
            g_rootViewController<RootViewController> = nullptr;
    }

    RootViewController(const RootViewController&) = delete;
    RootViewController& operator=(const RootViewController&) = delete;

    // Becomes the model's observer and the program's controller.
    void AttachModel(Model& model)
    {
        model.SetObserver(this);
        g_rootViewController<RootViewController> = this;
    }

    // The thread that web-service results are posted to, once at start-up
    // before the first request.
    void SetUiThreadId(uint32_t threadId)
    {
        uiThreadId = threadId;
        if (Networking::RestApi* api = Networking::RestApi::Instance())
            api->SetResultThread(threadId);
    }

    void SetLoginAccount(const wchar_t* account) { loginAccount = account ? account : L""; }

    // ---- commands of the tool bar, the chart window and the quotes board
    void QuickBuy(double price) { QuickOrder(price, true); }
    void QuickSell(double price) { QuickOrder(price, false); }

    // A code typed or picked in an order panel: the open chart window
    // switches to it, otherwise the quotes board opens it.
    void ShowCommodity(const std::wstring& code)
    {
        Model* model = Model::Instance();
        if (model && !code.empty()) {
            if (chartWindow) {
                for (CommodityDataKind kind : {CommodityDataKind::Detail, CommodityDataKind::OrderBook,
                                               CommodityDataKind::Ticks, CommodityDataKind::TextPage})
                    model->RequestCommodityData(code, kind, 0, -1);
                // The chart's own series of the new commodity.
                chartWindow->OnCommodityChanged();
            } else if (quotesBoard) {
                quotesBoard->OpenCommodity(CommodityToOpen(*model, code));
            }
        }
        Window().EnableBackButton();
    }

    // ---- the quote connection
    // Reads the server from the configuration and connects; an unusable
    // entry means no attempt.
    void ReconnectFromConfig()
    {
        CancelReconnect();
        Model* model = Model::Instance();
        if (!model)
            return;
        const std::optional<Core::QuoteServerAddress> server = Core::QuoteServerAddress::ReadFromConfig(configPath);
        if (!server) {
            g_logger.Write("No usable quote server in " + configPath + " ([Servers] qservers): not connecting");
            return;
        }
        model->ConnectQuoteServer(server->host, server->port);
    }

    // The main window's handler of ID_TIMER_QUOTE_RECONNECT, shown or not.
    void OnReconnectTimer()
    {
        if (connected) {
            CancelReconnect();
            return;
        }
        ReconnectFromConfig();
    }

    // The count and the delays start afresh only when the connection proves
    // to hold (see OnConnectionError).
    void OnConnected(Model& model)
    {
        connected = true;
        connectedAtMs_ = pando::Utility::GetMilliseconds();
        failuresBeforeConnection_ = failureCount;
        failureCount = 0;
        CancelReconnect();
        model.SendServerTime();
        model.RequestCategories();
        model.RequestIndex();
        if (versionLineOwed_)
            SendOwedVersionLine(model);
        Window().SetTimer(ID_TIMER_QUOTE_PUMP, kQuotePumpIntervalMs);
        RequestShownDataAgain(model);
    }

    // A failed attempt, or a connection lost before it settled, is retried
    // after a growing delay; the loss of a settled connection reconnects at
    // once, whether the main window is shown or not.
    void OnConnectionError(Model& model, int /*code*/, const std::wstring& /*text*/)
    {
        const char* retryReason = "Quote server not reachable";
        if (connected) {
            connected = false;
            Window().KillTimer(ID_TIMER_QUOTE_PUMP);
            if (!versionCheckEnded_ && Networking::CMVEProtocol::HoldsVersionLine(model.QuoteSocket().OutputBuffer()))
                versionLineOwed_ = true;
            if (ConnectionHadSettled()) {
                reconnectBackoff_.Reset();
                if (CountFailure()) {
                    g_logger.Write("Reconnecting to the quote server at once");
                    ReconnectFromConfig();
                }
                return;
            }
            failureCount = failuresBeforeConnection_;
            retryReason = "Quote connection lost as soon as it opened";
        }
        if (CountFailure())
            ScheduleReconnect(retryReason);
    }

    void OnDisconnected(Model& /*model*/)
    {
        connected = false;
        Window().KillTimer(ID_TIMER_QUOTE_PUMP);
        CancelReconnect();
    }

    bool ReconnectScheduled() const { return reconnectScheduled_; }

    // ---- the "version windows" line
    // Queued at start-up and by the hourly check. It is owed until a
    // connection carried it: queued at once while connected, otherwise by
    // the next connection after its opening lines; a connection lost before
    // the line left owes it again.
    void QueueVersionLine()
    {
        if (versionCheckEnded_)
            return;
        versionLineOwed_ = true;
        Model* model = Model::Instance();
        if (model && connected)
            SendOwedVersionLine(*model);
    }

    // The version check prompted and asks no more: nothing owed is sent.
    void DropOwedVersionLine()
    {
        versionCheckEnded_ = true;
        versionLineOwed_ = false;
    }

    // ---- notifications of the model
    void OnCategoriesChanged()
    {
        if (quotesBoard)
            quotesBoard->RebuildCategoryButtons();
    }

    void OnQuotesReset()
    {
        if (quotesBoard)
            quotesBoard->ResetGrid();
    }

    // Rows by index: a merge may have moved the records, so the board looks
    // each one up when it fills the row.
    void OnQuotesChanged(const std::vector<int>& rows)
    {
        if (quotesBoard)
            quotesBoard->OnQuotesChanged(rows);
    }

    void OnCommodityDataUpdated(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        if (chartWindow)
            chartWindow->OnMarketDataUpdated(commodity, kind);
    }

    void OnCommodityDataReset(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        if (chartWindow)
            chartWindow->OnMarketDataReset(commodity, kind);
    }

    void OnCommodityQuoteUpdated(Core::CommodityData& /*commodity*/)
    {
        if (tradeWindow)
            tradeWindow->OnQuoteUpdated();
    }

    void OnTurnover(uint64_t volume, double amountInTenThousands) { Window().SetTurnover(volume, amountInTenThousands); }

    void OnVersionInfo(const std::wstring& downloadUrl, const std::wstring& minVersion,
                       const std::wstring& latestVersion)
    {
        Window().OnVersionInfo(downloadUrl, minVersion, latestVersion);
    }

private:
    MainWindow& Window() { return static_cast<MainWindow&>(*this); }

    static bool HoldsWebSession() { return Networking::RestApi::SessionInstance() != nullptr; }

    void QuickOrder(double price, bool buy)
    {
        // While the trade window is locked only its unlock gives the web
        // service client a session again: no login dialog, no order, the
        // lock is brought up instead.
        if (tradeWindow && tradeWindow->IsLocked()) {
            Window().ShowTradeWindow(true);
            return;
        }
        if (!HoldsWebSession() && !Window().EnsureLogin())
            return;
        Model* model = Model::Instance();
        if (!model)
            return;
        if (!model->IsTradingTime()) {
            Window().ShowOwnerlessNotice(L"非交易时间不能操作", L"");
            return;
        }
        if (chartWindow) {
            // A copy: the modal dialog's pump may change the current commodity.
            const std::wstring code = model->currentCommodity.code;
            if (buy)
                chartWindow->OpenQuickBuy(code, price);
            else
                chartWindow->OpenQuickSell(code, price);
        } else if (quotesBoard) {
            if (buy)
                quotesBoard->OpenCommodityWithQuickBuy();
            else
                quotesBoard->OpenCommodityWithQuickSell();
        }
    }

    // The master list's entry, or one carrying only the code.
    static Core::CommodityInfo CommodityToOpen(const Model& model, const std::wstring& code)
    {
        if (const Core::CommodityInfo* info = model.FindCommodity(code))
            return *info;
        Core::CommodityInfo info;
        info.code = code;
        return info;
    }

    // After a (re)connection: the board's subscription (held by the model
    // until the category list is in, which usually replaces it, or until the
    // wait for the list ends), the current
    // commodity's live data, its newest trades included (the page of ticks
    // ends at the outage otherwise), then what the chart window shows of them.
    void RequestShownDataAgain(Model& model)
    {
        model.RenewSubscription();
        const std::wstring code = model.currentCommodity.code;
        if (code.empty())
            return;
        if (!model.currentCommodity.minutes.empty())
            model.RequestCommodityData(code, CommodityDataKind::Minutes, 0, -1);
        model.RequestCommodityData(code, CommodityDataKind::Detail, 0, -1);
        model.RequestCommodityData(code, CommodityDataKind::OrderBook, 0, -1);
        model.RequestCommodityData(code, CommodityDataKind::Ticks, 0, -1);
        if (chartWindow)
            chartWindow->OnQuoteConnectionRestored();
    }

    bool ConnectionHadSettled() const
    {
        return pando::Utility::GetMilliseconds() - connectedAtMs_ >= kSettledConnectionMs;
    }

    void SendOwedVersionLine(Model& model)
    {
        Networking::CMVEProtocol::SendVersion(model.QuoteSocket());
        versionLineOwed_ = false;
    }

    // Closing the main window is only sound while it is shown and no modal
    // dialog it owns (which disables it) runs on top of it.
    bool CanAskUser() { return Window().IsWindowVisible() && Window().IsWindowEnabled(); }

    // Counts a loss or failed attempt; after kFailuresBeforeQuestion in a
    // row asks whether to go on, as soon as the window can ask. False when
    // the user gave up: the connection is closed and the main window is
    // closing.
    bool CountFailure()
    {
        if (Window().botMode)
            return true;
        if (failureCount >= kFailuresBeforeQuestion && CanAskUser()) {
            if (!Window().AskYesNo(L"与服务器连接断开，是否重连？", L"错误")) {
                if (Model* model = Model::Instance())
                    model->DisconnectQuoteServer();
                Window().CloseDialog(1);
                return false;
            }
            failureCount = 0;
        }
        ++failureCount;
        return true;
    }

    void ScheduleReconnect(const char* reason)
    {
        const int delayMs = reconnectBackoff_.NextDelayMs();
        Window().SetTimer(ID_TIMER_QUOTE_RECONNECT, static_cast<unsigned>(delayMs));
        reconnectScheduled_ = true;
        g_logger.Write(std::string(reason) + "; next attempt in " + std::to_string(delayMs) + " ms");
    }

    void CancelReconnect()
    {
        if (!reconnectScheduled_)
            return;
        Window().KillTimer(ID_TIMER_QUOTE_RECONNECT);
        reconnectScheduled_ = false;
    }

    Core::ReconnectBackoff reconnectBackoff_;
    bool reconnectScheduled_ = false;
    int64_t connectedAtMs_ = 0;
    int failuresBeforeConnection_ = 0;
    bool versionLineOwed_ = false;
    bool versionCheckEnded_ = false;
};

} // namespace Controllers
