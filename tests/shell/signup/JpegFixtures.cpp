#include "tests/shell/signup/JpegFixtures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace Fixtures {
namespace {

// Encodes rows given as interleaved samples of `components` each.
Bytes Encode(int width, int height, int components, J_COLOR_SPACE space,
             const std::function<void(int y, std::vector<JSAMPLE>& row)>& fillRow, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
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
    jpeg_write_tables(&info);
    Bytes bytes(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return bytes;
}

Bytes Cut(const Bytes& bytes, std::size_t count)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(count, bytes.size())));
}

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
