#include "trade/CTradeRootDlg.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/AppProfile.h"
#include "core/Logger.h"
#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "networking/RestApi.h"
#include "shell/signup/CSignUpDialog.h"
#include "trade/TradePanelFactories.h"
#include "trade/TradeTree.h"
#include "trade/TradeWindowRules.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/CComboBox.h"
#include "windowlayer/PopupMenus.h"

namespace Views::Trade {
namespace {

constexpr wchar_t kAccountIncompleteQuestion[] = L"您的开户资料尚未完善，是否完善资料？";
constexpr wchar_t kAccountIncompleteCaption[] = L"温馨提示";
constexpr wchar_t kSessionLostText[] =
    L"您的账户已在其他地方登录系统。若非您本人所为，请重新登录并修改密码，或联系客服。";
constexpr wchar_t kSessionLostCaption[] = L"注意";

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;
constexpr int kTreeImageSize = 20;
constexpr int kTreeImageCount = 11;
constexpr int kComboGap = 5;
constexpr int kLineMargin = 5;
constexpr int kPanelGap = 10;
constexpr int kLoggedIn = 1;
constexpr int kLogoutExitCode = 1;

// The controls that a lock hides and an unlock shows, in that order.
constexpr int kChromeControls[] = {
    IDC_TRADE_TREE,       IDC_TRADE_ACCOUNT_COMBO, IDC_TRADE_TITLE,     IDC_TRADE_LOCK,      IDC_TRADE_ACCOUNTS,
    IDC_TRADE_REFRESH,    IDC_TRADE_SYSTEM,        IDC_TRADE_CLOSE,     IDC_TRADE_MINIMIZE,  IDC_TRADE_MAXIMIZE,
    IDC_TRADE_SPLITTER,   IDC_TRADE_CAPTION_LINE,  IDC_TRADE_TREE_LINE, IDC_TRADE_WHITE_AREA, IDC_TRADE_TREE_LABEL,
};

int Width(const RECT& rect)
{
    return rect.right - rect.left;
}

int Height(const RECT& rect)
{
    return rect.bottom - rect.top;
}

}  // namespace

CTradeRootDlg::CTradeRootDlg(TradeWindowOwner* owner)
    : lockPanel(owner), lastReloadTime(pando::Utility::GetMilliseconds()), owner_(owner)
{
    RegisterTradePanels(*this);
}

CTradeRootDlg::~CTradeRootDlg()
{
    // The handler points at this object: it must not outlive it.
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (handlerRegistered_ && api) {
        api->SetSessionLostHandler(nullptr);
    }
    if (accountMenu)
        ::DestroyMenu(accountMenu);
    if (tree && ::IsWindow(tree))
        TreeView_SetImageList(tree, nullptr, TVSIL_NORMAL);
    if (treeImages_)
        ImageList_Destroy(treeImages_);
}

void CTradeRootDlg::SetOwner(TradeWindowOwner* owner)
{
    owner_ = owner;
    lockPanel.SetOwner(owner);
}

// ---- start-up

BOOL CTradeRootDlg::OnInitDialog(HWND, LPARAM)
{
    if (DoDataExchange(FALSE))
        SubclassCaptionButtons();
    SetButtonImages();
    SetCtlColor(IDC_TRADE_TREE_LABEL, kBlack, kTradeWindowBackground);
    SetCtlColor(IDC_TRADE_WHITE_AREA, kWhite, Color(11), static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    KeepWhiteAreaBehindPanels();
    TreeView_SetBkColor(tree, kTradeWindowBackground);
    LoadAccountList();
    BuildTree();
    accountMenu = ::LoadMenuW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(IDR_ACCOUNTS_MENU));
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        api->SetSessionLostHandler([this] { OnSessionLost(); });
        handlerRegistered_ = true;
    }
    // The focus stays where it is: the window is created behind the login.
    return FALSE;
}

