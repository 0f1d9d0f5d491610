/*
 * Shows the KDJ calculation as three chart lines, numbered 0 to 2 in the order K, D, J. Legends,
 * pens, line kinds and series all follow that order and must stay in step. GetValue finds its
 * series through LineSeries, so both give the same data.
 */
#include "views/providers/KDJProvider.h"

#include "views/indicators/IndicatorConstants.h"

namespace Views::VirtualViews::DataProviders {

namespace {

constexpr LegendItem kLegends[] = {
    {L"K:%.02f", 11},
    {L"D:%.02f", 16},
    {L"J:%.02f", 17},
};

}  // namespace

CKDJProvider::CKDJProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11, 16, 17})
{
    title = FormatTitle(L"KDJ(%.0f,%.0f,%.0f)", parameters.window, parameters.kSmoothing, parameters.dSmoothing);
    lineKinds = {4, 4, 4};
    // The baseline is the missing-value marker here, while the fallback for reads stays 0.0; the
    // two are set separately.
    baseline = Indicators::kMissingValue;
}

double CKDJProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CKDJProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    series = LineOf(line, {&lines.k, &lines.d, &lines.j});
    fallback = 0.0;
    return true;
}

void CKDJProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CKDJProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
