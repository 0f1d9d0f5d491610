// Views::Trade::CTradeRechargeDlg<1>: the deposit panel ("银行转交易中心",
// submit "入金"); <0>: the withdrawal panel ("交易中心转银行", "出金").
//
// On the left the bank cards, the payment password, the amount and, when
// withdrawing, what can be withdrawn; on the right today's transfers of the
// panel's own direction. A deposit only asks the web service for the
// payment page and opens it in the browser with the signed amount and
// password; a withdrawal is one request whose answer is shown. One
// submission is out at a time.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "networking/BankCardItem.h"
#include "networking/FundFlowItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/PanelRequests.h"
#include "trade/panels/SessionGate.h"
#include "trade/panels/PanelWindow.h"
#include "trade/panels/RechargePanelIds.h"
#include "trade/panels/TransferRules.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/CGridCtrl.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kRechargePanelBackground = 0xFFFFFF;

template <int deposit>
class CTradeRechargeDlg : public ATL::CDialogImpl<CTradeRechargeDlg<deposit>>,
                          public WTL::CWinDataExchange<CTradeRechargeDlg<deposit>>,
                          public Utils::CComponentDialog<CTradeRechargeDlg<deposit>, kRechargePanelBackground>,
                          public Utils::CColorTable,
                          public CTradePanel<CTradeRechargeDlg<deposit>> {
    using Component = Utils::CComponentDialog<CTradeRechargeDlg<deposit>, kRechargePanelBackground>;

public:
    enum { IDD = IDD_RECHARGE_PANEL };
    static constexpr bool kDeposit = deposit != 0;
    // The record type of the panel's own transfers: 1 deposit, 2 withdrawal.
    static constexpr int kOwnType = kDeposit ? 1 : 2;
    static constexpr COLORREF kTitleColour = 0x5634FF;
    static constexpr COLORREF kPaneColour = 0xF9F8F4;
    static constexpr int kAmountLength = 10;
    // The form, locked while the opening card list or a transfer is out.
    static constexpr int kFormGroup = 0;

    HWND bankCombo = nullptr;
    HBRUSH labelBrush;
    CGridCtrl grid;
    double amount = 100.0;
    ATL::CStringW payPassword;
    HWND amountEdit = nullptr;
    ATL::CStringW note;
    WTL::CBitmapButton bankListButton;

    CTradeRechargeDlg();
    ~CTradeRechargeDlg() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    // Today's transfers and, when withdrawing, the funds.
    void Refresh() override;
    // Another account: its cards, asked for as when the panel opened, and
    // its transfers and funds; nothing of the previous account's meanwhile.
    void OnAccountChanged() override;
    void CancelAccountQueries() override;
    // What the lock kept the panel from asking is asked now.
    void OnSessionRestored() override;

    void Layout(int cx, int cy);
    // The cards ("刷新" beside them); opening: the list the form waits for
    // (a session-lost answer asks it again so).
    void RequestBankList(bool opening = false);
    // Today's transfers of the panel's direction.
    void RequestTodayList();

    // ---- replies
    void OnBankListResult(int code, const std::wstring& message, const std::vector<Networking::BankCardItem>& cards);
    void OnTodayListResult(int code, const std::wstring& message,
                           const std::vector<Networking::FundFlowItem>& records);
    // The page opens with the amount and password of the deposit it answers.
    void OnRechargeUrlResult(int code, const std::wstring& message, const std::wstring& pageAddress,
                             double depositAmount, const std::wstring& depositPassword);
    void OnWithdrawResult(int code, const std::wstring& message);
    void OnCashResult(int code, const std::wstring& message, double availableAmount, double totalAmount,
                      double exchangeAmount, double lockAmount, double cashableAmount);

    BEGIN_DDX_MAP(CTradeRechargeDlg)
        DDX_CONTROL_HANDLE(IDC_RECHARGE_BANK, bankCombo)
        DDX_TEXT(IDC_RECHARGE_PASSWORD, payPassword)
        DDX_FLOAT_P(IDC_RECHARGE_AMOUNT, amount, 2)
        DDX_CONTROL_HANDLE(IDC_RECHARGE_AMOUNT, amountEdit)
        DDX_CONTROL(IDC_RECHARGE_BANK_REFRESH, bankListButton)
        DDX_TEXT(IDC_RECHARGE_NOTE, note)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeRechargeDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDC_RECHARGE_SUBMIT, OnSubmit)
        COMMAND_HANDLER_EX(IDC_RECHARGE_AMOUNT, EN_CHANGE, OnAmountChanged)
        COMMAND_ID_HANDLER_EX(IDC_RECHARGE_BANK_REFRESH, OnBankListButton)
        CHAIN_MSG_MAP(Component)
    END_MSG_MAP()

private:
    using CTradePanelBase::requests_;

    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override { payPassword.Empty(); }
    SessionGate sessionGate_;
    TransferFormLock formLock_;
    // Counts the account changes: a deposit page belongs to the account
    // that asked for it.
    int accountChanges_ = 0;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnSubmit(UINT code, int id, HWND control);
    void OnAmountChanged(UINT code, int id, HWND control);
    void OnBankListButton(UINT, int, HWND) { RequestBankList(); }
    void CreateGrid();
    void BeginBusy();
    // Frees the form unless something else still holds it.
    void EndBusy();
    void RequestFunds();
    void AskOpeningBankList();
    void ShowMessage(const std::wstring& text);
    void Refuse(const wchar_t* message, int focusId);
    RECT ChildRect(int id) const;
    void MoveChild(int id, const RECT& rect);
};

extern template class CTradeRechargeDlg<0>;
extern template class CTradeRechargeDlg<1>;

}  // namespace Views::Trade
