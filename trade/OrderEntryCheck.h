// The checks every order goes through before it is sent, and the
// purchasable quantity of the buy forms. Plain data: the forms read their
// controls into an OrderEntryForm, the market facts come from the model
// (OrderMarketFacts::Of), and ValidateOrderEntry answers with the first
// refusal.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/CommodityDetail.h"
#include "core/TradingSession.h"

namespace Core {
class MarketDataModel;
}

namespace Views::Trade {

// Which tests an order form runs: the ordinary panels all of them, the
// listing panels neither the current-commodity test nor the order-size and
// tick tests, the quick dialogs no known-code test.
enum class OrderEntryVariant { Ordinary, Listing, Quick };

// What the form holds when its order button is pressed.
struct OrderEntryForm {
    // False when a field did not read: the form has beeped and focused it,
    // and the submission ends without a message.
    bool read = true;
    std::wstring code;
    // The code whose data (limits, price list, quantity limit) the form
    // shows: the code box may hold another one, pasted or left by a
    // cancelled picker.
    std::wstring shownCode;
    double price = 0;
    int quantity = 0;
    int quantityLimit = 0;
    // Copied from the current commodity when the form refreshed.
    double limitUp = 0;
    double limitDown = 0;
};

// What the checks read of the market-data model.
struct OrderMarketFacts {
    int64_t serverSeconds = 0;
    std::vector<Core::TradingSession> sessions;
    std::set<int64_t> closedDates;
    bool codeListed = false;            // the form's code is in the master list
    std::wstring currentCode;           // the model's current commodity
    bool detailArrived = false;         // its exchange information came
    Core::CommodityDetail detail;

    static OrderMarketFacts Of(const Core::MarketDataModel& model, const std::wstring& code);
};

struct OrderEntryVerdict {
    enum class Outcome { Passed, Unread, Refused };
    Outcome outcome = Outcome::Passed;
    std::wstring message;  // the refusal's text

    bool Passed() const { return outcome == Outcome::Passed; }
};

// Tolerance of every price comparison.
inline constexpr double kPriceTolerance = 1e-5;

OrderEntryVerdict ValidateOrderEntry(OrderEntryVariant variant, const OrderEntryForm& form,
                                     const OrderMarketFacts& market);

// True when the price lies a whole number of ticks from the base price,
// counted in whole cents; a tick below one cent allows every price.
bool IsOnTickGrid(double price, double base, double tick);

// The whole quantity that funds buy at the price with the fee rate on top;
// 0 for a price of 0 or no funds, at most the largest 32-bit value. Funds
// that buy a whole number exactly buy it, though the division lands a hair
// below (110.00 at 1.10 buys 100).
int PurchasableQuantity(double funds, double price, double feeRate);

// The funds left after an order of the quantity at the price, in whole
// cents.
double FundsAfterOrder(double funds, int quantity, double price);

}  // namespace Views::Trade
