#include "shell/CMainDlg.h"

#include "core/AppProfile.h"
#include "core/CMVEProtocol.h"
#include "core/Logger.h"
#include "foundation/TimeText.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/login/CLoginDlg.h"
#include "shell/login/ModelLoginSession.h"
#include "shell/risk/RiskNoticeRules.h"
#include "shell/signup/CSignUpDialog.h"
#include "shell/password/PasswordDialogHooks.h"
#include "shell/upgrade/CAboutDlg.h"
#include "shell/upgrade/CUpgradeDlg.h"

namespace {

constexpr wchar_t kAccountIncompleteQuestion[] = L"您的开户资料尚未完善，是否完善资料？";
constexpr wchar_t kAccountIncompleteCaption[] = L"温馨提示";
constexpr wchar_t kUpgradeCaption[] = L"更新提醒";
constexpr wchar_t kForcedUpgradeText[] = L"当前客户端版本过旧，请立即升级";
constexpr wchar_t kOptionalUpgradeText[] = L"检测到有新版本可用，是否升级？";

Shell::LayoutRect ToLayoutRect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

}  // namespace

CMainDlg::CMainDlg() : titleBar(this), toolBar(this), statusBar(this), tradeDialog(this) {}

CMainDlg::~CMainDlg()
{
    tradeWindow = nullptr;
}

// ---- start-up

BOOL CMainDlg::OnInitDialog(HWND, LPARAM)
{
    CreateModel();
    FollowRenewedSessions();
    CenterWindow();
    SetWindowIcons();
    SetWindowText(L"Ostrane");
    JoinMessageLoop();

    g_logger.Write("Setup sub windows");
    SetupPageArea();

    g_logger.Write("Init combined Dialogs");
    InitCombinedDialogs();

    g_logger.Write("Setup window stack");
    SetupWindowStack();

    FillDesktop();
    toolBar.EnableBackButton(false);
    EnableCommodityButtons(false);

    g_logger.Write("Check online version");
    ConnectQuoteServer();

    g_logger.Write("Main Window initialized");
    RequestClientVersion();
    SendVersionLine();
    SetTimer(ID_TIMER_VERSION_CHECK, kVersionCheckIntervalMs);

    g_logger.Write("Show login dialog");
    HandleStartupLogin(RunLoginDialog());
    return FALSE;
}

void CMainDlg::CreateModel()
{
    Model* model = Model::Instance();
    if (!model)
        model = new Model();
    AttachModel(*model);
    model->LoadCustomItems();
    // Before the first web-service request: the status bar asks for the
    // notices as soon as it is created.
    SetUiThreadId(::GetCurrentThreadId());
    // Data or the close on the quote socket wake the loop, whose filter polls.
    model->Connection().SetWakeTarget(reinterpret_cast<uintptr_t>(m_hWnd), Controllers::WM_QUOTE_SOCKET);
    toolBarVisible = true;
}

void CMainDlg::SetWindowIcons()
{
    HINSTANCE instance = ATL::GetResourceInstance();
    auto load = [instance](int cx, int cy) {
        return static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_MAINFRAME), IMAGE_ICON, cx, cy,
                                               LR_DEFAULTCOLOR));
    };
    SetIcon(load(::GetSystemMetrics(SM_CXICON), ::GetSystemMetrics(SM_CYICON)), TRUE);
    SetIcon(load(::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON)), FALSE);
}

void CMainDlg::JoinMessageLoop()
{
    if (!messageLoop || joinedLoop_)
        return;
    messageLoop->AddMessageFilter(this);
    messageLoop->AddIdleHandler(this);
    joinedLoop_ = true;
}

void CMainDlg::LeaveMessageLoop()
{
    if (!messageLoop || !joinedLoop_)
        return;
    messageLoop->RemoveMessageFilter(this);
    messageLoop->RemoveIdleHandler(this);
    joinedLoop_ = false;
}

void CMainDlg::SetupPageArea()
{
    HWND placeholder = PlaceholderOf(IDC_MAIN_PAGE_AREA);
    RECT area{};
    ::GetWindowRect(placeholder, &area);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    ::ShowWindow(placeholder, SW_HIDE);
    windowStack.host = m_hWnd;
    windowStack.area = area;
    windowStack.Relayout();
}

