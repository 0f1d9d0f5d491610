// Views::TickListPage: the tick list without its window. The cells of a page
// fill a column top to bottom, then the next column to the right; a cell is
// addressed by its offset from the oldest tick held (the sequence minus the
// oldest sequence), and a sequence the model does not hold is an empty cell.
// The page follows the newest ticks while it shows them; scrolled back, it
// keeps showing the same ticks when newer or older ones arrive. Portable.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/TickRecord.h"

namespace Views {

using TickMap = std::map<uint32_t, Core::TickRecord>;

struct TickListGrid {
    static constexpr int kMinColumnWidth = 175;
    static constexpr int kRowHeight = 16;
    static constexpr int kMargin = 5;

    int columns = 1;
    int rows = 0;
    int columnWidth = 0;
    int cellCount = 0;

    static TickListGrid For(int width, int height);
    // Left, top, right, bottom of a cell in the view.
    struct Box {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };
    Box CellBox(int row, int column) const;
};

struct TickCell {
    int row = 0;
    int column = 0;
    uint32_t sequence = 0;
    std::wstring time;  // in the label grey
    std::wstring price;
    uint32_t priceColor = 0;
    std::wstring arrow;  // "▲", "▼" or empty
    uint32_t arrowColor = 0;
    std::wstring volume;  // right-aligned
    uint32_t volumeColor = 0;
    // The tick opens a new minute: a dotted line along the cell's top.
    bool newMinute = false;
};

class TickListPage {
public:
    TickListGrid grid;
    // Offset of the tick in the first cell; -1 before the first look.
    int firstCell = -1;
    // The span of the ticks held: newest sequence - oldest sequence + 1.
    int tickCount = 0;
    uint32_t oldestSequence = 0;
    double referencePrice = 0;

    void Resize(int width, int height);
    // Takes the model's ticks and shows the newest page.
    void Refresh(const TickMap& ticks);
    // Takes the model's ticks after a change, keeping the page (see above).
    void OnTicksChanged(const TickMap& ticks);
    // The largest first cell: 0 when every tick fits on one page.
    int ScrollMax() const;
    // First cell = offset, kept inside 0 .. ScrollMax().
    void ScrollTo(int offset);
    bool AtNewestPage() const { return firstCell >= ScrollMax(); }

    // The cells of the page shown, texts and colours included.
    std::vector<TickCell> Cells(const TickMap& ticks) const;

    // The "commodity <code> 3 <start> <count>" arguments that ask for the
    // page before the oldest tick held; nothing when that is sequence 0 or
    // no tick is held.
    static std::optional<std::pair<int, int>> OlderTicksRequest(const TickMap& ticks, int cellCount);

private:
    void Take(const TickMap& ticks);
};

}  // namespace Views
