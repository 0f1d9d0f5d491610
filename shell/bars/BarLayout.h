// The arithmetic that places the controls of the title bar, tool bar and
// status bar on WM_SIZE. Plain data in, plain data out: the bars measure
// their controls, call these and move the controls to the boxes.
//
// "Centred" means (outer - inner) / 2 computed in single precision and
// truncated toward zero, so an odd remainder leaves the extra pixel below
// or to the right.
#pragma once

#include <vector>

namespace Views::Bars {

struct BarSize {
    int cx = 0;
    int cy = 0;
};

struct BarBox {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;

    int Right() const { return x + cx; }
    int Bottom() const { return y + cy; }
    bool operator==(const BarBox&) const = default;
};

int CentredOffset(int outer, int inner);

// ---- title bar
struct TitleBarSizes {
    BarSize logo;
    BarSize productName;
    BarSize version;
    BarSize close;
    BarSize maximise;
    BarSize minimise;
    BarSize separator;
    BarSize toolBarToggle;
    BarSize mall;
    BarSize trade;
    BarSize officialSite;
};

struct TitleBarLayout {
    BarBox logo;
    BarBox productName;
    BarBox version;
    BarBox close;
    BarBox maximise;
    BarBox minimise;
    BarBox separator;
    BarBox toolBarToggle;
    BarBox mall;
    BarBox trade;
    BarBox officialSite;
};

// The product name centred with the version right after it (its bottom 2
// pixels above the name's) and the hidden logo 5 pixels to its left; the
// window buttons from the right edge (8 pixels margin, top 5), then the
// separator, the tool-bar toggle, the mall, trade and official-site
// buttons leftwards, 10 pixels apart.
TitleBarLayout LayoutTitleBar(int cx, int cy, const TitleBarSizes& sizes);

// ---- tool bar
constexpr int kToolBarSloganMargin = 10;

// The buttons and separators left to right from x = 0 without gaps, each
// centred vertically; the boxes come back in the order of `row`.
std::vector<BarBox> LayoutToolBarRow(int cy, const std::vector<BarSize>& row);
// The slogan in the top-right corner, 10 pixels from the right and top.
BarBox PlaceToolBarSlogan(int cx, BarSize slogan);

// ---- status bar
constexpr int kStatusBarGap = 30;

struct StatusBarSizes {
    BarSize indexLabel;
    BarSize index;
    BarSize separator1;
    BarSize turnoverLabel;
    BarSize turnover;
    BarSize separator2;
    BarSize clock;
};

struct StatusBarLayout {
    BarBox indexLabel;
    BarBox index;
    BarBox separator1;
    BarBox turnoverLabel;
    BarBox turnover;
    BarBox separator2;
    BarBox clock;
    BarBox ticker;
};

// The labels from x = 30, 30 pixels apart, centred vertically; the clock
// with its right edge 30 pixels from the right; the ticker fills the gap
// between the second separator and the clock (less 30 pixels) over the
// whole height. A bar too narrow for the ticker gives it no width.
StatusBarLayout LayoutStatusBar(int cx, int cy, const StatusBarSizes& sizes);

}  // namespace Views::Bars
