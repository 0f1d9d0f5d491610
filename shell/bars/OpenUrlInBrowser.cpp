/*
 * Checks an address, picks the browser from the user's registry choice, logs the opening and hands
 * it to the shell. The decisions are made by the functions of SiteAddresses; the registry read and
 * the launch happen here.
 */
#include "shell/bars/OpenUrlInBrowser.h"

#include "core/Logger.h"
#include "shell/bars/SiteAddresses.h"
#include "windowlayer/ShellOpen.h"

namespace Views::Bars {

namespace {

constexpr DWORD kProgidCharacters = 261;

}  // namespace

std::optional<std::wstring> ReadBrowserProgid(HKEY root, const wchar_t* path)
{
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::nullopt;
    // One character more than the read may fill, leaving room for the terminator below. A longer
    // value makes the query fail and counts as unreadable.
    wchar_t buffer[kProgidCharacters + 1] = L"0";
    DWORD type = 0;
    DWORD bytes = kProgidCharacters * sizeof(wchar_t);
    const LONG read = ::RegQueryValueExW(key, L"Progid", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
    ::RegCloseKey(key);
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return std::nullopt;
    // Registry strings need not be stored with a terminator. Ten bytes read are five characters,
    // so the terminator goes to index 5.
    buffer[bytes / sizeof(wchar_t)] = L'\0';
    return std::wstring(buffer);
}

bool OpenUrlInBrowser(const std::wstring& url)
{
    if (!IsOpenableWebAddress(url)) {
        g_logger.Write("OpenUrlInBrowser: not a web address, not opened.");
        return false;
    }
    const Browser browser = ChooseBrowser(ReadBrowserProgid(HKEY_CURRENT_USER, kHttpUserChoiceKey));
    g_logger.Write(BrowserLogLine(url, browser));
    const BrowserLaunch launch = PlanBrowserLaunch(url, browser);
    return ATL::ShellOpen(nullptr, L"open", launch.file.c_str(),
                          launch.parameters.empty() ? nullptr : launch.parameters.c_str(), SW_SHOW);
}

}  // namespace Views::Bars
