// The grid control's arithmetic on plain data: column positions, cell
// rectangles, hit tests and the scroll layout of the rows. The windows of
// CGridCtrl call these; tests call them with tables.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace GridGeometry {

constexpr int kNumberColumnWidth = 32;  // the row-number column (flag 1)
constexpr int kMinColumnWidth = 20;
constexpr int kRowGap = 3;              // rows are rowHeight + 3 pixels apart

struct Columns {
    std::vector<int> widths;
    bool rowNumbers = false;

    int FirstLeft() const { return rowNumbers ? kNumberColumnWidth : 0; }
    // Left edge of a column in content coordinates.
    int Left(int column) const;
    // Sum of the widths (+32 with row numbers); when not exact, at least the
    // client width; at least 1.
    int ContentWidth(bool exact, int clientWidth) const;
    // The column under x (content coordinates), -1 left of the first or past the last.
    int HitTest(int x) const;
    // The first column whose right edge lies within one pixel of x (content
    // coordinates), -1 when none: where a width drag may start.
    int EdgeNear(int x) const;
};

// A cell's rectangle in window coordinates: the outer one spans the row
// pitch less one pixel, the inner one is inset for text and editors; an
// origin, when given, is subtracted from every edge.
RECT CellRect(const Columns& columns, int rowHeight, int row, int column, bool inner, POINT scroll,
              const POINT* origin = nullptr);

struct ScrollLayout {
    SIZE content{1, 1};
    SIZE line{1, 1};
    SIZE page{1, 1};
    POINT offset{0, 0};
};

// The scroll layout for a content width and row count in a client area,
// keeping the remembered offset where it can and the last page full.
ScrollLayout LayoutRows(int contentWidth, int rowCount, int rowHeight, SIZE client, POINT remembered);

// An offset moved into 0 .. content - client on both axes.
POINT ClampOffset(POINT offset, SIZE content, SIZE client);

// The vertical offset that brings a row into view: unchanged when it is
// visible already, the row at the top when it is above, its bottom at the
// client bottom when it is below.
int OffsetShowingRow(int row, int pitch, int offsetY, int clientHeight);

// A text that fits a width: unchanged when it fits, else shortened one
// character at a time with "..." appended until it fits or no more than
// three characters remain before the "...". measure gives a text's width and
// must not shrink as a text grows; it is called a number of times
// logarithmic in the text's length.
std::wstring ShortenToFit(const std::wstring& text, int width, const std::function<int(const std::wstring&)>& measure);

}  // namespace GridGeometry
