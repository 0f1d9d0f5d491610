/*
 * Routes a menu either to the installed handler or to the system, with one process-wide handler
 * slot that starts out empty.
 */
#include "windowlayer/PopupMenus.h"

namespace ATL {
namespace {

PopupMenuHandler& CurrentHandler()
{
    static PopupMenuHandler handler;
    return handler;
}

}  // namespace

UINT RunPopupMenu(HMENU menu, UINT flags, POINT point, HWND owner)
{
    if (const PopupMenuHandler& handler = CurrentHandler()) {
        return handler(PopupMenuRequest{menu, flags, point, owner});
    }
    // TPM_RETURNCMD makes the call return the chosen id rather than a success flag, hence the
    // cast.
    return static_cast<UINT>(::TrackPopupMenu(menu, flags | TPM_RETURNCMD, point.x, point.y, 0, owner, nullptr));
}

PopupMenuHandler SetPopupMenuHandler(PopupMenuHandler handler)
{
    PopupMenuHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

}  // namespace ATL
