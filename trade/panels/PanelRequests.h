// The web-service requests a panel started whose replies would still reach
// it. A panel that goes away first withdraws them, so that no reply runs
// into a panel that no longer exists. When the session passes to another
// account the panel withdraws its queries (funds, holdings, lists): their
// replies belong to the previous account. What the user did (an order, a
// transfer, a cancel, a change) is still answered.
//
// An action also names the busy group of the panel it locked. The group
// stays locked until that action's own reply: an action is out while the
// client still holds its pending entry, which the client takes before the
// reply's callback runs, so the reply itself may free the group.
#pragma once

#include <vector>

namespace Views::Trade {

class PanelRequests {
public:
    // The busy group of an action that locks nothing.
    static constexpr int kLocksNothing = -1;

    PanelRequests() = default;
    ~PanelRequests() { CancelAll(); }
    PanelRequests(const PanelRequests&) = delete;
    PanelRequests& operator=(const PanelRequests&) = delete;

    // Remembers a query (0, "nothing sent", is ignored) and forgets the
    // requests already answered.
    void Track(int requestId) { Remember(requestId, kQuery); }
    // Remembers an action of the user's and the busy group it locked,
    // likewise.
    void TrackAction(int requestId, int busyGroup) { Remember(requestId, busyGroup < 0 ? kLocksNothing : busyGroup); }
    // Whether an action that locked the group still waits for its reply.
    bool ActionOut(int busyGroup) const;
    // Withdraws the queries still out; the actions stay.
    void CancelQueries();
    void CancelAll();

private:
    static constexpr int kQuery = -2;

    struct Request {
        int id;
        // kQuery, kLocksNothing or the group the action locked.
        int busyGroup;
        bool Action() const { return busyGroup != kQuery; }
    };

    void Remember(int requestId, int busyGroup);

    std::vector<Request> requests_;
};

}  // namespace Views::Trade
