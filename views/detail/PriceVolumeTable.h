// Views::PriceVolumeTable: the price-volume table without its window: the
// model's price table (price in hundredths -> volume) listed from the highest
// price down, its totals, the rows on screen with their two bars and
// percentage, and the scrolling by rows. The table reads the model's levels
// and totals where they are, without a copy: a frame of ticks costs the
// levels it opened and the rows on screen, whatever the size of the table.
// Portable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/PriceLevels.h"

namespace Views {

class PriceVolumeTable {
public:
    static constexpr int kRowHeight = 30;
    // The rows drawn left of the bars: number, price, volume.
    static constexpr int kBarsLeft = 270;

    struct Row {
        int number = 0;  // from 1, from the highest price
        std::wstring price;
        uint32_t priceColor = 0;
        std::wstring volume;
        float maxFraction = 0;    // of the largest row: bar 1
        float totalFraction = 0;  // of all rows: bar 2 and the percentage
        std::wstring percent;
    };

    double referencePrice = 0;

    // Shows the model's levels, which must outlive the table, from the
    // highest price.
    void Rebuild(const Core::PriceLevels& levels);
    void Rebuild(const Core::PriceLevels&&) = delete;

    // Another commodity, trading day or connection: the table is emptied and
    // stays empty until the server's answer replaced the model's table; the
    // ticks folded into the model's table meanwhile are only the last ones.
    void AwaitAnswer();
    bool AwaitingAnswer() const { return awaitingAnswer_; }
    // The model's levels changed (ticks folded in): followed from the levels
    // the ticks opened, keeping the first row shown; rebuilt when they were
    // replaced. Nothing unless an answer is awaited; true when followed.
    bool Follow(const Core::PriceLevels& levels);
    bool Follow(const Core::PriceLevels&&) = delete;
    // The model's table was replaced by the server's answer.
    void TakeAnswer(const Core::PriceLevels& levels);
    void TakeAnswer(const Core::PriceLevels&&) = delete;
    // Whether showing the table must ask the server for it: the model has
    // none, or the table waits for an answer.
    bool NeedsAsking(const Core::PriceLevels& levels) const { return levels.empty() || awaitingAnswer_; }

    int Size() const { return levels_ ? static_cast<int>(levels_->size()) : 0; }
    uint64_t TotalVolume() const { return levels_ ? levels_->TotalVolume() : 0; }
    uint32_t MaxVolume() const { return levels_ ? levels_->MaxVolume() : 0; }
    // Rows scrolled off the top.
    int FirstRow() const { return firstRow_; }
    // Rows that fit under the header in a view of that height.
    static int VisibleRowCount(int height);
    // The largest first row for that height, at least 0.
    int ScrollMax(int height) const;
    // First row = n, kept inside the rows.
    void ScrollTo(int n);
    std::vector<Row> VisibleRows(int height) const;
    // Right edge of a bar reaching `fraction` of the way from x0 to right.
    static int BarRight(int x0, int right, float fraction);

    // The levels stepped over so far: rows listed, levels scrolled past and
    // opened levels read.
    uint64_t LevelsWalked() const { return levelsWalked_; }

private:
    using Level = Core::PriceLevels::const_iterator;

    // Brings the level of the first row up to date with the model's levels.
    void BringUpToDate() const;
    // The level of the first row found again, after the model's levels were
    // replaced without the table being told.
    void Reanchor() const;
    // Follows the levels opened since the anchor was last brought up to date.
    void CatchUp() const;
    // The level `rows` rows below (negative: above) `from`, counted.
    Level Step(Level from, int rows) const;

    const Core::PriceLevels* levels_ = nullptr;  // null: none shown
    bool awaitingAnswer_ = false;
    int firstRow_ = 0;
    // The levels' replacement count and opened levels read when the anchor
    // was last brought up to date.
    mutable uint64_t replacements_ = 0;
    mutable size_t openedRead_ = 0;
    // The level of the first row, when there are rows.
    mutable Level anchor_;
    mutable uint64_t levelsWalked_ = 0;
};

}  // namespace Views
