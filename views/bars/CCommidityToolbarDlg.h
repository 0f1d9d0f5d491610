// Views::Bars::CCommidityToolbarDlg: the chart window's bar above the chart
// (template 247): one owner-drawn button (1235) that shows the chart period
// and opens the period menu (menu 326) under itself. A period shows the
// K-line page at that period, "分时走势" the time-share page.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "resources/resource.h"
#include "ui/CComponentDialog.h"
#include "views/chart/KLinePageIds.h"
#include "windowlayer/COwnerDraw.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Bars {

inline constexpr COLORREF kChartToolbarBackground = 0x110E0D;

// Who shows the period chosen: the chart window.
class PeriodMenuOwner {
public:
    virtual ~PeriodMenuOwner() = default;
    // 0: the time-share page; otherwise the K-line page at that many seconds.
    virtual void ShowChartPeriod(int seconds) = 0;
};

class CCommidityToolbarDlg : public ATL::CDialogImpl<CCommidityToolbarDlg>,
                             public Utils::CComponentDialog<CCommidityToolbarDlg, kChartToolbarBackground>,
                             public WTL::COwnerDraw<CCommidityToolbarDlg> {
public:
    enum { IDD = IDD_CHART_TOOLBAR };
    static constexpr int kButtonWidth = 100;
    static constexpr int kButtonHeight = 20;

    CCommidityToolbarDlg() = default;
    ~CCommidityToolbarDlg() override;

    // The period button's text for a bar period.
    void SetPeriodText(int seconds);
    void SetButtonText(const std::wstring& text);
    std::wstring ButtonText() const;
    // A command of the period menu (or any other: ignored).
    void ChoosePeriod(UINT command);

    void Layout(int cx, int cy);
    void DrawItem(LPDRAWITEMSTRUCT item);
    void MeasureItem(LPMEASUREITEMSTRUCT item);

    PeriodMenuOwner* owner = nullptr;
    HMENU periodMenu = nullptr;
    HIMAGELIST imageList = nullptr;

    BEGIN_MSG_MAP(CCommidityToolbarDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_PERIOD_BUTTON, OnPeriodButton)
        COMMAND_RANGE_HANDLER_EX(ID_CHART_TIMESHARE, ID_CHART_YEAR, OnPeriodCommand)
        CHAIN_MSG_MAP(WTL::COwnerDraw<CCommidityToolbarDlg>)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CCommidityToolbarDlg, kChartToolbarBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnPeriodButton(UINT code, int id, HWND control);
    void OnPeriodCommand(UINT, int id, HWND) { ChoosePeriod(static_cast<UINT>(id)); }
};

}  // namespace Views::Bars
