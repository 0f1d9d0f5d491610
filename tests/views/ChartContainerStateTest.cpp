// The chart container's shared horizontal state, layout, cursor and keys.
#include <gtest/gtest.h>

#include "ChartFakes.h"
#include "views/chart/ChartContainerState.h"

namespace {

using ChartTesting::BandView;
using ChartTesting::RecordingSurface;
using ChartTesting::SeriesSource;
using Views::ChartContainerState;

// Drives the chart container through its public calls and checks the shared state it keeps for its
// stacked views: bar width, first and visible bars, layout, cursor and repaints. A test usually
// loads one band and a series, sends a key, click, scroll or refresh, then reads the container's
// fields, the copies handed to the band, and what the recording surface was asked to draw. Most
// expected numbers come from one setup: a client 1000 wide, 60 of it kept for the value column,
// and bars 11 wide, which gives 940 / 11 = 85 slots.
class ChartContainerStateTest : public ::testing::Test {
protected:
    ChartContainerStateTest() { container.owner = &source; }

    // A wanted height of 0 takes an equal share of the free height and -1 takes half of it. The
    // returned pointer lets a test look at the band after the container has been given it.
    BandView* AddBand(int wantedHeight = 0)
    {
        auto* view = new BandView(wantedHeight);
        container.AddView(view);
        return view;
    }
    // A container of the size with one band and a series of `bars` bars.
    BandView* Load(int width, int height, int bars)
    {
        // Size, band and bar count must be in place before the reset, which works out the slots
        // and the first bar from them. Clearing the surface last leaves a test only the repaints
        // it causes itself.
        container.SetClientSize(width, height);
        BandView* view = AddBand();
        source.totalBars = bars;
        container.ResetViews();
        surface.Clear();
        return view;
    }

