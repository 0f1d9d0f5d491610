#include "trade/panels/PanelRequests.h"

#include <algorithm>

#include "networking/RestApi.h"

namespace Views::Trade {

void PanelRequests::Remember(int requestId, int busyGroup)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (requestId == 0 || api == nullptr) {
        return;
    }
    std::erase_if(requests_, [api](const Request& request) { return api->pendingRequests.count(request.id) == 0; });
    requests_.push_back({requestId, busyGroup});
}

bool PanelRequests::ActionOut(int busyGroup) const
{
    const Networking::RestApi* api = Networking::RestApi::Instance();
    if (api == nullptr || busyGroup < 0) {
        return false;
    }
    return std::any_of(requests_.begin(), requests_.end(), [api, busyGroup](const Request& request) {
        return request.busyGroup == busyGroup && api->pendingRequests.count(request.id) != 0;
    });
}

void PanelRequests::CancelQueries()
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    std::erase_if(requests_, [api](const Request& request) {
        if (request.Action()) {
            return false;
        }
        if (api != nullptr) {
            api->CancelRequest(request.id);
        }
        return true;
    });
}

void PanelRequests::CancelAll()
{
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        for (const Request& request : requests_) {
            api->CancelRequest(request.id);
        }
    }
    requests_.clear();
}

}  // namespace Views::Trade
