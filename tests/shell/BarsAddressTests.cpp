// The addresses the title bar opens and the choice of browser.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "shell/bars/SiteAddresses.h"

namespace {

// Checks the helpers that turn a site address and a login token into something to open. The mall's
// address is built from a base and an escaped token, refused when the base is not a web address,
// then planned for a browser as a file and its parameters, and finally written to a log line. The
// checks call plain functions with strings and compare the results, so no browser starts and no
// setting is read from the machine.
constexpr const wchar_t* kMall = L"http://mall.example.test/exchangeUser/login.htm";

struct TokenCase {
    const wchar_t* token;
    const wchar_t* expectedQuery;
};

TEST(SiteAddressesTest, MallTokenCannotEndTheAddressOrAddParameters)
{
    // Everything is escaped that could close the query or start another parameter: & becomes %26
    // and # becomes %23, while =, + and / pass through. Characters outside ASCII are escaped per
    // UTF-8 byte, so U+00E9 gives %C3%A9.
    const TokenCase cases[] = {
        {L"abc123", L"abc123"},
        {L"a+b/c==", L"a+b/c=="},  // base64 tokens stay as they are
        {L"A-Z._~", L"A-Z._~"},
        {L"a&admin=1#x", L"a%26admin=1%23x"},
        {L"a b\"c", L"a%20b%22c"},
        {L"line\nbreak", L"line%0Abreak"},
        {L"\u00e9", L"%C3%A9"},
        {L"", L""},
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(Views::Bars::MallAddressWithToken(kMall, c.token), std::wstring(kMall) + L"?token=" + c.expectedQuery)
            << c.expectedQuery;
    }
}

TEST(SiteAddressesTest, MallThatIsNotAWebAddressGivesNothingToOpen)
{
    EXPECT_EQ(Views::Bars::MallAddressWithToken(L"", L"abc"), L"");
    // An empty result means there is nothing to open; the token is not appended to a refused base.
    EXPECT_EQ(Views::Bars::MallAddressWithToken(L"file:///c:/windows/system32/calc.exe", L"abc"), L"");
}

TEST(SiteAddressesTest, OnlyHttpAndHttpsAddressesAreOpenable)
{
    // The scheme is compared without regard to case. A scheme alone, with no host after it, is
    // refused, and so is a quote inside the address.
    struct Case {
        const wchar_t* url;
        bool openable;
    } cases[] = {
        {L"http://www.example.test/", true},
        {L"HTTPS://www.example.test/a?b=c", true},
        {L"javascript:alert(1)", false},
        {L"file:///c:/x.exe", false},
        {L"calc.exe", false},
        {L"http://", false},
        {L"http://a\"b", false},
        {L"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Views::Bars::IsOpenableWebAddress(c.url), c.openable) << c.url;
}

TEST(SiteAddressesTest, BrowserIsTheUsersChoiceUnlessNoneCanBeRead)
{
    using Views::Bars::Browser;
    EXPECT_EQ(Views::Bars::ChooseBrowser(std::nullopt), Browser::InternetExplorer);
    EXPECT_EQ(Views::Bars::ChooseBrowser(std::wstring(L"0")), Browser::InternetExplorer);
    EXPECT_EQ(Views::Bars::ChooseBrowser(std::wstring(L"ChromeHTML")), Browser::Default);
    // The stored value is compared as text, not as a number: "0" selects Internet Explorer, but
    // "00" counts as a choice of its own.
    EXPECT_EQ(Views::Bars::ChooseBrowser(std::wstring(L"00")), Browser::Default);
}

TEST(SiteAddressesTest, InternetExplorerGetsTheAddressAsItsParameter)
{
    const std::wstring url = L"http://www.example.test/?token=a";
    const Views::Bars::BrowserLaunch byDefault = Views::Bars::PlanBrowserLaunch(url, Views::Bars::Browser::Default);
    // For the default browser the address itself is the file to open, so the parameters stay
    // empty.
    EXPECT_EQ(byDefault.file, url);
    EXPECT_EQ(byDefault.parameters, L"");
    const Views::Bars::BrowserLaunch byIe = Views::Bars::PlanBrowserLaunch(url, Views::Bars::Browser::InternetExplorer);
    EXPECT_EQ(byIe.file, L"iexplore.exe");
    EXPECT_EQ(byIe.parameters, url);
}

// The mall's address carries the user's token in its query: the log shows
// the address without query or fragment.
TEST(SiteAddressesTest, TheOpeningsLogLineShowsNoQuery)
{
    using Views::Bars::Browser;
    const std::wstring mall = Views::Bars::SiteAddresses{}.mall;
    const std::string shownMall = "http://mall.ostrane.com/exchangeUser/login.htm";
    const struct {
        std::wstring url;
        Browser browser;
        std::string line;
    } cases[] = {
        {Views::Bars::MallAddressWithToken(mall, L"S3cr3tT0ken=="), Browser::Default,
         "open url " + shownMall + " with default program."},
        {Views::Bars::MallAddressWithToken(mall, L"S3cr3tT0ken=="), Browser::InternetExplorer,
         "open url " + shownMall + " with IE."},
        {L"http://www.example.test/#/risk?oauthToken=S3cr3tT0ken", Browser::Default,
         "open url http://www.example.test/ with default program."},
        {L"http://www.example.test/", Browser::Default, "open url http://www.example.test/ with default program."},
    };
    for (const auto& c : cases) {
        const std::string line = Views::Bars::BrowserLogLine(c.url, c.browser);
        EXPECT_EQ(line, c.line);
        // Looks for the token separately, so a wrong expected line in the table could not let it
        // through.
        EXPECT_EQ(line.find("S3cr3tT0ken"), std::string::npos) << line;
    }
}

}  // namespace
