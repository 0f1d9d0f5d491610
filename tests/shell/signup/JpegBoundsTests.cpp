// What a picture may cost: a header that claims more pixels than the cap is
// refused before libjpeg takes memory for it, however few bytes follow; a
// picture up to the cap decodes, and the library never holds more than
// JpegDecoder::LibraryMemoryLimit. The work of all scans is counted in iMCU
// rows and stops at the first row past what the picture is allowed; an
// arithmetic-coded picture is refused before any scan is decoded. The library's memory is counted by
// JpegMemoryCounter, whose ceiling keeps a decode that would take gigabytes
// from doing so here.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shell/signup/JpegDecoder.h"
#include "tests/shell/signup/JpegFixtures.h"
#include "tests/shell/signup/JpegMemoryCounter.h"

namespace {

using Fixtures::Bytes;
using Fixtures::Coding;
using Fixtures::Sampling;
using Fixtures::Scans;

constexpr std::size_t kMiB = 1024 * 1024;
// Far above what any picture under the cap needs, far below what the
// crafted headers claim.
constexpr std::size_t kCeiling = 1024 * kMiB;

struct Outcome {
    bool ok = false;
    std::string error;
    int targetCalls = 0;
    JpegMemoryCounter::Figures library;
    JpegDecoder::Trace trace;
};

enum class Rows { Given, Refused };

Outcome Decode(const Bytes& bytes, const JpegDecoder::Limits& limits = JpegDecoder::Limits{}, Rows rows = Rows::Given)
{
    Outcome outcome;
    std::unique_ptr<std::uint8_t[]> memory;
    JpegMemoryCounter::Start(kCeiling);
    outcome.ok = JpegDecoder::Decode(bytes.data(), bytes.size(), [&](const JpegDecoder::Layout& layout) {
        ++outcome.targetCalls;
        if (rows == Rows::Refused) {
            return static_cast<std::uint8_t*>(nullptr);
        }
        // Left as it comes: the decoder writes every byte.
        memory.reset(new std::uint8_t[layout.ByteCount()]);
        return memory.get();
    }, limits, outcome.error, outcome.trace);
    outcome.library = JpegMemoryCounter::Read();
    return outcome;
}

// The max_memory_to_use the decoder gives the library for these limits.
long LimitGiven(const JpegDecoder::Limits& limits)
{
    return static_cast<long>(std::min<std::size_t>(JpegDecoder::LibraryMemoryLimit(limits), LONG_MAX));
}

Bytes Small(Scans scans)
{
    return Fixtures::CodedJpeg(16, 16, Coding{scans, Sampling::Half});
}

TEST(JpegDecoderBounds, TheCounterSeesTheLibrarysMemory)
{
    const Outcome outcome = Decode(Small(Scans::Progressive));
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_GT(outcome.library.blocks, 0u);
    EXPECT_GT(outcome.library.peakBytes, 0u);
    EXPECT_EQ(outcome.library.refused, 0u);
}

struct Claim {
    const char* name;
    Bytes bytes;
};

TEST(JpegDecoderBounds, HeadersClaimingMorePixelsThanTheCapAreRefusedBeforeAnyPictureMemory)
{
    constexpr int kLargest = 65500;
    const std::vector<Claim> claims = {
        {"progressive, 65500 x 65500", Fixtures::ClaimingSize(Small(Scans::Progressive), kLargest, kLargest)},
        {"one scan per component, 65500 x 65500", Fixtures::ClaimingSize(Small(Scans::PerComponent), kLargest, kLargest)},
        {"baseline, 65500 x 65500", Fixtures::ClaimingSize(Small(Scans::Single), kLargest, kLargest)},
        {"progressive, one row over the cap", Fixtures::ClaimingSize(Small(Scans::Progressive), 8192, 8193)},
        {"one scan per component, 65500 wide, one row over the cap",
         Fixtures::ClaimingSize(Small(Scans::PerComponent), kLargest, 1025)},
    };
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.name);
        // A few hundred bytes.
        EXPECT_LT(claim.bytes.size(), 1024u);
        const Outcome outcome = Decode(claim.bytes);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, "the picture is too large");
        EXPECT_EQ(outcome.targetCalls, 0);
        // The decompressor's own state and tables: no picture memory, so
        // nothing to fill and nothing to wait for.
        EXPECT_LT(outcome.library.peakBytes, kMiB);
        EXPECT_EQ(outcome.library.refused, 0u);
    }
}

