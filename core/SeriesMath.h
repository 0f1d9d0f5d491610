#pragma once
// The arithmetic of the commodity series, safe for any input: no division by
// zero, no result that is not a number, no price outside the price table's
// key range.

#include <cstdint>
#include <optional>

namespace Core {

// Prices closer than this are equal.
constexpr double kPriceTolerance = 0.00001;

// numerator / denominator, or 0 when the denominator is (within the
// tolerance) 0 or the quotient is not finite.
double SafeRatio(double numerator, double denominator);

// The running average price after a trade of `volume` at `price`, when
// `totalVolume` (this trade included) have traded at `previousAverage`
// before; the price itself when there is no earlier volume to weigh.
double RunningAverage(double previousAverage, uint32_t totalVolume, uint32_t volume, double price);

// The price in hundredths as the price table keys it: truncated toward zero,
// after allowing for the binary error of decimal prices (10.07 is 1007, not
// 1006; 12.345 is 1234). Nothing for a price that is not a number or whose
// hundredths do not fit.
std::optional<int32_t> PriceKey(double price);

} // namespace Core
