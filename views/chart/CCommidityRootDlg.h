// Views::CCommidityRootDlg: the chart window of one commodity, a page of the
// main window's page stack (template 236). Five page buttons down the left,
// the chart container in the middle with the tool bar above and the
// indicator bar below, the information panel on the right and the detail
// pane (tick list, price-volume table) in the lower 60 % on pages 3 and 4.
// The pages, their requests, the history and the notifications are
// CommodityPages; this class adds the windows.
//
// While it exists it is the controller's chart window: it writes itself into
// the controller's pointer on creation and clears it when it goes.
#pragma once

#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/MarketDataModel.h"
#include "resources/resource.h"
#include "trade/dialogs/CShortCutBuyDlg.h"
#include "trade/dialogs/CShortCutSellDlg.h"
#include "ui/CComponentDialog.h"
#include "ui/WindowStackWnd.h"
#include "views/bars/CCommidityBottomBarDlg.h"
#include "views/bars/CCommidityToolbarDlg.h"
#include "views/chart/CChartContainerWnd.h"
#include "views/chart/CChartPartDlg.h"
#include "views/chart/ChartWindowIds.h"
#include "views/chart/ChartWindowParts.h"
#include "views/ChartWindowPage.h"
#include "views/chart/CommodityPages.h"
#include "views/chart/QuickOrderCommands.h"
#include "views/detail/CCommidityDetailDlg.h"
#include "views/info/CCommidityInfoDlg.h"
#include "views/info/CommodityInfoOwner.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

class CCommidityRootDlg : public ATL::CDialogImpl<CCommidityRootDlg>,
                          public Utils::CComponentDialog<CCommidityRootDlg, kChartWindowBackground>,
                          public ChartWindowPage,
                          public ChartWindowParts,
                          public Bars::PeriodMenuOwner,
                          public CommodityPages,
                          public CommodityInfoOwner {
public:
    enum { IDD = IDD_CHART_WINDOW };

    // `registration` is the controller's chart-window pointer.
    CCommidityRootDlg(Core::MarketDataModel& model, CCommidityRootDlg** registration);
    ~CCommidityRootDlg() override;

    // Utils::WindowStackWnd
    HWND GetHwnd() override { return m_hWnd; }
    void DestroyPage() override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

    // ChartWindowPage
    void RecordPage(int page) override { PushPage(page); }
    void SwitchMode(int page) override { CommodityPages::SwitchMode(page); }
    void OpenQuickBuy(const Core::CommodityInfo& info, double price) override { OpenQuickBuy(info.code, price); }
    void OpenQuickSell(const Core::CommodityInfo& info, double price) override { OpenQuickSell(info.code, price); }

    // Run the quick order dialog modally for the code, suggesting the price
    // (0: none); quotes and books reach it while it runs.
    void OpenQuickBuy(const std::wstring& code, double price);
    void OpenQuickSell(const std::wstring& code, double price);
    // True while a quick order dialog runs inside one of the calls above.
    bool InQuickOrderRun() const { return quickBuyDialog || quickSellDialog; }
    // Ends the quick order dialogs that run; whoever closes the window
    // waits until the modal run has returned.
    void EndQuickOrderRun();

    void Layout(int cx, int cy);

    // ChartWindowParts
    void SelectPageButton(int page) override;
    void LayoutParts() override;
    void InvalidateWindow() override;
    void FocusChart() override;
    void ClearIndicatorHighlights() override { indicatorBar.ClearHighlights(); }
    void SetIndicatorHighlight(int buttonId, bool highlighted) override
    {
        indicatorBar.SetHighlight(buttonId, highlighted);
    }
    void SetPeriodButtonText(const std::wstring& text) override { toolBar.SetButtonText(text); }

    // Bars::PeriodMenuOwner
    void ShowChartPeriod(int seconds) override;

    // ChartWindowParts: the information panel and the detail pane
    void ShowTickList() override;
    void ShowPriceTable() override;
    void InfoSetCode(const std::wstring& code, const std::wstring& name, double previousClose) override;
    void InfoUpdateAll() override;
    void InfoUpdateTrades() override;
    void InfoUpdateBook() override;
    void DetailTicksChanged() override;
    void DetailPriceTableChanged() override;
    void DetailPriceTableReplaced() override;
    bool DetailShowsPriceTable() const override;
    void DetailStartAfresh() override;
    void DetailAwaitPriceTable() override;
    void ForwardQuoteToQuickDialogs() override;

    // CommodityInfoOwner
    int GetLatestTicks(int count, std::vector<InfoPanel::PanelTrade>& trades) override;
    void QuickBuyAt(double price) override;
    void QuickSellAt(double price) override;

    // The controller's quick order commands; set by whoever creates the window.
    QuickOrderCommands* quickOrders = nullptr;
    Dialogs::CShortCutBuyDlg* quickBuyDialog = nullptr;
    Dialogs::CShortCutSellDlg* quickSellDialog = nullptr;

    std::array<WTL::CBitmapButton, 5> pageButtons;
    CChartContainerWnd chartContainer;
    CCommidityInfoDlg infoPanel;
    Bars::CCommidityToolbarDlg toolBar;
    Bars::CCommidityBottomBarDlg indicatorBar;
    CCommidityDetailDlg detailPane;

    BEGIN_MSG_MAP(CCommidityRootDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_RANGE_HANDLER_EX(IDC_CHART_PAGE_TIMESHARE, IDC_CHART_PAGE_PRICE_TABLE, OnPageCommand)
        MESSAGE_HANDLER_EX(WM_SELECT_INDICATOR, OnSelectIndicator)
        MSG_WM_TIMER(OnTimer)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CCommidityRootDlg, kChartWindowBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnPageCommand(UINT code, int id, HWND control);
    LRESULT OnSelectIndicator(UINT, WPARAM kind, LPARAM) { return CreateIndicator(static_cast<int>(kind)); }
    void OnTimer(UINT_PTR id) { OnChartTimer(static_cast<unsigned>(id)); }
    void Unregister();
    // Runs one of the quick dialogs, held in `running` while it runs; a
    // dialog that found no session hands over to the quick order command.
    template <class Dialog>
    void RunQuickDialog(Dialog*& running, const std::wstring& code, double price,
                        void (QuickOrderCommands::*quickOrder)(double));

    CCommidityRootDlg** registration_;
    bool initialised_ = false;
    // False once the window object is gone, for a modal run returning late.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Views