TEST(JpegDecoderBounds, AHeaderUnderTheCapTakesNoMoreThanTheLimit)
{
    // Claims 8000 x 8000 of full colour in a few hundred bytes: the library
    // holds the coefficients of the whole picture once decompression has
    // started (the rows are then refused, so the decode ends there), and
    // stays within its limit.
    const Bytes claim = Fixtures::ClaimingSize(Fixtures::CodedJpeg(16, 16, Coding{Scans::Progressive, Sampling::Full}), 8000, 8000);
    ASSERT_LT(claim.size(), 1024u);
    const Outcome outcome = Decode(claim, JpegDecoder::Limits{}, Rows::Refused);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.targetCalls, 1);
    EXPECT_EQ(outcome.library.refused, 0u);
    EXPECT_GT(outcome.library.peakBytes, 380u * 1000 * 1000);
    EXPECT_LE(outcome.library.peakBytes, JpegDecoder::LibraryMemoryLimit(JpegDecoder::Limits{}));
    EXPECT_EQ(outcome.library.limitAsked, LimitGiven(JpegDecoder::Limits{}));
}

struct AtTheCap {
    const char* name;
    int width;
    int height;
    Coding coding;
};

// The cap set to each picture's own pixel count: the shapes whose partial
// blocks and row buffers cost the most beside the coefficients.
TEST(JpegDecoderBounds, PicturesAtTheCapDecodeWithinTheLimitAndOnePixelLessRefusesThem)
{
    const AtTheCap pictures[] = {
        {"progressive full colour, square", 1024, 1024, Coding{Scans::Progressive, Sampling::Full}},
        {"progressive full colour, widest", 65500, 16, Coding{Scans::Progressive, Sampling::Full}},
        {"progressive full colour, tallest", 16, 65500, Coding{Scans::Progressive, Sampling::Full}},
        {"progressive 4:2:0, widest", 65500, 16, Coding{Scans::Progressive, Sampling::Half}},
        {"progressive, luma 4 x 2, widest", 65500, 16, Coding{Scans::Progressive, Sampling::Tall}},
        {"one scan per component, widest", 65500, 16, Coding{Scans::PerComponent, Sampling::Full}},
        {"baseline, widest", 65500, 16, Coding{Scans::Single, Sampling::Full}},
    };
    for (const AtTheCap& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const Bytes bytes = Fixtures::CodedJpeg(picture.width, picture.height, picture.coding);
        const std::uint64_t pixels = static_cast<std::uint64_t>(picture.width) * picture.height;

        const Outcome decoded = Decode(bytes, JpegDecoder::Limits{pixels});
        EXPECT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.library.refused, 0u);
        EXPECT_LE(decoded.library.peakBytes, JpegDecoder::LibraryMemoryLimit(JpegDecoder::Limits{pixels}));
        // A baseline picture holds no whole-picture arrays, so the library
        // never asks what it may take.
        EXPECT_EQ(decoded.library.limitAsked,
                  picture.coding.scans == Scans::Single ? -1 : LimitGiven(JpegDecoder::Limits{pixels}));

        const Outcome refused = Decode(bytes, JpegDecoder::Limits{pixels - 1});
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, "the picture is too large");
    }
}

TEST(JpegDecoderBounds, ASideLongerThanTheLimitIsRefusedLikeTooManyPixels)
{
    const Bytes bytes = Fixtures::CodedJpeg(300, 10, Coding{Scans::Progressive, Sampling::Full});
    JpegDecoder::Limits limits;
    limits.maxPixels = 300 * 10;
    limits.maxSide = 300;
    EXPECT_TRUE(Decode(bytes, limits).ok);
    limits.maxSide = 299;
    const Outcome refused = Decode(bytes, limits);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, "the picture is too large");
    EXPECT_EQ(refused.targetCalls, 0);
}

