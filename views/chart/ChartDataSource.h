// Views::ChartDataSource: the questions the chart container asks the chart
// window about the series shown (the answers depend on the page).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/KLineBar.h"

namespace Views {

class ChartDataSource {
public:
    virtual ~ChartDataSource() = default;
    // Pixels per bar slot for the page shown.
    virtual float GetBarWidth() = 0;
    // Bars of the series shown: 240 minute slots on the time-share page,
    // the bar count on the K-line page, 0 otherwise.
    virtual int GetTotalBars() = 0;
    // The bar at that position of the series, counted from 0.
    virtual bool GetBar(int index, Core::KLineBar& bar) = 0;
    // Appends one time-axis label per bar; returns the count appended.
    virtual int FillBarLabels(std::vector<std::wstring>& labels) = 0;
    // Brings the labels an earlier fill or refresh left in the list up to
    // date with the series; returns the count written. By default every
    // label is written afresh.
    virtual int RefreshBarLabels(std::vector<std::wstring>& labels)
    {
        labels.clear();
        return FillBarLabels(labels);
    }
    // False when the page has no period.
    virtual bool GetPeriodText(std::wstring& text, uint64_t& periodSeconds) = 0;
    // A double click in the first view: time-share becomes K-line, every
    // other page time-share.
    virtual void SwitchToOtherChart() = 0;
    // The bar whose values the legends show for the pointer at x, given the
    // container's bar under it: that bar, unless the page draws its
    // indicator lines in slots of its own.
    virtual int LegendBarAt(int /*x*/, int containerBar) { return containerBar; }
    // The bar the legends show while the crosshair is off: the newest.
    virtual int NewestLegendBar(int totalBars) { return totalBars - 1; }
};

}  // namespace Views
