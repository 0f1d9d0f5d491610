/*
 * Skins the bars' buttons and measures and moves their controls, tolerating ones that do not
 * exist: a null window measures 0 by 0 and is never moved.
 */
#include "shell/bars/BarControls.h"

#include "windowlayer/CImageList.h"

namespace Views::Bars {

namespace {

constexpr int kImagesPerStrip = 4;

}  // namespace

void ApplyButtonSkin(WTL::CBitmapButton& button, UINT bitmapId, int cx, int cy)
{
    button.SetBitmapButtonExtendedStyle(WTL::BMPBTN_HOVER | WTL::BMPBTN_AUTOSIZE);
    button.SetImageList(WTL::LoadImageStrip(bitmapId, cx, cy, kImagesPerStrip));
    button.SetImages(0, 1, 2, 3);
    // Has to follow SetImageList, since the size comes from its images.
    button.SizeToImage();
}

BarSize WindowSize(HWND window)
{
    RECT rect{};
    if (window == nullptr || !::GetWindowRect(window, &rect))
        return BarSize{};
    return BarSize{rect.right - rect.left, rect.bottom - rect.top};
}

void MoveToBox(HWND window, const BarBox& box)
{
    if (window != nullptr)
        ::MoveWindow(window, box.x, box.y, box.cx, box.cy, TRUE);
}

}  // namespace Views::Bars
