/*
 * Computes sums, means and extremes of a trailing window at every position of a series. Each
 * window is added up afresh instead of being updated from the one before, so no rounding error
 * carries over from bar to bar. The means are built in place on the sums. Input and output must
 * not overlap, because later windows still read values at positions already written.
 */
#include "views/indicators/WindowSums.h"

#include <algorithm>
#include <cstring>

namespace Views::Indicators {

namespace {

// Eight sums side by side, in pairs: each sum is a chain of dependent
// additions, and eight chains keep the adder busy where one would wait on
// every addition.
constexpr std::size_t kSideBySide = 8;

// Two doubles added lane by lane: each lane is an IEEE addition of its own.
typedef double Pair __attribute__((vector_size(2 * sizeof(double))));

Pair PairAt(const double* at)
{
    Pair pair;
    // The copy works at any double's address; reading through a Pair pointer would demand the
    // stricter alignment of the vector type.
    std::memcpy(&pair, at, sizeof pair);
    return pair;
}

double SumOf(const double* first, std::size_t count)
{
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        sum += first[k];
    }
    return sum;
}

}  // namespace

void RollingSums(std::span<const double> values, std::size_t length, std::span<double> sums)
{
    const std::size_t count = values.size();
    if (length == 0) {
        std::fill(sums.begin(), sums.begin() + static_cast<std::ptrdiff_t>(count), 0.0);
        return;
    }
    const double* v = values.data();
    // Until the window is full it holds every value so far.
    const std::size_t filling = std::min(count, length - 1);
    for (std::size_t i = 0; i < filling; ++i) {
        sums[i] = SumOf(v, i + 1);
    }
    std::size_t i = filling;
    for (; i + kSideBySide <= count; i += kSideBySide) {
        // Lane j adds up the window ending at i + j. With length 3 and i = 2, s01 first adds
        // values 0 and 1 and last adds 2 and 3. The furthest read is value i + 7, which the loop
        // condition keeps inside the series.
        const double* oldest = v + (i + 1 - length);
        Pair s01 = {0.0, 0.0};
        Pair s23 = s01;
        Pair s45 = s01;
        Pair s67 = s01;
        for (std::size_t k = 0; k < length; ++k) {
            const double* at = oldest + k;
            s01 += PairAt(at);
            s23 += PairAt(at + 2);
            s45 += PairAt(at + 4);
            s67 += PairAt(at + 6);
        }
        double* out = sums.data() + i;
        std::memcpy(out, &s01, sizeof s01);
        std::memcpy(out + 2, &s23, sizeof s23);
        std::memcpy(out + 4, &s45, sizeof s45);
        std::memcpy(out + 6, &s67, sizeof s67);
    }
    for (; i < count; ++i) {
        sums[i] = SumOf(v + (i + 1 - length), length);
    }
}

void RollingMeans(std::span<const double> values, std::size_t length, std::span<double> means)
{
    RollingSums(values, length, means);
    const std::size_t count = values.size();
    // For length 0 this covers the whole series, so the loop that divides by the length has
    // nothing left to do.
    const std::size_t filling = length == 0 ? count : std::min(count, length - 1);
    for (std::size_t i = 0; i < filling; ++i) {
        const std::size_t held = HeldAfter(i + 1, length);
        means[i] = held == 0 ? 0.0 : means[i] / static_cast<double>(held);
    }
    // From here on the window is full.
    const double held = static_cast<double>(length);
    for (std::size_t i = filling; i < count; ++i) {
        means[i] = means[i] / held;
    }
}

RollingWindow WindowAfter(double lengthParameter, std::span<const double> values, std::size_t pushes)
{
    RollingWindow window(lengthParameter);
    // Only the values still held are pushed: 10 pushes into a length of 4 start at value 6.
    const std::size_t first = pushes - HeldAfter(pushes, window.Length());
    for (std::size_t k = first; k < pushes; ++k) {
        window.Push(values[k]);
    }
    return window;
}

}  // namespace Views::Indicators

namespace Views::Indicators {

void RollingExtremes(std::span<const double> values, std::size_t length, std::span<double> smallest,
                     std::span<double> largest)
{
    const double* v = values.data();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::size_t held = HeldAfter(i + 1, length);
        const double* oldest = v + (i + 1 - held);
        double low = held == 0 ? 0.0 : oldest[0];
        double high = low;
        for (std::size_t k = 1; k < held; ++k) {
            // On a tie or an unordered comparison the current value stays, so a NaN is passed over
            // unless it is the oldest value, in which case it remains the result.
            low = std::min(low, oldest[k]);
            high = std::max(high, oldest[k]);
        }
        smallest[i] = low;
        largest[i] = high;
    }
}

}  // namespace Views::Indicators
