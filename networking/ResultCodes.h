#pragma once
// Result codes of the web service and the client's own failure texts.

#include <algorithm>
#include <array>
#include <string_view>

// The code of every successful reply.
inline constexpr int RESCODE_SUCCESS = 0x9999;

// The codes of a lost session: it was taken over elsewhere or has expired.
// 0x8004 is not one of them.
inline constexpr std::array<int, 5> RESCODE_SESSION_LOST = {0x8000, 0x8001, 0x8002, 0x8003, 0x8005};

// Thread message that tells the user-interface thread that web-service
// results are queued (WM_USER + 0x2000); both parameters are 0.
inline constexpr unsigned int WM_RESTAPI_RESULT = 0x2400;

namespace Networking {

// Whether the code is one of RESCODE_SESSION_LOST.
constexpr bool IsSessionLostCode(int code)
{
    return std::find(RESCODE_SESSION_LOST.begin(), RESCODE_SESSION_LOST.end(), code) != RESCODE_SESSION_LOST.end();
}

// Code 0 is the client's own failure; one of these two texts says which.
inline constexpr int kClientFailureCode = 0;
inline constexpr std::wstring_view kTransportErrorText = L"通讯错误！";
inline constexpr std::wstring_view kParseErrorText = L"解析数据出错！";

} // namespace Networking
