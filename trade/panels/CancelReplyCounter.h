// The replies still expected from the last confirmed cancel batch. A new
// batch replaces the count (it does not add to it); every batch reply takes
// one off, and each reply that leaves the count at 0 or below ends a batch:
// "操作完成" and a reload. So a batch of two confirmed while one reply of a
// batch of three is still missing ends twice, at 0 and at -1.
//
// Portable: no window code.
#pragma once

namespace Views::Trade {

class CancelReplyCounter {
public:
    void Start(int replies) { pending_ = replies; }
    // True when this reply ends a batch.
    bool OnReply() { return --pending_ <= 0; }
    int Pending() const { return pending_; }

private:
    int pending_ = 0;
};

}  // namespace Views::Trade
