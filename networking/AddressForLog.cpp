/*
 * Cuts a web address before its query or fragment; an address with neither is returned whole.
 */
#include "AddressForLog.h"

namespace Networking {

std::wstring AddressWithoutQuery(const std::wstring& url)
{
    return url.substr(0, url.find_first_of(L"?#"));
}

}  // namespace Networking
