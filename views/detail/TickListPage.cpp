/*
 * Lays a run of trade sequences out on a grid, so that a cell's place follows from its sequence
 * alone. The page keeps just the oldest sequence, the length of the run and the offset of the
 * first cell; the ticks stay in the caller's map. Cells must therefore get the map that Refresh or
 * OnTicksChanged took last. Sequences not held keep their place as gaps.
 */
#include "views/detail/TickListPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/CColorTable.h"

namespace Views {

namespace {

// Prices are doubles, so differences up to this size count as no change.
constexpr double kTolerance = 0.00001;

std::wstring Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

uint32_t ColorAgainst(double price, double reference)
{
    const double difference = price - reference;
    if (difference > kTolerance)
        return Utils::CColorTable::Color(5);
    if (difference < -kTolerance)
        return Utils::CColorTable::Color(6);
    return Utils::CColorTable::Color(11);
}

}  // namespace

TickListGrid TickListGrid::For(int width, int height)
{
    TickListGrid grid;
    // At least one column, which also keeps the next line from dividing by zero in a narrow
    // window.
    grid.columns = std::max(1, width / kMinColumnWidth);
    grid.columnWidth = std::max(0, (width - 2 * kMargin) / grid.columns);
    grid.rows = std::max(0, height / kRowHeight);
    grid.cellCount = grid.columns * grid.rows;
    return grid;
}

TickListGrid::Box TickListGrid::CellBox(int row, int column) const
{
    return {column * columnWidth + kMargin, row * kRowHeight, (column + 1) * columnWidth + kMargin,
            (row + 1) * kRowHeight};
}

void TickListPage::Resize(int width, int height)
{
    grid = TickListGrid::For(width, height);
    // A larger grid lowers ScrollMax, so the old first cell may have to move back.
    ScrollTo(firstCell);
}

void TickListPage::Take(const TickMap& ticks)
{
    if (ticks.empty()) {
        oldestSequence = 0;
        tickCount = 0;
        return;
    }
    oldestSequence = ticks.begin()->first;
    // Counts the span of sequences, not the ticks held: 100, 101 and 105 give 6. The cap keeps the
    // count within an int.
    tickCount = static_cast<int>(std::min<uint64_t>(ticks.rbegin()->first - oldestSequence + 1u, 0x7FFFFFFF));
}

void TickListPage::Refresh(const TickMap& ticks)
{
    Take(ticks);
    firstCell = ScrollMax();
}

void TickListPage::OnTicksChanged(const TickMap& ticks)
{
    // This and the next line need the old range, so they must run before Take overwrites it.
    const bool followNewest = firstCell < 0 || AtNewestPage();
    // Remembers the trade shown first, not its offset. With the oldest at 500 and first cell 20
    // that is 520; once ticks from 400 arrive, its offset becomes 120. Signed 64-bit values let
    // the later difference go below zero before it is clamped.
    const int64_t firstSequence = static_cast<int64_t>(oldestSequence) + std::max(firstCell, 0);
    Take(ticks);
    if (followNewest)
        firstCell = ScrollMax();
    else
        ScrollTo(static_cast<int>(std::clamp<int64_t>(firstSequence - oldestSequence, 0, tickCount)));
}

int TickListPage::ScrollMax() const
{
    return std::max(0, tickCount - grid.cellCount);
}

void TickListPage::ScrollTo(int offset)
{
    firstCell = std::clamp(offset, 0, ScrollMax());
}

std::vector<TickCell> TickListPage::Cells(const TickMap& ticks) const
{
    std::vector<TickCell> cells;
    if (ticks.empty() || grid.rows <= 0)
        return cells;
    const uint32_t white = Utils::CColorTable::Color(11);
    for (int k = 0; k < grid.cellCount; ++k) {
        const int offset = std::max(firstCell, 0) + k;
        if (offset >= tickCount)
            break;
        const uint32_t sequence = oldestSequence + static_cast<uint32_t>(offset);
        const auto tick = ticks.find(sequence);
        if (tick == ticks.end())
            continue;  // a trade not held (an outage, a page not fetched): an empty cell
        // Sequence 0 has no predecessor, and subtracting 1 would wrap to the largest value.
        const auto prev = sequence > 0 ? ticks.find(sequence - 1) : ticks.end();
        const Core::TickRecord& trade = tick->second;
        // The second modulo brings times before the epoch into the day: -1 becomes 86399, shown as
        // 23:59:59.
        const int64_t second = ((trade.time % 86400) + 86400) % 86400;

        TickCell cell;
        // Cells fill a column before the next one starts: with 10 rows, k = 23 lands in row 3 of
        // column 2.
        cell.row = k % grid.rows;
        cell.column = k / grid.rows;
        cell.sequence = sequence;
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", static_cast<int>(second / 3600),
                      static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
        cell.time = std::wstring(time, time + std::char_traits<char>::length(time));
        cell.priceColor = ColorAgainst(trade.price, referencePrice);
        cell.volume = std::to_wstring(trade.volume);
        cell.volumeColor = white;
        // Without the preceding trade no direction is known: a full-width space takes the arrow's
        // place and the volume stays white.
        if (prev == ticks.end()) {
            cell.price = Formatted("%.02f", trade.price) + L"\u3000";
        } else {
            const Core::TickRecord& before = prev->second;
            if (std::fabs(trade.price - before.price) > kTolerance) {
                cell.price = Formatted("%.02f", trade.price);
                cell.arrow = trade.price > before.price ? L"\u25B2" : L"\u25BC";
                cell.arrowColor = ColorAgainst(trade.price, before.price);
            } else {
                cell.price = Formatted("%.02f", trade.price) + L"\u3000";
            }
            // The volume shows the move since the preceding trade, whereas the price is coloured
            // against referencePrice.
            cell.volumeColor = ColorAgainst(trade.price, before.price);
            // Compares whole minutes: times 119 and 120 are one second apart but fall in minutes 1
            // and 2.
            cell.newMinute = before.time / 60 != trade.time / 60;
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

std::optional<std::pair<int, int>> TickListPage::OlderTicksRequest(const TickMap& ticks, int cellCount)
{
    if (ticks.empty() || cellCount <= 0)
        return std::nullopt;
    // Signed and 64 bits wide, so that taking off cellCount can go below zero. With 60 cells, an
    // oldest sequence of 500 asks for 60 from 440.
    const int64_t first = ticks.begin()->first;
    if (first - cellCount > 0)
        return std::make_pair(static_cast<int>(first - cellCount), cellCount);
    // Less than a full page, or exactly one, is left: an oldest sequence of 40 asks for 40 from 0.
    // At 0 nothing older exists.
    if (first > 0)
        return std::make_pair(0, static_cast<int>(first));
    return std::nullopt;
}

}  // namespace Views
