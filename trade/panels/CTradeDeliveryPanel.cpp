/*
 * Takes applications for the delivery of goods, by mail or for pick-up, and lists and cancels
 * earlier ones. A code in the form's box drives the holding figure: a change clears it,
 * RequestHoldings asks for it, and OnHoldingsResult shows it only if the box still has that code,
 * so OnSubmit checks against the right figure. A successful application and an answered
 * cancellation both end in OnQuery, which refills the grid. Form and list have separate lock
 * groups, and holding and list requests have separate session gates, both served by
 * OnSessionRestored.
 */
#include "trade/panels/CTradeDeliveryPanel.h"

#include <commctrl.h>

#include <array>
#include <cstddef>

#include "core/MarketDataModel.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "trade/QuickOrderRules.h"
#include "trade/datasource/QueryGrid.h"
#include "trade/dialogs/CQueryCommodityDlg.h"
#include "trade/panels/DatePickers.h"
#include "trade/panels/PanelWindow.h"
#include "windowlayer/MessageBoxes.h"
#include "windowlayer/CComboBox.h"

namespace Views::Trade {
namespace {

constexpr COLORREF kTitleColour = 0x999999;
constexpr COLORREF kLabelColour = 0x999999;
constexpr int kGridMargin = 15;

using Column = DataSource::QueryColumn;

// OnApplyListResult puts cell n of DeliveryRowCells under column n, so the order here and there
// must stay the same.
constexpr std::array<Column, 13> kColumns = {{{L"申请单号", 100},
                                              {L"申请日期", 120},
                                              {L"藏品代码", 100},
                                              {L"藏品名称", 100},
                                              {L"提货数量", 100},
                                              {L"出库数量", 100},
                                              {L"提货地点", 100},
                                              {L"提货日期", 120},
                                              {L"提货方式", 100},
                                              {L"收货人", 100},
                                              {L"状态", 100},
                                              {L"物流单号", 100},
                                              {L"物流公司", 100}}};

// ShowMode shows one of these two sets and hides the other; a control in neither set is left as it
// is in both modes.
constexpr std::array<int, 6> kMailControls = {IDC_DELIVERY_ADDRESS_LABEL, IDC_DELIVERY_ADDRESS,
                                              IDC_DELIVERY_PHONE_LABEL,   IDC_DELIVERY_PHONE,
                                              IDC_DELIVERY_CONSIGNEE_LABEL, IDC_DELIVERY_CONSIGNEE};
constexpr std::array<int, 3> kPickUpControls = {IDC_DELIVERY_PLACE_LABEL, IDC_DELIVERY_PLACE, IDC_DELIVERY_PLACES};

}  // namespace

CTradeDeliveryPanel::CTradeDeliveryPanel(OrderPanelOwner& owner) : owner_(owner)
{
    // Done in the constructor, so the classes are registered before the dialog template creates
    // its controls.
    RegisterQueryControlClasses();
}

CTradeDeliveryPanel::~CTradeDeliveryPanel()
{
    // The reply callbacks capture this, so requests and window are closed while the members they
    // use still exist.
    ClosePanelWindow(requests_, m_hWnd);
}

void CTradeDeliveryPanel::GetTitle(ATL::CStringW& text, COLORREF& colour)
{
    text = L"提货申请";
    colour = kTitleColour;
}

BOOL CTradeDeliveryPanel::OnInitDialog(HWND, LPARAM)
{
    WriteFields();
    for (const int id : {IDC_DELIVERY_ADDRESS_LABEL, IDC_DELIVERY_CODE_LABEL, IDC_DELIVERY_DATE_LABEL,
                         IDC_DELIVERY_QUANTITY_LABEL, IDC_DELIVERY_PLACE_LABEL, IDC_DELIVERY_PLACE,
                         IDC_DELIVERY_GRID_PLACE, IDC_DELIVERY_MODE_FRAME, IDC_DELIVERY_HOLDING_LABEL,
                         IDC_DELIVERY_HOLDING, IDC_DELIVERY_QUERY_CODE_LABEL, IDC_DELIVERY_QUERY_TITLE,
                         IDC_DELIVERY_CONSIGNEE_LABEL, IDC_DELIVERY_PHONE_LABEL, IDC_DELIVERY_BY_MAIL,
                         IDC_DELIVERY_PICK_UP})
        SetCtlColor(id, kLabelColour, kNewListingPanelBackground);
    ::CheckRadioButton(m_hWnd, IDC_DELIVERY_PICK_UP, IDC_DELIVERY_BY_MAIL, IDC_DELIVERY_BY_MAIL);
    ::SendMessageW(datePicker, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(L"yyyy/MM/dd"));
    // The grid takes the rectangle of a placeholder control in the template, so moving the
    // placeholder moves the grid.
    grid.Create(m_hWnd, RectInParent(m_hWnd, GetDlgItem(IDC_DELIVERY_GRID_PLACE)), nullptr, kPanelGridStyle);
    DataSource::AddQueryColumns(grid, kColumns);
    AskPlaces();
    // Two groups, so that a pending application leaves the query usable, and a pending query or
    // cancellation leaves the form usable.
    for (const int id : {IDC_DELIVERY_CODE, IDC_DELIVERY_QUANTITY, IDC_DELIVERY_BY_MAIL, IDC_DELIVERY_PICK_UP,
                         IDC_DELIVERY_DATE, IDC_DELIVERY_ADDRESS, IDC_DELIVERY_PHONE, IDC_DELIVERY_CONSIGNEE,
                         IDC_DELIVERY_PLACES, IDC_DELIVERY_SUBMIT, IDC_DELIVERY_RESET})
        AddControl(kFormGroup, id);
    for (const int id : {IDC_DELIVERY_QUERY, IDC_DELIVERY_QUERY_CODE, IDC_DELIVERY_CANCEL})
        AddControl(kQueryGroup, id);
    return TRUE;
}

void CTradeDeliveryPanel::WriteFields()
{
    // Writing an edit box sends its change notification at once, inside the write. Without the
    // flag, OnCodeChange would take it for typing and could open the picker.
    writingFields_ = true;
    DoDataExchange(FALSE);
    ShowPlace();
    writingFields_ = false;
}

// The place is shown through the window layer's setter, cut when long; the
// application sends the one kept.
void CTradeDeliveryPanel::ShowPlace()
{
    SetDlgItemText(IDC_DELIVERY_PLACE, place);
}

void CTradeDeliveryPanel::OnMailMode(UINT, int, HWND)
{
    ShowMode(kDeliveryByMail);
}

void CTradeDeliveryPanel::OnPickupMode(UINT, int, HWND)
{
    ShowMode(kDeliveryPickUp);
}

// Hiding does not empty the boxes: OnSubmit copies both the address and the place into the form,
// whichever mode is chosen.
void CTradeDeliveryPanel::ShowMode(int type)
{
    const bool mail = type == kDeliveryByMail;
    for (const int id : kMailControls)
        ::ShowWindow(GetDlgItem(id), mail ? SW_SHOW : SW_HIDE);
    for (const int id : kPickUpControls)
        ::ShowWindow(GetDlgItem(id), mail ? SW_HIDE : SW_SHOW);
    deliveryType = type;
}

// Serves both code boxes. Typing "6" in the form's box differs from the code taken, so the picker
// opens; choosing "601001" stores it and writes it to the box, which runs this handler again
// inside the first call. That inner run finds the text equal to the code taken, opens no picker
// and asks the holding if the market knows the code. Back in the outer run, holdingCode_ already
// equals the box, so nothing is asked twice.
void CTradeDeliveryPanel::OnCodeChange(UINT, int id, HWND box)
{
    if (writingFields_)
        return;
    ::SendMessageW(box, EM_SETSEL, 0, -1);
    const std::wstring typed = ATL::WindowText(box);
    const bool formBox = id == IDC_DELIVERY_CODE;
    // The figure belongs to holdingCode_; as soon as the box differs from it, the figure must go.
    if (formBox && typed != holdingCode_)
        ForgetHolding();
    const std::wstring taken = formBox ? code.GetStdString() : queryCodeTaken_;
    if (!typed.empty() && typed != taken)
        CompleteCode(box, typed, formBox);
    if (formBox)
        AskHoldingOfCodeInBox();
}

// Without a market model, or when the picker is cancelled, the typed text stays as it is.
void CTradeDeliveryPanel::CompleteCode(HWND box, const std::wstring& typed, bool formBox)
{
    Core::MarketDataModel* model = owner_.MarketModel();
    if (model == nullptr)
        return;
    RECT anchor{};
    ::GetWindowRect(box, &anchor);
    Dialogs::CQueryCommodityDlg picker(anchor, typed.c_str(), *model);
    if (picker.DoModal(::GetActiveWindow()) != IDOK)
        return;
    // The member must be set before the box is written: the write triggers OnCodeChange at once,
    // which compares the text with this member and would otherwise open the picker again.
    if (formBox)
        code = picker.resultText.c_str();
    else
        queryCodeTaken_ = picker.resultText;
    ::SetWindowTextW(box, picker.resultText.c_str());
}

void CTradeDeliveryPanel::ForgetHolding()
{
    // With no code remembered, typing the same code again asks for its holding anew.
    holdingCode_.clear();
    ShowHolding(L"");
}

// Picked or typed whole, a code the market knows asks its own holding; the
// write of a picked code into the box has asked it already.
void CTradeDeliveryPanel::AskHoldingOfCodeInBox()
{
    const std::wstring boxed = ATL::WindowText(GetDlgItem(IDC_DELIVERY_CODE));
    if (boxed.empty() || boxed == holdingCode_)
        return;
    const Core::MarketDataModel* model = owner_.MarketModel();
    // A code typed only in part is normally unknown to the market and so causes no request.
    if (model != nullptr && model->FindCommodity(boxed) != nullptr)
        RequestHoldings();
}

void CTradeDeliveryPanel::OnAccountChanged()
{
    // The code is not among the account's controls, so it outlasts the change and needs the new
    // account's holding.
    if (!ATL::WindowText(GetDlgItem(IDC_DELIVERY_CODE)).empty())
        RequestHoldings();
    // An account change withdrew the pick-up places asked at the start.
    if (!placesAnswered_)
        AskPlaces();
}

// A withdrawn list request will not reach OnApplyListResult, which would have released the query
// group, so it is released here. listAsked_ tells that lock from the one OnCancelApply puts on the
// same group, which must stay until its own answer.
void CTradeDeliveryPanel::CancelAccountQueries()
{
    requests_.CancelQueries();
    if (listAsked_) {
        listAsked_ = false;
        Unlock(kQueryGroup);
    }
}

void CTradeDeliveryPanel::OnSessionRestored()
{
    // TakeOwed stands first, so the debt is settled even when the box is empty and there is
    // nothing to ask.
    if (holdingGate_.TakeOwed() && !ATL::WindowText(GetDlgItem(IDC_DELIVERY_CODE)).empty())
        RequestHoldings();
    if (sessionGate_.TakeOwed())
        OnQuery(0, IDC_DELIVERY_QUERY, nullptr);
}

void CTradeDeliveryPanel::RequestHoldings()
{
    // Until the answer for the code in the box comes, the figure shown would
    // be another code's or account's: "提交" must not check against it.
    ShowHolding(L"");
    const std::wstring kept = ATL::WindowText(GetDlgItem(IDC_DELIVERY_CODE));
    // Set before the client is known: without one the code still counts as asked, and the request
    // is left to OnSessionRestored through the gate.
    holdingCode_ = kept;
    Networking::RestApi* api = holdingGate_.Client();
    if (api == nullptr)
        return;
    // The callback keeps the code that was asked for, to compare it with the box later; the retry
    // reads the box again and so asks for the code that is there by then.
    requests_.Track(api->GetStocks(
        [this, kept](int result, const std::wstring&, const std::vector<Networking::StockCollectionItem>& holdings) {
            OnHoldingsResult(result, holdings, kept);
        }), "holding", [this] { RequestHoldings(); });
}

void CTradeDeliveryPanel::OnHoldingsResult(int result, const std::vector<Networking::StockCollectionItem>& holdings,
                                           const std::wstring& keptCode)
{
    // A failed reply leaves the figure empty; a late one for a code no
    // longer in the box is not this code's.
    if (result != RESCODE_SUCCESS || keptCode != ATL::WindowText(GetDlgItem(IDC_DELIVERY_CODE)))
        return;
    // A code the account does not hold shows "0", while an empty figure means that no answer has
    // come.
    ShowHolding(std::to_wstring(SellableQuantityOf(holdings, keptCode).value_or(0)));
}

// Member and control change together, so the figure OnSubmit checks is the one on screen.
void CTradeDeliveryPanel::ShowHolding(const std::wstring& figure)
{
    holdingsText = figure.c_str();
    ::SetDlgItemTextW(m_hWnd, IDC_DELIVERY_HOLDING, holdingsText);
}

void CTradeDeliveryPanel::AskPlaces()
{
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        // Stays false until a successful answer, so after a failed or withdrawn request the next
        // account change asks again.
        placesAnswered_ = false;
        requests_.Track(api->GetExtractAddressList(
            [this](int result, const std::wstring&, const std::vector<std::wstring>& places) {
                OnAddressListResult(result, places);
            }), "places", [this] { AskPlaces(); });
    }
}

