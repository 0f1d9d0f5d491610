#pragma once
// The commodity's price-volume table: price in hundredths -> volume traded
// at it, with the total and the largest volume kept as levels change, and a
// note of the levels the ticks opened since the table was last replaced, so
// that a reader follows a tick by what it changed rather than by the whole
// table. Volumes only grow between replacements (a level stops at the
// largest 32-bit volume), so the largest volume never has to be looked for.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

namespace Core {

class PriceLevels {
public:
    using Map = std::map<int32_t, uint32_t>;
    using value_type = Map::value_type;
    using const_iterator = Map::const_iterator;
    using iterator = const_iterator;

    PriceLevels() = default;
    // Replace every level, as an assignment does.
    PriceLevels(std::initializer_list<value_type> levels);
    PriceLevels(const PriceLevels& other) = default;
    PriceLevels& operator=(const PriceLevels& other);
    PriceLevels& operator=(std::initializer_list<value_type> levels);

    // Every level replaced by these (volumes of one price are added).
    void Assign(const std::vector<std::pair<int32_t, uint32_t>>& levels);
    void clear();
    // A trade of `volume` at the price.
    void Add(int32_t price, uint32_t volume);

    const Map& Levels() const { return levels_; }
    uint64_t TotalVolume() const { return totalVolume_; }
    uint32_t MaxVolume() const { return maxVolume_; }
    // Counts the times the levels were replaced or emptied: iterators into
    // Levels() taken before a change of the count are no longer valid.
    uint64_t Replacements() const { return replacements_; }
    // The prices of the levels Add opened since the last replacement, in the
    // order they were opened.
    const std::vector<int32_t>& OpenedLevels() const { return opened_; }

    const_iterator begin() const { return levels_.begin(); }
    const_iterator end() const { return levels_.end(); }
    size_t size() const { return levels_.size(); }
    bool empty() const { return levels_.empty(); }
    // The volume at the price, 0 when it has no level.
    uint32_t VolumeAt(int32_t price) const;

    friend bool operator==(const PriceLevels& a, const PriceLevels& b) { return a.levels_ == b.levels_; }
    friend bool operator==(const PriceLevels& a, const Map& b) { return a.levels_ == b; }

private:
    // Empties the levels and counts the replacement.
    void StartAgain();
    // Adds to one level, saturating; returns whether the level is new.
    bool AddToLevel(int32_t price, uint32_t volume);
    // Every level replaced by these.
    template <typename Levels>
    void Replace(const Levels& levels)
    {
        StartAgain();
        for (const auto& [price, volume] : levels)
            AddToLevel(price, volume);
    }

    Map levels_;
    uint64_t totalVolume_ = 0;
    uint32_t maxVolume_ = 0;
    uint64_t replacements_ = 0;
    std::vector<int32_t> opened_;
};

} // namespace Core
