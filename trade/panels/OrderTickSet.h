// The orders ticked in the cancel list: a set of whole order numbers,
// compared exactly ("12" is not part of "123"). The ticks belong to the
// numbers, not to the rows, so they outlive reloads and page changes; an
// order that leaves the list keeps its tick.
//
// Portable: no window code.
#pragma once

#include <cstddef>
#include <set>
#include <string>

namespace Views::Trade {

class OrderTickSet {
public:
    bool IsTicked(const std::wstring& orderNo) const { return orderNos_.count(orderNo) != 0; }
    void SetTicked(const std::wstring& orderNo, bool ticked);
    std::size_t Count() const { return orderNos_.size(); }

private:
    std::set<std::wstring> orderNos_;
};

}  // namespace Views::Trade
