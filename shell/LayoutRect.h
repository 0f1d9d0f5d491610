#pragma once
// A rectangle of window layout in plain numbers (left and top inside, right
// and bottom outside), so layout rules can be computed and tested without a
// window.

namespace Shell {

struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const LayoutRect&) const = default;
};

} // namespace Shell
