#include "trade/ListingRules.h"

#include <algorithm>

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
    TakeOrderTotals totals;
    double value = 0;
    for (const Core::ListedOrder& order : orders) {
        totals.quantity += static_cast<int>(order.quantity);
        value += order.price * order.quantity;
    }
    if (totals.quantity > 0)
        totals.meanPrice = value / totals.quantity;
    return totals;
}

int ClampTakeQuantity(int wanted, int listed)
{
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

std::wstring TrimBlanks(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L" \t");
    return text.substr(first, last - first + 1);
}

}  // namespace Views::Trade
