/*
 * Builds one job per indicator by pairing a calculation function with a lambda that picks the
 * lines to add up. Running a job reads the bars through its own reader, passes them to the
 * calculation and folds the resulting lines into one checksum. Reader and lines live in a state
 * the job owns, so successive runs reuse them. Nothing is calculated until a job runs.
 */
#include <memory>

#include "RecomputeJobs.h"
#include "views/indicators/ArBr.h"
#include "views/indicators/Bias.h"
#include "views/indicators/Boll.h"
#include "views/indicators/Cci.h"
#include "views/indicators/Cr.h"
#include "views/indicators/Dmi.h"
#include "views/indicators/IndicatorConstants.h"
#include "views/indicators/Kdj.h"
#include "views/indicators/Macd.h"
#include "views/indicators/Rsi.h"

namespace {

namespace vi = Views::Indicators;

double Checksum(std::initializer_list<const std::vector<double>*> lines)
{
    double checksum = 0;
    for (const auto* line : lines) {
        for (double value : *line) {
            // Missing entries stay out of the sum: 1.5, missing, 2 gives 3.5.
            if (value != vi::kMissingValue) {
                checksum += value;
            }
        }
    }
    return checksum;
}

// Reads the bars and recomputes into buffers kept between rounds, as a
// provider does.
template <class Lines, class Parameters, class Sum>
RecomputeJob JobFor(const std::string& name, const vi::BarSource& bars,
                    void (*calculate)(std::span<const vi::PriceBar>, const Parameters&, Lines&), Sum sum)
{
    struct State {
        vi::BarReader reader;
        Lines lines;
    };
    // A std::function must be copyable, so the state is shared: copies of a job work on the same
    // buffers and must not run at the same time.
    auto state = std::make_shared<State>();
    return {name, [&bars, calculate, sum, state]() {
                std::size_t firstChanged = 0;
                // The calculation gets the bars but not firstChanged, so a run has no starting
                // index to resume from.
                calculate(bars.Read(state->reader, firstChanged), Parameters{}, state->lines);
                return sum(state->lines);
            }};
}

}  // namespace

std::vector<RecomputeJob> MakeRecomputeJobs(const vi::BarSource& bars)
{
    // Parameters and Lines are deduced from each function pointer, so a lambda must name members
    // of that calculation's own line type.
    return {
        JobFor("MACD", bars, &vi::CalculateMacd, [](auto& l) { return Checksum({&l.dif, &l.dea, &l.macd}); }),
        JobFor("KDJ", bars, &vi::CalculateKdj, [](auto& l) { return Checksum({&l.k, &l.d, &l.j}); }),
        JobFor("RSI", bars, &vi::CalculateRsi, [](auto& l) { return Checksum({&l.rsi1, &l.rsi2, &l.rsi3}); }),
        JobFor("DMI", bars, &vi::CalculateDmi, [](auto& l) { return Checksum({&l.pdi, &l.mdi, &l.adx, &l.adxr}); }),
        JobFor("ARBR", bars, &vi::CalculateArBr, [](auto& l) { return Checksum({&l.ar, &l.br}); }),
        JobFor("CR", bars, &vi::CalculateCr,
               [](auto& l) { return Checksum({&l.cr, &l.ma1, &l.ma2, &l.ma3, &l.ma4}); }),
        JobFor("BOLL", bars, &vi::CalculateBoll, [](auto& l) { return Checksum({&l.boll, &l.upper, &l.lower}); }),
        JobFor("BIAS", bars, &vi::CalculateBias, [](auto& l) { return Checksum({&l.bias1, &l.bias2, &l.bias3}); }),
        JobFor("CCI", bars, &vi::CalculateCci, [](auto& l) { return Checksum({&l.cci}); }),
    };
}