void CTradeDeliveryPanel::OnAddressListResult(int result, const std::vector<std::wstring>& places)
{
    if (result != RESCODE_SUCCESS)
        return;
    placesAnswered_ = true;
    places_ = places;
    ::SendMessageW(placeCombo, CB_RESETCONTENT, 0, 0);
    // The rows show the places cut to a readable length and sorted; each row
    // keeps the index of its place, which is what the application sends.
    for (std::size_t index = 0; index < places_.size(); ++index) {
        // AddString returns the row where the sorted list put the text, not the index in places_.
        // With places B, A the second call returns row 0, which gets index 1, while B moves to row
        // 1 and keeps its index 0.
        const int row = WTL::CComboBox(placeCombo).AddString(places_[index].c_str());
        if (row >= 0)
            ::SendMessageW(placeCombo, CB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(index));
    }
}

void CTradeDeliveryPanel::OnPlaceSelChange(UINT, int, HWND)
{
    place = ChosenPlace().c_str();
    ShowPlace();
}

// Gives the full place, not the shortened row text, and an empty string when no row is chosen or
// its index lies outside places_; OnPlaceSelChange then clears the place.
std::wstring CTradeDeliveryPanel::ChosenPlace() const
{
    const LRESULT row = ::SendMessageW(placeCombo, CB_GETCURSEL, 0, 0);
    if (row == CB_ERR)
        return {};
    const LRESULT index = ::SendMessageW(placeCombo, CB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    if (index < 0 || static_cast<std::size_t>(index) >= places_.size())
        return {};
    return places_[static_cast<std::size_t>(index)];
}

void CTradeDeliveryPanel::OnSubmit(UINT, int, HWND)
{
    // A field that does not read has beeped and taken the focus; the checks
    // run on what the members hold.
    DoDataExchange(TRUE);
    DeliveryForm form;
    form.code = code.GetStdString();
    form.phone = phone.GetStdString();
    form.place = place.GetStdString();
    form.address = address.GetStdString();
    form.date = PickerDateText(datePicker);
    form.consignee = consignee.GetStdString();
    // Empty while the holding has not been answered; the check gets the text, so it can tell this
    // from "0".
    form.holdingText = holdingsText.GetStdString();
    form.quantity = quantity;
    form.deliveryType = deliveryType;
    const wchar_t* refusal = CheckDeliveryApplication(form);
    // The members take over what the check left in the form, also when it refuses, so they agree
    // with the values that were judged and would be sent.
    code = form.code.c_str();
    phone = form.phone.c_str();
    place = form.place.c_str();
    address = form.address.c_str();
    consignee = form.consignee.c_str();
    deliveryType = form.deliveryType;
    if (refusal != nullptr) {
        ATL::RunMessageBox(m_hWnd, refusal, L"", MB_OK);
        return;
    }
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr)
        return;
    // Taken before the call and held until OnApplyResult has shown the answer, so the same form
    // cannot be submitted twice meanwhile.
    Lock(kFormGroup);
    requests_.TrackAction(api->ApplyExtract(form.code, form.phone, form.quantity, form.place, form.address, form.date,
                                      form.consignee, form.deliveryType,
                                      [this](int result, const std::wstring& message) {
                                          OnApplyResult(result, message);
                                      }),
                          kFormGroup);
}

