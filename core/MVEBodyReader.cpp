#include "MVEBodyReader.h"

#include <cstring>

#include "foundation/TextConversion.h"

namespace Networking {

namespace {

uint32_t BigEndian32(const unsigned char* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

} // namespace

const unsigned char* MVEBodyReader::Take(size_t count)
{
    if (failed_ || Remaining() < count) {
        failed_ = true;
        position_ = body_.size();
        return nullptr;
    }
    auto bytes = reinterpret_cast<const unsigned char*>(body_.data() + position_);
    position_ += count;
    return bytes;
}

uint8_t MVEBodyReader::ReadU8()
{
    const unsigned char* bytes = Take(1);
    return bytes ? bytes[0] : 0;
}

uint16_t MVEBodyReader::ReadU16()
{
    const unsigned char* bytes = Take(2);
    return bytes ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1]) : 0;
}

uint32_t MVEBodyReader::ReadU32()
{
    const unsigned char* bytes = Take(4);
    return bytes ? BigEndian32(bytes) : 0;
}

float MVEBodyReader::ReadFloat()
{
    uint32_t bits = ReadU32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int64_t MVEBodyReader::ReadInt64()
{
    const unsigned char* bytes = Take(8);
    if (!bytes)
        return 0;
    uint64_t low = BigEndian32(bytes);
    uint64_t high = BigEndian32(bytes + 4);
    return static_cast<int64_t>((high << 32) | low);
}

double MVEBodyReader::ReadDouble()
{
    int64_t bits = ReadInt64();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string_view MVEBodyReader::ReadText()
{
    uint32_t count = ReadU32();
    const unsigned char* bytes = Take(count);
    if (!bytes || count == 0)
        return std::string_view();
    std::string_view text(reinterpret_cast<const char*>(bytes), count);
    return text.substr(0, text.find('\0'));
}

std::wstring MVEBodyReader::ReadString()
{
    return TextOf(ReadText());
}

std::wstring TextOf(std::string_view bytes)
{
    return bytes.empty() ? std::wstring() : pando::Utility::Utf8ToWide(bytes);
}

} // namespace Networking
