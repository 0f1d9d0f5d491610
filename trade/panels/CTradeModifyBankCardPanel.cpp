/*
 * Loads the bank list and the account's current card into a form, and submits the card the user
 * enters in its place. A load runs in sequence: RequestBanksAndCard locks the form,
 * OnBankListResult fills the combo and calls RequestCard, and OnUserInfoResult frees the form and
 * shows the card. OnOK locks the same group until OnSubmitResult. Loading and submitting thus
 * share one lock, while the load counter and SubmissionOut decide whether a reply may still touch
 * the form.
 */
#include "trade/panels/CTradeModifyBankCardPanel.h"

#include "core/Logger.h"
#include "foundation/TextCut.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/signup/PhotoChoice.h"
#include "trade/panels/AccountPanelControls.h"
#include "trade/panels/PanelWindow.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {

namespace {

constexpr COLORREF kGrey = 0x999999;

int FocusIdOf(BankCardField field)
{
    switch (field) {
    case BankCardField::kBank:
        return IDC_BANK_CARD_BANK;
    case BankCardField::kBranch:
        return IDC_BANK_CARD_BRANCH;
    case BankCardField::kCardNumber:
        return IDC_BANK_CARD_NUMBER;
    default:
        // No control to focus; OnOK tests for this 0 and leaves the focus alone.
        return 0;
    }
}

}  // namespace

CTradeModifyBankCardPanel::~CTradeModifyBankCardPanel()
{
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeModifyBankCardPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"变更银行卡";
    colour = kGrey;
}

BOOL CTradeModifyBankCardPanel::OnInitDialog(HWND, LPARAM)
{
    bankList = GetDlgItem(IDC_BANK_CARD_BANK);
    // Needs the combo's handle, so it follows the line that fetches it; the rows added later go
    // through bankRows_.
    bankRows_.Attach(bankList);
    DoDataExchange(FALSE);
    Utils::SkinBitmapButton(photoButton, GetDlgItem(IDC_BANK_CARD_PHOTO), IDB_PHOTO_PLACEHOLDER,
                            PhotoChoice::kThumbnailWidth, PhotoChoice::kThumbnailHeight);
    for (const int id : {IDC_BANK_CARD_BANK_LABEL, IDC_BANK_CARD_BRANCH_LABEL, IDC_BANK_CARD_NUMBER_LABEL,
                         IDC_BANK_CARD_PHOTO_LABEL}) {
        SetCtlColor(id, kGrey, kBankCardPanelBackground);
    }
    ::ShowWindow(GetDlgItem(IDC_BANK_CARD_PHOTO_LABEL), SW_SHOW);
    ::ShowWindow(GetDlgItem(IDC_BANK_CARD_PHOTO), SW_SHOW);
    // These controls are locked and freed together during a load or a submission. The labels stay
    // out of the group.
    for (const int id :
         {IDC_BANK_CARD_BANK, IDC_BANK_CARD_BRANCH, IDC_BANK_CARD_NUMBER, IDC_BANK_CARD_PHOTO, IDOK, IDCANCEL}) {
        AddControl(kBusyGroup, id);
    }
    return TRUE;
}

void CTradeModifyBankCardPanel::Show(int showCommand)
{
    // A repeated SW_SHOW on a visible panel must not reload, because the card's reply would
    // overwrite what the user is typing.
    if (showCommand == SW_SHOW && ::IsWindowVisible(m_hWnd)) {
        return;
    }
    ::ShowWindow(m_hWnd, showCommand);
    // Hiding asks for nothing, and a submission still out keeps the form as it was sent.
    if (showCommand != SW_SHOW || SubmissionOut()) {
        return;
    }
    RequestBanksAndCard();
}

void CTradeModifyBankCardPanel::OnAccountChanged()
{
    // Tests the panel's own style bit, whereas IsWindowVisible also requires visible parents. A
    // panel shown inside a hidden parent therefore still loads the new account's card.
    if ((::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_VISIBLE) != 0) {
        RequestBanksAndCard();
    }
}

