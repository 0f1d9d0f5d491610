/*
 * Serves the single CCI series whatever line is asked for. LineSeries hands it to GetValue and to
 * the base's block copy alike.
 */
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

double CCciProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CCciProvider::LineSeries(int, const Series*& series, double& fallback)
{
    // The series is never null here, so the fallback 0 serves only indexes outside it.
    series = &Values().cci;
    fallback = 0.0;
    return true;
}

void CCciProvider::GetLegend(int, std::wstring& format, COLORREF& colour)
{
    // Passes 0, not the caller's line, since the table has one entry and any other number would
    // clear the format.
    LookUpLegend(kLegend, 0, format, colour);
}

HPEN CCciProvider::GetPen(int, int) { return pens.At(0); }

}  // namespace Views::VirtualViews::DataProviders
