#pragma once

namespace Views::Indicators {

// A bar without a value in a line that is drawn with gaps holds this marker.
inline constexpr double kMissingValue = 1e20;

// Zero tests of the indicators compare against this tolerance, as the price
// colours do.
inline constexpr double kZeroTolerance = 0.00001;

}  // namespace Views::Indicators
