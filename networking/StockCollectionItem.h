#pragma once
// A holding of the user.

#include <string>

namespace Networking {

struct StockCollectionItem {
    std::wstring collectionCode;
    std::wstring collectionName;
    int availableNumber = 0;  // quantity that may be sold
    double costPrice = 0.0;
    int number = 0;           // quantity held
};

} // namespace Networking
