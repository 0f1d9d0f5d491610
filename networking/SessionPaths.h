#pragma once
// Which web-service addresses a request may go to without a session: only
// those under "/api/open/" (login, registration, lookups, the version check).
// Everything else speaks for an account and needs the session's token.

#include <string>

namespace Networking {

// The path of an address: from the first "/" after "scheme://host" (or from
// the start when there is no scheme) up to its query or fragment.
std::wstring AddressPath(const std::wstring& url);

// Whether a request to the address needs a session: every address outside
// the open folder, and one whose path steps back or hides a step back.
bool NeedsSession(const std::wstring& url);

// The same for a request of the web service client: an address under its
// base address (which may name a folder of its own, "http://host/exchange")
// is judged by what follows the base; any other address as above.
bool NeedsSession(const std::wstring& url, const std::wstring& baseUrl);

}  // namespace Networking
