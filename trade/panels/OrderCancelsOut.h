// The orders whose cancel is still waiting for its reply, for the whole
// program: the cancel list and today's orders send every cancel, single or
// batch, through here, so that no order is cancelled again while a cancel
// of it is out (the second one would reach the exchange and come back as a
// refusal after the first went through). A cancel is out while the client
// still holds its pending entry, which the client takes before the reply's
// callback runs: whatever list, reload, unlock or account change comes
// between, the order is free again exactly when its cancel's own reply
// comes. Order numbers are kept with the account that cancelled them:
// another account may hold an order of the same number.
#pragma once

#include <string>

#include "networking/OrderItem.h"
#include "networking/RestApi.h"

namespace Views::Trade {

class OrderCancelsOut {
public:
    // Whether a cancel of the order, sent for the account the client now
    // holds, still waits for its reply.
    static bool Out(const Networking::OrderItem& order);
    // Sends the cancel of the order unless one is out: the request's id, 0
    // when nothing went.
    static int Send(const Networking::OrderItem& order, Networking::RestApi::ResultCallback onReply);
};

}  // namespace Views::Trade