TEST(JpegDecoderBounds, AProgressiveFullColourPictureOf8000By8000Decodes)
{
    // About 380 MB of coefficients held whole: the largest kind of picture
    // near the cap.
    const Bytes bytes = Fixtures::CodedJpeg(8000, 8000, Coding{Scans::Progressive, Sampling::Full});
    const Outcome outcome = Decode(bytes);
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.targetCalls, 1);
    EXPECT_GT(outcome.library.peakBytes, 380u * 1000 * 1000);
    EXPECT_LE(outcome.library.peakBytes, JpegDecoder::LibraryMemoryLimit(JpegDecoder::Limits{}));
    EXPECT_EQ(outcome.library.limitAsked, LimitGiven(JpegDecoder::Limits{}));
}

TEST(JpegDecoderBounds, TheLibraryLimitCoversTheCapAndLittleMore)
{
    const std::size_t limit = JpegDecoder::LibraryMemoryLimit(JpegDecoder::Limits{});
    // Six bytes of coefficients per pixel at the cap, and under half a
    // gigabyte in all.
    EXPECT_GE(limit, 6 * JpegDecoder::kMaxPixels);
    EXPECT_LT(limit, 512 * kMiB);
}

// Each scan of a progressive or multi-scan picture is a pass over all its
// blocks however few bytes it holds, so a small file of thousands of empty
// scans would cost minutes on a large picture. Past the scan limit the
// decode stops where it is and the picture is refused, no rows asked for.
TEST(JpegDecoderBounds, APictureOfMoreScansThanTheLimitIsRefusedAtTheFirstScanPastIt)
{
    const int limit = JpegDecoder::kMaxScans;
    const Bytes progressive = Fixtures::CodedJpeg(16, 16, Coding{Scans::Progressive, Sampling::Full});
    const Bytes perComponent = Fixtures::CodedJpeg(16, 16, Coding{Scans::PerComponent, Sampling::Full});
    struct Case {
        const char* name;
        Bytes bytes;
        bool decodes;
        int scansRead;
    };
    const Case cases[] = {
        {"the library's own progression", progressive, true, 10},
        {"progressive, at the limit", Fixtures::WithScans(progressive, limit), true, limit},
        {"progressive, one past the limit", Fixtures::WithScans(progressive, limit + 1), false, limit + 1},
        {"progressive, 8000 scans", Fixtures::WithScans(progressive, 8000), false, limit + 1},
        {"one scan per component, at the limit", Fixtures::WithScans(perComponent, limit), true, limit},
        {"one scan per component, 8000 scans", Fixtures::WithScans(perComponent, 8000), false, limit + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Decode(c.bytes);
        EXPECT_EQ(outcome.ok, c.decodes) << outcome.error;
        EXPECT_EQ(outcome.trace.scans, c.scansRead);
        EXPECT_EQ(outcome.targetCalls, c.decodes ? 1 : 0);
        if (!c.decodes) {
            EXPECT_EQ(outcome.error, "the picture has more than " + std::to_string(limit) + " scans");
        }
    }
}

TEST(JpegDecoderBounds, TheScanLimitIsTheCallers)
{
    const Bytes bytes = Fixtures::CodedJpeg(16, 16, Coding{Scans::Progressive, Sampling::Half});
    ASSERT_EQ(Fixtures::ScanCount(bytes), 10);
    JpegDecoder::Limits limits;
    limits.maxScans = 10;
    EXPECT_TRUE(Decode(bytes, limits).ok);
    limits.maxScans = 9;
    const Outcome refused = Decode(bytes, limits);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.trace.scans, 10);
    EXPECT_EQ(refused.error, "the picture has more than 9 scans");
}

// A picture at the pixel cap, 4:2:0: 512 iMCU rows of 16 pixel rows.
constexpr int kCapSide = 8192;
static_assert(static_cast<std::uint64_t>(kCapSide) * kCapSide == JpegDecoder::kMaxPixels);
constexpr std::uint64_t kCapRows = kCapSide / 16;

Bytes FlatAtTheCap(Coding coding)
{
    coding.flat = true;
    return Fixtures::CodedJpeg(kCapSide, kCapSide, coding);
}

