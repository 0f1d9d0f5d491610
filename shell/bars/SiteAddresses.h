// The web pages the title bar opens and the rules for their addresses:
// the official site (opened directly), the mall (through the user's browser
// choice, with a token from the web service), and how the browser is chosen.
#pragma once

#include <optional>
#include <string>

namespace Views::Bars {

struct SiteAddresses {
    std::wstring officialSite = L"http://www.ostrane.com/";
    // The mall's login page; empty while the program has no mall.
    std::wstring mall = L"http://mall.ostrane.com/exchangeUser/login.htm";
};

// The mall page for a token: mall + "?token=" + the token, with every
// character of the token outside letters, digits and "-._~+/=" written as
// %XX of its UTF-8 bytes, so a token can neither end the address nor add
// parameters. Empty when the result is not a web address.
std::wstring MallAddressWithToken(const std::wstring& mall, const std::wstring& token);

// Whether the address may be handed to the shell: "http://" or "https://"
// and nothing that could break out of it.
bool IsOpenableWebAddress(const std::wstring& url);

enum class Browser { Default, InternetExplorer };

// The browser the mall opens in, from the user's http "UserChoice": the
// default browser when its "Progid" could be read and is not "0", Internet
// Explorer otherwise (no choice recorded, or nothing readable).
Browser ChooseBrowser(const std::optional<std::wstring>& progid);

// What the shell is asked to open for the address in that browser.
struct BrowserLaunch {
    std::wstring file;
    std::wstring parameters;
};
BrowserLaunch PlanBrowserLaunch(const std::wstring& url, Browser browser);

// The log line of an opening: "open url <url> with default program." or
// "... with IE.", the address without its query (the mall's carries the
// user's token).
std::string BrowserLogLine(const std::wstring& url, Browser browser);

}  // namespace Views::Bars
