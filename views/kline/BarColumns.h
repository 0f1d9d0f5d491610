// Views::BarColumns: merges what many bars draw into one pixel column (a
// chart zoomed out so far that a slot is narrower than a pixel) into one
// vertical extent per column, handed to a drawing function as each column
// is complete.
#pragma once

#include <algorithm>

namespace Views {

class BarColumns {
public:
    struct Column {
        int x = 0;
        int top = 0;     // smallest y of the column
        int bottom = 0;  // largest y
        bool rising = true;  // of the newest bar in it
    };

    // Adds a bar's extent at column x; bars come in x order. `draw` receives
    // the previous column when x moves on.
    template <class Draw>
    void Add(int x, int top, int bottom, bool rising, Draw&& draw)
    {
        if (top > bottom)
            std::swap(top, bottom);
        if (open_ && x != column_.x) {
            draw(column_);
            open_ = false;
        }
        if (!open_) {
            column_ = Column{x, top, bottom, rising};
            open_ = true;
            return;
        }
        column_.top = std::min(column_.top, top);
        column_.bottom = std::max(column_.bottom, bottom);
        column_.rising = rising;
    }

    // Hands over the last column.
    template <class Draw>
    void Flush(Draw&& draw)
    {
        if (open_)
            draw(column_);
        open_ = false;
    }

private:
    Column column_;
    bool open_ = false;
};

}  // namespace Views
