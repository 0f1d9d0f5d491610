/*
 * Cuts a bitmap resource into an image list; a failure at any step gives null.
 */
#include "windowlayer/CImageList.h"

#include "windowlayer/Module.h"

namespace WTL {

HIMAGELIST LoadImageStrip(UINT bitmapId, int cx, int cy, int count, bool masked, COLORREF mask)
{
    HBITMAP bitmap = ::LoadBitmapW(ATL::GetResourceInstance(), MAKEINTRESOURCEW(bitmapId));
    if (bitmap == nullptr) {
        return nullptr;
    }
    const UINT flags = masked ? (ILC_COLOR24 | ILC_MASK) : ILC_COLORDDB;
    HIMAGELIST list = ::ImageList_Create(cx, cy, flags, count, 0);
    if (list != nullptr) {
        const int added = masked ? ::ImageList_AddMasked(list, bitmap, mask) : ::ImageList_Add(list, bitmap, nullptr);
        // A negative index means nothing was added, so the list is destroyed and the caller gets
        // null rather than an empty list.
        if (added < 0) {
            ::ImageList_Destroy(list);
            list = nullptr;
        }
    }
    ::DeleteObject(bitmap);
    return list;
}

}  // namespace WTL
