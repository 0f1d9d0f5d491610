// Painting through the memory device context of Utils::CDoubleBufferredDrawing.
#include <gtest/gtest.h>

#include <vector>

#include "ui/CDoubleBufferredDrawing.h"
#include "ui/DrawingHelpers.h"
#include "windowlayer/CWindowImpl.h"

namespace {

class View : public ATL::CWindowImpl<View>, public Utils::CDoubleBufferredDrawing<View> {
public:
    DECLARE_WND_CLASS_EX(L"Ostrane.Test.View", CS_HREDRAW | CS_VREDRAW, COLOR_WINDOW)

    std::vector<RECT> paintRects;

    // Red everywhere, a blue square at client (50, 50)-(60, 60).
    void DoPaint(HDC dc, const RECT& paintRect)
    {
        paintRects.push_back(paintRect);
        Utils::FillSolidRect(dc, paintRect, RGB(255, 0, 0));
        Utils::FillSolidRect(dc, RECT{50, 50, 60, 60}, RGB(0, 0, 255));
    }

    // The view handles no message itself; the mix-in answers the paint message and calls DoPaint.
    BEGIN_MSG_MAP(View)
        CHAIN_MSG_MAP(Utils::CDoubleBufferredDrawing<View>)
    END_MSG_MAP()
};

TEST(DoubleBufferredDrawing, PaintsOnlyThePaintRectangleInClientCoordinates)
{
    View view;
    ASSERT_NE(view.Create(nullptr, RECT{0, 0, 100, 100}, nullptr, WS_POPUP | WS_VISIBLE), nullptr);
    // Forces the first full paint now, so that it can be forgotten and only the next one is
    // counted.
    view.UpdateWindow();
    view.paintRects.clear();
    const RECT dirty{40, 40, 70, 70};
    view.InvalidateRect(&dirty, TRUE);
    view.UpdateWindow();
    ASSERT_EQ(view.paintRects.size(), 1u);
    EXPECT_TRUE(::EqualRect(&view.paintRects[0], &dirty));
    HDC dc = ::GetDC(view.m_hWnd);
    // The point (55, 55) lies in the blue square, and (45, 45) lies in the dirty rectangle but
    // outside the square. If the memory context did not allow for the rectangle's origin at (40,
    // 40), the square would appear in another place.
    EXPECT_EQ(::GetPixel(dc, 55, 55), RGB(0, 0, 255));
    EXPECT_EQ(::GetPixel(dc, 45, 45), RGB(255, 0, 0));
    ::ReleaseDC(view.m_hWnd, dc);
    // The background is never erased separately.
    EXPECT_EQ(view.SendMessage(WM_ERASEBKGND, 0, 0), 1);
}

}  // namespace
