#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace Views::Indicators {

// Empties the lines for a new calculation over `bars` bars, keeping their
// storage so that a recalculation allocates nothing.
inline void ResetLines(std::size_t bars, std::initializer_list<std::vector<double>*> lines)
{
    for (std::vector<double>* line : lines) {
        line->clear();
        line->reserve(bars);
    }
}

}  // namespace Views::Indicators
