#include "views/providers/ArBrProvider.h"

#include "views/indicators/IndicatorConstants.h"

namespace Views::VirtualViews::DataProviders {

namespace {

constexpr LegendItem kLegends[] = {
    {L"AR:%.03f", 11},
    {L"BR:%.03f", 16},
};

}  // namespace

CArBrProvider::CArBrProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11, 16})
{
    title = FormatTitle(L"ARBR(%.0f)", parameters.window);
    lineKinds = {4, 4};
    baseline = Indicators::kMissingValue;
}

double CArBrProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    // The result needs no check, being true for every line; an unknown line leaves a null series,
    // which ValueAt answers with the fallback 0.
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CArBrProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    series = LineOf(line, {&lines.ar, &lines.br});
    fallback = 0.0;
    return true;
}

void CArBrProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CArBrProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
