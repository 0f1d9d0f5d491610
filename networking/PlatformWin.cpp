/*
 * Hands each call to Windows, one as a posted thread message, one as a shell open, and drops both
 * results.
 */
#include "Platform.h"

#include <windows.h>
#include <shellapi.h>

#include "ResultCodes.h"

namespace Networking::Platform {

void PostResultNotice(uint32_t threadId)
{
    if (threadId != 0)
        PostThreadMessageW(threadId, WM_RESTAPI_RESULT, 0, 0);
}

void OpenInBrowser(const std::wstring& url)
{
    ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace Networking::Platform
