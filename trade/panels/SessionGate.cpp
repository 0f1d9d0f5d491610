/*
 * Each Client call overwrites the debt with its own outcome; TakeOwed reads and clears it in one
 * step.
 */
#include "trade/panels/SessionGate.h"

#include <utility>

#include "networking/RestApi.h"

namespace Views::Trade {

Networking::RestApi* SessionGate::Client()
{
    Networking::RestApi* api = Networking::RestApi::SessionInstance();
    owed_ = api == nullptr;
    return api;
}

bool SessionGate::TakeOwed()
{
    return std::exchange(owed_, false);
}

}  // namespace Views::Trade
