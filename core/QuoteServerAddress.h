#pragma once
// Where the quote server is: the first entry of "qservers" in the section
// "Servers" of "config.ini", a comma-separated list of "host:port" entries.

#include <optional>
#include <string>

namespace Core {

struct QuoteServerAddress {
    std::string host;
    int port = 0;

    // The first entry of a "qservers" value. Blanks around the host and the
    // port are ignored; nothing is returned for an empty value or an entry
    // without a host, without a port, with more than one ":" or with a port
    // that is not a decimal number from 1 to 65535.
    static std::optional<QuoteServerAddress> Parse(const std::string& qservers);

    // The address from the INI file; nothing when the file, the key or a
    // usable first entry is missing.
    static std::optional<QuoteServerAddress> ReadFromConfig(const std::string& configPath);
};

} // namespace Core
