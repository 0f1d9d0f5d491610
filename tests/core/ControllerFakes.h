#pragma once
// Fakes of the windows that the controller part reaches: each writes down
// what it was asked, as one line of text, in one shared journal, so tests
// see the order of calls across windows. The fake main window derives from
// the controller as the real one does.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ChartUpdateKind.h"
#include "core/ClientCore.h"
#include "core/CommodityData.h"
#include "core/CommodityInfo.h"
#include "core/QuoteRecord.h"
#include "core/RootViewController.h"
#include "foundation/TextConversion.h"
#include "networking/RequestTransport.h"
#include "networking/RestApi.h"
#include "tests/core/QueuedLines.h"

namespace ControllerTesting {

using Journal = std::vector<std::string>;

inline std::string Utf8(const std::wstring& text)
{
    return pando::Utility::WideToUtf8(text);
}

inline std::string Price(double price)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", price);
    return text;
}

class FakeChartWindow {
public:
    explicit FakeChartWindow(Journal& journal) : journal_(journal) {}
    void OpenQuickBuy(const std::wstring& code, double price) { journal_.push_back("chart quickBuy " + Utf8(code) + " " + Price(price)); }
    void OpenQuickSell(const std::wstring& code, double price) { journal_.push_back("chart quickSell " + Utf8(code) + " " + Price(price)); }
    void OnMarketDataUpdated(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        journal_.push_back("chart updated " + std::to_string(static_cast<int>(kind)) + " " + Utf8(commodity.code));
    }
    void OnMarketDataReset(Core::CommodityData& commodity, ChartUpdateKind kind)
    {
        journal_.push_back("chart reset " + std::to_string(static_cast<int>(kind)) + " " + Utf8(commodity.code));
    }
    void OnCommodityChanged()
    {
        journal_.push_back("chart commodityChanged");
        if (onCommodityChanged)
            onCommodityChanged();
    }
    void OnQuoteConnectionRestored()
    {
        journal_.push_back("chart connectionRestored");
        if (onConnectionRestored)
            onConnectionRestored();
    }

    // Run inside the calls above, as the chart window's requests would.
    std::function<void()> onCommodityChanged;
    std::function<void()> onConnectionRestored;

private:
    Journal& journal_;
};

class FakeQuotesBoard {
public:
    explicit FakeQuotesBoard(Journal& journal) : journal_(journal) {}
    void OpenCommodity(const Core::CommodityInfo& info) { journal_.push_back("board open " + Utf8(info.code) + " " + Utf8(info.name)); }
    void OpenCommodityWithQuickBuy() { journal_.push_back("board openWithQuickBuy"); }
    void OpenCommodityWithQuickSell() { journal_.push_back("board openWithQuickSell"); }
    void ResetGrid()
    {
        journal_.push_back("board resetGrid");
        if (onQuotesNotice)
            onQuotesNotice();
    }
    void OnQuotesChanged(const std::vector<int>& rows)
    {
        std::string line = "board quotesChanged";
        for (int row : rows)
            line += " " + std::to_string(row);
        journal_.push_back(line);
        if (onQuotesNotice)
            onQuotesNotice();
    }
    void RebuildCategoryButtons() { journal_.push_back("board rebuildCategories"); }

    // Runs inside either quote notification, as a window that opens a modal
    // loop would.
    std::function<void()> onQuotesNotice;

private:
    Journal& journal_;
};

class FakeTradeWindow {
public:
    explicit FakeTradeWindow(Journal& journal) : journal_(journal) {}
    void OnQuoteUpdated() { journal_.push_back("trade quoteUpdated"); }
    bool IsLocked() const { return locked; }

    bool locked = false;

private:
    Journal& journal_;
};

class FakeMainWindow;
using Controller = Controllers::RootViewController<FakeMainWindow, FakeChartWindow, FakeQuotesBoard, FakeTradeWindow>;
using Model = Core::ClientCore<Controller>;

class FakeMainWindow : public Controller {
public:
    explicit FakeMainWindow(Journal& journal) : journal_(journal) {}

    bool EnsureLogin()
    {
        journal_.push_back("main ensureLogin");
        return loginSucceeds;
    }
    void ShowTradeWindow(bool show) { journal_.push_back(std::string("main showTradeWindow ") + (show ? "1" : "0")); }
    void CloseDialog(int exitCode) { journal_.push_back("main close " + std::to_string(exitCode)); }
    void OnVersionInfo(const std::wstring& url, const std::wstring& minVersion, const std::wstring& latestVersion)
    {
        journal_.push_back("main version " + Utf8(url) + "|" + Utf8(minVersion) + "|" + Utf8(latestVersion));
    }
    void SetTurnover(uint64_t volume, double amount)
    {
        journal_.push_back("main turnover " + std::to_string(volume) + " " + Price(amount));
    }
    void EnableBackButton() { journal_.push_back("main enableBack"); }
    void SetTimer(unsigned id, unsigned milliseconds)
    {
        timers[id] = milliseconds;
        ++timerStarts[id];
    }
    void KillTimer(unsigned id) { timers.erase(id); }
    void ShowOwnerlessNotice(const std::wstring& text, const std::wstring& caption)
    {
        journal_.push_back("main notice " + Utf8(text) + "|" + Utf8(caption));
    }
    bool AskYesNo(const std::wstring& text, const std::wstring& caption)
    {
        journal_.push_back("main ask " + Utf8(text) + "|" + Utf8(caption));
        return answerYes;
    }
    bool IsWindowVisible() const { return shown; }
    // False while a modal dialog owned by the window runs.
    bool IsWindowEnabled() const { return !underModalDialog; }

    // The delay of a running timer, 0 when it is not running.
    unsigned Timer(unsigned id) const
    {
        auto found = timers.find(id);
        return found == timers.end() ? 0 : found->second;
    }

    bool botMode = false;
    bool loginSucceeds = false;
    bool answerYes = true;
    bool shown = true;
    bool underModalDialog = false;
    std::map<unsigned, unsigned> timers;     // running: id -> delay
    std::map<unsigned, int> timerStarts;     // id -> times started

private:
    Journal& journal_;
};

// Keeps the requests and never answers them.
class SilentTransport : public Networking::RequestTransport {
public:
    void Start(std::unique_ptr<Networking::RestApi::RequestJob> job) override { jobs.push_back(std::move(job)); }
    std::vector<std::unique_ptr<Networking::RestApi::RequestJob>> jobs;
};

// The web service client, the model and the main window with its three
// windows, wired as at start-up.
struct ControllerRig {
    ControllerRig()
    {
        window.AttachModel(model);
    }

    // Splits the lines queued on the quote socket since the last call.
    std::vector<std::string> TakeLines()
    {
        return Testing::TakeQueuedLines(model.QuoteSocket().OutputBuffer());
    }

    Journal journal;
    Networking::RestApi api{L"http://127.0.0.1:1", std::make_unique<SilentTransport>()};
    Model model;
    FakeMainWindow window{journal};
    FakeChartWindow chart{journal};
    FakeQuotesBoard board{journal};
    FakeTradeWindow trade{journal};
};

} // namespace ControllerTesting
