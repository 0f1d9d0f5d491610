#pragma once
// Result codes of the web service and the client's own failure texts.

#include <string_view>

// The code of every successful reply.
inline constexpr int RESCODE_SUCCESS = 0x9999;

// Thread message that tells the user-interface thread that web-service
// results are queued (WM_USER + 0x2000); both parameters are 0.
inline constexpr unsigned int WM_RESTAPI_RESULT = 0x2400;

namespace Networking {

// 0x8000 to 0x8003 and 0x8005: the session was taken over or has expired.
// 0x8004 is not one of them.
constexpr bool IsSessionLostCode(int code)
{
    return (code >= 0x8000 && code <= 0x8003) || code == 0x8005;
}

// Code 0 is the client's own failure; one of these two texts says which.
inline constexpr int kClientFailureCode = 0;
inline constexpr std::wstring_view kTransportErrorText = L"通讯错误！";
inline constexpr std::wstring_view kParseErrorText = L"解析数据出错！";

} // namespace Networking
