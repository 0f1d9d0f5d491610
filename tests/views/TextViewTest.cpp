// The text page: 10-pixel scroll steps between the top and the text's end,
// limits measured again when the view is laid out.
#include <gtest/gtest.h>

#include "ChartFakes.h"
#include "views/chart/CTextVirtualView.h"

namespace {

// A text of `area` square pixels: the narrower the view, the taller.
class FixedAreaText : public Views::VirtualViews::CTextVirtualView {
public:
    int area = 0;

protected:
    int MeasureTextHeight(int width) override { return area / width; }
};

class TextViewTest : public ::testing::Test {
protected:
    // A view of 400 by 300 pixels (text width 360) whose text is 300 + extra
    // pixels tall.
    void Show(int extra)
    {
        view.surface = &surface;
        view.rect = RECT{0, 0, 400, 300};
        view.area = 360 * (300 + extra);
        view.SetText(L"正文");
        surface.Clear();
    }
    void Press(UINT key, int times)
    {
        for (int i = 0; i < times; ++i)
            EXPECT_TRUE(view.OnKey(key));
    }

    ChartTesting::RecordingSurface surface;
    FixedAreaText view;
};

TEST_F(TextViewTest, FiveHundredPixelsTooTallTakeFiftyPresses)
{
    Show(500);
    Press(VK_DOWN, 49);
    EXPECT_EQ(view.scrollOffset, -490);
    Press(VK_DOWN, 1);
    EXPECT_EQ(view.scrollOffset, -500);
    surface.Clear();
    Press(VK_DOWN, 1);
    EXPECT_EQ(view.scrollOffset, -500);
    EXPECT_TRUE(surface.invalidated.empty());

    Press(VK_UP, 3);
    EXPECT_EQ(view.scrollOffset, -470);
    Press(VK_UP, 60);
    EXPECT_EQ(view.scrollOffset, 0);
}

TEST_F(TextViewTest, OneWheelNotchScrollsOneStep)
{
    Show(500);
    view.Scroll(-120 * 3);
    EXPECT_EQ(view.scrollOffset, -10);
    view.Scroll(0);
    EXPECT_EQ(view.scrollOffset, -10);
    ASSERT_EQ(surface.invalidated.size(), 1u);
    EXPECT_EQ(surface.invalidated[0]->bottom, 300);
}

TEST_F(TextViewTest, ATextThatFitsDoesNotMove)
{
    Show(-100);
    Press(VK_DOWN, 3);
    view.Scroll(120);
    EXPECT_EQ(view.scrollOffset, 0);
    EXPECT_TRUE(surface.invalidated.empty());
    EXPECT_FALSE(view.OnKey(VK_LEFT));
}

TEST_F(TextViewTest, LayoutMeasuresAgain)
{
    // Set before the view had a rectangle, as the chart window does.
    view.area = 360 * 800;
    view.SetText(L"正文");
    view.rect = RECT{0, 0, 400, 300};
    Press(VK_DOWN, 1);
    EXPECT_EQ(view.scrollOffset, 0);
    view.Layout();
    Press(VK_DOWN, 100);
    EXPECT_EQ(view.scrollOffset, -500);

    // Narrower: the text grows, the end moves down.
    view.rect = RECT{0, 0, 220, 300};
    view.Layout();
    Press(VK_DOWN, 200);
    EXPECT_EQ(view.scrollOffset, -(1600 - 300));

    // Wider again: the offset comes back within the new limit.
    view.rect = RECT{0, 0, 400, 300};
    view.Layout();
    EXPECT_EQ(view.scrollOffset, -500);
}

// Wrapping a long text is what costs: it is measured again only for another
// text or another width, and the view repaints only when what it shows
// changed.
TEST_F(TextViewTest, TheTextIsMeasuredAgainOnlyForAnotherTextOrWidth)
{
    Show(500);
    const uint64_t measured = view.wraps;
    ASSERT_GT(measured, 0u);
    view.Layout();
    view.rect = RECT{0, 100, 400, 400};
    view.Layout();
    EXPECT_EQ(view.wraps, measured);
    Press(VK_DOWN, 100);
    EXPECT_EQ(view.scrollOffset, -500);

    view.rect = RECT{0, 0, 220, 300};
    view.Layout();
    EXPECT_EQ(view.wraps, measured + 1);
}

TEST_F(TextViewTest, TheSameTextAgainRepaintsOnlyToGoBackToTheTop)
{
    Show(500);
    const uint64_t measured = view.wraps;
    view.SetText(L"正文");
    EXPECT_TRUE(surface.invalidated.empty());
    EXPECT_EQ(view.wraps, measured);

    Press(VK_DOWN, 3);
    surface.Clear();
    view.SetText(L"正文");
    EXPECT_EQ(view.scrollOffset, 0);
    ASSERT_EQ(surface.invalidated.size(), 1u);
    EXPECT_EQ(surface.invalidated[0]->bottom, 300);
    EXPECT_EQ(view.wraps, measured);

    surface.Clear();
    view.SetText(L"另一段正文");
    EXPECT_EQ(view.wraps, measured + 1);
    ASSERT_EQ(surface.invalidated.size(), 1u);
    EXPECT_EQ(surface.invalidated[0]->bottom, 300);
}

}  // namespace
