// Views::Trade::CTradeOrderPanel<T, Owner>: what the buy and the sell panel
// share. The panel follows the market-data model's current commodity: a
// code typed into it goes through the commodity-code picker and is shown in
// the chart window (Owner::ShowCommodity); timer 1 waits until the model
// holds that code's exchange information and order book, then the panel
// fills its limits, the order-book box, the price list, a default price and
// its quantity limit. "下单" runs ValidateOrderEntry and sends the order;
// the busy group stays locked, and further order commands send nothing,
// until the reply came.
//
// T (CTradeTradeInPanel or CTradeTradeOutPanel) gives the side's ids and
// colours and these hooks:
//   void ExchangeSideFields(BOOL save, bool& ok);  its extra form fields
//   void RefreshQuantityLimit();          funds or sellable quantity ("R")
//   void AskLimitAgain();                 the same, its answer having said
//                                         the session was lost
//   void UpdateQuantityLimitOnRefresh();  step 10 of the refresh
//   void OnPriceChanged();                a new price was entered
//   void DeductOrder(placed);             after a successful order
//   void OnCodeTaken();                   the panel took another code
//   void OnShown();                       the panel was shown
//   void AddSideAccountControls(controls); its figures of the account
//   void ForgetSideAccountState();        forgets them (another account)
// and may hide these defaults of the ordinary panels:
//   kVariant                              the checks "下单" runs
//   int SendOrder(form, callback)         sends a passed order (Entrust)
//   void ClearForNewCode()                price 0, price list emptied
//   bool WantsDefaultPrice()              while the price is 0
// Owner offers Core::MarketDataModel* MarketModel() and
// ShowCommodity(code) (OrderPanelOwner.h).
//
// Replies reach the panel whenever they arrive, also while it is hidden;
// a reply that outlives the panel does nothing. Funds and holdings replies
// are shown only while they are current (OrderFigureReplies.h); an account
// change withdraws the previous account's queries at once.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/MarketDataModel.h"
#include "foundation/Clock.h"
#include "networking/RestApi.h"
#include "networking/ResultCodes.h"
#include "resources/resource.h"
#include "trade/CTradePanelBase.h"
#include "trade/OrderEntryCheck.h"
#include "trade/OrderFormRules.h"
#include "trade/OrderTextFormat.h"
#include "trade/dialogs/CQueryCommodityDlg.h"
#include "trade/panels/CEnterKeyCommand.h"
#include "trade/panels/CTradeOrderSummaryDlg.h"
#include "trade/panels/CTradeTabGridDlg.h"
#include "trade/panels/ComboSelection.h"
#include "trade/panels/OrderFigureReplies.h"
#include "trade/panels/OrderPanelIds.h"
#include "trade/panels/PanelWindow.h"
#include "trade/panels/SessionGate.h"
#include "ui/CColorTable.h"
#include "ui/CComponentDialog.h"
#include "trade/CTradePanelLock.h"
#include "ui/SkinnedControls.h"
#include "windowlayer/DataExchangeParsing.h"
#include "windowlayer/WindowLayer.h"

