#include "views/providers/DmiProvider.h"

namespace Views::VirtualViews::DataProviders {

namespace {

constexpr LegendItem kLegends[] = {
    {L"PDI:%.02f", 11},
    {L"MDI:%.02f", 16},
    {L"ADX:%.02f", 17},
    {L"ADXR:%.02f", 15},
};

}  // namespace

CDmiProvider::CDmiProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11, 16, 17, 15})
{
    title = FormatTitle(L"DMI(%.0f,%.0f)", parameters.window, parameters.smoothing);
    lineKinds = {4, 4, 4, 4};
    baseline = 0.0;
}

double CDmiProvider::GetValue(int line, int index)
{
    const Lines& lines = Values();
    return ValueAt(LineOf(line, {&lines.pdi, &lines.mdi, &lines.adx, &lines.adxr}), index, 0.0);
}

void CDmiProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CDmiProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
