#pragma once
// A pre-purchase application of the user.

#include <string>

namespace Networking {

struct AppliedPurchaseItem {
    std::wstring collectionCode;
    std::wstring collectionName;
    double frozeAmount = 0.0;  // money frozen for the application
    int purchaseId = 0;
    std::wstring purchaseNo;
    int purchaseNum = 0;
    double purchasePrice = 0.0;
    std::wstring purchaseTime;
    int status = 0;
    int type = 0;
    std::wstring statusText;  // not from the reply: PurchaseStatusText(status)
};

} // namespace Networking
