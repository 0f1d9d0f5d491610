// Where the bars put their controls: the arithmetic on its own, with the
// sizes of the real skin images and text statics.
#include <gtest/gtest.h>

#include <vector>

#include "shell/bars/BarLayout.h"

namespace {

using Views::Bars::BarBox;
using Views::Bars::BarSize;

// Checks the layout arithmetic of the bars without creating a window. Each test hands a bar's
// width and height and the sizes of its controls to a layout function and compares the boxes that
// come back, given as x, y, width and height. The sizes come from small helper functions, so the
// expected positions can be worked out by hand from them. Changing a gap or a margin in the layout
// shifts every control placed after it, and the expected numbers with it.
struct CentreCase {
    int outer;
    int inner;
    int expected;
};

TEST(BarLayoutTest, CentringTruncatesTowardZero)
{
    // An inner size larger than the outer gives a negative offset: (101 - 170) / 2 is -34.5 and
    // becomes -34, where rounding down would give -35.
    const CentreCase cases[] = {
        {30, 20, 5}, {30, 15, 7}, {31, 20, 5}, {70, 40, 15}, {101, 170, -34}, {100, 170, -35}, {0, 0, 0},
    };
    for (const CentreCase& c : cases)
        EXPECT_EQ(Views::Bars::CentredOffset(c.outer, c.inner), c.expected) << c.outer << " " << c.inner;
}

Views::Bars::TitleBarSizes RealTitleSizes()
{
    Views::Bars::TitleBarSizes sizes;
    sizes.logo = {20, 20};
    sizes.productName = {170, 20};
    sizes.version = {137, 13};
    sizes.close = sizes.maximise = sizes.minimise = sizes.toolBarToggle = {33, 21};
    sizes.separator = {1, 15};
    sizes.mall = sizes.trade = sizes.officialSite = {70, 20};
    return sizes;
}

TEST(BarLayoutTest, TitleBarCentresTheNameAndLinesTheButtonsUpFromTheRight)
{
    // The name is centred first: (1000 - 170) / 2 = 415. The version starts at its right edge,
    // 585, and the logo ends 5 before it. From the right, close starts at 1000 - 8 - 33 = 959, and
    // maximise and minimise touch it without gaps. The separator's left edge is 10 left of
    // minimise, and from there each control ends 10 before the next. The 21 high buttons sit at 5,
    // where centring them on their own would give 4.
    const Views::Bars::TitleBarLayout layout = Views::Bars::LayoutTitleBar(1000, 30, RealTitleSizes());
    EXPECT_EQ(layout.productName, (BarBox{415, 5, 170, 20}));
    EXPECT_EQ(layout.version, (BarBox{585, 10, 137, 13}));  // bottom 2 above the name's
    EXPECT_EQ(layout.logo, (BarBox{390, 5, 20, 20}));
    EXPECT_EQ(layout.close, (BarBox{959, 5, 33, 21}));
    EXPECT_EQ(layout.maximise, (BarBox{926, 5, 33, 21}));
    EXPECT_EQ(layout.minimise, (BarBox{893, 5, 33, 21}));
    EXPECT_EQ(layout.separator, (BarBox{883, 7, 1, 15}));
    EXPECT_EQ(layout.toolBarToggle, (BarBox{840, 5, 33, 21}));
    EXPECT_EQ(layout.mall, (BarBox{760, 5, 70, 20}));
    EXPECT_EQ(layout.trade, (BarBox{680, 5, 70, 20}));
    EXPECT_EQ(layout.officialSite, (BarBox{600, 5, 70, 20}));
}

TEST(BarLayoutTest, TitleBarOfOddWidthKeepsTheExtraPixelRightOfTheName)
{
    const Views::Bars::TitleBarLayout layout = Views::Bars::LayoutTitleBar(1001, 31, RealTitleSizes());
    // (1001 - 170) / 2 truncates to 415, which leaves 416 pixels on the right.
    EXPECT_EQ(layout.productName, (BarBox{415, 5, 170, 20}));
    EXPECT_EQ(layout.close.x, 1001 - 8 - 33);
    EXPECT_EQ(layout.separator.y, 8);
}

TEST(BarLayoutTest, ToolBarRowRunsFromTheLeftWithoutGapsCentredVertically)
{
    const BarSize button{70, 70};
    const BarSize separator{1, 40};
    const std::vector<BarSize> row = {button, button, separator, button, separator, button, button,
                                      separator, button, button, button, separator, button};
    // Each x is the sum of the widths before it: two buttons of 70 put the first separator at 140,
    // and its single pixel puts the next button at 141.
    const std::vector<int> expectedX = {0, 70, 140, 141, 211, 212, 282, 352, 353, 423, 493, 563, 564};
    // At height 70 the buttons start at 0 and the separators at 15; at 100 they start at 15 and
    // 30.
    for (const int cy : {70, 100}) {
        const std::vector<BarBox> boxes = Views::Bars::LayoutToolBarRow(cy, row);
        ASSERT_EQ(boxes.size(), row.size());
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(boxes[i].x, expectedX[i]) << i;
            EXPECT_EQ(boxes[i].y, (cy - row[i].cy) / 2) << i;
            EXPECT_EQ(boxes[i].cx, row[i].cx);
        }
    }
    // 1000 - 153 - 10 = 837: the slogan keeps 10 pixels from the right edge and from the top.
    EXPECT_EQ(Views::Bars::PlaceToolBarSlogan(1000, {153, 13}), (BarBox{837, 10, 153, 13}));
}

Views::Bars::StatusBarSizes RealStatusSizes()
{
    Views::Bars::StatusBarSizes sizes;
    sizes.indexLabel = sizes.turnoverLabel = {50, 13};
    sizes.index = {93, 13};
    sizes.separator1 = sizes.separator2 = {12, 13};
    sizes.turnover = {134, 13};
    sizes.clock = {45, 13};
    return sizes;
}

TEST(BarLayoutTest, StatusBarLabelsGoThirtyApartAndTheTickerFillsTheGapToTheClock)
{
    const Views::Bars::StatusBarLayout layout = Views::Bars::LayoutStatusBar(1000, 30, RealStatusSizes());
    EXPECT_EQ(layout.indexLabel, (BarBox{30, 8, 50, 13}));
    EXPECT_EQ(layout.index, (BarBox{110, 8, 93, 13}));
    EXPECT_EQ(layout.separator1, (BarBox{233, 8, 12, 13}));
    EXPECT_EQ(layout.turnoverLabel, (BarBox{275, 8, 50, 13}));
    EXPECT_EQ(layout.turnover, (BarBox{355, 8, 134, 13}));
    EXPECT_EQ(layout.separator2, (BarBox{519, 8, 12, 13}));
    EXPECT_EQ(layout.clock, (BarBox{925, 8, 45, 13}));
    // The ticker starts where the second separator ends, 519 + 12 = 531, and stops 30 before the
    // clock: 925 - 30 - 531 = 364. It takes the bar's full height, unlike the centred labels.
    EXPECT_EQ(layout.ticker, (BarBox{531, 0, 364, 30}));
}

TEST(BarLayoutTest, StatusBarTooNarrowForTheTickerGivesItNoWidth)
{
    const Views::Bars::StatusBarLayout layout = Views::Bars::LayoutStatusBar(500, 30, RealStatusSizes());
    EXPECT_EQ(layout.clock.x, 425);
    EXPECT_EQ(layout.ticker.x, 531);
    // The clock keeps its distance from the right edge, so the gap would be 425 - 30 - 531 = -136;
    // the width is held at 0 instead of going negative.
    EXPECT_EQ(layout.ticker.cx, 0);
}

}  // namespace
