// WTL::CImageList: an image-list handle with the calls the skins use. It
// owns nothing: whoever creates a list destroys it (or hands it to a
// CBitmapButton, which then owns it).
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace WTL {

class CImageList {
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList(HIMAGELIST list = nullptr) : m_hImageList(list) {}  // NOLINT
    operator HIMAGELIST() const { return m_hImageList; }  // NOLINT
    bool IsNull() const { return m_hImageList == nullptr; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow)
    {
        m_hImageList = ::ImageList_Create(cx, cy, flags, initial, grow);
        return m_hImageList != nullptr;
    }
    int Add(HBITMAP bitmap, HBITMAP mask = nullptr) { return ::ImageList_Add(m_hImageList, bitmap, mask); }
    int AddMasked(HBITMAP bitmap, COLORREF maskColour) { return ::ImageList_AddMasked(m_hImageList, bitmap, maskColour); }
    int GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
    BOOL GetIconSize(int& cx, int& cy) const { return ::ImageList_GetIconSize(m_hImageList, &cx, &cy); }
    BOOL Draw(HDC dc, int image, int x, int y, UINT style) const
    {
        return ::ImageList_Draw(m_hImageList, image, dc, x, y, style);
    }
    BOOL Destroy()
    {
        const BOOL destroyed = m_hImageList != nullptr && ::ImageList_Destroy(m_hImageList);
        m_hImageList = nullptr;
        return destroyed;
    }
    HIMAGELIST Detach()
    {
        HIMAGELIST list = m_hImageList;
        m_hImageList = nullptr;
        return list;
    }
};

// An image list of `count` images of cx by cy pixels, cut from one bitmap
// resource laid out side by side (colour depth as the display), optionally
// masked with a colour; the bitmap is freed once added. NULL when the
// bitmap cannot be loaded.
HIMAGELIST LoadImageStrip(UINT bitmapId, int cx, int cy, int count, bool masked = false, COLORREF mask = 0);

}  // namespace WTL
