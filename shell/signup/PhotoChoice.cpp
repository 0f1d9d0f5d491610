/*
 * Lets the user choose a JPEG, checks its size before decoding, and puts a scaled copy on the
 * button. The decoded picture lives only during the pick; the button keeps an image list made from
 * the thumbnail, and the caller gets just the path.
 */
#include "shell/signup/PhotoChoice.h"

#include <commctrl.h>

#include <cstdio>

#include "shell/signup/JpegBitmap.h"
#include "windowlayer/CBitmapButton.h"
#include "windowlayer/CFileDialog.h"
#include "windowlayer/MessageBoxes.h"

namespace {

// Description and pattern are separated by a null, and an empty string ends the list, hence the
// embedded nulls.
constexpr wchar_t kFilter[] = L"jpeg files (*.jpg ; *.jpeg)\0*.jpg;*.jpeg\0\0";

}  // namespace

std::wstring PhotoChoice::Pick(HWND owner, WTL::CBitmapButton& button)
{
    WTL::CFileDialog chooser(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, kFilter, ::GetActiveWindow());
    if (chooser.DoModal(::GetActiveWindow()) != IDOK) {
        return {};
    }
    const std::wstring path = chooser.m_szFileName;
    if (!SizeAccepted(path)) {
        ATL::RunMessageBox(owner, kTooLargeMessage, L"", MB_OK);
        return {};
    }

    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    JpegBitmap picture;
    if (picture.LoadFromFile(path)) {
        HBITMAP thumbnail = MakeThumbnail(picture.bitmap, picture.Width(), picture.Height(), kThumbnailWidth,
                                          kThumbnailHeight);
        ShowThumbnail(button, thumbnail);
        ::DeleteObject(thumbnail);
    }
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    return path;
}

bool PhotoChoice::SizeAccepted(const std::wstring& path)
{
    FILE* file = ::_wfopen(path.c_str(), L"rb");
    if (file == nullptr) {
        return true;
    }
    // Stays 0 if the seek fails, so such a file is accepted. A size of 1048576 passes, 1048577
    // does not.
    std::int64_t size = 0;
    if (::_fseeki64(file, 0, SEEK_END) == 0) {
        size = ::_ftelli64(file);
    }
    std::fclose(file);
    return size <= kMaxPhotoBytes;
}

HBITMAP PhotoChoice::MakeThumbnail(HBITMAP source, int width, int height, int targetWidth, int targetHeight)
{
    HDC sourceDc = ::CreateCompatibleDC(nullptr);
    HDC targetDc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ previousSource = ::SelectObject(sourceDc, source);
    // Made after the source is selected: a fresh memory DC holds a monochrome bitmap, and a
    // thumbnail compatible with that would lose its colours.
    HBITMAP thumbnail = ::CreateCompatibleBitmap(sourceDc, targetWidth, targetHeight);
    // Both earlier objects are selected back before the DCs go, which frees the thumbnail for use
    // elsewhere.
    HGDIOBJ previousTarget = ::SelectObject(targetDc, thumbnail);
    ::SetStretchBltMode(targetDc, HALFTONE);
    ::SetBrushOrgEx(targetDc, 0, 0, nullptr);
    ::StretchBlt(targetDc, 0, 0, targetWidth, targetHeight, sourceDc, 0, 0, width, height, SRCCOPY);
    ::SelectObject(targetDc, previousTarget);
    ::SelectObject(sourceDc, previousSource);
    ::DeleteDC(targetDc);
    ::DeleteDC(sourceDc);
    return thumbnail;
}

void PhotoChoice::ShowThumbnail(WTL::CBitmapButton& button, HBITMAP thumbnail)
{
    // ImageList_Add copies the pixels, so Pick() can delete the thumbnail afterwards.
    HIMAGELIST images = ::ImageList_Create(kThumbnailWidth, kThumbnailHeight, ILC_COLOR24, 1, 0);
    ::ImageList_Add(images, thumbnail, nullptr);
    // The button owns its list and destroys the one this replaces.
    button.SetBitmapButtonExtendedStyle(WTL::BMPBTN_AUTOSIZE);
    button.SetImageList(images);
    // Every button state shows image 0, the only one in the list.
    button.SetImages(0, 0, 0, 0);
    if (button.m_hWnd != nullptr) {
        button.Invalidate();
    }
}
