/*
 * Shows the RSI calculation as three chart lines, one for each period. The line number picks the
 * legend, pen, line kind and series by position, so these lists must keep one order. Values come
 * from the calculation held in the base class.
 */
#include "views/providers/RsiProvider.h"

namespace Views::VirtualViews::DataProviders {

namespace {

constexpr LegendItem kLegends[] = {
    {L"RSI1:%.03f", 11},
    {L"RSI2:%.03f", 16},
    {L"RSI3:%.03f", 17},
};

}  // namespace

CRsiProvider::CRsiProvider(const Indicators::BarSource& bars) : CIncrementalProvider(bars), pens({11, 16, 17})
{
    // The base class has set up parameters by now, so the title shows the same periods the
    // calculation was given.
    title = FormatTitle(L"RSI(%.0f,%.0f,%.0f)", parameters.period1, parameters.period2, parameters.period3);
    lineKinds = {2, 2, 2};
}

double CRsiProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CRsiProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    series = LineOf(line, {&lines.rsi1, &lines.rsi2, &lines.rsi3});
    fallback = 0.0;
    return true;
}

void CRsiProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CRsiProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
