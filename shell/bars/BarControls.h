// Small helpers the bars share: skinning a bitmap button from its strip,
// reading a control's size and moving it to a box of the layout.
#pragma once

#include <windows.h>

#include "shell/bars/BarLayout.h"
#include "windowlayer/CBitmapButton.h"

namespace Views::Bars {

// The button, already subclassed, takes the four images (normal, pushed,
// hover, disabled) of the strip `bitmapId` of cx by cy pixels each, with
// hover tracking and its size set to one image.
void ApplyButtonSkin(WTL::CBitmapButton& button, UINT bitmapId, int cx, int cy);

BarSize WindowSize(HWND window);
void MoveToBox(HWND window, const BarBox& box);

}  // namespace Views::Bars
