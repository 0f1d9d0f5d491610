#include "views/providers/CrProvider.h"

#include "views/indicators/IndicatorConstants.h"

namespace Views::VirtualViews::DataProviders {

namespace {

constexpr LegendItem kLegends[] = {
    {L"CR:%.02f", 11},
    {L"MA1:%.02f", 16},
    {L"MA2:%.02f", 17},
    {L"MA3:%.02f", 18},
    {L"MA4:%.02f", 19},
};

}  // namespace

CCrProvider::CCrProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11, 16, 17, 18, 19})
{
    title = FormatTitle(L"CR(%.0f)", parameters.window);
    lineKinds = {4, 4, 4, 4, 4};
    baseline = Indicators::kMissingValue;
}

double CCrProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CCrProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    series = LineOf(line, {&lines.cr, &lines.ma1, &lines.ma2, &lines.ma3, &lines.ma4});
    fallback = 0.0;
    return true;
}

void CCrProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CCrProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
