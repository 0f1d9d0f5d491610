// Views::Trade::CTradeModifyBankCardPanel: submits a new bank card for the
// account ("变更银行卡"): bank, branch, card number and a photo of the card's
// front side. Each time it becomes visible it reloads the bank list and
// then the account's current card, which fills the form; the form opens for
// typing only once both replies are in (a failed one included). The server
// decides on the change.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "networking/AccountInfo.h"
#include "networking/BankItem.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/panels/AccountPanelIds.h"
#include "trade/panels/AccountPanelRules.h"
#include "trade/panels/PanelRequests.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "ui/ComboRows.h"
#include "trade/CTradePanelLock.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

inline constexpr COLORREF kBankCardPanelBackground = 0xFFFFFF;

class CTradeModifyBankCardPanel : public ATL::CDialogImpl<CTradeModifyBankCardPanel>,
                                  public WTL::CWinDataExchange<CTradeModifyBankCardPanel>,
                                  public Utils::CComponentDialog<CTradeModifyBankCardPanel, kBankCardPanelBackground>,
                                  public Utils::CColorTable,
                                  public CTradePanel<CTradeModifyBankCardPanel>,
                                  public CTradePanelLock<CTradeModifyBankCardPanel, 1> {
public:
    enum { IDD = IDD_BANK_CARD_PANEL };
    static constexpr int kBusyGroup = 0;

    HWND bankList = nullptr;
    ATL::CStringW branch;
    ATL::CStringW cardNumber;
    WTL::CBitmapButton photoButton;
    std::wstring photoPath;
    BankCodesByName bankCodesByName;

    CTradeModifyBankCardPanel() = default;
    ~CTradeModifyBankCardPanel() override;

    // ---- CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override;
    // Becoming visible reloads the banks and the account's card, unless
    // the account's submission is out.
    void Show(int showCommand) override;
    // Another account: none of the previous account's card stays; shown,
    // the panel asks for the new account's at once.
    void OnAccountChanged() override;

    void RequestBanksAndCard();
    void OnBankListResult(int code, const std::wstring& message, const std::vector<Networking::BankItem>& banks);
    void OnUserInfoResult(int code, const Networking::AccountInfo& account);
    void OnSubmitResult(int code, const std::wstring& message);

    BEGIN_DDX_MAP(CTradeModifyBankCardPanel)
        DDX_TEXT(IDC_BANK_CARD_BRANCH, branch)
        DDX_TEXT(IDC_BANK_CARD_NUMBER, cardNumber)
    END_DDX_MAP()

    BEGIN_MSG_MAP(CTradeModifyBankCardPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnReset)
        COMMAND_ID_HANDLER_EX(IDC_BANK_CARD_PHOTO, OnChoosePhoto)
        CHAIN_MSG_MAP(Utils::CComponentDialog<CTradeModifyBankCardPanel, kBankCardPanelBackground>)
    END_MSG_MAP()

private:
    // ---- CTradePanelBase: what the panel shows of the account
    std::vector<AccountControl> AccountControls() override;
    void ForgetAccountState() override;

    BOOL OnInitDialog(HWND focus, LPARAM initParam);
    void OnOK(UINT code, int id, HWND control);
    void OnReset(UINT code, int id, HWND control);
    void OnChoosePhoto(UINT code, int id, HWND control);
    void RequestCard();
    void ShowCard(const Networking::AccountInfo& account);
    void FreeForm();
    void SelectBankOfCode(const std::wstring& code);
    std::optional<std::wstring> ChosenBankCode() const;
    void RepaintWithControls();
    void ShowPhotoPlaceholder();
    // Whether this account's submission still waits for its reply: the
    // form keeps what was sent, and the card on the server (the one being
    // replaced) is neither asked for nor written over it.
    bool SubmissionOut() const { return submittedByThisAccount_ && !MayFree(kBusyGroup); }

    bool submittedByThisAccount_ = false;
    // The bank box's rows, each with its bank's code.
    Utils::ComboRows bankRows_;
    // Loads started (RequestBanksAndCard). Only the replies of the last one
    // fill and free the form: an earlier load's card, answered while the
    // last one is still out, would free the form for typing that the last
    // one's card then overwrites.
    int loads_ = 0;
};

}  // namespace Views::Trade
