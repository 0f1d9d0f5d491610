/*
 * Cuts the client area into strips of fixed size and gives the chart what is left.
 */
#include "views/chart/ChartWindowLayout.h"

namespace Views {

ChartWindowLayout ChartWindowLayout::For(int w, int h, bool detailPaneShown)
{
    ChartWindowLayout layout;
    for (int i = 0; i < 5; ++i)
        layout.pageButtons[static_cast<size_t>(i)] = RECT{0, i * kButtonHeight, kButtonWidth, (i + 1) * kButtonHeight};
    const int middleWidth = w - kPanelWidth - kButtonWidth;
    layout.toolBar = RECT{kButtonWidth, 0, kButtonWidth + middleWidth, kBarHeight};
    layout.infoPanel = RECT{w - kPanelWidth, 0, w, h};
    // The bottom of the indicator bar: with h = 1000 and the pane shown, a = 400, so the chart
    // ends at 370; hidden, a = h and the pane has no height.
    const int a = h - (detailPaneShown ? static_cast<int>(h * 0.6) : 0);
    layout.chart = RECT{kButtonWidth, kBarHeight, kButtonWidth + middleWidth, a - kBarHeight};
    layout.indicatorBar = RECT{kButtonWidth, a - kBarHeight, kButtonWidth + middleWidth, a};
    layout.detailPane = RECT{kButtonWidth, a, kButtonWidth + middleWidth, h};
    return layout;
}

}  // namespace Views
