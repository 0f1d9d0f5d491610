/*
 * Turns bar times and period lengths into the short texts of the time axis, by integer arithmetic
 * on seconds.
 */
#include "views/chart/ChartTexts.h"

#include <cwchar>

#include "core/CivilCalendar.h"

namespace Views::ChartTexts {

std::wstring BarLabel(int64_t barTime, int64_t periodSeconds, int64_t now)
{
    const int64_t day = Core::DayNumber(barTime);
    const Core::CivilDate date = Core::CivilDateOfDay(day);
    // 3661 seconds into the day give hour 1 and minute 61 / 60 = 1; the odd second is dropped.
    const int64_t secondOfDay = barTime - day * Core::kSecondsPerDay;
    const int hour = static_cast<int>(secondOfDay / 3600);
    const int minute = static_cast<int>(secondOfDay % 3600 / 60);
    wchar_t text[96];
    if (periodSeconds >= 86400)
        std::swprintf(text, 96, L"%4lld/%02d/%02d", static_cast<long long>(date.year), date.month, date.day);
    else if (day == Core::DayNumber(now))
        std::swprintf(text, 96, L"%02d:%02d", hour, minute);
    else
        std::swprintf(text, 96, L"%4lld/%02d/%02d %02d:%02d", static_cast<long long>(date.year), date.month, date.day,
                      hour, minute);
    return text;
}

std::wstring PeriodText(int64_t periodSeconds)
{
    // Each division drops the remainder, so 5400 seconds read as 1 hour; 3600 and 86400 already
    // belong to the larger unit.
    if (periodSeconds < 3600)
        return std::to_wstring(periodSeconds / 60) + L"分钟";
    if (periodSeconds < 86400)
        return std::to_wstring(periodSeconds / 3600) + L"小时";
    return std::to_wstring(periodSeconds / 86400) + L"日";
}

}  // namespace Views::ChartTexts
