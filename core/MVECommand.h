#pragma once
// Command numbers of the frames the market-data server sends. 17 exists on
// the wire and is ignored, like every number not listed.

#include <cstdint>

namespace Networking {

enum class MVECommand : uint32_t {
    CategoryList = 1,
    QuoteList = 2,
    CommodityText = 3,
    VersionInfo = 4,
    ExchangeInfo = 5,
    CommodityList = 6,
    Ticks = 7,
    OrderSummary = 8,
    MinuteData = 9,
    PriceTable = 10,
    KLineData = 11,
    ClosedDates = 12,
    MarketSummary = 13,
    CommodityListV2 = 14,
    ServerTime = 15,
    DepthQuoteList = 16,
    DepthQuoteListV2 = 18,
    ListedOrders = 19,
    CommodityListV3 = 20,
};

} // namespace Networking