    // Declared before the container, which holds a reference to the surface and a pointer to the
    // source; members are destroyed in reverse order, so both outlive it.
    RecordingSurface surface;
    SeriesSource source;
    ChartContainerState container{surface};
};

TEST_F(ChartContainerStateTest, ResetShowsTheNewestBarInTheRightmostSlot)
{
    BandView* view = Load(1000, 600, 200);

    // 940 / 11 gives 85 whole slots, and 200 - 85 puts bar 115 first.
    EXPECT_EQ(container.visibleBars, 85);
    EXPECT_EQ(container.firstBar, 115);
    EXPECT_EQ(view->firstBar, 115);
    EXPECT_EQ(view->visibleBars, 85);
    EXPECT_EQ(container.barLabels.size(), 200u);
    EXPECT_EQ(container.periodText, L"1日");
    EXPECT_EQ(view->periodSeconds, 86400u);
    // x 930 lies in slot 84, so bar 115 + 84 = 199. x 939 lies in the partial slot 85, which would
    // be bar 200, so the clamped lookup falls back to 199.
    EXPECT_EQ(container.BarAt(930), 199);
    EXPECT_EQ(container.ClampedBarAt(939), 199);

    // Fewer bars than slots: 50 - 85 is negative, so the first bar is held at 0.
    source.totalBars = 50;
    container.ResetViews();
    EXPECT_EQ(container.firstBar, 0);
}

// A reset (another commodity, a new day) after zooming takes the bar width
// afresh; the newest bar still lands in the rightmost slot of that width.
TEST_F(ChartContainerStateTest, AResetAfterZoomingShowsTheNewestBarAtTheRightEdge)
{
    // With 300 bars the first one is 300 - 85 = 215, whatever the zoom was before; 50 bars do not
    // fill the slots and start at 0.
    const struct {
        const char* name;
        std::vector<UINT> keys;
        int bars;
        int firstBar;
    } cases[] = {{"zoomed out twice", {VK_DOWN, VK_DOWN}, 300, 215},
                 {"zoomed out to the floor", std::vector<UINT>(40, VK_DOWN), 300, 215},
                 {"zoomed in twice", {VK_UP, VK_UP}, 300, 215},
                 {"zoomed out, fewer bars than slots", {VK_DOWN}, 50, 0}};
    for (const auto& c : cases) {
        BandView* view = Load(1000, 600, c.bars);
        for (UINT key : c.keys)
            container.OnKeyDown(key);
        container.ResetViews();
        EXPECT_FLOAT_EQ(container.barWidth, 11.0f) << c.name;
        EXPECT_EQ(container.visibleBars, 85) << c.name;
        EXPECT_EQ(container.firstBar, c.firstBar) << c.name;
        EXPECT_EQ(view->firstBar, c.firstBar) << c.name;
        EXPECT_EQ(container.ClampedBarAt(939), c.bars - 1) << c.name;
        // Each case loads its own band, so the last one has to go first or the bands would pile
        // up.
        container.RemoveAllViews();
    }
}

TEST_F(ChartContainerStateTest, UpZoomsInToATenthOfTheWidthAndDownHalvesToTheFloor)
{
    Load(1000, 600, 200);
    std::vector<float> widths;
    for (int press = 0; press < 5; ++press) {
        container.OnKeyDown(VK_UP);
        widths.push_back(container.barWidth);
    }
    // The width doubles from 11 until 176 would pass the limit of 1000 / 10 = 100. At 100 there
    // are 940 / 100 = 9 slots.
    EXPECT_EQ(widths, (std::vector<float>{22, 44, 88, 100, 100}));
    EXPECT_EQ(container.visibleBars, 9);
    EXPECT_TRUE(surface.WholeInvalidated());

    // Halving from 100 reaches the floor after 24 presses; the rest show that it holds. 940 /
    // 0.00001 is about 94 million slots, so work done per slot instead of per bar would be ruinous
    // here.
    for (int press = 0; press < 40; ++press)
        container.OnKeyDown(VK_DOWN);
    EXPECT_FLOAT_EQ(container.barWidth, 0.00001f);
    EXPECT_GT(container.visibleBars, 90'000'000);
    EXPECT_EQ(container.firstBar, 0);
    // Labels come only from the bars present.
    EXPECT_LE(container.BarAxisLabels().size(), 200u);
}

struct NarrowCase {
    int width;
    UINT key;
    float barWidth;
};

class NarrowContainerTest : public ChartContainerStateTest, public ::testing::WithParamInterface<NarrowCase> {};

// Both widths are less than the 60 of the value column, so no room is left for bars and the slot
// count must stop at 0. The bar width must stay above zero because positions are divided by it.
TEST_P(NarrowContainerTest, KeepsAPositiveBarWidthAndNoNegativeSlotCount)
{
    Load(GetParam().width, 300, 20);
    container.OnKeyDown(GetParam().key);

    EXPECT_FLOAT_EQ(container.barWidth, GetParam().barWidth);
    EXPECT_EQ(container.visibleBars, 0);
    EXPECT_GE(container.firstBar, 0);
    EXPECT_EQ(container.ClampedBarAt(2), 19);
    container.ScrollBy(-5);
    EXPECT_GE(container.firstBar, 0);
}

// At 40 wide, Up is capped at a tenth, 4, which is narrower than the 11 it started from, while
// Down halves 11 to 5.5. At 5 wide the cap gives way to the floor.
INSTANTIATE_TEST_SUITE_P(Widths, NarrowContainerTest,
                         ::testing::Values(NarrowCase{5, VK_UP, 0.00001f}, NarrowCase{40, VK_UP, 4.0f},
                                           NarrowCase{40, VK_DOWN, 5.5f}));

TEST_F(ChartContainerStateTest, HalfAndEqualSharesOfTheFreeHeight)
{
    // The time axis takes 20 of the 620, leaving 600: half for the first band, and the other 300
    // split between the two equal ones.
    container.SetClientSize(800, 620);
    BandView* price = AddBand(-1);
    EXPECT_EQ(price->rect.bottom, 300);
    BandView* volume = AddBand();
    BandView* indicator = AddBand();

    EXPECT_EQ(price->rect.top, 0);
    EXPECT_EQ(price->rect.bottom, 300);
    EXPECT_EQ(volume->rect.top, 300);
    EXPECT_EQ(volume->rect.bottom, 450);
    EXPECT_EQ(indicator->rect.top, 450);
    EXPECT_EQ(indicator->rect.bottom, 600);
    EXPECT_EQ(indicator->rect.right, 800);
    // Adding a band lays out those already there again, so the first is laid out three times and
    // the second twice, yet attaching happens once.
    EXPECT_EQ(price->layouts, 3);
    EXPECT_EQ(volume->layouts, 2);
    EXPECT_EQ(price->attaches, 1);
}

TEST_F(ChartContainerStateTest, ScrollIsClampedAndRepaintsOnlyWhenItMoved)
{
    BandView* view = Load(1000, 600, 200);
    view->legendBars.clear();

    // Already at the last position, 200 - 85 = 115, so nothing moves and nothing is repainted.
    container.ScrollBy(5);
    EXPECT_EQ(container.firstBar, 115);
    EXPECT_TRUE(surface.invalidated.empty());

    container.ScrollBy(-20);
    EXPECT_EQ(container.firstBar, 95);
    EXPECT_EQ(view->firstBar, 95);
    EXPECT_EQ(view->legendBars.back(), 95);
    EXPECT_TRUE(surface.WholeInvalidated());

    container.ScrollBy(-1000);
    EXPECT_EQ(container.firstBar, 0);
}

TEST_F(ChartContainerStateTest, RightAtTheLastSlotScrollsInsteadOfMovingTheCursor)
{
    Load(1000, 600, 200);
    container.ScrollBy(-10);
    // Slot 84 is the last of the 85, so the cursor has no slot to its right while 10 newer bars
    // remain to scroll to.
    container.OnLButtonDown(container.SlotCentre(container.firstBar + 84), 100);
    ASSERT_TRUE(container.crosshairShown);
    const POINT before = container.cursorPos;

    container.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(container.firstBar, 106);
    EXPECT_EQ(container.cursorPos.x, before.x);

    container.OnKeyDown(VK_LEFT);
    EXPECT_EQ(container.cursorPos.x, before.x - 11);

    container.ScrollBy(100);
    surface.Clear();
    // Left moved the cursor one slot back, so it is put in the last slot again. With the window at
    // the end too, Right has nothing left to do.
    container.cursorPos = before;
    container.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(container.firstBar, 115);
    EXPECT_TRUE(surface.invalidated.empty());
}

TEST_F(ChartContainerStateTest, ArrowsWithoutCrosshairDoNothing)
{
    Load(1000, 600, 200);
    container.OnKeyDown(VK_LEFT);
    container.OnKeyDown(VK_RIGHT);
    EXPECT_EQ(container.firstBar, 115);
    EXPECT_TRUE(surface.invalidated.empty());
    EXPECT_TRUE(surface.crosshairs.empty());
}

TEST_F(ChartContainerStateTest, LiveBarAppendedAtTheEndStaysVisible)
{
    BandView* view = Load(1000, 600, 200);

    source.totalBars = 201;
    container.RefreshViews();
    EXPECT_EQ(container.totalBars, 201);
    // The window was at the end, so it follows: 201 - 85 = 116.
    EXPECT_EQ(container.firstBar, 116);
    EXPECT_EQ(view->firstBar, 116);
    ASSERT_EQ(container.barLabels.size(), 201u);
    EXPECT_EQ(container.barLabels.back(), L"b200");
    EXPECT_EQ(view->refreshes, 1);

    // Scrolled back, the window stays where the user put it.
    container.ScrollBy(-50);
    source.totalBars = 202;
    container.RefreshViews();
    EXPECT_EQ(container.firstBar, 66);
    container.ScrollBy(1000);
    EXPECT_EQ(container.firstBar, 117);
}

// A view that shows something else than the bars (the text page) is not
// repainted by a new or grown series; the time axis is.
TEST_F(ChartContainerStateTest, ASeriesChangeRepaintsOnlyTheViewsThatDrawIt)
{
    BandView* view = Load(1000, 600, 200);
    view->drawsSeries = false;
    // Both calls must keep to this rule, and the bar count grows before each so that there is a
    // change to show.
    for (void (ChartContainerState::*change)() : {&ChartContainerState::RefreshViews, &ChartContainerState::ResetViews}) {
        ++source.totalBars;
        surface.Clear();
        (container.*change)();
        ASSERT_FALSE(surface.invalidated.empty());
        for (const auto& rect : surface.invalidated) {
            // An entry without a rectangle stands for the whole surface, which would cover the
            // view as well.
            ASSERT_TRUE(rect.has_value());
            RECT meets{};
            EXPECT_FALSE(::IntersectRect(&meets, &*rect, &view->rect));
        }
    }

    AddBand();
    surface.Clear();
    container.RefreshViews();
    EXPECT_TRUE(surface.WholeInvalidated());
}

TEST_F(ChartContainerStateTest, LegendsFollowTheNewestBarOnlyWhileTheCrosshairIsOff)
{
    BandView* view = Load(1000, 600, 200);
    view->legendChanges = true;
    view->legendBars.clear();

    container.RefreshViews();
    EXPECT_EQ(view->legendBars, std::vector<int>{199});
    // With the crosshair shown they stay on the bar under it.
    container.OnLButtonDown(100, 100);
    view->legendBars.clear();
    container.RefreshViews();
    // x 100 lies in slot 9, so the legend stays on bar 115 + 9 = 124 and not on the newest, 199.
    EXPECT_EQ(view->legendBars, std::vector<int>{container.ClampedBarAt(100)});
}

TEST_F(ChartContainerStateTest, ClickTogglesTheCrosshairAndMovesItsLabels)
{
    Load(1000, 600, 200);
    container.OnLButtonDown(300, 200);
    EXPECT_TRUE(container.crosshairShown);
    EXPECT_EQ(container.cursorBar, 115 + 300 / 11);
    ASSERT_EQ(surface.crosshairs.size(), 1u);
    EXPECT_EQ(surface.crosshairs[0].x, 300);

    surface.Clear();
    container.OnMouseMove(400, 250);
    // A move draws the crosshair twice, first at the old place and then at the new one, which
    // spares a full repaint.
    ASSERT_EQ(surface.crosshairs.size(), 2u);
    EXPECT_EQ(surface.crosshairs[0].x, 300);  // the old one erased
    EXPECT_EQ(surface.crosshairs[1].x, 400);
    EXPECT_FALSE(surface.WholeInvalidated());
    EXPECT_EQ(container.cursorPos.y, 250);

    surface.Clear();
    container.OnLButtonDown(10, 10);
    EXPECT_FALSE(container.crosshairShown);
    ASSERT_EQ(surface.crosshairs.size(), 1u);
    // Hiding draws once more where the crosshair was last shown, 400, and not at the click.
    EXPECT_EQ(surface.crosshairs[0].x, 400);

    container.cursorEnabled = false;
    container.OnLButtonDown(10, 10);
    EXPECT_FALSE(container.crosshairShown);
}

TEST_F(ChartContainerStateTest, CursorNeverGoesIntoTheValueColumn)
{
    Load(1000, 600, 200);
    container.OnLButtonDown(300, 200);
    container.OnMouseMove(980, 200);
    // The limit is 1000 - 60 = 940, the left edge of the value column.
    EXPECT_EQ(container.cursorPos.x, 940);
}

TEST_F(ChartContainerStateTest, KeysAViewConsumesAreNotZoom)
{
    BandView* view = Load(1000, 600, 200);
    view->consumesKeys = true;
    container.OnKeyDown(VK_UP);
    container.OnKeyDown(VK_DOWN);
    EXPECT_FLOAT_EQ(container.barWidth, 11.0f);
    EXPECT_EQ(view->keys, (std::vector<UINT>{VK_UP, VK_DOWN}));
}

TEST_F(ChartContainerStateTest, WheelGoesToTheViewUnderThePointer)
{
    container.SetClientSize(800, 620);
    BandView* top = AddBand();
    BandView* bottom = AddBand();
    // Two equal bands split the 600 at 300, so y 400 belongs to the lower one.
    container.OnMouseWheel(POINT{10, 400}, -120);
    EXPECT_TRUE(top->scrolls.empty());
    EXPECT_EQ(bottom->scrolls, std::vector<int>{-120});
}

TEST_F(ChartContainerStateTest, DoubleClickInTheFirstViewSwitchesTheChart)
{
    container.SetClientSize(800, 620);
    AddBand();
    AddBand();
    container.crosshairShown = true;
    container.OnLButtonDblClk(10, 400);
    EXPECT_EQ(source.switches, 0);
    container.OnLButtonDblClk(10, 100);
    EXPECT_EQ(source.switches, 1);
    EXPECT_FALSE(container.crosshairShown);
}

TEST_F(ChartContainerStateTest, BarAxisLabelsAboutEveryTwoHundredPixels)
{
    Load(1000, 600, 200);
    const auto labels = container.BarAxisLabels();
    // 1000 / 200 asks for 5 labels. Bar 132 is 17 slots in, so its label starts at 17 * 11 = 187,
    // the left edge of the slot.
    ASSERT_EQ(labels.size(), 5u);  // stride 85 / 5 = 17
    EXPECT_EQ(labels[0].bar, 115);
    EXPECT_EQ(labels[1].bar, 132);
    EXPECT_EQ(labels[1].x, 187);

    container.SetClientSize(150, 600);  // under 200 pixels: one label
    EXPECT_EQ(container.BarAxisLabels().size(), 1u);
}

TEST_F(ChartContainerStateTest, TimeLabelBoxStaysInsideTheClientArea)
{
    Load(1000, 600, 200);
    // The box is 120 wide and centred on its slot. Around slot 0 it would start left of the client
    // area, and around slot 89 it would end past 1000, so it is pushed back inside at either end.
    EXPECT_EQ(container.TimeLabelRect(115).left, 0);
    EXPECT_EQ(container.TimeLabelRect(115 + 89).right, 1000);
    const RECT middle = container.TimeLabelRect(150);
    EXPECT_EQ(middle.left, container.SlotCentre(150) - 60);
    EXPECT_EQ(middle.top, 580);
}

TEST_F(ChartContainerStateTest, NoOwnerNoReset)
{
    container.owner = nullptr;
    source.totalBars = 10;
    container.ResetViews();
    container.RefreshViews();
    // The source has 10 bars, but without an owner neither call reads them, and the count stays 0.
    EXPECT_EQ(container.totalBars, 0);
    EXPECT_TRUE(surface.invalidated.empty());
}

}  // namespace
