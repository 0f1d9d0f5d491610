/*
 * Turns the averages' values at one bar into legend strings that the caller owns.
 */
#include "views/kline/MovingAverageLegends.h"

#include <algorithm>
#include <cwchar>

namespace Views {

bool FillMovingAverageLegends(const MovingAverages& averages, int bar, int barCount, std::span<std::wstring> legends)
{
    if (bar < 0 || bar >= barCount)
        return false;
    // The shorter list sets the count: legends beyond the last average keep their old text.
    const size_t count = std::min(legends.size(), averages.Count());
    for (size_t i = 0; i < count; ++i) {
        wchar_t text[64];
        std::swprintf(text, 64, L"MA%d: %.03f", averages.Window(i), static_cast<double>(averages.At(i, bar)));
        legends[i] = text;
    }
    return true;
}

}  // namespace Views
