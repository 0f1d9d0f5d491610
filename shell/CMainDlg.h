// CMainDlg: the program's only top-level window, a borderless dialog that
// fills the desktop less a strip at the bottom. It hosts the title, tool and
// status bars, the page stack in its centre and the trade window below it.
// Its initialisation is the program's start-up: the market-data model, the
// quote connection, the version request and the login dialog all come
// before the window is first shown. It is the message loop's filter, so
// every message of the thread polls the quote connection and delivers the
// web service's queued results.
//
// The quotes board is the page stack's first page; a commodity opened from
// it shows in a chart window pushed over it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/RootViewController.h"
#include "resources/resource.h"
#include "shell/MainWindowIds.h"
#include "shell/MainWindowRules.h"
#include "shell/bars/CStatusBarDlg.h"
#include "shell/bars/CTitleBarDlg.h"
#include "shell/bars/CToolBarDlg.h"
#include "trade/CTradeRootDlg.h"
#include "trade/TradeWindowOwner.h"
#include "ui/CComboDialog.h"
#include "views/CClientRootDlg.h"
#include "views/QuotesBoardOwner.h"
#include "views/chart/CCommidityRootDlg.h"
#include "windowlayer/WindowLayer.h"

class CMainDlg;

using MainController = Controllers::RootViewController<CMainDlg, Views::CCommidityRootDlg, Views::CClientRootDlg,
                                                       Views::Trade::CTradeRootDlg>;

