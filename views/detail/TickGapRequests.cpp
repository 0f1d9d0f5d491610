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
    ticksWalked_ = 0;
    std::vector<std::pair<int, int>> requests;
    if (ticks.empty() || asked_.size() >= kMaxGapsAsked)
        return requests;
    const uint32_t oldest = ticks.begin()->first;
    const uint32_t newest = ticks.rbegin()->first;
    // Without a missing sequence the span of the ticks equals their count.
    const uint64_t span = static_cast<uint64_t>(newest) - oldest + 1;
    if (span != ticks.size()) {
        // A gap between ticks walked before is asked already, or has been
        // answered since; a frame adds older ticks (a page scrolled back),
        // newer ones (the trades pushed) or both, so only the stretches
        // beyond those walked are walked: a frame costs what it added, not
        // the day's ticks. Ticks of which none were walked are walked whole.
        if (walked_ && oldest <= walkedTo_ && newest >= walkedFrom_) {
            if (oldest < walkedFrom_)
                Walk(ticks.begin(), std::next(ticks.lower_bound(walkedFrom_)), requests);
            Walk(std::prev(ticks.upper_bound(walkedTo_)), ticks.end(), requests);
        } else {
            Walk(ticks.begin(), ticks.end(), requests);
        }
    }
    walked_ = true;
    walkedFrom_ = oldest;
    walkedTo_ = newest;
    return requests;
}

void TickGapRequests::Walk(TickMap::const_iterator from, TickMap::const_iterator to,
                           std::vector<std::pair<int, int>>& requests)
{
    if (from == to)
        return;
    for (auto held = from, next = std::next(from); next != to && asked_.size() < kMaxGapsAsked; held = next++) {
        ++ticksWalked_;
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
