/*
 * Does the ticker's arithmetic on plain boxes, without touching windows: how far to move, what is
 * still visible, and where a link goes.
 */
#include "shell/bars/TickerGeometry.h"

namespace Views::Bars {

namespace {

constexpr float kLongestStep = 100000.0f;

TickerBox CentredBox(int left, const TickerBox& area, int width, int height)
{
    const int top = TickerCentreY(area) - height / 2;
    return TickerBox{left, top, left + width, top + height};
}

}  // namespace

int TickerStepPixels(float speed, uint64_t elapsedMilliseconds)
{
    // At a speed of -50, 200 milliseconds give -10 pixels. The limits keep the value within int,
    // since converting a float outside that range is undefined; the negated comparison also
    // catches NaN.
    float pixels = speed * static_cast<float>(elapsedMilliseconds) / 1000.0f;
    if (!(pixels > -kLongestStep))
        pixels = -kLongestStep;
    if (pixels > kLongestStep)
        pixels = kLongestStep;
    return static_cast<int>(pixels);
}

int TickerCentreY(const TickerBox& area)
{
    return (area.top + area.bottom) / 2;
}

TickerBox MoveTickerBox(const TickerBox& box, int dx)
{
    return TickerBox{box.left + dx, box.top, box.right + dx, box.bottom};
}

bool TickerBoxInArea(const TickerBox& box, const TickerBox& area)
{
    if (box.left >= box.right || box.top >= box.bottom)
        return false;  // an empty link shows nothing
    // Boxes that merely touch do not overlap: a link whose right edge equals the area's left edge
    // is out.
    return box.left < area.right && area.left < box.right && box.top < area.bottom && area.top < box.bottom;
}

bool TickerNeedsAnotherLink(int lastRight, const TickerBox& area)
{
    // With a gap of 20 and a right edge of 500, a row ending at 479 takes another link, placed at
    // 499 and so just inside the area; one ending at 480 does not.
    return lastRight < area.right - kTickerLinkGap;
}

TickerBox PlaceEnteringLink(int lastRight, const TickerBox& area, int width, int height)
{
    return CentredBox(lastRight + kTickerLinkGap, area, width, height);
}

TickerBox RecentreTickerBox(const TickerBox& box, const TickerBox& area)
{
    return CentredBox(box.left, area, box.Width(), box.Height());
}

}  // namespace Views::Bars
