// Dialogs::CQuickOrderDlg<T>: what the quick buy and the quick sell dialog
// share. The chart window builds the dialog with a commodity code, stores
// the suggested price in `price` (0: none) and runs it modally; while it
// runs, every quote and order-book notification of the current commodity
// reaches UpdateQuote, which copies the limits and the name and, once the
// previous close is known, fills the price list and proposes a price when
// none was suggested. "下单" runs ValidateOrderEntry (variant Quick) and
// sends one order; the reply is shown and ends the dialog with IDOK. Esc and
// the close box end it with IDCANCEL and drop every reply still to come.
// Funds, holdings and orders need the web service client's session: without
// one (the trade window was locked meanwhile) "下单" ends the dialog with
// kClosedWithoutSession, for its opener to bring up what gives the session
// back. The funds or holdings query is owed as a trade panel's is
// (PanelRequests): one that could not go out or was answered session-lost
// is asked again once a session of the same account is held.
//
// T (CShortCutBuyDlg or CShortCutSellDlg) gives the side's ids, colours and
// these hooks:
//   void WriteSideFields(bool& ok);      its extra fields into the controls
//   bool ReadSideFields();               and back
//   int SendQuantityLimitQuery(RestApi&); funds (buy) or holdings (sell)
//   void OnQuoteUpdated();               step of the update after the name
//   void OnPriceChanged();               a new price by the box or arrows
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/MarketDataModel.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "resources/resource.h"
#include "trade/OrderEntryCheck.h"
#include "trade/OrderFormRules.h"
#include "trade/QuickOrderRules.h"
#include "trade/dialogs/QuickOrderIds.h"
#include "trade/panels/ComboSelection.h"
#include "trade/panels/PanelRequests.h"
#include "ui/CColorTable.h"
#include "ui/CDialogBase.h"
#include "ui/CUILock.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/WindowLayer.h"