namespace Views::Trade {

// The class a panel template hands to CTradeOrderPanel as T: the panel
// itself, or the class that derives from it.
template <class Derived, class Panel>
using MostDerivedPanel = std::conditional_t<std::is_void_v<Derived>, Panel, Derived>;

// Timer of the wait for a taken code's data.
inline constexpr UINT_PTR ID_TIMER_COMMODITY_WAIT = 1;
inline constexpr UINT kCommodityWaitMs = 1000;
// The holdings are asked for again after an order only this long after the
// last time.
inline constexpr int64_t kHoldingsReloadLimitMs = 5000;

template <class T, class Owner>
class CTradeOrderPanel : public ATL::CDialogImpl<T>,
                         public WTL::CWinDataExchange<T>,
                         public Utils::CComponentDialog<T, 0xFFFFFF>,
                         public Utils::CColorTable,
                         public CTradePanel<T>,
                         public CTradePanelLock<T, 1> {
public:
    using ComponentDialog = Utils::CComponentDialog<T, 0xFFFFFF>;

    explicit CTradeOrderPanel(Owner* panelOwner)
        : owner(panelOwner), backgroundBrush_(::CreateSolidBrush(colors[24]))
    {
        orderSummary.model = Model();
        tabGrid.model = Model();
        tabGrid.figures = &figures_;
    }

    ~CTradeOrderPanel() override { ::DeleteObject(backgroundBrush_); }

    Owner* owner;
    WTL::CBitmapButton submitButton;
    WTL::CBitmapButton refreshButton;
    std::wstring code;
    std::wstring name;
    double limitUp = 0;
    double limitDown = 0;
    double price = 0;
    int quantity = 0;
    int quantityLimit = 0;
    CTradeOrderSummaryDlg orderSummary;
    CTradeTabGridDlg tabGrid;
    int codeSetByPanel = 0;
    // From a passed check until the order's reply: no other order goes.
    bool orderOutstanding = false;
    // The code whose limits, price list and quantity limit the form shows;
    // "下单" sends nothing for another code in the code box.
    std::wstring shownCode;
    // The funds or holdings the form asks for on its own (the wait for a
    // code's data, quote notices) go out only with a session.
    SessionGate sessionGate;

    // CTradePanelBase
    void GetTitle(ATL::CStringW& text, COLORREF& colour) override
    {
        text = T::kTitle;
        colour = T::kTitleColour;
    }
    void Show(int showCommand) override
    {
        ::ShowWindow(Wnd(), showCommand);
        if (showCommand != SW_SHOW) {
            ::SendMessageW(Item(IDC_ORDER_CODE), WM_KILLFOCUS, 0, 0);
            return;
        }
        limitAskedThisShowing_ = false;
        Self().OnShown();
        if (code.empty() && Model() != nullptr)
            code = Model()->currentCommodity.code;
        if (!code.empty())
            StartWait();
        else
            Self().RefreshQuantityLimit();
    }

    // Whether timer 1 still waits for the code's data.
    bool WaitsForTheCodesData() const { return waitingForData_; }

    void Refresh() override
    {
        Core::MarketDataModel* model = Model();
        if (model == nullptr || Wnd() == nullptr)
            return;
        const std::wstring typed = ControlText(IDC_ORDER_CODE);
        const std::wstring current = model->currentCommodity.code;
        if (typed.empty() && current.empty())
            return;
        if (typed.empty()) {
            codeSetByPanel = 1;
            ::SetDlgItemTextW(Wnd(), IDC_ORDER_CODE, current.c_str());
            return;
        }
        codeSetByPanel = 0;
        // Until the exchange information of the code arrived the model's
        // detail is zeroed: the form keeps what it shows.
        if (code != current || model->currentCommodity.GetLastUpdate("exchangeInfo") <= 0)
            return;
        const Core::CommodityDetail& detail = model->currentCommodity.detail;
        limitUp = detail.limitUp;
        limitDown = detail.limitDown;
        shownCode = code;
        orderSummary.Update();
        FillPriceList(model->currentCommodity.orderBook, detail);
        // What the user is typing is never replaced.
        if (!PriceBoxHasFocus() && Self().WantsDefaultPrice()) {
            price = DefaultOrderPrice(T::kSide == OrderSide::Buy ? orderSummary.bestAsk : orderSummary.bestBid, detail);
            WritePrice();
        }
        Self().UpdateQuantityLimitOnRefresh();
    }

    void Reload() override
    {
        tabGrid.ReloadSelectedTab();
        Refresh();
    }

    void OnQuoteUpdated() override { Refresh(); }

    void CancelAccountQueries() override
    {
        requests_.CancelQueries();
        tabGrid.CancelQueries();
        figures_.AccountChanged();
    }

    // What the lock kept the form from asking: the tab's page, the
    // quantity limit.
    void OnSessionRestored() override
    {
        const bool limitOwed = sessionGate.TakeOwed();
        if (tabGrid.sessionGate.TakeOwed())
            tabGrid.ReloadSelectedTab();
        if (limitOwed)
            Self().RefreshQuantityLimit();
    }

    // A holding double-clicked in the tab grid.
    void OnHoldingPicked(const std::wstring& picked)
    {
        SetCode(picked);
        Core::MarketDataModel* model = Model();
        const Core::CommodityInfo* info = model != nullptr ? model->FindCommodity(picked) : nullptr;
        if (info == nullptr)
            return;
        name = info->name;
        this->DDX_Text(T::kNameId, name, FALSE);
        owner->ShowCommodity(picked);
        if (T::kSide == OrderSide::Buy)
            ::SendMessageW(Item(IDC_ORDER_PRICE), CB_RESETCONTENT, 0, 0);
        RestartWait();
    }

    BEGIN_MSG_MAP(CTradeOrderPanel)
        MSG_WM_INITDIALOG(OnInitDialog)
        COMMAND_HANDLER_EX(IDC_ORDER_CODE, EN_CHANGE, OnCodeChanged)
        COMMAND_HANDLER_EX(IDC_ORDER_PRICE, CBN_EDITCHANGE, OnPriceEditChange)
        COMMAND_HANDLER_EX(IDC_ORDER_PRICE, CBN_SELCHANGE, OnPriceSelChange)
        COMMAND_ID_HANDLER_EX(T::kSubmitId, OnSubmit)
        COMMAND_ID_HANDLER_EX(T::kRefreshId, OnRefreshButton)
        MESSAGE_HANDLER(WM_PRICE_PICKED, OnPricePicked)
        MSG_WM_TIMER(OnTimer)
        NOTIFY_HANDLER_EX(T::kPriceSpinId, UDN_DELTAPOS, OnPriceDeltaPos)
        NOTIFY_HANDLER_EX(T::kQuantitySpinId, UDN_DELTAPOS, OnQuantityDeltaPos)
        CHAIN_MSG_MAP(Utils::CComponentDialog<T, 0xFFFFFF>)
    END_MSG_MAP()

    void Layout(int width, int height)
    {
        if (orderSummary.m_hWnd == nullptr || tabGrid.m_hWnd == nullptr)
            return;
        RECT frame = ChildRect(T::kFrameId);
        ::MoveWindow(Item(T::kFrameId), frame.left, frame.top, frame.right - frame.left, height - 10 - frame.top, TRUE);
        const RECT place = ChildRect(T::kBookPlaceId);
        ::MoveWindow(orderSummary.m_hWnd, place.left, place.top, place.right - place.left, place.bottom - place.top,
                     TRUE);
        const int left = place.right + 10;
        ::MoveWindow(tabGrid.m_hWnd, left, 0, width - left, height, TRUE);
    }

    // Defaults of the ordinary panels (see above).
    static constexpr OrderEntryVariant kVariant = OrderEntryVariant::Ordinary;

    int SendOrder(const OrderEntryForm& form, Networking::RestApi::ResultCallback callback)
    {
        return Networking::RestApi::Instance()->Entrust(form.code, form.quantity, form.price, T::kOrderType,
                                                        std::move(callback));
    }

    void ClearForNewCode()
    {
        price = 0;
        ::SendMessageW(Item(IDC_ORDER_PRICE), CB_RESETCONTENT, 0, 0);
    }

    bool WantsDefaultPrice() const { return std::fabs(price) < kPriceTolerance; }

protected:
    Core::MarketDataModel* Model() const { return owner != nullptr ? owner->MarketModel() : nullptr; }
    T& Self() { return static_cast<T&>(*this); }
    HWND Wnd() const { return static_cast<const T*>(this)->m_hWnd; }
    HWND Item(int id) const { return ::GetDlgItem(Wnd(), id); }

    std::wstring ControlText(int id) const { return ATL::WindowText(Item(id)); }

    bool PriceBoxHasFocus() const
    {
        return FocusIsIn(Item(IDC_ORDER_PRICE));
    }

    void WritePrice() { this->DDX_Float(IDC_ORDER_PRICE, price, FALSE, 2); }
    void WriteQuantityLimit() { this->DDX_Int(T::kLimitId, quantityLimit, FALSE); }

    // Reads the price box strictly; a text that does not read beeps, takes
    // the focus and leaves the price as it was.
    bool ReadPrice() { return this->DDX_Float(IDC_ORDER_PRICE, price, TRUE, 2) != FALSE; }

    std::weak_ptr<int> Alive() const { return alive_; }

    // Funds and holdings queries: stamped when asked (Figures().Ask()),
    // shown only while Figures().Fresh(stamp).
    const OrderFigureReplies& Figures() const { return figures_; }
    // Asked again, should its answer say the session was lost, as the
    // panel's AskLimitAgain says.
    void TrackQuery(int requestId)
    {
        if (requestId != 0)
            limitAskedThisShowing_ = true;
        requests_.Track(requestId, "limit", [this] { Self().AskLimitAgain(); });
    }

    // Whether the form is shown (its own style: the trade window may be
    // hidden): a hidden form asks its limit when it is shown.
    bool Shown() const { return (::GetWindowLongW(Wnd(), GWL_STYLE) & WS_VISIBLE) != 0; }

    // The "匿名显示" check box of the listing panels: written (a state other
    // than 0, 1 or 2 counts as 0) or read into value.
    bool ExchangeAnonymous(int id, int& value, BOOL save)
    {
        if (!save && (value < 0 || value > 2))
            value = 0;
        return this->DDX_Check(id, value, save) != FALSE;
    }

private:
    BOOL OnInitDialog(HWND, LPARAM)
    {
        Utils::SkinBitmapButton(submitButton, Item(T::kSubmitId), IDB_PLACE_ORDER, 150, 30);
        Utils::SkinBitmapButton(refreshButton, Item(T::kRefreshId), IDB_REFRESH_SMALL_2, 20, 20);
        WriteForm();
        for (int id : T::kLabelIds)
            this->SetCtlColor(id, T::kLabelColour, colors[24], backgroundBrush_);
        for (int id : T::kValueIds)
            this->SetCtlColor(id, colors[8], colors[24], backgroundBrush_);
        this->SetCtlColor(T::kFrameId, colors[8], colors[24], backgroundBrush_);
        orderSummary.Create(Wnd());
        orderSummary.ShowWindow(SW_SHOW);
        tabGrid.onHoldingPicked = [this](const std::wstring& picked) { OnHoldingPicked(picked); };
        tabGrid.ShareRequests(requests_);
        tabGrid.Create(Wnd());
        tabGrid.ShowWindow(SW_SHOW);
        codeSetByPanel = 0;
        for (int id : {int(IDC_ORDER_CODE), int(IDC_ORDER_PRICE), T::kPriceSpinId, int(IDC_ORDER_QUANTITY),
                       T::kQuantitySpinId, T::kSubmitId})
            this->AddControl(0, id);
        // Enter in the code, price or quantity box places the order.
        const int enterBoxes[] = {IDC_ORDER_CODE, IDC_ORDER_PRICE, IDC_ORDER_QUANTITY};
        for (size_t box = 0; box < std::size(enterBoxes); ++box)
            enterKeys_[box].Attach(Item(enterBoxes[box]), Wnd(), T::kSubmitId);
        // A reversed range: the up arrow steps toward the upper end with a
        // negative delta, as the arrows' handlers expect.
        for (int id : {T::kPriceSpinId, T::kQuantitySpinId})
            ::SendMessageW(Item(id), UDM_SETRANGE32, 1000000, static_cast<LPARAM>(-1000000));
        RECT client{};
        ::GetClientRect(Wnd(), &client);
        Layout(client.right, client.bottom);
        if (Networking::RestApi::SessionInstance() != nullptr)
            Refresh();
        return FALSE;
    }

    bool WriteForm()
    {
        bool ok = this->DDX_Text(T::kNameId, name, FALSE) && WTL::CWinDataExchange<T>::DDX_Float(IDC_ORDER_PRICE, price, FALSE, 2) &&
                  this->DDX_Int(IDC_ORDER_QUANTITY, quantity, FALSE) && this->DDX_Int(T::kLimitId, quantityLimit, FALSE);
        if (ok)
            Self().ExchangeSideFields(FALSE, ok);
        return ok;
    }

    bool ReadForm()
    {
        bool ok = this->DDX_Text(T::kNameId, name, TRUE) && ReadPrice() &&
                  this->DDX_Int(IDC_ORDER_QUANTITY, quantity, TRUE) && this->DDX_Int(T::kLimitId, quantityLimit, TRUE);
        if (ok)
            Self().ExchangeSideFields(TRUE, ok);
        return ok;
    }

    void SetCode(const std::wstring& taken)
    {
        const bool changed = taken != code;
        code = taken;
        writingCode_ = true;
        ::SetDlgItemTextW(Wnd(), IDC_ORDER_CODE, code.c_str());
        writingCode_ = false;
        if (changed)
            Self().OnCodeTaken();
    }

    // Another code: its limit is asked once its data are in, whatever the
    // showing asked before.
    void RestartWait()
    {
        ::KillTimer(Wnd(), ID_TIMER_COMMODITY_WAIT);
        limitAskedThisShowing_ = false;
        StartWait();
    }

    void StartWait()
    {
        ::SetTimer(Wnd(), ID_TIMER_COMMODITY_WAIT, kCommodityWaitMs, nullptr);
        waitingForData_ = true;
    }

    void OnCodeChanged(UINT, int, HWND)
    {
        if (writingCode_)
            return;
        const bool byPanel = codeSetByPanel != 0;
        // The code the panel writes itself is taken also while the panel
        // is hidden (the trade window refreshes a panel before showing it).
        if (!byPanel && !::IsWindowVisible(Wnd()))
            return;
        const std::wstring typed = ControlText(IDC_ORDER_CODE);
        ::SendMessageW(Item(IDC_ORDER_CODE), EM_SETSEL, 0, -1);
        if (typed == code && !byPanel)
            return;
        std::wstring taken;
        if (byPanel) {
            taken = typed;
        } else if (Model() != nullptr) {
            RECT box{};
            ::GetWindowRect(Item(IDC_ORDER_CODE), &box);
            Dialogs::CQueryCommodityDlg picker(box, typed.c_str(), *Model());
            if (picker.DoModal(::GetActiveWindow()) == IDOK)
                taken = picker.resultText;
        }
        if (!taken.empty())
            TakeCode(taken);
        codeSetByPanel = 0;
    }

    void TakeCode(const std::wstring& taken)
    {
        SetCode(taken);
        const Core::CommodityInfo* info = Model()->FindCommodity(taken);
        if (info == nullptr)
            return;
        name = info->name;
        this->DDX_Text(T::kNameId, name, FALSE);
        Self().ClearForNewCode();
        owner->ShowCommodity(taken);
        RestartWait();
    }

    void OnTimer(UINT_PTR id)
    {
        if (id != ID_TIMER_COMMODITY_WAIT) {
            this->SetMsgHandled(FALSE);
            return;
        }
        const Core::MarketDataModel* model = Model();
        if (model == nullptr || code != model->currentCommodity.code ||
            model->currentCommodity.GetLastUpdate("exchangeInfo") <= 0 ||
            model->currentCommodity.GetLastUpdate("orderSummary") <= 0)
            return;
        Refresh();
        // Once per showing: an unlock's or an account change's ask, or a
        // debt paid since the form was shown, asked it already.
        if (!limitAskedThisShowing_)
            Self().RefreshQuantityLimit();
        ::KillTimer(Wnd(), ID_TIMER_COMMODITY_WAIT);
        waitingForData_ = false;
    }

    // Rebuilds the price list under what the user is typing: the edit's
    // text, caret and selection stay as they are.
    void FillPriceList(const Core::OrderBook& book, const Core::CommodityDetail& detail)
    {
        HWND combo = Item(IDC_ORDER_PRICE);
        if (::SendMessageW(combo, CB_GETCURSEL, 0, 0) != CB_ERR) {
            ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            WritePrice();
        }
        HWND edit = PriceEdit();
        const std::wstring typed = ControlText(IDC_ORDER_PRICE);
        DWORD selectionStart = 0;
        DWORD selectionEnd = 0;
        if (edit != nullptr)
            ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                           reinterpret_cast<LPARAM>(&selectionEnd));
        rebuildingPriceList_ = true;
        ReplaceRows(combo, PriceListItems(T::kSide, book, detail));
        if (ControlText(IDC_ORDER_PRICE) != typed)
            ::SetWindowTextW(combo, typed.c_str());
        if (edit != nullptr)
            ::SendMessageW(edit, EM_SETSEL, selectionStart, static_cast<LPARAM>(selectionEnd));
        rebuildingPriceList_ = false;
    }

