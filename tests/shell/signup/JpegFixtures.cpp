/*
 * Makes the JPEG files the decoder is tested with, in memory: libjpeg encodes generated pixels,
 * and some finished files are then edited into ones an encoder would not normally write. The
 * picture makers share Encode, which takes one callback for the pixel rows and an optional one for
 * the compressor settings. The functions that change the claimed size or the scans step from
 * marker to marker by the segment lengths, so they need well-formed input. Edits are made on a
 * copy, which lets one encoded picture serve several cases.
 */
#include "tests/shell/signup/JpegFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace Fixtures {
namespace {

using Layout = std::function<void(jpeg_compress_struct& info)>;

// Encodes rows given as interleaved samples of `components` each; `layout`
// may change the compressor's settings after its defaults.
Bytes Encode(int width, int height, int components, J_COLOR_SPACE space,
             const std::function<void(int y, std::vector<JSAMPLE>& row)>& fillRow, int quality,
             const Layout& layout = {})
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on an error, so a wrong setting here stops the
    // test run instead of throwing.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Given a null buffer, the library allocates its own and replaces it as the output grows. The
    // pointer and size are final once compression has finished, and the caller frees the memory.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    // The defaults depend on the input colour space set above, and they overwrite sampling
    // factors, scan script and coding method, so the layout callback has to come after them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (layout) {
        layout(info);
    }
    jpeg_start_compress(&info, TRUE);
    // One row buffer is reused for the whole picture: a fillRow that skips a sample would repeat
    // the value from the row above.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
    while (info.next_scanline < info.image_height) {
        fillRow(static_cast<int>(info.next_scanline), row);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    Bytes bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

}  // namespace

Bytes ColourJpeg(int width, int height, const std::function<Rgb(int x, int y)>& pixel, int quality)
{
    return Encode(width, height, 3, JCS_RGB, [&](int y, std::vector<JSAMPLE>& row) {
        for (int x = 0; x < width; ++x) {
            const Rgb colour = pixel(x, y);
            row[static_cast<std::size_t>(x * 3)] = colour.red;
            row[static_cast<std::size_t>(x * 3 + 1)] = colour.green;
            row[static_cast<std::size_t>(x * 3 + 2)] = colour.blue;
        }
    }, quality);
}

Bytes RedOverBlueJpeg(int width, int height)
{
    return ColourJpeg(width, height, [height](int, int y) {
        return y < height / 2 ? Rgb{255, 0, 0} : Rgb{0, 0, 255};
    });
}

Bytes GreyJpeg(int width, int height, std::uint8_t level)
{
    return Encode(width, height, 1, JCS_GRAYSCALE, [level](int, std::vector<JSAMPLE>& row) {
        std::fill(row.begin(), row.end(), level);
    }, 95);
}

Bytes CodedJpeg(int width, int height, const Coding& coding)
{
    // One scan per component, each whole (a sequential multi-scan file).
    static const jpeg_scan_info kPerComponent[] = {
        {1, {0, 0, 0, 0}, 0, 63, 0, 0},
        {1, {1, 0, 0, 0}, 0, 63, 0, 0},
        {1, {2, 0, 0, 0}, 0, 63, 0, 0},
    };
    const Layout layout = [&coding](jpeg_compress_struct& info) {
        // Half is what the library's colour defaults already give: luma 2 x 2, chroma 1 x 1, so an
        // iMCU row is 16 pixel rows. The others first set each component to 1 x 1, which makes it
        // 8.
        if (coding.sampling != Sampling::Half) {
            for (int component = 0; component < info.num_components; ++component) {
                info.comp_info[component].h_samp_factor = 1;
                info.comp_info[component].v_samp_factor = 1;
            }
        }
        // Luma 4 x 2 with two chroma blocks makes 4 * 2 + 1 + 1 = 10 blocks in an interleaved MCU,
        // the most the format allows.
        if (coding.sampling == Sampling::Tall) {
            info.comp_info[0].h_samp_factor = 4;
            info.comp_info[0].v_samp_factor = 2;
        }
        info.arith_code = coding.arithmetic ? TRUE : FALSE;
        if (coding.scans == Scans::Progressive) {
            jpeg_simple_progression(&info);
        } else if (coding.scans == Scans::PerComponent) {
            // The library keeps this pointer and reads the script while compressing, after this
            // callback has returned, so the table is static.
            info.scan_info = kPerComponent;
            info.num_scans = 3;
        }
    };
    const bool flat = coding.flat;
    return Encode(width, height, 3, JCS_RGB, [width, flat](int y, std::vector<JSAMPLE>& row) {
        for (int x = 0; x < width; ++x) {
            // The gradient steps once in four pixels and wraps at 8 bits: x 1023 gives 255 and x
            // 1024 gives 0. A flat picture has almost nothing to code, which keeps even very large
            // ones small and quick.
            row[static_cast<std::size_t>(x * 3)] = static_cast<JSAMPLE>(flat ? 40 : x / 4);
            row[static_cast<std::size_t>(x * 3 + 1)] = static_cast<JSAMPLE>(flat ? 160 : y / 4);
            row[static_cast<std::size_t>(x * 3 + 2)] = static_cast<JSAMPLE>(128);
        }
    }, 90, layout);
}

Bytes CmykJpeg(int width, int height)
{
    return Encode(width, height, 4, JCS_CMYK, [](int, std::vector<JSAMPLE>& row) {
        std::fill(row.begin(), row.end(), 100);
    }, 90);
}

