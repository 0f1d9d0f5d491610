#pragma once

#include <cstddef>

#include "views/indicators/IncrementalIndicator.h"
#include "views/providers/AnalysisDataProvider.h"

namespace Views::VirtualViews::DataProviders {

// A provider whose lines follow the bars incrementally: a recalculation
// starts at the first bar that changed since the previous read, so a tick on
// the newest bar recomputes a handful of bars, not the whole history.
template <class Calculation>
class CIncrementalProvider : public CAnalysisDataProvider {
public:
    using Lines = typename Calculation::Lines;

    void Calculate() override { indicator.Update(ReadBars(), 0); }

    void Recalculate() override
    {
        std::size_t firstChanged = 0;
        const auto bars = ReadChangedBars(firstChanged);
        indicator.Update(bars, firstChanged);
    }

protected:
    explicit CIncrementalProvider(const Indicators::BarSource& bars) : CAnalysisDataProvider(bars) {}

    const Lines& Values() const { return indicator.Values(); }

    const typename Calculation::Parameters parameters{};

private:
    Indicators::IncrementalIndicator<Calculation> indicator{parameters};
};

}  // namespace Views::VirtualViews::DataProviders
