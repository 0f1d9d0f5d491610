#include "views/providers/CciProvider.h"

#include "views/indicators/IndicatorConstants.h"

namespace Views::VirtualViews::DataProviders {

namespace {

constexpr LegendItem kLegend[] = {{L"CCI:%.03f", 11}};

}  // namespace

CCciProvider::CCciProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11})
{
    title = FormatTitle(L"CCI(%.0f)", parameters.window);
    lineKinds = {4};
    baseline = Indicators::kMissingValue;
}

double CCciProvider::GetValue(int, int index) { return ValueAt(&Values().cci, index, 0.0); }

void CCciProvider::GetLegend(int, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegend, 0, format, colour);
}

HPEN CCciProvider::GetPen(int, int) { return pens.At(0); }

}  // namespace Views::VirtualViews::DataProviders