    HWND PriceEdit() const
    {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        if (!::GetComboBoxInfo(Item(IDC_ORDER_PRICE), &info))
            return nullptr;
        return info.hwndItem;
    }

    void OnPriceEditChange(UINT, int, HWND)
    {
        if (rebuildingPriceList_)
            return;
        const std::wstring text = ControlText(IDC_ORDER_PRICE);
        if (text.find(L':') != std::wstring::npos)
            WritePrice();
        else if (!ReadPrice())
            return;
        Self().OnPriceChanged();
    }

    void OnPriceSelChange(UINT, int, HWND)
    {
        HWND combo = Item(IDC_ORDER_PRICE);
        const std::optional<std::wstring> item = SelectedRowText(combo);
        if (!item)
            return;
        price = PriceOfListItem(*item);
        ::PostMessageW(Wnd(), WM_COMMAND, MAKEWPARAM(IDC_ORDER_PRICE, CBN_EDITCHANGE), reinterpret_cast<LPARAM>(combo));
    }

    LRESULT OnPricePicked(UINT, WPARAM, LPARAM lParam, BOOL&)
    {
        const double* picked = reinterpret_cast<const double*>(lParam);
        if (picked == nullptr)
            return 0;
        price = *picked;
        WritePrice();
        Self().OnPriceChanged();
        return 0;
    }

