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
#include <string>
#include <string_view>

namespace Networking {

// The wide text of a string's bytes (see ReadText), as ReadString gives it.
std::wstring TextOf(std::string_view bytes);

class MVEBodyReader {
public:
    explicit MVEBodyReader(std::string_view body) : body_(body) {}

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
    float ReadFloat();
    int64_t ReadInt64();
    double ReadDouble();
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
    // The next `count` bytes, or null (and the reader failed) when fewer remain.
    const unsigned char* Take(size_t count);

    std::string_view body_;
    size_t position_ = 0;
    bool failed_ = false;
};

} // namespace Networking
