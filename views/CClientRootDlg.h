// Views::CClientRootDlg: the quotes board, the first and lowest page of the
// main window's stack (template 225). Three tabs down the left edge ("行情"
// the basic layout, "扩展" the five-level depth layout, "设置" without a
// handler), the quotes grid and the category bar along the bottom. It is the
// grid's owner, feeds it the model's quote rows (by index, QuoteRowSource)
// and opens the chart window for a row.
#pragma once

#include <windows.h>

#include <vector>

#include "core/CommodityInfo.h"
#include "core/MarketDataModel.h"
#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "ui/WindowStackWnd.h"
#include "views/CQuotationGridView.h"
#include "views/QuotationGridOwner.h"
#include "views/QuoteRowSource.h"
#include "views/QuotesBoardOwner.h"
#include "views/bars/CQuotationCategoryDlg.h"
#include "windowlayer/CBitmapButton.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

inline constexpr COLORREF kQuotesBoardBackground = 0x211C16;

class CClientRootDlg : public ATL::CDialogImpl<CClientRootDlg>,
                       public Utils::CComponentDialog<CClientRootDlg, kQuotesBoardBackground>,
                       public Utils::WindowStackWnd,
                       public QuotationGridOwner {
public:
    enum { IDD = IDD_QUOTES_BOARD };
    enum Tab { kBasicTab = 0, kDepthTab = 1, kSettingsTab = 2 };
    enum StartMode { kTimeShare = 0, kKLine = 1, kTextPage = 2, kQuickBuy = 100, kQuickSell = 101 };
    static constexpr int kQuotesTabId = 1007;
    static constexpr int kDepthTabId = 1031;
    static constexpr int kSettingsTabId = 1032;
    static constexpr int kStubId = 1033;
    static constexpr int kTabWidth = 40;
    static constexpr int kTabHeight = 120;
    static constexpr int kCategoryBarHeight = 30;

    CClientRootDlg(QuotesBoardOwner* owner, Core::MarketDataModel* model);
    ~CClientRootDlg() override;

    WTL::CBitmapButton quotesTab;
    WTL::CBitmapButton depthTab;
    WTL::CBitmapButton settingsTab;
    HWND stub = nullptr;
    int startMode = 0;
    int activeTab = kBasicTab;
    CQuotationGridView grid;
    Bars::CQuotationCategoryDlg categoryBar;

    // ---- what the main window and its controller call
    void OpenCommodity(const Core::CommodityInfo& info);
    void OpenSelectedCommodity(int mode);
    void OpenCommodityWithQuickBuy() { OpenSelectedCommodity(kQuickBuy); }
    void OpenCommodityWithQuickSell() { OpenSelectedCommodity(kQuickSell); }
    // The grid laid out afresh, with no row selected: while the board is the
    // page shown, the tool bar's commodity buttons follow (behind the chart
    // page they stay as the chart set them).
    void ResetGrid();
    // Rows of the model that changed in a partial update, by index.
    void OnQuotesChanged(const std::vector<int>& rows) { grid.OnRowsChanged(rows); }
    void RebuildCategoryButtons() { categoryBar.RebuildButtons(); }
    void SelectHomeCategory();
    void ShowCustomCategory();
    void SetTab(int tab);
    void Layout(int cx, int cy);

    // ---- page of the main window's stack
    HWND GetHwnd() override { return m_hWnd; }
    void DestroyPage() override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override { grid.OnKeyDown(vk, repeat, flags); }

    QuoteRowSource& Rows() { return rowSource_; }

    // ---- the grid's owner
    void OnSelectionChanged(const QuotationGridRow* selected) override;
    void OpenRow(int index) override;
    void AddRowToCustomList(int index) override;

    BEGIN_MSG_MAP(CClientRootDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MESSAGE_HANDLER(Bars::WM_SELECT_CATEGORY, OnSelectCategory)
        MESSAGE_HANDLER(Bars::WM_SELECT_CUSTOM_CATEGORY, OnSelectCustomCategory)
        COMMAND_ID_HANDLER_EX(kQuotesTabId, OnTabButton)
        COMMAND_ID_HANDLER_EX(kDepthTabId, OnTabButton)
        MESSAGE_HANDLER(WM_TIMER, OnTimer)
        MESSAGE_HANDLER(WM_SHOWWINDOW, OnShowWindow)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CClientRootDlg, kQuotesBoardBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnSelectCategory(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnSelectCustomCategory(UINT, WPARAM wParam, LPARAM, BOOL&);
    LRESULT OnTimer(UINT, WPARAM, LPARAM, BOOL&) { return 0; }
    LRESULT OnShowWindow(UINT, WPARAM wParam, LPARAM, BOOL& handled);
    bool IsPageShown() const;
    void TellSelection();
    void OnTabButton(UINT code, int id, HWND control);
    void SkinTabs();
    void ShowTabSelected(int tab, bool selected);
    void ShowChartPage(ChartWindowPage& chart, const Core::CommodityInfo& info, int mode);

    QuotesBoardOwner* owner_;
    Core::MarketDataModel* model_;
    QuoteRowSource rowSource_;
};

}  // namespace Views
