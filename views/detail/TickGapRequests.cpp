#include "views/detail/TickGapRequests.h"

#include <iterator>
#include <limits>

namespace Views {

std::vector<std::pair<int, int>> TickGapRequests::Take(const std::wstring& code, const TickMap& ticks)
{
    if (code != code_) {
        Forget();
        code_ = code;
    }
    std::vector<std::pair<int, int>> requests;
    if (ticks.size() < 2 || asked_.size() >= kMaxGapsAsked)
        return requests;
    // Without a missing sequence the span of the ticks equals their count.
    const uint64_t span = static_cast<uint64_t>(ticks.rbegin()->first) - ticks.begin()->first + 1;
    if (span == ticks.size())
        return requests;
    // A gap between ticks walked before is asked already, or has been
    // answered since; new trades only add ticks after the newest one walked,
    // so a push costs what it added, not the day's ticks. Older ticks than
    // those walked (a page scrolled back), or none of them left, take a walk
    // of all.
    auto held = ticks.begin();
    if (walked_ && ticks.begin()->first >= walkedFrom_ && ticks.begin()->first <= walkedTo_)
        held = std::prev(ticks.upper_bound(walkedTo_));
    for (auto next = std::next(held); next != ticks.end() && asked_.size() < kMaxGapsAsked; held = next++) {
        if (next->first - held->first < 2)
            continue;
        const uint32_t first = held->first + 1;
        const uint32_t last = next->first - 1;
        // The request line carries ints.
        if (last > static_cast<uint32_t>(std::numeric_limits<int>::max()) || Asked(first, last))
            continue;
        asked_[first] = last;
        requests.emplace_back(static_cast<int>(first), static_cast<int>(last - first + 1));
    }
    walked_ = true;
    walkedFrom_ = ticks.begin()->first;
    walkedTo_ = ticks.rbegin()->first;
    return requests;
}

void TickGapRequests::Forget()
{
    asked_.clear();
    walked_ = false;
}

bool TickGapRequests::Asked(uint32_t first, uint32_t last) const
{
    auto stretch = asked_.upper_bound(first);
    if (stretch == asked_.begin())
        return false;
    --stretch;
    return stretch->second >= last;
}

}  // namespace Views
