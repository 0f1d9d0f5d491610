/*
 * Turns host texts into IPv4 addresses and back to dotted text. The address is held as four bytes
 * in memory order, first part first, so parsing and printing go through byte pointers and work the
 * same on any byte order. Lookups go through Api::Resolve, whose error numbers are reduced to the
 * codes 0 to 3 that index the message table.
 */
#include "IPAddress.h"

#include "SocketApi.h"

namespace pando::Socket {

namespace {

// Indexed by the exception code, so the order must match CodeForPlatformError.
constexpr const char* kResolutionTexts[] = {
    "Unknown error",
    "DNS lookup is not found",
    "Host not found due to error; try again",
    "Address found, but has no valid data",
};

// The bytes of a network-order address, first byte first.
uint32_t FromBytes(const unsigned char bytes[4])
{
    uint32_t address = 0;
    auto* target = reinterpret_cast<unsigned char*>(&address);
    for (int i = 0; i < 4; ++i)
        target[i] = bytes[i];
    return address;
}

} // namespace

const char* IPAddress::Exception::what() const noexcept
{
    return kResolutionTexts[code >= 0 && code <= 3 ? code : 0];
}

int IPAddress::Exception::CodeForPlatformError(int platformError)
{
    switch (platformError) {
    case 11001: return 1;
    case 11002: return 2;
    case 11004: return 3;
    default: return 0;
    }
}

IPAddress::IPAddress(const std::string& host)
{
    if (host == "*")
        return;
    uint32_t found = 0;
    if (const int error = Api::Resolve(host, found))
        throw Exception(Exception::CodeForPlatformError(error));
    address_ = found;
}

bool IPAddress::ParseDotted(const std::string& text, IPAddress& out)
{
    unsigned char bytes[4] = {};
    size_t position = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (position >= text.size() || text[position] != '.')
                return false;
            ++position;
        }
        int value = 0;
        size_t digits = 0;
        // Stopping at three digits keeps value at 999 or less. A fourth digit stays unread and
        // fails the next dot check or the end check, as in "1.2.3.0004". Leading zeros are read as
        // decimal: "010" is 10.
        while (position < text.size() && text[position] >= '0' && text[position] <= '9' && digits < 3) {
            value = value * 10 + (text[position] - '0');
            ++position;
            ++digits;
        }
        if (digits == 0 || value > 255)
            return false;
        bytes[part] = static_cast<unsigned char>(value);
    }
    if (position != text.size())
        return false;
    // Assigned only after the whole text has passed, which keeps out unchanged on failure.
    out = IPAddress(FromBytes(bytes));
    return true;
}

std::string IPAddress::ToString() const
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&address_);
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            text += '.';
        text += std::to_string(bytes[i]);
    }
    return text;
}

} // namespace pando::Socket
