// Recording stand-ins for the main window behind the bars: they keep the
// actions the bars asked for, in order, and answer the questions from a
// little state of their own (page count, chart history, session...).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/bars/StatusBarOwner.h"
#include "shell/bars/TitleBarOwner.h"
#include "shell/bars/ToolBarOwner.h"

namespace BarsTest {

// Stands in for the owners behind the bars, so a test can drive a bar and then read what it asked
// for. Commands to the title and tool bar owners are appended to a list as text, with their
// arguments in brackets, while queries answer from public fields that the test sets beforehand.
// Requests with a callback do not answer at once: the callback is stored, and the test calls it
// when the reply should arrive. The status bar's owner counts its requests instead of listing
// them.
class FakeTitleBarOwner : public Views::Bars::TitleBarOwner {
public:
    std::vector<std::string> actions;
    bool webSession = true;
    bool loginSucceeds = false;
    // Empty until RequestMallToken is called; a later request replaces the callback held here.
    MallTokenCallback pendingMallToken;

    void ToggleTradeWindow() override { actions.push_back("ToggleTradeWindow"); }
    void ShowToolBar(bool show) override { actions.push_back(show ? "ShowToolBar(1)" : "ShowToolBar(0)"); }
    void DisconnectQuoteServer() override { actions.push_back("DisconnectQuoteServer"); }
    void CloseDialog(int exitCode) override { actions.push_back("CloseDialog(" + std::to_string(exitCode) + ")"); }
    bool HasWebSession() override { return webSession; }
    // The attempt is recorded whatever the outcome; loginSucceeds alone decides the answer, and
    // webSession is not changed by it.
    bool EnsureLogin() override
    {
        actions.push_back("EnsureLogin");
        return loginSucceeds;
    }
    // Returns a fixed request number and leaves the callback uncalled, so a test can look at the
    // bar while the token is still outstanding.
    int RequestMallToken(MallTokenCallback callback) override
    {
        actions.push_back("RequestMallToken");
        pendingMallToken = std::move(callback);
        return 7;
    }
};

class FakeToolBarOwner : public Views::Bars::ToolBarOwner {
public:
    std::vector<std::string> actions;
    unsigned pages = 1;
    bool chartWindow = false;
    int chartHistory = 0;
    bool quotesBoard = true;

    unsigned PageCount() override { return pages; }
    void PopAndDeleteTopPage() override
    {
        actions.push_back("PopAndDeleteTopPage");
        // The count is unsigned, so popping at zero must not decrement it: it would wrap to a huge
        // number. The chart window is gone after a pop in either case.
        if (pages > 0)
            --pages;
        chartWindow = false;
    }
    bool HasChartWindow() override { return chartWindow; }
    bool ChartWindowGoBack() override
    {
        actions.push_back("ChartWindowGoBack");
        // With chartHistory at 2, two calls succeed and the third returns false; the action is
        // recorded each time, the failed one included.
        if (chartHistory == 0)
            return false;
        --chartHistory;
        return true;
    }
    void SetChartKLinePeriod(int seconds) override
    {
        actions.push_back("SetChartKLinePeriod(" + std::to_string(seconds) + ")");
    }
    void SwitchChartPage(Views::Bars::ChartPage page) override
    {
        // Pages are recorded by their enum value, so renumbering ChartPage changes the text that
        // tests compare with.
        actions.push_back("SwitchChartPage(" + std::to_string(static_cast<int>(page)) + ")");
    }
    void RepaintChartWindow() override { actions.push_back("RepaintChartWindow"); }
    bool HasQuotesBoard() override { return quotesBoard; }
    void SelectHomeCategory() override { actions.push_back("SelectHomeCategory"); }
    void ShowCustomCategory() override { actions.push_back("ShowCustomCategory"); }
    void OpenSelectedCommodity(Views::Bars::ChartPage page) override
    {
        actions.push_back("OpenSelectedCommodity(" + std::to_string(static_cast<int>(page)) + ")");
    }
    void RepaintQuotesBoard() override { actions.push_back("RepaintQuotesBoard"); }
    // std::to_string writes a double with six decimals: a price of 12.5 is recorded as
    // QuickBuy(12.500000).
    void QuickBuy(double price) override { actions.push_back("QuickBuy(" + std::to_string(price) + ")"); }
    void QuickSell(double price) override { actions.push_back("QuickSell(" + std::to_string(price) + ")"); }
};

class FakeStatusBarOwner : public Views::Bars::StatusBarOwner {
public:
    int noticeRequests = 0;
    NoticesCallback pendingNotices;
    int64_t serverSeconds = 0;

    int RequestNotices(NoticesCallback callback) override
    {
        ++noticeRequests;
        pendingNotices = std::move(callback);
        // The number returned is the running count, so the first request gets 1; only the newest
        // callback is kept.
        return noticeRequests;
    }
    int64_t ServerTimeSeconds() override { return serverSeconds; }
};

}  // namespace BarsTest
