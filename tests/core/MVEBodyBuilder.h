#pragma once
// Builds market-data frames byte by byte, as the server writes them: for the
// decoder and handler tests, the benchmark, fuzz seeds and the stand-in
// server. Header only, no dependency beyond the standard library.

#include <cstdint>
#include <cstring>
#include <string>

namespace MarketDataTesting {

class MVEBodyBuilder {
public:
    MVEBodyBuilder& U8(uint8_t value)
    {
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }

    MVEBodyBuilder& U16(uint16_t value)
    {
        bytes_.push_back(static_cast<char>(value >> 8));
        bytes_.push_back(static_cast<char>(value));
        return *this;
    }

    MVEBodyBuilder& U32(uint32_t value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes_.push_back(static_cast<char>(value >> shift));
        return *this;
    }

    MVEBodyBuilder& I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }

    MVEBodyBuilder& Float(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return U32(bits);
    }

    // Two big-endian words, the low word first.
    MVEBodyBuilder& Int64(int64_t value)
    {
        const uint64_t bits = static_cast<uint64_t>(value);
        U32(static_cast<uint32_t>(bits));
        return U32(static_cast<uint32_t>(bits >> 32));
    }

    MVEBodyBuilder& Double(double value)
    {
        int64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return Int64(bits);
    }

    // A byte count and the bytes (UTF-8).
    MVEBodyBuilder& String(const std::string& utf8)
    {
        U32(static_cast<uint32_t>(utf8.size()));
        return Raw(utf8);
    }

    MVEBodyBuilder& Raw(const std::string& bytes)
    {
        bytes_ += bytes;
        return *this;
    }

    const std::string& Bytes() const { return bytes_; }
    size_t Size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

struct MVEFrameOptions {
    uint32_t sequence = 1;
    uint16_t version = 2;
    std::string magic = "MV";
    uint32_t trailer = 0;
};

// A whole frame: magic, version, sequence, command, body length, body, trailer.
inline std::string BuildFrame(uint32_t command, const std::string& body, const MVEFrameOptions& options = {})
{
    MVEBodyBuilder frame;
    frame.Raw(options.magic.substr(0, 2))
        .U16(options.version)
        .U32(options.sequence)
        .U32(command)
        .U32(static_cast<uint32_t>(body.size()))
        .Raw(body)
        .U32(options.trailer);
    return frame.Bytes();
}

// A frame header announcing `bodyLength` body bytes, without any body.
inline std::string BuildHeader(uint32_t command, uint32_t bodyLength, uint32_t sequence = 1)
{
    MVEBodyBuilder header;
    header.Raw("MV").U16(2).U32(sequence).U32(command).U32(bodyLength);
    return header.Bytes();
}

} // namespace MarketDataTesting
