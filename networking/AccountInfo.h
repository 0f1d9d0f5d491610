#pragma once
// The account data of the logged-in user, as the account-information reply
// gives them.

#include <string>

namespace Networking {

struct AccountInfo {
    bool kanpeki = false;  // the account data are complete
    std::wstring realName;
    std::wstring address;
    std::wstring area;
    std::wstring bankCode;
    std::wstring bankNo;
    std::wstring bankPic;
    std::wstring branch;
    std::wstring city;
    std::wstring email;
    std::wstring idNo;
    std::wstring idPic;
    std::wstring province;
    std::wstring zipCode;
    std::wstring statusStr;  // the server's text for status
    int status = 0;
    bool needRisk = false;   // the user must still read the risk notice
    std::wstring riskLevel;
};

} // namespace Networking
