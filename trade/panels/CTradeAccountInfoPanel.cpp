/*
 * Loads and shows the investor's account data, and leads to the completion dialog while they are
 * incomplete. Refresh starts a chain: the bank list arrives first and is kept as a name-to-code
 * map, then the account is requested and written into the grid's single row. The accountComplete
 * flag decides whether Show and a double click offer completion; it is set from the client's flag
 * and from each account reply that is shown.
 */
#include "trade/panels/CTradeAccountInfoPanel.h"

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "shell/signup/CSignUpDialog.h"
#include "trade/datasource/QueryGrid.h"
#include "trade/panels/PanelWindow.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {

namespace {

constexpr COLORREF kGrey = 0x999999;
constexpr INT_PTR kAccountCompleted = 1;

using Column = DataSource::QueryColumn;

constexpr Column kColumns[] = {
    {L"真实姓名", 100}, {L"身份证号", 150}, {L"开户行", 100}, {L"银行卡号", 150}, {L"支行名称", 100},
    {L"所在地区", 100}, {L"详细地址", 100}, {L"邮编", 100},   {L"状态", 100},
};

// Having no client counts as incomplete, so Show would still ask, but RunAccountCompletion then
// returns without a dialog.
bool ClientAccountComplete()
{
    const Networking::RestApi* api = Networking::RestApi::Instance();
    return api != nullptr && api->kanpeki;
}

}  // namespace

CTradeAccountInfoPanel::~CTradeAccountInfoPanel()
{
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeAccountInfoPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"完善资料";
    colour = kGrey;
}

BOOL CTradeAccountInfoPanel::OnInitDialog(HWND, LPARAM)
{
    RECT client{};
    GetClientRect(&client);
    grid.Create(m_hWnd, client, nullptr, kPanelGridStyle);
    // Without this the grid's double clicks would not reach OnDblClick.
    grid.grid.listener = this;
    DataSource::AddQueryColumns(grid, kColumns);
    accountComplete = ClientAccountComplete();
    return TRUE;
}

void CTradeAccountInfoPanel::Layout(int cx, int cy)
{
    // Until OnInitDialog has created the grid there is nothing to move.
    if (grid.m_hWnd != nullptr) {
        ::MoveWindow(grid.m_hWnd, 0, 0, cx, cy, TRUE);
    }
}

void CTradeAccountInfoPanel::Refresh()
{
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        requests_.Track(api->GetBankList(
            [this](int code, const std::wstring& message, const std::vector<Networking::BankItem>& banks) {
                OnBankListResult(code, message, banks);
            }), "banks", [this] { Refresh(); });
    }
}

void CTradeAccountInfoPanel::OnSessionRestored()
{
    if (sessionGate_.TakeOwed()) {
        Refresh();
    }
}

void CTradeAccountInfoPanel::OnBankListResult(int code, const std::wstring& message,
                                              const std::vector<Networking::BankItem>& banks)
{
    // A failed bank list ends the chain: the account is not requested, and the grid keeps what it
    // showed.
    if (code != RESCODE_SUCCESS) {
        ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
        return;
    }
    std::vector<std::pair<std::wstring, std::wstring>> namesAndCodes;
    for (const Networking::BankItem& bank : banks) {
        namesAndCodes.emplace_back(bank.bankName, bank.bankCode);
    }
    // The map must be replaced before the account is requested, because OnUserInfoResult
    // translates the bank code with it.
    bankCodesByName = BankCodesFrom(namesAndCodes);
    if (Networking::RestApi* api = sessionGate_.Client()) {
        // The function given for repeating this request is Refresh, which begins again with the
        // bank list. The reply's message is dropped, so a failure here shows no box, unlike a
        // failed bank list.
        requests_.Track(
            api->GetUserInfo([this](int code, const std::wstring&, const Networking::AccountInfo& account) {
                OnUserInfoResult(code, account);
            }), "account", [this] { Refresh(); });
    }
}

void CTradeAccountInfoPanel::OnUserInfoResult(int code, const Networking::AccountInfo& account)
{
    if (code != RESCODE_SUCCESS || grid.m_hWnd == nullptr) {
        return;
    }
    const int rows = grid.grid.GetRowCount();
    // The existing row is overwritten, so repeated refreshes do not add rows: with 0 rows one is
    // added, with 1 row index 0 is reused.
    const int row = rows > 0 ? rows - 1 : grid.AddRow();
    const AccountRow cells = AccountRowOf(account, bankCodesByName);
    for (std::size_t column = 0; column < cells.size(); ++column) {
        grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(cells[column].c_str()));
    }
    grid.Invalidate();
    accountComplete = account.kanpeki;
}

void CTradeAccountInfoPanel::Show(int showCommand)
{
    if (showCommand == SW_SHOW) {
        // The flag is read from the client again at each showing, replacing what the last account
        // reply set.
        accountComplete = ClientAccountComplete();
        if (!accountComplete && ATL::RunMessageBox(m_hWnd, L"您的开户资料尚未完善，是否完善资料？", L"温馨提示",
                                                   MB_YESNO) == IDYES) {
            RunAccountCompletion();
        }
    }
    ::ShowWindow(m_hWnd, showCommand);
}

void CTradeAccountInfoPanel::OnDblClick(CGridCtrl* source, int, int)
{
    if (source != &grid) {
        return;
    }
    if (accountComplete) {
        ATL::RunMessageBox(m_hWnd, L"您的资料目前不可修改。如有问题请联系客服。", L"温馨提示", MB_OK);
        return;
    }
    RunAccountCompletion();
}

void CTradeAccountInfoPanel::RunAccountCompletion()
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr) {
        return;
    }
    Dialogs::CSignUpDialog completion(*api);
    // Only the completed result reloads the data; any other ending leaves the row and the flag as
    // they were.
    if (completion.DoModal(::GetActiveWindow()) == kAccountCompleted) {
        Refresh();
    }
}

std::vector<AccountControl> CTradeAccountInfoPanel::AccountControls()
{
    return {AccountControl::Grid(grid)};
}

void CTradeAccountInfoPanel::ForgetAccountState()
{
    // The old account's flag must not decide whether the new one is offered completion.
    accountComplete = ClientAccountComplete();
}

}  // namespace Views::Trade
