#pragma once
// The sums of a rolling window over a whole series at once, for the whole
// calculation of the indicators. Each sum adds the same values in the same
// order as RollingWindow::Sum() (from 0.0, oldest to newest, one addition at
// a time), so the results are the same bit for bit; only several bars' sums
// are added side by side instead of one after another.

#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/RollingWindow.h"

namespace Views::Indicators {

// sums[i] := the sum of the window of `length` values after pushing values[0]
// to values[i]: values[max(0, i + 1 - length)] + ... + values[i]; 0 for a
// window of length 0. `sums` holds as many elements as `values`.
void RollingSums(std::span<const double> values, std::size_t length, std::span<double> sums);

// means[i] := RollingWindow::Mean() after pushing values[0] to values[i].
void RollingMeans(std::span<const double> values, std::size_t length, std::span<double> means);

// The number of values a window holds after `pushes` pushes.
inline std::size_t HeldAfter(std::size_t pushes, std::size_t length) { return pushes < length ? pushes : length; }

// A window of `lengthParameter` as it stands after pushing values[0] to
// values[pushes - 1].
RollingWindow WindowAfter(double lengthParameter, std::span<const double> values, std::size_t pushes);

}  // namespace Views::Indicators

namespace Views::Indicators {

// smallest[i] and largest[i] := RollingWindow::Smallest() and Largest() after
// pushing values[0] to values[i] (compared in the same order).
void RollingExtremes(std::span<const double> values, std::size_t length, std::span<double> smallest,
                     std::span<double> largest);

}  // namespace Views::Indicators

namespace Views::Indicators {

// A scratch series of `count` elements in `storage`, which keeps its
// allocation between whole calculations.
inline std::span<double> Scratch(std::vector<double>& storage, std::size_t count)
{
    storage.resize(count);
    return storage;
}

// Sizes every line of `lines` to `count` values, for a whole calculation that
// writes them by index.
template <class Lines>
void SizeLines(Lines& lines, std::size_t count)
{
    for (std::vector<double>* line : lines.All()) {
        line->resize(count);
    }
}

}  // namespace Views::Indicators
