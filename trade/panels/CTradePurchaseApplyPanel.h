// Views::Trade::CTradePurchaseApplyPanel: the trade panel of pre-purchase
// applications ("预购申请"). It lists every good the exchange offers for
// pre-purchase, shows the name, price, available funds and the largest
// quantity of the good chosen by code, and sends one application at a time.
#pragma once

#include <windows.h>

#include <list>
#include <map>
#include <string>

#include "networking/AvailablePurchaseItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/NewListingPanelIds.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/ComboRows.h"
#include "ui/CGridCtrl.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kNewListingPanelBackground = 0xF9F8F5;

class CTradePurchaseApplyPanel : public ATL::CDialogImpl<CTradePurchaseApplyPanel>,
                                 public WTL::CWinDataExchange<CTradePurchaseApplyPanel>,
                                 public Utils::CComponentDialog<CTradePurchaseApplyPanel, kNewListingPanelBackground>,
                                 public Utils::CColorTable,
                                 public CTradePanel<CTradePurchaseApplyPanel>,
                                 public CGridCtrl::CListener,
                                 public CTradePanelLock<CTradePurchaseApplyPanel, 1> {
public:
    enum { IDD = IDD_PURCHASE_APPLY_PANEL };
    static constexpr int kBusyGroup = 0;
    static constexpr int64_t kFundsInterval = 5000;

    CGridCtrl grid;
    // The goods of the last list, by code.
    std::map<std::wstring, Networking::AvailablePurchaseItem> items;
    HWND codeCombo = nullptr;
    ATL::CStringW name;
    double price = 0.0;
    double funds = 0.0;
    ATL::CStringW maxQuantityText;
    int quantity = 0;
    WTL::CBitmapButton refreshButton;
    int64_t lastFundsRequest;

    CTradePurchaseApplyPanel();
    ~CTradePurchaseApplyPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    // Asks for the list of goods and (at most every 5 s) the funds.
    void Refresh() override;
    bool LoadsWhenCreated() const override { return true; }
    // Another account: the list and its funds, asked at once.
    void OnAccountChanged() override;
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    // ---- CGridCtrl::CListener
    void OnDblClick(CGridCtrl* source, int id, int row) override;

    // Shows the good of the code (an unknown code empties the form).
    void SelectItem(const std::wstring& code);
    void OnListResult(int code, const std::wstring& message,
                      const std::list<Networking::AvailablePurchaseItem>& list);
    void OnFundsResult(int code, double available);
    void OnApplyResult(int code, const std::wstring& message);
    void Layout(int cx, int cy);

    BEGIN_DDX_MAP(CTradePurchaseApplyPanel)
        DDX_CONTROL_HANDLE(IDC_PURCHASE_CODE, codeCombo)
        DDX_TEXT(IDC_PURCHASE_NAME, name)
        DDX_FLOAT_P(IDC_PURCHASE_PRICE, price, 2)
        DDX_FLOAT_P(IDC_PURCHASE_FUNDS, funds, 2)
        DDX_TEXT(IDC_PURCHASE_MAXIMUM, maxQuantityText)
        DDX_INT(IDC_PURCHASE_QUANTITY, quantity)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradePurchaseApplyPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_HANDLER_EX(IDC_PURCHASE_CODE, CBN_SELCHANGE, OnCodeSelChange)
        COMMAND_ID_HANDLER_EX(IDC_PURCHASE_REFRESH, OnRefreshFunds)
        COMMAND_ID_HANDLER_EX(IDOK, OnApply)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnReset)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradePurchaseApplyPanel, kNewListingPanelBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;
    SessionGate sessionGate_;
    // The code box's rows, each with its good's code.
    Utils::ComboRows codeRows_;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnCodeSelChange(UINT code, int id, HWND control);
    void OnRefreshFunds(UINT code, int id, HWND control);
    void OnApply(UINT code, int id, HWND control);
    void OnReset(UINT code, int id, HWND control);
    void RequestFunds();
    std::wstring SelectedCode() const;
};

}  // namespace Views::Trade
