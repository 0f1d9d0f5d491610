// JpegDecoder: a JPEG picture held in memory, decoded with libjpeg into the
// rows a Windows DIB wants: bottom-up (the first row in memory is the
// picture's bottom row), blue-green-red, every row padded to a multiple of 4
// bytes. Grey pictures come out as colour rows too.
//
// The decoder writes into memory its caller provides once the picture's size
// is known (a DIB section in the program, a vector in tests and fuzzing), so
// this part needs no <windows.h> and builds for the host.
//
// Whatever the bytes are, decoding returns: a file the library rejects (not a
// JPEG, cut short, a colour space it cannot turn into RGB, tables only) ends
// the decode with false and the library's message; the memory source never
// waits for more data, so a picture cut short fails at once.
//
// Memory and time are bounded by the picture's pixel count: a header that
// claims more pixels than the cap is refused before the library allocates
// anything for the picture (a few hundred bytes can claim 65500 x 65500,
// and a progressive or multi-scan file has all its coefficients allocated
// and zeroed when decompression starts), and the library is held to what
// the largest picture under the cap needs. Time is bounded by the work of
// all scans together too: each scan of a progressive or multi-scan file
// takes a pass over every block of the picture, however few bytes it has,
// so a small file of many scans over a large picture would hold the caller
// for half a minute. The decode counts the iMCU rows the scans consume and
// stops as any refused picture does past the scan limit or past the work
// of kMaxScanPasses whole scans over a picture at the pixel cap.
// Arithmetic-coded pictures are refused right after the header: cameras
// and editors never write them, and each of their scans costs several
// times a Huffman-coded one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class JpegDecoder {
public:
    struct Layout {
        int width = 0;
        int height = 0;
        int bitsPerPixel = 0;     // 24
        std::size_t rowSize = 0;  // width x 3, padded to a multiple of 4
        std::size_t ByteCount() const { return rowSize * static_cast<std::size_t>(height); }
    };

    // Pictures larger than this many pixels are refused before any memory
    // is asked for.
    static constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

    // The format's longest side.
    static constexpr std::uint32_t kMaxSide = 65500;

    // The scan limit bounds the work of a scan that does not depend on the
    // picture's size (its header, its tables); what the scans cost over
    // the picture's blocks is bounded by kMaxScanPasses. Real encoders
    // write up to a few dozen scans (libjpeg's progressive colour script
    // has 10). 100 scans over a picture at the pixel cap held the caller
    // 5 to 9 s under Wine, 20 to 30 s when arithmetic-coded, against about
    // 2.4 s for a real picture of that size: the scan limit alone bounds
    // only small pictures.
    static constexpr int kMaxScans = 100;

    // The iMCU rows consumed over all scans together may cover at most
    // this many times the pixels of a picture at the pixel cap (the rows
    // allowed are this many times the rows of the tallest picture of the
    // same width under the cap): a picture at the cap may have this many
    // whole scans, a smaller one proportionally more, up to the scan
    // limit. Past it the decode stops at the first row over. Under Wine a
    // file stopped there costs about what the library's own 10-scan
    // progression of a picture at the cap does, and a real picture of 32
    // scans at the cap about 1.4 times that.
    static constexpr int kMaxScanPasses = 32;

    struct Limits {
        std::uint64_t maxPixels = kMaxPixels;
        std::uint32_t maxSide = kMaxSide;
        int maxScans = kMaxScans;
        int maxScanPasses = kMaxScanPasses;
    };

    // How far a decode went.
    struct Trace {
        int scans = 0;  // scans whose header the library read
        // iMCU rows consumed by all scans together, and the most the
        // limits allow the picture (0 when it was refused before
        // decompression started)
        std::uint64_t rows = 0;
        std::uint64_t rowsAllowed = 0;
    };

    // The iMCU rows over all scans a picture may consume: maxScanPasses
    // times the rows of the tallest picture of its width under maxPixels,
    // iMCU rows of `rowPixels` pixels each (the width times the rows of
    // pixels an iMCU row covers).
    static std::uint64_t ScanRowsAllowed(const Limits& limits, std::uint64_t rowPixels);

    // Called once with the picture's layout; returns where its
    // Layout::ByteCount() bytes go, or null to give up.
    using RowsTarget = std::function<std::uint8_t*(const Layout& layout)>;

    // False for null or unreadable bytes, for a picture the library rejects
    // and when the target gives no memory; error then holds why (the
    // library's own message where it has one).
    static bool Decode(const std::uint8_t* bytes, std::size_t size, const RowsTarget& target, std::string& error);
    // The same under limits of the caller's (fuzzing uses small ones).
    static bool Decode(const std::uint8_t* bytes, std::size_t size, const RowsTarget& target, const Limits& limits,
                       std::string& error);
    // The same, telling how far the decode went.
    static bool Decode(const std::uint8_t* bytes, std::size_t size, const RowsTarget& target, const Limits& limits,
                       std::string& error, Trace& trace);

    // What libjpeg may hold at most for a picture within the limits (its
    // max_memory_to_use): the coefficients of three full-resolution
    // components, which a progressive or multi-scan picture keeps whole,
    // plus the partial blocks at the edges and the row buffers of the
    // widest picture allowed. The rows the caller provides are not part of
    // it.
    static std::size_t LibraryMemoryLimit(const Limits& limits);

    static std::size_t RowSize(int width, int bitsPerPixel);
};