void CTradeRootDlg::SubclassCaptionButtons()
{
    struct Button {
        WTL::CBitmapButton* button;
        int id;
    };
    const Button buttons[] = {
        {&lockButton, IDC_TRADE_LOCK},       {&accountsButton, IDC_TRADE_ACCOUNTS},
        {&refreshButton, IDC_TRADE_REFRESH}, {&systemButton, IDC_TRADE_SYSTEM},
        {&closeButton, IDC_TRADE_CLOSE},     {&minimizeButton, IDC_TRADE_MINIMIZE},
        {&maximizeButton, IDC_TRADE_MAXIMIZE},
    };
    for (const Button& entry : buttons)
        entry.button->SubclassWindow(GetDlgItem(entry.id));
}

void CTradeRootDlg::SetButtonImages()
{
    struct Skin {
        WTL::CBitmapButton* button;
        UINT bitmap;
        int cx;
        int cy;
    };
    const Skin skins[] = {
        {&lockButton, IDB_TRADE_LOCK, 80, 40},     {&systemButton, IDB_TRADE_SYSTEM, 80, 40},
        {&refreshButton, IDB_TRADE_REFRESH, 80, 40}, {&accountsButton, IDB_TRADE_ACCOUNTS, 80, 40},
        {&maximizeButton, IDB_TRADE_MAXIMIZE, 40, 40}, {&closeButton, IDB_TRADE_CLOSE, 40, 40},
        {&minimizeButton, IDB_TRADE_MINIMIZE, 40, 40},
    };
    for (const Skin& skin : skins) {
        if (skin.button->m_hWnd)
            Utils::SkinBitmapButton(*skin.button, nullptr, skin.bitmap, skin.cx, skin.cy);
    }
}

void CTradeRootDlg::BuildTree()
{
    HBITMAP bitmap = static_cast<HBITMAP>(::LoadImageW(ATL::GetResourceInstance(),
                                                       MAKEINTRESOURCEW(IDB_TRADE_TREE_ICONS), IMAGE_BITMAP, 0, 0,
                                                       LR_DEFAULTCOLOR));
    treeImages_ = ImageList_Create(kTreeImageSize, kTreeImageSize, ILC_COLORDDB, kTreeImageCount, 0);
    if (treeImages_ && bitmap)
        ImageList_Add(treeImages_, bitmap, nullptr);
    TreeView_SetImageList(tree, treeImages_, TVSIL_NORMAL);
    if (bitmap)
        ::DeleteObject(bitmap);

    std::vector<HTREEITEM> inserted;
    for (const TradeTreeItem& item : TradeTreeItems()) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = item.parent == kRootItem ? TVI_ROOT : inserted[static_cast<std::size_t>(item.parent)];
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.pszText = const_cast<wchar_t*>(item.text);
        insert.item.iImage = item.image;
        insert.item.iSelectedImage = item.selectedImage;
        HTREEITEM handle = reinterpret_cast<HTREEITEM>(
            ::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
        inserted.push_back(handle);
        if (item.panel != kNoPanel)
            treeItemIds[handle] = item.panel;
        if (item.parent == kRootItem)
            topNodes.push_back(handle);
    }
    SelectTreeItem(inserted[static_cast<std::size_t>(StartupTreeItem())]);
}

// ---- the tree

HTREEITEM CTradeRootDlg::FindTreeItem(const wchar_t* text) const
{
    std::vector<HTREEITEM> pending(topNodes.rbegin(), topNodes.rend());
    while (!pending.empty()) {
        HTREEITEM item = pending.back();
        pending.pop_back();
        wchar_t buffer[64] = {};
        TVITEMW query{};
        query.mask = TVIF_TEXT;
        query.hItem = item;
        query.pszText = buffer;
        query.cchTextMax = static_cast<int>(std::size(buffer));
        if (::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)) && std::wstring(buffer) == text)
            return item;
        std::vector<HTREEITEM> children;
        for (HTREEITEM child = TreeView_GetChild(tree, item); child; child = TreeView_GetNextSibling(tree, child))
            children.push_back(child);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return nullptr;
}

