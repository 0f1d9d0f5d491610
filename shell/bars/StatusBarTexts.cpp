/*
 * Formats the status bar's numbers, replacing values that are missing or not finite with dashes or
 * zero so that no "nan" or "inf" is displayed.
 */
#include "shell/bars/StatusBarTexts.h"

#include <cmath>

#include "windowlayer/WideFormat.h"

namespace Views::Bars {

namespace {

constexpr double kZeroTolerance = 1e-5;
constexpr int64_t kSecondsPerDay = 86400;

bool IsNone(double value)
{
    return !std::isfinite(value) || std::fabs(value) < kZeroTolerance;
}

// A change that cannot be shown as a number shows as none.
double ShownChange(float changePercent)
{
    return std::isfinite(changePercent) ? static_cast<double>(changePercent) : 0.0;
}

}  // namespace

std::wstring FormatIndexText(double index, float changePercent)
{
    if (IsNone(index))
        return ATL::FormatWide(L"----       %.02f%%", ShownChange(changePercent));
    return ATL::FormatWide(L"%.02f        %.02f%%", index, ShownChange(changePercent));
}

std::wstring FormatTurnoverText(uint64_t volume, double turnover)
{
    if (IsNone(turnover))
        return L"-----      ----万";
    // The turnover is printed as given, so the caller must already have scaled it to units of 10
    // 000.
    return ATL::FormatWide(L"%I64u        %.02f万", static_cast<unsigned long long>(volume), turnover);
}

std::wstring FormatServerClock(int64_t serverSeconds)
{
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes
    // 86399, shown as 23:59:59. 90061 becomes 3661, shown as 01:01:01.
    const int64_t secondOfDay = ((serverSeconds % kSecondsPerDay) + kSecondsPerDay) % kSecondsPerDay;
    return ATL::FormatWide(L"%02d:%02d:%02d", static_cast<int>(secondOfDay / 3600),
                           static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
}

}  // namespace Views::Bars
