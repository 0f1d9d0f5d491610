// JPEG bytes into bottom-up BGR rows: the layout of the rows, grey pictures,
// and bytes the library rejects, which end the decode with false instead of
// ending the process.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/signup/JpegDecoder.h"
#include "tests/shell/signup/JpegFixtures.h"

namespace {

// What one decode leaves behind. The target callback fills layout and rows, so both stay empty
// when the decode ends before asking for memory, and targetCalls tells the two kinds of failure
// apart.
struct Decoded {
    bool ok = false;
    std::string error;
    JpegDecoder::Layout layout;
    std::vector<std::uint8_t> rows;
    int targetCalls = 0;
};

Decoded Decode(const Fixtures::Bytes& bytes)
{
    Decoded decoded;
    decoded.ok = JpegDecoder::Decode(bytes.data(), bytes.size(), [&](const JpegDecoder::Layout& layout) {
        ++decoded.targetCalls;
        decoded.layout = layout;
        // Every byte starts as 0xAB, not zero, so padding the decoder fails to write shows up in
        // the padding test.
        decoded.rows.assign(layout.ByteCount(), 0xAB);
        // The pointer stays good for the rest of the decode because nothing resizes the vector
        // after this.
        return decoded.rows.data();
    }, decoded.error);
    return decoded;
}

// Byte `index` (0 blue, 1 green, 2 red) of pixel x in DIB row `row`.
int Sample(const Decoded& decoded, int row, int x, int index)
{
    // Rows are rowSize apart, padding included, and pixels three bytes apart. In the 600 x 400
    // picture, row 399, x 599, index 2 is 399 * 1800 + 1797 + 2 = 719999, the last byte of 720000.
    return decoded.rows[static_cast<std::size_t>(row) * decoded.layout.rowSize + static_cast<std::size_t>(x * 3 + index)];
}

// JPEG is lossy and the colours pass through YCbCr and back, so samples are compared within 8
// levels, not for equality.
void ExpectNear(int actual, int expected)
{
    EXPECT_LE(std::abs(actual - expected), 8) << actual << " for " << expected;
}

TEST(JpegDecoder, ColourPictureGivesBottomUpBgrRowsOfPaddedSize)
{
    const Decoded decoded = Decode(Fixtures::RedOverBlueJpeg(600, 400));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.layout.width, 600);
    EXPECT_EQ(decoded.layout.height, 400);
    EXPECT_EQ(decoded.layout.bitsPerPixel, 24);
    // 600 pixels of 3 bytes make 1800, already a multiple of four, so these rows have no padding.
    EXPECT_EQ(decoded.layout.rowSize, 1800u);
    // The first row in memory is the picture's bottom row: blue, stored B, G, R.
    for (const int x : {0, 299, 599}) {
        ExpectNear(Sample(decoded, 0, x, 0), 255);
        ExpectNear(Sample(decoded, 0, x, 1), 0);
        ExpectNear(Sample(decoded, 0, x, 2), 0);
        // The last row is the top row: red.
        ExpectNear(Sample(decoded, 399, x, 0), 0);
        ExpectNear(Sample(decoded, 399, x, 2), 255);
    }
}

TEST(JpegDecoder, RowsOfAnOddWidthArePaddedWithZeros)
{
    const Decoded decoded = Decode(Fixtures::RedOverBlueJpeg(33, 10));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // 33 pixels take 99 bytes, rounded up to 100 for the four-byte row alignment of a DIB. That
    // leaves a single padding byte, at offset 99 of each row.
    EXPECT_EQ(decoded.layout.rowSize, 100u);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(decoded.rows[static_cast<std::size_t>(row) * 100 + 99], 0) << row;
    }
}

TEST(JpegDecoder, GreyPictureComesOutAsColourRows)
{
    const Decoded decoded = Decode(Fixtures::GreyJpeg(40, 30, 200));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.layout.bitsPerPixel, 24);
    EXPECT_EQ(decoded.layout.rowSize, 120u);
    for (int index = 0; index < 3; ++index) {
        // Blue, green and red must each carry the grey level, since the one encoded component is
        // spread over three bytes.
        ExpectNear(Sample(decoded, 15, 20, index), 200);
    }
}

TEST(JpegDecoder, TargetWithoutMemoryEndsTheDecode)
{
    const Fixtures::Bytes jpeg = Fixtures::RedOverBlueJpeg(16, 16);
    std::string error;
    EXPECT_FALSE(JpegDecoder::Decode(jpeg.data(), jpeg.size(), [](const JpegDecoder::Layout&) {
        return static_cast<std::uint8_t*>(nullptr);
    }, error));
    EXPECT_FALSE(error.empty());
}

TEST(JpegDecoder, NullBytesAreRefused)
{
    std::string error;
    // The length claims ten bytes, so it is the null pointer that has to be refused, not an empty
    // input.
    EXPECT_FALSE(JpegDecoder::Decode(nullptr, 10, [](const JpegDecoder::Layout&) {
        return static_cast<std::uint8_t*>(nullptr);
    }, error));
}

struct BadInput {
    const char* name;
    Fixtures::Bytes bytes;
    bool reachesRows;  // the size is known before the bytes give out
};

std::vector<BadInput> BadInputs()
{
    // The products and sums wrap at 256 and give a noisy picture that compresses badly. Its coded
    // data far outweighs its headers, so a cut at two thirds of the file falls inside the scan,
    // while 40 bytes end within the first quantization table.
    const Fixtures::Bytes good = Fixtures::ColourJpeg(256, 256, [](int x, int y) {
        return Fixtures::Rgb{static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x ^ y),
                             static_cast<std::uint8_t>(x + y)};
    });
    const std::string text = "this is not a picture at all";
    return {
        {"empty", {}, false},
        {"not a JPEG", Fixtures::Bytes(text.begin(), text.end()), false},
        {"cut in the header", Fixtures::Cut(good, 40), false},
        {"cut mid-scan", Fixtures::Cut(good, good.size() * 2 / 3), true},
        {"CMYK", Fixtures::CmykJpeg(16, 16), false},
        {"tables only", Fixtures::TablesOnlyJpeg(), false},
    };
}

TEST(JpegDecoder, BadInputsEndWithFalseAndAReason)
{
    for (const BadInput& input : BadInputs()) {
        SCOPED_TRACE(input.name);
        const Decoded decoded = Decode(input.bytes);
        EXPECT_FALSE(decoded.ok);
        EXPECT_FALSE(decoded.error.empty());
        // A cut scan still has a complete header, so the target is asked once before the data runs
        // out; the other inputs must fail without asking for memory.
        EXPECT_EQ(decoded.targetCalls, input.reachesRows ? 1 : 0);
    }
}

}  // namespace
