/*
 * Lets a test drive chart container code and then read back what the container asked for. A test
 * first sets public fields such as the bar count, bar width or return flags, then triggers the
 * container, then compares the vectors and counters filled by the overrides. The three types share
 * no state. Their records pile up in call order; the surface can be cleared between steps, while
 * the source and the view keep counting for their whole life.
 */
#pragma once
// Fakes around the chart container's logic: a surface that writes down what
// was invalidated and where the crosshair was drawn, a data source with a
// settable series, and a view band that records the container's calls.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "views/chart/CChartVirtualView.h"
#include "views/chart/ChartDataSource.h"
#include "views/chart/ChartSurface.h"

namespace ChartTesting {

class RecordingSurface : public Views::ChartSurface {
public:
    // Copies the rectangle, so the record stays valid after the caller's RECT is gone; a null
    // pointer is kept as nullopt.
    void Invalidate(const RECT* rect) override { invalidated.push_back(rect ? std::optional<RECT>(*rect) : std::nullopt); }
    void XorCrosshair(POINT point) override { crosshairs.push_back(point); }

    bool WholeInvalidated() const
    {
        for (const auto& rect : invalidated)
            if (!rect)
                return true;
        return false;
    }
    void Clear()
    {
        invalidated.clear();
        crosshairs.clear();
    }

    std::vector<std::optional<RECT>> invalidated;  // nullopt: the whole window
    std::vector<POINT> crosshairs;
};

class SeriesSource : public Views::ChartDataSource {
public:
    float GetBarWidth() override { return barWidth; }
    int GetTotalBars() override { return totalBars; }
    // With totalBars at 3, indexes 0 to 2 succeed and carry their index as the time; -1 and 3
    // return false and leave bar as it was.
    bool GetBar(int index, Core::KLineBar& bar) override
    {
        if (index < 0 || index >= totalBars)
            return false;
        bar = Core::KLineBar{};
        bar.time = index;
        return true;
    }
    int FillBarLabels(std::vector<std::wstring>& labels) override
    {
        for (int i = 0; i < totalBars; ++i)
            labels.push_back(L"b" + std::to_wstring(i));
        return totalBars;
    }
    bool GetPeriodText(std::wstring& text, uint64_t& seconds) override
    {
        text = L"1日";
        seconds = 86400;
        return true;
    }
    void SwitchToOtherChart() override { ++switches; }

    float barWidth = 11.0f;
    int totalBars = 0;
    int switches = 0;
};

class BandView : public Views::VirtualViews::CChartVirtualView {
public:
    explicit BandView(int wantedHeight = 0) : wantedHeight_(wantedHeight) {}

    void OnAttach() override { ++attaches; }
    void Draw(HDC, const RECT&) override {}
    void Layout() override { ++layouts; }
    // Any negative wanted height takes half, rounded down: 301 becomes 150. Zero or more replaces
    // the height offered, and the width is left alone.
    void AdjustHeight(SIZE& size) override { size.cy = wantedHeight_ < 0 ? size.cy / 2 : wantedHeight_; }
    void GetYLabelRect(RECT& label, POINT point) override { label = RECT{rect.right - 60, point.y - 10, rect.right, point.y + 10}; }
    bool UpdateLegend(int bar) override
    {
        legendBars.push_back(bar);
        return legendChanges;
    }
    void Scroll(int delta) override { scrolls.push_back(delta); }
    void RefreshData() override { ++refreshes; }
    bool DrawsSeries() const override { return drawsSeries; }
    bool OnKey(UINT key) override
    {
        keys.push_back(key);
        return consumesKeys;
    }

    int attaches = 0;
    int layouts = 0;
    int refreshes = 0;
    bool legendChanges = false;
    bool consumesKeys = false;
    bool drawsSeries = true;
    std::vector<int> legendBars;
    std::vector<int> scrolls;
    std::vector<UINT> keys;

private:
    int wantedHeight_;  // -1: half of the free height
};

}  // namespace ChartTesting
