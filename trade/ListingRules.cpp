/*
 * Maps order sides and flags to the numeric codes of listing and take orders, and works out the
 * totals, page offsets and trimmed texts around them. No function keeps state or calls another;
 * the two paging functions share only the page size.
 */
#include "trade/ListingRules.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace Views::Trade {

int ListingOrderType(OrderSide side)
{
    return side == OrderSide::Buy ? 1 : 2;
}

int RealNameType(int anonymous)
{
    return anonymous != 0 ? 2 : 1;
}

int TakeOrderType(int flag)
{
    return flag == 1 ? 4 : 3;
}

std::wstring TakeOrderCaption(int kind)
{
    return kind == 2 ? L"买入摘牌" : L"卖出摘牌";
}

TakeOrderTotals TotalsOf(const std::vector<Core::ListedOrder>& orders)
{
    // The quote server's quantities are 32-bit unsigned: summed wide, the
    // listed quantity stops at the largest int.
    int64_t quantity = 0;
    double value = 0;
    for (const Core::ListedOrder& order : orders) {
        quantity += order.quantity;
        value += order.price * order.quantity;
    }
    TakeOrderTotals totals;
    // An empty list or quantities of 0 would divide by zero, so the mean stays 0. Otherwise 10 at
    // 2.00 and 30 at 4.00 give 140 / 40 = 3.50. The division uses the wide sum, before it is
    // capped below.
    if (quantity > 0)
        totals.meanPrice = value / static_cast<double>(quantity);
    totals.quantity = static_cast<int>(std::min<int64_t>(quantity, std::numeric_limits<int>::max()));
    return totals;
}

int ClampTakeQuantity(int wanted, int listed)
{
    // The outer bound also catches a negative listed quantity: wanted 5, listed -1 gives 0.
    return std::max(0, std::min(wanted, listed));
}

int PageOffset(PageStep step, int current)
{
    switch (step) {
    case PageStep::First:
    case PageStep::Last:
        return 0;
    case PageStep::Previous:
        return std::max(0, current - kTakeOrderPageSize);
    case PageStep::Next:
        return current + kTakeOrderPageSize;
    }
    return current;
}

std::vector<Core::ListedOrder> PageShown(const std::vector<Core::ListedOrder>& received)
{
    // The smaller size keeps the end iterator inside a short page.
    const size_t shown = std::min(received.size(), static_cast<size_t>(kTakeOrderPageSize));
    return std::vector<Core::ListedOrder>(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(shown));
}

std::wstring TrimBlanks(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    // For text of blanks alone substr would throw, as its start would lie past the end.
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace Views::Trade