void CMainDlg::InitCombinedDialogs()
{
    struct Child {
        HWND window;
        int placeholder;
        HWND* hostWindow;
    };
    const Child children[] = {
        {titleBar.Create(m_hWnd), IDC_MAIN_TITLEBAR_PLACE, &titleBar.hostWindow},
        {toolBar.Create(m_hWnd), IDC_MAIN_TOOLBAR_PLACE, &toolBar.hostWindow},
        {statusBar.Create(m_hWnd), IDC_MAIN_STATUSBAR_PLACE, &statusBar.hostWindow},
        {tradeDialog.Create(m_hWnd), IDC_MAIN_TRADE_PLACE, &tradeDialog.hostWindow},
    };
    for (const Child& child : children) {
        if (!child.window) {
            g_logger.Write("A child dialog of the main window could not be created");
            continue;
        }
        AttachChild(child.placeholder, child.window);
        *child.hostWindow = m_hWnd;
    }
    tradeWindow = &tradeDialog;
    LayoutToClient();
}

// The quotes board: the stack's first page for the whole run, registered
// with the controller part by its owner.
void CMainDlg::SetupWindowStack()
{
    auto* board = new Views::CClientRootDlg(this, Model::Instance());
    quotesBoard = board;
    if (!board->Create(m_hWnd)) {
        g_logger.Write("The quotes board could not be created");
        quotesBoard = nullptr;
        delete board;
        return;
    }
    board->ShowWindow(SW_SHOW);
    board->UpdateWindow();
    windowStack.Push(board);
}

void CMainDlg::FillDesktop()
{
    RECT desktop{};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const Shell::LayoutRect rect = Shell::MainWindowRectOnDesktop(ToLayoutRect(desktop));
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

void CMainDlg::ConnectQuoteServer()
{
    ReconnectFromConfig();
}

// Owed to the quote connection until one carries it (the start-up attempt
// may have failed).
void CMainDlg::SendVersionLine()
{
    QueueVersionLine();
}

void CMainDlg::RequestClientVersion()
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (!api)
        return;
    api->CancelRequest(versionRequest_);
    versionRequest_ = api->GetClientVersion([this](int code, const std::wstring&, const std::wstring& minVersion,
                                 const std::wstring& latestVersion, const std::wstring& downloadUrl) {
        if (code == RESCODE_SUCCESS)
            OnVersionInfo(downloadUrl, minVersion, latestVersion);
    });
}

int CMainDlg::RunLoginDialog()
{
    Model* model = Model::Instance();
    Networking::RestApi* api = Networking::RestApi::Instance();
    const Utils::CAppProfile* profile = Utils::CAppProfile::Instance();
    if (!model || !api || !profile)
        return Dialogs::CLoginDlg::kCancelled;
    Dialogs::ModelLoginSession session(*model, [this](const std::wstring& account) {
        SetLoginAccount(account.c_str());
    });
    Dialogs::CLoginDlg dialog(*api, session, *profile);
    Dialogs::AttachPasswordDialogs(dialog, *api);
    return static_cast<int>(dialog.DoModal(::GetActiveWindow()));
}

void CMainDlg::HandleStartupLogin(int result)
{
    // Closed while the login dialog ran (a forced upgrade delivered by its
    // pump): the close path has posted the exit code.
    if (!m_hWnd)
        return;
    switch (result) {
    case Dialogs::CLoginDlg::kLoggedIn:
        ShowTradeWindow(true);
        ShowWindow(SW_SHOW);
        OfferAccountCompletion();
        break;
    case Dialogs::CLoginDlg::kBrowseQuotes:
        tradeWindowShown = false;
        tradeDialog.ShowWindow(SW_HIDE);
        LayoutToClient();
        ShowWindow(SW_SHOW);
        break;
    default:
        // Cancelled, or the dialog could not run: the program ends.
        CloseDialog(Dialogs::CLoginDlg::kCancelled);
        break;
    }
}

void CMainDlg::OfferAccountCompletion()
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (!api || api->kanpeki)
        return;
    if (!AskYesNo(kAccountIncompleteQuestion, kAccountIncompleteCaption))
        return;
    Dialogs::CSignUpDialog dialog(*api);
    dialog.DoModal(::GetActiveWindow());
}

bool CMainDlg::ShouldShowRiskWarning() const
{
    const Utils::CAppProfile* profile = Utils::CAppProfile::Instance();
    return !profile || Dialogs::ShouldShowRiskWarning(profile->settings, pando::Utility::CurrentDateText());
}

// ---- the message loop

void CMainDlg::PollQuoteConnection()
{
    if (Model* model = Model::Instance())
        model->Poll();
}

