// JpegBitmap: a JPEG photo decoded into a 24-bit DIB section (rows bottom-up,
// blue-green-red, each padded to a multiple of 4 bytes), for the thumbnails
// of the account-completion dialog and of the trade window's bank-card panel.
//
// A file the decoder rejects leaves no bitmap and returns false; the
// library's message goes to the log. The object owns its bitmap.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "networking/FormEncoding.h"

class JpegBitmap {
public:
    JpegBitmap() = default;
    ~JpegBitmap();
    JpegBitmap(const JpegBitmap&) = delete;
    JpegBitmap& operator=(const JpegBitmap&) = delete;

    // The largest file read: the largest photo the service takes.
    static constexpr std::size_t kMaxFileBytes = Networking::kMaxPictureBytes;

    // Reads the whole file (the path is wide text, so any folder name
    // works) and decodes it; false when it cannot be opened or holds more
    // than kMaxFileBytes (logged, nothing read past them).
    bool LoadFromFile(const std::wstring& path);
    // Replaces any earlier bitmap; true when the new one exists.
    bool LoadFromMemory(const std::uint8_t* bytes, std::size_t size);

    // Hands the bitmap to the caller, who deletes it.
    HBITMAP Detach();
    int Width() const { return info.bmiHeader.biWidth; }
    int Height() const { return info.bmiHeader.biHeight; }

    HBITMAP bitmap = nullptr;
    BITMAPINFO info{};

private:
    void Reset();
};
