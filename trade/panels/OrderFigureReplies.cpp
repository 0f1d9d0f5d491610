/*
 * Moves the epoch on at each order, accepted answer and account change, so a stamp taken before
 * one of them no longer matches.
 */
#include "trade/panels/OrderFigureReplies.h"

namespace Views::Trade {

int OrderFigureReplies::OrderSent()
{
    ++epoch_;
    waiting_ = true;
    return account_;
}

bool OrderFigureReplies::OrderAnswered(int ticket)
{
    // A ticket issued before an account change leaves the epoch and a newer order's wait
    // untouched.
    if (ticket != account_)
        return false;
    ++epoch_;
    waiting_ = false;
    return true;
}

void OrderFigureReplies::AccountChanged()
{
    ++account_;
    ++epoch_;
    waiting_ = false;
}

bool ReloadHoldingsAfterOrder(const HoldingsAfterOrder& facts)
{
    if (!facts.sameAccount || !facts.holdingsTabShown)
        return false;
    return facts.holdingsOwed || (facts.success && facts.reloadDue);
}

}  // namespace Views::Trade
