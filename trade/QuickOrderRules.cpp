/*
 * Adapts the quick dialogs' inputs to the shared order-form rules for the price list and the
 * arrows, and works out the default price and the sellable quantity itself, keeping no state
 * between calls.
 */
#include "trade/QuickOrderRules.h"

#include "trade/OrderEntryCheck.h"

namespace Views::Trade {

namespace {

constexpr int kFirstAsk = 0;
constexpr int kFirstBid = 5;

bool WithinLimits(double price, const Core::CommodityDetail& detail)
{
    return price >= detail.limitDown - kPriceTolerance && price <= detail.limitUp + kPriceTolerance;
}

}  // namespace

std::vector<std::wstring> QuickPriceListItems(const Core::OrderBook& book, const Core::CommodityDetail& detail)
{
    // The sell panel's list already has this order.
    return PriceListItems(OrderSide::Sell, book, detail);
}

double QuickDefaultPrice(OrderSide side, const Core::OrderBook& book, const Core::CommodityDetail& detail,
                         double current)
{
    const double best = book.price[side == OrderSide::Buy ? kFirstAsk : kFirstBid];
    // The order is the priority: with limits 9.00 to 11.00, a best price of 0 fails and a last
    // price of 10.20 is returned before the previous close is tried.
    for (double candidate : {best, detail.last, detail.prevClose}) {
        if (WithinLimits(candidate, detail))
            return candidate;
    }
    return current;
}

double QuickSteppedPrice(double price, int delta, const Core::CommodityDetail& detail, double limitUp,
                         double limitDown)
{
    constexpr double kQuickStep = 0.01;
    // Just the sign of delta counts: 1 and 5 move the price by the same step.
    const PriceDirection direction = delta > 0 ? PriceDirection::Up : PriceDirection::Down;
    return SteppedPrice(price, direction, kQuickStep, detail, limitUp, limitDown);
}

std::optional<int> SellableQuantityOf(const std::vector<Networking::StockCollectionItem>& holdings,
                                      const std::wstring& code)
{
    // Stays empty for a code not held, unlike a holding with 0 available. Matches overwrite and do
    // not add up: 100 then 300 gives 300.
    std::optional<int> sellable;
    for (const Networking::StockCollectionItem& holding : holdings) {
        if (holding.collectionCode == code)
            sellable = holding.availableNumber;
    }
    return sellable;
}

}  // namespace Views::Trade