namespace Dialogs {

// The longest price text the order check reads.
inline constexpr int kQuickPriceTextLength = 31;

template <class T>
class CQuickOrderDlg : public ATL::CDialogImpl<T>,
                       public WTL::CWinDataExchange<T>,
                       public CDialogBase<T, 0xFFFFFF, 0>,
                       public Utils::CUILock<T, 0> {
public:
    using DialogBase = CDialogBase<T, 0xFFFFFF, 0>;
    // "下单" found no session: no order went out.
    static constexpr INT_PTR kClosedWithoutSession = 100;

    explicit CQuickOrderDlg(const std::wstring& commodityCode) : code(commodityCode) {}

    // The market-data model the dialog reads; set by the opener.
    Core::MarketDataModel* model = nullptr;
    std::wstring code;
    std::wstring name;
    double price = 0;
    double limitUp = 0;
    double limitDown = 0;
    // The current commodity's detail as the last update found it: the tick
    // grid of the price arrows.
    Core::CommodityDetail quoteDetail;
    int quantity = 0;
    int quantityLimit = 0;
    // From a passed check until the order's reply.
    bool orderOutstanding = false;
    // The price list is filled once, with the first data.
    bool priceListFilled = false;
    WTL::CBitmapButton orderButton;

    // Follows the model's current commodity while it is the dialog's.
    void UpdateQuote()
    {
        if (model == nullptr || model->currentCommodity.code != code)
            return;
        const Core::CommodityDetail& detail = model->currentCommodity.detail;
        limitUp = detail.limitUp;
        limitDown = detail.limitDown;
        quoteDetail = detail;
        if (model->currentCommodity.name != name) {
            name = model->currentCommodity.name;
            if (HasWindow())
                this->DDX_Text(T::kNameId, name, FALSE);
        }
        Self().OnQuoteUpdated();
        if (detail.prevClose < Views::Trade::kPriceTolerance || priceListFilled)
            return;
        const Core::OrderBook& book = model->currentCommodity.orderBook;
        FillPriceList(Views::Trade::QuickPriceListItems(book, detail));
        // What the user is typing is never replaced.
        if (PriceBoxHasFocus())
            return;
        if (price < Views::Trade::kPriceTolerance)
            price = Views::Trade::QuickDefaultPrice(T::kSide, book, detail, price);
        WritePrice();
    }

    BEGIN_MSG_MAP(CQuickOrderDlg)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_ID_HANDLER_EX(IDOK, OnOK)
        COMMAND_ID_HANDLER_EX(IDCANCEL, OnCancel)
        COMMAND_HANDLER_EX(IDC_QUICK_PRICE, CBN_EDITCHANGE, OnPriceEditChange)
        COMMAND_HANDLER_EX(IDC_QUICK_PRICE, CBN_SELCHANGE, OnPriceSelChange)
        NOTIFY_HANDLER_EX(T::kPriceSpinId, UDN_DELTAPOS, OnPriceDeltaPos)
        CHAIN_MSG_MAP(DialogBase)
    END_MSG_MAP()

protected:
    T& Self() { return static_cast<T&>(*this); }
    HWND Wnd() const { return static_cast<const T*>(this)->m_hWnd; }
    bool HasWindow() const { return Wnd() != nullptr; }
    HWND Item(int id) const { return ::GetDlgItem(Wnd(), id); }

    std::wstring ControlText(int id) const { return ATL::WindowText(Item(id)); }

    bool PriceBoxHasFocus() const
    {
        if (!HasWindow())
            return false;
        return Views::Trade::FocusIsIn(Item(IDC_QUICK_PRICE));
    }

    void WritePrice()
    {
        if (HasWindow())
            this->DDX_Float(IDC_QUICK_PRICE, price, FALSE, 2);
    }

    void WriteQuantityLimit()
    {
        if (HasWindow())
            this->DDX_Int(T::kLimitId, quantityLimit, FALSE);
    }

    // Remembers a request, so closing the dialog drops its reply.
    void Remember(int requestId) { this->pendingRequestIds.push_back(requestId); }

    // Funds or holdings, whatever bounds the quantity.
    void AskQuantityLimit()
    {
        constexpr char kQuery[] = "quantity limit";
        auto askAgain = [this] {
            if (HasWindow())
                AskQuantityLimit();
        };
        Networking::RestApi* api = Networking::RestApi::SessionInstance();
        if (api == nullptr) {
            requests_.Owe(kQuery, askAgain);
            return;
        }
        const int requestId = Self().SendQuantityLimitQuery(*api);
        Remember(requestId);
        requests_.Track(requestId, kQuery, askAgain);
    }

    // A callback that reaches the dialog only while it exists.
    template <class Handler>
    auto WhileAlive(Handler handler)
    {
        return [this, alive = std::weak_ptr<int>(alive_), handler](auto&&... arguments) {
            if (!alive.expired())
                (Self().*handler)(arguments...);
        };
    }

private:
    BOOL OnInitDialog(HWND, LPARAM)
    {
        ::SetDlgItemTextW(Wnd(), IDC_QUICK_CODE, code.c_str());
        WriteForm();
        Utils::SkinBitmapButton(orderButton, Item(IDOK), IDB_PLACE_ORDER, 150, 30);
        Self().AttachSideButtons();
        for (int id : T::kLabelIds)
            this->SetCtlColor(id, T::kLabelColour, 0xFFFFFF);
        for (int id : T::kValueIds)
            this->SetCtlColor(id, Utils::CColorTable::colors[8], 0xFFFFFF);
        for (int id : {int(IDC_QUICK_PRICE), T::kPriceSpinId, int(IDC_QUICK_QUANTITY), T::kQuantitySpinId, int(IDOK)})
            this->AddControl(0, id);
        // The up arrow raises the price: a range that grows upwards gives it
        // a positive step.
        ::SendMessageW(Item(T::kPriceSpinId), UDM_SETRANGE32, static_cast<WPARAM>(-1000000), 1000000);
        this->CenterWindow(::GetParent(Wnd()));
        ::SetTimer(Wnd(), ID_TIMER_DIALOG_PUMP, DIALOG_PUMP_INTERVAL_MS, nullptr);
        AskQuantityLimit();
        UpdateQuote();
        ::SetFocus(Item(IDC_QUICK_QUANTITY));
        return FALSE;
    }

    // Stops at the first control that cannot be written.
    bool WriteForm()
    {
        bool ok = this->DDX_Text(T::kNameId, name, FALSE) && this->DDX_Float(IDC_QUICK_PRICE, price, FALSE, 2) &&
                  this->DDX_Int(IDC_QUICK_QUANTITY, quantity, FALSE) && this->DDX_Int(T::kLimitId, quantityLimit, FALSE);
        if (ok)
            Self().WriteSideFields(ok);
        return ok;
    }

    bool ReadForm()
    {
        return this->DDX_Text(T::kNameId, name, TRUE) && ReadPrice() &&
               this->DDX_Int(IDC_QUICK_QUANTITY, quantity, TRUE) && this->DDX_Int(T::kLimitId, quantityLimit, TRUE) &&
               Self().ReadSideFields();
    }

    bool ReadPrice()
    {
        if (ControlText(IDC_QUICK_PRICE).size() > static_cast<size_t>(kQuickPriceTextLength)) {
            this->OnDataExchangeError(IDC_QUICK_PRICE, TRUE);
            return false;
        }
        return this->DDX_Float(IDC_QUICK_PRICE, price, TRUE, 2) != FALSE;
    }

    void FillPriceList(const std::vector<std::wstring>& rows)
    {
        priceListFilled = true;
        if (!HasWindow())
            return;
        Views::Trade::ReplaceRows(Item(IDC_QUICK_PRICE), rows);
    }

    void OnPriceSelChange(UINT, int, HWND combo)
    {
        const std::optional<std::wstring> row = Views::Trade::SelectedRowText(combo);
        if (!row)
            return;
        price = Views::Trade::PriceOfListItem(*row);
        ::PostMessageW(Wnd(), WM_COMMAND, MAKEWPARAM(IDC_QUICK_PRICE, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
    }

    void OnPriceEditChange(UINT, int, HWND)
    {
        if (ControlText(IDC_QUICK_PRICE).find(L':') != std::wstring::npos)
            WritePrice();
        else if (!ReadPrice())
            return;
        Self().OnPriceChanged();
    }

    LRESULT OnPriceDeltaPos(LPNMHDR header)
    {
        const int delta = reinterpret_cast<LPNMUPDOWN>(header)->iDelta;
        price = Views::Trade::QuickSteppedPrice(price, delta, quoteDetail, limitUp, limitDown);
        WritePrice();
        Self().OnPriceChanged();
        return 0;
    }

    void OnOK(UINT, int, HWND)
    {
        if (orderOutstanding || model == nullptr)
            return;
        // The trade window's lock took the session while the dialog was
        // open: no order goes before the unlock, which the dialog stands
        // in front of.
        Networking::RestApi* api = Networking::RestApi::SessionInstance();
        if (api == nullptr) {
            this->CloseDialog(kClosedWithoutSession);
            return;
        }
        Views::Trade::OrderEntryForm form;
        form.read = ReadForm();
        form.code = ControlText(IDC_QUICK_CODE);
        code = form.code;
        // The read-only code box always shows the dialog's own code.
        form.shownCode = code;
        form.price = price;
        form.quantity = quantity;
        form.quantityLimit = quantityLimit;
        form.limitUp = limitUp;
        form.limitDown = limitDown;
        const Views::Trade::OrderEntryVerdict verdict = Views::Trade::ValidateOrderEntry(
            Views::Trade::OrderEntryVariant::Quick, form, Views::Trade::OrderMarketFacts::Of(*model, form.code));
        if (verdict.outcome == Views::Trade::OrderEntryVerdict::Outcome::Unread)
            return;
        if (verdict.outcome == Views::Trade::OrderEntryVerdict::Outcome::Refused) {
            ATL::RunMessageBox(Wnd(), verdict.message.c_str(), L"", MB_OK);
            return;
        }
        orderOutstanding = true;
        this->Lock(0);
        Remember(api->Entrust(form.code, form.quantity, form.price, T::kOrderType,
                              WhileAlive(&CQuickOrderDlg::OnOrderResult)));
    }

    void OnOrderResult(int result, const std::wstring& message)
    {
        ATL::RunMessageBox(Wnd(), message.c_str(), result == RESCODE_SUCCESS ? L"下单成功" : L"下单失败", MB_OK);
        this->Unlock(0);
        orderOutstanding = false;
        this->CloseDialog(IDOK);
    }

    void OnCancel(UINT, int, HWND) { this->CloseDialog(IDCANCEL); }

    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    Views::Trade::PanelRequests requests_;
};

}  // namespace Dialogs
