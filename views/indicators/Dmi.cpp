/*
 * Turns bar-to-bar high and low moves into two smoothed direction lines, then averages their
 * relative difference into adx and adxr. Step takes one bar and keeps its rolling means in State,
 * but reads the previous pdi and mdi back from the lines, so these must hold exactly the earlier
 * bars. Whole does the same arithmetic over arrays and must match Step to the bit.
 */
#include "views/indicators/Dmi.h"

#include <algorithm>
#include <cmath>

#include "views/indicators/IncrementalIndicator.h"
#include "views/indicators/WindowSums.h"
#include "views/indicators/IndicatorConstants.h"

namespace Views::Indicators {

namespace {

// At most one of the two is above zero for a bar.
struct DirectionalMove {
    double plus = 0.0;
    double minus = 0.0;
};

// With a previous high of 10 and low of 8, a bar of 12 and 7 moves up 2 and down 1, giving {2, 0}.
// A bar inside the previous range gives zero for both.
DirectionalMove MoveBetween(const PriceBar& previous, const PriceBar& bar)
{
    const double up = std::max(bar.high - previous.high, 0.0);
    const double down = std::max(previous.low - bar.low, 0.0);
    // On a tie the down move counts.
    return up > down ? DirectionalMove{up, 0.0} : DirectionalMove{0.0, down};
}

// Includes a gap from the previous close: close 10, then high 13 and low 12, gives 3 rather than
// 1. The first bar is passed as its own previous bar.
double TrueRange(const PriceBar& previous, const PriceBar& bar)
{
    return std::max({std::fabs(bar.high - previous.close), std::fabs(bar.high - bar.low),
                     std::fabs(bar.low - previous.close)});
}

// Step asks this before appending, when the size equals the bar index, so the answer means i >=
// count. Asked after the append, it would turn true one bar early.
bool HoldsValues(const std::vector<double>& series, double count)
{
    return static_cast<double>(series.size()) >= count;
}

// The empty case arises only at the first bar when the window parameter is zero or less.
double Last(const std::vector<double>& series) { return series.empty() ? 0.0 : series.back(); }

}  // namespace

auto DmiCalculation::Start() const -> State
{
    const double n = parameters.window;
    return State{RollingWindow(n), RollingWindow(n), RollingWindow(n), RollingWindow(n), RollingWindow(n)};
}

void DmiCalculation::Step(std::span<const PriceBar> bars, std::size_t i, State& state, Lines& lines) const
{
    const double m = parameters.smoothing;
    const double n = parameters.window;

    const PriceBar& bar = bars[i];
    const PriceBar& previous = bars[i == 0 ? 0 : i - 1];

    const DirectionalMove move = i == 0 ? DirectionalMove{} : MoveBetween(previous, bar);
    PushRollingWindow(state.plusMoves, move.plus);
    PushRollingWindow(state.minusMoves, move.minus);
    PushRollingWindow(state.trueRanges, TrueRange(previous, bar));
    const double averagePlus = state.plusMoves.Mean();
    const double averageMinus = state.minusMoves.Mean();
    const double averageRange = state.trueRanges.Mean();

    // Until the window fills, the means cover just the bars seen so far. A range mean near zero
    // gives 0 instead of a division.
    const double rawPdi = averageRange > kZeroTolerance ? averagePlus * 100 / averageRange : 0;
    const double rawMdi = averageRange > kZeroTolerance ? averageMinus * 100 / averageRange : 0;

    double pdi = rawPdi;
    double mdi = rawMdi;
    // For the first n bars the lines store 0 while pdi and mdi keep their raw values for dx below.
    // Smoothing therefore starts from 0: with m = 6, a raw 35 at bar n gives 2 * 35 / 7 = 10, and
    // another 35 gives 10 + 5 / 7 * 10, about 17.1.
    if (HoldsValues(lines.pdi, n)) {
        pdi = 2 * rawPdi / (m + 1) + (m - 1) / (m + 1) * Last(lines.pdi);
        mdi = 2 * rawMdi / (m + 1) + (m - 1) / (m + 1) * Last(lines.mdi);
        lines.pdi.push_back(pdi);
        lines.mdi.push_back(mdi);
    } else {
        lines.pdi.push_back(0);
        lines.mdi.push_back(0);
    }

    // Values of 30 and 10 give 20 * 100 / 40 = 50.
    const double dx = pdi + mdi > kZeroTolerance ? std::fabs(pdi - mdi) * 100 / (pdi + mdi) : 0;
    PushRollingWindow(state.dxs, dx);
    const double adx = state.dxs.Mean();
    // Pushed before Oldest is read, so the window already includes this bar. It stores the real
    // mean even while the adx line shows 0.
    PushRollingWindow(state.rawAdxs, adx);

    lines.adx.push_back(HoldsValues(lines.adx, n) ? adx : 0);
    lines.adxr.push_back(HoldsValues(lines.adxr, n) ? (state.rawAdxs.Oldest() + adx) * 0.5 : 0);
}

void DmiCalculation::Whole(std::span<const PriceBar> bars, Lines& lines, std::size_t at, State& stateAt) const
{
    thread_local std::vector<double> plusStore, minusStore, rangeStore, plusMeanStore, minusMeanStore, rangeMeanStore,
        dxStore, adxStore;
    const double m = parameters.smoothing;
    const double n = parameters.window;
    const std::size_t count = bars.size();
    const std::span<double> plus = Scratch(plusStore, count);
    const std::span<double> minus = Scratch(minusStore, count);
    const std::span<double> ranges = Scratch(rangeStore, count);
    for (std::size_t i = 0; i < count; ++i) {
        const PriceBar& bar = bars[i];
        const PriceBar& previous = bars[i == 0 ? 0 : i - 1];
        const DirectionalMove move = i == 0 ? DirectionalMove{} : MoveBetween(previous, bar);
        plus[i] = move.plus;
        minus[i] = move.minus;
        ranges[i] = TrueRange(previous, bar);
    }
    const std::size_t window = RollingWindow::LengthFor(n);
    const std::span<double> averagePlus = Scratch(plusMeanStore, count);
    const std::span<double> averageMinus = Scratch(minusMeanStore, count);
    const std::span<double> averageRange = Scratch(rangeMeanStore, count);
    RollingMeans(plus, window, averagePlus);
    RollingMeans(minus, window, averageMinus);
    RollingMeans(ranges, window, averageRange);

    SizeLines(lines, count);
    const std::span<double> dxs = Scratch(dxStore, count);
    for (std::size_t i = 0; i < count; ++i) {
        const double rawPdi = averageRange[i] > kZeroTolerance ? averagePlus[i] * 100 / averageRange[i] : 0;
        const double rawMdi = averageRange[i] > kZeroTolerance ? averageMinus[i] * 100 / averageRange[i] : 0;
        double pdi = rawPdi;
        double mdi = rawMdi;
        // The index stands in for the line size that Step tests, as the lines here already have
        // their full length.
        if (static_cast<double>(i) >= n) {
            const double lastPdi = i == 0 ? 0.0 : lines.pdi[i - 1];
            const double lastMdi = i == 0 ? 0.0 : lines.mdi[i - 1];
            pdi = 2 * rawPdi / (m + 1) + (m - 1) / (m + 1) * lastPdi;
            mdi = 2 * rawMdi / (m + 1) + (m - 1) / (m + 1) * lastMdi;
            lines.pdi[i] = pdi;
            lines.mdi[i] = mdi;
        } else {
            lines.pdi[i] = 0;
            lines.mdi[i] = 0;
        }
        dxs[i] = pdi + mdi > kZeroTolerance ? std::fabs(pdi - mdi) * 100 / (pdi + mdi) : 0;
    }
    // Kept apart from lines.adx, whose first bars are zeroed; both adxr and the saved window need
    // the unmasked means.
    const std::span<double> adxs = Scratch(adxStore, count);
    RollingMeans(dxs, window, adxs);
    for (std::size_t i = 0; i < count; ++i) {
        const bool full = static_cast<double>(i) >= n;
        const std::size_t held = HeldAfter(i + 1, window);
        // With n = 14, bar 14 has 14 values held and takes adxs[1], the value 13 bars back. A
        // window of length 0 holds nothing, and the index would then point past the current bar.
        const double oldest = held == 0 ? 0.0 : adxs[i + 1 - held];
        lines.adx[i] = full ? adxs[i] : 0;
        lines.adxr[i] = full ? (oldest + adxs[i]) * 0.5 : 0;
    }
    // Follows the member order of State. The last two windows come from the unmasked series, as
    // Step pushes them.
    stateAt = State{WindowAfter(n, plus, at), WindowAfter(n, minus, at), WindowAfter(n, ranges, at),
                    WindowAfter(n, dxs, at), WindowAfter(n, adxs, at)};
}

void CalculateDmi(std::span<const PriceBar> bars, const DmiParameters& parameters, DmiLines& lines)
{
    CalculateFast<DmiCalculation>(bars, parameters, lines);
}

}  // namespace Views::Indicators
