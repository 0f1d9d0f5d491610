/*
 * Turns the first entry of the configured server list into a host and port, or nothing when it is
 * unusable. ReadFromConfig fetches the value and Parse does the checking: "alpha : 8080,beta:9000"
 * gives host "alpha" and port 8080.
 */
#include "QuoteServerAddress.h"

#include <vector>

#include "IniFile.h"
#include "StringUtils.h"

namespace Core {
namespace {

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of blanks alone becomes empty, which Parse refuses as a host and ParsePort as a port.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// 0 for anything but a decimal number from 1 to 65535.
int ParsePort(const std::string& text)
{
    // Five digits are at most 99999, so the conversion below cannot overflow an int.
    if (text.empty() || text.size() > 5)
        return 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return 0;
    }
    const int port = Utils::StringToInt(text);
    // "70000" passes the digit check and is turned down here.
    return port <= 65535 ? port : 0;
}

} // namespace

std::optional<QuoteServerAddress> QuoteServerAddress::Parse(const std::string& qservers)
{
    std::vector<std::string> entries;
    Utils::SplitString(entries, qservers, ",");
    std::vector<std::string> parts;
    Utils::SplitString(parts, entries.front(), ":");
    if (parts.size() != 2)
        return std::nullopt;
    QuoteServerAddress address;
    address.host = TrimBlanks(parts[0]);
    address.port = ParsePort(TrimBlanks(parts[1]));
    if (address.host.empty() || address.port == 0)
        return std::nullopt;
    return address;
}

std::optional<QuoteServerAddress> QuoteServerAddress::ReadFromConfig(const std::string& configPath)
{
    Utils::CIniFile config(configPath);
    config.Load();
    return Parse(config.GetValue("Servers", "qservers"));
}

} // namespace Core
