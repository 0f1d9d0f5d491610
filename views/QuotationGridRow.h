// Views::QuotationGridRow: one data row on screen in the quotes grid, with
// the column and cell records it is made of. A row keeps the index of the
// data row it shows, never an address into the data source: the source's
// records may move between two fills. Portable (no window handles).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Views {

// Horizontal centring, the format the data sources pass (DT_CENTER).
inline constexpr unsigned kGridCellCentred = 0x1;

struct GridRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Intersects(const GridRect& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const GridRect&) const = default;
};

struct GridColumn {
    std::wstring title;
    int width = 0;

    bool operator==(const GridColumn&) const = default;
};

struct GridCell {
    std::wstring text;
    uint32_t textColor = 0;
    uint32_t backColor = 0;  // 0: the row's background
    unsigned format = kGridCellCentred;
};

class QuotationGridRow {
public:
    int index = -1;
    std::vector<GridCell> cells;
    GridRect rect;
    // Set by the data source when the index had data.
    bool filled = false;

    // Every (re)use starts from an empty row.
    void Reuse(int newIndex, const GridRect& newRect);

    // "--" for 0, otherwise "%d".
    void AddIntCell(int32_t value, uint32_t textColor, unsigned format = kGridCellCentred);
    // "--" below 0.00001 in magnitude, otherwise "%.02f".
    void AddPriceCell(double value, uint32_t textColor, unsigned format = kGridCellCentred);
    // "%.02f%%", always.
    void AddPercentCell(float value, uint32_t textColor, unsigned format = kGridCellCentred);
    void AddTextCell(const std::wstring& text, uint32_t textColor, unsigned format = kGridCellCentred);
};

}  // namespace Views
