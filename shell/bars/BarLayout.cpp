/*
 * Places most controls relative to one already placed, so chains of boxes run inwards from an edge
 * or outwards from the centre, and the order of the assignments matters. The helpers differ in
 * whether x is the left or the right edge and whether y is given or centred. A control measured as
 * 0 by 0 takes no room, but the gaps around it remain.
 */
#include "shell/bars/BarLayout.h"

#include <algorithm>

namespace Views::Bars {

namespace {

constexpr int kTitleButtonTop = 5;
constexpr int kTitleRightMargin = 8;
constexpr int kTitleGap = 10;
constexpr int kLogoGap = 5;
constexpr int kVersionRaise = 2;

BarBox CentredAt(int x, int cy, BarSize size)
{
    return BarBox{x, CentredOffset(cy, size.cy), size.cx, size.cy};
}

BarBox EndingAt(int right, int y, BarSize size)
{
    return BarBox{right - size.cx, y, size.cx, size.cy};
}

BarBox CentredEndingAt(int right, int cy, BarSize size)
{
    return EndingAt(right, CentredOffset(cy, size.cy), size);
}

}  // namespace

int CentredOffset(int outer, int inner)
{
    // A control taller than its bar gets a negative offset: 30 less 35 is -5, halved to -2.5 and
    // truncated to -2.
    return static_cast<int>(static_cast<float>(outer - inner) / 2.0f);
}

TitleBarLayout LayoutTitleBar(int cx, int cy, const TitleBarSizes& sizes)
{
    TitleBarLayout layout;
    layout.productName = CentredAt(CentredOffset(cx, sizes.productName.cx), cy, sizes.productName);
    // For a name 20 high in a bar of 30, the name spans 5 to 25; a version 12 high then starts at
    // 11 and ends at 23.
    layout.version = BarBox{layout.productName.Right(),
                            layout.productName.Bottom() - kVersionRaise - sizes.version.cy, sizes.version.cx,
                            sizes.version.cy};
    layout.logo = CentredEndingAt(layout.productName.x - kLogoGap, cy, sizes.logo);

    // The window buttons touch each other: with cx 1000 and widths of 33 their left edges are 959,
    // 926 and 893.
    layout.close = EndingAt(cx - kTitleRightMargin, kTitleButtonTop, sizes.close);
    layout.maximise = EndingAt(layout.close.x, kTitleButtonTop, sizes.maximise);
    layout.minimise = EndingAt(layout.maximise.x, kTitleButtonTop, sizes.minimise);
    // Placed by its left edge, unlike its neighbours: with minimise at 893 it starts at 883, and
    // the toggle ends at 873.
    layout.separator = CentredAt(layout.minimise.x - kTitleGap, cy, sizes.separator);
    layout.toolBarToggle = EndingAt(layout.separator.x - kTitleGap, kTitleButtonTop, sizes.toolBarToggle);
    layout.mall = CentredEndingAt(layout.toolBarToggle.x - kTitleGap, cy, sizes.mall);
    layout.trade = CentredEndingAt(layout.mall.x - kTitleGap, cy, sizes.trade);
    layout.officialSite = CentredEndingAt(layout.trade.x - kTitleGap, cy, sizes.officialSite);
    return layout;
}

std::vector<BarBox> LayoutToolBarRow(int cy, const std::vector<BarSize>& row)
{
    std::vector<BarBox> boxes;
    boxes.reserve(row.size());
    int x = 0;
    for (const BarSize& size : row) {
        boxes.push_back(CentredAt(x, cy, size));
        x += size.cx;
    }
    return boxes;
}

BarBox PlaceToolBarSlogan(int cx, BarSize slogan)
{
    return EndingAt(cx - kToolBarSloganMargin, kToolBarSloganMargin, slogan);
}

StatusBarLayout LayoutStatusBar(int cx, int cy, const StatusBarSizes& sizes)
{
    StatusBarLayout layout;
    layout.indexLabel = CentredAt(kStatusBarGap, cy, sizes.indexLabel);
    layout.index = CentredAt(layout.indexLabel.Right() + kStatusBarGap, cy, sizes.index);
    layout.separator1 = CentredAt(layout.index.Right() + kStatusBarGap, cy, sizes.separator1);
    layout.turnoverLabel = CentredAt(layout.separator1.Right() + kStatusBarGap, cy, sizes.turnoverLabel);
    layout.turnover = CentredAt(layout.turnoverLabel.Right() + kStatusBarGap, cy, sizes.turnover);
    layout.separator2 = CentredAt(layout.turnover.Right() + kStatusBarGap, cy, sizes.separator2);
    layout.clock = CentredEndingAt(cx - kStatusBarGap, cy, sizes.clock);
    const int tickerLeft = layout.separator2.Right();
    const int tickerRight = layout.clock.x - kStatusBarGap;
    // With the separator ending at 600 and the clock at 900 the ticker is 270 wide. With the clock
    // at 620 the difference is -10, which becomes 0.
    layout.ticker = BarBox{tickerLeft, 0, std::max(0, tickerRight - tickerLeft), std::max(0, cy)};
    return layout;
}

}  // namespace Views::Bars
