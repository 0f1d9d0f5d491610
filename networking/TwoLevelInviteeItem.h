#pragma once
// A friend invited by one of the user's friends.

#include <string>

namespace Networking {

struct TwoLevelInviteeItem {
    std::wstring mobile;
    std::wstring realName;
    std::wstring registerTime;  // local date "%Y.%m.%d"; empty when the reply's time is unusable
    double moneyCount = 0.0;
};

} // namespace Networking
