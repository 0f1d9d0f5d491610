/*
 * Turns clicks on the title bar into actions: the minimise and maximise buttons act on hostWindow,
 * the trade, mall, tool-bar and close buttons go through the owner, and web pages are opened
 * outside the program. Owner and host may be null, and calls to them are then skipped.
 * Initialisation skins the buttons before the first layout, because skinning sets the sizes that
 * the layout measures.
 */
#include "shell/bars/CTitleBarDlg.h"

#include "core/AppProfile.h"
#include "core/Logger.h"
#include "networking/ResultCodes.h"
#include "shell/bars/BarControls.h"
#include "shell/bars/OpenUrlInBrowser.h"

namespace Views::Bars {

namespace {

// The size of one of the four images in a strip, which also becomes the size of the button.
constexpr int kWindowButtonWidth = 33;
constexpr int kWindowButtonHeight = 21;
constexpr int kTextButtonWidth = 70;
constexpr int kTextButtonHeight = 20;

}  // namespace

CTitleBarDlg::CTitleBarDlg(TitleBarOwner* owner) : owner_(owner) {}

BOOL CTitleBarDlg::OnInitDialog(HWND, LPARAM)
{
    DoDataExchange(FALSE);
    SkinButtons();
    SetCtlColor(IDC_TITLEBAR_VERSION, Color(8), kTitleBarBackground);
    ShowVersion();
    toolBarShown = 1;
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
    return TRUE;
}

void CTitleBarDlg::SkinButtons()
{
    ApplyButtonSkin(closeButton, IDB_TITLE_CLOSE, kWindowButtonWidth, kWindowButtonHeight);
    ApplyButtonSkin(maximiseButton, IDB_TITLE_MAXIMIZE, kWindowButtonWidth, kWindowButtonHeight);
    ApplyButtonSkin(minimiseButton, IDB_TITLE_MINIMIZE, kWindowButtonWidth, kWindowButtonHeight);
    ApplyButtonSkin(toolBarToggleButton, IDB_TITLE_TOOLBAR_TOGGLE, kWindowButtonWidth, kWindowButtonHeight);
    ApplyButtonSkin(tradeButton, IDB_TITLE_TRADE, kTextButtonWidth, kTextButtonHeight);
    ApplyButtonSkin(mallButton, IDB_TITLE_MALL, kTextButtonWidth, kTextButtonHeight);
    ApplyButtonSkin(officialSiteButton, IDB_OFFICIAL_SITE, kTextButtonWidth, kTextButtonHeight);
}

void CTitleBarDlg::ShowVersion()
{
    const Utils::CAppProfile* profile = Utils::CAppProfile::Instance();
    // Without a profile the label shows just "V".
    const std::wstring version = profile != nullptr ? profile->productVersion : std::wstring();
    GetDlgItem(IDC_TITLEBAR_VERSION).SetWindowText(ATL::FormatWide(L"V%s", version.c_str()).c_str());
}

void CTitleBarDlg::Layout(int cx, int cy)
{
    // Sizes are read from the windows on every call and handed back unchanged in the boxes, so a
    // layout only moves controls.
    TitleBarSizes sizes;
    sizes.logo = WindowSize(logo);
    sizes.productName = WindowSize(productName);
    sizes.version = WindowSize(GetDlgItem(IDC_TITLEBAR_VERSION));
    sizes.close = WindowSize(closeButton);
    sizes.maximise = WindowSize(maximiseButton);
    sizes.minimise = WindowSize(minimiseButton);
    sizes.separator = WindowSize(separator);
    sizes.toolBarToggle = WindowSize(toolBarToggleButton);
    sizes.mall = WindowSize(mallButton);
    sizes.trade = WindowSize(tradeButton);
    sizes.officialSite = WindowSize(officialSiteButton);

    const TitleBarLayout layout = LayoutTitleBar(cx, cy, sizes);
    MoveToBox(productName, layout.productName);
    MoveToBox(GetDlgItem(IDC_TITLEBAR_VERSION), layout.version);
    MoveToBox(logo, layout.logo);
    MoveToBox(closeButton, layout.close);
    MoveToBox(maximiseButton, layout.maximise);
    MoveToBox(minimiseButton, layout.minimise);
    MoveToBox(separator, layout.separator);
    MoveToBox(toolBarToggleButton, layout.toolBarToggle);
    MoveToBox(mallButton, layout.mall);
    MoveToBox(tradeButton, layout.trade);
    MoveToBox(officialSiteButton, layout.officialSite);
}

LRESULT CTitleBarDlg::OnNcHitTest(WTL::CPoint)
{
    // The buttons are child windows with hit tests of their own, so clicks on them still arrive;
    // the bare strip is left to the window underneath.
    return HTTRANSPARENT;
}

void CTitleBarDlg::OnTrade(UINT, int, HWND)
{
    if (owner_ != nullptr)
        owner_->ToggleTradeWindow();
}

void CTitleBarDlg::OnMall(UINT, int, HWND)
{
    if (owner_ == nullptr)
        return;
    // EnsureLogin runs only when there is no web session, and a failed login ends the click
    // without a message from here.
    if (!owner_->HasWebSession() && !owner_->EnsureLogin())
        return;
    if (addresses.mall.empty()) {
        ATL::RunMessageBox(nullptr, L"敬请期待", L"", MB_OK);
        return;
    }
    // The reply may come after the bar is gone: it needs nothing of it.
    owner_->RequestMallToken([mall = addresses.mall](int code, const std::wstring& message, const std::wstring& token) {
        // On failure the reply's own message is shown and no page is opened.
        if (code != RESCODE_SUCCESS) {
            ATL::RunMessageBox(nullptr, message.c_str(), L"", MB_OK);
            return;
        }
        const std::wstring url = MallAddressWithToken(mall, token);
        // An empty result means the address was refused. The log line contains neither the address
        // nor the token.
        if (url.empty()) {
            g_logger.Write("CTitleBarDlg::OnMall: the mall address is not a web address, not opened.");
            return;
        }
        OpenUrlInBrowser(url);
    });
}

void CTitleBarDlg::OnToolBarToggle(UINT, int, HWND)
{
    if (owner_ != nullptr)
        owner_->ShowToolBar(toolBarShown == 0);
    // Flipped after the call because the argument is worked out from the old value: from 1 the
    // owner is asked to hide the tool bar, then the flag becomes 0.
    toolBarShown = toolBarShown == 0 ? 1 : 0;
}

void CTitleBarDlg::OnMinimise(UINT, int, HWND)
{
    if (hostWindow != nullptr)
        ::ShowWindow(hostWindow, SW_MINIMIZE);
}

void CTitleBarDlg::OnMaximiseOrRestore(UINT, int, HWND)
{
    // The state is asked of the window rather than remembered, so the button stays right when the
    // window was maximised or restored by other means.
    if (hostWindow != nullptr)
        ::ShowWindow(hostWindow, ::IsZoomed(hostWindow) ? SW_SHOWNORMAL : SW_MAXIMIZE);
}

void CTitleBarDlg::OnClose(UINT, int, HWND)
{
    if (owner_ == nullptr)
        return;
    // The quote connection is ended first, while the dialog that is about to close still exists.
    owner_->DisconnectQuoteServer();
    owner_->CloseDialog(1);
}

void CTitleBarDlg::OnOfficialSite(UINT, int, HWND)
{
    // The shell's "open" verb also starts programs and documents, so the text has to pass as a web
    // address before it is handed over.
    if (!IsOpenableWebAddress(addresses.officialSite)) {
        g_logger.Write("CTitleBarDlg::OnOfficialSite: the official site is not a web address, not opened.");
        return;
    }
    ATL::ShellOpen(nullptr, L"open", addresses.officialSite.c_str(), nullptr, SW_SHOW);
}

}  // namespace Views::Bars
