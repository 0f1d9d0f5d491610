// Views::PriceVolumeTable: the price-volume table without its window: a copy
// of the model's price table (price in hundredths -> volume) listed from the
// highest price down, its totals, the rows on screen with their two bars and
// percentage, and the scrolling by rows. The model's table counts each tick
// once, so the table is always rebuilt from it rather than fed ticks.
// Portable.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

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

    std::map<int32_t, uint32_t> priceVolumes;
    uint64_t totalVolume = 0;
    uint32_t maxVolume = 0;
    // Rows scrolled off the top.
    int firstRow = 0;
    double referencePrice = 0;

    // Copies the model's table and starts again at the highest price.
    void Rebuild(const std::map<int32_t, uint32_t>& table);

    // Another commodity, trading day or connection: the table is emptied and
    // stays empty until the server's answer replaced the model's table; the
    // ticks folded into the model's table meanwhile are only the last ones.
    void AwaitAnswer();
    bool AwaitingAnswer() const { return awaitingAnswer_; }
    // The model's table changed (ticks folded in): rebuilt from it, unless an
    // answer is awaited; true when rebuilt.
    bool Follow(const std::map<int32_t, uint32_t>& table);
    // The model's table was replaced by the server's answer.
    void TakeAnswer(const std::map<int32_t, uint32_t>& table);
    // Whether showing the table must ask the server for it: the model has
    // none, or the table waits for an answer.
    bool NeedsAsking(const std::map<int32_t, uint32_t>& table) const { return table.empty() || awaitingAnswer_; }
    int Size() const { return static_cast<int>(priceVolumes.size()); }
    // Rows that fit under the header in a view of that height.
    static int VisibleRowCount(int height);
    // The largest first row for that height, at least 0.
    int ScrollMax(int height) const;
    // First row = n, kept inside the rows.
    void ScrollTo(int n);
    std::vector<Row> VisibleRows(int height) const;
    // Right edge of a bar reaching `fraction` of the way from x0 to right.
    static int BarRight(int x0, int right, float fraction);

private:
    bool awaitingAnswer_ = false;
};

}  // namespace Views
