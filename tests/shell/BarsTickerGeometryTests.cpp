// The notice ticker's step geometry.
#include <gtest/gtest.h>

#include <cstdint>

#include "shell/bars/TickerGeometry.h"

namespace {

using Views::Bars::TickerBox;

struct StepCase {
    float speed;
    uint64_t elapsed;
    int expected;
};

TEST(TickerGeometryTest, StepMovesSpeedTimesElapsedTruncatedTowardZero)
{
    // Speed is in pixels per second and elapsed in milliseconds: -10 over 199 ms is -1.99, cut to
    // -1, and over 250 ms is -2.5, cut to -2. The last row would be -10^10, more than an int
    // holds, so the step is limited before it is converted.
    const StepCase cases[] = {
        {-10.0f, 0, 0},      {-10.0f, 99, 0},     {-10.0f, 100, -1},     {-10.0f, 199, -1},
        {-10.0f, 250, -2},   {-10.0f, 1000, -10}, {10.0f, 150, 1},       {0.0f, 5000, 0},
        {-10.0f, 1000000000000ull, -100000},      // a step after a very long pause stays bounded
    };
    for (const StepCase& c : cases)
        EXPECT_EQ(Views::Bars::TickerStepPixels(c.speed, c.elapsed), c.expected) << c.speed << " " << c.elapsed;
}

TEST(TickerGeometryTest, LinksCountAsInViewWhileAnyPixelIsInside)
{
    // Right and bottom edges are exclusive, so a box ending at 0 or starting at 400 shares no
    // pixel with the area. The last row lies inside the area but has no width, so overlapping
    // edges alone are not enough.
    const TickerBox area{0, 0, 400, 30};
    struct Case {
        TickerBox box;
        bool inView;
    } cases[] = {
        {{-60, 8, 0, 21}, false},  // right edge on the area's left edge
        {{-60, 8, 1, 21}, true},
        {{399, 8, 460, 21}, true},
        {{400, 8, 460, 21}, false},
        {{20, 8, 80, 21}, true},
        {{20, 8, 20, 21}, false},  // nothing to show
    };
    for (const Case& c : cases)
        EXPECT_EQ(Views::Bars::TickerBoxInArea(c.box, area), c.inView) << c.box.left << ".." << c.box.right;
}

TEST(TickerGeometryTest, AnotherLinkEntersUntilTheRowReachesTwentyPixelsFromTheRight)
{
    // The first argument is where the row ends now. 379 + 20 = 399 is still left of 400, 380 + 20
    // = 400 is not. An area just 20 wide takes no link even when the row is empty.
    const TickerBox area{0, 0, 400, 30};
    EXPECT_TRUE(Views::Bars::TickerNeedsAnotherLink(0, area));
    EXPECT_TRUE(Views::Bars::TickerNeedsAnotherLink(379, area));
    EXPECT_FALSE(Views::Bars::TickerNeedsAnotherLink(380, area));
    EXPECT_FALSE(Views::Bars::TickerNeedsAnotherLink(0, TickerBox{0, 0, 20, 30}));
}

TEST(TickerGeometryTest, EnteringLinkGoesTwentyPixelsAfterTheLastOnTheMiddleLine)
{
    EXPECT_EQ(Views::Bars::TickerCentreY(TickerBox{0, 0, 400, 30}), 15);
    // (5 + 36) / 2 is 20.5, cut to 20.
    EXPECT_EQ(Views::Bars::TickerCentreY(TickerBox{0, 5, 400, 36}), 20);
    // Half the height is cut as well: a link 13 high starts at 15 - 6 = 9, one 14 high at 15 - 7 =
    // 8.
    EXPECT_EQ(Views::Bars::PlaceEnteringLink(0, TickerBox{0, 0, 400, 30}, 60, 13), (TickerBox{20, 9, 80, 22}));
    EXPECT_EQ(Views::Bars::PlaceEnteringLink(100, TickerBox{0, 0, 400, 30}, 60, 14), (TickerBox{120, 8, 180, 22}));
}

TEST(TickerGeometryTest, RecentringKeepsTheLeftEdgeAndSize)
{
    // The new middle is 20 and the box is 13 high, so it runs from 20 - 6 = 14 to 27. Left 50 and
    // right 110 stay, so a resize of the bar does not make the links jump sideways.
    const TickerBox moved = Views::Bars::RecentreTickerBox(TickerBox{50, 2, 110, 15}, TickerBox{0, 0, 400, 40});
    EXPECT_EQ(moved, (TickerBox{50, 14, 110, 27}));
    EXPECT_EQ(Views::Bars::MoveTickerBox(moved, -3), (TickerBox{47, 14, 107, 27}));
}

}  // namespace
