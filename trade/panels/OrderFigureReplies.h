// Which funds and holdings replies an order form may still show.
//
// A figure asked for before an order went out is stale once the order was
// placed: the order's reply deducts it locally, and a reply that left the
// server before the order would bring the old figure back. So is a figure
// asked for while the order was outstanding (the server may have answered
// it before or after booking the order). After an account change every
// figure asked for before it belongs to the previous account, and an order
// the previous account placed deducts nothing from the new one; the form
// no longer waits for that order's reply to take the new account's figures.
#pragma once

namespace Views::Trade {

class OrderFigureReplies {
public:
    // The stamp a funds or holdings request carries.
    int Ask() const { return epoch_; }
    // Whether the reply to a request of that stamp may be shown now.
    bool Fresh(int stamp) const { return stamp == epoch_ && !waiting_; }

    // An order went out; the ticket its reply hands back.
    int OrderSent();
    // The reply of the order with that ticket came: whether it may deduct
    // what it booked from the figures shown.
    bool OrderAnswered(int ticket);
    void AccountChanged();

private:
    int epoch_ = 0;
    int account_ = 0;
    bool waiting_ = false;
};

// Whether an order form asks for the holdings again once an order's reply
// came. A holdings reply dropped as stale while the order was out left the
// holdings tab owing its rows: the reply pays that debt whether the order
// succeeded or failed, as long as it is still the same account's. A
// success also asks when the tab's reload limit allows it.
struct HoldingsAfterOrder {
    bool success = false;
    bool sameAccount = false;
    bool holdingsTabShown = false;
    bool reloadDue = false;
    bool holdingsOwed = false;
};
bool ReloadHoldingsAfterOrder(const HoldingsAfterOrder& facts);

}  // namespace Views::Trade