void CTradeRootDlg::SelectTreeItem(HTREEITEM item)
{
    TreeView_Select(tree, item, TVGN_CARET);
}

LRESULT CTradeRootDlg::OnTreeSelChanged(LPNMHDR)
{
    HTREEITEM item = TreeView_GetSelection(tree);
    if (!item)
        return 0;
    if (!TreeView_GetParent(tree, item)) {
        for (HTREEITEM node : topNodes)
            TreeView_Expand(tree, node, node == item ? TVE_EXPAND : TVE_COLLAPSE);
    }
    const auto found = treeItemIds.find(item);
    if (found != treeItemIds.end())
        SwitchPanel(found->second);
    return 0;
}

// ---- the panel registry

bool CTradeRootDlg::RegisterPanelFactory(TradePanelId id, PanelFactory factory)
{
    if (!FindTradePanel(id))
        return false;
    factories_[id] = std::move(factory);
    return true;
}

CTradePanelBase* CTradeRootDlg::GetPanel(TradePanelId id)
{
    const auto cached = panelCache.find(id);
    if (cached != panelCache.end() && cached->second)
        return cached->second.get();
    const auto factory = factories_.find(id);
    if (!FindTradePanel(id) || factory == factories_.end() || !factory->second || !m_hWnd)
        return nullptr;
    std::unique_ptr<CTradePanelBase> panel = factory->second(*this, id);
    if (!panel) {
        g_logger.Write("The trade panel " + std::to_string(id) + " could not be created");
        return nullptr;
    }
    CTradePanelBase* made = panel.get();
    panelCache[id] = std::move(panel);
    KeepWhiteAreaBehindPanels();
    return made;
}

