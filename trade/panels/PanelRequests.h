// The web-service requests a panel started whose replies would still reach
// it. A panel that goes away first withdraws them, so that no reply runs
// into a panel that no longer exists.
#pragma once

#include <vector>

namespace Views::Trade {

class PanelRequests {
public:
    PanelRequests() = default;
    ~PanelRequests() { CancelAll(); }
    PanelRequests(const PanelRequests&) = delete;
    PanelRequests& operator=(const PanelRequests&) = delete;

    // Remembers the request (0, "nothing sent", is ignored) and forgets the
    // ones already answered.
    void Track(int requestId);
    void CancelAll();

private:
    std::vector<int> ids_;
};

}  // namespace Views::Trade
