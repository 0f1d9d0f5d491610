#pragma once
// The market-wide summary of command 13. The last two values are kept as
// received; nothing shows them.

#include <cstdint>

namespace Core {

struct MarketSummary {
    double turnoverAmount = 0;
    int64_t volume = 0;
    double value3 = 0;
    double value4 = 0;
};

} // namespace Core
