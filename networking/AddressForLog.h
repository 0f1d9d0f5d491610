// How a log line shows a web address: without its query and fragment, where
// tokens, payment digests and session codes travel, so no secret that an
// address carries reaches the log.
#pragma once

#include <string>

namespace Networking {

// The address up to its first "?" or "#".
std::wstring AddressWithoutQuery(const std::wstring& url);

}  // namespace Networking
