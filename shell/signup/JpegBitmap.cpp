/*
 * Turns JPEG bytes into a DIB section held by one object: the file loader reads within the size
 * cap and passes the bytes to the memory loader, which drops the old bitmap and lets the decoder
 * fill a new one. Pixels and header are set and cleared together, except after a detach.
 */
#include "shell/signup/JpegBitmap.h"

#include <string>
#include <vector>

#include "core/Logger.h"
#include "foundation/BoundedFileRead.h"
#include "shell/signup/JpegDecoder.h"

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
    // The member is nulled so the destructor won't delete the caller's bitmap; info stays, so
    // Width() and Height() still answer.
    HBITMAP detached = bitmap;
    bitmap = nullptr;
    return detached;
}

bool JpegBitmap::LoadFromFile(const std::wstring& path)
{
    std::vector<std::uint8_t> bytes;
    switch (pando::Utility::ReadFileUpTo(path, kMaxFileBytes, bytes)) {
    case pando::Utility::BoundedRead::Unreadable:
        // Returning before any Reset() leaves an earlier bitmap in place.
        return false;
    case pando::Utility::BoundedRead::TooLarge:
        Reset();
        g_logger.Write("JpegBitmap::LoadFromFile(): the file is over " + std::to_string(kMaxFileBytes) +
                       " bytes, not decoded");
        return false;
    case pando::Utility::BoundedRead::Read:
        break;
    }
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
        // A positive height makes the DIB bottom-up, matching the decoder's row order.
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
        // A decode can fail after the section was made, so the partly filled bitmap is deleted
        // here.
        Reset();
        return false;
    }
    return bitmap != nullptr;
}
