#include "views/providers/BiasProvider.h"

#include "views/indicators/IndicatorConstants.h"

namespace Views::VirtualViews::DataProviders {

namespace {

// Listed by line number, in the order of the pens and of LineSeries; 11, 16 and 17 are the pens'
// numbers too.
constexpr LegendItem kLegends[] = {
    {L"BIAS1:%.03f", 11},
    {L"BIAS2:%.03f", 16},
    {L"BIAS3:%.03f", 17},
};

}  // namespace

CBiasProvider::CBiasProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11, 16, 17})
{
    title = FormatTitle(L"BIAS(%.0f,%.0f,%.0f)", parameters.period1, parameters.period2, parameters.period3);
    lineKinds = {4, 4, 4};
    baseline = Indicators::kMissingValue;
}

double CBiasProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CBiasProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    series = LineOf(line, {&lines.bias1, &lines.bias2, &lines.bias3});
    fallback = Indicators::kMissingValue;
    return true;
}

void CBiasProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CBiasProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
