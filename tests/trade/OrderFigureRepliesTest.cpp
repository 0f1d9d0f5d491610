// Which funds and holdings replies an order form may show: a table of what
// happened between a request and its reply.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trade/panels/OrderFigureReplies.h"

namespace Views::Trade {
namespace {

enum class Step { kAsk, kOrderSent, kOrderAnswered, kAccountChanged };

struct Case {
    const char* name;
    std::vector<Step> steps;  // kAsk once, where the figure is asked for
    bool shown;               // whether the reply, arriving after the steps, is shown
    bool deducts;             // whether the order's reply deducts (true when it has none)
};

TEST(OrderFigureReplies, AReplyIsShownOnlyWhenNoOrderOrAccountChangeCameBetween)
{
    using S = Step;
    const std::vector<Case> cases = {
        {"nothing between", {S::kAsk}, true, true},
        {"asked before an order still out", {S::kAsk, S::kOrderSent}, false, true},
        {"asked before an order answered", {S::kAsk, S::kOrderSent, S::kOrderAnswered}, false, true},
        {"asked while an order is out", {S::kOrderSent, S::kAsk}, false, true},
        {"asked while out, answered after", {S::kOrderSent, S::kAsk, S::kOrderAnswered}, false, true},
        {"asked after the order's reply", {S::kOrderSent, S::kOrderAnswered, S::kAsk}, true, true},
        {"asked before an account change", {S::kAsk, S::kAccountChanged}, false, true},
        {"another account while an order is out", {S::kOrderSent, S::kAccountChanged, S::kAsk}, true, true},
        {"the old order's reply after the change",
         {S::kOrderSent, S::kAccountChanged, S::kAsk, S::kOrderAnswered},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderFigureReplies figures;
        int stamp = -1;
        int ticket = -1;
        bool deducted = true;
        for (const Step step : c.steps) {
            switch (step) {
            case S::kAsk:
                stamp = figures.Ask();
                break;
            case S::kOrderSent:
                ticket = figures.OrderSent();
                break;
            case S::kOrderAnswered:
                deducted = figures.OrderAnswered(ticket);
                break;
            case S::kAccountChanged:
                figures.AccountChanged();
                break;
            }
        }
        EXPECT_EQ(c.shown, figures.Fresh(stamp));
        EXPECT_EQ(c.deducts, deducted);
    }
}

// The holdings tab chosen while an order was out had its reply dropped:
// the order's reply asks again, success or failure, on the same account.
TEST(OrderFigureReplies, AnOrdersReplyAsksTheHoldingsTheTabStillOwes)
{
    struct Row {
        const char* name;
        HoldingsAfterOrder facts;
        bool asks;
    };
    // success, same account, holdings tab shown, reload due, holdings owed
    const Row rows[] = {
        {"failure, the tab owes", {false, true, true, false, true}, true},
        {"success, the tab owes", {true, true, true, false, true}, true},
        {"success, the reload is due", {true, true, true, true, false}, true},
        {"failure, the reload is due, nothing owed", {false, true, true, true, false}, false},
        {"success, neither due nor owed", {true, true, true, false, false}, false},
        {"another tab shown", {false, true, false, true, true}, false},
        {"another account's order", {false, false, true, true, true}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.asks, ReloadHoldingsAfterOrder(row.facts));
    }
}

}  // namespace
}  // namespace Views::Trade
