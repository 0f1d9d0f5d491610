// Views::Trade::CTradeAccountInfoPanel: the account data the investor
// registered, in a one-row grid ("完善资料"). The bank list is loaded first,
// so that the bank code of the account shows as the bank's name. While the
// data are incomplete every showing offers the account-completion dialog;
// a double click offers it too, or says that complete data cannot change.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "networking/AccountInfo.h"
#include "networking/BankItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/AccountPanelRules.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kAccountInfoBackground = 0xF9F8F5;

class CTradeAccountInfoPanel : public ATL::CDialogImpl<CTradeAccountInfoPanel>,
                               public Utils::CComponentDialog<CTradeAccountInfoPanel, kAccountInfoBackground>,
                               public Utils::CColorTable,
                               public CTradePanel<CTradeAccountInfoPanel>,
                               public CGridCtrl::CListener {
public:
    enum { IDD = IDD_ACCOUNT_INFO_PANEL };

    CGridCtrl grid;
    BankCodesByName bankCodesByName;
    bool accountComplete = true;

    CTradeAccountInfoPanel() = default;
    ~CTradeAccountInfoPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    // Showing asks about incomplete data first.
    void Show(int showCommand) override;
    // The bank list, then the account data.
    void Refresh() override;
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    // ---- CGridCtrl::CListener
    void OnDblClick(CGridCtrl* grid, int id, int row) override;

    void OnBankListResult(int code, const std::wstring& message, const std::vector<Networking::BankItem>& banks);
    void OnUserInfoResult(int code, const Networking::AccountInfo& account);
    // The grid fills the client area.
    void Layout(int cx, int cy);

    BEGIN_MSG_MAP(CTradeAccountInfoPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeAccountInfoPanel, kAccountInfoBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    // The completeness of the new account's data, as the login gave it.
    void ForgetAccountState() override;
    SessionGate sessionGate_;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void RunAccountCompletion();
};

}  // namespace Views::Trade