class CMainDlg : public ATL::CAxDialogImpl<CMainDlg>,
                 public WTL::CMessageFilter,
                 public WTL::CIdleHandler,
                 public Utils::CComboDialog<CMainDlg>,
                 public MainController,
                 public Views::Bars::TitleBarOwner,
                 public Views::Bars::ToolBarOwner,
                 public Views::Bars::StatusBarOwner,
                 public Views::QuotesBoardOwner,
                 public Views::QuickOrderCommands,
                 public Views::Trade::TradeWindowOwner {
public:
    enum { IDD = IDD_MAINDLG };
    // Posted by a close that waits for the chart window's quick order
    // dialog to return; wParam: the exit code.
    static constexpr UINT WM_CLOSE_AFTER_MODAL_RUN = WM_APP + 0x21;
    static constexpr UINT kVersionCheckIntervalMs = 3600000;
    static constexpr COLORREF kBackground = 0x302723;

    CMainDlg();
    ~CMainDlg() override;

    Views::Bars::CTitleBarDlg titleBar;
    Views::Bars::CToolBarDlg toolBar;
    Views::Bars::CStatusBarDlg statusBar;
    bool toolBarVisible = false;
    Views::Trade::CTradeRootDlg tradeDialog;
    bool tradeWindowShown = false;
    bool botMode = false;
    // The thread's loop, which the window joins as filter and idle handler
    // while it exists; set by the run function before creation.
    WTL::CMessageLoop* messageLoop = nullptr;

    BEGIN_MSG_MAP(CMainDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        MSG_WM_DESTROY(OnDestroy)
        MSG_WM_SIZE(OnSize)
        MSG_WM_CLOSE(OnClose)
        MSG_WM_ERASEBKGND(OnEraseBkgnd)
        MSG_WM_NCHITTEST(OnNcHitTest)
        MSG_WM_KEYDOWN(OnKeyDown)
        MSG_WM_TIMER(OnTimer)
        MESSAGE_HANDLER_EX(WM_CLOSE_AFTER_MODAL_RUN, OnCloseAfterModalRun)
        COMMAND_ID_HANDLER_EX(ID_APP_ABOUT, OnAppAbout)
        COMMAND_ID_HANDLER_EX(IDOK, OnEnterOrEscape)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnEnterOrEscape)
    END_MSG_MAP()

    // ---- the message loop
    BOOL PreTranslateMessage(MSG* msg) override;
    // Polls the model's quote connection, when there is a model.
    static void PollQuoteConnection();
    BOOL OnIdle() override { return FALSE; }

    // ---- layout and the children
    void InitCombinedDialogs();
    void Layout(int cx, int cy);
    void LayoutToClient();
    void ShowToolBar(bool show) override;
    void ShowTradeWindow(bool show) override;
    void ToggleTradeWindow() override { ShowTradeWindow(!tradeWindowShown); }
    void EnableCommodityButtons(bool enable) override;

    // ---- session
    bool EnsureLogin() override;
    void RestoreSession(const std::wstring& oauthToken, const std::wstring& refreshToken);
    // The model's copy of the tokens follows a session the web service
    // client renewed by itself (a login of the account held, given up).
    void FollowRenewedSessions();
    void TakeTheClientsSession();

    // ---- version check
    void OnVersionInfo(const std::wstring& url, const std::wstring& minVersion, const std::wstring& latestVersion);
    void PromptUpgrade(const std::wstring& url, bool forced);
    void PostCloseCommand();
    void RequestClientVersion();

    // ---- closing
    void CloseDialog(int exitCode) override;
    void DisconnectQuoteServer() override;

    // ---- what the controller part asks of its window
    void SetTurnover(uint64_t volume, double amountInTenThousands);
    void EnableBackButton() override;
    void ShowOwnerlessNotice(const std::wstring& text, const std::wstring& caption);
    bool AskYesNo(const std::wstring& text, const std::wstring& caption);

    // ---- title bar
    bool HasWebSession() override;
    int RequestMallToken(MallTokenCallback callback) override;

    // ---- tool bar: the page stack, the chart window and the quotes board
    unsigned PageCount() override { return windowStack.GetCount(); }
    void PopAndDeleteTopPage() override;
    bool HasChartWindow() override { return chartWindow != nullptr; }
    bool ChartWindowGoBack() override { return chartWindow && chartWindow->GoBack(); }
    void SetChartKLinePeriod(int seconds) override
    {
        if (chartWindow)
            chartWindow->period = seconds;
    }
    void SwitchChartPage(Views::Bars::ChartPage page) override;
    void RepaintChartWindow() override;
    bool HasQuotesBoard() override { return quotesBoard != nullptr; }
    void SelectHomeCategory() override;
    void ShowCustomCategory() override;
    void OpenSelectedCommodity(Views::Bars::ChartPage page) override;
    void RepaintQuotesBoard() override;
    void QuickBuy(double price) override { MainController::QuickBuy(price); }
    void QuickSell(double price) override { MainController::QuickSell(price); }

    // ---- quotes board
    void PushPage(Utils::WindowStackWnd* page) override { windowStack.Push(page); }
    Views::ChartWindowPage* CreateChartWindow(HWND parent) override;
    void OnQuotesBoardGone(Views::CClientRootDlg* board) override;

    // ---- trade window
    int RunLoginDialog() override;
    std::wstring LoginAccount() override { return loginAccount; }
    Core::MarketDataModel* MarketData() override { return Model::Instance(); }
    void ShowCommodity(const std::wstring& code) override { MainController::ShowCommodity(code); }

    // ---- status bar
    int RequestNotices(NoticesCallback callback) override;
    int64_t ServerTimeSeconds() override;

    // False only when the user chose "今日不再提醒" in the risk notice today
    // (Dialogs::CRiskMessageDlg); nothing asks yet.
    bool ShouldShowRiskWarning() const;

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void CreateModel();
    void SetWindowIcons();
    void JoinMessageLoop();
    void LeaveMessageLoop();
    void SetupPageArea();
    void SetupWindowStack();
    void FillDesktop();
    void ConnectQuoteServer();
    void SendVersionLine();
    void HandleStartupLogin(int result);
    void OfferAccountCompletion();

    void OnDestroy();
    void OnSize(UINT type, WTL::CSize size);
    void OnClose();
    LRESULT OnCloseAfterModalRun(UINT, WPARAM exitCode, LPARAM);
    BOOL OnEraseBkgnd(HDC dc);
    LRESULT OnNcHitTest(WTL::CPoint point);
    void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    void OnTimer(UINT_PTR id);
    void OnAppAbout(UINT code, int id, HWND control);
    void OnEnterOrEscape(UINT code, int id, HWND control);

    Shell::LayoutRect ScreenRectOf(HWND window) const;
    HWND PlaceholderOf(int id) const { return ::GetDlgItem(m_hWnd, id); }
    void MovePlaceholder(int id, const Shell::LayoutRect& rect);

    bool joinedLoop_ = false;
    int versionRequest_ = 0;
};
