/*
 * Checks Base64 encoding and decoding against one shared table of byte sequences and their exact
 * texts, line feeds included. The encoder must produce each text, and the decoder must turn the
 * same text back into the bytes. Two further tests cover a destination smaller than the decoded
 * data and a text that lacks the closing line feed.
 */
#include "foundation/Base64.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace pando::Utility;

namespace {

std::vector<unsigned char> Counting(size_t count)
{
    std::vector<unsigned char> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}

struct Case {
    std::vector<unsigned char> bytes;
    std::string text;
};

// A non-empty text ends with a line feed even when its last line is full, while no bytes give no
// text at all. In the 49-byte case the last byte, 48, starts a second line as "MA==".
const Case kCases[] = {
    {{}, ""},
    {{'a'}, "YQ==\n"},
    {{'a', 'b'}, "YWI=\n"},
    {{'a', 'b', 'c'}, "YWJj\n"},
    {{0x00, 0xFF, 0x00}, "AP8A\n"},
    // 48 bytes fill one line of 64 characters exactly.
    {Counting(48), "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v\n"},
    {Counting(49), "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4v\nMA==\n"},
};

} // namespace

TEST(Base64, EncodesWithLineFeedsAfterEvery64Characters)
{
    for (const Case& c : kCases)
        EXPECT_EQ(Base64Encode(c.bytes.data(), c.bytes.size()), c.text) << c.bytes.size() << " bytes";
}

TEST(Base64, DecodesWhatItEncoded)
{
    for (const Case& c : kCases) {
        std::vector<unsigned char> out(c.bytes.size() + 8, 0xEE);
        // The count goes in as the room available and comes back as the number of bytes written.
        // The room is 8 bytes larger than needed, so an unchanged count would fail the test.
        size_t count = out.size();
        unsigned char* end = Base64Decode(c.text, out.data(), count);
        ASSERT_EQ(count, c.bytes.size());
        EXPECT_EQ(end, out.data() + count);
        EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + count), c.bytes);
    }
}

TEST(Base64, DecodeWritesNoMoreThanTheRoomGiven)
{
    const std::vector<unsigned char> bytes = Counting(49);
    const std::string text = Base64Encode(bytes.data(), bytes.size());
    std::vector<unsigned char> out(20, 0xEE);
    // The buffer really holds 20 bytes but 10 are offered for 49 decoded ones. A write past the
    // limit would therefore hit the 0xEE filler at out[10], which is checked below, and not
    // foreign memory.
    size_t count = 10;
    Base64Decode(text, out.data(), count);
    EXPECT_EQ(count, 10u);
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + 10), Counting(10));
    EXPECT_EQ(out[10], 0xEE);
}

TEST(Base64, DecodesTextWithoutTheFinalLineFeed)
{
    unsigned char out[8] = {};
    size_t count = sizeof out;
    Base64Decode("YWJj", out, count);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out), count), "abc");
}
