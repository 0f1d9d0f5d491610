// The status bar's texts: the composite index with its change, the market's
// volume and turnover (in units of 10 000, "万") and the server clock.
#pragma once

#include <cstdint>
#include <string>

namespace Views::Bars {

// "%.02f        %.02f%%", or "----       %.02f%%" while the index is 0.
std::wstring FormatIndexText(double index, float changePercent);

// "%I64u        %.02f万", or "-----      ----万" while the turnover is 0
// (whatever the volume). A turnover that is not a number counts as none.
std::wstring FormatTurnoverText(uint64_t volume, double turnover);

// The time of day of a server time (seconds of the exchange's wall clock,
// taken as UTC) as "%H:%M:%S".
std::wstring FormatServerClock(int64_t serverSeconds);

}  // namespace Views::Bars
