/*
 * Compares how far highs rise above, and lows fall below, the previous bar's weighted middle
 * price, as a percentage of two rolling sums, and averages that line over four lengths. Step folds
 * in one bar through the ring windows in State, while Whole fills every line from arrays and then
 * rebuilds the State a resumed Step needs. Both must give identical bits, so a change to a formula
 * or to its order of operations belongs in both.
 */
#include "views/indicators/Cr.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/WindowSums.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

namespace {

double MeanOrMissing(const RollingWindow& window, double length)
{
    return window.Holds(length) ? window.Mean() : kMissingValue;
}

}  // namespace

auto CrCalculation::Start() const -> State
{
    // Initialised by position: the two sums share one length, then come the four averages in
    // member order. All six have the same type, so a swap would still compile.
    return State{RollingWindow(parameters.window),   RollingWindow(parameters.window),
                 RollingWindow(parameters.average1), RollingWindow(parameters.average2),
                 RollingWindow(parameters.average3), RollingWindow(parameters.average4)};
}

void CrCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const PriceBar& bar = bars[i];
    // The first bar has no predecessor and is measured against its own middle price.
    const PriceBar& previous = bars[i == 0 ? 0 : i - 1];
    // The close counts twice: close 10, high 12, low 8 give (20 + 12 + 8) * 0.25 = 10. A next bar
    // of high 13 and low 9 then adds 3 above and 1 below.
    const double middle = (2 * previous.close + previous.high + previous.low) * 0.25;
    PushRollingWindow(state.above, bar.high - middle);
    PushRollingWindow(state.below, middle - bar.low);

    const double sumBelow = state.below.Sum();
    // Neither distance is clamped, so a bar lying wholly above the middle adds a negative value
    // below. Sums of 6 and -2 give -300, which is raised to 0; a sum below near zero also gives 0,
    // not the missing marker.
    const double cr = std::fabs(sumBelow) > kZeroTolerance ? std::max(state.above.Sum() / sumBelow * 100, 0.0) : 0;
    lines.cr.push_back(cr);

    PushRollingWindow(state.average1, cr);
    PushRollingWindow(state.average2, cr);
    PushRollingWindow(state.average3, cr);
    PushRollingWindow(state.average4, cr);
    lines.ma1.push_back(MeanOrMissing(state.average1, parameters.average1));
    lines.ma2.push_back(MeanOrMissing(state.average2, parameters.average2));
    lines.ma3.push_back(MeanOrMissing(state.average3, parameters.average3));
    lines.ma4.push_back(MeanOrMissing(state.average4, parameters.average4));
}

void CrCalculation::Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const
{
    thread_local std::vector<double> aboveStore, belowStore, sumAboveStore, sumBelowStore, meanStore;
    const std::size_t count = bars.size();
    const std::span<double> above = Scratch(aboveStore, count);
    const std::span<double> below = Scratch(belowStore, count);
    for (std::size_t i = 0; i < count; ++i) {
        const PriceBar& bar = bars[i];
        const PriceBar& previous = bars[i == 0 ? 0 : i - 1];
        const double middle = (2 * previous.close + previous.high + previous.low) * 0.25;
        above[i] = bar.high - middle;
        below[i] = middle - bar.low;
    }
    // Truncates and caps the parameter exactly as the RollingWindow constructor does: 26.7 becomes
    // 26, and anything under 1 becomes 0.
    const std::size_t window = RollingWindow::LengthFor(parameters.window);
    const std::span<double> sumAbove = Scratch(sumAboveStore, count);
    const std::span<double> sumBelow = Scratch(sumBelowStore, count);
    RollingSums(above, window, sumAbove);
    RollingSums(below, window, sumBelow);

    SizeLines(lines, count);
    for (std::size_t i = 0; i < count; ++i) {
        lines.cr[i] =
            std::fabs(sumBelow[i]) > kZeroTolerance ? std::max(sumAbove[i] / sumBelow[i] * 100, 0.0) : 0;
    }
    const std::span<double> means = Scratch(meanStore, count);
    const std::pair<double, std::vector<double>*> averages[] = {{parameters.average1, &lines.ma1},
                                                                {parameters.average2, &lines.ma2},
                                                                {parameters.average3, &lines.ma3},
                                                                {parameters.average4, &lines.ma4}};
    for (const auto& [length, line] : averages) {
        const std::size_t held = RollingWindow::LengthFor(length);
        // Needs the finished cr line. The one means buffer is overwritten on each pass, so its
        // values must be copied out before the next length.
        RollingMeans(lines.cr, held, means);
        for (std::size_t i = 0; i < count; ++i) {
            (*line)[i] = static_cast<double>(HeldAfter(i + 1, held)) >= length ? means[i] : kMissingValue;
        }
    }
    stateAt = State{WindowAfter(parameters.window, above, at),   WindowAfter(parameters.window, below, at),
                    WindowAfter(parameters.average1, lines.cr, at), WindowAfter(parameters.average2, lines.cr, at),
                    WindowAfter(parameters.average3, lines.cr, at), WindowAfter(parameters.average4, lines.cr, at)};
}

void CalculateCr(std::span<const PriceBar> bars, const CrParameters& parameters, CrLines& lines)
{
    CalculateFast<CrCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
