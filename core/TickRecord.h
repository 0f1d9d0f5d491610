#pragma once
// One trade of the current commodity; the tick map keys it by its sequence.

#include <cstdint>

namespace Core {

struct TickRecord {
    int64_t time = 0; // seconds
    double price = 0;
    uint32_t volume = 0;

    bool operator==(const TickRecord&) const = default;
};

} // namespace Core
