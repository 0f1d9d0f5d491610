// Views::Trade::CTradeRootDlg: the trade window, a child dialog in the main
// window's lower part. A tree of trading functions on the left, the panel
// of the selected function on the right, and a caption row: lock, refresh,
// the account menu and combo, and hide buttons.
//
// Panels come from GetPanel: the panel table (TradePanelTable.h) says which
// ids exist, and a factory registered per id builds the panel the first
// time its id is asked for; the panel is then kept for the window's life.
// An id without a factory (a panel not built yet) shows nothing.
//
// Locking (the caption's "锁定", or the web service reporting the session
// taken over) hides the tree, the caption row and the panel, forgets the web
// service client's session and shows the lock panel; a login there brings
// everything back as it was. Nothing else gives the client a session while
// the window is locked (IsLocked), and the panels send nothing that needs
// one meanwhile (SessionGate): an unlock with the same account has each
// cached panel ask what it could not, or what was answered with a
// session-lost code (CTradePanelBase::SessionRestored).
//
// Another account's session ("登录其他账号", or an unlock with another
// account) takes one path, OnAccountChanged: the combo names the new
// account, every cached panel withdraws the previous account's queries and
// shows what it showed before its first reply (CTradePanelBase::
// LeaveAccount), all before any panel is shown again; then the panel shown
// asks for everything again (once the window is shown, when it is hidden),
// and every other cached panel does so when it is next shown.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "trade/CTradeLockPanel.h"
#include "trade/CTradePanelBase.h"
#include "trade/TradePanelTable.h"
#include "trade/TradeWindowIds.h"
#include "trade/TradeWindowOwner.h"
#include "trade/panels/OrderPanelOwner.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kTradeWindowBackground = 0xF9F8F5;

