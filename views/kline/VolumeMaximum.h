// Views::VolumeMaximum: the largest volume of a view's bar copy, the top of
// the volume scale (KLineGeometry::MaxVolume of the copy, at least 10), kept
// as the copy changes. The bars before the newest one are folded into a
// maximum once: a tick on the newest bar or one opening a bar reads the bars
// it changed, not the history. A change further back (the bars rewritten,
// another period or day, a copy taken afresh) reads every bar again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/KLineBar.h"
#include "views/kline/KLineGeometry.h"

namespace Views {

class VolumeMaximum {
public:
    // The copy holds `bars` now and equals the one of the last update before
    // `firstChanged` (0: every bar changed). Answers the maximum.
    int Update(const std::vector<Core::KLineBar>& bars, size_t firstChanged);
    int Value() const { return value_; }

    // Bars read so far: what the updates cost.
    uint64_t barsRead = 0;

private:
    // The largest volume of the bars before settledCount_, which no update
    // since changed.
    uint32_t settled_ = 0;
    size_t settledCount_ = 0;
    int value_ = KLineGeometry::VolumeScaleTop(0);
};

}  // namespace Views
