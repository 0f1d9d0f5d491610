// Views::Trade::CTradeTradeInPanel2<Owner>: the listing buy panel (template
// 357). The buy panel, except that "下单" places a listing order
// (ListEntrust, listOrderType 1), shown anonymously when "匿名显示" is
// ticked, after the listing checks. A new code clears the form to "--"; a
// default price is proposed only while the price box is blank; Reload also
// asks for the funds.
#pragma once

#include "trade/ListingRules.h"
#include "trade/panels/CTradeTradeInPanel.h"

namespace Views::Trade {

template <class Owner>
class CTradeTradeInPanel2 : public CTradeTradeInPanel<Owner, CTradeTradeInPanel2<Owner>> {
public:
    using BuyPanel = CTradeTradeInPanel<Owner, CTradeTradeInPanel2<Owner>>;
    enum { IDD = IDD_LISTING_BUY_PANEL };

    static constexpr OrderEntryVariant kVariant = OrderEntryVariant::Listing;
    static constexpr int kValueIds[4] = {IDC_BUY_NAME, IDC_BUY_FUNDS, IDC_BUY_LIMIT, IDC_LISTING_BUY_ANONYMOUS};

    explicit CTradeTradeInPanel2(Owner* owner) : BuyPanel(owner) {}

    // State of "匿名显示".
    int anonymous = 0;

    void Reload() override
    {
        BuyPanel::Reload();
        this->RefreshFunds();
    }

    // Hooks of CTradeOrderPanel.
    void ExchangeSideFields(BOOL save, bool& ok)
    {
        BuyPanel::ExchangeSideFields(save, ok);
        if (ok)
            ok = this->ExchangeAnonymous(IDC_LISTING_BUY_ANONYMOUS, anonymous, save);
    }

    int SendOrder(const OrderEntryForm& form, Networking::RestApi::ResultCallback callback)
    {
        return Networking::RestApi::Instance()->ListEntrust(form.code, form.quantity, form.price,
                                                            ListingOrderType(OrderSide::Buy), anonymous != 0,
                                                            std::move(callback));
    }

    void ClearForNewCode()
    {
        BuyPanel::ClearForNewCode();
        this->quantityLimit = 0;
        this->funds = 0;
        this->fundsText = L"--";
        ::SetDlgItemTextW(this->m_hWnd, IDC_BUY_FUNDS, this->fundsText.c_str());
        ::SetDlgItemTextW(this->m_hWnd, IDC_ORDER_PRICE, L"--");
        this->orderSummary.Reset();
    }

    bool WantsDefaultPrice() const { return TrimBlanks(this->ControlText(IDC_ORDER_PRICE)).empty(); }

    void UpdateQuantityLimitOnRefresh()
    {
        if (this->price > kPriceTolerance) {
            this->UpdateMaxQuantity();
            this->WriteQuantityLimit();
        }
        if (this->quantityLimit < 1) {
            this->UpdateMaxQuantity();
            this->WriteQuantityLimit();
        }
    }
};

}  // namespace Views::Trade
