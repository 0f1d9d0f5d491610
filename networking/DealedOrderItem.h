#pragma once
// A deal of the user (today's or historical deals).

#include <string>

namespace Networking {

struct DealedOrderItem {
    double amount = 0.0;
    std::wstring collectionCode;
    std::wstring collectionName;
    int number = 0;
    std::wstring oppositeOrderNo;
    std::wstring orderNo;
    int orderType = 0;
    double price = 0.0;
    std::wstring time;
    double transactionFee = 0.0;
    std::wstring transcationOrderNo;  // the deal number; the service spells the member so
    double costPrice = 0.0;
    double transactionLockAmount = 0.0;
};

} // namespace Networking