BOOL CMainDlg::PreTranslateMessage(MSG* msg)
{
    PollQuoteConnection();
    // Cheap when nothing is queued; also delivers results whose notice a
    // modal loop swallowed.
    if (Networking::RestApi* api = Networking::RestApi::Instance())
        api->DispatchResults();
    if (!m_hWnd)
        return FALSE;
    if (msg->message == WM_KEYDOWN && msg->hwnd != m_hWnd)
        SendMessage(WM_KEYDOWN, msg->wParam, msg->lParam);
    // The platform delivers F10 as a system key, which would never reach
    // the key handler and would put the window into menu mode instead.
    if ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) && msg->wParam == VK_F10) {
        if (msg->message == WM_SYSKEYDOWN)
            SendMessage(WM_KEYDOWN, VK_F10, msg->lParam);
        return TRUE;
    }
    return ::IsDialogMessageW(m_hWnd, msg);
}

// ---- layout

void CMainDlg::OnSize(UINT, WTL::CSize size)
{
    Layout(size.cx, size.cy);
}

void CMainDlg::LayoutToClient()
{
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
}

void CMainDlg::Layout(int cx, int cy)
{
    const Shell::MainWindowLayout layout = Shell::ComputeMainWindowLayout(cx, cy, toolBarVisible, tradeWindowShown);
    MovePlaceholder(IDC_MAIN_TITLEBAR_PLACE, layout.titleBar);
    if (layout.toolBar)
        MovePlaceholder(IDC_MAIN_TOOLBAR_PLACE, *layout.toolBar);
    windowStack.area = {layout.pageStack.left, layout.pageStack.top, layout.pageStack.right, layout.pageStack.bottom};
    windowStack.Relayout();
    MovePlaceholder(IDC_MAIN_TRADE_PLACE, layout.tradeWindow);
    MovePlaceholder(IDC_MAIN_STATUSBAR_PLACE, layout.statusBar);
    RelayoutChildren();
}

void CMainDlg::MovePlaceholder(int id, const Shell::LayoutRect& rect)
{
    ::MoveWindow(PlaceholderOf(id), rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
}

// The tool bar itself is hidden with its strip, so that it does not show
// through an empty page area.
void CMainDlg::ShowToolBar(bool show)
{
    toolBarVisible = show;
    if (toolBar.m_hWnd)
        toolBar.ShowWindow(show ? SW_SHOW : SW_HIDE);
    LayoutToClient();
}

void CMainDlg::ShowTradeWindow(bool show)
{
    // Locked, only the lock panel's login gives the web service client a
    // session again: the window comes back with its lock, nothing copied
    // back, nothing refreshed.
    if (show && tradeDialog.IsLocked()) {
        tradeWindowShown = true;
        if (tradeDialog.m_hWnd)
            tradeDialog.ShowWindow(SW_SHOW);
        LayoutToClient();
        return;
    }
    const bool sessionHeld = show && EnsureLogin();
    if (!m_hWnd)
        return;  // closed while the login dialog ran
    if (sessionHeld) {
        Model* model = Model::Instance();
        RestoreSession(model->oauthToken, model->refreshToken);
        tradeDialog.RefreshCurrentPanel();
        tradeDialog.LoadAccountList();
    }
    tradeWindowShown = Shell::TradeWindowFlagAfterShow(tradeWindowShown, show, sessionHeld);
    if (tradeDialog.m_hWnd)
        tradeDialog.ShowWindow(tradeWindowShown ? SW_SHOW : SW_HIDE);
    LayoutToClient();
}

void CMainDlg::EnableCommodityButtons(bool enable)
{
    if (toolBar.m_hWnd)
        toolBar.EnableCommodityButtons(enable);
}

// ---- session

bool CMainDlg::EnsureLogin()
{
    // Locked, only the lock panel's login gives the web service client a
    // session: whatever needs one (the mall button, a quick order) brings
    // the lock up instead and goes no further.
    if (tradeDialog.IsLocked()) {
        ShowTradeWindow(true);
        return false;
    }
    const Model* model = Model::Instance();
    if (model && !model->oauthToken.empty())
        return true;
    return RunLoginDialog() == Dialogs::CLoginDlg::kLoggedIn;
}

void CMainDlg::RestoreSession(const std::wstring& oauthToken, const std::wstring& refreshToken)
{
    if (Networking::RestApi* api = Networking::RestApi::Instance())
        api->RestoreSession(oauthToken, refreshToken);
}

void CMainDlg::FollowRenewedSessions()
{
    if (Networking::RestApi* api = Networking::RestApi::Instance())
        api->SetSessionRenewedHandler([this] { TakeTheClientsSession(); });
}

// Otherwise the next showing of the trade window would bring the ended
// session back into the client.
void CMainDlg::TakeTheClientsSession()
{
    Model* model = Model::Instance();
    const Networking::RestApi* api = Networking::RestApi::Instance();
    if (!model || !api)
        return;
    model->oauthToken = api->oauthToken;
    model->refreshToken = api->refreshToken;
}

bool CMainDlg::HasWebSession()
{
    return Networking::RestApi::SessionInstance() != nullptr;
}

// The mall opens logged in as the account that asked: a token that comes
// after a lock or another login belongs to a session the client has given
// up, and is dropped. A click held for a login goes with the session that
// login left, and its token is that session's.
int CMainDlg::RequestMallToken(MallTokenCallback callback)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (!api)
        return 0;
    return api->GetMallToken(
        [api, callback = std::move(callback)](int code, const std::wstring& message, const std::wstring& token) {
            if (api->ReplyIsOfTheSessionHeld() && callback)
                callback(code, message, token);
        });
}

