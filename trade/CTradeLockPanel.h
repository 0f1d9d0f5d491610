// Views::Trade::CTradeLockPanel: the small panel in the middle of the locked
// trade window. It offers the remembered accounts with the account of the
// last login typed in, and logs in again with the password entered; a
// successful login stores the session in the market-data model and tells
// the trade window, which comes back as it was. "关闭" hides the trade
// window, which stays locked.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "resources/resource.h"
#include "trade/TradeWindowIds.h"
#include "trade/TradeWindowOwner.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/ComboRows.h"
#include "ui/CUILock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kLockPanelBackground = 0xF9F8F5;

class CTradeLockPanel : public ATL::CDialogImpl<CTradeLockPanel>,
                        public WTL::CWinDataExchange<CTradeLockPanel>,
                        public Utils::CComponentDialog<CTradeLockPanel, kLockPanelBackground>,
                        public Utils::CColorTable,
                        public Utils::CUILock<CTradeLockPanel, 1> {
public:
    enum { IDD = IDD_LOCK_PANEL };
    using UnlockedCallback = std::function<void(unsigned int)>;

    explicit CTradeLockPanel(TradeWindowOwner* owner = nullptr) : owner_(owner) {}
    ~CTradeLockPanel() override { *alive_ = false; }

    void SetOwner(TradeWindowOwner* owner) { owner_ = owner; }

    HWND accountCombo = nullptr;
    CStringW password;
    UnlockedCallback onUnlocked;

    // Fills the account list and the fields anew and shows the panel; the
    // callback replaces the one of an earlier lock.
    void Activate(UnlockedCallback callback);
    // The account typed (the combo's edit text), or the account chosen or
    // written there, whole while the box shows it.
    std::wstring TypedAccount() const;

    BEGIN_DDX_MAP(CTradeLockPanel)
        DDX_CONTROL_HANDLE(IDC_LOCK_ACCOUNT, accountCombo)
        DDX_TEXT(IDC_LOCK_PASSWORD, password)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeLockPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnUnlock)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnClose)
        COMMAND_HANDLER_EX(IDC_LOCK_ACCOUNT, CBN_SELCHANGE, OnAccountChosen)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeLockPanel, kLockPanelBackground>)
    END_MSG_MAP()

private:
    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnUnlock(UINT code, int id, HWND control);
    void OnClose(UINT code, int id, HWND control);
    void OnAccountChosen(UINT, int, HWND) {}
    void OnLoginResult(const std::wstring& account, int code, const std::wstring& message,
                       const std::wstring& oauthToken, const std::wstring& refreshToken);
    void FillAccounts();

    TradeWindowOwner* owner_;
    Utils::ComboRows accountRows_;
    // The unlock's login while it is out; 0 before the first.
    int unlockRequest_ = 0;
    // A login reply that arrives after the panel is gone finds it expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Views::Trade
