// Where the chart window's parts go for a client size: page buttons down the
// left edge, tool bar on top, information panel on the right, the chart with
// its indicator bar below, and the detail pane in the lower 60 % when shown.
#pragma once

#include <windows.h>

#include <array>

namespace Views {

struct ChartWindowLayout {
    static constexpr int kButtonWidth = 40;
    static constexpr int kButtonHeight = 120;
    static constexpr int kPanelWidth = 275;
    static constexpr int kBarHeight = 30;

    std::array<RECT, 5> pageButtons{};
    RECT toolBar{};
    RECT infoPanel{};
    RECT chart{};
    RECT indicatorBar{};
    RECT detailPane{};

    static ChartWindowLayout For(int width, int height, bool detailPaneShown);
};

}  // namespace Views