Bytes TablesOnlyJpeg()
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // This writes a start marker, the tables and an end marker, and completes the destination
    // itself, so no start or finish call is needed. The result has no frame header and no scan.
    jpeg_write_tables(&info);
    Bytes bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

Bytes ClaimingSize(const Bytes& jpeg, int width, int height)
{
    Bytes claiming = jpeg;
    // Walk the segments from the start marker to the first frame header
    // (SOF0 to SOF2): marker, length, precision, height, width.
    std::size_t at = 2;
    // The bound covers the last size byte, at + 8, before anything is read.
    while (at + 9 <= claiming.size() && claiming[at] == 0xFF) {
        const std::uint8_t marker = claiming[at + 1];
        if (marker >= 0xC0 && marker <= 0xC2) {
            // Sizes are 16-bit, high byte first: 65500 is written as 0xFF, 0xDC. The coded data
            // stays that of the small picture.
            claiming[at + 5] = static_cast<std::uint8_t>(height >> 8);
            claiming[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
            claiming[at + 7] = static_cast<std::uint8_t>(width >> 8);
            claiming[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
            return claiming;
        }
        // The length field counts its own two bytes but not the marker, hence the extra 2: a field
        // of 67 moves on by 69.
        at += 2 + (static_cast<std::size_t>(claiming[at + 2]) << 8 | claiming[at + 3]);
    }
    throw std::invalid_argument("no frame header");
}

namespace {

struct Segment {
    std::size_t start = 0;
    std::size_t end = 0;  // a scan's segment ends with its coded data
};

// Where the coded data that starts at `at` ends: at the first marker that
// is neither a stuffed zero nor a restart marker.
std::size_t CodedDataEnd(const Bytes& jpeg, std::size_t at)
{
    // Inside coded data 0xFF 0x00 stands for a data byte of 0xFF, and 0xD0 to 0xD7 are restart
    // markers, so neither ends the scan. Without a further marker the data runs to the end of the
    // file.
    for (; at + 1 < jpeg.size(); ++at) {
        const std::uint8_t next = jpeg[at + 1];
        if (jpeg[at] == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) {
            return at;
        }
    }
    return jpeg.size();
}

// The scans of a file, from the start marker to the end marker.
std::vector<Segment> ScanSegments(const Bytes& jpeg)
{
    std::vector<Segment> scans;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF && jpeg[at + 1] != 0xD9) {
        const std::size_t headerEnd = at + 2 + (static_cast<std::size_t>(jpeg[at + 2]) << 8 | jpeg[at + 3]);
        if (jpeg[at + 1] != 0xDA) {
            at = headerEnd;
            continue;
        }
        const std::size_t end = CodedDataEnd(jpeg, headerEnd);
        scans.push_back({at, end});
        // What follows a scan may be tables for the next one, so the walk goes on at the marker
        // found and not at an assumed scan header.
        at = end;
    }
    return scans;
}

}  // namespace

// Repeats the last scan, header and data, until the file has the number asked for: 10 scans made
// into 12 gain two copies of the tenth. The copies follow it directly, so the tables it used are
// still in force. Scans are never removed; asking for fewer than the file has throws.
Bytes WithScans(const Bytes& jpeg, int scans)
{
    const std::vector<Segment> found = ScanSegments(jpeg);
    if (found.empty() || static_cast<int>(found.size()) > scans) {
        throw std::invalid_argument("cannot make that many scans");
    }
    const Segment last = found.back();
    const auto begin = jpeg.begin();
    Bytes many(begin, begin + static_cast<std::ptrdiff_t>(last.end));
    for (int added = static_cast<int>(found.size()); added < scans; ++added) {
        many.insert(many.end(), begin + static_cast<std::ptrdiff_t>(last.start),
                    begin + static_cast<std::ptrdiff_t>(last.end));
    }
    // The end marker, and anything else behind the last scan, goes after the copies.
    many.insert(many.end(), begin + static_cast<std::ptrdiff_t>(last.end), jpeg.end());
    return many;
}

int ScanCount(const Bytes& jpeg)
{
    return static_cast<int>(ScanSegments(jpeg).size());
}

Bytes Cut(const Bytes& bytes, std::size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
}

// Reaches exactly the given size by inserting comment segments right after the start marker, which
// decoders skip. The size must not be below that of the file, and a gap of one to three bytes
// throws, since an empty comment already takes four.
Bytes PaddedTo(const Bytes& jpeg, std::size_t size)
{
    // Each COM segment holds at most 65533 bytes of text.
    Bytes padded(jpeg.begin(), jpeg.begin() + 2);
    std::size_t missing = size - jpeg.size();
    while (missing > 0) {
        if (missing < 4) {
            throw std::invalid_argument("no room for a comment segment");
        }
        std::size_t segment = std::min<std::size_t>(missing, 65535 + 2);
        // A remainder of one to three bytes could not hold another segment, so this one gives up
        // four. With 65539 missing, 65537 would leave 2; taking 65533 leaves 6, enough for a
        // comment with two bytes of text.
        if (missing - segment > 0 && missing - segment < 4) {
            segment -= 4;
        }
        const std::size_t length = segment - 2;
        padded.push_back(0xFF);
        padded.push_back(0xFE);
        padded.push_back(static_cast<std::uint8_t>(length >> 8));
        padded.push_back(static_cast<std::uint8_t>(length & 0xFF));
        padded.insert(padded.end(), length - 2, ' ');
        missing -= segment;
    }
    padded.insert(padded.end(), jpeg.begin() + 2, jpeg.end());
    return padded;
}

}  // namespace Fixtures
