#pragma once
// The ballot result of a pre-purchase application.

#include <string>

namespace Networking {

struct PurchaseResultItem {
    std::wstring collectionCode;
    std::wstring collectionName;
    int purchaseId = 0;
    std::wstring purchaseNo;
    double purchasePrice = 0.0;
    std::wstring purchaseTime;
    int status = 0;
    double transactionAmount = 0.0;
    double transactionFee = 0.0;
    int transactionNum = 0;
    int type = 0;
    std::wstring statusText;  // not from the reply: PurchaseStatusText(status)
};

} // namespace Networking