    bool ShowsCurrentCommodity() const
    {
        const Core::MarketDataModel* model = Model();
        return model != nullptr && code == model->currentCommodity.code;
    }

    LRESULT OnPriceDeltaPos(LPNMHDR header)
    {
        if (!ShowsCurrentCommodity())
            return 0;
        const int delta = reinterpret_cast<LPNMUPDOWN>(header)->iDelta;
        ReadPrice();
        price = PanelSteppedPrice(price, delta, Model()->currentCommodity.detail, limitUp, limitDown);
        WritePrice();
        return 0;
    }

    LRESULT OnQuantityDeltaPos(LPNMHDR header)
    {
        if (!ShowsCurrentCommodity())
            return 0;
        const int delta = reinterpret_cast<LPNMUPDOWN>(header)->iDelta;
        this->DDX_Int(IDC_ORDER_QUANTITY, quantity, TRUE);
        quantity = SteppedQuantity(quantity, delta, quantityLimit);
        this->DDX_Int(IDC_ORDER_QUANTITY, quantity, FALSE);
        return 0;
    }

    void OnRefreshButton(UINT, int, HWND) { Self().RefreshQuantityLimit(); }

    void OnSubmit(UINT, int, HWND)
    {
        if (orderOutstanding)
            return;
        Core::MarketDataModel* model = Model();
        Networking::RestApi* api = Networking::RestApi::SessionInstance();
        if (model == nullptr || api == nullptr)
            return;
        OrderEntryForm form;
        form.read = ReadForm();
        form.code = ControlText(IDC_ORDER_CODE);
        form.shownCode = shownCode;
        form.price = price;
        form.quantity = quantity;
        form.quantityLimit = quantityLimit;
        form.limitUp = limitUp;
        form.limitDown = limitDown;
        const OrderEntryVerdict verdict =
            ValidateOrderEntry(T::kVariant, form, OrderMarketFacts::Of(*model, form.code));
        if (verdict.outcome == OrderEntryVerdict::Outcome::Unread)
            return;
        if (verdict.outcome == OrderEntryVerdict::Outcome::Refused) {
            ATL::RunMessageBox(Wnd(), verdict.message.c_str(), L"", MB_OK);
            return;
        }
        orderOutstanding = true;
        this->Lock(0);
        const int ticket = figures_.OrderSent();
        std::weak_ptr<int> alive = alive_;
        // The reply deducts what was sent, whatever the form shows by then.
        auto onReply = [this, alive, form, ticket](int result, const std::wstring& message) {
            if (!alive.expired())
                OnEntrustResult(result, message, form, ticket);
        };
        requests_.TrackAction(Self().SendOrder(form, std::move(onReply)), 0);
    }

