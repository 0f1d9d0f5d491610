#pragma once
// One frame from the market-data server, integers in host order. On the wire:
// "MV", version, sequence, command, body length N (all big-endian), N body
// bytes, a 4-byte trailer. Magic, version and trailer are not checked.

#include <cstdint>
#include <string>

namespace Networking {

struct MVEPacket {
    static constexpr size_t kHeaderSize = 16;
    static constexpr size_t kTrailerSize = 4;

    char magic[2] = {};
    uint16_t version = 0;
    uint32_t sequence = 0;
    uint32_t command = 0;
    uint32_t bodyLength = 0;
    std::string body;
    uint32_t trailer = 0;
};

} // namespace Networking
