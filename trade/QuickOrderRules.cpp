#include "trade/QuickOrderRules.h"

#include <algorithm>
#include <cmath>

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
    for (double candidate : {best, detail.last, detail.prevClose}) {
        if (WithinLimits(candidate, detail))
            return candidate;
    }
    return current;
}

double QuickSteppedPrice(double price, int delta, double limitUp, double limitDown)
{
    price += delta > 0 ? 0.01 : -0.01;
    price = std::min(std::max(price, limitDown), limitUp);
    return static_cast<double>(std::llround(price * 100)) / 100;
}

std::optional<int> SellableQuantityOf(const std::vector<Networking::StockCollectionItem>& holdings,
                                      const std::wstring& code)
{
    std::optional<int> sellable;
    for (const Networking::StockCollectionItem& holding : holdings) {
        if (holding.collectionCode == code)
            sellable = holding.availableNumber;
    }
    return sellable;
}

}  // namespace Views::Trade
