/*
 * Shows the exchangeable points of the account and sends a transfer of some of them after a check
 * and a question. Showing, creating the window and changing the account go through RequestPoints,
 * whose limiter may drop the call; a restored session and a finished transfer go straight to
 * SendPointsRequest. The answer fills the available-points box, whose text OnOK reads back for its
 * check. The input group is locked from the sending of a transfer until its answer has been read.
 */
#include "trade/panels/CTradeCreditToMallPanel.h"

#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/panels/PanelWindow.h"
#include "windowlayer/MessageBoxes.h"
#include "windowlayer/WideFormat.h"

namespace Views::Trade {

namespace {

constexpr COLORREF kTitleColour = 0x999999;
// The points shown before the account's are known: none, written as the
// panel writes every figure.
constexpr wchar_t kNoPointsText[] = L"0.00";

}  // namespace

CTradeCreditToMallPanel::CTradeCreditToMallPanel() : requestLimit_(pando::Utility::GetMilliseconds()) {}

// The reply callbacks capture this, so the requests are handed over together with the window while
// both members still exist.
CTradeCreditToMallPanel::~CTradeCreditToMallPanel()
{
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeCreditToMallPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"积分转商城";
    colour = kTitleColour;
}

void CTradeCreditToMallPanel::Show(int showCommand)
{
    ::ShowWindow(m_hWnd, showCommand);
    if (showCommand == SW_SHOW) {
        RequestPoints();
    }
}

BOOL CTradeCreditToMallPanel::OnInitDialog(HWND, LPARAM)
{
    DoDataExchange(FALSE);
    ::ShowWindow(GetDlgItem(IDC_POINTS_SHOP_ACCOUNT), SW_HIDE);
    ::ShowWindow(GetDlgItem(IDC_POINTS_SHOP_ACCOUNT_LABEL), SW_HIDE);
    for (const int id : {IDC_POINTS_AVAILABLE, IDC_POINTS_SHOP_ACCOUNT_LABEL, IDC_POINTS_AVAILABLE_LABEL,
                         IDC_POINTS_AMOUNT_LABEL, IDC_POINTS_PASSWORD_LABEL}) {
        SetCtlColor(id, 0x000000, kPointsPanelBackground);
    }
    RequestPoints();
    // This is the group OnOK locks: with the reset button in it too, the form stays as it was sent
    // until the answer comes.
    for (const int id : {IDC_POINTS_AMOUNT, IDC_POINTS_PASSWORD, IDC_POINTS_SHOP_ACCOUNT, IDOK, IDCANCEL}) {
        AddControl(kBusyGroup, id);
    }
    return TRUE;
}

// A call the limiter refuses is dropped, not postponed; the figure on screen stays.
void CTradeCreditToMallPanel::RequestPoints()
{
    if (!requestLimit_.Allow(pando::Utility::GetMilliseconds())) {
        return;
    }
    SendPointsRequest();
}

// Has no limiter, and the retry comes back here, so the limiter cannot swallow a repeated request.
void CTradeCreditToMallPanel::SendPointsRequest()
{
    if (Networking::RestApi* api = sessionGate_.Client()) {
        requests_.Track(api->GetCash([this](int code, const std::wstring& message, double available, double total,
                                            double exchange, double locked, double cashable) {
            OnPointsResult(code, message, available, total, exchange, locked, cashable);
        }), "points", [this] { SendPointsRequest(); });
    }
}

void CTradeCreditToMallPanel::OnSessionRestored()
{
    // Going through RequestPoints could lose the owed request, since the blocked attempt may
    // already have used up the limiter's turn.
    if (sessionGate_.TakeOwed()) {
        SendPointsRequest();
    }
}

void CTradeCreditToMallPanel::OnPointsResult(int code, const std::wstring&, double, double, double exchangeAmount,
                                             double, double)
{
    if (code != RESCODE_SUCCESS) {
        return;
    }
    availablePoints = exchangeAmount;
    // Only this one field is written: a full exchange would overwrite the amount and password
    // being typed with the members.
    DoDataExchange(FALSE, IDC_POINTS_AVAILABLE);
}

void CTradeCreditToMallPanel::OnOK(UINT, int, HWND)
{
    shopAccount = ATL::WindowText(GetDlgItem(IDC_POINTS_SHOP_ACCOUNT)).c_str();
    payPassword = ATL::WindowText(GetDlgItem(IDC_POINTS_PASSWORD)).c_str();
    const FormRefusal refusal = CheckPointsTransfer(ATL::WindowText(GetDlgItem(IDC_POINTS_AMOUNT)),
                                                    ATL::WindowText(GetDlgItem(IDC_POINTS_AVAILABLE)),
                                                    payPassword.GetStdString(), points);
    if (refusal.notANumber) {
        OnDataExchangeError(IDC_POINTS_AMOUNT, TRUE);
    }
    if (refusal.message != nullptr) {
        Refuse(refusal.message, refusal.field == FormField::kPassword ? IDC_POINTS_PASSWORD : IDC_POINTS_AMOUNT);
        return;
    }
    if (ATL::RunMessageBox(m_hWnd, PointsQuestion(points).c_str(), L"积分转出确认", MB_YESNO) != IDYES) {
        return;
    }
    // Without a session (the window locked during the question) the client
    // answers "通讯错误！" itself, which frees the form again.
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr) {
        return;
    }
    // Locked before the call, so that an answer arriving during it would still find the lock to
    // release.
    Lock(kBusyGroup);
    requests_.TrackAction(api->ExchangeGold(
        points, [this](int code, const std::wstring& message) { OnExchangeResult(code, message); }),
                          kBusyGroup);
}

void CTradeCreditToMallPanel::OnExchangeResult(int code, const std::wstring& message)
{
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    Unlock(kBusyGroup);
    // The points shown are spent: ask again now, not when the limit allows.
    if (code == RESCODE_SUCCESS) {
        SendPointsRequest();
    }
}

// The boxes are emptied directly, because a data exchange would write the 0.0 of points into the
// amount box as a figure. The available points stay.
void CTradeCreditToMallPanel::OnReset(UINT, int, HWND)
{
    for (const int id : {IDC_POINTS_AMOUNT, IDC_POINTS_PASSWORD, IDC_POINTS_SHOP_ACCOUNT}) {
        ::SetDlgItemTextW(m_hWnd, id, L"");
    }
    shopAccount = L"";
    payPassword = L"";
    points = 0.0;
}

void CTradeCreditToMallPanel::Refuse(const wchar_t* message, int focusId)
{
    ATL::RunMessageBox(m_hWnd, message, L"", MB_OK);
    ::SetFocus(GetDlgItem(focusId));
}

void CTradeCreditToMallPanel::OnAccountChanged()
{
    // A new limiter keeps the previous account's last request from holding back this one.
    requestLimit_ = PointsRequestLimit(pando::Utility::GetMilliseconds());
    RequestPoints();
}

std::vector<AccountControl> CTradeCreditToMallPanel::AccountControls()
{
    return {AccountControl::Text(IDC_POINTS_AVAILABLE, kNoPointsText), AccountControl::Text(IDC_POINTS_PASSWORD)};
}

void CTradeCreditToMallPanel::ForgetAccountState()
{
    availablePoints = 0.0;
    payPassword.Empty();
}

}  // namespace Views::Trade