    void OnEntrustResult(int result, const std::wstring& message, const OrderEntryForm& placed, int ticket)
    {
        const bool success = result == RESCODE_SUCCESS;
        ATL::RunMessageBox(Wnd(), message.c_str(), success ? L"下单成功" : L"下单失败", MB_OK);
        // Answered after the box: figures asked for while it was up predate
        // the deduction as well.
        const bool sameAccount = figures_.OrderAnswered(ticket);
        if (success && sameAccount)
            Self().DeductOrder(placed);
        HoldingsAfterOrder facts;
        facts.success = success;
        facts.sameAccount = sameAccount;
        facts.holdingsTabShown = tabGrid.SelectedTab() == CTradeTabGridDlg::kHoldingsTab;
        facts.reloadDue = pando::Utility::GetMilliseconds() - tabGrid.lastHoldingsReload >= kHoldingsReloadLimitMs;
        facts.holdingsOwed = tabGrid.HoldingsOwed();
        if (ReloadHoldingsAfterOrder(facts))
            tabGrid.ReloadHoldings();
        this->Unlock(0);
        orderOutstanding = false;
    }

    RECT ChildRect(int id) const
    {
        return RectInParent(Wnd(), Item(id));
    }

    HBRUSH backgroundBrush_;
    CEnterKeyCommand enterKeys_[3];
    bool writingCode_ = false;
    bool rebuildingPriceList_ = false;
    // Set by Show, cleared by the timer once the code's data are in.
    bool waitingForData_ = false;
    // The limit was asked since the form was last shown (or since its code
    // changed).
    bool limitAskedThisShowing_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    using CTradePanelBase::requests_;

    // The quantity limit reads 0 until the account's figures come; the side
    // adds its own figures.
    std::vector<AccountControl> AccountControls() override
    {
        std::vector<AccountControl> controls{AccountControl::Grid(tabGrid.grid), AccountControl::Text(T::kLimitId, L"0")};
        Self().AddSideAccountControls(controls);
        return controls;
    }
    void ForgetAccountState() override
    {
        tabGrid.holdingsCache.clear();
        quantityLimit = 0;
        Self().ForgetSideAccountState();
    }
    OrderFigureReplies figures_;
};

}  // namespace Views::Trade
