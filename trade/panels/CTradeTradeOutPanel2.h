// Views::Trade::CTradeTradeOutPanel2<Owner>: the listing sell panel
// (template 359). The sell panel, except that "下单" places a listing order
// (ListEntrust, listOrderType 2), shown anonymously when "匿名显示" is
// ticked, after the listing checks; a default price is proposed only while
// the price box is blank.
#pragma once

#include "trade/ListingRules.h"
#include "trade/panels/CTradeTradeOutPanel.h"

namespace Views::Trade {

template <class Owner>
class CTradeTradeOutPanel2 : public CTradeTradeOutPanel<Owner, CTradeTradeOutPanel2<Owner>> {
public:
    using SellPanel = CTradeTradeOutPanel<Owner, CTradeTradeOutPanel2<Owner>>;
    enum { IDD = IDD_LISTING_SELL_PANEL };

    static constexpr OrderEntryVariant kVariant = OrderEntryVariant::Listing;
    static constexpr int kValueIds[3] = {IDC_SELL_NAME, IDC_SELL_LIMIT, IDC_LISTING_SELL_ANONYMOUS};

    explicit CTradeTradeOutPanel2(Owner* owner) : SellPanel(owner) {}

    // State of "匿名显示".
    int anonymous = 0;

    // Hooks of CTradeOrderPanel.
    void ExchangeSideFields(BOOL save, bool& ok)
    {
        ok = this->ExchangeAnonymous(IDC_LISTING_SELL_ANONYMOUS, anonymous, save);
    }

    int SendOrder(const OrderEntryForm& form, Networking::RestApi::ResultCallback callback)
    {
        return Networking::RestApi::Instance()->ListEntrust(form.code, form.quantity, form.price,
                                                            ListingOrderType(OrderSide::Sell), anonymous != 0,
                                                            std::move(callback));
    }

    bool WantsDefaultPrice() const { return TrimBlanks(this->ControlText(IDC_ORDER_PRICE)).empty(); }
};

}  // namespace Views::Trade
