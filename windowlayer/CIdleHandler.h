// WTL::CIdleHandler: called by the message loop when its queue has become
// empty; TRUE asks for another round of idle processing.
#pragma once

#include <windows.h>

namespace WTL {

class CIdleHandler {
public:
    virtual BOOL OnIdle() = 0;

protected:
    ~CIdleHandler() = default;
};

}  // namespace WTL
