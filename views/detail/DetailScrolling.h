// The detail pane's scroll bar as plain arithmetic: where a scroll-bar code
// or a wheel step takes the position. Positions stay inside the range, whose
// maximum is never below its minimum. Portable.
#pragma once

#include <cstdint>
#include <optional>

namespace Views::DetailScrolling {

// The scroll-bar codes of WM_VSCROLL.
enum Code : int {
    kLineUp = 0,
    kLineDown = 1,
    kPageUp = 2,
    kPageDown = 3,
    kThumbPosition = 4,
    kThumbTrack = 5,
    kTop = 6,
    kBottom = 7,
    kEndScroll = 8,
};

// Rows or cells a wheel message moves, whatever its delta.
constexpr int kWheelStep = 10;

struct Range {
    int min = 0;
    int max = 0;

    // A maximum below 0 becomes 0.
    static Range UpTo(int max) { return {0, max < 0 ? 0 : max}; }
    int Clamp(int position) const { return position < min ? min : position > max ? max : position; }
};

// The target of a WM_VSCROLL whose wParam carries the code in its low word;
// the thumb codes go to `thumb`, the scroll bar's 32-bit track position (the
// message's high word holds only 16 bits of it); `page` is the rows or cells
// of a page. Nothing for kEndScroll and unknown codes.
std::optional<int> ScrollTarget(uint32_t wParam, int position, int thumb, int page, Range range);

// The target of a wheel message: nothing for a zero delta or an upward
// step at the top.
std::optional<int> WheelTarget(int position, int delta, Range range);

}  // namespace Views::DetailScrolling
