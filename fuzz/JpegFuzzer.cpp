// libFuzzer target: arbitrary bytes through the JPEG decoder of the photo
// thumbnails. Whatever the bytes, the decode returns; a decoded picture has
// the layout its rows were written into.
//
// The target decodes under limits of its own, far below the program's: a
// mutated header easily claims a large picture, and under the program's
// limits each such input would have the library allocate and zero up to
// hundreds of megabytes (a progressive picture of 65500 x 1 pixels still
// takes megabytes of edge blocks, hence the side limit too). The limits
// take the same path through the decoder, so nothing is left unfuzzed but
// the size. The scan limit and the passes over the picture its scans may
// take are the program's: seeds of many scans on a small picture reach
// both.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/signup/JpegDecoder.h"

namespace {

constexpr std::uint64_t kMaxPixels = 256 * 256;
constexpr std::uint32_t kMaxSide = 1024;
// Pictures of more than half the cap are given no memory: the decode must
// then stop cleanly.
constexpr std::uint64_t kMaxPixelsGivenRows = kMaxPixels / 2;

void Require(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> rows;
    JpegDecoder::Layout seen;
    int targetCalls = 0;
    std::string error;
    JpegDecoder::Trace trace;
    JpegDecoder::Limits limits;
    limits.maxPixels = kMaxPixels;
    limits.maxSide = kMaxSide;
    const bool decoded = JpegDecoder::Decode(data, size, [&](const JpegDecoder::Layout& layout) -> std::uint8_t* {
        ++targetCalls;
        seen = layout;
        if (static_cast<std::uint64_t>(layout.width) * static_cast<std::uint64_t>(layout.height) > kMaxPixelsGivenRows) {
            return nullptr;
        }
        rows.assign(layout.ByteCount(), 0);
        return rows.data();
    }, limits, error, trace);

    Require(targetCalls <= 1);
    // The decode stops at the first scan past the limit.
    Require(trace.scans >= 0 && trace.scans <= limits.maxScans + 1);
    // ... and at the first iMCU row past the rows its picture is allowed.
    Require(trace.rows <= trace.rowsAllowed + 1);
    if (targetCalls == 1) {
        Require(seen.width > 0 && seen.height > 0);
        Require(static_cast<std::uint64_t>(seen.width) * static_cast<std::uint64_t>(seen.height) <= kMaxPixels);
        Require(static_cast<std::uint32_t>(seen.width) <= kMaxSide && static_cast<std::uint32_t>(seen.height) <= kMaxSide);
        Require(seen.bitsPerPixel == 24);
        Require(seen.rowSize == JpegDecoder::RowSize(seen.width, 24));
        Require(seen.rowSize % 4 == 0 && seen.rowSize >= static_cast<std::size_t>(seen.width) * 3);
    }
    if (decoded) {
        Require(targetCalls == 1 && !rows.empty() && error.empty());
        Require(trace.rows <= trace.rowsAllowed);
        // Every row's padding stays zero.
        const std::size_t used = static_cast<std::size_t>(seen.width) * 3;
        for (int row = 0; row < seen.height; ++row) {
            for (std::size_t x = used; x < seen.rowSize; ++x) {
                Require(rows[static_cast<std::size_t>(row) * seen.rowSize + x] == 0);
            }
        }
    } else {
        Require(!error.empty());
    }
    return 0;
}
