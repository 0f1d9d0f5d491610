// Every pop-up menu of the program is tracked through RunPopupMenu, so that
// a test can read the menu and its position and pick a command instead of a
// person.
#pragma once

#include <windows.h>

#include <functional>

#include "windowlayer/ScopedHandler.h"

namespace ATL {

struct PopupMenuRequest {
    HMENU menu = nullptr;
    UINT flags = 0;
    POINT point{};  // screen coordinates
    HWND owner = nullptr;
};

// Answers the chosen command id, 0 for none.
using PopupMenuHandler = std::function<UINT(const PopupMenuRequest&)>;

// Tracks the menu (TrackPopupMenu with TPM_RETURNCMD added) unless a handler
// is installed; returns the chosen command, 0 when none was chosen.
UINT RunPopupMenu(HMENU menu, UINT flags, POINT point, HWND owner);

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler);

using ScopedPopupMenuHandler = ScopedHandler<PopupMenuHandler, &SetPopupMenuHandler>;

}  // namespace ATL
