// Rules of the listing board on plain data: the order types and the
// anonymity flag of listing and take orders, the figures of a take-order
// confirmation and the offsets of the take-order list's pages.
#pragma once

#include <string>
#include <vector>

#include "core/ListedOrder.h"
#include "trade/OrderFormRules.h"

namespace Views::Trade {

// listOrderType of a listing order: 1 to buy, 2 to sell.
int ListingOrderType(OrderSide side);

// realNameType of a listing or take order: 2 shown anonymously, else 1.
int RealNameType(int anonymous);

// The take order's listOrderType by the flag of the listed order taken:
// 4 for a listed buy order (flag 1), 3 for a listed sell order (flag 2).
int TakeOrderType(int flag);

// The kind of a take-order list: 2 shows listed buy orders, 1 listed sell
// orders; the listed orders it asks for carry flag 1 and 2.

// The list's caption: "买入摘牌" for kind 2, "卖出摘牌" for kind 1.
std::wstring TakeOrderCaption(int kind);

// The figures of the orders a confirmation takes.
struct TakeOrderTotals {
    double meanPrice = 0;  // quantity-weighted; 0 when the quantity is 0
    int quantity = 0;      // listed quantity in all
};
TakeOrderTotals TotalsOf(const std::vector<Core::ListedOrder>& orders);

// The take quantity, at most the listed quantity (never below 0).
int ClampTakeQuantity(int wanted, int listed);

// Paging of the take-order list, 20 orders to a page.
inline constexpr int kTakeOrderPageSize = 20;
enum class PageStep { First, Previous, Next, Last };
int PageOffset(PageStep step, int current);
// The orders of a page the list shows: the first kTakeOrderPageSize of those
// received, however many the frame held.
std::vector<Core::ListedOrder> PageShown(const std::vector<Core::ListedOrder>& received);

// Trims blanks (spaces and tabs) at both ends.
std::wstring TrimBlanks(const std::wstring& text);

}  // namespace Views::Trade
