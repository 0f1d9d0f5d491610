// Texts of the chart's time axis: bar labels and period names.
#pragma once

#include <cstdint>
#include <string>

namespace Views::ChartTexts {

// The label of a bar closing at `barTime` (server seconds, read as UTC):
// "YYYY/MM/DD" for daily and longer periods; "HH:MM" for a shorter period
// on the current day (`now`, also read as UTC), otherwise "YYYY/MM/DD HH:MM".
std::wstring BarLabel(int64_t barTime, int64_t periodSeconds, int64_t now);
// "N分钟" below an hour, "N小时" below a day, "N日" otherwise.
std::wstring PeriodText(int64_t periodSeconds);

}  // namespace Views::ChartTexts
