#include "SessionPaths.h"

#include "AddressForLog.h"

namespace Networking {
namespace {

constexpr std::wstring_view kOpenPrefix = L"/api/open/";

bool PathNeedsSession(const std::wstring& path)
{
    // A step back out of the open folder leads somewhere else, and so may a
    // back slash or an escape ("%2e%2e", "%5c"), which a server may decode
    // into one; no open address has either.
    if (path.find(L"/..") != std::wstring::npos || path.find_first_of(L"\\%") != std::wstring::npos)
        return true;
    return path.compare(0, kOpenPrefix.size(), kOpenPrefix) != 0;
}

}  // namespace

std::wstring AddressPath(const std::wstring& url)
{
    const std::wstring address = AddressWithoutQuery(url);
    const size_t scheme = address.find(L"://");
    if (scheme == std::wstring::npos)
        return address;
    const size_t path = address.find(L'/', scheme + 3);
    return path == std::wstring::npos ? std::wstring(L"/") : address.substr(path);
}

bool NeedsSession(const std::wstring& url)
{
    return PathNeedsSession(AddressPath(url));
}

bool NeedsSession(const std::wstring& url, const std::wstring& baseUrl)
{
    const bool underBase = !baseUrl.empty() && url.size() > baseUrl.size()
        && url.compare(0, baseUrl.size(), baseUrl) == 0 && url[baseUrl.size()] == L'/';
    if (!underBase)
        return NeedsSession(url);
    return PathNeedsSession(AddressWithoutQuery(url.substr(baseUrl.size())));
}

}  // namespace Networking
