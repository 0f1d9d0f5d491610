#pragma once
// A movement of money: a deposit or a withdrawal.

#include <string>

namespace Networking {

struct FundFlowItem {
    std::wstring addTime;
    double amount = 0.0;
    std::wstring orderNo;
    std::wstring status;     // the server's state, as text (a number arrives as its decimal text)
    std::wstring statusStr;  // the server's text for the state
    int type = 0;            // 1 deposit, 2 withdrawal
};

} // namespace Networking