void CTradeDeliveryPanel::OnApplyResult(int result, const std::wstring& message)
{
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    // A refused application keeps its fields, so the user can correct them and submit again.
    if (result == RESCODE_SUCCESS) {
        OnReset(0, IDC_DELIVERY_RESET, nullptr);
        OnQuery(0, IDC_DELIVERY_QUERY, nullptr);
    }
    Unlock(kFormGroup);
}

void CTradeDeliveryPanel::OnReset(UINT, int, HWND)
{
    code = L"";
    phone = L"";
    // Deselecting the row by CB_SETCURSEL sends no CBN_SELCHANGE, so OnPlaceSelChange does not
    // run; without this line the old place would go out with the next application.
    place = L"";
    address = L"";
    consignee = L"";
    // The figure stays, but the next code in the box asks its own.
    holdingCode_.clear();
    ::SendMessageW(placeCombo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    WriteFields();
    ::SetFocus(GetDlgItem(IDC_DELIVERY_CODE));
}

// The query group is locked first and released again at once when there is no client; the gate
// then owes the query. Otherwise OnApplyListResult or CancelAccountQueries releases it.
void CTradeDeliveryPanel::OnQuery(UINT, int, HWND)
{
    DoDataExchange(TRUE);
    Lock(kQueryGroup);
    queryCode = TrimWhiteSpace(queryCode.GetStdString()).c_str();
    Networking::RestApi* api = sessionGate_.Client();
    if (api == nullptr) {
        Unlock(kQueryGroup);
        return;
    }
    // Set only once a request is about to go out, so CancelAccountQueries never releases a lock
    // that no list request holds.
    listAsked_ = true;
    requests_.Track(api->GetExtractApplyList(
        queryCode.GetStdString(),
        [this](int result, const std::wstring& message, const std::vector<Networking::DeliveryListItem>& list) {
            OnApplyListResult(result, message, list);
        }), "applications", [this] { OnQuery(0, IDC_DELIVERY_QUERY, nullptr); });
}

void CTradeDeliveryPanel::OnApplyListResult(int result, const std::wstring& message,
                                            const std::vector<Networking::DeliveryListItem>& list)
{
    listAsked_ = false;
    grid.SendMessage(WM_SETREDRAW, FALSE, 0);
    // The old rows go before the result is looked at, so a failed query leaves an empty grid, not
    // an outdated one.
    grid.grid.DeleteAllRows();
    if (result == RESCODE_SUCCESS) {
        for (const Networking::DeliveryListItem& record : list) {
            const int row = grid.AddRow();
            const auto cells = DeliveryRowCells(record);
            for (std::size_t column = 0; column < cells.size(); ++column)
                grid.SetCellValue(row, static_cast<int>(column), ATL::CComVariant(cells[column].c_str()));
            // The row carries the application's id, which OnCancelApply reads back to name the one
            // to cancel.
            grid.SetRowItemValue(row, ATL::CComVariant(record.id, VT_INT));
        }
    }
    grid.SendMessage(WM_SETREDRAW, TRUE, 0);
    grid.Invalidate();
    // Released before the message box, so the query controls do not stay locked while an error is
    // on screen.
    Unlock(kQueryGroup);
    if (result != RESCODE_SUCCESS)
        ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
}

void CTradeDeliveryPanel::OnCancelApply(UINT, int, HWND)
{
    const int row = grid.grid.selectedRow;
    if (!grid.grid.IsRow(row)) {
        ATL::RunMessageBox(m_hWnd, L"请选择要撤销的订单", L"", MB_OK);
        return;
    }
    // The application the question is about: a list that comes while it is
    // up must not turn the row into another one.
    ATL::CComVariant value = grid.GetRowItemValue(row);
    // The id was stored as VT_INT, while lVal is the member for VT_I4, hence the conversion before
    // it is read.
    if (FAILED(value.ChangeType(VT_I4)))
        return;
    if (ATL::RunMessageBox(m_hWnd, L"确定要撤销提货订单吗？", L"撤销确认", MB_YESNO) != IDYES)
        return;
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr)
        return;
    Lock(kQueryGroup);
    requests_.TrackAction(api->CancelExtractApply(
        value.lVal, [this](int, const std::wstring& message) { OnCancelResult(message); }),
                          kQueryGroup);
}

