// The chart window's parts around the pages, doing nothing: for tests and
// benchmarks that drive the pages alone. A test that records some of the
// calls overrides those.
#pragma once

#include <string>

#include "views/chart/ChartWindowParts.h"

namespace ChartTesting {

class QuietParts : public Views::ChartWindowParts {
public:
    void SelectPageButton(int) override {}
    void LayoutParts() override {}
    void InvalidateWindow() override {}
    void FocusChart() override {}
    void ClearIndicatorHighlights() override {}
    void SetPeriodButtonText(const std::wstring&) override {}
    void ShowTickList() override {}
    void ShowPriceTable() override {}
    void InfoSetCode(const std::wstring&, const std::wstring&, double) override {}
    void InfoUpdateAll() override {}
    void InfoUpdateTrades() override {}
    void InfoUpdateBook() override {}
    void DetailTicksChanged() override {}
    void DetailPriceTableChanged() override {}
    void ForwardQuoteToQuickDialogs() override {}
};

}  // namespace ChartTesting
