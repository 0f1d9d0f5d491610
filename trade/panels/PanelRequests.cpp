#include "trade/panels/PanelRequests.h"

#include <algorithm>

#include "networking/RestApi.h"

namespace Views::Trade {

void PanelRequests::Remember(int requestId, bool action)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (requestId == 0 || api == nullptr) {
        return;
    }
    std::erase_if(requests_, [api](const Request& request) { return api->pendingRequests.count(request.id) == 0; });
    requests_.push_back({requestId, action});
}

void PanelRequests::CancelQueries()
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    std::erase_if(requests_, [api](const Request& request) {
        if (request.action) {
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
