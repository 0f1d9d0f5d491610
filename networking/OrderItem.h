#pragma once
// An order of the user (today's, cancellable or historical orders).

#include <string>

namespace Networking {

struct OrderItem {
    std::wstring entrustOrderNo;
    std::wstring collectionCode;
    std::wstring collectionName;
    std::wstring orderTime;  // as the server writes it
    double frozeAmount = 0.0;
    double fee = 0.0;
    int number = 0;    // quantity ordered
    int trNumber = 0;  // quantity dealt
    int orderType = 0; // 1 buy, 2 sell
    double price = 0.0;
    int status = 0;    // the server's order state
    double trPrice = 0.0;
};

} // namespace Networking