// The white area lies behind the caption row and the panels. A new child
// window comes last in the z-order, below the white area, which would then
// paint over it: the area goes back to the bottom after each new panel.
void CTradeRootDlg::KeepWhiteAreaBehindPanels()
{
    ::SetWindowPos(GetDlgItem(IDC_TRADE_WHITE_AREA), HWND_BOTTOM, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool CTradeRootDlg::AccountDataComplete()
{
    const Networking::RestApi* api = Networking::RestApi::Instance();
    return !api || api->kanpeki;
}

void CTradeRootDlg::SwitchPanel(TradePanelId id)
{
    if (currentPanel) {
        currentPanel->Show(SW_HIDE);
        currentPanel = nullptr;
    }
    if (NeedsCompleteAccountData(id) && !AccountDataComplete()) {
        if (ATL::RunMessageBox(m_hWnd, kAccountIncompleteQuestion, kAccountIncompleteCaption, MB_YESNO) != IDYES)
            return;
        Dialogs::CSignUpDialog completion(*Networking::RestApi::Instance());
        // A session-lost reply delivered by the dialog's pump locks the
        // window: the panel stays away until the unlock.
        if (completion.DoModal(::GetActiveWindow()) != kLoggedIn || locked)
            return;
    }
    const auto cached = panelCache.find(id);
    const bool made = cached == panelCache.end() || !cached->second;
    currentPanel = GetPanel(id);
    if (!currentPanel)
        return;
    if (id == kPanelFundFlow)
        currentPanel->Refresh();
    ShowTitleOf(*currentPanel);
    // The panel shown before owed nothing more: this one asks now.
    reloadWanted_ = false;
    reloadCurrentWhenShown_ = false;
    // Each query once per showing: a panel just made asked as it was made.
    if (reloadWhenShown_.erase(id) != 0)
        currentPanel->OnAccountChanged();
    else if (!(made && currentPanel->LoadsWhenCreated()))
        currentPanel->Refresh();
    ShowCurrentPanel();
    RECT client{};
    GetClientRect(&client);
    Layout(client.right, client.bottom);
}

void CTradeRootDlg::ShowTitleOf(CTradePanelBase& panel)
{
    COLORREF colour = 0;
    panel.GetTitle(title, colour);
    SetCtlColor(IDC_TRADE_TITLE, colour, kWhite, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    DoDataExchange(FALSE);
    ::InvalidateRect(GetDlgItem(IDC_TRADE_TITLE), nullptr, TRUE);
}

void CTradeRootDlg::OnQuoteUpdated()
{
    if (currentPanel)
        currentPanel->OnQuoteUpdated();
}

void CTradeRootDlg::RefreshCurrentPanel()
{
    if (currentPanel && !CurrentPanelOwesAWholeAsk())
        currentPanel->Refresh();
}

// ---- the caption row

void CTradeRootDlg::OnRefreshButton(UINT, int, HWND)
{
    if (!currentPanel)
        return;
    const int64_t now = pando::Utility::GetMilliseconds();
    if (!ReloadAllowed(now, lastReloadTime))
        return;
    AskAllOfTheCurrentPanel(WholeAsk::kReload);
    lastReloadTime = now;
}

void CTradeRootDlg::LoadAccountList()
{
    accounts.clear();
    if (const Utils::CAppProfile* profile = Utils::CAppProfile::Instance())
        profile->ReadLines("accounts.dat", accounts);
    ::SendMessageW(accountCombo, CB_RESETCONTENT, 0, 0);
    for (const std::wstring& account : AccountsOfLines(accounts))
        WTL::CComboBox(accountCombo).AddString(account.c_str());
    ShowAccountInCombo(SessionAccount());
}

// The model holds the account of the session's login, also after an unlock
// with another account; the owner's is that of the last login dialog.
std::wstring CTradeRootDlg::SessionAccount()
{
    if (const Core::MarketDataModel* model = MarketModel(); model && !model->loginAccount.empty())
        return model->loginAccount;
    return owner_ ? owner_->LoginAccount() : std::wstring();
}

void CTradeRootDlg::ShowAccountInCombo(const std::wstring& loginAccount)
{
    const Networking::RestApi* api = Networking::RestApi::Instance();
    const std::wstring text = api ? AccountComboText(api->bussinessAccount, api->realName, loginAccount) : loginAccount;
    ATL::CWindow(accountCombo).SetWindowText(text.c_str());
}

void CTradeRootDlg::OnAccountMenu(UINT, int, HWND)
{
    HMENU popup = accountMenu ? ::GetSubMenu(accountMenu, 0) : nullptr;
    if (!popup)
        return;
    RECT button{};
    ::GetWindowRect(GetDlgItem(IDC_TRADE_ACCOUNTS), &button);
    POINT point{button.left, button.bottom};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (::GetMonitorInfoW(::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &monitor)) {
        point.x = std::max(point.x, monitor.rcWork.left);
        point.x = std::min(point.x, monitor.rcWork.right - 1);
    }
    const UINT command = ATL::RunPopupMenu(popup, 0, point, m_hWnd);
    if (command)
        SendMessage(WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void CTradeRootDlg::OnLoginOtherAccount(UINT, int, HWND)
{
    if (owner_ && owner_->RunLoginDialog() == kLoggedIn) {
        OnAccountChanged(owner_->LoginAccount());
        return;
    }
    ReloadAfterTheLoginsOut();
}

// A login given up with its reply still out has been taken by the exchange,
// which ended the session held: a reload sent now would carry that ended
// session and be answered "logged in elsewhere". It goes once the reply has
// been handled, with the session that login renewed, and only then: once a
// lock or another login has replaced the session, the unlock or the account
// change asks what the panel needs. It goes after the session-lost alarms
// (a lock ends the session it would ask with) and before the queries the
// panel owes are asked again, and settles them. One waits at a time, and
// none is needed once the panel shown asked everything meanwhile ("刷新" or
// a panel switch, held for that login and sent at its reply). A window
// locked already holds no session to reload with: the same-account unlock
// reloads instead.
void CTradeRootDlg::ReloadAfterTheLoginsOut()
{
    // Locked, the lock took the session: the reload is the unlock's.
    if (locked) {
        reloadAtTheUnlock_ = true;
        return;
    }
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr) {
        AskAllOfTheCurrentPanel(WholeAsk::kReload);
        return;
    }
    // Without a session there is nothing to reload with, and an empty one
    // would pass for the session held by any lock to come.
    if (api->oauthToken.empty())
        return;
    reloadWanted_ = true;
    if (reloadWaiting_)
        return;
    reloadWaiting_ = true;
    api->AfterLoginsAnswered(
        [this, api, alive = std::weak_ptr<bool>(alive_), session = api->oauthToken] {
            if (alive.expired())
                return;
            reloadWaiting_ = false;
            const bool sameSession = api->oauthToken == session || api->HoldsASessionRenewedFrom(session);
            if (std::exchange(reloadWanted_, false) && sameSession && !locked)
                AskAllOfTheCurrentPanel(WholeAsk::kReload);
        },
        Networking::RestApi::AfterLogins::kReload);
}

void CTradeRootDlg::AskAllOfTheCurrentPanel(WholeAsk ask)
{
    reloadWanted_ = false;
    if (!currentPanel)
        return;
    if (!WindowShown()) {
        if (ask == WholeAsk::kReload)
            reloadCurrentWhenShown_ = true;
        else if (const TradePanelId* id = CurrentPanelId())
            reloadWhenShown_.insert(*id);
        return;
    }
    if (ask == WholeAsk::kReload)
        currentPanel->Reload();
    else
        currentPanel->OnAccountChanged();
}

void CTradeRootDlg::PayWhatTheCurrentPanelOwes(bool debts)
{
    if (!currentPanel || locked || !WindowShown())
        return;
    const TradePanelId* id = CurrentPanelId();
    if (id != nullptr && reloadWhenShown_.erase(*id) != 0) {
        reloadCurrentWhenShown_ = false;
        currentPanel->OnAccountChanged();
    } else if (std::exchange(reloadCurrentWhenShown_, false)) {
        currentPanel->Reload();
    }
    if (debts && currentPanel && !locked)
        currentPanel->AskOwed();
}

bool CTradeRootDlg::WindowShown() const
{
    return m_hWnd != nullptr && (GetStyle() & WS_VISIBLE) != 0;
}

bool CTradeRootDlg::CurrentPanelOwesAWholeAsk() const
{
    const TradePanelId* id = CurrentPanelId();
    return reloadCurrentWhenShown_ || (id != nullptr && reloadWhenShown_.count(*id) != 0);
}

const TradePanelId* CTradeRootDlg::CurrentPanelId() const
{
    for (const auto& [id, panel] : panelCache) {
        if (panel && panel.get() == currentPanel)
            return &id;
    }
    return nullptr;
}

void CTradeRootDlg::OnAccountChanged(const std::wstring& account)
{
    reloadAtTheUnlock_ = false;
    ShowAccountInCombo(account);
    for (const auto& [id, panel] : panelCache) {
        if (panel)
            panel->LeaveAccount();
        if (panel && panel.get() != currentPanel)
            reloadWhenShown_.insert(id);
    }
    reloadCurrentWhenShown_ = false;
    // The windows outside the panels (the quick order dialogs) too.
    PanelRequests::CancelQueriesEverywhere();
    // A session-lost reply that a login dialog's pump delivered has locked
    // the window meanwhile: this login ends that lock, as the lock panel's
    // would, rather than leave its session behind the lock. The panels were
    // cleared first: the previous account's figures never show again.
    if (locked) {
        // A lock that came after the login stored its session took that
        // session too: the window stays locked, and the unlock carries the
        // change out, whichever account it brings.
        if (Networking::RestApi::SessionInstance() == nullptr) {
            lockedAccount_.clear();
            return;
        }
        // Asked while still hidden, as a panel switch asks: showing it then
        // asks only what a panel asks whenever it is shown, nothing twice.
        AskAllOfTheCurrentPanel(WholeAsk::kAccountChange);
        EndLock();
        return;
    }
    AskAllOfTheCurrentPanel(WholeAsk::kAccountChange);
}

void CTradeRootDlg::OnLogoutAccount(UINT, int, HWND)
{
    if (!owner_)
        return;
    owner_->DisconnectQuoteServer();
    owner_->CloseDialog(kLogoutExitCode);
}

void CTradeRootDlg::OnHide(UINT, int, HWND)
{
    if (owner_)
        owner_->ShowTradeWindow(false);
}

// What the panel shown owes stays owed while it cannot ask (the window
// hidden, a refresh made just before it is shown included): it is paid
// here, once the window is visible. Locked, the panel waits for the unlock.
LRESULT CTradeRootDlg::OnWindowPosChanged(UINT, WPARAM, LPARAM lParam, BOOL& handled)
{
    handled = FALSE;
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (position != nullptr && (position->flags & SWP_SHOWWINDOW) != 0)
        PayWhatTheCurrentPanelOwes(true);
    return 0;
}

// ---- layout

RECT CTradeRootDlg::ClientRectOf(int id) const
{
    RECT rect{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, id), &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CTradeRootDlg::MoveControl(int id, const RECT& rect)
{
    ::MoveWindow(GetDlgItem(id), rect.left, rect.top, Width(rect), Height(rect), TRUE);
}

void CTradeRootDlg::Layout(int cx, int cy)
{
    if (!tree)
        return;
    for (int id : {IDC_TRADE_TREE, IDC_TRADE_SPLITTER}) {
        RECT rect = ClientRectOf(id);
        rect.bottom = cy;
        MoveControl(id, rect);
    }
    const RECT splitter = ClientRectOf(IDC_TRADE_SPLITTER);
    RECT line = ClientRectOf(IDC_TRADE_CAPTION_LINE);
    line = {splitter.right + kLineMargin, line.top, cx - kLineMargin, line.bottom};
    MoveControl(IDC_TRADE_CAPTION_LINE, line);
    MoveControl(IDC_TRADE_WHITE_AREA, RECT{splitter.right, 0, cx, cy});
    if (currentPanel)
        currentPanel->MoveWindow(RECT{splitter.right + kPanelGap, line.bottom, cx, cy});

    // The caption row, right to left, each control keeping its top and size.
    int right = cx;
    auto place = [this, &right](int id, int gap) {
        RECT rect = ClientRectOf(id);
        const int width = Width(rect);
        right -= gap;
        MoveControl(id, RECT{right - width, rect.top, right, rect.bottom});
        right -= width;
    };
    place(IDC_TRADE_CLOSE, 0);
    place(IDC_TRADE_MAXIMIZE, 0);
    place(IDC_TRADE_MINIMIZE, 0);
    place(IDC_TRADE_ACCOUNT_COMBO, kComboGap);
    place(IDC_TRADE_ACCOUNTS, kComboGap);
    ::ShowWindow(GetDlgItem(IDC_TRADE_SYSTEM), SW_HIDE);
    place(IDC_TRADE_REFRESH, 0);
    place(IDC_TRADE_LOCK, 0);

    // Its own visibility: the trade window itself may be hidden while sized.
    if (lockPanel.m_hWnd && (::GetWindowLongW(lockPanel.m_hWnd, GWL_STYLE) & WS_VISIBLE))
        CentreLockPanel();
}

// ---- lock and session loss

void CTradeRootDlg::ShowChrome(int showCommand)
{
    for (int id : kChromeControls) {
        // "系统" has no command: it stays hidden after an unlock too.
        if (id == IDC_TRADE_SYSTEM && showCommand == SW_SHOW)
            continue;
        ::ShowWindow(GetDlgItem(id), showCommand);
    }
}

void CTradeRootDlg::Lock()
{
    ShowChrome(SW_HIDE);
    if (currentPanel)
        currentPanel->Show(SW_HIDE);
    if (!lockPanel.m_hWnd) {
        if (lockPanel.Create(m_hWnd)) {
            lockPanel.ShowWindow(SW_SHOW);
            lockPanel.UpdateWindow();
        } else {
            g_logger.Write("The lock panel could not be created");
        }
    }
    if (Networking::RestApi* api = Networking::RestApi::Instance())
        api->ClearSession();
    // The windows' copy too: only the unlock's login gives a session again.
    if (Core::MarketDataModel* model = MarketModel()) {
        model->oauthToken.clear();
        model->refreshToken.clear();
    }
    if (!locked)
        lockedAccount_ = SessionAccount();
    locked = true;
    if (!lockPanel.m_hWnd)
        return;
    CentreLockPanel();
    lockPanel.Activate([this](unsigned int) { RestoreAfterUnlock(); });
}

void CTradeRootDlg::CentreLockPanel()
{
    RECT client{};
    GetClientRect(&client);
    RECT panel{};
    ::GetWindowRect(lockPanel.m_hWnd, &panel);
    const int width = Width(panel);
    const int height = Height(panel);
    ::SetWindowPos(lockPanel.m_hWnd, HWND_TOP, (client.right - width) / 2, (client.bottom - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOACTIVATE);
}

// The same account finds everything as it was, and what the panels could
// not ask for meanwhile is asked now; another account must not see the
// locked account's figures.
void CTradeRootDlg::RestoreAfterUnlock()
{
    if (UnlockedAnotherAccount()) {
        OnAccountChanged(SessionAccount());
        return;
    }
    EndLock();
    // Its asks settle what the panel owes, asked below otherwise.
    if (std::exchange(reloadAtTheUnlock_, false))
        AskAllOfTheCurrentPanel(WholeAsk::kReload);
    for (const auto& [id, panel] : panelCache) {
        if (panel)
            panel->SessionRestored();
    }
    // What the windows outside the panels (the quick order dialogs) owe.
    PanelRequests::AskOwedEverywhere();
}

// The unlock's login judged the account as it stored the session (its
// phone number and its trading account name the same one); an account
// change that the lock interrupted is carried out whatever it judged.
bool CTradeRootDlg::UnlockedAnotherAccount() const
{
    const Networking::RestApi* api = Networking::RestApi::Instance();
    return lockedAccount_.empty() || !api || api->signedInAnotherAccount;
}

void CTradeRootDlg::EndLock()
{
    locked = false;
    if (lockPanel.m_hWnd)
        lockPanel.ShowWindow(SW_HIDE);
    ShowChrome(SW_SHOW);
    ShowCurrentPanel();
    // A window shown while locked: the panel shown asks now what it could
    // not while the window was hidden. Its debts are the unlock's to ask.
    PayWhatTheCurrentPanelOwes(false);
}

// Showing a panel may run a dialog ("完善资料" asks to complete the account
// data) whose pump delivers a session-lost reply: the lock panel then
// stands alone, with nothing of the account beside it.
void CTradeRootDlg::ShowCurrentPanel()
{
    if (!currentPanel)
        return;
    currentPanel->Show(SW_SHOW);
    if (locked && currentPanel)
        currentPanel->Show(SW_HIDE);
}

// The window is locked once: a later answer of the session already lost
// (several queries were out) leaves the lock as the user has it, the
// password being typed included.
void CTradeRootDlg::OnSessionLost()
{
    if (locked)
        return;
    Lock();
    ATL::RunMessageBox(m_hWnd, kSessionLostText, kSessionLostCaption, MB_OK);
}

}  // namespace Views::Trade
