#pragma once
// The five-level order book: indexes 0 to 4 are the ask levels 1 to 5,
// indexes 5 to 9 the bid levels 1 to 5; volumes in the same order.

#include <cstdint>

namespace Core {

struct OrderBook {
    double price[10] = {};
    uint32_t volume[10] = {};

    bool operator==(const OrderBook&) const = default;
};

} // namespace Core
