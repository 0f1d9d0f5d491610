#pragma once
// An IPv4 address found from a host text.

#include <cstdint>
#include <exception>
#include <string>

namespace pando::Socket {

class IPAddress {
public:
    class Exception : public std::exception {
    public:
        explicit Exception(int code) : code(code) {}
        const char* what() const noexcept override;
        // 1 not found (11001), 2 try again (11002), 3 no data (11004), 0 any
        // other resolver error.
        static int CodeForPlatformError(int platformError);
        int code;
    };

    IPAddress() = default;
    explicit IPAddress(uint32_t networkOrder) : address_(networkOrder) {}
    // "*" gives address 0 without a lookup; any other text is resolved by
    // name and the first address taken. Throws Exception on failure.
    explicit IPAddress(const std::string& host);

    // Parses a dotted IPv4 text of four decimal parts 0 to 255
    // ("127.0.0.1"); false for anything else, out unchanged.
    static bool ParseDotted(const std::string& text, IPAddress& out);

    uint32_t NetworkOrder() const { return address_; }
    std::string ToString() const;

    friend bool operator==(const IPAddress& a, const IPAddress& b) { return a.address_ == b.address_; }

private:
    uint32_t address_ = 0;
};

} // namespace pando::Socket
