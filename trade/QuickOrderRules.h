// The quick buy and sell dialogs' rules on plain data: their price list,
// the default price, the price arrows and the sellable quantity taken from
// the holdings.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/CommodityDetail.h"
#include "core/OrderBook.h"
#include "networking/StockCollectionItem.h"
#include "trade/OrderFormRules.h"

namespace Views::Trade {

// The 17 rows of the price box, the same for both sides: the last price,
// the asks from the fifth to the first, the bids from the first to the
// fifth, then the limits, the open, the previous close, the high and the low.
std::vector<std::wstring> QuickPriceListItems(const Core::OrderBook& book, const Core::CommodityDetail& detail);

// The price a dialog proposes when none was suggested: the first of the
// best price of the other side (first ask for buying, first bid for
// selling), the last price and the previous close that lies within the
// limits; `current` when none does.
double QuickDefaultPrice(OrderSide side, const Core::OrderBook& book, const Core::CommodityDetail& detail,
                         double current);

// One click of the price arrows: their up-down runs forward (a positive
// delta raises the price, any other lowers it) and steps by one cent, which
// is one tick on a commodity with a larger tick; the result is a price of
// the order check's tick grid within the limits (see SteppedPrice).
double QuickSteppedPrice(double price, int delta, const Core::CommodityDetail& detail, double limitUp,
                         double limitDown);

// The availableNumber of the holding with exactly this code; the last one
// counts when several match, nothing when none does.
std::optional<int> SellableQuantityOf(const std::vector<Networking::StockCollectionItem>& holdings,
                                      const std::wstring& code);

}  // namespace Views::Trade
