/*
 * Lists price levels from the highest down by walking their ascending container backwards. An
 * anchor iterator marks the level of the first row, so listing starts there without counting from
 * the top. Before rows are read or scrolled, the anchor is matched to the levels: searched again
 * after a replacement, or shifted by the levels opened above it. The anchor, firstRow_ and the two
 * counters describe one state and must change together.
 */
#include "views/detail/PriceVolumeTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <iterator>

#include "ui/CColorTable.h"

namespace Views {

namespace {

std::wstring Formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

}  // namespace

void PriceVolumeTable::Rebuild(const Core::PriceLevels& levels)
{
    levels_ = &levels;
    firstRow_ = 0;
    replacements_ = levels.Replacements();
    openedRead_ = levels.OpenedLevels().size();
    // The last element is the highest price. An empty container has no last element, so end()
    // stands for no anchor.
    anchor_ = levels.empty() ? levels.end() : std::prev(levels.end());
}

void PriceVolumeTable::AwaitAnswer()
{
    levels_ = nullptr;
    firstRow_ = 0;
    awaitingAnswer_ = true;
}

bool PriceVolumeTable::Follow(const Core::PriceLevels& levels)
{
    if (awaitingAnswer_)
        return false;
    // After a replacement the old anchor cannot be relied on, so the list starts again at the top;
    // only unchanged levels may be caught up with.
    if (levels_ != &levels || levels.Replacements() != replacements_)
        Rebuild(levels);
    else
        CatchUp();
    return true;
}

void PriceVolumeTable::TakeAnswer(const Core::PriceLevels& levels)
{
    awaitingAnswer_ = false;
    Rebuild(levels);
}

void PriceVolumeTable::BringUpToDate() const
{
    // Unlike Follow, this keeps firstRow_ after a replacement and only finds its level again.
    if (levels_->Replacements() != replacements_)
        Reanchor();
    else
        CatchUp();
}

void PriceVolumeTable::Reanchor() const
{
    replacements_ = levels_->Replacements();
    openedRead_ = levels_->OpenedLevels().size();
    // A first row beyond the new size leaves no anchor, and no rows are listed.
    anchor_ = firstRow_ < Size() ? Step(std::prev(levels_->end()), firstRow_) : levels_->end();
}

// A level opened above the first row moves the level shown there one row
// down: the first row then shows the level above it.
void PriceVolumeTable::CatchUp() const
{
    const std::vector<int32_t>& opened = levels_->OpenedLevels();
    // end() has no price to compare with, so the first row is looked up by its number instead.
    if (anchor_ == levels_->end()) {
        Reanchor();
        return;
    }
    int above = 0;
    for (size_t i = openedRead_; i < opened.size(); ++i) {
        ++levelsWalked_;
        // With the anchor at 10050, opening 10060 and 10040 counts one above, and the anchor moves
        // up one level while firstRow_ stays the same.
        if (opened[i] > anchor_->first)
            ++above;
    }
    openedRead_ = opened.size();
    anchor_ = Step(anchor_, -above);
}

PriceVolumeTable::Level PriceVolumeTable::Step(Level from, int rows) const
{
    // A row down is a lower price, hence the decrement. Nothing checks the bounds here: callers
    // must keep the steps inside the levels.
    for (; rows > 0; --rows, ++levelsWalked_)
        --from;
    for (; rows < 0; ++rows, ++levelsWalked_)
        ++from;
    return from;
}

int PriceVolumeTable::VisibleRowCount(int height)
{
    // One row goes to the header: a height of 100 holds 3 rows, leaving 2. Below 30 the result
    // would be -1 without the maximum.
    return std::max(0, height / kRowHeight - 1);
}

int PriceVolumeTable::ScrollMax(int height) const
{
    return std::max(0, Size() - VisibleRowCount(height));
}

// From whichever of the first row, the top and the bottom is nearest.
void PriceVolumeTable::ScrollTo(int n)
{
    const int size = Size();
    // The height is unknown here, so the limit is the last row rather than ScrollMax.
    const int target = std::clamp(n, 0, std::max(0, size - 1));
    if (size == 0) {
        firstRow_ = target;
        return;
    }
    // The distance from the anchor means something only once the anchor matches firstRow_.
    BringUpToDate();
    const int fromTop = target;
    const int fromBottom = size - 1 - target;
    const bool anchored = anchor_ != levels_->end();
    // Of 100 rows, going from 40 to 45 takes 5 steps from the anchor, against 45 from the top and
    // 54 from the bottom. Without an anchor the cost is size, which never wins.
    const int fromAnchor = anchored ? std::abs(target - firstRow_) : size;
    if (fromAnchor <= fromTop && fromAnchor <= fromBottom)
        anchor_ = Step(anchor_, target - firstRow_);
    else if (fromTop <= fromBottom)
        anchor_ = Step(std::prev(levels_->end()), fromTop);
    else
        anchor_ = Step(levels_->begin(), -fromBottom);
    firstRow_ = target;
}

std::vector<PriceVolumeTable::Row> PriceVolumeTable::VisibleRows(int height) const
{
    std::vector<Row> rows;
    if (!levels_)
        return rows;
    BringUpToDate();
    const int count = VisibleRowCount(height);
    const uint64_t totalVolume = TotalVolume();
    const uint32_t maxVolume = MaxVolume();
    Level level = anchor_;
    for (int k = 0; k < count && level != levels_->end(); ++k) {
        ++levelsWalked_;
        Row row;
        row.number = firstRow_ + k + 1;
        // Levels are keyed in hundredths: 10050 is 100.50.
        const double price = level->first / 100.0;
        row.price = Formatted("%.02f", price);
        const double difference = price - referencePrice;
        row.priceColor = Utils::CColorTable::Color(difference > 0.00001 ? 5 : difference < -0.00001 ? 6 : 11);
        row.volume = std::to_wstring(level->second);
        row.maxFraction = maxVolume == 0 ? 0.0f : static_cast<float>(level->second) / static_cast<float>(maxVolume);
        row.totalFraction =
            totalVolume == 0 ? 0.0f : static_cast<float>(level->second) / static_cast<float>(totalVolume);
        row.percent = Formatted("%.02f%%", static_cast<double>(row.totalFraction * 100.0f));
        rows.push_back(std::move(row));
        // The lowest price has no predecessor, so end() is set to stop the loop.
        level = level == levels_->begin() ? levels_->end() : std::prev(level);
    }
    return rows;
}

int PriceVolumeTable::BarRight(int x0, int right, float fraction)
{
    // Interpolates and drops the fraction of a pixel: from 270 to 470, a share of 0.25 ends at
    // 320.
    return static_cast<int>((1.0f - fraction) * static_cast<float>(x0) + static_cast<float>(right) * fraction);
}

}  // namespace Views
