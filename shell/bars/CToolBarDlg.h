// The tool bar: the 70-pixel strip under the title bar (template 213) with
// page navigation (back, home, watch list), quick buy and sell, the chart
// pages (time-share, K-line, F10), refresh and the risk slogan. It acts on
// the page stack, the chart window and the quotes board through its
// ToolBarOwner.
#pragma once

#include <windows.h>

#include "resources/resource.h"
#include "shell/bars/BarControlIds.h"
#include "shell/bars/ToolBarOwner.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Bars {

inline constexpr COLORREF kToolBarBackground = 0x2A2320;
inline constexpr int kDailyPeriodSeconds = 86400;

class CToolBarDlg : public ATL::CDialogImpl<CToolBarDlg>,
                    public WTL::CWinDataExchange<CToolBarDlg>,
                    public Utils::CComponentDialog<CToolBarDlg, kToolBarBackground>,
                    public Utils::CColorTable {
public:
    enum { IDD = IDD_TOOLBAR };

    explicit CToolBarDlg(ToolBarOwner* owner = nullptr);

    WTL::CBitmapButton backButton;
    WTL::CBitmapButton homeButton;
    WTL::CBitmapButton customButton;
    WTL::CBitmapButton buyButton;
    WTL::CBitmapButton sellButton;
    WTL::CBitmapButton timeShareButton;
    WTL::CBitmapButton kLineButton;
    WTL::CBitmapButton f10Button;
    WTL::CBitmapButton refreshButton;
    HWND separators[4] = {};
    HWND slogan = nullptr;

    void SetOwner(ToolBarOwner* owner) { owner_ = owner; }
    void Layout(int cx, int cy);
    // Buy, sell, time-share, K-line and F10 act on a commodity: the quotes
    // board enables them while one can be chosen.
    void EnableCommodityButtons(bool enable);
    void EnableBackButton(bool enable);

    BEGIN_DDX_MAP(CToolBarDlg)
        DDX_CONTROL(IDC_TOOLBAR_BACK, backButton)
        DDX_CONTROL(IDC_TOOLBAR_HOME, homeButton)
        DDX_CONTROL(IDC_TOOLBAR_CUSTOM, customButton)
        DDX_CONTROL(IDC_TOOLBAR_BUY, buyButton)
        DDX_CONTROL(IDC_TOOLBAR_SELL, sellButton)
        DDX_CONTROL(IDC_TOOLBAR_TIMESHARE, timeShareButton)
        DDX_CONTROL(IDC_TOOLBAR_KLINE, kLineButton)
        DDX_CONTROL(IDC_TOOLBAR_F10, f10Button)
        DDX_CONTROL(IDC_TOOLBAR_REFRESH, refreshButton)
        DDX_CONTROL_HANDLE(IDC_TOOLBAR_SEPARATOR_1, separators[0])
        DDX_CONTROL_HANDLE(IDC_TOOLBAR_SEPARATOR_2, separators[1])
        DDX_CONTROL_HANDLE(IDC_TOOLBAR_SEPARATOR_3, separators[2])
        DDX_CONTROL_HANDLE(IDC_TOOLBAR_SEPARATOR_4, separators[3])
        DDX_CONTROL_HANDLE(IDC_TOOLBAR_SLOGAN, slogan)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CToolBarDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_BACK, OnBack)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_HOME, OnHome)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_CUSTOM, OnCustom)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_BUY, OnBuy)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_SELL, OnSell)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_TIMESHARE, OnChartPage)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_KLINE, OnChartPage)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_F10, OnChartPage)
        COMMAND_ID_HANDLER_EX(IDC_TOOLBAR_REFRESH, OnRefresh)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CToolBarDlg, kToolBarBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void SkinButtons();

    void OnBack(UINT code, int id, HWND control);
    void OnHome(UINT code, int id, HWND control);
    void OnCustom(UINT code, int id, HWND control);
    void OnBuy(UINT code, int id, HWND control);
    void OnSell(UINT code, int id, HWND control);
    void OnChartPage(UINT code, int id, HWND control);
    void OnRefresh(UINT code, int id, HWND control);
    // Back is enabled exactly while a page lies over the quotes board.
    void UpdateBackButton();

    ToolBarOwner* owner_;
};

}  // namespace Views::Bars
