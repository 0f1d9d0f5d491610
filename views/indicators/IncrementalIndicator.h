#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <span>
#include <vector>

#include "views/SeriesRoom.h"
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
// A Calculation may also offer a whole calculation of its own,
// Whole(bars, lines, at, stateAt): it refills the lines for every bar, with
// the same values bit for bit as the steps, and answers in stateAt the state
// before bar `at`. Without one, the steps do the whole calculation.
template <class Calculation>
concept HasWholeCalculation = requires(const Calculation calculation, std::span<const PriceBar> bars,
                                       typename Calculation::Lines& lines, typename Calculation::State& state) {
    calculation.Whole(bars, lines, std::size_t{}, state);
};

// The whole calculation step by step, with the state before bar `at`.
template <class Calculation>
void WholeByStep(const Calculation& calculation, std::span<const PriceBar> bars, typename Calculation::Lines& lines,
                 std::size_t at, typename Calculation::State& stateAt)
{
    for (std::vector<double>* line : lines.All()) {
        line->clear();
        line->reserve(bars.size());
    }
    typename Calculation::State state = calculation.Start();
    for (std::size_t i = 0; i < bars.size(); ++i) {
        if (i == at) {
            stateAt = state;
        }
        calculation.Step(bars, i, state, lines);
    }
    if (at >= bars.size()) {
        stateAt = state;
    }
}

template <class Calculation>
class IncrementalIndicator {
public:
    using Lines = typename Calculation::Lines;
    using State = typename Calculation::State;

    // A state is kept before every this many bars: a change recomputes at
    // most this many bars before it.
    static constexpr std::size_t kCheckpointSpacing = 128;
    // A change further back than this from the newest bar (or before every
    // state kept) is recomputed by the whole calculation, which is faster
    // over long stretches than the steps.
    static constexpr std::size_t kLongestStepRun = 4 * kCheckpointSpacing;

    explicit IncrementalIndicator(const typename Calculation::Parameters& parameters = {})
        : calculation(parameters), working(calculation.Start())
    {
    }

    // Recomputes the lines for `bars`, which equal the bars of the previous
    // update before `firstChanged` (0 recomputes everything).
    void Update(std::span<const PriceBar> bars, std::size_t firstChanged)
    {
        const std::size_t first = std::min({firstChanged, computed, bars.size()});
        while (!checkpoints.empty() && checkpoints.back().position > first) {
            checkpoints.pop_back();
        }
        if (checkpoints.empty() || bars.size() - checkpoints.back().position > kLongestStepRun) {
            UpdateWhole(bars);
            return;
        }
        working = checkpoints.back().state;
        const std::size_t from = checkpoints.back().position;
        // Appending lets the lines grow geometrically: a new bar at every
        // tick must not reallocate them each time.
        for (std::vector<double>* line : lines.All()) {
            line->resize(from);
        }
        for (std::size_t i = from;; ++i) {
            if (i % kCheckpointSpacing == 0 && i > checkpoints.back().position) {
                checkpoints.push_back({i, working});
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
    struct Checkpoint {
        std::size_t position;  // the state is the one before this bar
        State state;
    };

    // Keeps one state, before the last checkpoint position at or before the
    // newest bar, so that a tick on it or a new bar starts there.
    void UpdateWhole(std::span<const PriceBar> bars)
    {
        const std::size_t at = bars.empty() ? 0 : (bars.size() - 1) / kCheckpointSpacing * kCheckpointSpacing;
        for (std::vector<double>* line : lines.All()) {
            ReserveRoomForBars(*line, bars.size());
        }
        if constexpr (HasWholeCalculation<Calculation>) {
            calculation.Whole(bars, lines, at, working);
        } else {
            WholeByStep(calculation, bars, lines, at, working);
        }
        checkpoints.clear();
        checkpoints.push_back({at, working});
        computed = bars.size();
    }

    const Calculation calculation;
    Lines lines;
    State working;
    // Ascending positions, multiples of kCheckpointSpacing.
    std::vector<Checkpoint> checkpoints;
    std::size_t computed = 0;
};

// The whole calculation into `lines`, reusing their storage: bar after bar
// by the steps, the plain form that the faster whole calculations are
// checked against.
template <class Calculation>
void CalculateWhole(std::span<const PriceBar> bars, const typename Calculation::Parameters& parameters,
                    typename Calculation::Lines& lines)
{
    const Calculation calculation(parameters);
    typename Calculation::State state = calculation.Start();
    WholeByStep(calculation, bars, lines, bars.size(), state);
}

// The whole calculation into `lines` by the Calculation's fastest way.
template <class Calculation>
void CalculateFast(std::span<const PriceBar> bars, const typename Calculation::Parameters& parameters,
                   typename Calculation::Lines& lines)
{
    const Calculation calculation(parameters);
    typename Calculation::State state = calculation.Start();
    if constexpr (HasWholeCalculation<Calculation>) {
        calculation.Whole(bars, lines, bars.size(), state);
    } else {
        WholeByStep(calculation, bars, lines, bars.size(), state);
    }
}

}  // namespace Views::Indicators
