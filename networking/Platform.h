#pragma once
// The few calls of the client that differ between Windows and the host.

#include <cstdint>
#include <string>

namespace Networking::Platform {

// Posts WM_RESTAPI_RESULT to the thread (nothing for thread 0); the result of
// the post is ignored.
void PostResultNotice(uint32_t threadId);
// Opens the URL with the shell's "open" verb.
void OpenInBrowser(const std::wstring& url);

} // namespace Networking::Platform
