// The notice ticker's geometry: how far the links move in one step, which
// links are still in view, where the next link enters and when the row is
// full. Plain data; NoticeTicker moves the link windows accordingly.
#pragma once

#include <cstdint>

#include "shell/LayoutRect.h"

namespace Views::Bars {

using TickerBox = Shell::LayoutRect;

constexpr float kTickerSpeed = -10.0f;  // pixels per second, leftwards
constexpr int kTickerLinkGap = 20;      // between two links, and kept free at the right end

// speed x elapsed / 1000 in single precision, truncated toward zero; a
// step after a very long pause moves at most one screen's worth.
int TickerStepPixels(float speed, uint64_t elapsedMilliseconds);

// (top + bottom) / 2 of the ticker's area.
int TickerCentreY(const TickerBox& area);

TickerBox MoveTickerBox(const TickerBox& box, int dx);

// Whether a link at `box` still shows some part inside the area.
bool TickerBoxInArea(const TickerBox& box, const TickerBox& area);

// Whether another link must enter after the rightmost one (its right edge,
// or 0 when none is in view).
bool TickerNeedsAnotherLink(int lastRight, const TickerBox& area);

// Where an entering link of the given label size goes: 20 pixels after the
// rightmost link, centred on the area's middle line.
TickerBox PlaceEnteringLink(int lastRight, const TickerBox& area, int width, int height);

// A shown link re-centred after the area changed: same left edge and size.
TickerBox RecentreTickerBox(const TickerBox& box, const TickerBox& area);

}  // namespace Views::Bars
