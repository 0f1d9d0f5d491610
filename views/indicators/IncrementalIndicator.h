#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "views/indicators/PriceBar.h"

namespace Views::Indicators {

// The lines of one indicator over a bar series that mostly changes at its
// newest end. Every value depends only on its own bar and earlier ones, so
// after a change the lines are recomputed from a saved state at or before
// the first changed bar; the values equal those of a whole calculation bit
// for bit, because every bar is folded in by the same steps from the same
// state.
//
// A Calculation has the types Parameters, Lines (with All(): its lines) and
// State (copyable), Start() answering the state before the first bar, and
// Step(bars, i, state, lines), which appends bar i's values to the lines.
template <class Calculation>
class IncrementalIndicator {
public:
    using Lines = typename Calculation::Lines;
    using State = typename Calculation::State;

    // A state is kept before every this many bars: a change recomputes at
    // most this many bars before it.
    static constexpr std::size_t kCheckpointSpacing = 128;

    explicit IncrementalIndicator(const typename Calculation::Parameters& parameters = {})
        : calculation(parameters), working(calculation.Start())
    {
    }

    // Recomputes the lines for `bars`, which equal the bars of the previous
    // update before `firstChanged` (0 recomputes everything).
    void Update(std::span<const PriceBar> bars, std::size_t firstChanged)
    {
        const std::size_t first = std::min({firstChanged, computed, bars.size()});
        if (checkpoints.empty()) {
            checkpoints.push_back(calculation.Start());
        }
        const std::size_t kept = std::min(first / kCheckpointSpacing, checkpoints.size() - 1);
        checkpoints.erase(checkpoints.begin() + static_cast<std::ptrdiff_t>(kept + 1), checkpoints.end());
        working = checkpoints[kept];
        const std::size_t from = kept * kCheckpointSpacing;
        // Appending lets the lines grow geometrically: a new bar at every
        // tick must not reallocate them each time.
        for (std::vector<double>* line : lines.All()) {
            line->resize(from);
        }
        for (std::size_t i = from;; ++i) {
            if (i % kCheckpointSpacing == 0 && i / kCheckpointSpacing == checkpoints.size()) {
                checkpoints.push_back(working);
            }
            if (i == bars.size()) {
                break;
            }
            calculation.Step(bars, i, working, lines);
        }
        computed = bars.size();
    }

    const Lines& Values() const { return lines; }

private:
    const Calculation calculation;
    Lines lines;
    State working;
    // checkpoints[k] is the state before bar k * kCheckpointSpacing.
    std::vector<State> checkpoints;
    std::size_t computed = 0;
};

// The whole calculation into `lines`, reusing their storage.
template <class Calculation>
void CalculateWhole(std::span<const PriceBar> bars, const typename Calculation::Parameters& parameters,
                    typename Calculation::Lines& lines)
{
    const Calculation calculation(parameters);
    for (std::vector<double>* line : lines.All()) {
        line->clear();
        line->reserve(bars.size());
    }
    typename Calculation::State state = calculation.Start();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        calculation.Step(bars, i, state, lines);
    }
}

}  // namespace Views::Indicators
