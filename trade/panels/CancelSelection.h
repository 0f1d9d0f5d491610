// Which rows of the cancel list a batch command withdraws: "批量撤单" the
// ticked orders, "全撤" every order, "撤买" and "撤卖" the orders whose
// direction text is exactly "买" or "卖" (a cancel order "撤" or an unknown
// direction "--" is neither). Rows are indices of the list, ascending.
//
// Portable: no window code.
#pragma once

#include <vector>

#include "networking/OrderItem.h"
#include "trade/panels/OrderTickSet.h"

namespace Views::Trade {

enum class CancelSelection { Ticked, All, Buys, Sells };

std::vector<int> RowsToCancel(CancelSelection selection, const std::vector<Networking::OrderItem>& orders,
                              const OrderTickSet& ticks);

}  // namespace Views::Trade
