// Views::CChartPlaceholderPage: the chart window's page (template 236) as a
// plain page that shows which commodity and page it stands for. It keeps the
// page history and registers with the controller, so that the tool bar's
// back, page and refresh buttons act on it; the charts come with the chart
// window itself.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "core/ChartUpdateKind.h"
#include "core/CommodityData.h"
#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "views/ChartWindowPage.h"
#include "windowlayer/WindowLayer.h"

namespace Views {

inline constexpr COLORREF kChartPlaceholderBackground = 0x121212;

class CChartPlaceholderPage : public ATL::CDialogImpl<CChartPlaceholderPage>,
                              public Utils::CComponentDialog<CChartPlaceholderPage, kChartPlaceholderBackground>,
                              public ChartWindowPage {
public:
    enum { IDD = IDD_CHART_WINDOW };
    static constexpr int kCaptionId = 1000;

    CChartPlaceholderPage(const std::wstring& code, const std::wstring& name) : code_(code), name_(name) {}
    ~CChartPlaceholderPage() override;

    // Cleared when the page goes, when it still designates this page.
    CChartPlaceholderPage** registration = nullptr;
    std::vector<int> pageHistory;
    int page = 0;

    // ---- page of the stack
    HWND GetHwnd() override { return m_hWnd; }
    void DestroyPage() override;
    void OnKeyDown(UINT, UINT, UINT) override {}

    // ---- what the quotes board asks
    void RecordPage(int newPage) override;
    void SwitchMode(int newPage) override;
    void OpenQuickBuy(const Core::CommodityInfo&, double) override {}
    void OpenQuickSell(const Core::CommodityInfo&, double) override {}

    // ---- what the tool bar and the controller ask
    // Back to the previous page of the history; false when there is none.
    bool GoBack();
    void OpenQuickBuy(const std::wstring&, double) {}
    void OpenQuickSell(const std::wstring&, double) {}
    void OnMarketDataUpdated(Core::CommodityData&, ChartUpdateKind) {}
    void OnMarketDataReset(Core::CommodityData&, ChartUpdateKind) {}
    void Layout(int cx, int cy);

    BEGIN_MSG_MAP(CChartPlaceholderPage)
        MSG_WM_INITDIALOG(OnInitDialog)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CChartPlaceholderPage, kChartPlaceholderBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void ShowCaption();
    void Unregister();

    std::wstring code_;
    std::wstring name_;
};

}  // namespace Views
