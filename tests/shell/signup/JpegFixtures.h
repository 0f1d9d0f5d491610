// JPEG pictures made in the test with libjpeg's compressor: plain colour
// bands, grey and CMYK pictures, progressive and multi-scan pictures, a
// tables-only stream, and ways to spoil them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Fixtures {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// A colour picture; pixel(x, y) gives each pixel, y = 0 the top row.
Bytes ColourJpeg(int width, int height, const std::function<Rgb(int x, int y)>& pixel, int quality = 95);
// The top half red, the bottom half blue.
Bytes RedOverBlueJpeg(int width, int height);
Bytes GreyJpeg(int width, int height, std::uint8_t level);

// How a colour picture is laid out in its file.
enum class Scans {
    Single,       // baseline: one interleaved scan
    Progressive,  // the library's simple progression (ten scans)
    PerComponent  // sequential, one scan per component
};
// Each component's sampling beside the picture's full resolution.
enum class Sampling {
    Half,  // the compressor's 4:2:0
    Full,  // 4:4:4, the most coefficients a colour picture can hold
    Tall   // luma sampled 4 x 2 over colour: the tallest row groups
};
struct Coding {
    Scans scans = Scans::Single;
    Sampling sampling = Sampling::Half;
    bool arithmetic = false;  // arithmetic coding in place of Huffman tables
    bool flat = false;        // one colour all over: a few kilobytes at any size
};
// A smooth colour gradient (or one colour, when flat) coded as asked.
Bytes CodedJpeg(int width, int height, const Coding& coding);
Bytes CmykJpeg(int width, int height);
Bytes TablesOnlyJpeg();
// The same file with the size in its frame header replaced, so it claims a
// picture of width x height that its scans do not hold.
Bytes ClaimingSize(const Bytes& jpeg, int width, int height);
// The same file with its last scan repeated until it has `scans` scans in
// all (at least as many as it has): the library decodes each repeat as a
// further, bogus, refinement of the picture and only warns about it.
Bytes WithScans(const Bytes& jpeg, int scans);
// The number of scans (start-of-scan markers) in a file.
int ScanCount(const Bytes& jpeg);
// The first `count` bytes.
Bytes Cut(const Bytes& bytes, std::size_t count);
// Padded with a comment segment right after the start marker so the whole
// file is exactly `size` bytes (at least the picture's own size plus 4).
Bytes PaddedTo(const Bytes& jpeg, std::size_t size);

}  // namespace Fixtures
