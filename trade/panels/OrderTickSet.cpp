/*
 * Ticking a number twice, or unticking one that is absent, changes nothing.
 */
#include "trade/panels/OrderTickSet.h"

namespace Views::Trade {

void OrderTickSet::SetTicked(const std::wstring& orderNo, bool ticked)
{
    if (ticked)
        orderNos_.insert(orderNo);
    else
        orderNos_.erase(orderNo);
}

}  // namespace Views::Trade
