// The legend texts of a K-line page view's moving averages at one bar.
#pragma once

#include <span>
#include <string>

#include "views/kline/MovingAverages.h"

namespace Views {

// Writes "MA<window>: <value>" for each average into the legends, in order,
// with the averages of the bar; a bar outside 0 .. barCount - 1 answers false
// and leaves the legends as they were.
bool FillMovingAverageLegends(const MovingAverages& averages, int bar, int barCount, std::span<std::wstring> legends);

}  // namespace Views
