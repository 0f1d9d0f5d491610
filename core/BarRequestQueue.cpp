/*
 * Keeps sent requests in a deque, adding at the back and searching from the front, so a code noted
 * twice is answered oldest first.
 */
#include "BarRequestQueue.h"

#include <algorithm>
#include <iterator>

namespace Core {

void BarRequestQueue::Note(const std::wstring& code, CommodityDataKind kind)
{
    if (owed_.size() >= kLimit)
        owed_.pop_front();
    owed_.push_back({code, kind});
}

std::optional<CommodityDataKind> BarRequestQueue::Take(const std::wstring& code)
{
    const auto answered =
        std::find_if(owed_.begin(), owed_.end(), [&code](const Request& request) { return request.code == code; });
    if (answered == owed_.end())
        return std::nullopt;
    const CommodityDataKind kind = answered->kind;
    // With A, B, A owed, taking B drops the first two and leaves the last A.
    owed_.erase(owed_.begin(), std::next(answered));
    return kind;
}

} // namespace Core
