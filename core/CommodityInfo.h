#pragma once
// One entry of the master list of listed goods. Versions 1 and 2 of the list
// leave the fields they do not carry at 0; a limit price of 0 means none.

#include <cstdint>
#include <string>

namespace Core {

struct CommodityInfo {
    std::wstring code;
    std::wstring name;
    std::wstring extraText;
    uint32_t extraCount = 0;
    double extraValue = 0;
    double limitUp = 0;
    double limitDown = 0;
    double feeRate = 0;

    // The trade window reads extraValue as the commodity's latest price
    // (below 0.00001: no price).
    double lastPrice() const { return extraValue; }

    bool operator==(const CommodityInfo&) const = default;
};

} // namespace Core
