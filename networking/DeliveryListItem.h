#pragma once
// An application to take delivery of goods.

#include <string>

namespace Networking {

struct DeliveryListItem {
    std::wstring applyDate;
    std::wstring collectionCode;
    std::wstring collectionName;
    std::wstring extractAddress;
    std::wstring extractDate;
    std::wstring extractNo;
    int extractType = 0;  // 1 by mail, 2 pick-up
    int id = 0;
    std::wstring mailConsignee;
    int status = 0;
    std::wstring statusStr;
    std::wstring logisticsCompany;
    std::wstring logisticsNo;
    int extractNumber = 0;   // quantity applied for
    int outStockNumber = 0;  // quantity shipped
};

} // namespace Networking
