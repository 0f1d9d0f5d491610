// WTL::CMessageLoop: the thread's message loop.
//
// Run takes messages with GetMessage until WM_QUIT and returns its code. Each
// message, thread messages without a window included (the web service's
// 0x2400), is first offered to the message filters, the last registered
// first; a filter that returns TRUE consumes it, otherwise it is translated
// and dispatched. When the queue has become empty the idle handlers run.
// Filters and idle handlers may be added or removed from inside a filter or
// handler; a removed one is not called again.
#pragma once

#include <windows.h>

#include <vector>

#include "windowlayer/CIdleHandler.h"
#include "windowlayer/CMessageFilter.h"

namespace WTL {

class CMessageLoop {
public:
    BOOL AddMessageFilter(CMessageFilter* filter);
    BOOL RemoveMessageFilter(CMessageFilter* filter);
    BOOL AddIdleHandler(CIdleHandler* handler);
    BOOL RemoveIdleHandler(CIdleHandler* handler);

    int Run();

    // Offers the message to the filters; TRUE when one consumed it.
    BOOL PreTranslateMessage(MSG* msg);
    // Runs the idle handlers once; TRUE when one wants more idle time.
    BOOL OnIdle(int idleCount);
    // Messages after which idle processing is due again.
    static BOOL IsIdleMessage(const MSG* msg);

private:
    void Compact();

    std::vector<CMessageFilter*> filters_;
    std::vector<CIdleHandler*> idleHandlers_;
    int iterating_ = 0;
};

}  // namespace WTL
