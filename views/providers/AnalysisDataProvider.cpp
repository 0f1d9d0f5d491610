#include "views/providers/AnalysisDataProvider.h"

#include <climits>

#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

CAnalysisDataProvider::CAnalysisDataProvider(const Indicators::BarSource& bars) : bars(bars) {}

void CAnalysisDataProvider::Recalculate() { Calculate(); }

int CAnalysisDataProvider::GetCount(int) { return bars.BarCount(); }

int CAnalysisDataProvider::GetValues(int line, int start, int count, std::vector<double>& out)
{
    for (int i = 0; i < count; ++i) {
        // Past the last int every index is out of range anyway.
        const long long index = static_cast<long long>(start) + i;
        out.push_back(GetValue(line, index > INT_MAX ? -1 : static_cast<int>(index)));
    }
    return count;
}

HBRUSH CAnalysisDataProvider::GetBrush(int, int) { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }

std::span<const Indicators::PriceBar> CAnalysisDataProvider::ReadBars()
{
    bars.CopyBars(barBuffer);
    return barBuffer;
}

std::span<const Indicators::PriceBar> CAnalysisDataProvider::ReadChangedBars(std::size_t& firstChanged)
{
    firstChanged = bars.RefreshBars(barBuffer);
    return barBuffer;
}

auto CAnalysisDataProvider::LineOf(int line, std::initializer_list<const Series*> lines) -> const Series*
{
    if (line < 0 || static_cast<std::size_t>(line) >= lines.size()) {
        return nullptr;
    }
    return lines.begin()[line];
}

double CAnalysisDataProvider::ValueAt(const Series* series, int index, double fallback)
{
    if (series == nullptr || index < 0 || static_cast<std::size_t>(index) >= series->size()) {
        return fallback;
    }
    return (*series)[static_cast<std::size_t>(index)];
}

void CAnalysisDataProvider::LookUpLegend(std::span<const LegendItem> legends, int line, std::wstring& format,
                                         COLORREF& colour)
{
    if (line < 0 || static_cast<std::size_t>(line) >= legends.size()) {
        format.clear();
        return;
    }
    const LegendItem& item = legends[static_cast<std::size_t>(line)];
    format = item.format;
    colour = ColorTableColour(item.colourEntry);
}

}  // namespace Views::VirtualViews::DataProviders
