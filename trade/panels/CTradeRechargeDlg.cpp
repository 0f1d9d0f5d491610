/*
 * Runs the deposit and withdrawal panels from one template: it loads the cards and today's
 * transfers, checks the form and sends the transfer. OnInitDialog binds the controls, builds the
 * grid and asks for the cards, with the form disabled until they arrive. OnSubmit takes the form
 * lock and sends one request; its reply handler releases the lock and then calls EndBusy, which
 * enables the controls only if nothing else holds them. Queries have retry callbacks for a lost
 * session, while a deposit reply is checked against the account and session it was sent under
 * before its page is opened.
 */
#include "trade/panels/CTradeRechargeDlg.h"

#include <algorithm>

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/datasource/QueryGrid.h"
#include "trade/panels/PanelWindow.h"
#include "trade/panels/TransferRules.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/MessageBoxes.h"
#include "windowlayer/WideFormat.h"
#include "windowlayer/CComboBox.h"

namespace Views::Trade {

namespace {

constexpr int kMargin = 10;
constexpr int kLeftColumnRight = 240;
// Layout adds kMargin to this for the pane's right edge, 10 + 240 = 250, which leaves a gap of 10
// before the grid at 260.
constexpr int kGridLeft = 260;
constexpr int kButtonImageSize = 20;
// What can be withdrawn, until the funds of the account are known.
constexpr wchar_t kCashableTemplate[] = L"可提现：00000.00";

// Used for submitting a transfer and opening its page. The card list goes through SessionInstance
// and the other queries through sessionGate_, which can put a request off until the session is
// back.
Networking::RestApi* WebService() { return Networking::RestApi::Instance(); }

constexpr wchar_t kDepositExpiredText[] = L"入金请求已失效，请重新操作";
constexpr wchar_t kDepositExpiredCaption[] = L"提示";

// A card reads "[number]bank", longer than the box: the list drops as wide
// as its longest entry, so that every card can be read in full.
void FitDroppedWidth(HWND combo)
{
    HDC dc = ::GetDC(combo);
    if (dc == nullptr) {
        return;
    }
    // Text is measured in the combo's own font; the device context's default font would give
    // widths that differ from what is drawn.
    HGDIOBJ font = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(combo, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    const LRESULT count = ::SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT item = 0; item < count; ++item) {
        // An error (CB_ERR is -1) or an empty entry adds no width, and skipping it keeps a
        // negative length out of the buffer size.
        const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
        if (length <= 0) {
            continue;
        }
        // CB_GETLBTEXT also writes the terminating null, which the reported length leaves out,
        // hence the extra character.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        if (::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &size)) {
            widest = std::max(widest, size.cx);
        }
    }
    ::SelectObject(dc, font);
    ::ReleaseDC(combo, dc);
    RECT box{};
    ::GetWindowRect(combo, &box);
    // Room for the borders, the scroll bar and some padding. With an edge of 2 and a scroll bar of
    // 17 this is 4 + 17 + 8 = 29, so a widest text of 200 needs 229.
    const LONG margins = 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL) + 8;
    // The list is never made narrower than the box: a box of 150 gets 229 in that case, a box of
    // 250 stays at 250, and an empty list normally gets the box width.
    const LONG width = std::max<LONG>(box.right - box.left, widest + margins);
    ::SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

}  // namespace

template <int deposit>
CTradeRechargeDlg<deposit>::CTradeRechargeDlg() : labelBrush(::CreateSolidBrush(kPaneColour))
{
}

template <int deposit>
CTradeRechargeDlg<deposit>::~CTradeRechargeDlg()
{
    // The window goes first, because its controls are painted with labelBrush, which is deleted
    // next.
    ClosePanelWindow(requests_, this->m_hWnd);
    ::DeleteObject(labelBrush);
}

template <int deposit>
void CTradeRechargeDlg<deposit>::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = kDeposit ? L"银行转交易中心" : L"交易中心转银行";
    colour = kTitleColour;
}

