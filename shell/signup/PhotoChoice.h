// PhotoChoice: picking the photo of an identity card or a bank card for a
// bitmap button, as the account-completion dialog and the trade window's
// bank-card panel both do. The file dialog offers JPEG files; a file over
// 1048576 bytes is refused with a message; otherwise the button shows the
// photo as a 90 x 56 thumbnail (stretched) and the path is returned, also
// when the photo does not decode (the button then keeps its picture).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "networking/FormEncoding.h"

namespace WTL {
class CBitmapButton;
}

class PhotoChoice {
public:
    static constexpr std::int64_t kMaxPhotoBytes = Networking::kMaxPictureBytes;
    static constexpr int kThumbnailWidth = 90;
    static constexpr int kThumbnailHeight = 56;
    static constexpr const wchar_t* kTooLargeMessage = L"图片文件必须小于1MB";

    // Runs the file dialog (through the window layer's modal-run funnel),
    // tests the size and shows the thumbnail; the chosen path, or the empty
    // text when the choice was cancelled or the file refused. Message boxes
    // are owned by `owner`.
    static std::wstring Pick(HWND owner, WTL::CBitmapButton& button);

    // At most kMaxPhotoBytes; a file that cannot be opened passes too (it is
    // sent empty later).
    static bool SizeAccepted(const std::wstring& path);

    // A new bitmap of the target size with the whole source stretched onto
    // it (halftone, the aspect ratio not kept); the caller deletes it.
    static HBITMAP MakeThumbnail(HBITMAP source, int width, int height, int targetWidth, int targetHeight);

private:
    static void ShowThumbnail(WTL::CBitmapButton& button, HBITMAP thumbnail);
};
