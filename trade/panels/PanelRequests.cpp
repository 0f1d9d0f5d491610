#include "trade/panels/PanelRequests.h"

#include <algorithm>

#include "networking/RestApi.h"

namespace Views::Trade {

void PanelRequests::Track(int requestId)
{
    Networking::RestApi* api = Networking::RestApi::Instance();
    if (requestId == 0 || api == nullptr) {
        return;
    }
    std::erase_if(ids_, [api](int id) { return api->pendingRequests.count(id) == 0; });
    ids_.push_back(requestId);
}

void PanelRequests::CancelAll()
{
    if (Networking::RestApi* api = Networking::RestApi::Instance()) {
        for (const int id : ids_) {
            api->CancelRequest(id);
        }
    }
    ids_.clear();
}

}  // namespace Views::Trade
