#pragma once
// A second-stage allotment, to confirm or give up.

#include <string>

namespace Networking {

struct AffirmListItem {
    std::wstring collectionCode;
    std::wstring collectionName;
    int id = 0;
    int isaffirm = 0;
    double rationAmount = 0.0;
    double rationFee = 0.0;
    std::wstring rationNo;
    int rationNum = 0;
    std::wstring rationOperateTime;
    double rationPrice = 0.0;
    int status = 0;
    std::wstring affirmStr;  // the server's text for the state, shown as it comes
};

} // namespace Networking
