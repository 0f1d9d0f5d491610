/*
 * Shows the DMI calculation as four chart lines. A line number is a position shared by the
 * legends, pens, line kinds and series lists, so adding or moving a line means changing them all
 * alike. Reads see what the last Calculate or Recalculate left in the base class.
 */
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
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CDmiProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    series = LineOf(line, {&lines.pdi, &lines.mdi, &lines.adx, &lines.adxr});
    fallback = 0.0;
    return true;
}

void CDmiProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

// The bar index plays no part: a line keeps one pen, and a number outside 0 to 3 gets null.
HPEN CDmiProvider::GetPen(int line, int) { return pens.At(line); }

}  // namespace Views::VirtualViews::DataProviders
