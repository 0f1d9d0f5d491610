/*
 * Checks that reading with a size limit tells data that fits from data that is too large, without
 * consuming an oversized source. The stream tests read from a synthetic stream buffer that counts
 * the bytes it hands out, so both the result and the amount taken can be compared with the limit.
 * The file test uses an endless device, where a read without a limit would never return.
 */
#include "foundation/BoundedFileRead.h"

#include <algorithm>
#include <cstdint>
#include <istream>
#include <streambuf>
#include <vector>

#include <gtest/gtest.h>

using pando::Utility::BoundedRead;
using pando::Utility::ReadFileUpTo;
using pando::Utility::ReadStreamUpTo;

namespace {

// A source of `size` bytes that counts how many the reader took from it.
// It holds no buffer of its own, so every byte counted was asked for.
class CountingSource : public std::streambuf {
public:
    explicit CountingSource(std::uint64_t size) : size_(size) {}

    std::uint64_t Served() const { return served_; }

protected:
    // Bulk reads end up here. The amount is cut to what is left, so a short count tells the stream
    // that the source has ended.
    std::streamsize xsgetn(char* out, std::streamsize count) override
    {
        const std::uint64_t left = size_ - served_;
        const auto given = static_cast<std::streamsize>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(count)));
        std::fill(out, out + given, 'x');
        served_ += static_cast<std::uint64_t>(given);
        return given;
    }
    // Looking at the next byte does not consume it, so it is not counted.
    int_type underflow() override { return served_ < size_ ? traits_type::to_int_type('x') : traits_type::eof(); }
    // The inherited version would take the byte from a get area, and this class has none, so
    // consuming and counting have to be done here.
    int_type uflow() override
    {
        if (served_ >= size_)
            return traits_type::eof();
        ++served_;
        return traits_type::to_int_type('x');
    }

private:
    std::uint64_t size_;
    std::uint64_t served_ = 0;
};

struct ReadCase {
    const char* name;
    std::size_t limit;
    std::uint64_t sourceSize;
    BoundedRead expected;
};

}  // namespace

TEST(ReadStreamUpTo, TakesAtMostTheLimitAndOneByteFromTheSource)
{
    constexpr std::size_t kLarge = 200 * 1024;  // read in several pieces
    const ReadCase cases[] = {
        {"empty", 10, 0, BoundedRead::Read},
        {"at the limit", 10, 10, BoundedRead::Read},
        {"one past", 10, 11, BoundedRead::TooLarge},
        {"a thousand times the limit", 10, 10'000, BoundedRead::TooLarge},
        {"large at the limit", kLarge, kLarge, BoundedRead::Read},
        {"large one past", kLarge, kLarge + 1, BoundedRead::TooLarge},
        {"a thousand times a large limit", kLarge, 1000ull * kLarge, BoundedRead::TooLarge},
    };
    for (const ReadCase& c : cases) {
        CountingSource source(c.sourceSize);
        std::istream stream(&source);
        // The old content has to disappear: after a read the vector holds just the source's bytes,
        // and after TooLarge it is empty.
        std::vector<std::uint8_t> bytes{1, 2, 3};
        EXPECT_EQ(ReadStreamUpTo(stream, c.limit, bytes), c.expected) << c.name;
        // The one byte beyond the limit is what tells a source of exactly 10 bytes from one of 11.
        // A source of 10'000 bytes must not cost more than those 11 either.
        EXPECT_LE(source.Served(), c.limit + 1) << c.name;
        const std::size_t held = c.expected == BoundedRead::Read ? static_cast<std::size_t>(c.sourceSize) : 0;
        EXPECT_EQ(bytes.size(), held) << c.name;
    }
}

#ifndef _WIN32
// A file that never ends: the read stops after its limit.
TEST(ReadFileUpTo, AnEndlessFileIsTooLarge)
{
    // The device has no size that could be checked beforehand, so the verdict has to come from the
    // bytes read.
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(ReadFileUpTo(L"/dev/zero", 1024 * 1024, bytes), BoundedRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
}
#endif