// The result code is not passed on: the list is asked again after a failure too. The unlock comes
// before OnQuery, which takes the same group for its own request.
void CTradeDeliveryPanel::OnCancelResult(const std::wstring& message)
{
    ATL::RunMessageBox(m_hWnd, message.c_str(), L"", MB_OK);
    Unlock(kQueryGroup);
    OnQuery(0, IDC_DELIVERY_QUERY, nullptr);
}

// Keeps the grid's top left corner and stretches it to the margin: with cx 800 and left 15 the
// width is 800 - 15 - 15 = 770. A size change that comes before OnInitDialog has created the grid
// is ignored.
void CTradeDeliveryPanel::Layout(int cx, int cy)
{
    if (grid.m_hWnd == nullptr)
        return;
    const RECT rect = RectInParent(m_hWnd, grid.m_hWnd);
    ::MoveWindow(grid.m_hWnd, rect.left, rect.top, cx - kGridMargin - rect.left, cy - kGridMargin - rect.top, TRUE);
}

std::vector<AccountControl> CTradeDeliveryPanel::AccountControls()
{
    return {AccountControl::Grid(grid), AccountControl::Text(IDC_DELIVERY_HOLDING),
            AccountControl::Text(IDC_DELIVERY_CONSIGNEE), AccountControl::Text(IDC_DELIVERY_PHONE),
            AccountControl::Text(IDC_DELIVERY_ADDRESS)};
}

// Clears the members behind those controls, since WriteFields would otherwise put the former
// account's consignee, phone and address back. Clearing holdingCode_ lets the code left in the box
// ask again.
void CTradeDeliveryPanel::ForgetAccountState()
{
    holdingsText.Empty();
    holdingCode_.clear();
    consignee.Empty();
    phone.Empty();
    address.Empty();
}

}  // namespace Views::Trade
