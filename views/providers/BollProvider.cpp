#include "views/providers/BollProvider.h"

#include "views/indicators/IndicatorConstants.h"

namespace Views::VirtualViews::DataProviders {

namespace {

constexpr LegendItem kLegends[] = {
    {L"BOLL:%.02f", 11},
    {L"UPPER:%.02f", 16},
    {L"LOWER:%.02f", 17},
};

}  // namespace

CBollProvider::CBollProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11, 16, 17})
{
    // Both parameters print without decimals, so a fractional width would show rounded.
    title = FormatTitle(L"BOLL(%.0f,%.0f)", parameters.window, parameters.width);
    lineKinds = {4, 4, 4};
    baseline = Indicators::kMissingValue;
}

double CBollProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CBollProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    // This order gives the lines their numbers; kLegends and the pens have to follow it.
    series = LineOf(line, {&lines.boll, &lines.upper, &lines.lower});
    fallback = Indicators::kMissingValue;
    return true;
}

void CBollProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CBollProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
