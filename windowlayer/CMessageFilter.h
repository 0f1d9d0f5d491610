// WTL::CMessageFilter: sees every message the thread's message loop takes
// before it is dispatched; TRUE consumes the message.
#pragma once

#include <windows.h>

namespace WTL {

class CMessageFilter {
public:
    virtual BOOL PreTranslateMessage(MSG* msg) = 0;

protected:
    ~CMessageFilter() = default;
};

}  // namespace WTL
