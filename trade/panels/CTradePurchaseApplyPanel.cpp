/*
 * Fills a grid and a code box from a list reply, shows the chosen good's figures in labels and
 * sends an application for it. Refresh starts the list and funds requests. OnListResult rebuilds
 * items, the grid rows and the code box together, so a code taken from the grid or the box leads
 * back through items to its record. SelectItem turns a code into label contents, and OnApply reads
 * the form back into the same members before it checks them.
 */
#include "trade/panels/CTradePurchaseApplyPanel.h"

#include <array>

#include "foundation/Clock.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/NewListingRules.h"
#include "trade/datasource/QueryGrid.h"
#include "trade/panels/PanelWindow.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/MessageBoxes.h"

namespace Views::Trade {
namespace {

constexpr COLORREF kTitleColour = 0x999999;
constexpr COLORREF kLabelColour = 0x999999;
constexpr int kGridMargin = 15;

using Column = DataSource::QueryColumn;

// OnListResult writes the cells of PurchaseRowCells by index, so this order and that function's
// must stay the same.
constexpr std::array<Column, 8> kColumns = {{{L"商品代码", 100},
                                             {L"商品名称", 100},
                                             {L"预购价格", 100},
                                             {L"预购开始时间", 150},
                                             {L"预购结束时间", 150},
                                             {L"预购起始量", 100},
                                             {L"最大预购数量", 100},
                                             {L"状态", 100}}};

}  // namespace

// The stamp starts one interval in the past so that the first funds request passes. Created at
// 100000, it is 95000, and 100000 - 95000 = 5000 is not below kFundsInterval.
CTradePurchaseApplyPanel::CTradePurchaseApplyPanel()
    : lastFundsRequest(pando::Utility::GetMilliseconds() - kFundsInterval)
{
}

CTradePurchaseApplyPanel::~CTradePurchaseApplyPanel()
{
    // Done while the members still exist: the reply lambdas hold a bare this and make no check of
    // their own that the panel is alive.
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradePurchaseApplyPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"预购申请";
    colour = kTitleColour;
}

BOOL CTradePurchaseApplyPanel::OnInitDialog(HWND, LPARAM)
{
    // Must come first: this exchange fills codeCombo, which the next line attaches to.
    DoDataExchange(FALSE);
    codeRows_.Attach(codeCombo);
    Utils::SkinBitmapButton(refreshButton, GetDlgItem(IDC_PURCHASE_REFRESH), IDB_REFRESH_SMALL_2, 20, 20);
    for (const int id : {IDC_PURCHASE_CODE_LABEL, IDC_PURCHASE_NAME_LABEL, IDC_PURCHASE_NAME, IDC_PURCHASE_PRICE_LABEL,
                         IDC_PURCHASE_PRICE, IDC_PURCHASE_FUNDS_LABEL, IDC_PURCHASE_FUNDS, IDC_PURCHASE_MAXIMUM_LABEL,
                         IDC_PURCHASE_MAXIMUM, IDC_PURCHASE_QUANTITY_LABEL})
        SetCtlColor(id, kLabelColour, kNewListingPanelBackground);
    // The grid takes the placeholder's rectangle, turned from screen into client coordinates
    // because the grid is created as a child.
    RECT place{};
    ::GetWindowRect(GetDlgItem(IDC_PURCHASE_GRID_PLACE), &place);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    grid.Create(m_hWnd, place, nullptr, kPanelGridStyle);
    grid.grid.listener = this;
    DataSource::AddQueryColumns(grid, kColumns);
    // An application outstanding keeps "预购" from sending a second one.
    AddControl(kBusyGroup, IDOK);
    if (Networking::RestApi::SessionInstance() != nullptr)
        Refresh();
    return TRUE;
}

void CTradePurchaseApplyPanel::Refresh()
{
    // Without a client neither request is sent; OnSessionRestored runs Refresh again when the gate
    // reports something owed.
    Networking::RestApi* api = sessionGate_.Client();
    if (api == nullptr)
        return;
    requests_.Track(api->GetCanPurchaseApplyList(
        [this](int code, const std::wstring& message, const std::list<Networking::AvailablePurchaseItem>& list) {
            OnListResult(code, message, list);
        }), "offers", [this] { Refresh(); });
    RequestFunds();
}

void CTradePurchaseApplyPanel::OnAccountChanged()
{
    // Lets the new account's funds through the interval. With funds asked at 20000 and the account
    // changed at 21000, the old stamp would give 1000 and block the request; the new stamp, 16000,
    // gives 5000.
    lastFundsRequest = pando::Utility::GetMilliseconds() - kFundsInterval;
    Refresh();
}

void CTradePurchaseApplyPanel::OnSessionRestored()
{
    if (sessionGate_.TakeOwed())
        Refresh();
}

void CTradePurchaseApplyPanel::RequestFunds()
{
    Networking::RestApi* api = sessionGate_.Client();
    const int64_t now = pando::Utility::GetMilliseconds();
    // A request inside the interval is dropped, not queued, and the funds shown stay as they are.
    if (api == nullptr || now - lastFundsRequest < kFundsInterval)
        return;
    // Stamped on sending, so a request that fails counts towards the interval too.
    lastFundsRequest = now;
    // The repeat clears the stamp first, or the interval check would still count the request being
    // repeated.
    requests_.Track(
        api->GetCash([this](int code, const std::wstring&, double available, double, double, double, double) {
            OnFundsResult(code, available);
        }), "funds", [this] { lastFundsRequest = 0; RequestFunds(); });
}

void CTradePurchaseApplyPanel::OnListResult(int code, const std::wstring& message,
                                            const std::list<Networking::AvailablePurchaseItem>& list)
{
    // A failed reply leaves the previous list, grid and form as they were.
    if (code != RESCODE_SUCCESS) {
        ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
        return;
    }
    items.clear();
    // Drawing is off while the rows are replaced, so the final Invalidate paints them in one go.
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    grid.grid.DeleteAllRows();
    codeRows_.Clear();
    // Called while items is still empty, so the labels are cleared whatever was chosen before; the
    // choice is not restored after a reload.
    SelectItem(L"");
    for (const Networking::AvailablePurchaseItem& item : list) {
        // Two entries with the same code give two grid rows but one record, the later one.
        items[item.collectionCode] = item;
        const int row = grid.AddRow();
        const auto cells = PurchaseRowCells(item);
        for (std::size_t column = 0; column < cells.size(); ++column)
            grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(cells[column].c_str()));
        // The row carries its code, which OnDblClick reads back to find the good.
        grid.SetRowItemValue(row, ATL::CComVariant(item.collectionCode.c_str()));
        // Goods in any other state appear in the grid only. Since OnApply takes its code from the
        // box, they can be viewed but not applied for.
        if (item.statusText == kPurchaseOpenStatus)
            codeRows_.Add(item.collectionCode, item.collectionCode);
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.Invalidate();
}

void CTradePurchaseApplyPanel::SelectItem(const std::wstring& code)
{
    const auto found = items.find(code);
    // Points into items, so it holds only until the next list reply clears the map.
    const Networking::AvailablePurchaseItem* item = found != items.end() ? &found->second : nullptr;
    name = item != nullptr ? item->collectionQuoteName.c_str() : L"";
    price = item != nullptr ? item->purchasePrice : 0.0;
    maxQuantityText = PurchaseMaximumText(item, funds).c_str();
    // The labels only: a quantity being typed stays through a list reply or
    // another choice ("重填" clears it).
    for (const int id : {IDC_PURCHASE_NAME, IDC_PURCHASE_PRICE, IDC_PURCHASE_FUNDS, IDC_PURCHASE_MAXIMUM})
        DoDataExchange(FALSE, id);
}

void CTradePurchaseApplyPanel::OnFundsResult(int code, double available)
{
    // A failed funds reply shows no message and keeps the last known amount.
    if (code != RESCODE_SUCCESS)
        return;
    funds = available;
    DoDataExchange(FALSE, IDC_PURCHASE_FUNDS);
}

void CTradePurchaseApplyPanel::OnRefreshFunds(UINT, int, HWND)
{
    // The button obeys the interval as well: a click within 5 s of the last request sends nothing.
    RequestFunds();
}

std::wstring CTradePurchaseApplyPanel::SelectedCode() const
{
    // With nothing chosen the code is empty, which OnApply takes as no good at all.
    const Utils::ComboRows::Row* row = codeRows_.Chosen();
    return row != nullptr ? row->value : std::wstring();
}

void CTradePurchaseApplyPanel::OnCodeSelChange(UINT, int, HWND)
{
    SelectItem(SelectedCode());
}

void CTradePurchaseApplyPanel::OnDblClick(CGridCtrl* source, int, int row)
{
    if (source != &grid || !grid.grid.IsRow(row))
        return;
    // A row value that is not a string reads as an empty code, and SelectItem then empties the
    // labels.
    ATL::CComVariant value = grid.GetRowItemValue(row);
    const std::wstring code = value.vt == VT_BSTR && value.bstrVal != nullptr ? value.bstrVal : L"";
    // A good not open for application is shown with nothing chosen, so that
    // "预购" cannot send the good chosen before under this one's figures.
    if (!codeRows_.SelectValue(code))
        ::SendMessageW(codeCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SelectItem(code);
}

void CTradePurchaseApplyPanel::OnApply(UINT, int, HWND)
{
    // A field that does not read has beeped and taken the focus; the checks
    // run on what was read.
    DoDataExchange(TRUE);
    const std::wstring code = SelectedCode();
    const auto found = code.empty() ? items.end() : items.find(code);
    // Stays null when no good is chosen; the check below receives it in that state and has to
    // refuse it before item is used.
    const Networking::AvailablePurchaseItem* item = found != items.end() ? &found->second : nullptr;
    if (const wchar_t* refusal = CheckPurchaseApplication(item, quantity, price, funds)) {
        ATL::RunMessageBox(m_hWnd, refusal, L"", MB_OK);
        return;
    }
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr)
        return;
    // Locked only after the refusals and the null check, since a return after this point would
    // leave the button disabled with no reply to release it.
    Lock(kBusyGroup);
    requests_.TrackAction(api->ApplyPurchase(item->collectionCode, quantity, item->purchaseType, item->releaseSetId,
                                       [this](int result, const std::wstring& message) {
                                           OnApplyResult(result, message);
                                       }),
                          kBusyGroup);
}

void CTradePurchaseApplyPanel::OnApplyResult(int, const std::wstring& message)
{
    // The result code is not looked at: success and failure alike show the service's message and
    // then release the button.
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    Unlock(kBusyGroup);
}

void CTradePurchaseApplyPanel::OnReset(UINT, int, HWND)
{
    ::SendMessageW(codeCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Changing the selection by message raises no CBN_SELCHANGE, so the labels have to be emptied
    // here.
    SelectItem(L"");
    // SelectItem leaves the quantity alone, so it is cleared separately.
    quantity = 0;
    DoDataExchange(FALSE, IDC_PURCHASE_QUANTITY);
}

void CTradePurchaseApplyPanel::Layout(int cx, int cy)
{
    // A size can arrive before OnInitDialog has created the grid.
    if (grid.m_hWnd == nullptr)
        return;
    // The top left corner stays and the other two edges follow the panel. With cx = 800 and left =
    // 20 the width is 800 - 15 - 20 = 765.
    RECT rect{};
    ::GetWindowRect(grid.m_hWnd, &rect);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    ::MoveWindow(grid.m_hWnd, rect.left, rect.top, cx - kGridMargin - rect.left, cy - kGridMargin - rect.top, TRUE);
}

// "0.00", not an empty text: "预购" reads the label back.
std::vector<AccountControl> CTradePurchaseApplyPanel::AccountControls()
{
    return {AccountControl::Text(IDC_PURCHASE_FUNDS, L"0.00"), AccountControl::Text(IDC_PURCHASE_MAXIMUM)};
}

void CTradePurchaseApplyPanel::ForgetAccountState()
{
    // Otherwise SelectItem would work out the next maximum from the previous account's money.
    funds = 0;
    maxQuantityText.Empty();
}

}  // namespace Views::Trade
