/*
 * Keeps a price-to-volume map whose total and largest volume are updated inside AddToLevel, so
 * TotalVolume and MaxVolume just read a field. Whole-table loads go through Replace, which empties
 * everything first; Add alone records new prices in opened_.
 */
#include "PriceLevels.h"

#include <algorithm>
#include <limits>

namespace Core {

PriceLevels::PriceLevels(std::initializer_list<value_type> levels)
{
    Replace(levels);
}

PriceLevels& PriceLevels::operator=(const PriceLevels& other)
{
    if (this == &other)
        return *this;
    // Goes above both counts, so a reader that remembered either one sees a change: 3 and 7 give
    // 8.
    const uint64_t replacements = std::max(replacements_, other.replacements_) + 1;
    levels_ = other.levels_;
    totalVolume_ = other.totalVolume_;
    maxVolume_ = other.maxVolume_;
    opened_.clear();
    replacements_ = replacements;
    return *this;
}

PriceLevels& PriceLevels::operator=(std::initializer_list<value_type> levels)
{
    Replace(levels);
    return *this;
}

void PriceLevels::Assign(const std::vector<std::pair<int32_t, uint32_t>>& levels)
{
    Replace(levels);
}

void PriceLevels::clear()
{
    StartAgain();
}

void PriceLevels::Add(int32_t price, uint32_t volume)
{
    if (AddToLevel(price, volume))
        opened_.push_back(price);
}

uint32_t PriceLevels::VolumeAt(int32_t price) const
{
    const auto found = levels_.find(price);
    return found == levels_.end() ? 0 : found->second;
}

void PriceLevels::StartAgain()
{
    levels_.clear();
    opened_.clear();
    totalVolume_ = 0;
    maxVolume_ = 0;
    ++replacements_;
}

bool PriceLevels::AddToLevel(int32_t price, uint32_t volume)
{
    const auto [level, opened] = levels_.try_emplace(price, 0u);
    // A level at 4294967290 given 10 more takes only 5; the total grows by the same 5 and so stays
    // the sum of the levels.
    const uint32_t room = std::numeric_limits<uint32_t>::max() - level->second;
    const uint32_t added = std::min(volume, room);
    level->second += added;
    totalVolume_ += added;
    maxVolume_ = std::max(maxVolume_, level->second);
    return opened;
}

} // namespace Core
