/*
 * Keeps price arithmetic finite by replacing unusable results with 0, the trade's price or no key.
 */
#include "SeriesMath.h"

#include <cmath>
#include <limits>

namespace Core {

namespace {

// The tolerance in hundredths.
constexpr double kHundredthsTolerance = kPriceTolerance * 100;

} // namespace

double SafeRatio(double numerator, double denominator)
{
    // Written as a negated comparison so that a NaN denominator also gives 0.
    if (!(std::fabs(denominator) >= kPriceTolerance))
        return 0;
    const double ratio = numerator / denominator;
    return std::isfinite(ratio) ? ratio : 0;
}

double RunningAverage(double previousAverage, uint32_t totalVolume, uint32_t volume, double price)
{
    // The comparison guards the unsigned subtraction, which would wrap if volume exceeded
    // totalVolume.
    const double earlier = totalVolume > volume ? double(totalVolume - volume) : 0.0;
    if (earlier == 0)
        return price;
    const double average = (earlier * previousAverage + double(volume) * price) / (earlier + volume);
    return std::isfinite(average) ? average : price;
}

std::optional<int32_t> PriceKey(double price)
{
    const double hundredths = price * 100;
    // 10.07 * 100 falls just below 1007; adding 0.001 lets truncation give 1007, while 1234.5
    // still gives 1234.
    const double nudged = hundredths + (hundredths < 0 ? -kHundredthsTolerance : kHundredthsTolerance);
    const double key = std::trunc(nudged);
    // NaN fails this test too, and the cast below is defined only for values in range.
    if (!(key >= std::numeric_limits<int32_t>::min() && key <= std::numeric_limits<int32_t>::max()))
        return std::nullopt;
    return static_cast<int32_t>(key);
}

} // namespace Core
