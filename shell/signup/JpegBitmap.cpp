#include "shell/signup/JpegBitmap.h"

#include <cstdio>
#include <vector>

#include "core/Logger.h"
#include "shell/signup/JpegDecoder.h"

namespace {

constexpr std::size_t kReadPiece = 4096;

}  // namespace

JpegBitmap::~JpegBitmap()
{
    Reset();
}

void JpegBitmap::Reset()
{
    if (bitmap != nullptr) {
        ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
    info = BITMAPINFO{};
}

HBITMAP JpegBitmap::Detach()
{
    HBITMAP detached = bitmap;
    bitmap = nullptr;
    return detached;
}

bool JpegBitmap::LoadFromFile(const std::wstring& path)
{
    FILE* file = ::_wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t piece[kReadPiece];
    std::size_t read = 0;
    while ((read = std::fread(piece, 1, sizeof piece, file)) > 0) {
        bytes.insert(bytes.end(), piece, piece + read);
    }
    std::fclose(file);
    return LoadFromMemory(bytes.data(), bytes.size());
}

bool JpegBitmap::LoadFromMemory(const std::uint8_t* bytes, std::size_t size)
{
    Reset();
    // The DIB section is made once the decoder knows the picture's size;
    // the decoder writes its rows straight into it.
    auto makeSection = [this](const JpegDecoder::Layout& layout) -> std::uint8_t* {
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = layout.width;
        info.bmiHeader.biHeight = layout.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(layout.bitsPerPixel);
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        return bitmap != nullptr ? static_cast<std::uint8_t*>(bits) : nullptr;
    };
    std::string error;
    if (!JpegDecoder::Decode(bytes, size, makeSection, error)) {
        g_logger.Write("JpegBitmap::LoadFromMemory(): " + error);
        Reset();
        return false;
    }
    return bitmap != nullptr;
}
