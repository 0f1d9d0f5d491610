// The status bar's ticker window: static 1029, subclassed so that the
// notice links on it paint on the bar's background (they ask their parent
// for it with WM_CTLCOLORSTATIC).
#pragma once

#include <windows.h>

#include "windowlayer/CWindowImpl.h"
#include "windowlayer/MessageMap.h"

namespace Views::Bars {

class CNotifyStatic : public ATL::CWindowImpl<CNotifyStatic> {
public:
    HBRUSH backgroundBrush = nullptr;  // the status bar's, not owned

    BEGIN_MSG_MAP(CNotifyStatic)
        MESSAGE_HANDLER(WM_CTLCOLORSTATIC, OnCtlColorStatic)
    END_MSG_MAP()

private:
    LRESULT OnCtlColorStatic(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
};

}  // namespace Views::Bars
