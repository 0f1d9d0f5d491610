/*
 * Works out where a scroll-bar code or wheel message leads from the position passed in; it keeps
 * no state and moves nothing itself.
 */
#include "views/detail/DetailScrolling.h"

namespace Views::DetailScrolling {

std::optional<int> ScrollTarget(uint32_t wParam, int position, int thumb, int page, Range range)
{
    int target = 0;
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case kLineUp:
        target = position - 1;
        break;
    case kLineDown:
        target = position + 1;
        break;
    case kPageUp:
        target = position - page;
        break;
    case kPageDown:
        target = position + page;
        break;
    case kThumbPosition:
    case kThumbTrack:
        target = thumb;
        break;
    case kTop:
        target = range.min;
        break;
    case kBottom:
        target = range.max;
        break;
    default:
        return std::nullopt;
    }
    // One clamp serves every code: position 3 less a page of 20 gives -17, which becomes
    // range.min.
    return range.Clamp(target);
}

std::optional<int> WheelTarget(int position, int delta, Range range)
{
    // Only the top is refused; a downward step at the bottom returns range.max.
    if (delta == 0 || (delta > 0 && position <= range.min))
        return std::nullopt;
    return range.Clamp(delta > 0 ? position - kWheelStep : position + kWheelStep);
}

}  // namespace Views::DetailScrolling
