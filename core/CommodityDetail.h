#pragma once
// The detail record (the quote) of the current commodity. The optional tail
// of its frame (flag, baseValue, count1, count2; 0 when the frame ends before
// them) carries the order rules the trade window checks: read them through
// tickSize(), maxOrderQuantity() and minOrderQuantity().

#include <cstdint>

namespace Core {

struct CommodityDetail {
    double last = 0;
    double change = 0;
    double changeRatio = 0;
    double open = 0;
    double prevClose = 0;
    double high = 0;
    double low = 0;
    uint32_t totalVolume = 0;
    uint32_t curVolume = 0;
    double amount = 0;
    float turnoverPct = 0;
    uint32_t outerVolume = 0;
    uint32_t innerVolume = 0;
    double limitUp = 0;
    double limitDown = 0;
    double totalValue = 0;
    double totalQuantity = 0;
    uint8_t flag = 0;
    double baseValue = 0;
    uint32_t count1 = 0;
    uint32_t count2 = 0;

    // The smallest price step; 0 when the exchange sent none.
    double tickSize() const { return baseValue; }
    // The largest quantity of one order; 0 means no limit.
    uint32_t maxOrderQuantity() const { return count1; }
    // The smallest quantity of one order.
    uint32_t minOrderQuantity() const { return count2; }

    bool operator==(const CommodityDetail&) const = default;
};

} // namespace Core
