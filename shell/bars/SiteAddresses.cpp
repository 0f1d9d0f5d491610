/*
 * Holds the address and browser rules as functions without side effects, so opening a page is
 * planned here and carried out elsewhere. A token is encoded into the mall address, the finished
 * address is checked, and the browser choice decides how the shell call is split into file and
 * parameters.
 */
#include "shell/bars/SiteAddresses.h"

#include "foundation/TextConversion.h"
#include "networking/AddressForLog.h"
#include "networking/RestApi.h"

namespace Views::Bars {

namespace {

bool IsTokenSafe(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' ||
           c == L'.' || c == L'_' || c == L'~' || c == L'+' || c == L'/' || c == L'=';
}

std::wstring PercentEncoded(const std::wstring& text)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring encoded;
    for (const wchar_t c : text) {
        if (IsTokenSafe(c)) {
            encoded += c;
            continue;
        }
        // One character can give several bytes: "&" becomes %26 and "é" becomes %C3%A9. The byte
        // is unsigned so that values from 0x80 up give valid indices into kHex.
        for (const unsigned char byte : pando::Utility::WideToUtf8(std::wstring(1, c))) {
            encoded += L'%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace

bool IsOpenableWebAddress(const std::wstring& url)
{
    return Networking::RestApi::IsWebAddress(url);
}

std::wstring MallAddressWithToken(const std::wstring& mall, const std::wstring& token)
{
    std::wstring url = mall + L"?token=" + PercentEncoded(token);
    // The check covers the joined address, so an empty mall, which leaves just "?token=...", also
    // gives an empty result.
    return IsOpenableWebAddress(url) ? url : std::wstring();
}

Browser ChooseBrowser(const std::optional<std::wstring>& progid)
{
    return progid.has_value() && *progid != L"0" ? Browser::Default : Browser::InternetExplorer;
}

BrowserLaunch PlanBrowserLaunch(const std::wstring& url, Browser browser)
{
    // Given an address as the file, the shell finds the default program itself. Internet Explorer
    // has to be named as the file, with the address as its parameter.
    if (browser == Browser::Default)
        return BrowserLaunch{url, std::wstring()};
    return BrowserLaunch{L"iexplore.exe", url};
}

std::string BrowserLogLine(const std::wstring& url, Browser browser)
{
    return "open url " + pando::Utility::WideToAnsi(Networking::AddressWithoutQuery(url)) +
           (browser == Browser::Default ? " with default program." : " with IE.");
}

}  // namespace Views::Bars
