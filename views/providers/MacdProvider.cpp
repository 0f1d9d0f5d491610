/*
 * Shows the MACD calculation as two lines and a set of sticks. Legends, line kinds and series go
 * by line number, but the pens have an order of their own, because the sticks need two. GetPen
 * translates between the two orders and reads the bar's value to choose a stick's pen.
 */
#include "views/providers/MacdProvider.h"

namespace Views::VirtualViews::DataProviders {

namespace {

enum Line { kDif, kDea, kMacd };
// Positions in the constructor's pen list {5, 15, 11, 16}; reorder both together.
enum Pen { kRisingBarPen, kFallingBarPen, kDifPen, kDeaPen };

constexpr LegendItem kLegends[] = {
    {L"DIF:%.02f", 11},
    {L"DEA:%.02f", 16},
    {L"MACD:%.02f", 17},
};

}  // namespace

CMacdProvider::CMacdProvider(const Indicators::BarSource& bars)
    : CIncrementalProvider(bars), pens({5, 15, 11, 16})
{
    title = FormatTitle(L"MACD(%.0f,%.0f,%.0f)", parameters.shortPeriod, parameters.longPeriod,
                        parameters.signalPeriod);
    lineKinds = {2, 2, 1};
    symmetric = true;
}

double CMacdProvider::GetValue(int line, int index)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    LineSeries(line, series, fallback);
    return ValueAt(series, index, fallback);
}

bool CMacdProvider::LineSeries(int line, const Series*& series, double& fallback)
{
    const Lines& lines = Values();
    series = LineOf(line, {&lines.dif, &lines.dea, &lines.macd});
    fallback = 0.0;
    return true;
}

void CMacdProvider::GetLegend(int line, std::wstring& format, COLORREF& colour)
{
    LookUpLegend(kLegends, line, format, colour);
}

HPEN CMacdProvider::GetPen(int line, int index)
{
    switch (line) {
    case kDif:
        return pens.At(kDifPen);
    case kDea:
        return pens.At(kDeaPen);
    case kMacd:
        // Zero counts as rising: -0.01 takes pen 1, from colour entry 15, while 0 takes pen 0,
        // from entry 5.
        return pens.At(GetValue(kMacd, index) < 0 ? kFallingBarPen : kRisingBarPen);
    default:
        return nullptr;
    }
}

}  // namespace Views::VirtualViews::DataProviders
