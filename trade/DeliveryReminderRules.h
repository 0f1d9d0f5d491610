// The delivery reminder's rules on plain data: which receiver field is
// missing first, and the texts of a deal's row.
#pragma once

#include <array>
#include <string>

#include "networking/TransactionTipItem.h"

namespace Views::Trade {

// What the user typed for the delivery of a deal's goods.
struct DeliveryReceiver {
    std::wstring address;
    std::wstring receiver;
    std::wstring phone;
};

// The refusal for the first empty field, in the order address, receiver,
// telephone; empty when all are filled.
std::wstring MissingReceiverField(const DeliveryReceiver& receiver);

// The row of a deal: code, price, number, deliverable quantity, amount and
// the button text "提货".
std::array<std::wstring, 6> DeliveryRowTexts(const Networking::TransactionTipItem& deal, int deliverable);

}  // namespace Views::Trade
