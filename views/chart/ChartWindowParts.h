// Views::ChartWindowParts: what the chart window's page logic asks of the
// window around it: its buttons, its child panels (each call does nothing
// while the panel does not exist) and repainting. The window implements it;
// tests record the calls.
#pragma once

#include <string>

namespace Views {

class ChartWindowParts {
public:
    virtual ~ChartWindowParts() = default;

    // Shows the page's button as selected, the others as normal.
    virtual void SelectPageButton(int page) = 0;
    // The detail pane's share of the height changed: lay out again.
    virtual void LayoutParts() = 0;
    virtual void InvalidateWindow() = 0;
    virtual void FocusChart() = 0;

    virtual void ClearIndicatorHighlights() = 0;
    // The indicator bar's button of that id drawn highlighted or not.
    virtual void SetIndicatorHighlight(int /*buttonId*/, bool /*highlighted*/) {}
    virtual void SetPeriodButtonText(const std::wstring& text) = 0;
    virtual void ShowTickList() = 0;
    // The detail pane shows the price-volume table; the caller asks the
    // server for it.
    virtual void ShowPriceTable() = 0;

    // The information panel.
    virtual void InfoSetCode(const std::wstring& code, const std::wstring& name, double previousClose) = 0;
    virtual void InfoUpdateAll() = 0;
    virtual void InfoUpdateTrades() = 0;
    virtual void InfoUpdateBook() = 0;
    // The detail pane.
    virtual void DetailTicksChanged() = 0;
    virtual void DetailPriceTableChanged() = 0;
    // The model's price table was replaced by the server's answer.
    virtual void DetailPriceTableReplaced() { DetailPriceTableChanged(); }
    // The price-volume table is what the pane shows (when the pane is shown).
    virtual bool DetailShowsPriceTable() const { return false; }
    // Another commodity or trading day: the tick list shows the newest page of
    // the model's ticks, with its caption and scroll range.
    virtual void DetailStartAfresh() {}
    // The price-volume table is emptied until the model's table is replaced.
    virtual void DetailAwaitPriceTable() {}
    // The quick buy, then the quick sell dialog, while they run.
    virtual void ForwardQuoteToQuickDialogs() = 0;
};

}  // namespace Views
