#pragma once
// Padding of a K-line series: every trading slot without a bar between the
// oldest bar and the present (never past today's close) gets a flat bar at
// the close of the bar before it. A slot is a trading slot when it overlaps
// a session of a date that is not closed. A slot of a day or more whose bar
// was keyed at the close of an earlier day of the slot (while its period ran)
// has its bar: that bar moves to the slot's key.
//
// The padding is bounded: only the newest kMaxPaddedSlots trading slots are
// looked at, and no slot more than kMaxPaddingDays before the present, so a
// commodity dormant for months at a one-minute period adds a few thousand
// bars, not millions. Padding twice gives the same series.

#include <cstdint>
#include <map>

#include "KLineBar.h"
#include "SeriesCalendar.h"

namespace Core {

constexpr int kMaxPaddedSlots = 5000;
constexpr int64_t kMaxPaddingDays = 3660;

// Answers the lowest key whose bar was added or moved, INT64_MAX when none.
int64_t PadBarSeries(std::map<int64_t, KLineBar>& bars, uint32_t period, const SeriesCalendar& calendar);

} // namespace Core
