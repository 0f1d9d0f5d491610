// WTL::CSize: a SIZE with comparison.
#pragma once

#include <windows.h>

namespace WTL {

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(const SIZE& s) : SIZE(s) {}  // NOLINT
    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
};

}  // namespace WTL

using WTL::CSize;
