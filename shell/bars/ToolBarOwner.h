// What the tool bar asks of the main window, its page stack, the quotes
// board and the chart window. CMainDlg implements it (through its controller
// part); the tests use a recording fake.
#pragma once

namespace Views::Bars {

// The chart window's pages the tool bar switches to.
enum class ChartPage { TimeShare = 0, KLine = 1, Text = 2 };

class ToolBarOwner {
public:
    virtual ~ToolBarOwner() = default;

    // ---- page stack
    virtual unsigned PageCount() = 0;
    // Pops the top page (the chart window) and deletes it.
    virtual void PopAndDeleteTopPage() = 0;

    // ---- chart window (Views::CCommidityRootDlg), when one is open
    virtual bool HasChartWindow() = 0;
    // Steps back in the chart window's own page history; false when there
    // is nothing to go back to.
    virtual bool ChartWindowGoBack() = 0;
    // The K-line period in seconds (86400: daily bars).
    virtual void SetChartKLinePeriod(int seconds) = 0;
    // Switches the open chart window's page without recording it in its
    // page history (SwitchMode).
    virtual void SwitchChartPage(ChartPage page) = 0;
    virtual void RepaintChartWindow() = 0;

    // ---- quotes board (Views::CClientRootDlg), when it exists
    virtual bool HasQuotesBoard() = 0;
    virtual void SelectHomeCategory() = 0;
    // Pops the chart window when open, then shows the custom watch list.
    virtual void ShowCustomCategory() = 0;
    // Opens the selected commodity in a new chart window on that page.
    virtual void OpenSelectedCommodity(ChartPage page) = 0;
    virtual void RepaintQuotesBoard() = 0;

    // ---- quick orders (Controllers::RootViewController)
    virtual void QuickBuy(double price) = 0;
    virtual void QuickSell(double price) = 0;
};

}  // namespace Views::Bars
