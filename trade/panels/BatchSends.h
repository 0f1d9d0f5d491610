// How every batch of the trade panels goes out ("全撤", "撤买", "撤卖",
// "批量撤单" of the cancel list, "全部确认" and "全部弃权" of the allotments).
// A batch waits for the replies it will get, never for the rows chosen:
// - rows that name the same order (one order number, one allotment id; rows
//   without a number share the empty one, the exchange tells them apart no
//   better) go once, and the question before the batch counts them so;
// - its reply counter is started from what the sends returned: a request
//   id for each request that went out or that the client refused through
//   its queue (both are answered), 0 for one that did not go (a cancel of
//   the order already out, no client). Replies come through the client's
//   queue, never during a send, so the count is set after the last send.
// A batch of which nothing went has no reply to end it: its caller frees
// the commands at once.
//
// Portable: no window code.
#pragma once

#include <set>
#include <type_traits>
#include <vector>

namespace Views::Trade {

// The items in their order, each key once (at its first item). Each item's
// key is taken once: a batch may hold every row of the list.
template <class Items, class KeyOf>
auto OncePerKey(const Items& items, KeyOf keyOf) -> std::vector<typename Items::value_type>
{
    using Key = std::decay_t<std::invoke_result_t<KeyOf&, const typename Items::value_type&>>;
    std::set<Key> seen;
    std::vector<typename Items::value_type> once;
    for (const auto& item : items) {
        if (seen.insert(keyOf(item)).second)
            once.push_back(item);
    }
    return once;
}

// Sends each item (sendOne returns the request's id, 0 when nothing went)
// and starts the counter with the number of requests that will be answered,
// which it returns.
template <class Counter, class Items, class SendOne>
int SendBatch(Counter& counter, const Items& items, SendOne sendOne)
{
    int answered = 0;
    for (const auto& item : items) {
        if (sendOne(item) != 0)
            ++answered;
    }
    counter.Start(answered);
    return answered;
}

}  // namespace Views::Trade
