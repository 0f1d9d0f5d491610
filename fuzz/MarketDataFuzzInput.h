#pragma once
// The input of the market-data fuzzer: byte 0 picks the bar period of the
// current commodity (an index into kPeriods, modulo its size), byte 1 the
// size of each receive (0: everything in one), and the rest is the byte
// stream as received from the server. The current commodity is "A1" and the
// server clock stands at kNow until a frame moves it.

#include <cstddef>
#include <cstdint>

namespace MarketDataFuzzing {

inline constexpr uint32_t kPeriods[] = {0,     60,     300,     900,     1800,     3600,     7200,
                                        86400, 604800, 2592000, 7776000, 31104000, 45,       90000};
inline constexpr size_t kPeriodCount = sizeof kPeriods / sizeof kPeriods[0];
inline constexpr char kCode[] = "A1";
inline constexpr int64_t kNow = 1709634630; // 2024-03-05 10:30:30, a Tuesday
inline constexpr size_t kHeaderSize = 2;

} // namespace MarketDataFuzzing