// Arithmetic-coded scans cost several times Huffman-coded ones; a flat
// picture at the cap of 100 of them is about 200 KB.
TEST(JpegDecoderBounds, AnArithmeticCodedPictureIsRefusedRightAfterItsHeader)
{
    const Bytes manyAtTheCap =
        Fixtures::WithScans(FlatAtTheCap(Coding{Scans::Progressive, Sampling::Half, true}), JpegDecoder::kMaxScans);
    ASSERT_LT(manyAtTheCap.size(), 1024u * 1024);
    const Coding progressive{Scans::Progressive, Sampling::Full, true};
    const Coding baseline{Scans::Single, Sampling::Half, true};
    struct Picture {
        const char* name;
        Bytes bytes;
    };
    const Picture pictures[] = {
        {"progressive at the cap, 100 scans", manyAtTheCap},
        {"progressive at the cap, 101 scans",
         Fixtures::WithScans(manyAtTheCap, JpegDecoder::kMaxScans + 1)},
        {"progressive, 48 x 32", Fixtures::CodedJpeg(48, 32, progressive)},
        {"baseline, 48 x 32", Fixtures::CodedJpeg(48, 32, baseline)},
        {"one scan per component, 48 x 32",
         Fixtures::CodedJpeg(48, 32, Coding{Scans::PerComponent, Sampling::Full, true})},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const Outcome outcome = Decode(picture.bytes);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.error, "the picture is arithmetic-coded");
        // The header reading stops at the first scan's header, before its data.
        EXPECT_EQ(outcome.trace.scans, 1);
        EXPECT_EQ(outcome.trace.rows, 0u);
        EXPECT_EQ(outcome.targetCalls, 0);
        EXPECT_LT(outcome.library.peakBytes, kMiB);
    }
}

TEST(JpegDecoderBounds, TheRowsAllowedAreThePassesOverTheTallestPictureOfTheWidthUnderTheCap)
{
    JpegDecoder::Limits limits;
    limits.maxPixels = 3700;
    limits.maxScanPasses = 32;
    struct Case {
        std::uint64_t rowPixels;
        std::uint64_t rows;
    };
    const Case cases[] = {
        {800, 32 * 5},      // 100 wide, 8 rows of pixels: 4.6 rows, the last one partly below
        {3700, 32 * 1},     // one row holds the cap
        {1600, 32 * 3},     // 100 wide, 16 rows of pixels
        {100000, 32 * 1},   // wider than the cap: a picture of it is refused earlier
        {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowPixels);
        EXPECT_EQ(JpegDecoder::ScanRowsAllowed(limits, c.rowPixels), c.rows);
    }
    EXPECT_EQ(JpegDecoder::ScanRowsAllowed(JpegDecoder::Limits{}, kCapSide * 16),
              static_cast<std::uint64_t>(JpegDecoder::kMaxScanPasses) * kCapRows);
}

struct ManyScans {
    const char* name;
    Bytes bytes;
    std::uint64_t capPixels;  // the pixel cap the picture is decoded under
    bool decodes;
    std::uint64_t rowsAllowed;
    std::uint64_t rows;  // counted when the decode ends
};

void ExpectBoundedWork(const ManyScans& picture)
{
    SCOPED_TRACE(picture.name);
    const Outcome outcome = Decode(picture.bytes, JpegDecoder::Limits{picture.capPixels});
    EXPECT_EQ(outcome.ok, picture.decodes) << outcome.error;
    EXPECT_EQ(outcome.trace.rowsAllowed, picture.rowsAllowed);
    EXPECT_EQ(outcome.trace.rows, picture.rows);
    EXPECT_EQ(outcome.targetCalls, picture.decodes ? 1 : 0);
    if (!picture.decodes) {
        EXPECT_EQ(outcome.error, "the picture's scans take more than " + std::to_string(picture.rowsAllowed) + " rows");
    }
}