void CTradeModifyBankCardPanel::RequestBanksAndCard()
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    // Leaves before Lock, since without a request no reply would come to free the form.
    if (api == nullptr) {
        return;
    }
    Lock(kBusyGroup);
    // Numbers the load so that late replies can be told apart. If load 1 is out when the account
    // changes, loads_ becomes 2; the bank reply of load 1 then finds 1 != 2 and is dropped, and
    // only load 2 goes on to ask for the card.
    const int load = ++loads_;
    requests_.Track(api->GetBankList(
        [this, load](int code, const std::wstring& message, const std::vector<Networking::BankItem>& banks) {
            if (load == loads_) {
                OnBankListResult(code, message, banks);
            }
        }), "banks", [this] { RequestBanksAndCard(); });
    // The load asks the card after the banks.
    requests_.Settle("card");
}

void CTradeModifyBankCardPanel::OnBankListResult(int code, const std::wstring& message,
                                                 const std::vector<Networking::BankItem>& banks)
{
    if (SubmissionOut()) {
        return;
    }
    // The card is not asked for after a failed bank list, so the form has to be freed here. The
    // rows of an earlier load stay.
    if (code != RESCODE_SUCCESS) {
        ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
        FreeForm();
        return;
    }
    // Emptied first, or a second load would list the banks twice. The selection is set again by
    // ShowCard once the card arrives.
    bankRows_.Clear();
    std::vector<std::pair<std::wstring, std::wstring>> namesAndCodes;
    for (const Networking::BankItem& bank : banks) {
        bankRows_.Add(bank.bankName, bank.bankCode);
        namesAndCodes.emplace_back(bank.bankName, bank.bankCode);
    }
    // A second index over the same banks, used by ChosenBankCode when the combo's text belongs to
    // no chosen row.
    bankCodesByName = BankCodesFrom(namesAndCodes);
    RequestCard();
}

// The form stays locked until the account's card is in: it fills branch
// and card number, and would overwrite whatever the user had typed there.
void CTradeModifyBankCardPanel::RequestCard()
{
    Networking::RestApi* api = Networking::RestApi::SessionInstance();
    if (api == nullptr) {
        // Showing the panel (the unlock does) asks again.
        FreeForm();
        return;
    }
    // Reads the counter without raising it: the card belongs to the same load as the banks just
    // received, and a newer load makes both stale.
    const int load = loads_;
    requests_.Track(
        api->GetUserInfo([this, load](int code, const std::wstring&, const Networking::AccountInfo& account) {
            if (load == loads_) {
                OnUserInfoResult(code, account);
            }
        }), "card", [this] { RequestBanksAndCard(); });
}

void CTradeModifyBankCardPanel::OnUserInfoResult(int code, const Networking::AccountInfo& account)
{
    if (SubmissionOut()) {
        return;
    }
    // Runs for a failed reply too, otherwise the form would stay locked. In that case the fields
    // keep what they held.
    FreeForm();
    if (code == RESCODE_SUCCESS) {
        ShowCard(account);
    }
}

void CTradeModifyBankCardPanel::ShowCard(const Networking::AccountInfo& account)
{
    branch = account.branch.c_str();
    cardNumber = account.bankNo.c_str();
    // The bank is selected through its code and not through DDX, which covers only branch and card
    // number. The rows must already be loaded, which holds because the card is asked for after the
    // banks.
    SelectBankOfCode(account.bankCode);
    DoDataExchange(FALSE);
    RepaintWithControls();
}

void CTradeModifyBankCardPanel::FreeForm()
{
    Unlock(kBusyGroup);
    RepaintWithControls();
}

