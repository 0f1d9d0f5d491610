#pragma once
// One trading session of the day, in seconds of the day; both ends belong to
// the session.

#include <cstdint>

namespace Core {

struct TradingSession {
    int64_t start = 0;
    int64_t end = 0;
};

} // namespace Core
