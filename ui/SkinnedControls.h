// Helpers the dialogs share for their skinned buttons and link controls.
#pragma once

#include <windows.h>

#include "windowlayer/CBitmapButton.h"

namespace Utils {

// Gives a bitmap button the four states (normal, pressed, hover, disabled)
// of a strip bitmap with hover tracking and its size taken from the strip.
// A control handle subclasses it first; without one the button is already
// attached.
void SkinBitmapButton(WTL::CBitmapButton& button, HWND control, UINT bitmap, int cx, int cy);

// Registers the SysLink class (and the standard ones) once per process, so
// dialog templates with link controls can be created.
void RegisterLinkControl();

}  // namespace Utils