template <int deposit>
BOOL CTradeRechargeDlg<deposit>::OnInitDialog(HWND, LPARAM)
{
    amount = 100.0;
    payPassword = L"";
    // Besides writing the values, this first exchange fills bankCombo and amountEdit and attaches
    // bankListButton, so it has to come before the button is skinned and before a reply uses the
    // combo.
    this->DoDataExchange(FALSE);
    // The pane is the column's background: below its controls and clipped
    // by them, so that painting it never covers them.
    HWND pane = ::GetDlgItem(this->m_hWnd, IDC_RECHARGE_PANE);
    ::SetWindowLongW(pane, GWL_STYLE, ::GetWindowLongW(pane, GWL_STYLE) | WS_CLIPSIBLINGS);
    ::SetWindowPos(pane, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    this->SetCtlColor(IDC_RECHARGE_PANE, 0x000000, kPaneColour, labelBrush);
    // A COLORREF is laid out as 0x00BBGGRR, so 0x5634FF is red 255, green 52, blue 86. The brush
    // is shared by these controls and owned by the panel.
    this->SetCtlColor(IDC_RECHARGE_NOTE, 0x5634FF, kPaneColour, labelBrush);
    this->SetCtlColor(IDC_RECHARGE_CASHABLE, 0x999999, kPaneColour, labelBrush);
    Utils::SkinBitmapButton(bankListButton, nullptr, IDB_REFRESH_SMALL_2, kButtonImageSize, kButtonImageSize);
    CreateGrid();
    ::SendDlgItemMessageW(this->m_hWnd, IDC_RECHARGE_AMOUNT, EM_LIMITTEXT, kAmountLength, 0);
    ::SetDlgItemTextW(this->m_hWnd, IDC_RECHARGE_SUBMIT, kDeposit ? L"入金" : L"出金");
    // Only withdrawals ask for the funds, so on the deposit panel this text would keep its
    // placeholder.
    if (kDeposit) {
        ::ShowWindow(::GetDlgItem(this->m_hWnd, IDC_RECHARGE_CASHABLE), SW_HIDE);
    }
    ::ShowWindow(::GetDlgItem(this->m_hWnd, IDC_RECHARGE_PICTURE), SW_HIDE);
    note = L"";
    // Limited to the note, so the other fields are not written again.
    this->DoDataExchange(FALSE, IDC_RECHARGE_NOTE);
    for (const int id : {IDC_RECHARGE_SMS_CODE, IDC_RECHARGE_SEND_CODE, IDC_RECHARGE_PHONE_LABEL, IDC_RECHARGE_PHONE}) {
        ::ShowWindow(::GetDlgItem(this->m_hWnd, id), SW_HIDE);
    }
    AskOpeningBankList();
    return TRUE;
}

// The form stays locked until the cards are known.
template <int deposit>
void CTradeRechargeDlg<deposit>::AskOpeningBankList()
{
    // The lock is taken before the controls are disabled and the request sent, so an EndBusy from
    // some other reply in between cannot enable the form without cards.
    formLock_.OpeningListSent();
    BeginBusy();
    RequestBankList(true);
}

template <int deposit>
void CTradeRechargeDlg<deposit>::CancelAccountQueries()
{
    requests_.CancelQueries();
    // Deposits are tracked as actions, not queries, and may still be answered. One sent at count 0
    // and answered at count 1 is recognised as belonging to the previous account, and its page is
    // not opened.
    ++accountChanges_;
}

template <int deposit>
std::vector<AccountControl> CTradeRechargeDlg<deposit>::AccountControls()
{
    // The combo, the password, the withdrawable sum and the grid hold account data; the sum goes
    // back to its placeholder text. The typed amount is not among them.
    return {AccountControl::List(IDC_RECHARGE_BANK), AccountControl::Text(IDC_RECHARGE_PASSWORD),
            AccountControl::Text(IDC_RECHARGE_CASHABLE, kCashableTemplate), AccountControl::Grid(grid)};
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnAccountChanged()
{
    AskOpeningBankList();
    Refresh();
}

template <int deposit>
void CTradeRechargeDlg<deposit>::CreateGrid()
{
    const RECT place = ChildRect(IDC_RECHARGE_GRID_PLACE);
    grid.Create(this->m_hWnd, place, nullptr, kPanelGridStyle);
    DataSource::AddQueryColumns(grid, DataSource::FundFlowColumns());
}

template <int deposit>
void CTradeRechargeDlg<deposit>::BeginBusy()
{
    // EndBusy lists the same controls. An id added here alone would stay disabled after the first
    // request.
    for (const int id : {IDC_RECHARGE_BANK, IDC_RECHARGE_AMOUNT, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_PASSWORD,
                         IDC_RECHARGE_BANK_REFRESH}) {
        ::EnableWindow(::GetDlgItem(this->m_hWnd, id), FALSE);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

template <int deposit>
void CTradeRechargeDlg<deposit>::EndBusy()
{
    // Two holders can keep the form disabled: the form lock, and a tracked action of this group
    // that is still out. The controls come back only when both let go, so every reply may call
    // this without checking first.
    if (formLock_.Locked() || !this->MayFree(kFormGroup)) {
        return;
    }
    for (const int id : {IDC_RECHARGE_BANK, IDC_RECHARGE_AMOUNT, IDC_RECHARGE_SUBMIT, IDC_RECHARGE_PASSWORD,
                         IDC_RECHARGE_BANK_REFRESH}) {
        ::EnableWindow(::GetDlgItem(this->m_hWnd, id), TRUE);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

template <int deposit>
void CTradeRechargeDlg<deposit>::RequestBankList(bool opening)
{
    // Asked again as it was asked once the session is back: when it cannot
    // go now, or its answer says the session was lost.
    auto askAgain = [this, opening] {
        // The opening form takes the lock again before asking; a list asked for by the refresh
        // button leaves the form usable throughout.
        if (opening)
            AskOpeningBankList();
        else
            RequestBankList();
    };
    Networking::RestApi* api = Networking::RestApi::SessionInstance();
    if (api == nullptr) {
        // An opening list that is owed leaves the form disabled, since ListAnswered is called only
        // when an answer arrives.
        requests_.Owe("cards", askAgain);
        return;
    }
    requests_.Track(api->GetRechargeBankList(
        [this](int code, const std::wstring& message, const std::vector<Networking::BankCardItem>& cards) {
            OnBankListResult(code, message, cards);
        }), "cards", askAgain);
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnBankListResult(int code, const std::wstring& message,
                                                   const std::vector<Networking::BankCardItem>& cards)
{
    // The old cards are removed only once new ones have arrived, so a failed refresh keeps the
    // earlier list and selection.
    if (code == RESCODE_SUCCESS) {
        ::SendMessageW(bankCombo, CB_RESETCONTENT, 0, 0);
        for (const Networking::BankCardItem& card : cards) {
            // For example bankNo "1234" with bankName "ABC" is shown as "[1234]ABC".
            const std::wstring entry = ATL::FormatWide(L"[%s]%s", card.bankNo.c_str(), card.bankName.c_str());
            WTL::CComboBox(bankCombo).AddString(entry.c_str());
        }
        // Resetting the combo also dropped its selection, so the first card is chosen again;
        // without cards nothing is selected.
        if (!cards.empty()) {
            ::SendMessageW(bankCombo, CB_SETCURSEL, 0, 0);
        }
        FitDroppedWidth(bankCombo);
    } else {
        ShowMessage(message);
    }
    // Reached after success and failure alike, otherwise a failed opening list would leave the
    // form locked for good. The lock has to be released before EndBusy, which tests it.
    formLock_.ListAnswered();
    EndBusy();
}

template <int deposit>
void CTradeRechargeDlg<deposit>::Refresh()
{
    RequestTodayList();
    if (!kDeposit) {
        RequestFunds();
    }
}

template <int deposit>
void CTradeRechargeDlg<deposit>::RequestTodayList()
{
    Networking::RestApi* api = sessionGate_.Client();
    if (api == nullptr) {
        return;
    }
    auto onList = [this](int code, const std::wstring& message, const std::vector<Networking::FundFlowItem>& records) {
        OnTodayListResult(code, message, records);
    };
    // Both services take the same callback, so only the request differs by direction. The id goes
    // to Track together with a callback that repeats just this query, not the whole Refresh.
    const int requestId = kDeposit ? api->GetRechargeTodayList(0, onList) : api->GetCashTodayList(0, onList);
    requests_.Track(requestId, "today", [this] { RequestTodayList(); });
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnSessionRestored()
{
    if (sessionGate_.TakeOwed()) {
        Refresh();
    }
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnTodayListResult(int code, const std::wstring& message,
                                                    const std::vector<Networking::FundFlowItem>& records)
{
    // A failed list keeps what was shown and says why: an empty list would
    // read as "nothing transferred today".
    if (code != RESCODE_SUCCESS) {
        ShowMessage(message);
        return;
    }
    std::vector<DataSource::QueryRow> rows;
    for (const Networking::FundFlowItem& record : records) {
        // Records of the other direction are dropped: the deposit panel keeps type 1 and skips
        // type 2, the withdrawal panel the reverse.
        if (record.type == kOwnType) {
            rows.push_back(DataSource::FundFlowRow(record));
        }
    }
    DataSource::ShowQueryRows(grid, rows);
}

template <int deposit>
void CTradeRechargeDlg<deposit>::RequestFunds()
{
    if (Networking::RestApi* api = sessionGate_.Client()) {
        requests_.Track(api->GetCash([this](int code, const std::wstring& message, double available, double total,
                                            double exchange, double locked, double cashable) {
            OnCashResult(code, message, available, total, exchange, locked, cashable);
        }), "funds", [this] { RequestFunds(); });
    }
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnCashResult(int code, const std::wstring&, double, double, double, double,
                                               double cashableAmount)
{
    // A failure is silent and leaves the text as it was. A sum of 1234.5 is shown as 1234.50.
    if (code == RESCODE_SUCCESS) {
        ::SetDlgItemTextW(this->m_hWnd, IDC_RECHARGE_CASHABLE,
                          ATL::FormatWide(L"  可提现：%.02f", cashableAmount).c_str());
    }
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnAmountChanged(UINT, int, HWND)
{
    std::wstring text = ATL::WindowText(amountEdit);
    // SetWindowTextW below raises EN_CHANGE and enters this method again; the recursion ends when
    // the filter has nothing left to change and returns false.
    if (text.empty() || !FilterAmountText(text)) {
        return;
    }
    // Setting the text filters again, which removes what this pass skipped.
    ::SetWindowTextW(amountEdit, text.c_str());
    // Replacing the text puts the caret at the start, so it is moved to the end for typing to go
    // on there.
    const auto end = static_cast<WPARAM>(::GetWindowTextLengthW(amountEdit));
    ::SendMessageW(amountEdit, EM_SETSEL, end, static_cast<LPARAM>(end));
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnSubmit(UINT, int, HWND)
{
    if (formLock_.Locked()) {
        return;  // one transfer at a time, whatever sends the command
    }
    payPassword = ATL::WindowText(::GetDlgItem(this->m_hWnd, IDC_RECHARGE_PASSWORD)).c_str();
    const FormRefusal refusal = CheckTransfer(ATL::WindowText(amountEdit), payPassword.GetStdString(), amount);
    if (refusal.notANumber) {
        this->OnDataExchangeError(IDC_RECHARGE_AMOUNT, TRUE);
    }
    if (refusal.message != nullptr) {
        // Nothing is locked yet at this point, so a refusal can simply return and leave the form
        // ready for correction.
        Refuse(refusal.message, refusal.field == FormField::kPassword ? IDC_RECHARGE_PASSWORD : IDC_RECHARGE_AMOUNT);
        return;
    }
    // Tested before the lock is taken: returning after TransferSent would leave the form locked
    // with no reply to free it.
    Networking::RestApi* api = WebService();
    if (api == nullptr) {
        return;
    }
    formLock_.TransferSent();
    BeginBusy();
    if (kDeposit) {
        // The reply works on copies of the amount and password as they were sent; the password box
        // is emptied right after sending, and the members may change before the answer comes.
        const double sentAmount = amount;
        const std::wstring sentPassword = payPassword.GetStdString();
        const int sentInAccount = accountChanges_;
        // The action holds kFormGroup until it is answered, which EndBusy respects through
        // MayFree.
        requests_.TrackAction(api->IpsToRecharge(
            sentAmount, sentPassword,
            [this, sentAmount, sentPassword, sentInAccount](int code, const std::wstring& message,
                                                           const std::wstring& page) {
                // The page would be signed with the session's token: that
                // of another account, or none after a lock, pays nothing.
                const Networking::RestApi* now = WebService();
                const bool sameSession = now != nullptr && now->ReplyIsOfTheSessionHeld();
                // Only a successful reply is turned away here. A failure opens no page, so it goes
                // on to OnRechargeUrlResult, which shows the service's own message.
                if ((sentInAccount != accountChanges_ || !sameSession) && code == RESCODE_SUCCESS) {
                    ATL::RunMessageBox(this->m_hWnd, kDepositExpiredText, kDepositExpiredCaption, MB_OK);
                    // This path skips OnRechargeUrlResult, so it has to release the form itself.
                    formLock_.TransferAnswered();
                    EndBusy();
                    return;
                }
                OnRechargeUrlResult(code, message, page, sentAmount, sentPassword);
            }),
            kFormGroup);
        ::SetDlgItemTextW(this->m_hWnd, IDC_RECHARGE_PASSWORD, L"");
    } else {
        auto onWithdrawn = [this](int code, const std::wstring& message) { OnWithdrawResult(code, message); };
        // Unlike a deposit, this request is the transfer itself. The password box is emptied when
        // the answer comes, in OnWithdrawResult.
        requests_.TrackAction(api->DoCash(amount, payPassword.GetStdString(), onWithdrawn), kFormGroup);
    }
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnRechargeUrlResult(int code, const std::wstring& message,
                                                      const std::wstring& pageAddress, double depositAmount,
                                                      const std::wstring& depositPassword)
{
    Networking::RestApi* api = WebService();
    if (code != RESCODE_SUCCESS) {
        ShowMessage(message);
    } else if (!Networking::RestApi::IsWebAddress(pageAddress)) {
        // Only web pages are opened; anything else is a reply we cannot use.
        ShowMessage(L"解析数据出错！");
    } else if (api != nullptr) {
        api->OpenGatewayRecharge(pageAddress, depositAmount, depositPassword);
    }
    // All branches above end here, including a valid page with no client to open it, so the form
    // is freed whatever the reply was.
    formLock_.TransferAnswered();
    EndBusy();
}

template <int deposit>
void CTradeRechargeDlg<deposit>::OnWithdrawResult(int, const std::wstring& message)
{
    // The code is ignored: the service's message is shown for success and failure alike. The box
    // is modal, so the form stays locked until it is closed.
    ShowMessage(message);
    formLock_.TransferAnswered();
    EndBusy();
    ::SetDlgItemTextW(this->m_hWnd, IDC_RECHARGE_PASSWORD, L"");
    // A withdrawal changes what can still be withdrawn, so the sum is asked for again.
    RequestFunds();
}

template <int deposit>
void CTradeRechargeDlg<deposit>::ShowMessage(const std::wstring& text)
{
    ATL::RunMessageBox(this->m_hWnd, text.c_str(), L"", MB_OK);
}

template <int deposit>
void CTradeRechargeDlg<deposit>::Refuse(const wchar_t* message, int focusId)
{
    ATL::RunMessageBox(this->m_hWnd, message, L"", MB_OK);
    ::SetFocus(::GetDlgItem(this->m_hWnd, focusId));
}

template <int deposit>
RECT CTradeRechargeDlg<deposit>::ChildRect(int id) const
{
    return RectInParent(this->m_hWnd, ::GetDlgItem(this->m_hWnd, id));
}

template <int deposit>
void CTradeRechargeDlg<deposit>::MoveChild(int id, const RECT& rect)
{
    MoveWindowTo(::GetDlgItem(this->m_hWnd, id), rect);
}

template <int deposit>
void CTradeRechargeDlg<deposit>::Layout(int cx, int cy)
{
    // Sizes can arrive before OnInitDialog has created the grid; there is nothing to arrange yet.
    if (grid.m_hWnd == nullptr) {
        return;
    }
    // With cy 600 the pane spans 10 to 250 across and 10 to 590 down, and the note ends 10 inside
    // it, at 240 and 580.
    MoveChild(IDC_RECHARGE_PANE, RECT{kMargin, kMargin, kMargin + kLeftColumnRight, cy - kMargin});
    RECT noteRect = ChildRect(IDC_RECHARGE_NOTE);
    noteRect.right = kLeftColumnRight;
    noteRect.bottom = cy - 2 * kMargin;
    ::MoveWindow(grid.m_hWnd, kGridLeft, kMargin, cx - kGridLeft - kMargin, cy - 2 * kMargin, TRUE);
    // Moves a control to a new top, keeps its height and returns its new bottom, so that controls
    // can be stacked one after another.
    auto placeBelow = [this](int id, int top) {
        RECT rect = ChildRect(id);
        const int height = rect.bottom - rect.top;
        rect.top = top;
        rect.bottom = top + height;
        MoveChild(id, rect);
        return rect.bottom;
    };
    if (kDeposit) {
        noteRect.top = ChildRect(IDC_RECHARGE_SUBMIT).bottom + kMargin;
    } else {
        // The stack starts from the amount box, which is not moved here, so repeated layouts give
        // the same places. If the amount ends at 200 and the sum is 20 high, the sum takes 210 to
        // 230 and the button starts at 240.
        const int cashableBottom = placeBelow(IDC_RECHARGE_CASHABLE, ChildRect(IDC_RECHARGE_AMOUNT).bottom + kMargin);
        const int submitBottom = placeBelow(IDC_RECHARGE_SUBMIT, cashableBottom + kMargin);
        RECT picture = ChildRect(IDC_RECHARGE_PICTURE);
        picture.top = submitBottom + kMargin;
        MoveChild(IDC_RECHARGE_PICTURE, picture);
    }
    MoveChild(IDC_RECHARGE_NOTE, noteRect);
}

// The member bodies exist only in this source and the header declares both instantiations extern,
// so these two lines provide the code other sources link to.
template class CTradeRechargeDlg<0>;
template class CTradeRechargeDlg<1>;

}  // namespace Views::Trade
