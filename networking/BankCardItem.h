#pragma once
// A bank card the user can pay from.

#include <string>

namespace Networking {

struct BankCardItem {
    std::wstring bankCode;
    std::wstring bankName;
    std::wstring bankNo;  // card number
};

} // namespace Networking