// Scans repeated past the passes allowed stop at the first iMCU row over,
// before the scan limit; as many as allowed decode. Pictures under a cap of
// their own size (as a picture at the cap) or of twice it.
TEST(JpegDecoderBounds, ScansTogetherStopAtTheFirstRowPastTheRowsAllowed)
{
    constexpr int kPasses = JpegDecoder::kMaxScanPasses;
    static_assert(kPasses < JpegDecoder::kMaxScans / 2);
    // 4 iMCU rows of 8 pixel rows, 4:4:4.
    const Bytes full = Fixtures::CodedJpeg(48, 32, Coding{Scans::Progressive, Sampling::Full});
    // 3 iMCU rows of 16 pixel rows, the last one partly below the picture.
    const Bytes half = Fixtures::CodedJpeg(40, 37, Coding{Scans::Progressive, Sampling::Half});
    const Bytes perComponent = Fixtures::CodedJpeg(48, 32, Coding{Scans::PerComponent, Sampling::Full});
    constexpr std::uint64_t kFull = 48 * 32;
    constexpr std::uint64_t kHalf = 40 * 37;
    const ManyScans pictures[] = {
        {"4:4:4 progressive, as many scans as allowed", Fixtures::WithScans(full, kPasses), kFull, true,
         kPasses * 4, kPasses * 4},
        {"4:4:4 progressive, one scan more", Fixtures::WithScans(full, kPasses + 1), kFull, false,
         kPasses * 4, kPasses * 4 + 1},
        {"4:4:4 progressive, the scan limit", Fixtures::WithScans(full, JpegDecoder::kMaxScans), kFull, false,
         kPasses * 4, kPasses * 4 + 1},
        {"4:4:4 progressive, half the cap, twice the scans", Fixtures::WithScans(full, 2 * kPasses), 2 * kFull,
         true, 2 * kPasses * 4, 2 * kPasses * 4},
        {"4:2:0 progressive, as many scans as allowed", Fixtures::WithScans(half, kPasses), kHalf, true,
         kPasses * 3, kPasses * 3},
        {"4:2:0 progressive, the scan limit", Fixtures::WithScans(half, JpegDecoder::kMaxScans), kHalf, false,
         kPasses * 3, kPasses * 3 + 1},
        {"one scan per component, as many as allowed", Fixtures::WithScans(perComponent, kPasses), kFull, true,
         kPasses * 4, kPasses * 4},
        {"one scan per component, the scan limit", Fixtures::WithScans(perComponent, JpegDecoder::kMaxScans), kFull,
         false, kPasses * 4, kPasses * 4 + 1},
        {"baseline", Fixtures::CodedJpeg(48, 32, Coding{Scans::Single, Sampling::Full}), kFull, true,
         kPasses * 4, 4},
    };
    for (const ManyScans& picture : pictures) {
        ExpectBoundedWork(picture);
    }
}

// A scan header the library rejects ends the decode with the rows of the
// scans before it counted, not the rows of the last of them twice.
TEST(JpegDecoderBounds, AScanRefusedAtItsHeaderAddsNoRows)
{
    Bytes bytes = Fixtures::WithScans(Fixtures::CodedJpeg(48, 32, Coding{Scans::Progressive, Sampling::Full}), 12);
    // The last scan's successive approximation: Ah 1, Al 8, past what the
    // format allows.
    std::size_t at = bytes.size() - 2;
    while (!(bytes[at] == 0xFF && bytes[at + 1] == 0xDA)) {
        --at;
    }
    const std::size_t length = static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    bytes[at + 2 + length - 1] = 0x18;
    const Outcome outcome = Decode(bytes, JpegDecoder::Limits{48 * 32});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.trace.scans, 12);
    EXPECT_EQ(outcome.trace.rows, 11u * 4);
}

// The pictures real encoders write at the pixel cap decode, and a file of
// refinement scans at the cap stops at the bound: each flat, so that the
// fixtures are quick to make.
TEST(JpegDecoderBounds, AtTheCapRealPicturesDecodeAndManyRefinementScansStopAtTheBound)
{
    constexpr std::uint64_t kAllowed = JpegDecoder::kMaxScanPasses * kCapRows;
    const Bytes progressive = FlatAtTheCap(Coding{Scans::Progressive, Sampling::Half});
    const Bytes refinements = Fixtures::WithScans(progressive, JpegDecoder::kMaxScans);
    ASSERT_LT(refinements.size(), 1024u * 1024);
    const ManyScans pictures[] = {
        {"baseline", FlatAtTheCap(Coding{Scans::Single, Sampling::Half}), JpegDecoder::kMaxPixels, true, kAllowed,
         kCapRows},
        {"the library's own progression", progressive, JpegDecoder::kMaxPixels, true, kAllowed, 10 * kCapRows},
        {"a few dozen scans", Fixtures::WithScans(progressive, JpegDecoder::kMaxScanPasses),
         JpegDecoder::kMaxPixels, true, kAllowed, kAllowed},
        {"100 refinement scans", refinements, JpegDecoder::kMaxPixels, false, kAllowed, kAllowed + 1},
    };
    for (const ManyScans& picture : pictures) {
        ExpectBoundedWork(picture);
    }
}

}  // namespace
