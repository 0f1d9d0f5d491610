// Views::TickGapRequests: the stretches of trades missing between the ticks
// held that the tick list asks the server for, as the (start, count) of a
// "commodity <code> 3 <start> <count>" request. A gap is a run of sequences
// missing between two ticks held: typically the trades of an outage, between
// the ticks held before it and the newest page asked after it. Sequences
// before the oldest tick held are no gap (they come page by page as the list
// is scrolled back).
//
// Each gap is asked once for a code and connection: a sequence the answer
// does not hold stays missing (an empty cell of the list) and is not asked
// again until Forget (the next connection, a new trading day). At most
// kMaxGapsAsked gaps are asked for a code and connection: one frame of ticks
// with every other sequence missing would otherwise send (and log) a request
// for each of its hundreds of thousands of gaps. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "views/detail/TickListPage.h"

namespace Views {

class TickGapRequests {
public:
    // An outage leaves one gap; a few more come from answers that lack
    // trades. Beyond this the server is not asked any more until Forget.
    static constexpr size_t kMaxGapsAsked = 16;

    // The gaps of the code's ticks not asked yet, as (start, count), oldest
    // first; from now on they count as asked. Another code than the last
    // one starts with nothing asked.
    std::vector<std::pair<int, int>> Take(const std::wstring& code, const TickMap& ticks);
    // Every gap may be asked once more.
    void Forget();
    // The ticks the last Take stepped over looking for gaps: what it cost.
    size_t TicksWalked() const { return ticksWalked_; }

private:
    // Asks the gaps between the ticks from .. to (end excluded) not asked yet.
    void Walk(TickMap::const_iterator from, TickMap::const_iterator to, std::vector<std::pair<int, int>>& requests);
    // Whether the sequences first .. last lie inside one stretch asked.
    bool Asked(uint32_t first, uint32_t last) const;

    std::wstring code_;
    // First -> last sequence of each stretch asked (at most kMaxGapsAsked).
    std::map<uint32_t, uint32_t> asked_;
    // The oldest and newest sequence held when the gaps were looked at last
    // (every gap between them has been).
    bool walked_ = false;
    uint32_t walkedFrom_ = 0;
    uint32_t walkedTo_ = 0;
    size_t ticksWalked_ = 0;
};

}  // namespace Views
