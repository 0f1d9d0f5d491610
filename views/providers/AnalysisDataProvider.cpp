/*
 * Holds what the indicator providers share: reading the bars, remembering where they changed, and
 * serving line values in blocks. GetValues asks LineSeries for a line's series and fallback and
 * copies both at once; where a provider declines, it calls GetValue for each index instead. Both
 * ways of reading the bars go through the same reader, so each read becomes the one that the next
 * is compared with.
 */
#include "views/providers/AnalysisDataProvider.h"

#include <algorithm>
#include <climits>

#include "views/providers/IndicatorPens.h"

namespace Views::VirtualViews::DataProviders {

CAnalysisDataProvider::CAnalysisDataProvider(const Indicators::BarSource& bars) : bars(bars) {}

void CAnalysisDataProvider::Recalculate() { Calculate(); }

int CAnalysisDataProvider::GetCount(int) { return bars.BarCount(); }

int CAnalysisDataProvider::GetValues(int line, int start, int count, std::vector<double>& out)
{
    const Series* series = nullptr;
    double fallback = 0.0;
    if (!LineSeries(line, series, fallback)) {
        return GetValuesOneByOne(line, start, count, out);
    }
    // Nothing is appended, and the count goes back as it came, just as the one-by-one form does.
    if (count <= 0) {
        return count;
    }
    // The indexes start .. start + count - 1, as long long so that none
    // wraps: those before the series and after it get the fallback, those
    // inside it are copied.
    const long long first = start;
    const long long end = first + count;
    const long long size = series == nullptr ? 0 : static_cast<long long>(series->size());
    // With start -2, count 6 and size 3: end is 4, before 2, inside 3 and after 1.
    const long long before = std::max(0LL, std::min(end, 0LL) - first);
    const long long insideFirst = std::max(first, 0LL);
    // A range wholly outside the series makes the difference negative; the clamp to 0 leaves the
    // whole count to the fallback.
    const long long inside = std::max(0LL, std::min(end, size) - insideFirst);
    const long long after = count - before - inside;
    out.reserve(out.size() + static_cast<std::size_t>(count));
    out.insert(out.end(), static_cast<std::size_t>(before), fallback);
    // A null series has size 0, so inside is 0 and the pointer stays unread.
    if (inside > 0) {
        out.insert(out.end(), series->begin() + insideFirst, series->begin() + insideFirst + inside);
    }
    out.insert(out.end(), static_cast<std::size_t>(after), fallback);
    return count;
}

int CAnalysisDataProvider::GetValuesOneByOne(int line, int start, int count, std::vector<double>& out)
{
    for (int i = 0; i < count; ++i) {
        // Past the last int every index is out of range anyway.
        const long long index = static_cast<long long>(start) + i;
        out.push_back(GetValue(line, index > INT_MAX ? -1 : static_cast<int>(index)));
    }
    return count;
}

bool CAnalysisDataProvider::LineSeries(int, const Series*&, double&) { return false; }

// A stock object belongs to the system, so nobody has to delete it; this one fills nothing.
HBRUSH CAnalysisDataProvider::GetBrush(int, int) { return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)); }

std::span<const Indicators::PriceBar> CAnalysisDataProvider::ReadBars()
{
    std::size_t firstChanged = 0;
    const auto read = bars.Read(reader, firstChanged);
    // The reported change is dropped here: a caller of this form recalculates from the first bar.
    firstChangedBar_ = 0;
    return read;
}

std::span<const Indicators::PriceBar> CAnalysisDataProvider::ReadChangedBars(std::size_t& firstChanged)
{
    const auto read = bars.Read(reader, firstChanged);
    firstChangedBar_ = firstChanged;
    return read;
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
    // An unknown line empties the format but leaves the caller's colour as it was.
    if (line < 0 || static_cast<std::size_t>(line) >= legends.size()) {
        format.clear();
        return;
    }
    const LegendItem& item = legends[static_cast<std::size_t>(line)];
    format = item.format;
    colour = ColorTableColour(item.colourEntry);
}

}  // namespace Views::VirtualViews::DataProviders
