#pragma once
// The last listed-orders page received, replaced whole by each command 19.

#include <cstdint>
#include <string>
#include <vector>

#include "ListedOrder.h"

namespace Core {

struct ListedOrdersPage {
    std::wstring code;
    std::vector<ListedOrder> orders;
    uint32_t totalCount = 0;
    int64_t receiveTime = 0; // computer clock, seconds since 1970
};

} // namespace Core
