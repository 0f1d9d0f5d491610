// Views::Trade::CTradePanelLock<T, n>: the busy groups of a trade panel.
// They lock as Utils::CUILock's do; an unlock is refused while an action
// that locked the group is still out (CTradePanelBase::MayFree).
#pragma once

#include "ui/CUILock.h"

namespace Views::Trade {

template <class T, int n>
class CTradePanelLock : public Utils::CUILock<T, n> {
public:
    void Unlock(int group)
    {
        if (static_cast<const T*>(this)->MayFree(group))
            Utils::CUILock<T, n>::Unlock(group);
    }
};

}  // namespace Views::Trade