class CTradeRootDlg : public ATL::CDialogImpl<CTradeRootDlg>,
                      public WTL::CWinDataExchange<CTradeRootDlg>,
                      public Utils::CComponentDialog<CTradeRootDlg, kTradeWindowBackground>,
                      public Utils::CColorTable,
                      public OrderPanelOwner {
public:
    enum { IDD = IDD_TRADE_ROOT };

    // Builds the panel of an id as a child of the trade window; null when
    // its window could not be created.
    using PanelFactory = std::function<std::unique_ptr<CTradePanelBase>(CTradeRootDlg& window, TradePanelId id)>;

    explicit CTradeRootDlg(TradeWindowOwner* owner = nullptr);
    ~CTradeRootDlg() override;

    HWND tree = nullptr;
    // The panel shown; null until one was shown, and after a refused
    // account-data question. It stays set while the window is locked.
    CTradePanelBase* currentPanel = nullptr;
    std::map<HTREEITEM, TradePanelId> treeItemIds;
    std::map<TradePanelId, std::unique_ptr<CTradePanelBase>> panelCache;
    CStringW title;
    std::vector<std::wstring> accounts;
    std::vector<HTREEITEM> topNodes;
    HWND accountCombo = nullptr;
    WTL::CBitmapButton lockButton;
    WTL::CBitmapButton accountsButton;
    WTL::CBitmapButton refreshButton;
    WTL::CBitmapButton systemButton;
    WTL::CBitmapButton closeButton;
    WTL::CBitmapButton minimizeButton;
    WTL::CBitmapButton maximizeButton;
    CTradeLockPanel lockPanel;
    HMENU accountMenu = nullptr;
    int64_t lastReloadTime;
    bool locked = false;

    TradeWindowOwner* Owner() const { return owner_; }

    // OrderPanelOwner: what the order panels ask of the main window.
    Core::MarketDataModel* MarketModel() override { return owner_ ? owner_->MarketData() : nullptr; }
    void ShowCommodity(const std::wstring& code) override
    {
        if (owner_)
            owner_->ShowCommodity(code);
    }
    void SetOwner(TradeWindowOwner* owner);

    // ---- the panel registry
    // The factory of an id of the panel table (replacing an earlier one);
    // ids outside the table are refused.
    bool RegisterPanelFactory(TradePanelId id, PanelFactory factory);
    // The cached panel of the id, built on first use; null for an id outside
    // the table, without a factory, or whose window could not be created.
    CTradePanelBase* GetPanel(TradePanelId id);
    // Hides the panel shown and shows the panel of the id (asking for
    // complete account data first where the panel needs them).
    void SwitchPanel(TradePanelId id);

    // ---- the tree
    // The first item with this text, or null.
    HTREEITEM FindTreeItem(const wchar_t* text) const;
    void SelectTreeItem(HTREEITEM item);

    // Re-reads the remembered accounts and sets the combo's text.
    void LoadAccountList();
    // The current commodity's quote, exchange information or order book
    // changed: the panel shown hears of it, shown, hidden or locked.
    void OnQuoteUpdated();
    // Refreshes the panel shown, before the window is shown: nothing when
    // the panel asks everything at that showing.
    void RefreshCurrentPanel();
    // The web service reports the session as used elsewhere.
    void OnSessionLost();
    void Lock();
    void RestoreAfterUnlock();
    bool IsLocked() const { return locked; }
    // The session now belongs to the account (as typed at its login).
    void OnAccountChanged(const std::wstring& account);
    void Layout(int cx, int cy);

    BEGIN_DDX_MAP(CTradeRootDlg)
        DDX_CONTROL_HANDLE(IDC_TRADE_TREE, tree)
        DDX_CONTROL_HANDLE(IDC_TRADE_ACCOUNT_COMBO, accountCombo)
        DDX_TEXT(IDC_TRADE_TITLE, title)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeRootDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        NOTIFY_HANDLER_EX(IDC_TRADE_TREE, TVN_SELCHANGEDW, OnTreeSelChanged)
        COMMAND_ID_HANDLER_EX(IDC_TRADE_CLOSE, OnHide)
        COMMAND_ID_HANDLER_EX(IDC_TRADE_MINIMIZE, OnHide)
        COMMAND_ID_HANDLER_EX(IDC_TRADE_LOCK, OnLockButton)
        COMMAND_ID_HANDLER_EX(IDC_TRADE_REFRESH, OnRefreshButton)
        COMMAND_ID_HANDLER_EX(IDC_TRADE_ACCOUNTS, OnAccountMenu)
        COMMAND_ID_HANDLER_EX(ID_ACCOUNTS_LOGIN_OTHER, OnLoginOtherAccount)
        COMMAND_ID_HANDLER_EX(ID_ACCOUNTS_LOGOUT, OnLogoutAccount)
        MESSAGE_HANDLER(WM_WINDOWPOSCHANGED, OnWindowPosChanged)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeRootDlg, kTradeWindowBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    LRESULT OnTreeSelChanged(LPNMHDR header);
    void OnHide(UINT, int, HWND);
    void OnLockButton(UINT, int, HWND) { Lock(); }
    void OnRefreshButton(UINT, int, HWND);
    void OnAccountMenu(UINT, int, HWND);
    void OnLoginOtherAccount(UINT, int, HWND);
    void OnLogoutAccount(UINT, int, HWND);
    // Shown again, the panel shown asks what it owes.
    LRESULT OnWindowPosChanged(UINT, WPARAM, LPARAM lParam, BOOL& handled);

    void SubclassCaptionButtons();
    void SetButtonImages();
    void BuildTree();
    bool AccountDataComplete();
    void KeepWhiteAreaBehindPanels();
    void ShowTitleOf(CTradePanelBase& panel);
    void ShowChrome(int showCommand);
    RECT ClientRectOf(int id) const;
    void MoveControl(int id, const RECT& rect);
    void CentreLockPanel();
    // Hides the lock panel and shows the window as it was.
    void EndLock();
    // Every path that shows the current panel passes here.
    void ShowCurrentPanel();
    // The combo names the session's holder ("trading account(name)"), or
    // the login account while the client knows no holder.
    void ShowAccountInCombo(const std::wstring& loginAccount);
    // The account typed at the login that opened the session.
    std::wstring SessionAccount();
    // Reloads the panel shown once no login out can renew the session any
    // more (one given up may still), unless a lock or another login has
    // replaced the session meanwhile, or the panel shown has asked
    // everything since.
    void ReloadAfterTheLoginsOut();
    // How the panel shown asks everything again: a reload ("刷新"), or the
    // account change's, which starts from a cleared panel.
    enum class WholeAsk { kReload, kAccountChange };
    // Every ask of everything by the panel shown passes here: now while the
    // window is shown, otherwise once it is (PayWhatTheCurrentPanelOwes).
    void AskAllOfTheCurrentPanel(WholeAsk ask);
    // Once the window is shown and unlocked: what the panel shown could not
    // ask while hidden, and with debts, the queries it owes.
    void PayWhatTheCurrentPanelOwes(bool debts);
    // The window itself is shown: its panel shown can ask.
    bool WindowShown() const;
    bool CurrentPanelOwesAWholeAsk() const;
    const TradePanelId* CurrentPanelId() const;
    // Whether the unlock's login brought another account than the locked one.
    bool UnlockedAnotherAccount() const;

    TradeWindowOwner* owner_;
    std::map<TradePanelId, PanelFactory> factories_;
    HIMAGELIST treeImages_ = nullptr;
    bool handlerRegistered_ = false;
    // The session's account when the window was locked; empty while an
    // account change that the lock interrupted waits for the unlock.
    std::wstring lockedAccount_;
    // Cached panels that still show a previous account's figures: the
    // others at their next showing, the panel shown once the window is.
    std::set<TradePanelId> reloadWhenShown_;
    // The panel shown reloads once the window is shown.
    bool reloadCurrentWhenShown_ = false;
    // A reload after the logins out: at most one waits per window, and only
    // while no other ask of everything by the panel shown has met it.
    bool reloadWaiting_ = false;
    bool reloadWanted_ = false;
    // A login given up while the window was locked: the reload that follows
    // it waits for the same-account unlock (another account's reloads all).
    bool reloadAtTheUnlock_ = false;
    // Expires with the window: what the web service client runs later asks.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Views::Trade
