// A panel created after its parent's own controls lies below them; the
// trade window's white backdrop, which spans the panel area, would then
// paint over the panel's background. Panels that paint a background of
// their own lift themselves above their siblings when they are created.
#pragma once

#include <windows.h>

namespace Views::Trade {

inline void RaiseAboveSiblings(HWND panel)
{
    ::SetWindowPos(panel, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace Views::Trade
