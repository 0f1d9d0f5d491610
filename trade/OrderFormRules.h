// The order forms' rules on plain data: the price list of the price box,
// the default price, the price and quantity arrows and the prices read from
// list rows and from the order-book box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/CommodityDetail.h"
#include "core/OrderBook.h"

namespace Views::Trade {

enum class OrderSide { Buy, Sell };

// The 17 rows of the price box: buy begins with the fifth ask, sell with
// the last price.
std::vector<std::wstring> PriceListItems(OrderSide side, const Core::OrderBook& book,
                                         const Core::CommodityDetail& detail);

// The first of the best price of the other side (best ask for buying, best
// bid for selling), the last price and the previous close that lies within
// the limits (give or take the price tolerance); 0 when none does.
double DefaultOrderPrice(double bestOtherSide, const Core::CommodityDetail& detail);

// The arrows' step: a hundredth of a tenth of the open price, at least 0.01.
double PriceArrowStep(double open);

enum class PriceDirection { Up, Down };

// One click of a price arrow on the order check's tick grid: the previous
// close plus whole ticks (whole cents while the exchange sent no tick). A
// price on the grid moves by the step rounded up to whole ticks (one tick
// at least); a price off the grid moves to the neighbouring grid price in
// the arrow's direction. The result is clamped to the grid prices within
// the limits, and an arrow never moves the price against its direction (a
// price above the limit-up price stays where it is on the up arrow).
double SteppedPrice(double price, PriceDirection direction, double step, const Core::CommodityDetail& detail,
                    double limitUp, double limitDown);

// The order panels' price arrows: their up-down runs reversed (the up
// arrow's delta is negative, 0 keeps the price) and steps by the open's
// arrow step.
double PanelSteppedPrice(double price, int delta, const Core::CommodityDetail& detail, double limitUp,
                         double limitDown);

// One click of the quantity arrows: between 1 and the limit (0 when the
// limit is 0 or less).
int SteppedQuantity(int quantity, int delta, int limit);

// The number of a price-list row: the part after its first ":" (up to a
// further ":"), 0 when nothing reads.
double PriceOfListItem(const std::wstring& item);

// The price of an order-book box text ("12.34", "最新 12.34", "涨停 13.57");
// nothing for "-" or a text without a number.
std::optional<double> PriceOfBookText(const std::wstring& text);

}  // namespace Views::Trade
