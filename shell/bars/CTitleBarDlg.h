// The title bar: the main window's top strip (template 201, 30 pixels high)
// with the product name and version, the window buttons, the trade-window
// and tool-bar toggles, the mall and the official site. It acts on the main
// window through its TitleBarOwner and on its host window (minimise,
// maximise or restore). It lets hit tests through, so the main window can
// be dragged by it.
#pragma once

#include <windows.h>

#include "resources/resource.h"
#include "shell/bars/BarControlIds.h"
#include "shell/bars/SiteAddresses.h"
#include "shell/bars/TitleBarOwner.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Bars {

inline constexpr COLORREF kTitleBarBackground = 0x302723;

class CTitleBarDlg : public ATL::CDialogImpl<CTitleBarDlg>,
                     public WTL::CWinDataExchange<CTitleBarDlg>,
                     public Utils::CComponentDialog<CTitleBarDlg, kTitleBarBackground>,
                     public Utils::CColorTable {
public:
    enum { IDD = IDD_TITLEBAR };

    explicit CTitleBarDlg(TitleBarOwner* owner = nullptr);

    HWND logo = nullptr;
    HWND productName = nullptr;
    HWND separator = nullptr;
    WTL::CBitmapButton tradeButton;
    WTL::CBitmapButton mallButton;
    WTL::CBitmapButton minimiseButton;
    WTL::CBitmapButton maximiseButton;
    WTL::CBitmapButton closeButton;
    WTL::CBitmapButton toolBarToggleButton;
    WTL::CBitmapButton officialSiteButton;
    int toolBarShown = 0;
    SiteAddresses addresses;

    void SetOwner(TitleBarOwner* owner) { owner_ = owner; }
    void Layout(int cx, int cy);

    BEGIN_DDX_MAP(CTitleBarDlg)
        DDX_CONTROL_HANDLE(IDC_TITLEBAR_LOGO, logo)
        DDX_CONTROL_HANDLE(IDC_TITLEBAR_PRODUCT_NAME, productName)
        DDX_CONTROL_HANDLE(IDC_TITLEBAR_SEPARATOR, separator)
        DDX_CONTROL(IDC_TITLEBAR_TRADE, tradeButton)
        DDX_CONTROL(IDC_TITLEBAR_MALL, mallButton)
        DDX_CONTROL(IDC_TITLEBAR_MINIMIZE, minimiseButton)
        DDX_CONTROL(IDC_TITLEBAR_MAXIMIZE, maximiseButton)
        DDX_CONTROL(IDC_TITLEBAR_CLOSE, closeButton)
        DDX_CONTROL(IDC_TITLEBAR_TOOLBAR_TOGGLE, toolBarToggleButton)
        DDX_CONTROL(IDC_TITLEBAR_OFFICIAL_SITE, officialSiteButton)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTitleBarDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_NCHITTEST(OnNcHitTest)
        COMMAND_ID_HANDLER_EX(IDC_TITLEBAR_TRADE, OnTrade)
        COMMAND_ID_HANDLER_EX(IDC_TITLEBAR_MALL, OnMall)
        COMMAND_ID_HANDLER_EX(IDC_TITLEBAR_TOOLBAR_TOGGLE, OnToolBarToggle)
        COMMAND_ID_HANDLER_EX(IDC_TITLEBAR_MINIMIZE, OnMinimise)
        COMMAND_ID_HANDLER_EX(IDC_TITLEBAR_MAXIMIZE, OnMaximiseOrRestore)
        COMMAND_ID_HANDLER_EX(IDC_TITLEBAR_CLOSE, OnClose)
        COMMAND_ID_HANDLER_EX(IDC_TITLEBAR_OFFICIAL_SITE, OnOfficialSite)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTitleBarDlg, kTitleBarBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void SkinButtons();
    void ShowVersion();
    LRESULT OnNcHitTest(WTL::CPoint point);

    void OnTrade(UINT code, int id, HWND control);
    void OnMall(UINT code, int id, HWND control);
    void OnToolBarToggle(UINT code, int id, HWND control);
    void OnMinimise(UINT code, int id, HWND control);
    void OnMaximiseOrRestore(UINT code, int id, HWND control);
    void OnClose(UINT code, int id, HWND control);
    void OnOfficialSite(UINT code, int id, HWND control);

    TitleBarOwner* owner_;
};

}  // namespace Views::Bars
