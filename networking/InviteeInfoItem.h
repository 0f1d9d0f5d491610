#pragma once
// A friend the user invited, with the friends that friend invited.

#include <list>
#include <string>

#include "TwoLevelInviteeItem.h"

namespace Networking {

struct InviteeInfoItem {
    std::wstring mobile;
    std::wstring realName;
    std::wstring registerTime;  // local date "%Y.%m.%d"; empty when the reply's time is unusable
    double moneyCount = 0.0;
    std::list<TwoLevelInviteeItem> twoLevellist;
};

} // namespace Networking