void CTradeModifyBankCardPanel::RepaintWithControls()
{
    // Controls enabled again while the panel was being placed lost their
    // paint under Wine (buttons and edit frames stayed blank).
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void CTradeModifyBankCardPanel::SelectBankOfCode(const std::wstring& code)
{
    bankRows_.SelectValue(code);
}

// The row chosen gives its own code; a name typed (or a row's text typed
// over it) is looked up by its text.
std::optional<std::wstring> CTradeModifyBankCardPanel::ChosenBankCode() const
{
    if (const Utils::ComboRows::Row* row = bankRows_.Chosen()) {
        return row->value;
    }
    // Searches by the text shown in the combo; a name that matches no bank gives nullopt.
    const auto found = pando::Utility::FindShown(bankCodesByName, ATL::WindowText(bankList));
    if (found == bankCodesByName.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CTradeModifyBankCardPanel::OnChoosePhoto(UINT, int, HWND)
{
    photoPath = PhotoChoice::Pick(m_hWnd, photoButton);
}

void CTradeModifyBankCardPanel::OnReset(UINT, int, HWND)
{
    branch = L"";
    cardNumber = L"";
    ::SendMessageW(bankList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Writes the two emptied members to their boxes. The bank combo is not in the DDX map, so its
    // selection is removed by message, with -1 meaning no row.
    DoDataExchange(FALSE);
}

void CTradeModifyBankCardPanel::OnOK(UINT, int, HWND)
{
    branch = DialogItemText(m_hWnd, IDC_BANK_CARD_BRANCH).c_str();
    cardNumber = DialogItemText(m_hWnd, IDC_BANK_CARD_NUMBER).c_str();
    // CB_GETCURSEL returns CB_ERR when no row is selected, so bankChosen reflects the selection
    // and not the text in the box.
    const bool bankChosen = ::SendMessageW(bankList, CB_GETCURSEL, 0, 0) != CB_ERR;
    // The checks run before anything is locked or sent, so after a refusal the user can correct
    // the form at once.
    const BankCardRefusal refusal =
        CheckBankCard(bankChosen, branch.GetStdString(), cardNumber.GetStdString(), photoPath);
    if (refusal.message != nullptr) {
        ATL::RunMessageBox(m_hWnd, refusal.message, L"", MB_OK);
        if (const int focus = FocusIdOf(refusal.field)) {
            ::SetFocus(GetDlgItem(focus));
        }
        return;
    }
    const std::optional<std::wstring> bankCode = ChosenBankCode();
    if (!bankCode) {
        g_logger.Write("CSignUpDialog::OnOK: cannot find bank code!");
    }
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr) {
        return;
    }
    Lock(kBusyGroup);
    // Together with the lock this makes SubmissionOut true. The reply does not reset the flag;
    // unlocking the group is what ends that state.
    submittedByThisAccount_ = true;
    requests_.TrackAction(api->DoUpdateBankCard(bankCode.value_or(L""), branch.GetStdString(), cardNumber.GetStdString(), photoPath,
                                          [this](int code, const std::wstring& message) {
                                              OnSubmitResult(code, message);
                                          }),
                          kBusyGroup);
}

void CTradeModifyBankCardPanel::OnSubmitResult(int code, const std::wstring& message)
{
    // The service's message is shown only on failure; success has a fixed text. The form stays
    // locked until the box is closed.
    ATL::RunMessageBox(m_hWnd, code == RESCODE_SUCCESS ? L"提交成功" : message.c_str(), L"", MB_OK);
    Unlock(kBusyGroup);
}

std::vector<AccountControl> CTradeModifyBankCardPanel::AccountControls()
{
    return {AccountControl::Choice(IDC_BANK_CARD_BANK), AccountControl::Text(IDC_BANK_CARD_BRANCH),
            AccountControl::Text(IDC_BANK_CARD_NUMBER)};
}

void CTradeModifyBankCardPanel::ForgetAccountState()
{
    // A submission still out is the previous account's: the new account's
    // card is asked for and shown; only the busy group waits for its reply.
    submittedByThisAccount_ = false;
    // Clears the members as well as the controls, so that a later DoDataExchange(FALSE) cannot
    // write the old card back.
    branch.Empty();
    cardNumber.Empty();
    // The previous account's card photo is neither shown nor sent.
    photoPath.clear();
    // The account can change before the dialog is created, when there is no button to repaint yet.
    if (photoButton.m_hWnd != nullptr) {
        ShowPhotoPlaceholder();
        photoButton.Invalidate();
    }
}

void CTradeModifyBankCardPanel::ShowPhotoPlaceholder()
{
    // The button already has its window here, so no handle is passed, unlike the call in
    // OnInitDialog.
    Utils::SkinBitmapButton(photoButton, nullptr, IDB_PHOTO_PLACEHOLDER, PhotoChoice::kThumbnailWidth,
                            PhotoChoice::kThumbnailHeight);
}

}  // namespace Views::Trade
