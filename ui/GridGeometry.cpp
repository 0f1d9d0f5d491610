/*
 * Turns column widths, a row height and a scroll offset into positions, and positions back into
 * columns. Horizontal results build on the running sum of widths that starts at FirstLeft, so the
 * row-number column shifts them all alike. LayoutRows derives the scroll sizes and passes its
 * offset through ClampOffset; OffsetShowingRow works on the same row pitch. ShortenToFit is
 * separate and depends only on the measuring function it is given.
 */
#include "ui/GridGeometry.h"

#include <algorithm>
#include <cstddef>

namespace GridGeometry {

int Columns::Left(int column) const
{
    int left = FirstLeft();
    // A column past the end yields the right edge of the last one, which ContentWidth uses as the
    // total. Widths 50 and 70 with row numbers give Left(1) = 82 and Left(2) = 152.
    for (int i = 0; i < column && i < static_cast<int>(widths.size()); ++i) {
        left += widths[i];
    }
    return left;
}

int Columns::ContentWidth(bool exact, int clientWidth) const
{
    int width = Left(static_cast<int>(widths.size()));
    if (!exact) {
        width = std::max(width, clientWidth);
    }
    return std::max(width, 1);
}

int Columns::HitTest(int x) const
{
    x -= FirstLeft();
    if (x < 0) {
        return -1;
    }
    int right = 0;
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        right += widths[i];
        // The right edge is exclusive: with widths 50 and 70 and no row numbers, x = 49 is column
        // 0 and x = 50 is column 1. A column of width 0 is never hit.
        if (right > x) {
            return i;
        }
    }
    return -1;
}

int Columns::EdgeNear(int x) const
{
    int right = FirstLeft();
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        right += widths[i];
        if (x >= right - 1 && x <= right + 1) {
            return i;
        }
    }
    return -1;
}

RECT CellRect(const Columns& columns, int rowHeight, int row, int column, bool inner, POINT scroll,
              const POINT* origin)
{
    const int pitch = rowHeight + kRowGap;
    const int width = column >= 0 && column < static_cast<int>(columns.widths.size()) ? columns.widths[column] : 0;
    RECT rect{};
    rect.left = columns.Left(column) - scroll.x;
    rect.top = row * pitch - scroll.y;
    // Right and bottom stop one pixel before the next cell. With rowHeight 20 the pitch is 23, so
    // unscrolled row 2 spans 46 to 68 outside and 47 to 67 inside, and row 3 starts at 69.
    rect.right = rect.left + width - 1;
    rect.bottom = rect.top + rowHeight + 2;
    if (inner) {
        rect.left += 2;
        rect.right -= 2;
        rect.top += 1;
        rect.bottom = rect.top + rowHeight;
    }
    if (origin != nullptr) {
        ::OffsetRect(&rect, -origin->x, -origin->y);
    }
    return rect;
}

namespace {

int PageOrTenth(int page, int content)
{
    return page > 0 ? page : std::max(content / 10, 1);
}

}  // namespace

ScrollLayout LayoutRows(int contentWidth, int rowCount, int rowHeight, SIZE client, POINT remembered)
{
    const int pitch = rowHeight + kRowGap;
    const int width = std::max(contentWidth, 1);
    const int height = std::max(rowCount * pitch, 1);
    const int clientWidth = static_cast<int>(client.cx);
    const int clientHeight = static_cast<int>(client.cy);
    // Counts only rows that fit completely, so paging does not skip a row that was partly visible.
    // A client height of 100 with pitch 23 holds 4 rows, a page of 92 when the content is at least
    // that high.
    const int wholeRows = pitch > 0 ? std::max(clientHeight, 0) / pitch : 0;
    ScrollLayout layout;
    layout.content = SIZE{width, height};
    layout.line = SIZE{std::min(width, 100), pitch == 0 ? std::max(height / 100, 1) : std::min(height, pitch)};
    layout.page = SIZE{PageOrTenth(std::min(width, clientWidth), width),
                       PageOrTenth(std::min(height, pitch * wholeRows), height)};
    POINT offset = remembered;
    // Fewer rows or a taller window can leave the remembered offset beyond the end; it moves back
    // until the last row meets the client bottom.
    if (clientHeight < height && offset.y + clientHeight > height) {
        offset.y = height - clientHeight;
    }
    layout.offset = ClampOffset(offset, layout.content, client);
    return layout;
}

POINT ClampOffset(POINT offset, SIZE content, SIZE client)
{
    // When the content is smaller than the client the limit becomes 0, since std::clamp needs an
    // upper bound not below the lower one.
    const LONG maxX = std::max(content.cx - client.cx, 0L);
    const LONG maxY = std::max(content.cy - client.cy, 0L);
    return POINT{std::clamp(offset.x, 0L, maxX), std::clamp(offset.y, 0L, maxY)};
}

int OffsetShowingRow(int row, int pitch, int offsetY, int clientHeight)
{
    const int top = row * pitch;
    if (top < offsetY) {
        return top;
    }
    // Row 5 with pitch 20 ends at 120; in a client of 90 at offset 0 the result is 30, the
    // smallest scroll that shows it whole.
    if (top + pitch > offsetY + clientHeight) {
        return top + pitch - clientHeight;
    }
    return offsetY;
}

std::wstring ShortenToFit(const std::wstring& text, int width, const std::function<int(const std::wstring&)>& measure)
{
    if (text.empty() || measure(text) <= width) {
        return text;
    }
    // Dropping characters one at a time stops at the longest start that fits
    // with "..." after it, and at three characters whether they fit or not.
    // A longer start is never narrower, so the longest fitting one is found
    // by halving, measuring a number of times logarithmic in the length.
    auto shortened = [&text](std::size_t kept) { return text.substr(0, kept) + L"..."; };
    auto fits = [&](std::size_t kept) { return measure(shortened(kept)) <= width; };
    constexpr std::size_t kFewestKept = 3;
    const std::size_t longest = text.size() - 1;
    // Handles the cases without a range to search: "abc" becomes "ab...", and a longer text whose
    // first four characters do not fit keeps three.
    if (longest <= kFewestKept || !fits(kFewestKept + 1)) {
        return shortened(std::min(longest, kFewestKept));
    }
    std::size_t fitting = kFewestKept + 1;  // fits
    std::size_t tooLong = longest + 1;      // does not fit (the whole text)
    // Throughout, fitting is a length that fits and tooLong one that does not, so the loop ends
    // with the two adjacent. For ten characters it starts at 4 and 10 and tries 7; if 7 fits and 8
    // does not, 7 are kept.
    while (tooLong - fitting > 1) {
        const std::size_t middle = fitting + (tooLong - fitting) / 2;
        if (fits(middle)) {
            fitting = middle;
        } else {
            tooLong = middle;
        }
    }
    return shortened(fitting);
}

}  // namespace GridGeometry
