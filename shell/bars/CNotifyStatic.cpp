/*
 * Supplies the lent brush as background, or leaves the message unhandled while none is set.
 */
#include "shell/bars/CNotifyStatic.h"

namespace Views::Bars {

LRESULT CNotifyStatic::OnCtlColorStatic(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if (backgroundBrush == nullptr) {
        handled = FALSE;
        return 0;
    }
    return reinterpret_cast<LRESULT>(backgroundBrush);
}

}  // namespace Views::Bars
