/*
 * Prepares bitmap buttons from a four-image strip and registers the common control classes that
 * link controls need.
 */
#include "ui/SkinnedControls.h"

#include <commctrl.h>

#include "windowlayer/CImageList.h"

namespace Utils {

void SkinBitmapButton(WTL::CBitmapButton& button, HWND control, UINT bitmap, int cx, int cy)
{
    button.SetBitmapButtonExtendedStyle(WTL::BMPBTN_HOVER | WTL::BMPBTN_AUTOSIZE);
    if (control)
        button.SubclassWindow(control);
    button.SetImageList(WTL::LoadImageStrip(bitmap, cx, cy, 4));
    button.SetImages(0, 1, 2, 3);
}

void RegisterLinkControl()
{
    // The initialiser of a static local runs once even with several threads calling, and a failed
    // registration is not tried again.
    static const bool registered = [] {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
        return ::InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)registered;
}

}  // namespace Utils
