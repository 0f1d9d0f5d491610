#pragma once
// A bank the exchange works with.

#include <string>

namespace Networking {

struct BankItem {
    std::wstring bankCode;
    std::wstring bankName;
};

} // namespace Networking
