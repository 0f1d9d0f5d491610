// WTL::CPoint: a POINT with the helpers the windows use; built from the packed
// coordinates of a mouse message.
#pragma once

#include <windows.h>

#include "windowlayer/CSize.h"

namespace WTL {

class CPoint : public POINT {
public:
    CPoint() : POINT{0, 0} {}
    CPoint(int x0, int y0) : POINT{x0, y0} {}
    CPoint(const POINT& p) : POINT(p) {}  // NOLINT
    // From the packed coordinates of a mouse message (signed words).
    explicit CPoint(LPARAM packed)
        : POINT{static_cast<short>(LOWORD(packed)), static_cast<short>(HIWORD(packed))} {}
    void Offset(int dx, int dy) { x += dx; y += dy; }
    bool operator==(const POINT& o) const { return x == o.x && y == o.y; }
    CPoint operator+(const SIZE& s) const { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const SIZE& s) const { return CPoint(x - s.cx, y - s.cy); }
};

}  // namespace WTL

using WTL::CPoint;
