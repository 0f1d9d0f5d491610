#pragma once

#include <windows.h>

#include <cstddef>
#include <cwchar>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "views/indicators/BarSource.h"
#include "views/indicators/PriceBar.h"

namespace Views::VirtualViews::DataProviders {

// The legend of one line: a format for its value and a colour-table entry.
struct LegendItem {
    const wchar_t* format;
    int colourEntry;
};

// Turns the K-line bars into the lines of one technical indicator, one value
// per bar and line, oldest bar first, and tells the indicator view how to
// draw them. The router owns a provider and deletes it through this base.
class CAnalysisDataProvider {
public:
    CAnalysisDataProvider(const CAnalysisDataProvider&) = delete;
    CAnalysisDataProvider& operator=(const CAnalysisDataProvider&) = delete;
    virtual ~CAnalysisDataProvider() = default;

    // Rebuilds every line from the whole bar series.
    virtual void Calculate() = 0;
    // After an update of the bars. This base rebuilds everything; a
    // provider may start at the first bar that changed.
    virtual void Recalculate();
    // The number of bars in the series now, whatever the line.
    virtual int GetCount(int line);
    virtual double GetValue(int line, int index) = 0;
    // Appends GetValue(line, start + i) for i = 0 .. count - 1; answers count.
    virtual int GetValues(int line, int start, int count, std::vector<double>& out);
    // A line the provider does not have gets an empty format.
    virtual void GetLegend(int line, std::wstring& format, COLORREF& colour) = 0;
    // A line the provider does not have gets no pen.
    virtual HPEN GetPen(int line, int index) = 0;
    virtual HBRUSH GetBrush(int line, int index);
    // GetValues value by value through GetValue: the plain form, which the
    // copying one must equal.
    int GetValuesOneByOne(int line, int start, int count, std::vector<double>& out);
    // The first bar whose values the last calculation may have changed
    // (the values of the bars before it are those of the calculation
    // before); 0 after a whole calculation or before any.
    virtual std::size_t FirstChangedBar() const { return firstChangedBar_; }

    // One line kind per line (2 polyline, 1 stick, 4 polyline broken at the
    // baseline); the number of lines is its size.
    std::vector<int> lineKinds;
    std::wstring title;
    // The view centres the scale on zero and stands sticks on the zero line.
    bool symmetric = false;
    // A value that stands for "no value" in lines of kind 4.
    double baseline = 0.0;

protected:
    // The source must outlive the provider.
    explicit CAnalysisDataProvider(const Indicators::BarSource& bars);

    // The bars as they stand now, oldest first; valid until the next call.
    std::span<const Indicators::PriceBar> ReadBars();
    // The same, and in `firstChanged` the first bar that differs from the
    // previous read (the number of bars when none does).
    std::span<const Indicators::PriceBar> ReadChangedBars(std::size_t& firstChanged);

    using Series = std::vector<double>;
    // What GetValue answers for a line: the value at an index of `series`
    // (null: none) and `fallback` outside it. A provider that answers this
    // way says so with true, and GetValues then copies the series at once.
    virtual bool LineSeries(int line, const Series*& series, double& fallback);
    // The series of the line, or null for a line the provider does not have.
    static const Series* LineOf(int line, std::initializer_list<const Series*> lines);
    static double ValueAt(const Series* series, int index, double fallback);
    static void LookUpLegend(std::span<const LegendItem> legends, int line, std::wstring& format,
                             COLORREF& colour);
    // The parameters are doubles, printed with "%.0f" by the format.
    template <class... Parameters>
    static std::wstring FormatTitle(const wchar_t* format, Parameters... parameters)
    {
        wchar_t text[64] = {};
        const int length = std::swprintf(text, sizeof text / sizeof text[0], format, parameters...);
        return length < 0 ? std::wstring() : std::wstring(text);
    }

private:
    const Indicators::BarSource& bars;
    // What the provider read last, so that a recalculation finds the bars
    // that changed (and, from a source that shares none, the copy itself).
    Indicators::BarReader reader;
    std::size_t firstChangedBar_ = 0;
};

}  // namespace Views::VirtualViews::DataProviders
