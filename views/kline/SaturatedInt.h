#pragma once
// A float pixel or bar count as an int, saturated instead of overflowing
// (a NaN counts as the lowest).

#include <climits>

namespace Views {

inline int SaturatedInt(double value)
{
    if (!(value > static_cast<double>(INT_MIN)))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace Views
