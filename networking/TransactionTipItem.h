#pragma once
// A deal whose goods may be delivered.

#include <string>

namespace Networking {

struct TransactionTipItem {
    std::wstring transactionNo;
    std::wstring collectionCode;
    double amount = 0.0;
    double price = 0.0;
    int number = 0;
};

} // namespace Networking