int CMainDlg::RequestNotices(NoticesCallback callback)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    return api ? api->GetNotices(std::move(callback)) : 0;
}

int64_t CMainDlg::ServerTimeSeconds()
{
    const Model* model = Model::Instance();
    return model ? model->GetServerTime() : 0;
}

// ---- version check

void CMainDlg::OnVersionInfo(const std::wstring& url, const std::wstring& minVersion,
                             const std::wstring& latestVersion)
{
    const Utils::CAppProfile* profile = Utils::CAppProfile::Instance();
    const std::wstring running = profile ? profile->productVersion : std::wstring();
    switch (Shell::DecideUpgrade(running, minVersion, latestVersion)) {
    case Shell::UpgradeOffer::Forced:
        PromptUpgrade(url, true);
        break;
    case Shell::UpgradeOffer::Optional:
        PromptUpgrade(url, false);
        break;
    case Shell::UpgradeOffer::None:
        break;
    }
}

// An accepted upgrade that started the installer, and every forced one,
// close the program through the title bar's close command.
void CMainDlg::PromptUpgrade(const std::wstring& url, bool forced)
{
    if (!m_hWnd)
        return;
    KillTimer(ID_TIMER_VERSION_CHECK);
    DropOwedVersionLine();
    const UINT type = (forced ? MB_OK : MB_YESNO) | MB_ICONINFORMATION | MB_SYSTEMMODAL;
    const int answer =
        ATL::RunMessageBox(m_hWnd, forced ? kForcedUpgradeText : kOptionalUpgradeText, kUpgradeCaption, type);
    if (answer == IDOK || answer == IDYES) {
        Dialogs::CUpgradeDlg upgrade(url);
        if (upgrade.DoModal(::GetActiveWindow()) == Dialogs::CUpgradeDlg::kStarted)
            PostCloseCommand();
    }
    if (forced)
        PostCloseCommand();
}

void CMainDlg::PostCloseCommand()
{
    if (titleBar.m_hWnd)
        titleBar.PostMessage(WM_COMMAND, MAKEWPARAM(IDC_TITLEBAR_CLOSE, BN_CLICKED), 0);
}

// ---- keys, hit testing, timers, background

void CMainDlg::OnKeyDown(UINT vk, UINT repeat, UINT flags)
{
    if (vk == VK_F10) {
        if (HasChartWindow())
            SwitchChartPage(Views::Bars::ChartPage::Text);
        else if (HasQuotesBoard())
            OpenSelectedCommodity(Views::Bars::ChartPage::Text);
        return;
    }
    if (windowStack.GetCount() != 0)
        windowStack.pages.back()->OnKeyDown(vk, repeat, flags);
}

LRESULT CMainDlg::OnNcHitTest(WTL::CPoint point)
{
    switch (Shell::ClassifyHit(point.x, point.y, ScreenRectOf(titleBar.m_hWnd), ScreenRectOf(statusBar.m_hWnd))) {
    case Shell::HitZone::Caption:
        return HTCAPTION;
    case Shell::HitZone::GrowBox:
        return HTGROWBOX;
    case Shell::HitZone::Client:
        break;
    }
    return HTCLIENT;
}

Shell::LayoutRect CMainDlg::ScreenRectOf(HWND window) const
{
    RECT rect{};
    if (window)
        ::GetWindowRect(window, &rect);
    return ToLayoutRect(rect);
}

void CMainDlg::OnTimer(UINT_PTR id)
{
    if (id == ID_TIMER_VERSION_CHECK) {
        RequestClientVersion();
        SendVersionLine();
    } else if (id == Controllers::ID_TIMER_QUOTE_RECONNECT) {
        OnReconnectTimer();
    }
    // ID_TIMER_QUOTE_PUMP only makes the filter poll.
}

