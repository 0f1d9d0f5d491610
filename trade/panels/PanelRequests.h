// The web-service requests a panel started whose replies would still reach
// it. A panel that goes away first withdraws them, so that no reply runs
// into a panel that no longer exists. When the session passes to another
// account the panel withdraws its queries (funds, holdings, lists): their
// replies belong to the previous account. What the user did (an order, a
// transfer, a cancel, a change) is still answered.
#pragma once

#include <vector>

namespace Views::Trade {

class PanelRequests {
public:
    PanelRequests() = default;
    ~PanelRequests() { CancelAll(); }
    PanelRequests(const PanelRequests&) = delete;
    PanelRequests& operator=(const PanelRequests&) = delete;

    // Remembers a query (0, "nothing sent", is ignored) and forgets the
    // requests already answered.
    void Track(int requestId) { Remember(requestId, false); }
    // Remembers an action of the user's, likewise.
    void TrackAction(int requestId) { Remember(requestId, true); }
    // Withdraws the queries still out; the actions stay.
    void CancelQueries();
    void CancelAll();

private:
    struct Request {
        int id;
        bool action;
    };

    void Remember(int requestId, bool action);

    std::vector<Request> requests_;
};

}  // namespace Views::Trade
