/*
 * Turns a batch command into row indices by testing each order in one pass, against the tick set
 * or its direction text.
 */
#include "trade/panels/CancelSelection.h"

#include <cwchar>

#include "trade/OrderTexts.h"

namespace Views::Trade {
namespace {

bool HasDirection(const Networking::OrderItem& order, const wchar_t* direction)
{
    return std::wcscmp(OrderDirectionText(order.orderType), direction) == 0;
}

bool IsSelected(CancelSelection selection, const Networking::OrderItem& order, const OrderTickSet& ticks)
{
    switch (selection) {
    case CancelSelection::Ticked:
        // Ticks go by order number, so rows sharing a number are selected together.
        return ticks.IsTicked(order.entrustOrderNo);
    case CancelSelection::All:
        return true;
    case CancelSelection::Buys:
        return HasDirection(order, L"买");
    case CancelSelection::Sells:
        return HasDirection(order, L"卖");
    }
    // Reached only by a value outside the enumeration, which selects nothing.
    return false;
}

}  // namespace

std::vector<int> RowsToCancel(CancelSelection selection, const std::vector<Networking::OrderItem>& orders,
                              const OrderTickSet& ticks)
{
    // Stays empty when no order matches; the indices fit only the list passed in.
    std::vector<int> rows;
    for (std::size_t row = 0; row < orders.size(); ++row) {
        if (IsSelected(selection, orders[row], ticks))
            rows.push_back(static_cast<int>(row));
    }
    return rows;
}

}  // namespace Views::Trade
