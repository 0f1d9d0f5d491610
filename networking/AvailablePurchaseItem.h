#pragma once
// A new listing open for pre-purchase applications.

#include <string>

namespace Networking {

struct AvailablePurchaseItem {
    std::wstring collectionCode;
    std::wstring collectionQuoteName;
    std::wstring purchaseStartTime;  // "yyyy-mm-dd hh:mm:ss"
    std::wstring purchaseEndTime;
    int purchaseNumMax = 0;
    int purchaseNumMin = 0;
    double purchasePrice = 0.0;
    int purchaseType = 0;
    int releaseSetId = 0;
    // Not from the reply: "未开始", "申购中" or "已结束", from the two times and now.
    std::wstring statusText;
    double purchaseFeeRatio = 0.0;  // a percentage
};

} // namespace Networking
