// Views::Trade::CTradeTradeInPanel<Owner>: the buy panel (template 278,
// title "买入" in red). Beside the shared order form it shows the available
// funds ("R" asks for them again) and the purchasable quantity, which it
// recomputes from the funds, the price and the commodity's fee rate; a
// successful order lowers both at once.
#pragma once

#include "trade/panels/CTradeOrderPanel.h"

namespace Views::Trade {

// Derived: the listing panel that builds on this one (void for none).
template <class Owner, class Derived = void>
class CTradeTradeInPanel : public CTradeOrderPanel<MostDerivedPanel<Derived, CTradeTradeInPanel<Owner, Derived>>, Owner> {
public:
    using Base = CTradeOrderPanel<MostDerivedPanel<Derived, CTradeTradeInPanel<Owner, Derived>>, Owner>;
    enum { IDD = IDD_BUY_PANEL };

    static constexpr OrderSide kSide = OrderSide::Buy;
    static constexpr int kOrderType = 1;
    static constexpr const wchar_t* kTitle = L"买入";
    static constexpr COLORREF kTitleColour = Utils::CColorTable::colors[5];
    static constexpr COLORREF kLabelColour = Utils::CColorTable::colors[5];
    static constexpr int kFrameId = IDC_BUY_FRAME;
    static constexpr int kNameId = IDC_BUY_NAME;
    static constexpr int kLimitId = IDC_BUY_LIMIT;
    static constexpr int kSubmitId = IDC_BUY_SUBMIT;
    static constexpr int kRefreshId = IDC_BUY_REFRESH;
    static constexpr int kPriceSpinId = IDC_BUY_PRICE_SPIN;
    static constexpr int kQuantitySpinId = IDC_BUY_QUANTITY_SPIN;
    static constexpr int kBookPlaceId = IDC_BUY_BOOK_PLACE;
    static constexpr int kLabelIds[6] = {IDC_BUY_CODE_LABEL,  IDC_BUY_NAME_LABEL,  IDC_BUY_PRICE_LABEL,
                                         IDC_BUY_FUNDS_LABEL, IDC_BUY_LIMIT_LABEL, IDC_BUY_QUANTITY_LABEL};
    static constexpr int kValueIds[3] = {IDC_BUY_NAME, IDC_BUY_FUNDS, IDC_BUY_LIMIT};

    explicit CTradeTradeInPanel(Owner* owner) : Base(owner) {}

    double funds = 0;
    std::wstring fundsText;

    // Asks for the available funds; the purchasable quantity follows them.
    void RefreshFunds()
    {
        Networking::RestApi* api = this->sessionGate.Client();
        if (api == nullptr)
            return;
        std::weak_ptr<int> alive = this->Alive();
        const int stamp = this->Figures().Ask();
        this->TrackQuery(api->GetCash([this, alive, stamp](int result, const std::wstring&, double available, double,
                                                           double, double, double) {
            // Around an order the funds change: its reply deducts it.
            if (alive.expired() || result != RESCODE_SUCCESS || !this->Figures().Fresh(stamp))
                return;
            funds = available;
            fundsText = MoneyText(funds);
            this->DDX_Text(IDC_BUY_FUNDS, fundsText, FALSE);
            if (this->price > kPriceTolerance) {
                UpdateMaxQuantity();
                this->WriteQuantityLimit();
            }
        }));
    }

    // Another account: its funds and purchasable quantity, none of the
    // previous account's meanwhile. A hidden form asks them as it is shown.
    void OnAccountChanged() override
    {
        Base::Reload();
        if (this->Shown())
            RefreshFunds();
    }

    // The purchasable quantity of the funds at the form's price.
    void UpdateMaxQuantity()
    {
        const Core::MarketDataModel* model = this->Model();
        const Core::CommodityInfo* info = model != nullptr ? model->FindCommodity(this->code) : nullptr;
        this->quantityLimit = PurchasableQuantity(funds, this->price, info != nullptr ? info->feeRate : 0);
    }

    // Hooks of CTradeOrderPanel.
    void ExchangeSideFields(BOOL save, bool& ok) { ok = this->DDX_Text(IDC_BUY_FUNDS, fundsText, save) != FALSE; }
    void RefreshQuantityLimit() { RefreshFunds(); }
    void AskLimitAgain() { RefreshFunds(); }
    void UpdateQuantityLimitOnRefresh()
    {
        if (this->quantityLimit < 1) {
            UpdateMaxQuantity();
            this->WriteQuantityLimit();
        }
    }
    void OnPriceChanged()
    {
        if (this->price > kPriceTolerance) {
            UpdateMaxQuantity();
            this->WriteQuantityLimit();
        }
    }
    void DeductOrder(const OrderEntryForm& placed)
    {
        funds = FundsAfterOrder(funds, placed.quantity, placed.price);
        fundsText = MoneyText(funds);
        this->DDX_Text(IDC_BUY_FUNDS, fundsText, FALSE);
        this->quantityLimit -= placed.quantity;
        this->WriteQuantityLimit();
    }
    void OnCodeTaken() {}
    void AddSideAccountControls(std::vector<AccountControl>& controls)
    {
        // Blank, as the form opens: no funds are known before the first reply.
        controls.push_back(AccountControl::Text(IDC_BUY_FUNDS));
    }
    void ForgetSideAccountState()
    {
        funds = 0;
        fundsText.clear();
    }
    void OnShown() {}
};

}  // namespace Views::Trade