BOOL CMainDlg::OnEraseBkgnd(HDC dc)
{
    RECT client{};
    GetClientRect(&client);
    HBRUSH brush = ::CreateSolidBrush(kBackground);
    ::FillRect(dc, &client, brush);
    ::DeleteObject(brush);
    return TRUE;
}

// Nothing in the program sends this command.
void CMainDlg::OnAppAbout(UINT, int, HWND)
{
    CAboutDlg about;
    about.DoModal(::GetActiveWindow());
}

// Enter and Esc never close the main window.
void CMainDlg::OnEnterOrEscape(UINT, int, HWND) {}

// ---- pages

void CMainDlg::PopAndDeleteTopPage()
{
    delete windowStack.Pop();
}

// ---- the quotes board and the chart window's page

void CMainDlg::SwitchChartPage(Views::Bars::ChartPage page)
{
    if (chartWindow)
        chartWindow->SwitchMode(static_cast<int>(page));
}

void CMainDlg::RepaintChartWindow()
{
    if (chartWindow)
        chartWindow->InvalidateWindow();
}

void CMainDlg::SelectHomeCategory()
{
    if (quotesBoard)
        quotesBoard->SelectHomeCategory();
}

void CMainDlg::ShowCustomCategory()
{
    if (quotesBoard)
        quotesBoard->ShowCustomCategory();
}

void CMainDlg::OpenSelectedCommodity(Views::Bars::ChartPage page)
{
    if (quotesBoard)
        quotesBoard->OpenSelectedCommodity(static_cast<int>(page));
}

void CMainDlg::RepaintQuotesBoard()
{
    if (quotesBoard && quotesBoard->grid.m_hWnd)
        quotesBoard->grid.Invalidate(FALSE);
}

Views::ChartWindowPage* CMainDlg::CreateChartWindow(HWND parent)
{
    Model* model = Model::Instance();
    if (!model)
        return nullptr;
    // The window writes itself into chartWindow while it exists.
    auto* page = new Views::CCommidityRootDlg(*model, &chartWindow);
    page->quickOrders = this;
    if (!page->Create(parent)) {
        delete page;
        return nullptr;
    }
    return page;
}

void CMainDlg::OnQuotesBoardGone(Views::CClientRootDlg* board)
{
    if (quotesBoard == board)
        quotesBoard = nullptr;
}

// ---- what the controller part asks

void CMainDlg::SetTurnover(uint64_t volume, double amountInTenThousands)
{
    if (statusBar.m_hWnd)
        statusBar.SetTurnover(volume, amountInTenThousands);
}

void CMainDlg::EnableBackButton()
{
    if (toolBar.m_hWnd)
        toolBar.EnableBackButton(true);
}

void CMainDlg::ShowOwnerlessNotice(const std::wstring& text, const std::wstring& caption)
{
    ATL::RunMessageBox(nullptr, text.c_str(), caption.c_str(), MB_OK);
}

bool CMainDlg::AskYesNo(const std::wstring& text, const std::wstring& caption)
{
    return ATL::RunMessageBox(m_hWnd, text.c_str(), caption.c_str(), MB_YESNO) == IDYES;
}

// ---- closing

void CMainDlg::DisconnectQuoteServer()
{
    if (Model* model = Model::Instance())
        model->DisconnectQuoteServer();
}

void CMainDlg::CloseDialog(int exitCode)
{
    // A quick order dialog runs inside a call of the chart window (a
    // double-click in its panel, or the board's start): the dialog ends
    // first, and the window goes only once that run has returned.
    if (chartWindow && chartWindow->InQuickOrderRun()) {
        chartWindow->EndQuickOrderRun();
        PostMessage(WM_CLOSE_AFTER_MODAL_RUN, static_cast<WPARAM>(exitCode));
        return;
    }
    windowStack.Clear();
    if (m_hWnd)
        DestroyWindow();
    ::PostQuitMessage(exitCode);
}

LRESULT CMainDlg::OnCloseAfterModalRun(UINT, WPARAM exitCode, LPARAM)
{
    CloseDialog(static_cast<int>(exitCode));
    return 0;
}

// A close from the system (Alt+F4) leaves the quote connection as it is.
void CMainDlg::OnClose()
{
    CloseDialog(1);
}

void CMainDlg::OnDestroy()
{
    KillTimer(ID_TIMER_VERSION_CHECK);
    // Its reply must not reach a window that is gone.
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        api->CancelRequest(versionRequest_);
        api->SetSessionRenewedHandler(nullptr);
    }
    LeaveMessageLoop();
    if (Model* model = Model::Instance())
        model->Connection().SetWakeTarget(0, Controllers::WM_QUOTE_SOCKET);
}
