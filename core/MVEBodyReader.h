#pragma once
// A cursor over one frame's body with a sticky error: every read returns a
// value, and a read that the end of the body cuts short returns 0 (or the
// empty text), moves the position to the end and marks the reader failed.
// A caller reads a whole record and then checks Failed() once; a failed
// record is dropped.
//
// Wire forms: integers big-endian; float as the bits of a big-endian uint32;
// int64 and double as two big-endian uint32 words, the LOW word first; a
// string as a uint32 byte count and that many bytes of UTF-8, ending at the
// first zero byte inside them (the position still passes all counted bytes).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Networking {

// The wide text of a string's bytes (see ReadText), as ReadString gives it.
std::wstring TextOf(std::string_view bytes);
// A name's text (a commodity's, a category's), cut as every window shows a
// text from outside (pando::Utility::ShownText): names are shown, never sent
// back, and a frame may carry megabytes of one. Codes are read whole.
std::wstring NameOf(std::string_view bytes);

class MVEBodyReader {
public:
    explicit MVEBodyReader(std::string_view body) : body_(body) {}

    // Inline: a quote list reads some forty of these per record.
    uint8_t ReadU8()
    {
        const unsigned char* bytes = Take(1);
        return bytes ? bytes[0] : 0;
    }
    uint16_t ReadU16()
    {
        const unsigned char* bytes = Take(2);
        return bytes ? static_cast<uint16_t>((bytes[0] << 8) | bytes[1]) : 0;
    }
    uint32_t ReadU32()
    {
        const unsigned char* bytes = Take(4);
        return bytes ? BigEndian32(bytes) : 0;
    }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    float ReadFloat()
    {
        const uint32_t bits = ReadU32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    int64_t ReadInt64()
    {
        const unsigned char* bytes = Take(8);
        if (!bytes)
            return 0;
        const uint64_t low = BigEndian32(bytes);
        const uint64_t high = BigEndian32(bytes + 4);
        return static_cast<int64_t>((high << 32) | low);
    }
    double ReadDouble()
    {
        const int64_t bits = ReadInt64();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::wstring ReadString();
    // A string's bytes as sent, up to its first zero byte, without turning
    // them into text; valid while the body is. ReadString() is their text.
    std::string_view ReadText();

    // The position is not before the end of the body.
    bool AtEnd() const { return position_ >= body_.size(); }
    bool Failed() const { return failed_; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return body_.size() - position_; }

private:
    static uint32_t BigEndian32(const unsigned char* bytes)
    {
        return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    }

    // The next `count` bytes, or null (and the reader failed) when fewer remain.
    const unsigned char* Take(size_t count)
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

    std::string_view body_;
    size_t position_ = 0;
    bool failed_ = false;
};

} // namespace Networking
